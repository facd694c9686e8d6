// Death and resurrection.  The death check is not built yet: this seam lets
// every caller live.
#include "combat/death.h"

void Alive() {}
