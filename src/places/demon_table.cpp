// The demons of old as one table: each row draws its amounts from the victim
// and the summoner in a fixed order and fills the victim's mail lines.
#include "places/demon_table.h"

#include <strings.h>

#include <cstdio>
#include <cstring>

#include "host/saturate.h"
#include "host/random.h"

namespace {

// Integer division that a zero or negative divisor cannot break: such a
// divisor leaves nothing to take.
int64_t Div(int64_t a, int64_t b) { return b > 0 ? a / b : 0; }

// Draws 0..n for a 16-bit field (ranges below 0 draw 0).
int16_t R16(int64_t n) { return g_rand(Sat16(n)); }
// Draws 0..n for a 32-bit field.
int32_t R32(int64_t n) { return l_rand(Sat32(n)); }

// Turns a drawn amount (0 or more) into the negative change that a deed records, held within the
// field's signed range.
int16_t Neg16(int64_t n) { return Sat16(-n); }
int32_t Neg32(int64_t n) { return Sat32(-n); }

// Copies at most 119 characters plus the terminator, which matches the 120-byte mail lines. The
// text goes through "%s", so a percent sign in it prints as it stands.
void Line(char* field, const char* text) { std::snprintf(field, 120, "%s", text); }

// Lays drop by a draw of 0..2. A child is taken only when the victim has at least one, so the kids
// change never asks for more than there is.
void Aisha(const PlayerRecord& v, const PlayerRecord&, DemonDeed& d) {
  d.changes.lays = Neg16(R16(2));
  Line(d.line2, "You seem to have forgotten about some lovers...\n");
  if (v.kids >= 1) {
    d.changes.kids = -1;
    Line(d.line3, "One of your children has been assasinated!\n");
  }
}
// Maximum hit points drop by 0..level, so a level-7 victim loses up to 7.
void Ara(const PlayerRecord& v, const PlayerRecord&, DemonDeed& d) {
  d.changes.max_hit_points = Neg16(R16(v.level));
  Line(d.line2, "You feel rage as the demon takes some of your life energy\n");
  Line(d.line3, "\"My name is `8Ara`2, and revenge is what I survive on!\"\n");
}
// Integer division: a charm of 23 gives 23 / 5 = 4, so 0..4 is taken.
void Celosia(const PlayerRecord& v, const PlayerRecord&, DemonDeed& d) {
  d.changes.charm = Neg16(R16(v.charm / 5));
  Line(d.line2, "Scars from battles past begin to disfigure you\n");
}
// Div keeps a level of zero or less from dividing: such a level gives a range of 0. For example, 7
// kids at level 3 give 7 / 3 = 2, so 0..2 are taken. The summoner's loss comes from a separate
// draw over his own kids and level.
void Cain(const PlayerRecord& v, const PlayerRecord& s, DemonDeed& d) {
  const int16_t taken = R16(Div(v.kids, v.level));
  d.changes.kids = Neg16(taken);
  std::snprintf(d.line2, sizeof d.line2, "`0%d`2 of your children were assasinated", taken);
  d.summoner.kids = Neg16(R16(Div(s.kids, s.level)));
}
// Takes up to half the current hit points.
void Dunmore(const PlayerRecord& v, const PlayerRecord&, DemonDeed& d) {
  d.changes.hit_points = Neg16(R16(v.hit_points / 2));
  Line(d.line2, "Fighting the demon was hard on you, a healer may be needed\n");
}
// The +1 makes the loss at least one point: level 5 draws 0..2, then adds 1, for 1..3. The
// summoner then loses 0..a third of his own hit points.
void Eswin(const PlayerRecord& v, const PlayerRecord& s, DemonDeed& d) {
  d.changes.strength = Neg16(static_cast<int64_t>(R16(v.level / 2)) + 1);
  Line(d.line2, "You feel much weaker than yesterday and less prepared for battle\n");
  d.summoner.hit_points = Neg16(R16(s.hit_points / 3));
}
// Defense drops by 0..level / 3; below level 3 that is always 0.
void Fabron(const PlayerRecord& v, const PlayerRecord&, DemonDeed& d) {
  d.changes.defense = Neg16(R16(v.level / 3));
  Line(d.line2, "You suddenly feel weaker.\n");
}
// The divisor is formed in 64 bits, so doubling a large level cannot overflow. A bank of 10000 at
// level 5 gives 10000 / 10 = 1000, so 0..1000 is taken.
void Gaspar(const PlayerRecord& v, const PlayerRecord&, DemonDeed& d) {
  d.changes.bank = Neg32(R32(Div(v.bank, 2 * static_cast<int64_t>(v.level))));
  Line(d.line2, "You give the demon some of your money to leave you in peace.\n");
}
void Hagar(const PlayerRecord& v, const PlayerRecord&, DemonDeed& d) {
  d.changes.gems = Neg16(R16(v.gems / 3));
  Line(d.line2, "The demon took some of your prized gems\n");
}
void Isolde(const PlayerRecord& v, const PlayerRecord&, DemonDeed& d) {
  // With 3 or more lays the loss is 1..3. With fewer, it is a fixed 1 and nothing is drawn.
  d.changes.lays = v.lays >= 3 ? Neg16(static_cast<int64_t>(R16(2)) + 1) : -1;
  Line(d.line2, "After the demon leaves you wonder about the mates in your life.\n");
  Line(d.line3, "Were those nights real or just dreams...\n");
}
void Jinx(const PlayerRecord& v, const PlayerRecord&, DemonDeed& d) {
  d.changes.charm = Neg16(R16(v.charm / 5));
  Line(d.line2, "The demon leaves after telling you `8\"Look in a mirror\"`2.\n");
}
// Gold and bank are drawn separately, each divided by the level through Div.
void Kerry(const PlayerRecord& v, const PlayerRecord&, DemonDeed& d) {
  d.changes.gold = Neg32(R32(Div(v.gold, v.level)));
  d.changes.bank = Neg32(R32(Div(v.bank, v.level)));
  Line(d.line2, "You are suddenly struck with the misfortune of paying taxes\n");
}
void Leatrix(const PlayerRecord& v, const PlayerRecord&, DemonDeed& d) {
  d.changes.gems = Neg16(R16(v.gems / 3));
  Line(d.line2, "The demon takes some of your gems in exchange for your life.\n");
}
// Hit points lose up to a fifth; charm loses 0..charm / level, guarded by Div.
void Lachlan(const PlayerRecord& v, const PlayerRecord&, DemonDeed& d) {
  d.changes.hit_points = Neg16(R16(v.hit_points / 5));
  d.changes.charm = Neg16(R16(Div(v.charm, v.level)));
  Line(d.line2, "The demon claws you severly.  There is great pain...and scarring.\n");
}
void Luther(const PlayerRecord& v, const PlayerRecord& s, DemonDeed& d) {
  // The bank draw comes before the gems draw, and the summoner's two draws follow. That order
  // fixes which random value each amount receives.
  const int32_t b = R32(v.bank);
  // Gems the victim cannot lose (host mail carries none) cost the summoner
  // none either.
  const int16_t g = d.gems_reach_victim ? R16(v.gems / 2) : 0;
  d.changes.bank = Neg32(b);
  d.changes.gems = Neg16(g);
  Line(d.line2, "The great demon Luther has stolen from both you and the summoner!\n");
  // The summoner's loss is drawn up to the smaller of what the victim lost and what the summoner
  // holds. For example, b = 300 with a summoner bank of 200 draws 0..200.
  d.summoner.bank = Neg32(R32(b < s.bank ? b : s.bank));
  d.summoner.gems = Neg16(R16(g < s.gems ? g : s.gems));
}
void Melchior(const PlayerRecord& v, const PlayerRecord& s, DemonDeed& d) {
  // The two levels are summed in 64 bits before R16 saturates the range.
  d.changes.defense = Neg16(R16(static_cast<int64_t>(s.level) + v.level));
  Line(d.line2, "Melchior adds to his strength by taking some of your defense points.\n");
}
void Ormund(const PlayerRecord&, const PlayerRecord& s, DemonDeed& d) {
  d.changes.strength = Neg16(R16(s.level));
  Line(d.line2, "You feel weaker after the demon Ormund speaks his chant.\n");
}
void Quendrida(const PlayerRecord& v, const PlayerRecord&, DemonDeed& d) {
  d.changes.lays = Neg16(R16(v.lays / 2));
  Line(d.line2, "The demon seduces you to the point of ecstasy. After hours\n");
  Line(d.line3, "of enjoyment, you cast the demon out wondering the consequences.\n");
}
void Renshaw(const PlayerRecord&, const PlayerRecord& s, DemonDeed& d) {
  d.changes.forest_fights = Neg16(R16(s.level));
  Line(d.line2, "You suddenly feel very tired...\n");
}
void Selena(const PlayerRecord& v, const PlayerRecord& s, DemonDeed& d) {
  // The product of the two levels is formed in 64 bits; Div then returns 0 when it is zero or
  // negative.
  const int64_t scale = static_cast<int64_t>(s.level) * v.level;
  d.changes.gold = Neg32(R32(Div(v.gold, scale)));
  d.changes.bank = Neg32(R32(Div(v.gold, scale)));
  Line(d.line2, "You wonder if the demon made you stronger since your\n");
  Line(d.line3, "load feels lighter.\n");
}
void Sproule(const PlayerRecord&, const PlayerRecord&, DemonDeed& d) {
  d.changes.player_fights = -1;
  d.changes.forest_fights = -3;
  Line(d.line2, "Your ward off the demon, but it has made you extremly tired.\n");
}
void Tempest(const PlayerRecord& v, const PlayerRecord& s, DemonDeed& d) {
  // One draw, t, serves both the victim's strength loss and the summoner's defense loss, so the
  // two are always equal.
  const int16_t t = R16(s.level);
  d.changes.strength = Neg16(t);
  d.changes.defense = Neg16(R16(v.level));
  Line(d.line2, "The demon leaves quickly to harm the summoner, but first it\n");
  Line(d.line3, "inflicts some permanent damage upon you.\n");
  d.summoner.defense = Neg16(t);
}
void Thurlow(const PlayerRecord& v, const PlayerRecord& s, DemonDeed& d) {
  d.changes.max_hit_points = Neg16(R16(s.level));
  d.changes.hit_points = Neg16(R16(v.hit_points / 2));
  Line(d.line2, "The demon quickly overcomes you, and you feel pain...lot's of pain.\n");
}
void Vahsti(const PlayerRecord& v, const PlayerRecord&, DemonDeed& d) {
  d.changes.lays = Neg16(R16(v.lays / 2));
  d.changes.hit_points = Neg16(R16(v.hit_points / 2));
  Line(d.line2, "The demon erases the memory of some past loves and leaves you\n");
  Line(d.line3, "vulnerable.\n");
}
void Wythe(const PlayerRecord&, const PlayerRecord& s, DemonDeed& d) {
  d.changes.forest_fights = Neg16(R16(s.level));
  Line(d.line2, "The demon drains your energy, a nap sounds like a good idea.\n");
}
void Xenos(const PlayerRecord& v, const PlayerRecord&, DemonDeed& d) {
  d.changes.gold = Neg32(R32(v.gold / 2));
  Line(d.line2, "The demon releives you of some excess gold.\n");
}
void Ynez(const PlayerRecord& v, const PlayerRecord&, DemonDeed& d) {
  d.changes.bank = Neg32(R32(v.bank / 2));
  Line(d.line2, "The demon paid warriors to steal gold from your bank account.\n");
  Line(d.line3, "They were all to happy to help.  His name is Ynez\n");
}

// Rows are searched in this order, and FindDemon returns the first key that matches.
constexpr DemonRow kDemons[] = {
    {"AISHA", Aisha},     {"ARA", Ara},         {"Celosia", Celosia},     {"Cain", Cain},
    {"Dunmore", Dunmore}, {"Eswin", Eswin},     {"Fabron", Fabron},       {"Gaspar", Gaspar},
    {"Hagar", Hagar},     {"Isolde", Isolde},   {"Jinx", Jinx},           {"Kerry", Kerry},
    {"Leatrix", Leatrix}, {"Lachlan", Lachlan}, {"Luther", Luther},       {"Melchior", Melchior},
    {"Ormund", Ormund},   {"Quendrida", Quendrida}, {"Renshaw", Renshaw}, {"Selena", Selena},
    {"Sproule", Sproule}, {"Tempest", Tempest}, {"Thurlow", Thurlow},     {"Vahsti", Vahsti},
    {"Wythe", Wythe},     {"Xenos", Xenos},     {"Ynez", Ynez},
};
// Keeps the row count in step with the 27 that the header promises.
static_assert(sizeof kDemons / sizeof kDemons[0] == 27, "27 demons of old");

}  // namespace

// Returns the table itself, which lives for the whole program, and its row count through `count`.
const DemonRow* DemonTable(int* count) {
  *count = static_cast<int>(sizeof kDemons / sizeof kDemons[0]);
  return kDemons;
}

// A linear scan that compares whole strings without regard to case: "ara" finds ARA, but a prefix
// such as "Ar" finds nothing and gives null.
const DemonRow* FindDemon(const char* name) {
  for (const DemonRow& row : kDemons)
    if (strcasecmp(row.key, name) == 0) return &row;
  return nullptr;
}
