// Database links of a drawing source: the base link that the link families (ADO, DBF, DGN, register
// and external links) derive from, the source's list of links with its current link, the base data
// window of a link, and the helpers that map table columns onto the program's column meanings and
// read coordinates and parcel numbers from the current row of a table.
#pragma once

#include "foundation/DSysUtil_Catalog.h" // TMapJmDbPolObj, TMapJmDbPar
#include "foundation/DSysUtil_Parcels.h" // TCentrCisloX, TNParCisRec, TParCisVFKA, TCentrIndex2
#include "foundation/DSysUtil_Types.h"   // CompareType
#include "foundation/SIGLIB.h"           // TDPoint, TDRect

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tarvo {

namespace platform {
class TDataSet;
}

class TGDSource;
class TGdsDbList;
class TGdsDbLink;
struct TMemParQydRec; // parcel record of the cadastral data, filled by the link families

// Sent to the main window: wParam 1 a link was bound, 0 it is being freed; lParam the TGdsDbLink*.
// A link being freed may already have lost its family's part: receivers only compare the pointer.
constexpr uint32_t GDM_DBLINK = 1362;

#pragma pack(push, 1)
// The database link of an element: the entity (table) and the link value.
struct TDbLinkRec {
    int32_t Entity = 0;
    int64_t DbLink4 = 0;
};
// A link with the map it belongs to.
struct TDbLinkMRec {
    TDbLinkRec ID;
    int32_t MapID = 0;
};
#pragma pack(pop)
static_assert(sizeof(TDbLinkRec) == 12 && offsetof(TDbLinkRec, DbLink4) == 4);
static_assert(sizeof(TDbLinkMRec) == 16 && offsetof(TDbLinkMRec, MapID) == 12);

// One element found for a database key.
struct TDbSelRec1 {
    int32_t ObjID = 0; // element index
    uint16_t Typ = 0;
    uint16_t flg = 0; // 1: the element carries the cancelled flag of the register
    TDPoint Centr;    // in the view's coordinates
    TDRect Okno;      // the element's limits in the view's coordinates
};
// The elements found for one key.
struct TDbSelRec1A : std::vector<TDbSelRec1> {};

// The facts of one parcel that a data window reads from its database.
struct TParTelInfo {
    int64_t ID = 0;     // parcel
    int64_t Tel_ID = 0; // ownership record
    int64_t Bud_ID = 0; // building
    int32_t Vymera = 0; // registered area, m2
    int32_t LV = 0;     // ownership sheet, 0 none
    int32_t DruPoz = 0; // land kind
    int32_t NemVyuz = 0;
    int32_t Kvalita = 0; // area-determination code
};

class TGdsDbForm;

// A link's pointer to one of its data windows, which turns null when the window goes: the main window
// may free its child windows before their links, and a link may go before the window it freed.
class TDbFormPtr {
public:
    TDbFormPtr() = default;
    ~TDbFormPtr() { Set(nullptr); }
    TDbFormPtr(const TDbFormPtr&) = delete;
    TDbFormPtr& operator=(const TDbFormPtr& o) {
        Set(o.F);
        return *this;
    }
    TDbFormPtr& operator=(TGdsDbForm* f) {
        Set(f);
        return *this;
    }
    operator TGdsDbForm*() const { return F; }
    TGdsDbForm* operator->() const { return F; }
    TGdsDbForm* get() const { return F; }

private:
    friend class TGdsDbForm;
    void Set(TGdsDbForm* f);
    TGdsDbForm* F = nullptr;
};

// The base data window of a link (info and search windows). The windowing layer owns the window;
// the link shows, hides and frees it through this interface, and only observes it (TDbFormPtr).
class TGdsDbForm {
public:
    TGdsDbLink* DbLink = nullptr; // the owning link

    virtual void Show() = 0;
    virtual void Hide() = 0;
    // Takes the window out of the component that owns it, before the link frees it.
    virtual void RemoveFromOwner() = 0;
    virtual void Free() = 0; // destroys the window

    // The parcel's area from the database; 0 unknown.
    virtual int32_t GetDbArea(const TCentrIndex2* pc); // 98
    // Value cleared; true when the parcel exists in the database.
    virtual bool GetParTel(const TCentrIndex2* pc, TParTelInfo& Value); // 99

protected:
    ~TGdsDbForm(); // the links' pointers to the window turn null

private:
    friend class TDbFormPtr;
    std::vector<TDbFormPtr*> FWatchers;
};

// A source's link to a database table. Links are held by shared pointers: a link lives while some
// list (or the register that made it) holds it. Destroy is the link's freeing: it runs once, frees
// the link's windows and says goodbye to the main window; the object itself goes with its last
// holder, which then finds the protocol done.
//
// Virtual operations are declared in the order of their slots (0 to 28); the abstract ones raise
// platform::EAbstractError in the base.
class TGdsDbLink {
public:
    TGdsDbLink(TGDSource* AOwner, uint16_t ADbTyp, uint16_t ADbt); // 12
    virtual ~TGdsDbLink();
    TGdsDbLink(const TGdsDbLink&) = delete;
    TGdsDbLink& operator=(const TGdsDbLink&) = delete;

    // Runs once: frees the windows that are the link's own, hides a search window of someone else,
    // and unless the program is shutting down sends GDM_DBLINK (wParam 0) to the main window and
    // leaves its list. A receiver may free the link again; that does nothing.
    void Destroy();
    bool Destroyed() const { return FDestroy; }

    // Properties
    uint16_t DbTyp() const { return FDbTyp; } // the link family
    uint16_t IDbt() const { return FIDbt; }   // the database kind
    bool Read_Only() const { return FReadOnly; }
    bool IsHide() const { return FIsHide; }
    uint16_t DbID() const { return FPriID; }
    int32_t EntNum() const { return FEntNum; }
    int32_t ColCount() { return GetColCount(); }
    const std::string& StartPath() const { return FStartPath; }
    void SetStartPath(const std::string& Value) { FStartPath = Value; }
    const std::vector<std::string>& EntityToTable() const { return FEntityToTable; }
    TGDSource* GDS() const { return FGDS; }
    TGdsDbForm* DbForm() const { return FDbForm; }
    TGdsDbForm* DbSearch() const { return FDbSearch; }

    // Column names. A new name is mapped in MapTb to its meaning; an empty name maps nothing.
    const std::string& IdName() const { return FIdName; }
    const std::string& TextName() const { return FTextName; }
    const std::string& MsLinkName() const { return FMsLinkName; }
    const std::string& FileX() const { return FFileX; }
    const std::string& FileY() const { return FFileY; }
    // Maps to mp_Mslink unless that meaning has a column already and the name is MsLinkName.
    void SetIdName(const std::string& Value);
    void SetTextName(const std::string& Value);   // mp_TX
    void SetMsLinkName(const std::string& Value); // mp_Mslink
    void SetFileX(const std::string& Value);      // mp_DEFX
    void SetFileY(const std::string& Value);      // mp_DEFY

    // Windows
    void DbInfoShow();
    void DbInfoHide();
    // Only while FindEnabled.
    void DbSearchShow();
    void DbSearchHide();

    // Sets EntNum to the record's entity (SetEntNum) and gives its link value.
    int64_t GetMsLink(const TDbLinkRec& Value);
    // Every field of Q is visible unless its name (without regard to case) is in HideColN; nothing
    // when HideColN is empty or Q is closed. Q's controls are disabled meanwhile.
    void SetHideCol(platform::TDataSet& Q);
    // Maps the columns of the DBF table jm onto Map; raises platform::EDbfError for a missing or
    // damaged table.
    bool TestPolozekDBF(TMapJmDbPolObj& Map, const std::string& jm);
    // The name begins with "URL" in any case.
    static bool JeToUrl(std::string_view jm);

    // Column mapping. ToMapJmDbPol: jm (recoded to the ANSI code page) is a catalogue name of the
    // meaning typ; it is then mapped by name only (iPol -999) with its catalogue index.
    static bool ToMapJmDbPol(TMapJmDbPolObj& Map, TMapJmDbPar typ, std::string_view jm);
    // Maps typ to the column iPo (a catalogue name of typ always, another only when typ is not mapped
    // yet) and makes jm the link's name of that meaning, unless it would only replace a set name by
    // the catalogue's own. True: typ is mapped afterwards.
    bool ToMapJmDbPolEx(TMapJmDbPolObj& Map, TMapJmDbPar typ, int32_t iPo, std::string_view jm);
    // An unmapped coordinate, link or text meaning whose link name is among tab's field definitions
    // gets that field.
    void DoplnMap(const platform::TDataSet& tab, TMapJmDbPolObj& Map, TMapJmDbPar typ);
    // Binds Map to tab and reconciles the link's names with Map: a mapped meaning gives an empty name
    // its catalogue name; an unmapped one whose own (non-catalogue) name is a field of tab is mapped.
    void GetJmPol(platform::TDataSet& tab, TMapJmDbPolObj& Map);

    // Row readers over the current record of tab. A mapped column that is not a field of tab raises
    // platform::EDataSetError.
    // The DEFX/DEFY columns before XY_X/XY_Y; with IsDgnXY the point is (-Y, -X). False without them.
    bool TabToXY(const platform::TDataSet& tab, const TMapJmDbPolObj& map, TDPoint& XY) const;
    // A parcel number; false without a parcel type. Kind 2 with land use 13 becomes kind 1 unless the
    // owner keeps it (POZEM_2_13).
    bool TabToCisVFKA(const platform::TDataSet& tab, const TMapJmDbPolObj& map, TParCisVFKA& ciV,
                      int32_t& DruhPoz, int32_t& Vymera) const;
    bool TabToCentrIndex2(const platform::TDataSet& tab, const TMapJmDbPolObj& map, TCentrIndex2& pp) const;

    // Virtual operations, in slot order.
    virtual int32_t GetColCount();                    // 0
    virtual void SetHidPol(const std::string& Value); // 1
    virtual std::string GetHidPol();                  // 2
    // The link's own column order; Index itself without one (or beyond it).
    virtual int32_t GetFIndPol(int32_t Index);        // 3
    virtual void SetDbPath(const std::string& Value); // 4 abstract
    virtual std::string GetDbPath();                  // 5 abstract
    virtual void SetEntNum(int32_t Value);            // 6 abstract
    virtual void SetRead_Only(bool Value);            // 7 abstract
    virtual void SetIsHide(bool Value);               // 8 abstract
    virtual std::string GetColName(int32_t Index);    // 9 abstract
    // The index of the field that holds a known column in the link's dataset.
    virtual int32_t GetMapField(int32_t index);                                       // 10 abstract
    virtual void SetEntityToTable(const std::vector<std::string>& Value);             // 11 abstract
    virtual bool TestEntNum(int32_t Value);                                           // 13 abstract
    virtual bool FindEnabled();                                                       // 14
    virtual void SetKU_KOD(int32_t Value);                                            // 15
    virtual bool GotoMslink(int64_t Value);                                           // 16
    virtual bool GotoMapID(int32_t Value);                                            // 17
    virtual bool GotoDbLink(int32_t MapID, const TDbLinkRec& Value, TDbSelRec1& sel); // 18
    virtual bool JeDvojiCis(int32_t aKU, int32_t DefKU, bool DefValue);               // 19
    virtual bool GotoDgnMsl(const TDbLinkRec& Value, int32_t KU_KOD, int32_t dil);    // 20
    virtual bool GotoCentrCislo(const TCentrCisloX& Value, int32_t KU_KOD, int32_t KU_PUV,
                                bool NoShow);                           // 21
    virtual bool GotoCentrCislo(const TNParCisRec& Value, bool NoShow); // 22
    virtual int32_t GetVymera();                                        // 23
    virtual bool SelWorkPar(bool getLV);                                // 24
    virtual bool GetSelQParT(TMemParQydRec& r);                         // 25
    virtual bool GetSelWorkPar(TMemParQydRec& r);                       // 26
    virtual bool NextWorkPar();                                         // 27
    virtual void OcislujDilky(int32_t typ);                             // 28
    // The parcel list's table keeps the older register's culture pair (a PPOLVZ column): GetSelWorkPar
    // gives its land use as stored, which its user converts (TDmLyx::NemVyuz). False but for such tables.
    virtual bool StaraKultura() const;

    TGdsDbList* DbList = nullptr;      // the list it is in
    bool IsDgnXY = false;              // the table's coordinates follow the DGN axes
    bool ExtDbSearch = false;          // the search window belongs to someone else
    std::string ActDb;                 // the open database
    std::string ActTable;              // and table
    double Mul_xy = 1;                 // coordinate multiplier
    TMapJmDbPolObj MapHl;              // column map of the search data
    TMapJmDbPolObj MapTb;              // column map of the table
    std::vector<std::string> HideColN; // names of the columns to hide

protected:
    // The link's name of a coordinate, link or text meaning; nullptr for the others.
    std::string* NameOf(TMapJmDbPar typ);
    void MapName(TMapJmDbPar typ, const std::string& Value);

    uint16_t FDbTyp;
    uint16_t FIDbt;
    bool FReadOnly = false;
    bool FDestroy = false;
    bool FIsHide = false;
    uint16_t FPriID = 0;
    int32_t FEntNum = 0;
    int32_t FColCount = 0;
    std::vector<uint16_t> FIndPol; // the link's own column order; empty: as the table has them
    std::string FStartPath;        // folder of the linked drawing
    std::vector<std::string> FEntityToTable;
    std::string FIdName;
    std::string FTextName;
    std::string FMsLinkName;
    std::string FFileX;
    std::string FFileY;
    TGDSource* FGDS;                 // the owner
    TDbFormPtr FDbForm;   // info window
    TDbFormPtr FDbSearch; // search window; may be the info window
};

// The links of one source and its current link. The list frees its links (Destroy) when it is
// cleared, unless they belong to another source.
class TGdsDbList {
public:
    explicit TGdsDbList(TGDSource* AGds);
    ~TGdsDbList();
    TGdsDbList(const TGdsDbList&) = delete;
    TGdsDbList& operator=(const TGdsDbList&) = delete;

    // Unless FExtDbLink every link is taken out of its place and freed; then the list is empty and
    // no link is current.
    void Clear();
    // Appends a link not yet in the list; in every case it becomes current. -1 for none, else its
    // index.
    int32_t AddGdsDbLink(std::shared_ptr<TGdsDbLink> Value);
    // Takes the link out; the first link becomes current. The old index, -1 when not there.
    int32_t RemoveGdsDbLink(TGdsDbLink* Value);
    // The link at Index becomes current; false out of range (then none is current when the list is
    // empty).
    bool SetDblink(int32_t Index);
    // From the end: the last link of the family, -1 when none. The search stops at an entry already
    // taken out by Clear.
    int32_t FindDbTyp(uint16_t ADbTyp) const;
    // From the end: the last link of the family and database kind whose ActDb is APath without regard
    // to case and, for families 0 to 2 asked with a table, whose ActTable is ATable. Stops like
    // FindDbTyp.
    int32_t FindDbLink(uint16_t ADbTyp, uint16_t ADbt, std::string_view APath, std::string_view ATable) const;

    TGdsDbLink* DbLink() const { return FDbLink; }
    int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
    // nullptr for an entry taken out by Clear.
    TGdsDbLink* Items(int32_t Index) const { return FItems.at(static_cast<size_t>(Index)).get(); }

    bool FExtDbLink = false; // the links belong to another source and are not freed here
    bool JeDestroy = false;  // the list is being freed
    TGDSource* FGDS;

private:
    friend class TGdsDbLink;
    // RemoveGdsDbLink that hands over the list's hold on the link.
    std::shared_ptr<TGdsDbLink> Extract(TGdsDbLink* Value, int32_t& Index);

    std::vector<std::shared_ptr<TGdsDbLink>> FItems;
    TGdsDbLink* FDbLink = nullptr;
};

// The order of the selection files that the data windows of linked sources sort: the first 32-bit
// word of the packed parcel number of the object, then the second, both signed, ascending.
CompareType CompareObjSelectParCis(const void* p1, const void* p2);

} // namespace tarvo
