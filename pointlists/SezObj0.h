// The coordinate-list model: the interface every part of the program uses for a list of numbered
// points, whatever its file kind, with the shared state (selection, protocol, change notification,
// numbering defaults, collision rules, spatial index) and the rules that do not depend on the kind.
#pragma once

#include "display/DGBroker_Blizke.h"    // TBlizkeGds, TSelObjVert_2
#include "display/GdsHlXY.h"            // TGdsHledXY
#include "display/GdsXyzList.h"         // TGdsXyzList
#include "foundation/DClasses.h"        // TEBits
#include "foundation/DCisBod.h"         // TCisloBoduK, TCisloBoduM, TCisloBoduKM, TObsBodData
#include "foundation/DSysUtil_Select.h" // TObjSelect, TObjIdent2
#include "foundation/DSysUtil_Types.h"  // TSezTyp, TTiskProt, TForEachProc, TFirstLastFunc
#include "pointlists/SezXYZ0.h"         // TXyzData0, TDSezRec_2, TLSezRec_2
#include "platform/Messages.h"          // TReceiverId

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tarvo {

class TGDSource;
class TGDSourceS;
class TLstSoubor;
class TMemCbM;
class TMemKl4;
class TMemKatuzeKu12;
class TMemRec;
class TXyzObj0;
class TXyzObj1M;
class TCisBodField;
class TSezPracKresba;
class TXyzSelFiltr;
struct TWorkSourRec2;

// Messages of coordinate lists; lParam carries the list (TXyzObj0*).
constexpr uint32_t GDM_SEZCHANGE = 1224;   // points added (1) or changed (0), or notification on
constexpr uint32_t GDM_SEZSKUPINA = 1225;  // the current group changed
constexpr uint32_t MsgSezPreh = 1226;      // binds an overview or selection window to the list
constexpr uint32_t GDM_SEZSELCOUNT = 1227; // the selected count changed
constexpr uint32_t GDM_MARKPOINT = 1228;   // show (1) or hide (0) the marked point
constexpr uint32_t GDM_SEZCBENTER = 1230;  // Enter in a point-number field
constexpr uint32_t GDM_SEZDIGIT = 1355;    // digitising mode changed
constexpr uint32_t GDM_SEZENABLE = 1155;   // change notification switched on or off
constexpr uint32_t GDM_POST2 = 3026;       // a window's own posted step after it is shown

// PutBod1: the collision rule that leaves the drawing's elements after a position change, and the note
// text that keeps the note the number has.
constexpr uint32_t StatKBezPrvku = 4096;
inline constexpr char StaraPoznamka[] = "_\x01P";

// Companions that later parts of the list subsystem make (territory map, given points, selection
// filter, overview and selection windows); the list only owns and frees them.
class TSezCompanion {
public:
    virtual ~TSezCompanion() = default;
};

// The territory map of a list: which cadastral territory goes with the territory part of its numbers.
class TKuToKatuzeObjX : public TSezCompanion {
public:
    // Registers aKu for aKatuze; the prefix (territory part) the map keeps for that territory.
    virtual int32_t AddKU(uint16_t aKu, int32_t aKatuze) = 0;
};

// A window that a list binds itself to (overview, selection window).
class TSezOkno {
public:
    virtual ~TSezOkno() = default;
    virtual platform::TReceiverId Receiver() const = 0;
    // Volne: start on the free numbers page; Ena0 as the overview's Enab0.
    virtual void SetPopupParent(void* aPopupParent, bool Volne, bool Ena0) = 0;
    // Shown and brought to the front.
    virtual void Ukaz() = 0;
    virtual void Close() = 0;
};

// How a list reaches what lies above it; each hook may be absent.
struct TSezObjHooks {
    std::function<std::unique_ptr<TKuToKatuzeObjX>(TXyzObj0&)> KatKu;  // territory map
    std::function<std::unique_ptr<TSezCompanion>(TXyzObj0&)> MemSez;   // given points in memory
    std::function<std::unique_ptr<TSezCompanion>(TXyzObj0&)> DaneBody; // given points and the global list
    // The grid window of a drawing source, 0 when it has none.
    std::function<platform::TReceiverId(const TGDSource&)> GridReceiver;
    // The source reports that it is a list layer of its own (not a work drawing).
    std::function<bool(const TGDSource&)> JeSeznamVrstva;
    // The overview window (Volne: start on the free numbers, Ena0) and the selection window.
    std::function<TSezOkno*(TXyzObj0&)> SezPreh;
    std::function<TSezOkno*(TXyzObj0&)> SelVyb;
    // The source redraws one object in mode (0 draw, 1 erase), on its bitmap or on the screen.
    std::function<void(TGDSource&, const TObjSelect&, uint16_t mode, bool DoBmp)> RedrawElem;
    std::function<bool()> AppDestroying;
    // The collision dialog of PutBod1: the new point N (index -2) and the old point S with its record
    // index and the two notes; it returns the modal result (2 cancels) and fills the record to save.
    std::function<int32_t(TXyzObj0& List, const TDSezRec_2& N, const TDSezRec_2& S, int32_t SIndex,
                          const std::string& OldNote, const std::string& NewNote, TDSezRec_2& Result)>
        Kolize;
};
TSezObjHooks& SezObjHooks();

// The program's point to show (set by ZobrazBod).
TObjSelect& SezBodKZobrazeni();

using TChangeSelCount = std::function<void(TXyzObj0* Sender, int32_t Count)>;
// Called when a number field holds only a group: the list and the typed number, which it may change.
using TZmenaSkupCis = std::function<void(TXyzObj0* Sender, TCisloBoduKM& Cb)>;

#pragma pack(push, 1)
// A fault found at opening: record index, 0, the number, the image point.
struct TErrCbRec {
    int32_t Index = 0;
    int32_t Nula = 0;
    TCisloBoduKM cb;
    TDPoint XY;
};
// The same for a 15-digit list, with the fault bits of the number.
struct TErrCbRecM {
    int32_t Index = 0;
    int32_t Nula = 0;
    int32_t Chyba = 0;
    TCisloBoduKM cb;
    TDPoint XY;
};
// Point keys with quality code and attribute.
struct TKokExtra_D {
    TCisloBoduK cbN;
    TKK2Rec KK;
    uint8_t batr = 0;
};
struct TKokExtra1 {
    GseTklc cb;
    uint8_t tp = 0;
    uint8_t batr = 0;
};
// The last point found: its list, the working record and its record index.
struct TDSezMsg {
    TXyzObj0* Source = nullptr;
    TDSezRec_2 Bod;
    int32_t Index = -1;
};
#pragma pack(pop)
static_assert(sizeof(TErrCbRec) == 36 && sizeof(TErrCbRecM) == 40 && sizeof(TKokExtra_D) == 15 &&
              sizeof(TKokExtra1) == 8);
// A global point lookup by number: true when a list has the point, which Msg then holds.
using TGetBodGlobSez = std::function<bool(const TCisloBoduKM& Cb, TDSezMsg& Msg)>;

// Change notification of a list off for the life of the object, then as it was (also after a failure).
class TBezZmen {
public:
    explicit TBezZmen(TXyzObj0& l);
    ~TBezZmen();
    TBezZmen(const TBezZmen&) = delete;
    TBezZmen& operator=(const TBezZmen&) = delete;

private:
    TXyzObj0& L;
    bool Bylo;
};

// Change notification and the selection-count notice of a list off for the life of the object, then as they
// were (also after a failure).
class TBezZmenVyberu {
public:
    explicit TBezZmenVyberu(TXyzObj0& l);
    ~TBezZmenVyberu();
    TBezZmenVyberu(const TBezZmenVyberu&) = delete;
    TBezZmenVyberu& operator=(const TBezZmenVyberu&) = delete;

private:
    TBezZmen FZmeny;
    TXyzObj0& L;
    bool Bylo;
};

// The display core reads the list through TGdsXyzList.
class TXyzObj0 : public TGdsXyzList {
public:
    // The kind calls this before it creates its store.
    TXyzObj0(const std::string& aFileName, uint32_t mode, std::string& LOKALI, uint8_t& aOrez,
             uint8_t aTypCis, uint16_t aTypOpen, const TDPoint& RedXY);
    ~TXyzObj0() override;
    TXyzObj0(const TXyzObj0&) = delete;
    TXyzObj0& operator=(const TXyzObj0&) = delete;

    // Virtual operations in the order of their slots. Those of the model without a body raise
    // EAbstractError.
    virtual void CreateFilter(std::unique_ptr<TMemKl4>& Cb4, bool NoMessage);
    virtual void CreateFilterM(std::unique_ptr<TMemCbM>& Cb4, bool NoMessage);
    virtual bool GetBof() const;
    virtual bool GetEof() const;
    virtual int32_t GetCount() const;
    virtual bool GetJenIdx_0();
    virtual void SetJenIdx_0(bool Value);
    virtual int32_t GetCurRec() const;
    virtual void SetCurRec(int32_t Value);
    virtual int32_t GetDIndex() const;
    virtual void Backup(int32_t BackT);
    virtual void LoadSezObj(std::unique_ptr<TMemRec>& err);
    virtual bool AddKatKuD(TDSezRec_2& Bod);
    virtual bool AddKatKuL(TLSezRec_2& Bod);
    virtual int32_t GotoNearCbKM(TCisloBoduKM& Value);
    virtual void OnNumIdxChange(void* Source);
    virtual void VolnaCisla(const TCisloBoduK& CbN, std::vector<std::string>& s);
    virtual void PrehledCisel(const TCisloBoduK& cb, std::vector<std::string>& s);
    virtual void PrehledNac(const TCisloBoduK& cb, std::vector<std::string>& s);
    virtual void PrehledKuX(std::vector<std::string>& s);
    virtual void PrehledSkupin(std::vector<std::string>& s);
    virtual void VolnaCislaM(const TCisloBoduM& /*CbN*/, std::vector<std::string>& /*s*/) {}
    virtual void PrehledCiselM(const TCisloBoduM& /*c4*/, std::vector<std::string>& /*s*/) {}
    virtual void PrehledNacM(const TCisloBoduM& /*c4*/, std::vector<std::string>& /*s*/) {}
    virtual void PrehledKuM(std::vector<std::string>& /*s*/) {}
    virtual void PrehledSkupinM(std::vector<std::string>& /*s*/) {}
    // Parsing of a number text: 0 success, a positive value an error (a position, or the length of a
    // text that is too long), -1 only a group was typed and became the current group, -2 no point
    // number, -3 empty text. JenTest only checks the text and takes no group.
    virtual int32_t StrToCb(TCisloBoduKM& CbN, const std::string& Value, bool JenTest);
    virtual int32_t StrToCbM(TCisloBoduM& CbN, const std::string& Value, bool JenTest);
    virtual int32_t StrToCbK(TCisloBoduK& CbN, const std::string& Value, bool JenTest);
    virtual void AddFromTxt(const std::string& /*FileName*/) {}
    virtual void SaveToDbTxt(const std::string& FileName, const std::string& sep);
    virtual bool JeBodPoleK(const TCisloBoduK& Cb);
    virtual int32_t FindBodK(const TCisloBoduK& Cb);
    virtual bool GetNearestBodK(TCisloBoduK& Cb);
    virtual bool GetNearestBodM(TCisloBoduM& Cb);
    virtual bool GetBodK(const TCisloBoduK& Cb);
    virtual bool GetBod1(const TCisloBoduK& Cb);
    virtual bool GetBodM(const TCisloBoduM& /*Cb*/) { return false; }
    virtual bool GetBod1M(const TCisloBoduM& /*Cb*/) { return false; }
    bool GetBod(const TCisloBoduKM& Cb) override;
    virtual bool GetBod1KM(const TCisloBoduKM& Cb);
    virtual int32_t PutBod(TDSezRec_2& Bod);
    virtual int32_t PutBodA(TXyzActPoint& Bod);
    virtual int32_t AddBod(TDSezRec_2& Bod);
    virtual CompareType CbMinMax();
    virtual bool DelBod(const TCisloBoduK& Cb);
    virtual CompareType CbCompareM(const TCisloBoduM* /*p1*/, const TCisloBoduM* /*p2*/) const { return 0; }
    virtual CompareType CbCompareK(const TCisloBoduK* p1, const TCisloBoduK* p2) const;
    virtual void MaxKlic(TCisloBoduK& Cb);
    virtual bool GetXYLK(const TCisloBoduK& Cb, TLSezRec_2& L);
    virtual bool GetXYL(const TCisloBoduKM& Cb, TLSezRec_2& L);
    virtual bool JeBodPoleM(const TCisloBoduM& Cb);
    virtual int32_t FindBodM(const TCisloBoduM& Cb);
    virtual bool CbFilterM(TXyzObj1M* Source, const TCisloBoduM& Cb4);
    virtual void MaxKlicM(TCisloBoduM& Cb);
    virtual void CbModifyNgrafM(const TCisloBoduM& Cb, int32_t dif);
    virtual uint16_t KatToKupM(int32_t /*Kat*/) { return 0; }
    virtual bool DelBodM(const TCisloBoduM& /*Cb*/) { return false; }
    virtual bool GetXYLM(const TCisloBoduM& /*Cb*/, TLSezRec_2& /*L*/) { return false; }
    void First() override;
    virtual void Last();
    void Next() override;
    virtual void Prior();
    virtual std::string SezExt();
    // Deletes the point of oi (map, spatial index, note, record); false when the index lacks it.
    virtual bool GseDel1(TObjSelect& oi);
    // Deletes the selected points ("Ruším body"); points a work drawing uses are kept.
    virtual bool DeleteVybrane();
    // Renumbers a point: 0 done, -1 old number absent, -2 new number exists, -3 saving failed, -4 the
    // point is used by a drawing and the list has no work drawing, -5 the numbers are equal. NovyKK,
    // when not 0, becomes the point's quality code.
    virtual int32_t ZmenaCislaB(TCisloBoduK& OldCb, TCisloBoduK& NewCb, TKK2Rec NovyKK);
    virtual int32_t ZmenaCislaBM(TCisloBoduM& OldCb, TCisloBoduM& NewCb, TKK2Rec NovyKK);
    virtual int32_t ZmenaCislaBKM(TCisloBoduKM& OldCb, TCisloBoduKM& NewCb, TKK2Rec NovyKK);
    // The next free number from cb on into NovCbD (a cb without territory part starts at the default).
    virtual void DalsiCisloK(const TCisloBoduK& cb);
    virtual void DalsiCisloM(const TCisloBoduM& cb);
    virtual void DalsiCislo(const TCisloBoduKM& cb);
    // The number before cb, written into cb and returned.
    virtual TCisloBoduKM DecCb(TCisloBoduKM& cb);
    virtual TCisloBoduK DecCbK(TCisloBoduK& cb);
    virtual TCisloBoduM DecCbM(TCisloBoduM& cb);
    virtual void NastavDelCisla() {}
    virtual void ObnovLimitu();
    virtual void CbModifyNgraf(const TCisloBoduK& /*Cb*/, int32_t /*dif*/) {}
    virtual bool SaveToStream(platform::TStream& /*st*/, TSezPozn* /*stp*/, bool /*ToQyd2*/,
                              TMemKatuzeKu12* /*mku*/) {
        return false;
    }
    virtual bool SaveAs(const std::string& /*FileName*/, const T2DTransf& /*tr*/, bool /*ToQyd2*/,
                        TMemKatuzeKu12* /*mku*/, bool /*SelOnly*/) {
        return false;
    }
    virtual bool SaveAsJineZaokr(const std::string& FileName, TRoundType art);
    virtual int32_t ZmenaResem(const TWorkSourRec2& S, const TWorkSourRec2& B);
    // The record index of exactly Cb (its fourth word included) in the full index, whatever the
    // filter and JenIdx_0: the lookup of writers, which must not take a main number for one of its
    // versions; -1 when absent.
    virtual int32_t FindBodPresne(const TCisloBoduKM& Cb);

    // Saving under the collision rules StatK (bits as StatKolize): 0 appended, 1 rewritten, 2 nothing
    // saved or only the note, -1 the kind's PutBod failed, -8764/-8765/-8766 a protected cadastral
    // point of a dialog caller, -9999 refused or cancelled. Bod receives the record as saved.
    int32_t PutBod1(TDSezRec_2& Bod, uint32_t StatK, std::string APozn);
    int32_t PutBod1A(TXyzActPoint& Bod, uint32_t StatK, const std::string& APozn);
    // PutBod1, then the next free number after a saved point.
    int32_t GsePisAuto1(TDSezRec_2& bod, uint32_t Stat, const std::string& APozn);
    // Rewrites the current point (PErrCb, when given, names the number the store holds there).
    bool RewriteBod(TDSezRec_2& Bod, const TCisloBoduKM* PErrCb);
    // By the list's number form.
    bool DelBodKM(const TCisloBoduKM& Cb);
    void CbModifyNgrafKM(const TCisloBoduKM& Cb, int32_t dif);
    // Reads the point of exactly Cb (see FindBodPresne) into the current point.
    bool GetBodPresne(const TCisloBoduKM& Cb);

    // Properties
    TGDSourceS* SezGds() const { return FSezGds; }
    // Also binds the XY search index to the source.
    void SetSezGds(TGDSourceS* Value);
    TSezCompanion* DaneBody() const { return FDaneBody.get(); }
    std::string FileName() const { return GetFileName(); }
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool Value);
    bool EnableCtrl() const { return FEnableCtrl; }
    void SetEnableCtrl(bool Value);
    uint8_t TypCis() const { return FTypCis; }
    uint8_t OrezSour() const { return FOrez; }
    int32_t Count() const { return GetCount(); }
    bool Eof() const override { return GetEof(); }
    bool Bof() const { return GetBof(); }
    int32_t DIndex() const { return GetDIndex(); }
    int32_t CurRec() const override { return GetCurRec(); }
    int32_t SelCount() const override { return FSelCount; }
    void SetSelCount(int32_t Value);
    bool SelCountDisable() const { return FSelCountDisable; }
    void SetSelCountDisable(bool Value);
    int32_t DelCB() const { return FDelCB; }
    const TEBits& SelectRows() const { return FSelectRows; }
    bool Digitalizace() const override { return FDigitalizace; }
    void SetDigitalizace(bool Value);
    bool AutoInkrement() const { return FAutoInkrement; }
    void SetAutoInkrement(bool Value);
    TLstSoubor* Lst() const { return FLst.get(); }
    bool JeProtokol() const { return FJeProtokol; }
    bool JeXY_2() const { return FJeXY_2; }
    TXyzData0* XYZData() const { return FXyz; }
    TCisloBoduKM NovCb() const;
    void SetNovCb(const TCisloBoduKM& Value);
    // The number proposed for the next new point, in the 12-digit form whatever the list's form.
    void GetNovCb(TCisloBoduK& Cb) const { Cb = NovCbD; }
    const TCisloBoduK& Cb4Skup() const { return FCb4Skup; }
    void SetCb4Skup(const TCisloBoduK& Value);
    TCisloBoduKM Cb4SkupKM() const;
    uint8_t iTpObr() const override { return FiTpObr; }
    void SetiTpObr(uint8_t Value);
    TSezTyp SezTyp() const override { return FSezTyp; }
    uint8_t iTpPol() const override { return FiTpPol; }
    void SetiTpPol(uint8_t Value) { FiTpPol = Value; }
    uint8_t iAtr() const override { return FiAtr; }
    void SetiAtr(uint8_t Value) { FiAtr = Value; }
    // The position index with every saved point in it (see TIndexXYNakonec).
    TGdsHledXY* HledInd() const override;
    TDPoint ActBodXY() const override;
    TKuToKatuzeObjX* KatKu() const { return FKatKu.get(); }
    // Numbers the lists in the order they open, once a run: a list opened later at the address of a
    // closed one is told apart from it.
    uint64_t Otevreni() const { return FOtevreni; }
    // The list's drawing source as a work drawing; none when it is not one.
    TSezPracKresba* PracKresba() const;

    // Protocol file
    void OpenPrn(const std::string& jm, bool Prepsat);
    void ClosePrn();
    void TiskProt(bool crlf, const std::string& s);
    void TiskProtX(bool crlf, std::string kec);

    void FlushData();
    std::string XYZCaption() const;
    std::string GetFileName() const override;
    // m -1 computes the cell size from Count and LimB.
    void InitHledInd(int32_t m) override;
    void OrizniDP(TDPoint& P) const;

    // Selection rows
    void SelectAll();
    void DeSelectAll();
    void InvSelect();
    bool GetSelectRow(int32_t Index) const override;
    // The current point set at row Index (0 from the first); true when it is there and selected. Walks that
    // let the program breathe go by it, as a repaint may move the cursor between two steps.
    bool NaVybranem(int32_t Index);
    void SetSelectRow(int32_t Index, bool Value);
    // The extent of the selected points' stored positions; with Skup, the prefix of each selected point
    // whose prefix (all 64 bits) differs from the one before, kept as its low 32 bits, each group once.
    void AnalSelect(TDRect& Lim, std::vector<int32_t>* Skup = nullptr);

    // Windows
    void ShowSezPreh(void* aPopupParent, bool Volne, bool Ena0);
    TSezOkno* SezPre() const { return FSezPre; }
    // The overview window w closes: the list makes a new one when it is next asked for.
    void SezPrehZavreno(const TSezOkno* w) {
        if (FSezPre == w)
            FSezPre = nullptr;
    }
    // The selection window bound to the list (none without one), not yet shown.
    TSezOkno* CreateSelVyb(void* aPopupParent);
    bool ZobrazBod(const TCisloBoduKM& Cb);

    // Iteration and maintenance
    void ForEachExec(const TForEachProc& proc);
    void FisrtLastExec(const TFirstLastFunc& fn);
    void ClearNgraf();
    void RedrawElemMode(const TObjSelect& oi, uint16_t mode, bool DoBmp);

    // Identifiers of the current point; the source is the list's layer by its handle (0 without one).
    TObjSelect SezToObjIdent();
    bool TestObjIdent(TObjIdent2& D) override;

    // Search by number and by position
    int32_t FindBod(const TCisloBoduKM& Cb);
    bool GetNearestBod(TCisloBoduKM& Cb);
    // Exact lookup; a point found is kept in aBod with its record index.
    bool HledejBod(const TCisloBoduKM& Cb);
    bool HledejBodK(const TCisloBoduK& Cb);
    bool HledejBodM(const TCisloBoduM& Cb);
    // The distance of P from D's point (PO its image point); 1e308 when the list lacks it.
    double DistBodSez(const TDPoint& P, const TObjIdent2& D, TDPoint& PO);
    // The vertex data of the point; zeros when the list lacks it.
    TSelObjVert_2 GetObjVert(const TCisloBoduKM& cb);
    TSelObjVert_2 GetObjVertK(const TCisloBoduK& cb);
    TSelObjVert_2 GetObjVertM(const TCisloBoduM& cb);
    // The points nearest to P by image coordinates into BlXyz, through the index when there is one,
    // else through the drawing source's snapping.
    int32_t NejBlizsiBl(const TDPoint& P, double aTol);
    // The position index the nearest-point search walks: the list's own, unless its kind keeps one apart.
    virtual TGdsHledXY* HledIndBlizke() { return HledInd(); }
    // The points whose position coordinates lie within tol of b into BlXyz; -1 without positions.
    int32_t BlizkeBodyXYpol(const TDPoint& b, double tol);
    // The nearest point by image coordinates through the index (its place among the source's
    // candidates), -1 when none or without an index; IndBliz follows.
    int32_t BlizkeBodyXYobr(const TDPoint& b, double tol, bool Vymaz);

    // Selects (Pridej) or deselects the points that pass the selection filter, with JenBodPole only the
    // points of the control network; the selected count.
    int32_t VyberBody(bool Pridej, bool JenBodPole = false);

    // Observation records
    void DsezToObsBod(const TDSezRec_2& BO, TObsBodData& OB) const;
    static bool ObsBodyJenObraz(const TObsBodData* BA, int32_t n);
    static bool ObsBodyVseMaPol(const TObsBodData* BA, int32_t n);
    static TKK2Rec GetKK2ObsBody(const TObsBodData* BA, int32_t n);
    static bool EqualKokExtra(const TKokExtra_D& a, const TKokExtra_D& b);
    static bool EqualKokExtra(const TKokExtra1& a, const TKokExtra1& b);
    static bool EqualKokExtra(const TKokExtra_D& a, const TKokExtra1& b);

    // Number order in the list's form
    CompareType CbCompare(const TCisloBoduKM* p1, const TCisloBoduKM* p2) const;
    CompareType CbCompareKM(const void* p1, const void* p2) const override;
    CompareType CbCompareK5(const void* p1, const void* p2) const;
    // The number has no sketch part (a control-network number).
    bool TestPBBP(const TCisloBoduKM& Cb) const;

    // Point numbers in the list's form (15 digits for ss_qy15, else 12)
    int32_t CbMaxLength();
    std::string CbPictureMask();
    int32_t SkcMaxLength() const;
    TCisloBoduKM ToCislo(int32_t Kat, int32_t aKu, int32_t aZpmz, int32_t aCb) const;
    TCisloBoduKM ToCislo(const TCisloBoduK& Cb) const;
    TCisloBoduKM ToCislo(const TCisloBoduM& Cb) const;
    TCisloBoduK ToCisloK(const TCisloBoduKM& Cb) const;
    static TCisloBoduK ToCisloK(const TCisloBoduM& Cb);
    static TCisloBoduKM CisloBoduKM0() { return UndefCisloBoduKM; }
    // 15 digits: territory code, sketch, point; 12 digits: territory part, sketch, point.
    int32_t GetKat(const TCisloBoduKM& Cb) const;
    int32_t GetZpmz(const TCisloBoduKM& Cb) const;
    uint16_t GetVcb(const TCisloBoduKM& Cb) const;
    void SetKat(TCisloBoduKM& Cb, int32_t Value) const;
    void SetZpmz(TCisloBoduKM& Cb, int32_t Value) const;
    void SetVcb(TCisloBoduKM& Cb, uint16_t Value) const;
    void SetVcbKM_1(TCisloBoduKM& Cb) const;
    bool JeBezCb(const TCisloBoduKM& Cb) const { return GetVcb(Cb) == 0; }
    bool TestVcbNotNul(const TCisloBoduKM& Cb) const { return GetVcb(Cb) != 0; }
    bool JeBodPole(const TCisloBoduKM& Cb);
    // The territory part or prefix is the control-network 9.
    bool TestTrigas(const TCisloBoduKM& Cb) const;
    // Bits: 1 a point number, 2 a sketch that is not negative (always in 12 digits), 4 a territory.
    int32_t TestCisla(const TCisloBoduKM& Cb) const;
    // Kind of point by number: 1 control network, 3 with a sketch, 2 otherwise.
    int32_t GseTypb(const TCisloBoduKM& cb) const;
    static int32_t GseTypbK(const TCisloBoduK& cb);
    static int32_t GseTypb2B(const TCisloBoduK& cb1, const TCisloBoduK& cb2);
    int32_t GetTpVypocty(const TDSezRec_2& bod) const;
    int64_t Predcisli(const TCisloBoduKM& cb) const;
    static int64_t PredcisliK(const TCisloBoduK& cb);
    static int64_t PredcisliM(const TCisloBoduM& cb);
    // The point-number word of the number at cb (in the list's form); raises ErrNemaSkup for
    // numberings without a prefix.
    uint16_t VlastniCislo(const void* cb) const;

    // Number texts; X, when not 0, is written between the parts.
    std::string TiskCisBodK(const TCisloBoduK& Value, char X = '\0');
    std::string TiskCisBodM(const TCisloBoduM& Value, char X = '\0') const;
    std::string TiskCisBod(const TCisloBoduKM& Value, char X = '\0');
    std::string TiskCisBod(const TCisloBoduKM& Value, const std::string& kec);
    std::string TiskCisBodK(const TCisloBoduK& Value, const std::string& kec);
    std::string TiskCisBodM(const TCisloBoduM& Value, const std::string& kec) const;
    static std::string TiskCisBod12(const TCisloBoduK& Value);
    std::string TiskCisBodD(const TCisloBoduK& Value);
    std::string Tisk_Vcb(const TCisloBoduKM& Value) const;
    std::string TiskZpmzVcb(const TCisloBoduKM& Value) const;
    std::string TiskZpmz_Vcb(const TCisloBoduKM& Value) const;
    std::string TiskKU_Zpmz_Vcb(const TCisloBoduKM& Value) const;
    std::string TiskKU_Zpmz_Vcb_(const TCisloBoduKM& Value) const;
    // The number as the lists for print write it: a control-network point without leading zeros, in a
    // 15-digit list sketch and point padded with zeros to nine digits, else the list's text with a
    // leading blank as "0".
    std::string TiskCisBodSez(const TCisloBoduKM& Value);
    std::string TiskCbSkup() const;
    std::string TiskCbZpmz() const;
    // The printed line of a point; BezVysek leaves the heights out.
    std::string TiskBodu(const TDSezRec_2& bod, bool BezVysek = false);
    std::string TiskBoduErrPozem(const TDSezRec_2& bod);

    // Numbering
    void InitNovCbD();
    // Steps cb to the next number; false when it left the numbering's range.
    bool GseIklK(TCisloBoduK& cb, int32_t MaxBo) const;
    static bool GseIklM(TCisloBoduM& cb, int32_t MaxBo);
    bool GseIkl(TCisloBoduKM& cb, int32_t MaxBo) const;
    bool NextCBod(TCisloBoduKM& cb) const { return GseIkl(cb, 4000); }
    void DalsiCisloD(const TCisloBoduK& cb);
    void DecCbD(TCisloBoduK& cb);

    // Entry: the number text of a group field is valid (its length FieldLength).
    bool SkcCustomValidate(int32_t FieldLength, const std::string& AText) const;
    // Parses the field's text into cb and colours the field; -3 without a field. A typed group goes
    // through ZmSkc when given.
    int32_t CisBodValid(TCisBodField* Sender, TCisloBoduKM& cb, const TZmenaSkupCis& ZmSkc = {});
    int32_t CisBodValidK(TCisBodField* Sender, TCisloBoduK& cb, const TZmenaSkupCis& ZmSkc = {});
    int32_t CisBodValidM(TCisBodField* Sender, TCisloBoduM& cb, const TZmenaSkupCis& ZmSkc = {});

    // Fields
    uint16_t Fstat = 0;
    TDRect LimB;
    std::unique_ptr<TBlizkeGds> BlXyz;
    int32_t ErrorInfo = 0;
    uint16_t TypOpenS = 0;
    bool Cb4ZmSk = true;
    uint8_t DesMist = 2;
    TCisloBoduKM Cb4Min;
    TCisloBoduKM Cb4Max;
    std::unique_ptr<TXyzSelFiltr> BodSel;
    std::string FLokalita;
    std::string XSourceType;
    TDSezMsg aBod;
    uint8_t iKod = 0;
    bool RedVstup = false;
    TDPoint XYRedVstup;
    TCisloBoduK NovCbD;
    uint32_t StatKolize = 32913;
    double KoefPrum = 2.0;
    double TestBliz = 0;
    int32_t IndBliz = -1;
    bool JenSeznam = true;
    TTiskProt ExtTiskProt;
    std::unique_ptr<TMemRec> ErrCb;
    TChangeSelCount OnChangeSelCount;
    bool Potvrd_Bod = true;

protected:
    friend class TUkladaniBodu;
    // CisBodValid with a parser of the form wanted.
    int32_t CisBodValidJako(TCisBodField* Sender, TCisloBoduKM& cb, const TZmenaSkupCis& ZmSkc,
                            const std::function<int32_t(TCisloBoduKM&, const std::string&)>& Parse);
    // The opening analysis of every kind of the list's number form (its LoadSezObj); faults go to err
    // in records of TErrCbRec (12 digits) or TErrCbRecM (15 digits).
    void LoadSezObjKM(std::unique_ptr<TMemRec>& err);
    // All selection cleared over Count + 1 rows.
    void ObnovVyber();
    // Extends the extent by the image point of every point in index order.
    void ExtendLimB();
    // Sends a message to the grid window of the list's drawing source; false when there is none.
    bool SendToGrid(uint32_t msg, int64_t wParam);
    // Keeps the position index in step with a point saved at record Index: a new point (no Old) is
    // entered, or waits to be entered while a TIndexXYNakonec lives; a rewritten one is moved from Old's
    // identity and cell to its own.
    void HledIndUloz(const TDSezRec_2* Old, const TDSezRec_2& Bod, int32_t Index);

    TXyzData0* FXyz = nullptr; // the kind's store, owned by the kind
    std::unique_ptr<TSezCompanion> FMemSez;
    std::unique_ptr<TSezCompanion> FDaneBody;
    int32_t FDelCB = 10;
    TSezTyp FSezTyp = ss_xxx;
    uint8_t FOrez = 0;
    uint8_t FTypCis = 0;
    bool FJeXY_2 = false;
    bool FReadOnly = false;

private:
    std::unique_ptr<TLstSoubor> FLst;
    TGDSourceS* FSezGds = nullptr;         // not owned
    TSezPracKresba* FPracKresba = nullptr; // FSezGds as a work drawing, cast once when it is set
    TEBits FSelectRows;
    bool FSelBity = false; // a bit of FSelectRows may be set
    int32_t FSelCount = 0;
    TCisloBoduK FCb4Skup;
    std::unique_ptr<TKuToKatuzeObjX> FKatKu;
    uint64_t FOtevreni = 0;
    uint8_t FiTpObr = 8;
    bool FSelCountDisable = false;
    bool FDigitalizace = false;
    bool FAutoInkrement = true;
    bool FEnableCtrl = true;
    bool FJeProtokol = false;
    TSezOkno* FSezPre = nullptr;
    std::unique_ptr<TGdsHledXY> FHledInd;
    friend class TIndexXYNakonec;
    int32_t FHledOdklad = 0;                     // the TIndexXYNakonec that live
    mutable std::vector<TGdsHledNovy> FHledNove; // new points waiting for the position index
    uint8_t FiTpPol = 3;
    uint8_t FiAtr = 0;
};

// New points that the list saves while this lives enter its position index together, cell by cell,
// when the index is next asked for (HledInd), instead of one by one: for passes that save many points
// and search none by position. Rewrites that move no point leave the index as it is meanwhile.
class TIndexXYNakonec {
public:
    explicit TIndexXYNakonec(TXyzObj0& l) : L(l) { ++L.FHledOdklad; }
    ~TIndexXYNakonec() { --L.FHledOdklad; }
    TIndexXYNakonec(const TIndexXYNakonec&) = delete;
    TIndexXYNakonec& operator=(const TIndexXYNakonec&) = delete;

private:
    TXyzObj0& L;
};

// The list of a file by its kind, taken from the extension (from its last point, any case): ".XY15",
// ".XYZ2" or ".XYZ", constructed with the arguments as they are given; none for any other extension.
// The kind's exceptions reach the caller; a kind that fails softly comes back with ErrorInfo set.
std::unique_ptr<TXyzObj0> CreateSezObj(const std::string& aFileName, uint32_t mode, std::string& LOKALI,
                                       uint8_t& aOrez, uint8_t aTypCis, uint16_t aTypOpen,
                                       const TDPoint& RedXY);

} // namespace tarvo
