// What the work drawing asks of the windows of other subsystems, one small interface per caller. The
// registry hands out a window of a class (TAppWindow, shell/commands/AppWindows.h); the drawing finds
// what it needs on it by casting to these, so a window derives only from what it answers.
#pragma once

#include "shell/commands/AppWindows.h"
#include "store/DWorkObj_Hooks.h" // TReposEditForm

#include <cstdint>
#include <memory>
#include <string>

namespace tarvo {

class THlParCis_N;
class TAbstractRepos;
class TFeatureQYD;
class TFocusControl;
class TGDBroker;
class TGDSource;
class TGdsPoly;
class TXyzObj0;
struct TDimElemHdr;
struct TDleElemValues;
struct TMenuFastFnRec;
struct TCentrIndex2;
struct TEventRec;

// Binding: the drawing setter of a window that a command of the drawing starts (the tool windows'
// SetGDS, the other windows' own setter).
class TGdsBoundWindow {
public:
    virtual ~TGdsBoundWindow() = default;
    virtual void SetGDS(TGdsPoly* drawing) = 0;
    // The drawing is freed: a window bound to it hides while the drawing still stands, then forgets it.
    virtual void ReleaseGds(TGdsPoly* /*drawing*/) {}
};

// The window that the drawing's forwarder hands the input events of its command.
class TCmdEventWindow {
public:
    virtual ~TCmdEventWindow() = default;
    virtual void CmdEvent(TEventRec& e) = 0;
};

// The store's EditForm: the active feature, and the drawing's change notices (GDM_EDITFORM).
class TEditFormWindow : public TReposEditForm {
public:
    virtual bool HandleAllocated() const { return true; }
    // A change code and value; the window's answer.
    virtual int32_t EditFormMsg(int32_t wp, int32_t lp) = 0;
    // What the dimension changes show in the dimension tool: the measured value (edOmer), the text
    // position in metres (edPozTxt) and the length label (delXY); other windows ignore them.
    virtual void SetEdOmer(double /*length*/) {}
    virtual void SetEdPozTxt(double /*metres*/) {}
    virtual void SetDelXY(const std::string& /*caption*/) {}
    // The dimension tool's header (OmHdr), whose part symbologies a dimension takes; none elsewhere.
    virtual const TDimElemHdr* OmHdr() const { return nullptr; }
};

// The tool-window base TFVlozXXX_: bound to the drawing, handed its command's events, the store's
// edit form.
// Started by a sample element, it is marked, takes the sample's values and applies them.
class TToolWindow : public TGdsBoundWindow, public TCmdEventWindow, public TEditFormWindow {
public:
    virtual void SetJeDleElem(bool) {}
    virtual void FillFromSample(const TDleElemValues&) {}
    virtual void DoDleElem() {}
    virtual void PisCaption() {}
    virtual void SetProjRec(const TMenuFastFnRec&) {}
};

// The text tools (TFVlozTxt1, TFEditmerOmer): the snap mode that the end of the command restores.
class TOldSnapWindow {
public:
    virtual ~TOldSnapWindow() = default;
    virtual int32_t OldSnap() const = 0;
    virtual void SetOldSnap(int32_t mode) = 0;
};

// The text tool (TFVlozTxt1): the control that takes the command's keyboard input.
class TMemoWindow {
public:
    virtual ~TMemoWindow() = default;
    virtual TFocusControl* Memo1() = 0;
};

// The dimension tool (TFVlozDim): 10 or 11.
class TDimWindow {
public:
    virtual ~TDimWindow() = default;
    virtual void SetTypKoty(int32_t kind) = 0;
};

// The centroid tool (TFVlozCent): 0 insert, 1 edit.
class TCentrToolWindow {
public:
    virtual ~TCentrToolWindow() = default;
    virtual void SetStartEditMod(int32_t mode) = 0;
    // Starts inserting or editing the centroid of a centroid-index entry; the flag is the caller's.
    virtual void StartCentroid(const TCentrIndex2& rec, bool startKnCuzk) = 0;
    // The cadastral area of a sample centroid chosen in the tool's list.
    virtual void SetKuDleElem(int32_t ku) = 0;
};

// The export of parcels to VFK (TFExpVfkPozem): its caption and the export of the bound drawing.
class TExpVfkPozemWindow {
public:
    virtual ~TExpVfkPozemWindow() = default;
    virtual void SetCaption(const std::string& caption) = 0;
    virtual void ExportVfkBDP() = 0;
};

// The indicated measurements (TFNaznacMer): editing the existing ones.
class TNaznacMerWindow {
public:
    virtual ~TNaznacMerWindow() = default;
    virtual void SetJeEditMod(bool edit) = 0;
};

// The parcel-number tool (TFLpisPC), one per drawing.
class TLpisPCWindow {
public:
    virtual ~TLpisPCWindow() = default;
    virtual void SetWIDF(int32_t idf) = 0;
};

// The object selection (TFUserSel): the selection's drawing and, once, its broker.
class TUserSelWindow {
public:
    virtual ~TUserSelWindow() = default;
    virtual void SetExtGds(TGdsPoly* drawing) = 0;
    virtual void SetBroker(TGDBroker* broker) = 0;
    // Its button that moves to the next selected element.
    virtual void BtnNextClick() = 0;
};

// The orthogonalisation (TFQydOrtogon): bound to the element store, not to the drawing.
class TReposWindow {
public:
    virtual ~TReposWindow() = default;
    virtual void SetRepos(TAbstractRepos* store) = 0;
};

// The fast-function windows (TFSelFastFn, TFMenuFastFn): the running command (0 none).
class TFastFnWindow {
public:
    virtual ~TFastFnWindow() = default;
    virtual void NastavActFn(int32_t cmd) = 0;
};

// The tool of a command that takes the function chosen in the project menu itself (TFEditLine): the
// function's index in the project list, -1 when the menu closes.
class TProjektChoiceWindow {
public:
    virtual ~TProjektChoiceWindow() = default;
    virtual void SelFromProjekt(int32_t index) = 0;
};

// The parallels window (TFParalely): what it offers, 0 lines, 1 lines and points.
class TParalelyWindow {
public:
    virtual ~TParalelyWindow() = default;
    virtual int32_t Choice() const = 0;
};

// The feature windows (TFLyxFeat, TFLyxFeaZb): attach a catalogue and build their tables.
class TFeatureWindow {
public:
    virtual ~TFeatureWindow() = default;
    virtual void SetFeaM(TFeatureQYD* feaM) = 0;
    // The catalogue is freed with its drawing: a window showing it lets go of it.
    virtual void ForgetFeaM(const TFeatureQYD* /*feaM*/) {}
};

// The centroid window (TFCentrInfo): the drawing it shows.
class TCentrInfoWindow {
public:
    virtual ~TCentrInfoWindow() = default;
    virtual void SetOwn(TGdsPoly* drawing) = 0;
};

// The duplicity window of parcel numbers (TFDuplParCis): tests the drawing again.
class TDuplParCisWindow {
public:
    virtual ~TDuplParCisWindow() = default;
    virtual void Testuj(TGdsPoly* drawing) = 0;
};

// The database comparison (TFNyspaComp): the runs it makes on the drawing; while one works the window
// takes the program's commands, and EnableQYD gives them back.
class TNyspaCompRuns {
public:
    virtual ~TNyspaCompRuns() = default;
    virtual void Testuj(TGdsPoly* drawing, int32_t typPloch) = 0;
    virtual void TestZnKultzKN(TGdsPoly* drawing, int32_t typPloch, int32_t znRole) = 0;
    // The land-use symbols placed from the database; their count.
    virtual int32_t ZNkultzKN(TGdsPoly* drawing, int32_t znRole) = 0;
    virtual int32_t ZNkultzKN_N(TGdsPoly* drawing, int32_t znRole) = 0;
    virtual void EnableQYD() = 0;
};

// The parcel-number check against the database (TFTestKN1): false when there is nothing to show.
class TTestKNWindow {
public:
    virtual ~TTestKNWindow() = default;
    virtual bool Testuj(TGdsPoly* drawing) = 0;
    virtual void TestCentrKul13(TGdsPoly* drawing, bool novyStav) = 0;
};

// The overlay of land-register parcels on cadastre parcels without a title deed (TFKrizTopo): the count
// of errors found.
class TKrizTopoWindow {
public:
    virtual ~TKrizTopoWindow() = default;
    virtual void SetGds(TGdsPoly* drawing) = 0;
    virtual int32_t StartPkKnBezLv() = 0;
};

// The drawing's parcel selection (TFVybParCis): its list of parcels.
class TVybParCisWindow {
public:
    virtual ~TVybParCisWindow() = default;
    virtual THlParCis_N& FHlParCisN() = 0;
    // "Vyber centroidy v grafice": the listed parcels' labels selected in the drawing.
    virtual void TbSelGrafikaClick() = 0;
    // The list emptied; the list replaced (0), added to (1) or taken from (2) by a parcel list file: the
    // list's count, 0 for no file name, -1 for a file whose layout is not recognised.
    virtual void EraseAll() = 0;
    virtual int32_t ParcelyFromCsvDbf(const std::string& FileName, int32_t Typ) = 0;
};

// The coordinate-file import (TFAsctoSez): the list it works on, and running it on a list for an input
// kind (0 text, 1 dBASE, 2 another list, 4 CSV) until it ends.
class TAsctoSezWindow {
public:
    virtual ~TAsctoSezWindow() = default;
    virtual bool WorksOnList(const TXyzObj0* list) const = 0;
    virtual void Run(TXyzObj0& list, int32_t kind) = 0;
};

// The drawing's area finder (TPomPloska): asks which areas to search and starts the search, false when
// refused; StopPlosky releases the search.
class TAreaFinder {
public:
    virtual ~TAreaFinder() = default;
    virtual bool SetTypPloch() = 0;
    virtual void StopPlosky() = 0;
};

// The application's window of the class through the bound registry: the existing one, or (create) a
// new one; none while no registry is bound or the class makes nothing.
TAppWindow* WorkAppWindow(TWinClass c, bool create);
// Frees the application's window of the class when it exists.
void WorkFreeWindow(TWinClass c);
// Frees the window of the class once: a window whose close comes again while it is being freed (`freeing`
// set) is left to the free in hand.
void WorkFreeWindowOnce(bool& freeing, TWinClass c);
// A window of the class that the drawing owns (one per drawing); may be none.
std::unique_ptr<TAppWindow> WorkNewWindow(TWinClass c);

// The application's window of the class as the interface the caller needs; none when there is no such
// window or it has not that interface.
template <class T> T* AppWindowAs(TWinClass c, bool create = false) {
    return dynamic_cast<T*>(WorkAppWindow(c, create));
}

} // namespace tarvo
