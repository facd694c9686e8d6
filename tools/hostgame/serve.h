// The loopback board: the host game stand-in answering telnet on 127.0.0.1,
// each caller on the next free node, as several real terminals can play.
#pragma once

// Accepts telnet connections on 127.0.0.1:`port_text` (0: any free port) and
// runs each caller's visit on the lowest free node of the board in `dir`
// (made by make-board; `host_dir` and `module_dir` are its directories, with
// a trailing '/'): `self` (this program) is run as "play --remote DIR NODE" on
// a pseudo-terminal, and the relay between it and the connection speaks
// telnet.  Prints the address it answers on, then a line per caller.  Runs
// until killed; returns 1 when it cannot listen, 2 for a bad port.
int Serve(const char* dir, const char* host_dir, const char* module_dir, const char* port_text,
          const char* self);
