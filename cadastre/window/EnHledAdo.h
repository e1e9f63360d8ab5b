// The cadastral window's rules that need no widgets: which area a newly opened work database shows
// first, the parcel-number groups of an area, the import mode told by a VFK file's name, the request
// that builds a drawing from a work database, and what the window needs of the program around it.
#pragma once

#include "foundation/SIGLIB.h" // TDRect

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class QAction;

namespace tarvo {

class TDmKnAdo;
class TGdsComplexElem;
namespace platform {
struct TMessage;
}
struct TCentrIndex2;
struct TMinMaxParCRec;
struct TParTelInfo;

// To the main window: build a work drawing from a work database.
constexpr uint32_t GDM_OPENVFKDB = 1382;

// The payload of GDM_OPENVFKDB: the database and the area (positive that area, negative all areas).
struct TOpenVfkDbRequest {
    std::string Database;
    int32_t Ku = 0;
};

// The mode of an import of a file given by name: a control import for the names of the program's own
// exports (geometric plans, land consolidation), a new database otherwise.
int32_t VfkImportMode(const std::string& vfkFile);

// The area shown first, as an index of the areas' codes in list order: the area with the most
// parcel-number labels (the first area when it is not listed), else the one with the most parcels, else
// the only area of the parcel ranges, else without a parcel table the one with the most points, else
// the first. -1 for an empty list.
int32_t DefaultKuIndex(TDmKnAdo& dm, const std::vector<int32_t>& codes);

// An item of the parcel-group lists: its text and the index of its numbering-statistics entry.
struct TKnGroupItem {
    std::string Text;
    int32_t Entry = 0;
};
// The evidence codes of the area's groups, each once, in text order.
std::vector<TKnGroupItem> ZeItems(const std::vector<TMinMaxParCRec>& miMaParC, int32_t ku);
// The numbering series of the area's groups of that evidence code text, each once, in text order.
std::vector<TKnGroupItem> SkItems(const std::vector<TMinMaxParCRec>& miMaParC, int32_t ku, const std::string& ze);
// The series chosen of a list of that many: the second one when there are two or more.
inline int32_t SkIndex(int32_t count) { return count >= 2 ? 1 : count - 1; }

// The element types of the work database's code list TYPPPD, in code order, into the record file of the
// VFK export (written whole or not at all); false without the table, nothing written.
bool WriteVfkTYPPPD(TDmKnAdo& dm, const std::string& file);

// The area of the parcel of the centroid key; 0 when it is not there or not of the current state.
int32_t KnDbArea(TDmKnAdo& dm, const TCentrIndex2* pc);
// The facts of that parcel with its ownership-sheet number; false, all zero, when it is not there or not
// of the current state.
bool KnParTel(TDmKnAdo& dm, const TCentrIndex2* pc, TParTelInfo& Value);

// The window filter of the queries: 0 none, 1 the rectangle Lim, 2 the fence polygon Fenc with its limits.
struct TKnWindowFilter {
    int32_t OknoTyp = 0;
    TDRect Lim;
    TGdsComplexElem* Fenc = nullptr;
    // A fence set as a rectangle (its limits), or with wParam 0xFFFF the global element as a polygon.
    void FenceSet(int64_t wParam, const TDRect* rect, TGdsComplexElem* global);
    // A fence set as a polygon, or removed (nullptr).
    void FenceChanged(TGdsComplexElem* fence);
    // GDM_FENCESET or GDM_FENCECHANGED taken as one of the two above; false for any other message.
    bool FenceMessage(const platform::TMessage& m, TGdsComplexElem* global);
};

// A file dialog as the window asks for it.
struct TKnFileDialog {
    std::string Title;
    std::string DefaultExt;
    std::string FileName;
    std::string Filter; // Qt's filter text
    std::string InitialDir;
};

// What the window needs of the program: the dialogs (tests answer them), the user's data folder, the
// program's state it reads, and the main window it tells.
struct TKnWindowHost {
    std::function<std::optional<std::string>(const TKnFileDialog&)> OpenFile;
    std::function<std::optional<std::string>(const TKnFileDialog&)> SaveFile;
    // An input box prefilled with value; false when cancelled.
    std::function<bool(const std::string& caption, const std::string& prompt, std::string& value)> InputQuery;
    // The choice dialog titled with the text: the index of the item chosen, -1 when cancelled.
    std::function<int32_t(const std::string& text, const std::vector<std::string>& items)> Choice;
    // A point as text in the program's coordinate format of the clipboard.
    std::function<std::string(const TDPoint&)> FormatXY;
    std::function<void(const std::string&)> Message;
    std::function<void()> Beep;
    std::string DataPath;
    // Whether the program's main drawing is a work drawing; asked at each showing, as it changes meanwhile.
    std::function<bool()> JeQYDMain;
    // The request to build a drawing from the next opened database: read and cleared.
    std::function<bool()> TakeAutoExpoVFKtoQYD;
    // The drawing's fence element (the global complex element); nullptr when there is none.
    std::function<TGdsComplexElem*()> GlobalFence;
    // A folder chosen under the title, starting in the folder given; none when cancelled.
    std::function<std::optional<std::string>(const std::string& title, const std::string& start)> ChooseFolder;
    // Posts a message to the main window.
    std::function<void(uint32_t msg, int64_t wParam, TOpenVfkDbRequest request)> PostMain;
    // The main window's action of a command of its table, which the window's toolbars show; none without
    // a main window.
    std::function<QAction*(uint16_t command)> CmdAction;
};

} // namespace tarvo
