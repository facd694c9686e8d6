// The trail and its main menu: the place every visit starts from and returns to.
// Title runs it; it returns when the caller journeys back.
#pragma once

// What start-up tells the trail before Title runs: the module's information
// screen (key I) and whether Enter journeys back (the Kordrum form).
struct TrailLinks {
  void (*information)();
  bool kordrum_form;
};
void SetTrailLinks(const TrailLinks& links);

// Runs the trail menu until the caller journeys back; the old woman takes the
// first bunch of flowers he carries; writes the record and returns.
void Title();

// The beggar's scene (trail key S).
void Beggar();
