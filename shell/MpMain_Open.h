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
constexpr uint32_t GDM_OPENLYXDB = 1382; // wParam the broker's work number; lParam a TOpenLyxDbRequest

// What GDM_OPENLYXDB carries, owned by the message: the database and the area (positive that area,
// negative all areas), which is also the message's wParam.
struct TOpenLyxDbRequest {
    std::string Database;
    int32_t Ku = 0;
};

// The commands shown while graphic notes are under edit (command 70 is shown always).
extern const std::vector<uint16_t> NotesCommands;

// An item of the favourite-drawings menu: a file of the helper's SoubList, or a group ("SKUPINA") of
// the files that follow it.
struct TRefVykItem {
    std::string Caption;
    int32_t Tag = -1;   // the index of its name in SoubList
    bool Group = false; // "SKUPINA"
    int32_t Radio = 0;  // the radio group, 0 none
    bool Checked = false;
};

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

    // Command 5: a DGN drawing or a shapefile opened for editing.
    void Otevrit();
    // Command 33: images chosen in a dialog converted into tiled raster files, which are opened.
    void ImportRastru();
    // Command 35: tiled rasters chosen in a dialog merged into a target file.
    void RasSluc();
    // The shapefile under edit; true when it is (or a layer of that name was closed).
    bool OpenShpForEdit(const std::string& name);
    // The DGN drawing under edit: opened anew (replace, or none of that name open) or the open one.
    bool OpenDgnForEdit(const std::string& name, bool replace);
    // A file that the workspace names for editing: a DGN drawing and a shapefile become the ones under
    // edit, as command 5 makes them; other kinds open editable by their extension.
    bool OpenForEdit(const std::string& name);
    // Commands 104 and 103: graphic notes opened or created.
    void PoznOpen();
    void PoznZaloz();
    // 1382: a drawing database opened read-only with its feature catalogue.
    void OpenLyxDb(int64_t workNumber, const std::string& name);

    // The favourite drawings from a list file (lines "caption;file", comments "#" or ";", "#$radio"
    // groups, "SKUPINA" groups); false when the menu got no item.
    bool SezRefVykresu(const std::string& listFile);
    // The check marks as the menu opens: a file open in the broker, a group with any of its files open.
    void RefVykChecks();
    // A click on a favourites item: a file toggles between open and closed, a group opens its closed
    // files or closes its open ones.
    void RefVykClick(size_t index);
    // A click on an entry of the favourites' list files: the menu is filled from an existing one.
    bool MruOblibeneClick(TMruList& list, const std::string& name);
    std::vector<TRefVykItem> RefVyk;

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
    // The main window's DGN drawing and shapefile under edit.
    TGDSource** WDgn = nullptr;
    TGDSource** WShp = nullptr;
    TGDSource** WRas = nullptr; // the active raster: the last tiled or SID raster opened
    TGDSource** WRegGds = nullptr; // the last cadastral drawing set opened
    std::function<void(const std::string& caption)> SetCaption;

private:
    void OpenVfk(const std::string& name);
    // Shows or hides the commands of graphic notes.
    static void ShowNotesCommands(bool show);
    // The notes under edit give the font window the text parameters of their new texts.
    static void NotesTextToFontWindow();
    // A layer under edit freed and opened again read-only; false when it refused to close (it stays).
    bool ReopenReadOnly(TGDSource*& source, uint32_t loadMode);
    // After a drawing under edit was set from the notes commands.
    void NotesUnderEdit(const std::string& name);
    void CreateNotes(const std::string& name);
    bool IsOpen(const std::string& name) const;
    // OpenFileByExt for the user's own requests: an error of the layer is shown, and the result is
    // false then.
    bool OpenShown(const std::string& name, bool readOnly);
    // Runs a request of the user, showing the error that ends it.
    static void Shown(const std::function<void()>& request);
    // A recent file that no longer exists is reported and removed from its list.
    static bool MissingRecent(TMruList& list, const std::string& name);
    // False when the layer of that name refused to close.
    bool Close(const std::string& name);
    void AfterOpened(const std::string& ext, TGDSource& source, bool readOnly);

    bool FDropEnabled = true;
    // Lists read in the running pass of the open list: a list naming itself or another read already is
    // skipped.
    std::set<std::string> FListsRead;
    int32_t FListDepth = 0;
};

} // namespace tarvo
