// What the element store needs of subsystems built over it or beside it: narrow interfaces with inert
// defaults, bound at start-up (program-wide ones in ReposPorts) or per store. Without a binding the
// store works headless: no coordinate list, no windows, limits kept as stored.
#pragma once

#include "foundation/DCisBod.h"        // TCisloBoduK, TCisloBoduKM
#include "foundation/DSysUtil_Types.h" // TSezTyp
#include "foundation/SIGLIB.h"         // TDRect
#include "platform/Messages.h" // TReceiverId
#include "store/FeatQyd.h"     // TFeatureRec
#include "store/QydHesla.h"    // THesloVyk

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tarvo {

struct TMenuFastFnRec;

class TAbstractRepos;
class TDataTransfObj;
struct TDefTopoRec;
class TElemObj;
class TGDSource;
struct TDispHdr;

// The drawing source that shows the store (the work drawing); every use is guarded, a store may have none.
class TReposSource {
public:
    virtual ~TReposSource() = default;
    // The source restricts visible features (nTopF > 0): make this one visible.
    virtual void MakeFeatureVisible(uint16_t idf) = 0;
    // The broker's view tree learns that an element's limits appear or go.
    virtual void UpdateViewTree(const TDRect& lim, bool add) = 0;
    virtual void ModEditVFKChanged(bool on) = 0;
    // Feature mode of drawing: 1 level colours, 2 one colour, 3 and 4 the user's display header.
    virtual int32_t FeatMode() const = 0;
    // Entry of the program's level-colour table (127 - level for a level).
    virtual uint8_t LevelColor(int32_t entry) const = 0;
    virtual void AdjustDispHdr(const TElemObj& el, TDispHdr& dh) = 0;
    // The broker's redraws are blocked while a pass changes many elements; the calls nest.
    virtual void BlockRedraw() {}
    virtual void UnblockRedraw() {}
};

// The open drawing tool window of a store.
class TReposEditForm {
public:
    virtual ~TReposEditForm() = default;
    virtual void SetActIDF(uint16_t idf) = 0;
    // The window's receiver on the message bus; 0 when it has none.
    virtual platform::TReceiverId Receiver() const { return 0; }
};

// An open parcel-check window (of the cadastre or of land parcels) that lists parcel numbers.
class TParcelCheckWindow {
public:
    virtual ~TParcelCheckWindow() = default;
    virtual void AppendPC(const TElemObj& el, int32_t elInd) = 0;
    virtual void DeletePC(const TElemObj& el, int32_t elInd) = 0;
};

// The cadastral database of the program.
// A point of the cadastral database.
struct TVfkSezRecN {
    int64_t BP_ID = 0;
    TCisloBoduKM cbN;
    TKK2Rec KK;
    uint16_t StatS = 0;
    uint16_t StatS1 = 0;
    TLPoint XYL;
    TLPoint XYLpol;
    int32_t KU_Mer = 0;
    int32_t ZPMZ_Mer = 0;
};

// A point number of the database's point images with its data state.
struct TSobrCislo {
    TCisloBoduKM cbN; // in the list's form
    int32_t StavDat = 0;
};

class ICadastralDb {
public:
    virtual ~ICadastralDb() = default;
    virtual void NactiCislnikyVFK() = 0;
    // The answers below come from the work database of the asking store's drawing (owner).
    // The buildings standing on a parcel.
    virtual std::vector<int64_t> Par_IdToBud_Id(TGDSource* /*owner*/, int64_t /*parId*/) { return {}; }
    // One database point by its 12-digit number, converted by the store's converter; false when absent.
    virtual bool GetBodSezVfk(TGDSource* /*owner*/, TSezTyp /*sezTyp*/, const TDataTransfObj& /*tr*/,
                              TVfkSezRecN& /*rec*/, const TCisloBoduK& /*cb*/) {
        return false;
    }
    // The point numbers of the point-image table SOBR read by the fixed query lines, parsed in the form
    // of the list kind; false when the database has no such table.
    virtual bool CislaBoduSOBR(TGDSource* /*owner*/, TSezTyp /*sezTyp*/,
                               const std::vector<std::string>& /*sql*/, std::vector<TSobrCislo>& /*rows*/) {
        return false;
    }
};

// What the feature chooser "Výběr objektů" answers when closed with OK.
struct TFeatChooserAnswer {
    bool JeBon = false;
    bool JeZabStavba = false;
    int32_t TypObjektu = 0; // "Typ objektu"
    bool Zjed = false;      // "&Zjed.parc"
};

// An auxiliary drawing made by the work drawing beside a store's drawing; freeing it closes the drawing.
class TAuxDrawing {
public:
    virtual ~TAuxDrawing() = default;
    virtual TAbstractRepos& Repos() = 0;
    virtual void SetSourceType(const std::string& type) = 0;
};

// Password check result.
constexpr int32_t hesloOdmitnuto = 0;
constexpr int32_t hesloCteni = 1;
constexpr int32_t hesloEditace = 2;

// Headless: no password at all gives editing, an edit password alone with a read-only opening gives
// reading, anything that would need asking is refused.
int32_t TestujHeslaHeadless(const THesloVyk& open, const THesloVyk& edit, bool readOnly);

// The project menu without its window: the store's project list loaded from ProjKresName unless it is,
// ProjKresHdr its project name; usable with at least one entry. The entry of the element under edit is the
// first for its feature.
bool ProjMenuInit(TAbstractRepos& r);
bool ProjMenuEntry(TAbstractRepos& r, TMenuFastFnRec& entry);
// The index of that entry in the project list, -1 without an element under edit or an entry.
int32_t ProjMenuEntryIndex(TAbstractRepos& r);

// Services bound at start-up; reset for tests.
struct TReposPorts {
    // Marks the catalogue's lines that may be edited in VFK edit mode.
    std::function<void(TFeatureQYD&)> InitIsEdLineVFK;
    // The feature chooser of the feature editors: edits the definition; false when cancelled (headless).
    std::function<bool(TFeatureQYD&, TDefTopoRec&, TFeatChooserAnswer&)> VybFeat;
    // The active feature chooser of the label test: adds the chosen features of the offered kinds (a set of
    // feature kinds, 0 all) used in the store to the record's bits and edits the frame margin (metres); false
    // when cancelled.
    std::function<bool(TAbstractRepos&, uint16_t kinds, TDefTopoRec&, double& margin)> VybAktFeat;
    // The LPIS settings of the cadastral data are present.
    bool LpisMode = false;
    // The drawing command running in the application (0 none), and the start of a command through the
    // application's command table.
    std::function<uint16_t()> RunningCommand;
    std::function<void(uint16_t cmd)> StartFn;
    // The project menu of the feature editors: makes the store's project list usable (true with at least one
    // entry, the store's ProjKresHdr set), and the project entry of the element under edit. Window-free
    // defaults until the menu binds over them.
    std::function<bool(TAbstractRepos&)> InitMenuFastFn;
    std::function<bool(TAbstractRepos&, TMenuFastFnRec& entry)> GetProjKresFn;
    // The name of a map symbol by its number (up to 32768) or by its id (above), as the work drawing
    // knows them; empty when there is none.
    std::function<std::string(uint16_t symbol)> JmenoZnackyDleKodu;
    std::function<std::string(uint16_t symbol)> JmenoZnackyDleID;
    // The version of the installation's standard catalogue file; -1 when there is none.
    std::function<int32_t()> StdCatalogVerze;
    // Drawing defaults: new ones, and the check of read ones.
    std::function<void(TAbstractRepos&)> InitDefParams;
    std::function<void(TAbstractRepos&)> TestDefParams;
    // The id of the symbol "ZNAN" in the global symbol library; 0 when there is none.
    std::function<uint16_t()> ZnanSymbolID;
    // Places the crossed-out symbol of a cancelled culture symbol.
    std::function<void(TAbstractRepos&, const TElemObj& symbol, bool cancelledInVfk)> DokonciDeleteZnKult;
    // A new auxiliary drawing fileName beside the drawing that shows base, which becomes its base drawing;
    // none until the work drawing binds it.
    std::function<std::unique_ptr<TAuxDrawing>(TAbstractRepos& base, const std::string& fileName)>
        CreateAuxDrawing;
    ICadastralDb* CadastralDb = nullptr;
    // Receivers of message 1374.
    platform::TReceiverId CentrInfoWindow = 0;
    platform::TReceiverId CentrToolWindow = 0;
    std::vector<TParcelCheckWindow*> ParcelChecks;
    // 0 refused, 1 read only, 2 editable.
    std::function<int32_t(const THesloVyk& open, const THesloVyk& edit, bool readOnly)> TestujHesla;
    // Questions and messages to the user; headless: no message, every question answered no.
    std::function<void(const std::string&)> ShowMessage;
    std::function<bool(const std::string&)> Ask;
    // Free physical memory in bytes.
    std::function<int64_t()> FreeMemory;
    // A land take is being processed: polygons evaluate no quality meanwhile.
    bool beziZpracZaboru = false;
};

TReposPorts& ReposPorts();
// Back to the headless defaults.
void ResetReposPorts();

} // namespace tarvo
