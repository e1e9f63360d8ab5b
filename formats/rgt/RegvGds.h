// Drawing register: a register file (.RGT) of map sheets in levels of detail, shown as one map layer. The
// layer picks the level by the scale of each view, opens the sheets of that level that the view meets as
// layers of their own (read-only, once each) and hides the sheets of the other levels in that view through
// its own parameter of them. At the coarser levels it answers the object search with the definition points
// of an attached cadastral database link.
#pragma once

#include "display/DgData.h"
#include "foundation/DSysUtil_Types.h" // TShortString
#include "formats/rgt/RgtPorts.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace tarvo {

#pragma pack(push, 1)
// A level of sheets as a drawing set stores it (76 bytes).
struct TKnRegVykLvl {
    uint16_t VLvl = 0; // level number, in the order in which levels were made
    uint16_t Stat = 0;
    int32_t MaxMer = 0; // the level serves views whose scale number is below it
    TDRect LimLvl;      // union of the extents of the level's sheets
    TShortString<31> Nazev;
    uint32_t VykDir = 0; // not used in a file; the folder is kept beside the record
};
// A sheet as a drawing set stores it (92 bytes). Texts are in the system's ANSI code page.
struct TKnRegVykRec {
    uint16_t MapID = 0; // the cadastral territory number of the sheet in the database (0 in a register)
    uint16_t Stat = 0;
    TShortString<31> Nazev; // title
    TShortString<19> JmVyk; // file name, relative to the level's folder
    TDRect LimVyk;          // extent in world coordinates, or the empty rectangle
    int32_t TimVyk = 0;     // file-date stamp of the moment the register was read
};
#pragma pack(pop)
static_assert(sizeof(TKnRegVykLvl) == 76 && offsetof(TKnRegVykLvl, LimLvl) == 8 &&
              offsetof(TKnRegVykLvl, Nazev) == 40 && offsetof(TKnRegVykLvl, VykDir) == 72);
static_assert(sizeof(TKnRegVykRec) == 92 && offsetof(TKnRegVykRec, Nazev) == 4 &&
              offsetof(TKnRegVykRec, JmVyk) == 36 && offsetof(TKnRegVykRec, LimVyk) == 56 &&
              offsetof(TKnRegVykRec, TimVyk) == 88);

// A sheet with its kind and its layer once opened. The layer belongs to the broker, which may free it; it
// is held by its handle, so a freed layer reads as none.
struct TKnRegVykM {
    TKnRegVykRec Vyk;
    int32_t Typ = VykNic;
    uint32_t Obj = 0; // handle of the sheet's layer, 0 none
    TGDSource* Layer() const { return GdsFromHandle(Obj); }
};

// The kind of a sheet file by its extension; Qyd whether the own drawings count (a register's).
int32_t VykTypOf(const std::string& FileName, bool Qyd);
// The name of a sheet is a plain file name: no folder, no "..".
bool JeProstyNazev(const std::string& Name);
// A folder named in a register or a set: an absolute one as it stands, a relative one from Base (the
// naming file's folder), either separator, with a trailing delimiter; empty stays empty.
std::string VykFolder(const std::string& Value, const std::string& Base);
// The existing sheet file of a level's folder and a sheet name found without regard to case; "" for a
// name that is not plain or a file that is not there.
std::string NajdiVyk(const std::string& Dir, const std::string& JmVyk);
// The extent of an existing sheet file by its kind (OBR limits, DGN range, raster through the port, own
// drawing's header); the empty rectangle for other kinds. Errors of the readers reach the caller.
TDRect VykExtent(const std::string& FileName, int32_t Typ);

// The common layer of sheets by levels: the level choice, the lazy opening and the hiding of the sheets
// per view, the search of the definition points and the selected objects. A register and a drawing set
// differ in how they keep their levels.
class TRegVykGds : public TGDSource {
public:
    TRegVykGds();
    ~TRegVykGds() override;

    virtual int32_t LvlCount() const = 0;
    virtual int32_t LvlMaxMer(int32_t Lvl) const = 0;
    virtual std::vector<TKnRegVykM>& LvlVyk(int32_t Lvl) = 0;
    // The file of a sheet of the level (its folder and name), found without regard to case; "" when none.
    virtual std::string VykPath(int32_t Lvl, const TKnRegVykM& V) const = 0;
    // The kinds of sheet the layer opens.
    virtual bool Otevira(int32_t Typ) const { return Typ != VykNic; }

    // Hides every opened sheet that the current view lists.
    void DisableAll();
    // aLvl = the first level whose scale limit exceeds mer, else the last.
    void SetLvl_(double mer);
    // The level for the view's scale.
    void LvlForView(const TGDView& v);
    // Opens (when Open) and shows the sheets of the active level that meet the current view's work
    // rectangle; the layers opened are counted in Opened. Inside a redraw pass the sheets to open are
    // opened by a posted message after it, which then redraws the views.
    void ShowSheets(bool Open);
    TVrgKnLinkPort* KnLink() const { return FKnLink.get(); }
    void SetKnLink(std::unique_ptr<TVrgKnLinkPort> Link) { FKnLink = std::move(Link); }

