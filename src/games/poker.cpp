// The poker table's screens and dialogues: the invitation, the seating, antes,
// the bet, the cards on the felt, the winner, and the opponents' write-back.
#include "games/poker.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <strings.h>

#include "games/game_io.h"
#include "games/poker_cards.h"
#include "host/player_io.h"
#include "host/random.h"
#include "host/settings.h"
#include "host/saturate.h"
#include "host/state.h"
#include "kit/od.h"
#include "ui/menus.h"
#include "ui/screens.h"
#include "world/settlement.h"

namespace poker_table {
PokerPlayer* head = nullptr;
PokerPlayer* cur = nullptr;
}  // namespace poker_table

using poker_table::cur;
using poker_table::head;

namespace {

PokerPlayer g_seats[kMaxPokerPlayers];
int g_players = 0;
bool g_house_player = false;               // the house player sits: nothing is stored
int32_t g_written_gold[kMaxPokerPlayers];  // an opponent's gold and bank as last written
int32_t g_written_bank[kMaxPokerPlayers];
int32_t g_hand_stake[kMaxPokerPlayers];    // what each player put into this hand's pot
void (*g_courier)() = nullptr;

int Seat(const PokerPlayer* p) { return static_cast<int>(p - g_seats); }
bool IsCaller(const PokerPlayer* p) { return p == head; }

void TakeFrom(PokerPlayer* p, int32_t amount, int32_t* pot) {
  p->gold = AddGold(p->gold, -static_cast<int64_t>(amount));
  if (IsCaller(p)) HoldStake(amount);  // the caller's until the hand is settled
  g_hand_stake[Seat(p)] += amount;
  *pot += amount;
}

void AddPlayer(const char* name, int16_t record, int32_t gold, int32_t bank) {
  PokerPlayer& p = g_seats[g_players];
  p = PokerPlayer{};
  std::snprintf(p.name, sizeof p.name, "%s", name);
  p.record = record;
  p.gold = gold;
  p.bank = bank;
  g_written_gold[g_players] = gold;
  g_written_bank[g_players] = bank;
  if (g_players > 0) g_seats[g_players - 1].next = &p;
  ++g_players;
}

// Seats the caller, then non-player records 0 to n - 1 in that order (a
// record that cannot be read stays empty); a broke one is refilled from the
// house when he has to pay.  With no non-player character the house player.
void SeatPlayers() {
  g_players = 0;
  AddPlayer(player.name, player.account, player.gold, player.bank);
  head = &g_seats[0];
  const int total = settings.total_npcs;
  const int wanted = total <= 3 ? total : g_rand(3) + 1;
  for (int i = 0; i < wanted; ++i) {
    PlayerRecord record{};
    if (GetPlayerInfo(record, static_cast<int16_t>(i), kNpcFile) != 0) continue;
    AddPlayer(record.name, static_cast<int16_t>(i), record.gold, record.bank);
  }
  g_house_player = g_players == 1;
  if (g_house_player) AddPlayer("Melissa", -1, 5000, 100000);
  cur = head;
}

// An opponent's purse as his record holds it now, read under the file's lock
// (a table on another node may have played him since he sat down), with this
// hand's changes not yet written on top.  A record that cannot be read or
// holds another character now leaves the table's view as it is.
void RefreshOpponent(PokerPlayer* p) {
  if (g_house_player || IsCaller(p)) return;
  NpcChange now;
  now.account = p->record;
  now.name = p->name;
  if (!ChangeNpcPurse(now)) return;
  const int seat = Seat(p);
  p->gold = AddGold(now.gold_now, static_cast<int64_t>(p->gold) - g_written_gold[seat]);
  p->bank = AddGold(now.bank_now, static_cast<int64_t>(p->bank) - g_written_bank[seat]);
  g_written_gold[seat] = now.gold_now;
  g_written_bank[seat] = now.bank_now;
}

// The opponents' changes since their last write, as settlement entries.
void AddOpponentChanges(Settlement& s) {
  if (g_house_player) return;
  for (PokerPlayer* p = head->next; p != nullptr; p = p->next) {
    const int seat = Seat(p);
    NpcChange& c = s.npcs[s.npc_count++];
    c.account = p->record;
    c.name = p->name;
    c.gold = static_cast<int64_t>(p->gold) - g_written_gold[seat];
    c.bank = static_cast<int64_t>(p->bank) - g_written_bank[seat];
    g_written_gold[seat] = p->gold;
    g_written_bank[seat] = p->bank;
  }
}

// Settles the hand: the caller's stake is decided (`caller_won` comes back to
// him) and every record at the table is written, the caller's first.
void SettleHand(int64_t caller_won) {
  Settlement s;
  s.stake = g_hand_stake[0];
  s.caller_gold = caller_won;
  AddOpponentChanges(s);
  Settle(s);
  for (int32_t& stake : g_hand_stake) stake = 0;
}

// The caller leaves in the middle of a hand: the opponents take their stakes
// back; what the caller put in stays in the pot.
void CallOffHand() {
  for (PokerPlayer* p = head->next; p != nullptr; p = p->next) {
    p->gold = AddGold(p->gold, g_hand_stake[Seat(p)]);
    g_hand_stake[Seat(p)] = 0;
  }
  SettleHand(0);
}

void ShowIntroduction() {
  g_clr_scr();
  g_send_file("VORN0024");
  if (od_control.user_ansi) od_set_cursor(1, 1);
  od_printf("`green`You notice the man to your left putting away his winnings and gathering the\n\r");
  od_printf("`green`cards to shuffle for the next hand.  He informs you, `bright cyan`\"The game is Five\n\r");
  od_printf("Card Stud with a `cyan`%ld`bright cyan` coin ante and a `cyan`%ld`bright cyan` coin bet limit.\"\n\r",
            static_cast<long>(kAnte), static_cast<long>(kBetLimit));
  od_printf("`green`Would you like detailed instructions (`bright green`y`green`/`bright green`N`green`) or `bright green`Q`green`)uit?");
}

void ShowRules() {
  if (GameGraphics()) {
    void* window = od_window_create(5, 7, 75, 15, "Vorna's House Rules", 9, 11, 0, 0);
    od_set_attrib(3);
    od_set_cursor(8, 7);
    od_printf("The game is 5 card stud.  A few Qelvarans are sitting at the table");
    od_set_cursor(9, 7);
    od_printf("eagerly awaiting your addition to the pot.  The ante is %ld gold,", static_cast<long>(kAnte));
    od_set_cursor(10, 7);
    od_printf("and the betting limit is %ld gold.  Betting is allowed only ", static_cast<long>(kBetLimit));
    od_set_cursor(11, 7);
    od_printf("once - after 2 cards are dealt.  The Qelvarans match all bets.  The");
    od_set_cursor(12, 7);
    od_printf("dealer shuffles the deck after each round.  If you can't cover");
    od_set_cursor(13, 7);
    od_printf("your bet, you can withdraw more gold from your bank account.");
    od_set_cursor(14, 35);
    od_printf("Good luck!!!");
    KeyLine(15);
    od_window_remove(window);
    return;
  }
  g_clr_scr();
  od_printf("The game is 5 card stud.  A few Qelvarans are sitting at the table\n\r");
  od_printf("eagerly awaiting your addition to the pot.  The ante is %ld gold,\n\r", static_cast<long>(kAnte));
  od_printf("and the betting limit is %ld gold.  Betting is allowed only \n\r", static_cast<long>(kBetLimit));
  od_printf("once - after 2 cards are dealt.  The Qelvarans call all bets.  The\n\r");
  od_printf("dealer shuffles the deck after each round.  If you can't cover\n\r");
  od_printf("your bet, you can withdraw more gold from your bank account.\n\r");
  od_printf("Good luck!!!\n\r");
  Pause();
}

const char* RankText(int rank) {
  static const char* const kRanks[14] = {"",  "2",  "3", "4", "5", "6", "7",
                                         "8", "9", "10", "J", "Q", "K", "A"};
  return kRanks[rank];
}

// Where position i (1-based) of p players sits: label and card base.
void SeatPlace(int i, int p, int* label_row, int* label_col, int* card_col, int* card_row) {
  switch (i) {
    case 1: *label_row = 1; *label_col = 1; *card_col = 1; *card_row = 2; break;
    case 2:
      *label_row = 11;
      *label_col = p > 3 ? 1 : 36;
      *card_col = p > 3 ? 1 : 35;
      *card_row = 12;
      break;
    case 3:
      *label_row = p > 3 ? 11 : 1;
      *label_col = p > 3 ? 36 : 51;
      *card_col = p > 3 ? 35 : 51;
      *card_row = p > 3 ? 12 : 2;
      break;
    case 4: *label_row = 1; *label_col = 51; *card_col = 51; *card_row = 2; break;
    default: *label_row = 1; *label_col = 27; *card_col = 27; *card_row = 2; break;
  }
}

}  // namespace

