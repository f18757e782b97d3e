#pragma once

#include "shell/Settings.h"

namespace brimble {

// Gives the native halves the phone this desktop plays: the settings, the desktop's opener, the
// answer to native alerts (drawn on the phone's screen, or the set button headless), and the trace
// filter that masks secrets; then registers the halves.
void setUpSimulatedPhone(const Settings& settings, bool headless);

} // namespace brimble
