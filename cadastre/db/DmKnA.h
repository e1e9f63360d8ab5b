// The cadastral data module: the program's one access path to a VFK work database (the SQLite file of
// the VFK import, cadastre/vfk/VfkSchema.md). It only reads: it opens the file, takes its table
// inventory and the numbering statistics of its territories, and answers the questions of the rest of
// the program about territories, owners, parcels, buildings, rights and codes. Every owner (the
// cadastral window, a drawing's database link, the work drawing) creates its own instance; instances
// over different files live side by side, each with its own lists. Values from the program enter the
// statements as bound parameters only.
#pragma once

#include "foundation/DSysUtil_Parcels.h" // TParCisVFKA
#include "foundation/DSysUtil_Select.h"  // TObjSelect
#include "foundation/DSysUtil_Types.h"   // TSezTyp
#include "platform/DbQuery.h"
#include "platform/Utf8.h"
#include "store/DWorkObj_Cisla.h" // TElVfkIdent, TMdbParcRec

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tarvo {

class TDataTransfObj;
class TGdsDbLink;
class TMemRec;
struct TVfkSezRecN;

// Messages of the module to the main window.
constexpr uint32_t GDM_SHOWPLACE = 1346; // the current parcel changed (both parameters 0)
constexpr uint32_t GDM_NEWDBLINK = 1362; // a database was activated: wParam 1, lParam the link (TGdsDbLink*)

// A place to show, the lParam of GDM_SHOWPLACE from the windows: wParam 0 centres the record's first
// point, 2 fits the view around it with the radius.
struct TShowPlace {
    TObjSelect Osel;
    double Radius = 0;
};

// Flags of a parcel identifier set or tested by the module.
// The parcel that cf_Sk1To2 marks: of the ordinary land series with land kind 13.
inline bool BuiltLandSeries(const TParCisVFKA& v, int64_t drupoz) {
    return v.ZDP == 0 && v.SK12 == 2 && drupoz == 13;
}
constexpr int32_t pfNoTitleDeed = 0x2000;     // TEL_ID null or 0
constexpr int32_t pfOldState = 0x20000;       // STAV_DAT 1
constexpr int32_t pfCeases = 0x80;            // with pfOldState: look for the old state
constexpr int32_t pfNewParcel = 0x40;         // PRIZNAK_KONTEXTU 3

#pragma pack(push, 1)
// A record of the parcel-number index mmcis: sorted by all four fields, searched by the first three.
struct TMmCisRec {
    uint8_t Zdp = 0;
    uint8_t Sk = 0;
    int32_t Cislo = 0;
    int32_t Row = 0; // row of the parcel in QParT, from 1
};
#pragma pack(pop)
static_assert(sizeof(TMmCisRec) == 10);

// A text of a fixed capacity in characters; a longer one is cut to it.
template <size_t N> class TShortText {
public:
    static constexpr size_t Capacity = N;
    TShortText& operator=(std::string_view s) {
        FText = platform::Utf8Left(s, N);
        return *this;
    }
    const std::string& str() const { return FText; }
    bool empty() const { return FText.empty(); }
    friend bool operator==(const TShortText& a, std::string_view b) { return a.FText == b; }

private:
    std::string FText;
};

// One group of parcels with equal territory, evidence code, numbering series and territory of origin.
struct TMinMaxParCRec {
    int32_t ku = 0;   // KATUZE_KOD
    int32_t ze = 0;   // ZDPAZE_KOD, 0 for none; 3, 4 and 6 mark parcels of other evidence
    int32_t sk = 0;   // DRUH_CISLOVANI_PAR: 1 building series, 2 land series
    int32_t cmin = 0; // smallest and largest KMENOVE_CISLO_PAR
    int32_t cmax = 0;
    int32_t pmax = 0;   // largest PODDELENI_CISLA_PAR
    int32_t dilmax = 0; // largest DIL_PARCELY
    int32_t ku_p = 0;   // KATUZE_KOD_PUV, 0 for none
    int32_t kult13 = 0; // built-up parcels (DRUPOZ_KOD 13) of the group's kind
    int32_t nParc = 0;
    friend bool operator==(const TMinMaxParCRec&, const TMinMaxParCRec&) = default;
};

struct TKatuze12Rec {
    int32_t Katuze = 0;
    int32_t TypCis = 0; // bit 1 building series, bit 2 land series of the ordinary parcels
    friend bool operator==(const TKatuze12Rec&, const TKatuze12Rec&) = default;
};

// A territory name with its code.
struct TKnKatuzeItem {
    std::string Name;
    int32_t Kod = 0;
};

// mob flags of an owner record.
constexpr uint16_t mobAdrParts = 0x01;  // the address in parts
constexpr uint16_t mobAdrText = 0x02;   // the address as one text
constexpr uint16_t mobNameWhole = 0x10; // legal entities, registry owners
constexpr uint16_t mobNameParts = 0x20; // composed from the name parts
// Request flags of PripravOPSUB.
constexpr uint16_t mobSurnameFirst = 0x40;
constexpr uint16_t mobTitles = 0x80;
constexpr uint16_t mobPassed = 0x100;

struct TMOpSubNaz1 {
    TShortText<225> Nazev; // the display name
    TShortText<25> Jmen;
    TShortText<35> Prij;
    TShortText<35> TitPred;
    TShortText<11> TitZa;
};

// The address: the whole text (registry owners) or its parts.
struct TMOpSubAdr1 {
    TShortText<179> Adresa;
    TShortText<47> Uli; // street line
    TShortText<47> Obe;
    TShortText<47> CObce;
    TShortText<32> Okres;
    TShortText<23> Sta;
    TShortText<7> PSC;
};

struct TMOpSubRec1 {
    uint16_t mob = 0;
    int64_t OPSUB_ID = 0; // -1 for a substitute identifier longer than 30 characters
    TShortText<15> Ide;   // formatted company or birth number
    TMOpSubNaz1 Naz;
    TMOpSubAdr1 Adr;
};

// An owner with, for joint property of spouses, the two partners.
struct TMOpSubRec {
    TShortText<7> ot; // OFO person, OPO legal entity, BSM joint property of spouses
    TMOpSubRec1 O;
    TMOpSubRec1 O_1;
    TMOpSubRec1 O_2;
};

#pragma pack(push, 1)
// A parcel of the comparison of a drawing with the cadastre.
struct TMemSrovSestRec {
    TParCisVFKA ccV;
    int64_t ID_PAR = 0;
    uint16_t DRUPOZ_KOD = 0, ZPVYPA_KOD = 0, ZPURVY_KOD = 0;
    int32_t VYMERA_PARCELY = 0;
    int32_t LV = 0; // sheet number
};
#pragma pack(pop)

// A parcel line of an ownership sheet's section B.
struct TMParcRec {
    int64_t PaID = 0;
    TShortText<3> PaSk; // "st." for a building parcel
    TShortText<11> PaCis;
    TShortText<3> PaTyp; // "EN", "PK", "GP" of the simplified evidence
    TShortText<31> DruPozTX;
    int16_t DruPozKod = 0, NemVyuz = 0, NemOchr = 0, TPR_KOD = 0;
    int32_t Vymera = 0; // square metres
};

// The numbering statistics of the parcels (PAR) of a work database: one entry per group of territory,
// evidence code, numbering series and territory of origin in that order, and the series of each
// territory's ordinary parcels. True when some parcel is numbered in a series above 1.
bool NumberingStatistics(platform::TDbConnection& db, std::vector<TMinMaxParCRec>& MiMaParC,
                         std::vector<TKatuze12Rec>& Katuze12);
// The territory whose parcels carry the most parcel-number labels (OP, OPAR_TYPE "PC"); -1 when none.
int32_t KuMaxOp(platform::TDbConnection& db);

class TDmKnAdo {
public:
    using TDataHook = std::function<void(platform::TDbDataSet&)>;

    TDmKnAdo();
    ~TDmKnAdo();
    TDmKnAdo(const TDmKnAdo&) = delete;
    TDmKnAdo& operator=(const TDmKnAdo&) = delete;

    // Opens the work database read-only and fills the inventory, the lists and the statistics. A file
    // that cannot be opened leaves IsOpened false without a message.
    void OpenDb(const std::string& jm);
    // Lets the database go: the connection and every table loaded from it; IsOpened false.
    void CloseDb();
    bool IsOpened() const { return FIsOpened; }
    const std::string& FileName() const { return FFileName; }
    int32_t TypParCis() const { return FTypParCis; }
    int32_t KuCis() const { return FKUCIS; }
    TGdsDbLink* DgLink() const { return FLink; }
    void SetDgLink(TGdsDbLink* link) { FLink = link; }

    // Whether TableList holds the name, without regard to case.
    bool TableExists(std::string_view Name) const;
    // The territory's name; "%d nemá název" for a code not listed.
    std::string KatuzeToName(int32_t Kod) const;
    // Whether the territory numbers its parcels in a building series and a land series.
    bool JeDvojiCis(int32_t Ku_Kod, int32_t DefKU, bool DefValue) const;
    // Whether the owners' identifiers are real ones rather than substitutes.
    bool GetOsobData();

    // The identity of one territory (an integer code; empty clears it), read by the readers below:
    // trimmed texts, "????" while there is none or the table behind the value is missing.
    void Ident_KU(const std::string& KATUZE_KOD);
    std::string KUnaz() const;
    std::string Ku_Cis() const;
    std::string KuCisNazev() const;
    std::string ObecCis() const;
    std::string ObecNaz() const;
    std::string ObecCisNazev() const;
    std::string OkrNaz() const;
    std::string OkrCis() const;
    std::string OkrCisNazev() const;

    // Owners.
    // The owner list QOpSubX, ordered by birth number (RC) or by name.
    void PrepareQOpSubX(bool RC);
    // The owner with its partners, names and addresses formatted by the request flags mob_xx
    // (mobSurnameFirst, mobTitles, mobPassed). An identifier of at most 30 characters that is no
    // integer raises EConvertError naming it; a longer one is a substitute: OPSUB_ID -1, false.
    bool PripravOPSUB(const std::string& OPSUB_ID, TMOpSubRec& OPS, uint16_t mob_xx);
    static std::string SlozAdresu(const TMOpSubRec1& r);
    // Name, address and identification of the owner row ds stands on.
    void Vlastnik(const platform::TDbDataSet& ds, std::string& Nazev, std::string& Sidlo,
                  std::string& Ident) const;
    std::string ICO_RC(const platform::TDbDataSet& ds) const;
    static std::string FormICO(const std::string& ICO, const std::string& DOPL);
    static std::string FormRC(const std::string& RC);
    bool SelOPSUB(const platform::TFieldValue& ID);

    // Rights and burdens (QJpvL; database errors give false).
    bool SelJPV_C(int64_t PAR_ID);
    bool SelJPV_Bremeno(int64_t PAR_ID);
    bool SelJPV_Brem(int64_t PAR_ID);
    bool SelJPVBUD_C(int64_t BUD_ID);
    bool ParJpvK_C();
    bool ParOmezVla();
    // Parcel lists (QParSel).
    bool OchrSel();
    bool ParSel(bool DleLV);
    bool SelTYPRAV(const std::string& KOD);

    // Buildings, protections, soil quality.
    bool SelBudInfo(int64_t Bud_ID);
    bool SelBUD(const platform::TFieldValue& ID);
    // The building-image elements (OB, TYPPPD_KOD 404) of the parcel's building, joined by ";".
    void Par_IdToBud_Id(int64_t ID, int32_t& nId, std::string& ArrBudId);
    bool SelRZO_BUD(const std::string& BUD_ID);
    bool SelRZO_PAR(const std::string& PAR_ID);
    bool SelBDP(const std::string& PAR_ID);

    // Code texts; empty when the code is not there.
    std::string DRUHPOZ(int32_t KOD);
    std::string ZPURVY(int32_t KOD);
    std::string ZPOCHR(int32_t KOD);
    std::string CHAROS(int32_t KOD);
    std::string ZPVYUPO(int32_t KOD);
    std::string ZPVYUBU(int32_t KOD);
    std::string ZPVYUJE(int32_t KOD);
    std::string CASOBC(int32_t KOD);

    // Map sheets: the label of an identifier (-1 the database's only sheet) and the identifier of a label.
    std::string MAPLIS(const platform::TFieldValue& ID);
    std::string MAPLISID(const std::string& name);

    // Parcel records.
    bool IdToParCisVFKA(int64_t ID, TMdbParcRec& Value);
    int64_t Par_IDtoOP_ID(int64_t Par_ID);
    int32_t SetQop(const std::string& Par_ID);

    // The header and the survey points (DmKnA_Header.cpp).
    // The header's major and minor version (-1 without a header), whether the data come from the
    // cadastral office, and the point kind of the data (ss_xxx without a header).
    TSezTyp TestXY_2(int32_t& V1, int32_t& V2, bool& ISKN);
    // The area of interest of the header as a fence file ".OHR" beside the drawing jm.
    void HlavickaDoOhrada(const std::string& jm);
    // The header's creation date; its validity "from ; to" cut at the first ";". False when the date, or
    // the start, is empty.
    bool HlavickaVytvoreno(std::string& Datum);
    bool HlavickaPlatnost(std::string& DatZ, std::string& DatK);
    // The territory with the most point images; -1 without SOBR or points.
    int32_t KatuzeMaxBodu();
    // The survey points of SOBR (with their SPOL positions for 12- and 15-digit lists) in the list kind
    // ipol, coordinates in stored integers of TrObj; false without SOBR.
    bool IntitVfkSez(TSezTyp ipol, const TDataTransfObj& TrObj, std::vector<TVfkSezRecN>& VfkSez);
    // One point by its 12-digit number (a territory of 0 or less: the first of any territory whose
    // number has the territory part); false when there is none.
    bool GetBodSezVfk(TSezTyp ipol, const TDataTransfObj& TrObj, const TCisloBoduK& c, TVfkSezRecN& Bod);

    // Current territory and parcel. SetKuCis and SetKU_JMENO move the territory cursor (KuCis -1 when the
    // territory is not there); while Najizdej is set, a change of territory loads its parcels into
    // QParT and the number index mmcis. A move of QParT's cursor makes its row the current parcel.
    void SetKuCis(int32_t Value);
    void SetKU_JMENO(const std::string& jm);
    // The sheet number of the title deed and the building and owner queries of the current parcel.
    std::string DsPARDataChangeTEL(const std::string& Tel_ID);
    // Moves QParT to the parcel; false when it is not there, or when a needed switch of territory
    // failed or has no link to tell.
    bool GotoCentrCislo(const TNParCisRec& Value, bool NoShow = false);
    bool GotoCentrCislo(const TCentrCisloX& Value, int32_t KU_KOD, int32_t KU_PUV, bool NoShow = false);
    // msl: kind × 100000000 + number × 1000 + sub-number.
    bool GotoMslink(int32_t msl, int32_t Ku_Kod, int32_t Dil);
    // The row of QParT (from 1) of the first parcel of the number, or of the next greater one in the
    // index; 0 when there is none.
    int32_t ParcelNumberRow(uint8_t Zdp, uint8_t Sk, int32_t Cislo);
    bool GetSelQParT(TMemParQydRec& r);
    int32_t GetVymera();
    TCentrIndex2 DsToCentrIndex2(const platform::TDbDataSet& ds) const;
    void CentrCisloToParcIdent(int32_t Ku_Kod, int32_t DefKU, const TCentrCisloX& cc, TParcIdentN& idpa,
                               bool& JineKu) const;
    // 0 with SkDb the series of the built-up parcel of the number; -1 none; -2 not a building-series
    // number of the cadastral map.
    int32_t TestStavebni(const TNParCisRec& Value, int32_t& SkDb);

    // Proceedings: InitGetRIZENI_ID_VZNIKU opens the element tables and takes the feature code of the
    // soil-quality error elements; GetRIZENI_ID_VZNIKU then fills the proceeding of the element's row
    // (0 when there is none).
    void InitGetRIZENI_ID_VZNIKU(uint16_t ErrBpej);
    void GetRIZENI_ID_VZNIKU(TElVfkIdent& rr);

    // Ownership sheets. The sheet number of a title deed: "-1" for a positive identifier without one.
    std::string TELH_CISLO(const std::string& ID);
    // 0 for an identifier that is not positive, -1 without a title deed.
    int32_t TEL_IdToLV(int64_t ID);
    // The title deed of a sheet number, read from QTel_LV (opened by the owner).
    std::string LVToTel_ID(int32_t Katuze_Kod, int32_t LV);
    // The owners' relations of a title deed in QVLA; the row count.
    int32_t PripravVlast(const std::string& TEL_ID);
    // Takes the title deed of TTEL's current row as the sheet to prepare.
    void StartTeleso();
    // The sections of the sheet of TEL_ID as open queries; each gives the number of rows prepared
    // (F -1 when its query fails). A writes "PripravTelesoA: Exception" to AddPrn and passes errors on;
    // B1, C and D leave a query that fails closed. E and the rights share QParL, QBudL and QJedL.
    int32_t PripravTelesoA();
    int32_t PripravTelesoB();
    int32_t PripravTelesoB1();
    int32_t PripravTelesoC();
    int32_t PripravTelesoD();
    int32_t PripravTelesoE();
    int32_t PripravTelesoF();
    // The current parcels of a title deed in QPAR: an identifier, or "NULL" / "NOT NULL" for the
    // parcels without or with one; any other text gives 0.
    int32_t PripravQParTEL(const std::string& TEL_ID);
    bool GetQParJpv(TMParcRec& r);
    // Texts of the current row of ds printed on a sheet.
    std::string Podil(const platform::TDbDataSet& ds) const;
    std::string Obec_C_P(const platform::TDbDataSet& ds);
    std::string Jed_Cislo(const platform::TDbDataSet& ds) const;
    std::string ParCislo(const platform::TDbDataSet& ds) const;
    std::string ParID_Cislo(const platform::TFieldValue& ID);
    // The protocol the module writes to, set by its owner.
    TAddPrn AddPrn;

    // Work selections of the other subsystems: a selection opens PaQuery or Qwork and answers whether
    // it has a row (false without the tables it needs); the caller walks the query and copies each row
    // with the matching reader, which answers false at the end. Database errors pass to the caller.
    bool SelWorkPar(bool getLV);
    bool GetSelWorkPar(TMemParQydRec& r);
    // Vse: rows of every state.
    bool SelWorkSoupisPar(bool Vse);
    // Parcels without title deed under a building with one.
    bool SelWorkSoupisPar_NeLvBud();
    bool GetSelWorkSoupisPar(TMemParQydRec& r);
    bool SelWorkSrovSest_LV();
    bool SelWorkSrovSest_LV0();
    bool GetSelWorkSrovSest_LV(TMemSrovSestRec& r);
    // Columns PAR_ID and OP_ID.
    bool SelWorkPar_OP();
    bool SelTestParCis();
    bool SelTestParCisJineKU();
    bool GetSelTestParCis(TCentrIndexVfk& r);
    // Parcels with parts and their parts (Katuze_Kod 0: every territory); read by column name.
    bool SelMajiDily(int32_t Katuze_Kod);
    // Point positions measured in another territory or survey record.
    bool SelPolohaJinyPuvod();
    bool GetPolohaJinyPuvod(int32_t& Katuze, std::string& cb, int32_t& KU_Mer, int32_t& ZPMZ_Mer);
    // TbHl becomes an empty table with the columns of ASource, with jeXY floating-point X and Y, with
    // JeRecNo an integer "RecNo_" (TbHlIndex then names it: rows keep the order they are added in).
    void ThCopyStructure(const platform::TDataSet* ASource, bool JeRecNo, bool jeXY);
    std::string TbHlIndex;

    // Easement lines (QMal); JedeNeprovGP reads a geometric plan not yet registered.
    void QmalBremena0(bool JedeNeprovGP);
    bool QmalBremena1(int64_t ID, bool JedeNeprovGP);

    // The owner's change hooks, called after the module's own handling.
    TDataHook FDsPARData;
    TDataHook FDsPARData1;
    TDataHook FDsKUChange;
    TDataHook FDsOpSubChange;

    // Components: tables and queries over the connection DbKN.
    std::unique_ptr<platform::TDbConnection> DbKN;
    platform::TDbTable TKATUZE, TTEL, TTELH, TPAR, TPARwA, TOPSUB1, TOPSUBH, TBUD;
    platform::TDbTable TDRUPOZ, TZPVYPO, TZPVYBU, TZPVYJE, TTYPRAV, TCHAROS, TCASOBC, TZPURVY, TZPOCHN,
        TMAPLIS;
    platform::TDbTable THP, TOB, TDPM, TOP, TOBBP, THBPEJ, TZVB, TOBPEJ, TPOM;
    platform::TDbTable TSOBR, TSPOL, TSPOM, TTYPPPD, TSBP;
    platform::TDbQuery QParT, QParDil, QTel_LV, QJpvParPro, QJpvParK, QTELNAZ;
    platform::TDbQuery QVLA, QOPSUB, QOpSubL, QOpSubX, QPAR, QBUD, QJED, QJPV, QParL, QBudL, QJedL, QParB1;
    platform::TDbQuery QJpvL, QParSel, QBDP, QRZO, Qop, QMapList;
    platform::TDbQuery PaQuery, Qwork, QSeznam, QMal, QMAL1, QXw;
    platform::TDataSet TbHl; // results of free queries

    // State read by the owners and the other parts of the module.
    bool FPoprve = false;  // the current territory has not been activated yet
    bool Najizdej = false; // the territory cursor may load parcels
    uint16_t FErrBpej = 0; // feature code of soil-quality elements
    std::string KATUZE_KOD, PAR_ID, TEL_ID, C_TEL, GdsJm;
    int32_t aKu_PUV[16] = {};
    int32_t nKu_PUV = 0;
    std::unique_ptr<TMemRec> mmcis; // parcel-number index of the current territory, 10-byte records

    std::vector<std::string> TableList;
    std::vector<TKnKatuzeItem> KatuzeList;
    std::vector<TMinMaxParCRec> MiMaParC;
    std::vector<TKatuze12Rec> Katuze12;
    int32_t KU_Max_OP = -1;
    bool OsobData = false;
    bool Listiny = false, ListinyJPV = false, ListinyGP = false;

    // Presence flags of the tables.
    bool JeKatuzeT = false, JeTelT = false, JeParT = false, JeBudT = false, JeJedT = false, JeVlaT = false;
    bool JeObecT = false, JeOkrT = false;
    bool JeDRUPOZ = false, JeZPVYPO = false, JeZPVYBU = false, JeMAPLIS = false, JeZPURVY = false;
    bool JeTCHAROS = false, JeTZPOCHN = false, JeTTYPRAV = false, JeTYPRAV = false;
    bool JeRZO = false, JeSobrT = false, JeSpolT = false, JeDPMT = false, JeSBPT = false, JeSBMT = false;
    bool JeOpT = false, JeOBT = false, JeHPT = false, JeBdpT = false;
    bool JeRL = false, jeListin = false, JeRizeni = false, JeTypLis = false, JeJPV = false;
    bool JeOBBPT = false, JeZvbT = false, JeHBPEJT = false, JeOBPEJT = false, JePOMT = false;
    bool JeRuianIskn = false, JeRuianOpSub = false, JeRIZKU = false;
    bool JePARG = false, JeBUDG = false, JeBDPG = false, JeHPG = false, JeOPG = false, JeOBG = false;
    bool JeZVBG = false, JeDPMG = false, JeSBPG = false, JeOBPEJG = false, JeSBMG = false, JeHBPEJG = false;
    bool JeOBDEBOG = false;
    bool JeQBUD = false;

private:
    std::vector<platform::TDbDataSet*> Components();
    void Disconnect();
    void SetPresenceFlags();
    void DsKUDataChange(platform::TDbDataSet& Sender);
    void DsPARDataChange(platform::TDbDataSet& Sender);
    void FirstActivation();
    void FillParcelIndex();
    // Moves QParT to the parcel of these values (0 as null, the number as a value; no KuPuv: any
    // territory of origin); OldState asks for STAV_DAT 1.
    bool LocateParcel(int32_t Zdp, int32_t Sk, int32_t Cislo, int32_t Pod, int32_t Dil,
                      std::optional<int32_t> KuPuv, bool OldState);
    // QParT's rows by stem number, in row order, with the columns LocateParcel compares; made anew once
    // QParT has changed.
    struct TParIndex {
        std::unordered_map<int64_t, std::vector<int32_t>> Rows; // stored numbers are 64-bit
        int32_t Zdp = -1, Sk = -1, Pod = -1, Dil = -1, KuPuv = -1, Stav = -1;
        uint64_t Version = 0;
    };
    const TParIndex& ParIndex();
    TParIndex FParIndex;
    bool SwitchTerritoryFor(int32_t Ku);
    bool GotoParts(int32_t Ku, int32_t Kind, int32_t Cislo, int32_t Pod, int32_t Dil);
    int32_t PripravPrava(const char* Sekce);
    void PrepareRightsOfParcel();
    void ReadKatuzeList();
    // The point kind told by the point numbers of SOBR, or by the parcel table.
    TSezTyp PointKindOfData();
    // The first row's column of QTELNAZ, trimmed; "????" without one.
    std::string IdentValue(std::string_view column) const;
    void TOPSUB1CalcFields(platform::TDbDataSet& DataSet);
    void DsOpSubDataChange(platform::TDbDataSet& Sender);
    // Runs a selection: true when it has rows; a database error leaves the query closed, false.
    static bool OpenSel(platform::TDbQuery& q);
    std::string CodeText(platform::TDbTable& t, bool present, int32_t KOD, const char* column);

    bool FIsOpened = false;
    std::string FFileName;
    int32_t FTypParCis = 1;
    int32_t FKUCIS = -1;
    TGdsDbLink* FLink = nullptr;
};

} // namespace tarvo
