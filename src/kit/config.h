// The kit's reading of the configuration file and of its own keywords.
// Every line also goes to the module's keyword callback.
#pragma once

// Reads the configuration file at `path`: the kit keeps its own keywords
// (SysopName, SystemName, BBSDir, DisableLogging, Charset, InactivityTimeout)
// and hands every line's keyword, in upper case, and value to
// od_control.od_config_function.  Blank lines and lines starting with ';' are
// skipped; reading stops at Ctrl-Z.  False when the file cannot be opened.
bool kit_read_config(const char* path);
