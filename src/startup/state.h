// Start-up's own state: the node text, the configuration file's path, the
// command-line form and the flags of the start-up and exit sequences.
#pragma once

#include <cstdint>

extern uint8_t read_yolm;       // 1 once the host link files have been read
extern char node[5];            // node number as typed
extern char description[81];    // title for the host game's add-on menu
extern char configfile[128];    // doorpath + "QELVARA.CFG"

extern uint8_t majorbbs;        // 1 when the command line carried the MBBS marker
extern int16_t security;        // 1 in the Kordrum form
extern uint8_t thisigm;         // the module's number within its family
extern uint8_t fireside;        // non-zero: the record is not written at start and exit
