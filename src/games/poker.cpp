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

PokerPlayer* head = nullptr;
PokerPlayer* cur = nullptr;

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

// An informing window (two lines when `second`, then the key line), or the
// lines and a pause without graphics.
void Inform(const char* title, const char* first, const char* second) {
  if (GameGraphics()) {
    const int bottom = second != nullptr ? 23 : 22;
    void* window = GameWindow(20, bottom, title);
    od_set_cursor(21, 7);
    od_print_text(first);
    if (second != nullptr) {
      od_set_cursor(22, 7);
      od_print_text(second);
    }
    KeyLine(bottom);
    od_window_remove(window);
  } else {
    od_print_text(first);
    od_printf("\n\r");
    if (second != nullptr) {
      od_print_text(second);
      od_printf("\n\r");
    }
    Pause();
  }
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

// Seats the caller, then the first non-player characters that can play.
void SeatPlayers() {
  g_players = 0;
  AddPlayer(player.name, player.account, player.gold, player.bank);
  head = &g_seats[0];
  const int total = settings.total_npcs;
  int wanted = total <= 3 ? total : g_rand(3) + 1;
  for (int i = 0; i < wanted; ++i) {
    PlayerRecord record{};
    if (GetPlayerInfo(record, static_cast<int16_t>(i), kNpcFile) != 0) continue;
    const bool alive = record.hit_points > 0 && record.dead != 5;
    const bool can_pay = static_cast<int64_t>(record.gold) + record.bank >= kAnte;
    if (!alive || !can_pay) continue;
    AddPlayer(record.name, static_cast<int16_t>(i), record.gold, record.bank);
  }
  g_house_player = g_players == 1;
  if (g_house_player) AddPlayer("Melissa", -1, 5000, 100000);
  cur = head;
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

int poker_init() {
  ShowIntroduction();
  const char key = GetMenu();
  od_printf("\n\r");
  if (key == 'Q') return 1;
  if (key == 'Y') ShowRules();
  SeatPlayers();
  return 0;
}

int withdrawal(int32_t amount) {
  if (!IsCaller(cur)) {
    OpponentWithdrawal(*cur, amount);
    return 1;
  }
  while (player.gold < amount) {
    void* window = nullptr;
    const long need = static_cast<long>(amount) - player.gold;
    if (GameGraphics()) {
      window = GameWindow(20, 23, "Your purse is a little low!");
      od_set_cursor(21, 7);
      od_printf("You need `bright green`%ld`green` more gold in hand to stay in the game.", need);
      od_set_cursor(22, 7);
      od_printf("Would you care to enlist the services of the courier (`bright cyan`Y`cyan`/`bright cyan`n`cyan`) ?");
    } else {
      g_clr_scr();
      od_printf("`green`You need `bright green`%ld`green` more gold in hand to stay in the game.\n\r", need);
      od_printf("Would you care to enlist the services of the courier (`bright green`Y`green`/`bright green`n`green`) ?");
    }
    const char key = GetMenu();
    if (window != nullptr) {
      od_window_remove(window);
    } else {
      od_printf("\n\r");
    }
    if (key == 'N') return 0;
    if (g_courier != nullptr) g_courier();
    head->gold = player.gold;
    head->bank = player.bank;
  }
  return 1;
}

int get_ante(int32_t* pot) {
  for (cur = head; cur != nullptr; cur = cur->next) {
    if (cur->gold < kAnte) {
      if (IsCaller(cur) && CannotPayAnte(cur->gold, cur->bank)) {
        if (GameGraphics()) {
          Inform("Your purse is a little low!",
                 "When you notice that you can't even pay the ante, you decide it is",
                 "a good time to withdraw from the game.  Before you are thrown out...");
        } else {
          g_clr_scr();
          od_printf("\n\r\n\r`green`When you notice that you can't even pay the ante, you decide it is\n\r");
          od_printf("`green`a good time to withdraw from the game.  Before you are thrown out...\n\r\n\r");
          Pause();
        }
        return 0;
      }
      if (withdrawal(kAnte) == 0) return 0;
    }
    TakeFrom(cur, kAnte, pot);
  }
  return 1;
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

int get_bet(int32_t* pot) {
  for (;;) {
    void* window = nullptr;
    if (GameGraphics()) {
      window = GameWindow(20, 23, "Make your bet please");
      od_set_cursor(21, 7);
      od_printf("The pot stands at `bright cyan`%ld`cyan`.", static_cast<long>(*pot));
      od_set_cursor(22, 7);
      od_printf("How much of your `bright cyan`%ld`cyan` gold do you wish to bet? `bright cyan`",
                static_cast<long>(player.gold));
    } else {
      od_printf("The pot stands at `bright cyan`%ld`cyan`.\n\r", static_cast<long>(*pot));
      od_printf("How much of your `bright cyan`%ld`cyan` gold do you wish to bet?\n\r",
                static_cast<long>(player.gold));
    }
    const int64_t bet = ReadDigits(9);
    if (window != nullptr) od_window_remove(window);

    if (bet == 0) {
      if (ZeroBetChoice("You may not fold a hand", "fold on a hand or ") == 'L') return 0;
      continue;
    }
    if (bet > kBetLimit) {
      char line[80];
      std::snprintf(line, sizeof line,
                    "`cyan`The maximum bet is `bright cyan`%ld`cyan` gold.  Please bet again.",
                    static_cast<long>(kBetLimit));
      Inform("Please bet again.", line, nullptr);
      continue;
    }
    if (CannotCover(static_cast<int32_t>(bet), player.gold, player.bank)) {
      Inform("What did you bet?", "You don't have enough gold to cover that bet.",
             "Please bet within your limits.");
      continue;
    }
    for (cur = head; cur != nullptr; cur = cur->next) {
      if (cur->gold < bet && withdrawal(static_cast<int32_t>(bet)) == 0) return 0;
      TakeFrom(cur, static_cast<int32_t>(bet), pot);
    }
    if (GameGraphics()) {
      void* done = GameWindow(20, 22, "All bets are in.");
      od_set_cursor(21, 7);
      od_printf("The `magenta`Qelvarans`cyan` all matched your bet.  The pots stands at `bright cyan`%ld`cyan`.",
                static_cast<long>(*pot));
      KeyLine(22);
      od_window_remove(done);
    } else {
      od_printf("`cyan`The `magenta`Qelvarans`cyan` all match your bet.  The pots stands at `bright cyan`%ld`cyan`\n\r",
                static_cast<long>(*pot));
      Pause();
    }
    return 1;
  }
}

void analyze_hand() {
  for (cur = head; cur != nullptr; cur = cur->next) AnalyzeHand(*cur);
}

void pick_winner(int32_t* pot) {
  PokerPlayer* winner = PickWinner(head);
  // The pot changes hands and is written before anything is shown, so a
  // hang-up at the window neither loses nor doubles it.
  winner->gold = AddGold(winner->gold, *pot);
  SettleHand(IsCaller(winner) ? *pot : 0);

  if (GameGraphics()) {
    void* window = GameWindow(20, 22, "We have a Winner!");
    od_set_cursor(21, 7);
    od_printf("`bright cyan`%s`cyan` has won `bright cyan`%ld`cyan`!", winner->name, static_cast<long>(*pot));
    KeyLine(22);
    od_window_remove(window);
  } else {
    od_printf("`bright cyan`%s`cyan` has won `bright cyan`%ld`cyan`!\n\r", winner->name, static_cast<long>(*pot));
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
  if (poker_init() == 1) return;
  for (;;) {
    int16_t deck[53];
    FillDeck(deck);
    g_clr_scr();
    int32_t pot = 0;
    for (int32_t& stake : g_hand_stake) stake = 0;
    // Actions from other nodes may have changed the caller's purse meanwhile.
    head->gold = player.gold;
    head->bank = player.bank;
    if (get_ante(&pot) == 0) {
      CallOffHand();
      break;
    }
    deal(deck);
    print_card(2);
    if (get_bet(&pot) == 0) {
      CallOffHand();
      break;
    }
    print_card(5);
    analyze_hand();
    pick_winner(&pot);

    void* window = nullptr;
    if (GameGraphics()) {
      window = GameWindow(20, 22, "End of Game");
      od_set_cursor(21, 7);
    }
    od_printf("Do you wish to play another hand (`bright cyan`Y`cyan`/`bright cyan`n`cyan`)?");
    const char key = GetMenu();
    if (window != nullptr) od_window_remove(window);
    if (key == 'N') break;
  }
  UpdateInfo();
  Destroy();
}
