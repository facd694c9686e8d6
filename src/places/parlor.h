// The parlor: dancing, keno and madame Vorna's court.
#pragma once

// The parlor's menu; returns to the lobby.
void Parlor();

// Asking for a dance: free out of pity below charm 10, else charm x 100 gold.
void Dance();
