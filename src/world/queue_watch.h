// The instant wake-up for this node's action queue: the kernel tells the menu
// wait when ACTION.n appears or grows, instead of waiting for the next poll.
#pragma once

// Starts watching doorpath for the own ACTION.n (inotify) and hands the
// descriptor to the kit's wait, so a menu wait wakes at once.  False when the
// kernel offers no watch (or VORNAS_NO_INOTIFY is set): the menu's passes
// then find the queue as before.  Calling it again replaces the watch.
bool StartActionQueueWatch();

// Stops the watch (the exit, or a test).
void StopActionQueueWatch();
