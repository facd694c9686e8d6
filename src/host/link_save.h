// Writing the host game's link file (INFO.n) in the middle of a visit: the
// start-up, which owns the file, hands its writer here at start.
#pragma once

// The writer of the link file as the visit stands now; true when written.
using LinkFileWriter = bool (*)();

// Set once the link file was read at start (nullptr: none, as in tests).
void SetLinkFileWriter(LinkFileWriter writer);

// Writes the link file now, for a change it carries back to the host game
// (the fairy): a node killed later then leaves the host the file as the
// change left it.  True when written, or when no writer is set.
bool SaveLinkFile();
