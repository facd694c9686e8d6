// Definitions of start-up's own state; everything starts at zero and is set by
// main and InitYolm.
#include "startup/state.h"

uint8_t read_yolm;
char node[5];
char description[81];
char configfile[128];

uint8_t majorbbs;
int16_t security;
uint8_t thisigm;
uint8_t fireside;