void SetPokerCourier(void (*courier)()) { g_courier = courier; }

bool poker_init() {
  ShowIntroduction();
  const char key = GetMenu();
  od_printf("\n\r");
  if (key == 'Q') return true;
  if (key == 'Y') ShowRules();
  SeatPlayers();
  return false;
}

bool withdrawal(int32_t amount) {
  if (!IsCaller(cur)) {
    OpponentWithdrawal(*cur, amount);
    return true;
  }
  while (player.gold < amount) {
    const long need = static_cast<long>(amount) - player.gold;
    char first[120], plain_first[120];
    std::snprintf(first, sizeof first, "You need `bright green`%ld`green` more gold in hand to stay in the game.", need);
    std::snprintf(plain_first, sizeof plain_first,
                  "`green`You need `bright green`%ld`green` more gold in hand to stay in the game.", need);
    GameQuestion courier;
    courier.title = "Your purse is a little low!";
    courier.bottom = 23;
    courier.first = first;
    courier.second = "Would you care to enlist the services of the courier (`bright cyan`Y`cyan`/`bright cyan`n`cyan`) ?";
    courier.plain_clear = true;
    courier.plain_first = plain_first;
    courier.plain_second =
        "Would you care to enlist the services of the courier (`bright green`Y`green`/`bright green`n`green`) ?";
    if (AskGame(courier) == 'N') return false;
    if (g_courier != nullptr) g_courier();
    head->gold = player.gold;
    head->bank = player.bank;
  }
  return true;
}

