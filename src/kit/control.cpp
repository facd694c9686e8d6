// The kit's control record, shared by every kit file and the module.
// The module fills it before od_init; the kit keeps it current after.
#include "kit/od.h"

OdControl od_control;
