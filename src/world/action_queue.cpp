// The inter-module action queue.  Not built yet: this seam leaves ACTION.n
// untouched, so nothing sent by other nodes takes effect.
#include "world/action_queue.h"

void ProcessIGMAction() {}
