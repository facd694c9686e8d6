// The trail and its main menu: the place every visit starts from and returns to.
// Title runs it; it returns when the caller journeys back.
#pragma once

// Runs the trail menu until the caller journeys back; writes the record and returns.
void Title();
