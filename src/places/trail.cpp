// The trail and its main menu.  The trail itself is not built yet: this seam
// returns at once, so a visit is start-up followed by the exit sequence.
#include "places/trail.h"

void Title() {}
