// The workspace file: the open drawings and the state of every map view, saved beside the settings
// file and rebuilt at the next start.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace tarvo {

namespace platform {
class TMemIniFile;
class TPlacementTarget;
} // namespace platform

class TGDView;

// What the main window lends the workspace.
struct TWorkspaceHost {
    // The main window as a placement target; none: no "MainForm" section.
    platform::TPlacementTarget* Main = nullptr;
    // The window's settings, saved first when the placement is saved too.
    std::function<void()> SaveSettings;
    // A new map window "W<number>" with a fixed scale, its placement read from the section of that name;
    // its view.
    std::function<TGDView*(int32_t number, const platform::TMemIniFile& ini)> NewMapWindow;
    // Opens a file as the opener does (true when a layer was opened).
    std::function<bool(const std::string& fileName, bool readOnly)> OpenFile;
};

// The settings file's name with ".RST".
std::string WorkspaceFileName();

// Raises when the file cannot be written; the old file is kept then.
void SaveWorkspace(const std::string& fileName, bool withPlacement, const TWorkspaceHost& host);
// SaveWorkspace with a failure told to the user; false then.
bool SaveWorkspaceShown(const std::string& fileName, bool withPlacement, const TWorkspaceHost& host);
// Without a listed file that still exists only the main window's placement is restored.
void RestoreWorkspace(const std::string& fileName, const TWorkspaceHost& host);

} // namespace tarvo