    // Asked by the view at the start of a redraw (co 0, the sheets are opened then) and in its passes: the
    // raster pass (1) when the level's first sheet is a tiled raster, else the vector pass (2); 2 on failure.
    int32_t VarDrawTyp(TGDView* v, int32_t co) override;
    TEntita* GetFirstElemPrim() override;
    TEntita* GetNextElemPrim() override { return nullptr; }
    TEntita* GetSelObj(const TObjSelect& oi) override;
    int32_t CompSelObj(const TObjSelect& o1, const TObjSelect& o2) override;
    // The definition points of the link near P at the coarser levels; 0 when one was found, else -1.
    int32_t FindNearest(const TDPoint& P, uint16_t aPar, double aDist, const TShiftState& esh) override;
    bool StartEditElem(const TObjSelect&) override { return false; }
    std::string SelObjInfo(const TObjSelect& oi) override;
    void SelObjList(const TObjSelect& oi, std::vector<std::string>& ss) override;
    void DrawElement(TEntita*, uint16_t) override {}
    void DrawSelObj(const TObjSelect& oi, uint16_t Mode) override;
    void SelObjVertData(const TBlizObj&, const THledRec&, TSelObjVert_2&, TGDSource*) override {}
    void SetCanProperties(const TDispHdr&, uint8_t) override {}
    int32_t CountEnt() override { return 1; }
    uint16_t GetVaha1() override { return 1; }
    void SetVarDraw(TGDView* V) override;
    void InPolyl_ID(int32_t, THledRec&, TBlizObj&, TBlizkeGds*, const TShiftState&) override {}
    void RedrawElemMode_ID(int32_t, uint16_t, bool) override {}
    bool GetMsLink(const TDbLinkRec& ID, int32_t aMapID, int32_t aKU, TDbSelRec1A& sel, int32_t dil) override;
    void VyberDbLinky(int32_t Typ, int32_t Entity, void* Par, TObjSelectFile* sf) override;
    void ZobrazDbf(const TObjSelect& oi) override;

    int32_t aLvl = 0;       // the active level
    uint16_t KN_Entity = 0; // entity of the link records
    TObjSelect Osel;        // the selected definition point
    int32_t Opened = 0;     // sheet layers opened so far

protected:
    // Frees the sheets' layers unless the broker itself is being freed (it frees them then); the
    // destructor of each kind calls it while its levels still exist.
    void CloseSheets();
    // What a set adds to a sheet layer of the most detailed level in the current view, and after a pass.
    virtual void LevelZeroSheet(TGDSource&, TGdsVParam&) {}
    virtual void AfterShow() {}
    // A register puts the search state back after its search; a set leaves it.
    bool RestoreSearch = true;
    // A sheet is skipped because its kind has no layer: one protocol line per layer, naming the first.
    void SkippedSheet(const std::string& FileName);

private:
    // The current view's parameter of a layer; none when the view does not list it.
    TGdsVParam* ParamOf(const TGDSource& Layer) const;
    TGDSource* OpenSheet(int32_t Lvl, TKnRegVykM& v);
    void OpenPending();
    TGDSource* OtherSource(const TObjSelect& oi) const;

    std::unique_ptr<TVrgKnLinkPort> FKnLink;
    bool FSkipNoted = false;
    uint32_t FReceiver = 0;                           // of the message that opens the pending sheets
    std::vector<std::pair<int32_t, size_t>> FPending; // level and index of the sheets to open
    bool FPosted = false;
};

// One level of a register: its sheets and the current one.
class TVykLvlReg {
public:
    explicit TVykLvlReg(TRegVykGds* aOwn) : Own(aOwn) {}
    // Makes sheet i current; false when there is none.
    bool GotoVyk(int32_t i);
    // Frees the layer of every sheet.
    void CloseAll();

    TRegVykGds* Own;
    std::vector<TKnRegVykM> Vyk;
    TKnRegVykM* PActVyk = nullptr;
};

// The register file's header.
struct TVykRegHdr {
    uint16_t Verze = 1;
    uint16_t Stat = 0; // bit value 1: the register names its sheet folder
    TDRect LimDat;     // union of all sheet extents
    std::string VykDir;
};

// A level of a register with its sheets.
struct TLvlVykRec {
    TKnRegVykLvl Lvl;
    std::string VykDir; // the level's folder, "" for the register's
    std::unique_ptr<TVykLvlReg> Vyk;
};

class TVykReg {
public:
    explicit TVykReg(TRegVykGds* aOwn);

    // Reads the register file: its levels and the sheets that exist, with their extents.
    void CtiRegVyk(const std::string& jm);
    // Adds the sheet to the level of aLvl's number, made when there is none; the level becomes current.
    void AddVyk(const TKnRegVykLvl& aLvl, const std::string& LvlDir, const TKnRegVykRec& vyk);
    // Makes level i current; false when there is none.
    bool GotoLvl(int32_t i);
    // The current level's folder when it has one, else the register's.
    std::string GetActDir() const;
    void Clear();

    TRegVykGds* Own;
    TVykRegHdr Hdr;
    std::vector<TLvlVykRec> FLvl;
    TLvlVykRec* PActLvl = nullptr;
};

// The register layer.
class TRegvGds : public TRegVykGds {
public:
    // Reads the register; a sheet that cannot be read raises and no layer is made.
    static std::unique_ptr<TRegvGds> CreateObj(TGDBroker* aOwner, const std::string& aFileName, int32_t mode);
    explicit TRegvGds(const std::string& aFileName);
    ~TRegvGds() override;

    TVykReg& reg() { return Freg; }

    int32_t LvlCount() const override { return int32_t(Freg.FLvl.size()); }
    int32_t LvlMaxMer(int32_t Lvl) const override { return Freg.FLvl[size_t(Lvl)].Lvl.MaxMer; }
    std::vector<TKnRegVykM>& LvlVyk(int32_t Lvl) override { return Freg.FLvl[size_t(Lvl)].Vyk->Vyk; }
    std::string VykPath(int32_t Lvl, const TKnRegVykM& V) const override;
    // The source name, or the folder of a level and the name of one of its sheets (without regard to case).
    bool TestSourceName(const std::string& jm) override;
    TDRect GetExtents() override;

private:
    TVykReg Freg;
};

} // namespace tarvo
