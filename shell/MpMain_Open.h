// Opening files into the map windows: every way in (the attach dialog, the command line's open list,
// file lists ".KUK", recent files, dropped files) ends in OpenFileByExt, which makes the layer of the
// file by its extension.
#pragma once

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace tarvo {

namespace platform {
struct TMessage;
}

class TGDBroker;
class TGDSource;
class TMruList;

// Messages of opening files.
constexpr uint32_t GDM_OPENMRU = 1151;  // wParam 1 editing, 0 reference; lParam the name (const std::string*)
constexpr uint32_t GDM_OPENLYXDB = 1382; // wParam the broker's work number; lParam the database name

// The commands shown while graphic notes are under edit (command 70 is shown always).
extern const std::vector<uint16_t> NotesCommands;

class TMainOpen {
public:
    // True when a layer was opened. A VFK file goes to the import; a file open already, an extension
    // without a row and a ".KUK" (its entries join the open list) give false.
    bool OpenFileByExt(const std::string& name, bool readOnly);
    // OpenFileByExt, then the open list when the file was a list; the name joins the reference files.
    bool OpenFileMru(const std::string& name, bool readOnly);
    // Opens the open list's entries in order, letting messages run after each; the list is emptied at the
    // end, also after an error. The number opened.
    int32_t OpenListedFiles();
    // A new map window (1327) when there is none, else a redraw of all (1328).
    void ShowOpenedData();
    // The messages 1151, 1369 and 1382; false for others.
    bool HandleMessage(platform::TMessage& m);

    // Reads a file list into the open list; the number of entries added.
    int32_t ReadFileList(const std::string& listFile);
    // The file list of the broker's layers: internal and "EDIT" sources left out, quoted names with
    // blanks, " -e" for editable layers, CR LF in the legacy code page.
    static void WriteFileList(const std::string& fileName, const TGDBroker& broker);
    // "Ulož seznam souborů".
    void UlozSeznamSouboru();
    // Command 7: the attach dialog.
    void Reference();
    // Dropped local files: those of a registered extension join the open list (".KUK" read as a list),
    // then 1369 is posted.
    void DropFiles(const std::vector<std::string>& names);
    bool DropEnabled() const { return FDropEnabled; }
    // A click on a recent file: an existing file is opened through 1151, a missing one is reported and
    // removed.
    void MruClick(TMruList& list, const std::string& name);

    std::string LastExt;
    // The main window's recent files: drawings and notes opened for editing, reference layers.
    TMruList* MruOpen = nullptr;
    TMruList* MruPripoj = nullptr;
    // The extensions a drop accepts, ".EXT" one after another (upper case).
    std::string RegExt;
    // The main window's menu refresh after a layer opened.
    std::function<void()> UpdateMenuItems;
    // The cadastral database window's import of a VFK file (modal).
    std::function<void(const std::string& vfkFile)> VfkImport;

private:
    void OpenVfk(const std::string& name);
    void AfterOpened(const std::string& ext, TGDSource& source, bool readOnly);

    bool FDropEnabled = true;
    // Lists read in the running pass of the open list: a list naming itself or another read already is
    // skipped.
    std::set<std::string> FListsRead;
    int32_t FListDepth = 0;
};

} // namespace tarvo
