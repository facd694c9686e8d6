// The kit's control record, shared by every kit file and the module.
#include "kit/od.h"

OdControl od_control;
