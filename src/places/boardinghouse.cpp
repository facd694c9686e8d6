// The boardinghouse's lobby and basement: the door numbers and counters of a
// visit (house_state.h), the ways out, and a fight picked with a patron.
#include "places/boardinghouse.h"

#include "combat/fight.h"
#include "combat/npc.h"
#include "games/cockfight.h"
#include "games/poker.h"
#include "host/random.h"
#include "host/state.h"
#include "kit/od.h"
#include "places/courier.h"
#include "places/house_screen.h"
#include "places/place_screen.h"
#include "places/house_state.h"
#include "places/parlor.h"
#include "places/shady_figure.h"
#include "places/table.h"
#include "places/upstairs.h"
#include "places/wall.h"
#include "ui/menus.h"
#include "ui/screens.h"
#include "world/state.h"

namespace {

// Ten epithets; PickAFight picks one with g_rand(9) for the caller's taunt, and the choice only
// changes the text, never whether a fight follows.
const char* const kInsults[10] = {"ugliest", "most stupid", "dumbest",     "most ridiculous",
                                  "meanest", "weakest",     "most foolish", "most homely",
                                  "fattest", "smallest"};

}  // namespace

// Runs the lobby menu in a loop, redrawing it after each visited place returns, until a choice
// ends the visit: the basement's back way, a table or upstairs returning their leaving value, or L
// and Enter.
void Boardinghouse() {
  SetPokerCourier(Courier);  // poker pages her when the caller runs short
  // Entering resets this stay's counters: drinks and meals go back to zero and a fresh room number
  // is drawn (one more than g_rand(5)), so none of them carry over from an earlier visit.
  drink_count = 0;
  eaten = 0;
  room = static_cast<int16_t>(g_rand(5) + 1);
  for (;;) {
    ShowHouseScreen("VORN0013", 11);
    od_printf("`dark green`You enter the beautiful mansion and are greeted with the sounds\n\r");
    od_printf("`dark green`of music and laughter.  With a light heart and a smile on your\n\r");
    od_printf("`dark green`face, you set out to explore `bright red`V`red`orna's `bright red`B`red`oardinghouse.\n\r\n\r");
    od_printf("`bright green`D`dark green`)ownstairs to the basement\n\r");
    od_printf("`bright green`G`dark green`)et a table\n\r");
    od_printf("`bright green`U`dark green`)pstairs\n\r");
    od_printf("`bright green`V`dark green`)isit the parlor\n\r");
    od_printf("`bright green`P`dark green`)age courier\n\r\n\r");
    od_printf("`bright green`L`dark green`)eave \n\r");
    // Keys outside the menu fall to default, and the loop just redraws the lobby.
    switch (GetMenu()) {
      case 'D':
        // Downstairs returns 0 only after its back-way exit, and that ends the whole visit here; 1
        // brings the caller back to the lobby.
        if (Downstairs() == 0) return;
        break;
      case 'G':
        if (Table() == 1) return;
        break;
      case 'U':
        // In clean mode the upstairs is refused with a prompt box and the lobby is redrawn;
        // Upstairs is not called.
        if (yolm.clean_mode == 1) {
          PromptBox("This YOLM game is running in clean mode, so you may",
                    "not go Upstairs.  Press any key", "ANY", 0);
        } else if (Upstairs() == 1) {
          return;
        }
        break;
      case 'V': Parlor(); break;
      case 'P': Courier(); break;
      case 'L':
      // Enter counts as Leave, and the player is saved before the lobby is left this way.
      case '\r':
        SavePlayer();
        return;
      default: break;
    }
  }
}

// Uses the same redraw-until-choice loop as the lobby; only L (the back way, after a farewell
// screen) and G or Enter (back up) leave it, returning 0 and 1.
int16_t Downstairs() {
  for (;;) {
    g_clr_scr();
    od_printf("`dark green`The dark and dingy basement is quite a contrast from the cheerful \n\r");
    od_printf("`dark green`atmosphere upstairs.  After your eyes adjust to the darkness, you see quite\n\r");
    od_printf("`dark green`a few activities with which to amuse yourself.\n\r\n\r");
    od_printf("`bright green`B`dark green`)et on the cock fight\n\r");
    od_printf("`bright green`E`dark green`)xamine the wall\n\r");
    od_printf("`bright green`L`dark green`)eave the back way\n\r");
    od_printf("`bright green`P`dark green`)ick a fight\n\r");
    od_printf("`bright green`T`dark green`)alk to the shady figure\n\r");
    od_printf("\n\r`bright green`G`dark green`)o upstairs\n\r");
    switch (GetMenu()) {
      case 'B': CockFight(); break;
      case 'E': ExamineWall(); break;
      case 'L':
        g_clr_scr();
        od_printf("`dark green`\n\r\n\rYou feel that you have worn out your welcome here at `bright red`V`red`orna's\n\r");
        od_printf("`bright red`B`red`oardinghouse.`dark green`  Perhaps, you could visit again ... \n\r");
        od_printf("`dark green`After things cool down, of course. \n\r");
        Pause();
        return 0;
      case 'P': PickAFight(); break;
      case 'T': ShadyFigure(); break;
      case 'G':
      case '\r': return 1;
      default: break;
    }
  }
}

void PickAFight() {
  g_clr_scr();
  MakeNPC();  // made before any test: even a refusal names a fresh patron
  // opponent_node is set along with the patron, before any test, so it always goes with the
  // opponent just made.
  opponent_node = kNpcOpponentNode;
  od_printf("\n\r\n\r");
  // Pronouns follow opponent.sex: 0 gives he and his, any other value she and her.
  const bool male = opponent.sex == 0;
  // With no forest fights left, the caller backs off: nothing is spent or saved.
  if (player.forest_fights <= 0) {
    od_printf("`dark green`You start to harass `bright green`%s`green`, but you decide you are just to tired\n\r",
              opponent.name);
    od_printf("`dark green`to fight someone of %s experience.\n\r", male ? "his" : "her");
    od_printf("`dark green`Maybe you wouldn't be so tired if you hadn't fought so much today.\n\r\n\r");
    Pause();
    return;
  }
  od_printf("`dark green`You walk up to the nearest patron, and exclaim, `bright green`\"What is your name?\"  `dark green`%s\n\r",
            male ? "He" : "She");
  od_printf("`dark green`turns to you and states plainly, `yellow`\"I am `bright yellow`%s`yellow`, what do you want?\"\n\r",
            opponent.name);
  od_printf("`bright green`\"I just wanted to know the name of the `green`%s`bright green`\n\r", kInsults[g_rand(9)]);
  od_printf("person in the room!\"`green` you answer.\n\r");
  // Even after the insult the patron may walk away; on that roll no forest fight is spent and
  // nothing is saved.
  if (g_rand(2) == 1) {
    od_printf("`bright green`\n\r%s`green` looks at you for a moment and then walks away\n\r", opponent.name);
    od_printf("`green`without saying another word.  You will have to pick on someone else.\n\r\n\r");
    Pause();
    return;
  }
  od_printf("`dark green`\n\rApparently you have succeeded in picking a fight with `bright yellow`%s`green`.\n\r\n\r",
            opponent.name);
  od_printf("`yellow`\"Prepare to die for that remark!!!\"\n\r\n\r");
  Pause();
  player.forest_fights = static_cast<int16_t>(player.forest_fights - 1);  // above 0 here
  AttackOpponent(15, KIND_OPPONENT);
  SavePlayer();  // the spent forest fight and the fight's outcome, at once
}
