// The settings struct behind the read-only `settings` view; all zero until
// start-up fills it.
#include "host/settings.h"

namespace {
Settings the_settings;
}  // namespace

const Settings& settings = the_settings;

Settings& EditSettings() { return the_settings; }

void ResetSettings() { the_settings = Settings{}; }
