// Death and resurrection: the death check every menu pass runs.
// Every menu pass and every blow that costs hit points calls it.
#pragma once

// Returns with the caller alive, or ends the visit through od_exit.
void Alive();