bool get_ante(int32_t* pot) {
  for (cur = head; cur != nullptr; cur = cur->next) {
    RefreshOpponent(cur);
    if (cur->gold < kAnte) {
      if (IsCaller(cur) && CannotPayAnte(cur->gold, cur->bank)) {
        if (GameGraphics()) {
          GameNotice("Your purse is a little low!",
                     "When you notice that you can't even pay the ante, you decide it is",
                     "a good time to withdraw from the game.  Before you are thrown out...");
        } else {
          g_clr_scr();
          od_printf("\n\r\n\r`green`When you notice that you can't even pay the ante, you decide it is\n\r");
          od_printf("`green`a good time to withdraw from the game.  Before you are thrown out...\n\r\n\r");
          Pause();
        }
        return false;
      }
      if (!withdrawal(kAnte)) return false;
    }
    TakeFrom(cur, kAnte, pot);
  }
  return true;
}

void deal(int16_t deck[53]) { DealHands(head, deck); }

void print_card(int count) {
  if (!GameGraphics()) {
    g_clr_scr();
    od_printf("\n\r`Bright cyan`Current Cards:\n\r\n\r");
    for (PokerPlayer* p = head; p != nullptr; p = p->next) {
      od_printf("`bright blue`%20s`blue` : ", p->name);
      for (int k = 1; k <= count; ++k) {
        static const char* const kSuits[5] = {" ", "H", "C", "D", "S"};
        const bool red = p->suit[k] == 1 || p->suit[k] == 3;
        od_printf("%s%2s%s`white` ", red ? "`red on white`" : "`black on white`",
                  RankText(p->rank[k]), kSuits[p->suit[k]]);
      }
      od_printf("\n\r");
    }
    return;
  }
  if (count == 2) {
    g_clr_scr();
    g_send_file("VORN0025");
    od_set_cursor(1, 1);
  }
  int players = 0;
  for (PokerPlayer* p = head; p != nullptr; p = p->next) ++players;
  int i = 1;
  for (PokerPlayer* p = head; p != nullptr; p = p->next, ++i) {
    int label_row, label_col, card_col, card_row;
    SeatPlace(i, players, &label_row, &label_col, &card_col, &card_row);
    od_set_cursor(label_row, label_col);
    if (IsCaller(p)) {
      od_printf("`Bright white`%s's`cyan` Hand", p->name);
    } else {
      od_printf("`Bright cyan`%s's`cyan` Hand", p->name);
    }
  }
  for (int k = count == 5 ? 3 : 1; k <= count; ++k) {
    i = 1;
    for (PokerPlayer* p = head; p != nullptr; p = p->next, ++i) {
      int label_row, label_col, card_col, card_row;
      SeatPlace(i, players, &label_row, &label_col, &card_col, &card_row);
      DisplayCard(card_col + 3 * (k - 1), card_row + g_rand(2), (p->suit[k] - 1) * 13 + p->rank[k]);
      mswait(g_rand(250) + 200);
    }
  }
}

