// Minerva's dice game: the explanation, the bet, the choice, the shaking cup,
// three dice drawn as boxes (or listed as numbers) and the payout.
#include "games/chuck_a_luck.h"

#include <cstdlib>

#include "host/player_io.h"
#include "kit/od.h"
#include "host/random.h"
#include "host/state.h"
#include "ui/menus.h"
#include "ui/screens.h"
#include "world/settlement.h"

namespace {

// Bets below this end the game. ReadBet cuts the bet to the gold on hand, so a caller holding 20
// gold or less can never get past the bet.
constexpr int32_t kMinimumBet = 21;

// Rows 1-3 of each die face, "O" for a pip.
constexpr const char* kFaces[6][3] = {
    {"       ", "   O   ", "       "}, {" O     ", "       ", "     O "},
    {"     O ", "   O   ", " O     "}, {" O   O ", "       ", " O   O "},
    {" O   O ", "   O   ", " O   O "}, {" O   O ", " O   O ", " O   O "},
};

// The ten lines of Minerva's explanation, one per window row. The plain screen shows
// kPlainNinthRule in place of index 8.
constexpr const char* kRules[10] = {
    "My game is easy to play and will test your luck.  If the fates are",
    "with you today, you may walk away rich.  If not, I will be blessed",
    "with your wealth.  The first thing you must do is place your bet in",
    "my box.  You will then choose your lucky number from my die (1-6),",
    "and I will record it with these beads.  To play the game, I will",
    "shake three dice in my cup and roll them onto the table.  If your",
    "chosen number occurs on two of the dice, I will pay you twice your",
    "wager.  Likewise, if it occurs on all three dice, I will pay you",
    "thrice.  If it occurs only once, or fails to show at all, your",
    "money stays in my box.  We will play as many times as you desire.",
};
constexpr const char* kPlainNinthRule =
    "thrice the amount.  If it occurs on only one die, or not at all your";

// ANSI and RIP both count as graphics. Only then are windows, cursor moves and drawn dice boxes
// used.
bool Graphics() { return od_control.user_ansi || od_control.user_rip; }

void Explain() {
  unsigned char saved[OD_SCREEN_BUFFER_SIZE];
  // The screen is saved first so that either path, the window or the cleared plain screen, returns
  // to what was shown before.
  od_save_screen(saved);
  if (Graphics()) {
    void* window = od_window_create(5, 7, 75, 18, "Minerva Explains...", L_BLUE, L_CYAN, D_BLACK, 0);
    od_set_color(L_BLUE, D_BLACK);
    for (int i = 0; i < 10; ++i) {
      // Rows 8 to 17 at column 7 put the ten lines inside the window spanning rows 7 to 18 from
      // column 5.
      od_set_cursor(8 + i, 7);
      od_disp_str(kRules[i]);
    }
    od_set_cursor(18, 27);
    od_printf("`bright blue`< `bright cyan`Press any key to continue`bright blue` >");
    od_get_key(true);
    od_window_remove(window);
  } else {
    g_clr_scr();
    for (int i = 0; i < 10; ++i) {
      od_disp_str(i == 8 ? kPlainNinthRule : kRules[i]);
      od_disp_str("\n\r");
    }
    od_get_key(true);
  }
  od_restore_screen(saved);
}

// Reads the bet: up to eight digits, cut to the gold on hand.
int32_t ReadBet() {
  g_clr_scr();
  od_printf("\n\r`Dark green`As you try to decide on a wager for Minerva's game.  You hear,\n\r");
  od_printf("`Bright Blue`\"Place your bet in my box.\"  `dark green`The old gypsy woman is holding an\n\r");
  od_printf("`dark green`ornate box in front of you with the lid open just wide enough\n\r");
  od_printf("`dark green` for you to place your wager into it.\n\r\n\r");
  od_printf("`Dark Green`You place how much of your `bright green`%ld`dark green` gold in the box: `bright green`",
            static_cast<long>(player.gold));
  // Nine bytes hold the eight digits od_input_str allows plus the terminator. Empty input gives
  // atol 0, which is below the minimum and ends the game.
  char typed[9];
  od_input_str(typed, 8, '0', '9');
  int32_t bet = static_cast<int32_t>(std::atol(typed));  // eight digits always fit
  if (bet > player.gold) bet = player.gold;
  return bet;
}

void ShakeCup(int32_t bet) {
  g_clr_scr();
  od_printf("\n\r`bright blue`Minerva`dark green` records your choice with a string of beads and places the beads\n\r");
  od_printf("`dark green`on top of the box containing your `bright green`%ld`dark green` gold pieces.\n\r",
            static_cast<long>(bet));
  od_printf("`dark green`She then lets you examine the three dice before she places them into a wire\n\r");
  od_printf("`dark green`cup to shake.");
  // Eleven dots 200 ms apart make roughly a two-second shake. The key wait and buffer clear after
  // it keep keys pressed during the shake from answering later questions.
  for (int i = 0; i < 11; ++i) {
    od_printf(".");
    mswait(200);
  }
  od_printf("\n\r");
  od_get_key(true);
  od_clear_keybuffer();
  od_printf("\n\r");
}

void ShowDice(const int dice[3]) {
  if (Graphics()) {
    g_clr_scr();
    od_printf("`dark green`After several seconds of shaking, she empties the cup onto the table \n\r");
    od_printf("`dark green`and you see:\n\r");
    constexpr int kColumns[3] = {2, 22, 42};
    for (int i = 0; i < 3; ++i) {
      // Each box's row and column are jittered by g_rand, with the three columns starting 20
      // apart. The 9-wide box (col to col+8) leaves a 7-column interior for the 7-character face
      // rows.
      const int row = 3 + g_rand(3);
      const int col = kColumns[i] + g_rand(10);
      od_set_attrib(0x40);
      od_draw_box(col, row, col + 8, row + 4);
      od_set_attrib(0x4F);
      for (int line = 0; line < 3; ++line) {
        od_set_cursor(row + 1 + line, col + 1);
        od_disp_str(kFaces[dice[i] - 1][line]);
      }
    }
    // Puts the cursor on row 11, below the boxes, for the text that follows.
    od_set_cursor(11, 1);
  } else {
    od_printf("`dark green`After several seconds of shaking, she empties the cup onto the table \n\r");
    od_printf("`dark green`and you see.\n\r");
    od_printf("`Bright cyan`Die 1: `Bright white`%d  `Bright cyan`Die 2: `Bright white`%d  "
              "`Bright cyan`Die 3: `Bright white`%d\n\r\n\r",
              dice[0], dice[1], dice[2]);
  }
}

}  // namespace

