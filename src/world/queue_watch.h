// The instant wake-up for this node's action queue: the kernel tells the menu
// wait when the own ACTION.n grows, instead of waiting for the next poll.
#pragma once

// True when `dir` lies on a file system whose changes the kernel's notifier
// may never report: network file systems (NFS, SMB/CIFS, Ceph, AFS, 9P, the
// cluster file systems), where another machine appends, and FUSE, where a
// writer may append beneath the view.  Also true when it cannot be told.
bool NotifierMayBeBlind(const char* dir);

// Starts watching the own ACTION.n (inotify on the file itself, made empty
// when missing, so only its own node wakes) and hands the descriptor to the
// kit's wait, so a menu wait wakes at once.  When the take-over or anybody
// else moves or removes the file, the watch moves to what the path names
// next (made empty when missing) and the menu looks once.  False when the
// kernel offers no watch, when the notifier may be blind there (logged once)
// or when VORNAS_NO_INOTIFY is set: the menu's passes then look at the queue
// on their cadence.  Calling it again replaces the watch.
bool StartActionQueueWatch();

// Stops the watch (the exit, or a test).
void StopActionQueueWatch();

// The descriptor the kit's wait polls for the watch; -1 without one.  It turns
// readable only for this node's own queue.
int ActionQueueWatchFd();
