// The gypsy Minerva's trailer on the trail: her services, her game and her
// quick healing, which the action queue also offers when hit points run low.
#pragma once

#include <cstdint>

// The trailer, entered from the trail (key V): Minerva's menu, the chance to
// rob her, her crystal ball and what she tells about the caller; returns when
// he leaves.
void VisitGypsy();

// Heals the caller for gold (then bank money) at the healer's price.  style 1
// shows the outcome in a window for ANSI and RIP callers, 0 always as plain
// lines.  The record is not written here.
void QuickHeal(int16_t style);
