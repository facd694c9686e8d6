// Definitions of the module's global state; everything starts at zero and is
// set by start-up (main and InitYolm).
#include "startup/state.h"

PlayerRecord player;
PlayerRecord opponent;
PlayerRecord npc;
YolmLink yolm;
uint8_t read_yolm;

char doorpath[128];
char node[5];
char executable[15];
char description[81];
char configfile[128];

int16_t nodes;
uint8_t total_npcs;
int16_t polltime;
uint8_t time_op;
uint8_t answered;
uint8_t majorbbs;
int16_t security;
uint8_t thisigm;
uint8_t fireside;
int16_t exit_on_death;
uint8_t max_resurrections;
int16_t spell[6];
RosterNode* list;
int16_t currentday;
uint8_t thisbbs;
int16_t opponent_node;
char opp_name[21];
unsigned char screen[4005];
char filename[128], tempfile[128], prompt[128];
char line1[120], line2[120], line3[120], act1[120], act2[120], act3[120];
int16_t room, drink_count, eaten;
uint8_t offered, offers;
int16_t opened_doors;
uint8_t echo;
