// The twelve wrong rooms upstairs: what a door opened by chance may hide, from
// an old lady's knitting to Garmond himself or a patron who wants a fight.
#include <cassert>

#include "combat/fight.h"
#include "combat/npc.h"
#include "combat/death.h"
#include "host/random.h"
#include "host/saturate.h"
#include "host/state.h"
#include "kit/od.h"
#include "places/house_prices.h"
#include "places/upstairs.h"
#include "places/flower_bed.h"
#include "places/house_screen.h"
#include "places/place_screen.h"
#include "ui/menus.h"
#include "ui/screens.h"
#include "world/state.h"

namespace {

// A patron who does not like being interrupted.
void Patron(bool upset) {
  MakeNPC();
  opponent_node = kNpcOpponentNode;
  const char* he = opponent.sex == 0 ? "he" : "she";
  if (upset) {
    od_printf("`bright green`\n\r%s`green` and %s is upset about being interrupted.\n\r", opponent.name, he);
    od_printf("`bright yellow`\"Prepare to battle!!!\"\n\r\n\r");
  } else {
    od_printf("`bright green`\n\r%s`green` and %s is not in a good mood!\n\r", opponent.name, he);
    od_printf("`bright white`\"Prepare to battle!!!\"\n\r\n\r");
  }
  Pause();
  AttackOpponent(10, KIND_OPPONENT);
  SavePlayer();
}

void LoseHitPoints(int64_t loss) {
  player.hit_points = Sat16(int64_t{player.hit_points} - loss);
  SavePlayer();
  Alive();
}

// Another couple, watched a little too long: Garmond throws the caller out
// head first.
void PeepingTom() {
  od_printf("`dark green`another couple in the middle of some hot and heavy panting.  You stay and \n\r");
  od_printf("`dark green`watch a little too long.  A large hand grabs you by the collar, and \n\r");
  od_printf("`bright white`Garmond `dark green`shows you how peeping toms leave this house: head \n\r");
  od_printf("`dark green`first, into the door frame.\n\r\n\r");
  LoseHitPoints(HouseFactorPrice(player.hit_points, 0.01, 1));
  Pause();
}

// A lonely grandmother and her cookies.
void Grandma() {
  od_printf("`dark green`a little old lady in a rocking chair, knitting by the window.  She peers \n\r");
  od_printf("`dark green`at you over her spectacles and smiles a toothless smile.  `bright cyan`\"Come in, \n\r");
  od_printf("`bright cyan`dearie, come in.  Nobody visits grandma anymore.  Have a cookie.\"  \n\r");
  od_printf("`dark green`The cookie is hard as a rock and tastes of mothballs.  You listen to \n\r");
  od_printf("`dark green`an hour of stories about her late husband before you can excuse \n\r");
  od_printf("`dark green`yourself.\n\r\n\r");
  Pause();
}

// Garmond himself, who wants a fight.
void GarmondHimself() {
  od_printf("`dark green`Garmond!  And he is not happy about you finding him either! \n\r");
  od_printf("`dark green`He roars, `bright white`\"Fight, or die!\"\n\r\n\r");
  Pause();
  FightGarmond(5);
  SavePlayer();
}

// Children at a hole in the wall.
void ChildrenAtAHole() {
  od_printf("`dark green`a room full of small children, all huddled around a hole in the wall \n\r");
  od_printf("`dark green`and giggling.  When they see you, they scatter like mice.  You take a \n\r");
  od_printf("`dark green`peek through the hole yourself, blush a deep red, and quietly close \n\r");
  od_printf("`dark green`the door behind you.\n\r\n\r");
  Pause();
}

// A room full of the other sex, and Garmond on the stairs.
void RoomFullOfCompany() {
  const bool male = player.sex == 0;
  od_printf("`dark green`a room full of %s!  \n\r", male ? "beautiful women" : "handsome men");
  od_printf("`dark green`Before you can even say hello, you hear Garmond's heavy footsteps on \n\r");
  od_printf("`dark green`the stairs, and you decide it's time to be somewhere else.\n\r\n\r");
  Pause();
}

// Vorna's own room, her jewellery, and Garmond with his sword drawn.
void VornasOwnRoom() {
  od_printf("`dark green`a room draped in red velvet, with a huge bed and a mirror on the \n\r");
  od_printf("`dark green`ceiling.  This must be `red`Vorna`dark green`'s personal room!  You tiptoe over to \n\r");
  od_printf("`dark green`her dresser and start looking through her jewelry box.  Just as you \n\r");
  od_printf("`dark green`find a lovely pearl necklace, the door slams open behind you.  \n\r");
  od_printf("`bright white`Garmond `dark green`fills the doorway, and he does not look pleased.  \n\r");
  od_printf("`bright white`\"Nobody goes into the madame's room.  Nobody.\"  `dark green`He draws his \n\r");
  od_printf("`dark green`sword.\n\r\n\r");
  Pause();
  FightGarmond(5);
  SavePlayer();
}

// A lady in leather who expected someone else.
void LeatherAndChains() {
  od_printf("`dark green`a large, burly woman dressed in black leather and chains.  She cracks \n\r");
  od_printf("`dark green`her whip and looks you over.  `bright red`\"You're late, worm!  Get over \n\r");
  od_printf("`bright red`here!\"  `dark green`You decide you must have the wrong room and run down \n\r");
  od_printf("`dark green`the hall as fast as your legs will carry you.\n\r\n\r");
  Pause();
}

// Minerva, biting and clawing.
void MinervaInARage() {
  od_printf("`bright blue`Minerva!`bright green`  What's she doing here....  AAAHHHHH! \n\r\n\r");
  od_printf("`dark green`The gypsy leaps at you, biting and clawing like a wildcat.  You \n\r");
  od_printf("`dark green`barely escape with your life, and a few of your hit points stay \n\r");
  od_printf("`dark green`behind with her.\n\r\n\r");
  LoseHitPoints(g_rand(10));
  Pause();
}

// A fist in the face, and fewer gems afterwards.
void Mugged() {
  od_printf("`dark green`a fist coming striaght for your face.  When you wake up, your purse feels \n\r");
  od_printf("`dark green`just a little bit lighter ...\n\r\n\r");
  const int16_t gems = player.gems < 0 ? 0 : player.gems;
  player.gems = static_cast<int16_t>(player.gems - g_rand(static_cast<int16_t>(gems / 3)));
  SavePlayer();  // the loss is on disk before the pause
  Pause();
}

void UpsetPatron() { Patron(true); }
void MoodyPatron() { Patron(false); }

// What the door hides, by the draw (0..11: the last two draws both find a
// patron in a bad mood).
void (*const kRooms[])() = {
    PeepingTom,       Grandma,        GarmondHimself, ChildrenAtAHole,
    RoomFullOfCompany, VornasOwnRoom, LeatherAndChains, MinervaInARage,
    Mugged,           UpsetPatron,    MoodyPatron,    MoodyPatron,
};
constexpr int16_t kRoomCount = static_cast<int16_t>(sizeof kRooms / sizeof kRooms[0]);
static_assert(kRoomCount == 12, "twelve doors upstairs");

}  // namespace

void WrongRoom() {
  g_clr_scr();
  od_printf("\n\r\n\r`dark green`You open the door to find ...\n\r\n\r");
  const int16_t room = g_rand(kRoomCount - 1);
  assert(room >= 0 && room < kRoomCount);
  kRooms[room]();
}
