// The main window's settings dialogs as windows of the registry: each item of the settings menu shows
// its dialog modally over what the shell owns.
#pragma once

namespace tarvo {

// Registers the settings dialogs' classes.
void BindSettingsWindows();

} // namespace tarvo