bool get_bet(int32_t* pot) {
  for (;;) {
    char first[80];
    std::snprintf(first, sizeof first, "The pot stands at `bright cyan`%ld`cyan`.", static_cast<long>(*pot));
    const BetQuestionText question = BetQuestion(player.gold);
    GameQuestion wager;
    wager.title = "Make your bet please";
    wager.bottom = 23;
    wager.first = first;
    wager.second = question.styled;
    wager.plain_second = question.plain;
    wager.plain_line_end = true;
    wager.line_after = false;
    const int64_t bet = AskGameAmount(wager);

    if (bet == 0) {
      if (ZeroBetChoice("You may not fold a hand", "fold on a hand or ") == 'L') return false;
      continue;
    }
    if (bet > kBetLimit) {
      BetOverLimitNotice(kBetLimit);
      continue;
    }
    if (CannotCover(static_cast<int32_t>(bet), player.gold, player.bank)) {
      BetNotCoveredNotice();
      continue;
    }
    for (cur = head; cur != nullptr; cur = cur->next) {
      RefreshOpponent(cur);
      if (cur->gold < bet && !withdrawal(static_cast<int32_t>(bet))) return false;
      TakeFrom(cur, static_cast<int32_t>(bet), pot);
    }
    char matched[120], plain_matched[120];
    std::snprintf(matched, sizeof matched,
                  "The `magenta`Qelvarans`cyan` all matched your bet.  The pots stands at `bright cyan`%ld`cyan`.",
                  static_cast<long>(*pot));
    std::snprintf(plain_matched, sizeof plain_matched,
                  "`cyan`The `magenta`Qelvarans`cyan` all match your bet.  The pots stands at `bright cyan`%ld`cyan`",
                  static_cast<long>(*pot));
    GameNotice("All bets are in.", matched, nullptr, false, plain_matched);
    return true;
  }
}

void analyze_hand() {
  for (cur = head; cur != nullptr; cur = cur->next) AnalyzeHand(*cur);
}

PokerPlayer* pick_winner(int32_t* pot) {
  PokerPlayer* winner = PickWinner(head);
  // The pot changes hands and every record at the table is written before
  // the last cards are shown, so a hang-up during the reveal neither loses
  // nor doubles it.
  winner->gold = AddGold(winner->gold, *pot);
  SettleHand(IsCaller(winner) ? *pot : 0);
  return winner;
}

void ShowWinner(const PokerPlayer* winner, int32_t pot) {
  if (GameGraphics()) {
    void* window = GameWindow(20, 22, "We have a Winner!");
    od_set_cursor(21, 7);
    od_printf("`bright cyan`%s`cyan` has won `bright cyan`%ld`cyan`!", winner->name, static_cast<long>(pot));
    KeyLine(22);
    od_window_remove(window);
  } else {
    od_printf("`bright cyan`%s`cyan` has won `bright cyan`%ld`cyan`!\n\r", winner->name, static_cast<long>(pot));
    Pause();
  }
}

void UpdateInfo() {
  Settlement s;
  AddOpponentChanges(s);
  for (int i = 0; i < s.npc_count; ++i) ChangeNpcPurse(s.npcs[i]);
}

void Destroy() {
  head = nullptr;
  cur = nullptr;
  g_players = 0;
}

void poker() {
  if (poker_init()) return;
  for (;;) {
    int16_t deck[53];
    FillDeck(deck);
    g_clr_scr();
    int32_t pot = 0;
    for (int32_t& stake : g_hand_stake) stake = 0;
    // Actions from other nodes may have changed the caller's purse meanwhile.
    head->gold = player.gold;
    head->bank = player.bank;
    if (!get_ante(&pot)) {
      CallOffHand();
      break;
    }
    deal(deck);
    print_card(2);
    if (!get_bet(&pot)) {
      CallOffHand();
      break;
    }
    // Decide, write, show: the hands are ranked and the pot settled before
    // the last three cards are revealed.
    analyze_hand();
    const PokerPlayer* winner = pick_winner(&pot);
    print_card(5);
    ShowWinner(winner, pot);

    GameQuestion again;
    again.title = "End of Game";
    again.first = "Do you wish to play another hand (`bright cyan`Y`cyan`/`bright cyan`n`cyan`)?";
    again.line_after = false;
    if (AskGame(again) == 'N') break;
  }
  UpdateInfo();
  Destroy();
}