// Example: bet 100 with chosen 4 and dice 4, 2, 4 gives matches 2, winnings 200 and payback 300.
// With one match or none, winnings and payback stay 0, so nothing comes back. The int64 fields
// keep bet times three from overflowing.
DiceThrow ThrowDice(int chosen, int32_t bet) {
  DiceThrow result{};
  for (int& die : result.dice) {
    die = g_rand(5) + 1;
    if (die == chosen) ++result.matches;
  }
  if (result.matches >= 2) {
    result.winnings = static_cast<int64_t>(bet) * result.matches;
    result.payback = result.winnings + bet;
  }
  return result;
}

void ChuckALuck() {
  g_clr_scr();
  od_printf("`Dark Green`You approach the table where `bright blue`Minerva`dark green` performs her Tarrot card readings, has her\n\r");
  od_printf("`Dark Green`crystal ball, and of course plays her dice games.  You sit across the table\n\r");
  od_printf("`Dark Green`from her and prepare to win big, at least you hope so.\n\r\n\r");
  od_printf("`Bright Blue`\"Do I need to explain my game to you (`bright cyan`y`bright blue`/`bright cyan`N`bright blue`)?\"\n\r");
  // Only 'Y' brings the explanation; Enter and 'N' skip it.
  if (od_get_answer("YN\r") == 'Y') Explain();

  for (;;) {
    const int32_t bet = ReadBet();
    // ReadBet has already cut the bet to the gold on hand.
    if (bet < kMinimumBet) {
      od_printf("`bright blue`\"We will play when you are willing to wager more!\"\n\r\n\r");
      od_get_key(true);
      return;
    }
    HoldStake(bet);  // the caller's until the dice are thrown
    od_printf("`Bright blue`\"Which number will you choose (1-6)? ");
    // od_get_answer accepts only '1' to '6', so chosen is always 1 to 6.
    const int chosen = od_get_answer("123456") - '0';
    od_clear_keybuffer();
    ShakeCup(bet);

    const DiceThrow thrown = ThrowDice(chosen, bet);
    // The throw is decided and written before the dice are shown: the bet is
    // lost, or comes back with the winnings.
    // At the top of the gold field only what fits comes back, and the
    // winnings told are what the caller actually gained.
    const int32_t before = player.gold;
    Settlement settlement;
    settlement.stake = bet;
    // The payback is what the caller is handed back; on a loss it is 0 and the held stake is kept.
    settlement.caller_gold = thrown.payback;
    Settle(settlement);
    // The change in gold across Settle, less the bet, is the figure announced on a win.
    const int64_t won = static_cast<int64_t>(player.gold) - before - bet;
    ShowDice(thrown.dice);

    if (thrown.matches >= 2) {
      od_printf("`bright blue`\"It seems that you have won `bright cyan`%ld`bright blue` gold.\n\r",
                static_cast<long>(won));
      od_printf("`bright blue`The fates must be with you to achieve %d matches.\"\n\r\n\r", thrown.matches);
      od_printf("`bright blue`Minerva`dark green` takes the original bet plus your winnings out of her box,\n\r");
      od_printf("`dark green`slides the gold across the table and looks at you expectantly.\n\r\n\r");
    } else {
      od_printf("`bright blue`\"It seems the fates were not with you that round.  I will keep the gold\n\r");
      od_printf("`bright blue`you wagered.\"\n\r\n\r");
      od_printf("`bright blue`Minerva`dark green` moves her box closer to her side of the table and looks at\n\r");
      od_printf("`dark green`you expectantly.\n\r\n\r");
    }

    od_printf("`bright blue`\"Do you wish to try again (`bright cyan`Y`bright blue`/`bright cyan`n`bright blue`)? \n\r");
    // Enter and 'Y' both play again; only 'N' leaves.
    if (od_get_answer("YN\r") == 'N') return;
  }
}
