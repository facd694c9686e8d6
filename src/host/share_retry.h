// The pause between bursts of the retrying opens, replaceable so that tests
// can act at an exact retry instead of racing the clock.
#pragma once

// Called before retries 10, 20, ..., 80 with the retry's number; the stock
// pause sleeps 50 ms (cut short by a hang-up).
using SharePause = void (*)(int retry);

// Installs `pause`; nullptr puts the stock pause back.
void set_share_pause(SharePause pause);

// Runs the installed pause for retry `retry` (ShareRetry calls it).
void share_pause(int retry);
