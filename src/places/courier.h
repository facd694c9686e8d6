// The bank courier Cordelia: deposits and withdrawals between the caller's
// gold on hand and the host game's bank, paged from the lobby and from poker.
#pragma once

// Her visit: one transaction or none; returns when the caller is done.
void Courier();
