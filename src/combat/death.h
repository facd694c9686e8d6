// Death and resurrection: the death check every menu pass runs.
#pragma once

// Returns with the caller alive, or ends the visit through od_exit.
void Alive();
