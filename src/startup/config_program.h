// The sysop's configuration program (VORNAS CONFIG): a full-screen editor for
// QELVARA.CFG that also installs the module into the host game's add-on list.
#pragma once

// Runs the editor on the local console: reads `configfile` (defaults when it is
// missing), shows the settings menu until Q, installs or uninstalls the
// 3RDPARTY.DAT entry built from `doorpath`, `executable` and `description`,
// and on Q saves when asked.  Ends the process through od_exit, with code 0,
// or 1 when the configuration could not be saved.  Expects main to have set
// doorpath, configfile, executable, description and the kit's program name and
// log file; installs no before-exit hook, so no visit's exit sequence runs.
[[noreturn]] void Config();
