// The kit's log file: opened by od_init, one timestamped line per entry.
// Off with the DisableLogging keyword.
#pragma once

// Opens (appends to) the log named in od_control.od_logfile_name unless
// logging is off.  False when it cannot be opened.
bool kit_log_open();
// Closes the log.
void kit_log_close();
