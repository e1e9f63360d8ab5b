// The current territory and parcel: switching the territory and what it reloads, the refresh on a
// change of the current parcel, and the lookups that move the parcel cursor to a parcel given by its
// identifier, its centroid number or its link number.
#include "cadastre/db/DmKnA.h"

#include "cadastre/db/DmKnA_Read.h"
#include "display/DgData_DbList.h" // TGdsDbLink
#include "foundation/DMemRec.h"
#include "platform/Messages.h"

#include <cstring>
#include <optional>

namespace tarvo {

using kndb::IdOf;
using kndb::ToInt64;
using platform::TDbDataSet;
using platform::TDbStatement;
using platform::TFieldValue;

namespace {

constexpr int64_t NoParcel = -333; // no parcel has this identifier

// A record of the sorted list, copied out of its bytes.
TMmCisRec MmCisAt(const void* p) {
    TMmCisRec r;
    std::memcpy(&r, p, sizeof r);
    return r;
}

CompareType CmpNumber(const TMmCisRec& a, const TMmCisRec& b) {
    if (const CompareType c = Cmp(a.Zdp, b.Zdp))
        return c;
    if (const CompareType c = Cmp(a.Sk, b.Sk))
        return c;
    return Cmp(a.Cislo, b.Cislo);
}

CompareType MmCisByNumberAndRow(const void* p1, const void* p2) {
    const TMmCisRec a = MmCisAt(p1), b = MmCisAt(p2);
    if (const CompareType c = CmpNumber(a, b))
        return c;
    return Cmp(a.Row, b.Row);
}

CompareType MmCisByNumber(const void* p1, const void* p2) {
    return CmpNumber(MmCisAt(p1), MmCisAt(p2));
}

// The integer of a value; null (and a text that is no number) gives 0.
int64_t IntOrZero(const TFieldValue& v) {
    int64_t i = 0;
    return IdOf(v, i) ? i : 0;
}

bool IsNullValue(const TFieldValue& v) {
    return std::holds_alternative<std::monostate>(v);
}

// A column of the dataset's current row as an integer, null as 0.
int32_t IntCol(const TDbDataSet& d, std::string_view name) {
    return static_cast<int32_t>(IntOrZero(d.Fld(name).Value()));
}

int64_t Int64Col(const TDbDataSet& d, std::string_view name) {
    return IntOrZero(d.Fld(name).Value());
}

} // namespace

// Territory

void TDmKnAdo::SetKuCis(int32_t Value) {
    if (!DbKN || !JeKatuzeT) {
        FKUCIS = -1;
        return;
    }
    if (!TKATUZE.Active()) {
        const platform::TDisableControlsGuard quiet(TKATUZE);
        TKATUZE.Open();
    }
    if (!TKATUZE.Locate("KOD", Value)) {
        FKUCIS = -1;
        return;
    }
    FKUCIS = Value;
    FirstActivation();
}

void TDmKnAdo::SetKU_JMENO(const std::string& jm) {
    const std::string name = TrimA(jm);
    for (const TKnKatuzeItem& k : KatuzeList)
        if (platform::SameTextUtf8(k.Name, name)) {
            SetKuCis(k.Kod);
            return;
        }
    FKUCIS = -1;
}

void TDmKnAdo::FirstActivation() {
    platform::TMessageBus& bus = platform::MessageBus();
    if (!FPoprve || bus.MainWindow() == 0)
        return;
    FPoprve = false;
    if (ListinyGP) {
        try {
            QJpvParK.Open();
            QJpvParPro.Open();
        } catch (const platform::Exception&) {
        }
    }
    bus.Send(bus.MainWindow(), GDM_NEWDBLINK, 1, FLink);
}

void TDmKnAdo::DsKUDataChange(TDbDataSet&) {
    if (!Najizdej || TKATUZE.IsEmpty())
        return;
    const std::string old = KATUZE_KOD;
    const TFieldValue code = TKATUZE.Fld("KOD").Value();
    KATUZE_KOD = TrimA(TKATUZE.Fld("KOD").AsString());
    const bool telReady = !JeTelT || TTEL.Active();
    const bool parReady =
        !JeParT || (QParT.Active() && IntOrZero(QParT.Param("KATUZE_KOD")) == IntOrZero(code) &&
                    !IsNullValue(QParT.Param("KATUZE_KOD")));
    if (old == KATUZE_KOD && telReady && parReady)
        return;
    nKu_PUV = 0;
    if (JeTelT) {
        TTEL.FilterField = "KATUZE_KOD";
        TTEL.FilterValue = code;
        TTEL.Filtered = true;
        TTEL.Open();
    }
    if (JeParT) {
        QParT.Close();
        QParT.SetParam("KATUZE_KOD", code);
        QParDil.Close();
        QParDil.SetParam("KATUZE_KOD", code);
        // No part shows until a parcel is chosen.
        QParDil.FilterField = "PAR_ID";
        QParDil.FilterValue = NoParcel;
        QParDil.Filtered = true;
        QParDil.Open();
        {
            // The grid follows once the index is built; the first parcel then becomes current.
            const platform::TDisableControlsGuard quiet(QParT);
            QParT.Open();
        }
        FillParcelIndex();
    }
    if (FDsKUChange)
        FDsKUChange(TKATUZE);
}

void TDmKnAdo::FillParcelIndex() {
    mmcis->SetComp(nullptr);
    mmcis->Count0();
    const auto finish = [this] {
        mmcis->SetComp(MmCisByNumberAndRow);
        mmcis->ChangeComp(MmCisByNumberAndRow, MmCisByNumber);
        if (!QParT.IsEmpty())
            QParT.First();
    };
    if (!Najizdej) {
        finish();
        return;
    }
    try {
        const platform::TDisableControlsGuard quiet(QParT);
        if (!QParT.IsEmpty())
            QParT.First();
        for (int32_t row = 1; QParT.Active() && !QParT.Eof(); QParT.Next(), ++row) {
            TMmCisRec r;
            r.Zdp = static_cast<uint8_t>(IntCol(QParT, "ZDPAZE_KOD"));
            r.Sk = static_cast<uint8_t>(IntCol(QParT, "DRUH_CISLOVANI_PAR"));
            r.Cislo = IntCol(QParT, "KMENOVE_CISLO_PAR");
            r.Row = row;
            const int32_t kuPuv = IntCol(QParT, "KATUZE_KOD_PUV");
            if (kuPuv > 0 && nKu_PUV < 16 &&
                std::find(aKu_PUV, aKu_PUV + nKu_PUV, kuPuv) == aKu_PUV + nKu_PUV)
                aKu_PUV[nKu_PUV++] = kuPuv;
            mmcis->AppendRecord(&r);
        }
    } catch (...) {
        finish();
        throw;
    }
    finish();
}

int32_t TDmKnAdo::ParcelNumberRow(uint8_t Zdp, uint8_t Sk, int32_t Cislo) {
    TMmCisRec key;
    key.Zdp = Zdp;
    key.Sk = Sk;
    key.Cislo = Cislo;
    if (!mmcis->GotoNearest(&key))
        return 0;
    TMmCisRec r;
    mmcis->ReadRec(&r, mmcis->CurRec());
    return r.Row;
}

// Parcel

void TDmKnAdo::DsPARDataChange(TDbDataSet&) {
    if (FPoprve || !TPAR.Active() || QParT.IsEmpty() || QParT.Eof())
        return;
    const int64_t id = Int64Col(QParT, "ID");
    const int64_t context = Int64Col(QParT, "PRIZNAK_KONTEXTU");
    if (!TPAR.Locate("ID", id))
        return;
    while (!TPAR.Eof() && Int64Col(TPAR, "ID") == id && Int64Col(TPAR, "PRIZNAK_KONTEXTU") != context)
        TPAR.Next();
    if (TPAR.Eof() || Int64Col(TPAR, "ID") != id)
        return;
    PAR_ID = TrimA(TPAR.Fld("ID").AsString());
    QParDil.FilterField = "PAR_ID";
    QParDil.FilterValue = id;
    QParDil.Filtered = true;
    if (QParDil.Active())
        QParDil.Open();
    Ident_KU(TrimA(TPAR.Fld("KATUZE_KOD").AsString()));
    TEL_ID = TrimA(TPAR.Fld("TEL_ID").AsString());
    C_TEL = DsPARDataChangeTEL(TEL_ID);
    if (ListinyGP)
        for (platform::TDbQuery* q : {&QJpvParPro, &QJpvParK}) {
            q->Close();
            q->SetParam("PARID", id);
            OpenSel(*q);
        }
    if (FDsPARData)
        FDsPARData(QParT);
    if (FDsPARData1)
        FDsPARData1(QParT);
    platform::TMessageBus& bus = platform::MessageBus();
    if (bus.MainWindow() != 0)
        bus.Send(bus.MainWindow(), GDM_SHOWPLACE, 0);
}

namespace {

// Every column of the owner table and of VLA; a name both have is qualified by its table, as the
// engine of the older databases named them.
std::string OwnersWithRelations(platform::TDbConnection& db, const char* owners) {
    const std::vector<std::string> o = db.Columns(owners);
    const std::vector<std::string> v = db.Columns("VLA");
    const auto in = [](const std::vector<std::string>& list, const std::string& c) {
        return std::any_of(list.begin(), list.end(),
                           [&](const std::string& x) { return platform::SameTextUtf8(x, c); });
    };
    std::string columns;
    const auto add = [&](const char* alias, const char* table, const std::string& c, bool both) {
        columns += (columns.empty() ? "" : ", ") + std::string(alias) + "." + platform::QuoteDbName(c);
        if (both)
            columns += " AS " + platform::QuoteDbName(std::string(table) + "." + c);
    };
    for (const std::string& c : o)
        add("O", owners, c, in(v, c));
    for (const std::string& c : v)
        add("V", "VLA", c, in(o, c));
    return "SELECT DISTINCT " + columns + " FROM " + owners +
           " O JOIN VLA V ON V.OPSUB_ID = O.ID WHERE V.TEL_ID = :TEL_ID";
}

} // namespace

std::string TDmKnAdo::DsPARDataChangeTEL(const std::string& Tel_ID) {
    const std::string result = JeTelT ? TELH_CISLO(Tel_ID) : std::string();
    QBUD.Close();
    if (JeQBUD) {
        int64_t bud = NoParcel;
        if (TPAR.Active() && !TPAR.IsEmpty() && !ToInt64(TPAR.Fld("BUD_ID").AsString(), bud))
            bud = NoParcel;
        QBUD.SQL =
            "SELECT BUD.STAV_DAT, BUD.ID, BUD.CAOBCE_KOD, BUD.CISLO_DOMOVNI, BUD.TEL_ID, TYPBUD.ZADANI_CD, "
            "TYPBUD.ZKRATKA, ZPVYBU.ZKRATKA AS ZPVYUBUD, C.CISLO_DOMOVNI AS CISLO_DOMOVNIC, "
            "T1.ZADANI_CD AS ZADANI_CDC, T1.ZKRATKA AS ZKRATKAC FROM BUD "
            "LEFT JOIN CABU C ON BUD.ID = C.BUD_ID AND BUD.STAV_DAT = C.STAV_DAT "
            "LEFT JOIN TYPBUD ON BUD.TYPBUD_KOD = TYPBUD.KOD LEFT JOIN ZPVYBU ON BUD.ZPVYBU_KOD = ZPVYBU.KOD "
            "LEFT JOIN TYPBUD T1 ON C.TYPBUD_KOD = T1.KOD WHERE BUD.ID = :ID AND BUD.STAV_DAT < 1";
        QBUD.SetParam("ID", bud);
        OpenSel(QBUD);
    }
    QVLA.Close();
    QOPSUB.Close();
    int64_t tel = 0;
    if (result.empty() || !JeVlaT || !ToInt64(Tel_ID, tel))
        return result;
    QVLA.SQL = "SELECT * FROM VLA WHERE TEL_ID = :TEL_ID";
    QVLA.SetParam("TEL_ID", tel);
    QVLA.Open();
    QOPSUB.SQL = OwnersWithRelations(*DbKN, JeRuianOpSub ? "OPSUBR" : "OPSUB");
    QOPSUB.SetParam("TEL_ID", tel);
    QOPSUB.Open();
    return result;
}

// Lookups

bool TDmKnAdo::SwitchTerritoryFor(int32_t Ku) {
    SetKuCis(Ku);
    if (FKUCIS == -1 || !FLink)
        return false;
    FLink->SetKU_KOD(Ku);
    return true;
}

namespace {

// A value that 0 stands for as null.
bool MatchesOrNull(const TFieldValue& v, int32_t value) {
    return value == 0 ? IntOrZero(v) == 0 : !IsNullValue(v) && IntOrZero(v) == value;
}

} // namespace

bool TDmKnAdo::LocateParcel(int32_t Zdp, int32_t Sk, int32_t Cislo, int32_t Pod, int32_t Dil,
                            std::optional<int32_t> KuPuv, bool OldState) {
    if (QParT.IsEmpty())
        return false;
    const TParIndex& x = ParIndex();
    const auto rows = x.Rows.find(int64_t{Cislo});
    if (rows == x.Rows.end())
        return false;
    for (const int32_t r : rows->second) {
        if (!MatchesOrNull(QParT.Value(r, x.Zdp), Zdp) || !MatchesOrNull(QParT.Value(r, x.Sk), Sk) ||
            !MatchesOrNull(QParT.Value(r, x.Pod), Pod) || !MatchesOrNull(QParT.Value(r, x.Dil), Dil) ||
            (KuPuv && !MatchesOrNull(QParT.Value(r, x.KuPuv), *KuPuv)) ||
            (OldState && IntOrZero(QParT.Value(r, x.Stav)) != 1))
            continue;
        QParT.MoveTo(r);
        return true;
    }
    return false;
}

const TDmKnAdo::TParIndex& TDmKnAdo::ParIndex() {
    // A lookup per parcel number of a drawing: one walk over the rows, not one for each lookup.
    TParIndex& x = FParIndex;
    if (x.Version == QParT.Version())
        return x;
    x.Rows.clear();
    const int32_t f = QParT.FieldByName("KMENOVE_CISLO_PAR");
    for (int32_t r = 0; r < QParT.RecordCount(); ++r)
        if (const TFieldValue& number = QParT.Value(r, f); !IsNullValue(number))
            x.Rows[IntOrZero(number)].push_back(r);
    x.Zdp = QParT.FieldByName("ZDPAZE_KOD");
    x.Sk = QParT.FieldByName("DRUH_CISLOVANI_PAR");
    x.Pod = QParT.FieldByName("PODDELENI_CISLA_PAR");
    x.Dil = QParT.FieldByName("DIL_PARCELY");
    x.KuPuv = QParT.FieldByName("KATUZE_KOD_PUV");
    x.Stav = QParT.FieldByName("STAV_DAT");
    x.Version = QParT.Version();
    return x;
}

bool TDmKnAdo::GotoCentrCislo(const TNParCisRec& Value, bool) {
    if (!JeParT)
        return false;
    // Copied out of the packed record.
    const TParCisVFKA v = NParCisToVfkA(Value);
    const int32_t ku = v.KU, zdp = v.ZDP, pc = v.PC, pod = v.POD, dil = v.DIL, kuP = v.KU_P, flags = v.Cflag4;
    if (((ku > 0 && ku != FKUCIS) || FPoprve) && !SwitchTerritoryFor(ku))
        return false;
    // A built-up parcel of the land series shown as a building parcel.
    const int32_t sk = zdp == 0 && v.SK12 == 1 && (flags & cf_Sk1To2) ? 2 : v.SK12;
    const bool old = (flags & pfCeases) && (flags & pfOldState);
    if (!QParT.Active())
        return false;
    if (LocateParcel(zdp, sk, pc, pod, dil, kuP, old))
        return true;
    if (zdp == 0 || kuP != -1)
        return false;
    // No territory of origin given: try those of the parcels of this number.
    Qwork.Close();
    Qwork.SQL =
        std::string("SELECT DISTINCT ") + kndb::TestParCisColumns +
        " FROM PAR P WHERE P.RIZENI_ID_ZANIKU IS NULL AND P.KATUZE_KOD = :KU AND P.ZDPAZE_KOD IS NOT NULL "
        "AND P.KATUZE_KOD_PUV IS NOT NULL AND P.DRUH_CISLOVANI_PAR = :SK AND P.KMENOVE_CISLO_PAR = :PC "
        "AND (P.PODDELENI_CISLA_PAR = :POD OR (:POD = 0 AND P.PODDELENI_CISLA_PAR IS NULL))" +
        kndb::TestParCisOrder;
    Qwork.ClearParams();
    Qwork.SetParam("KU", FKUCIS);
    Qwork.SetParam("SK", sk);
    Qwork.SetParam("PC", pc);
    Qwork.SetParam("POD", pod);
    Qwork.Open();
    for (Qwork.First(); !Qwork.Eof(); Qwork.Next())
        if (LocateParcel(zdp, sk, pc, pod, dil, IntCol(Qwork, "KATUZE_KOD_PUV"), old))
            return true;
    return false;
}

bool TDmKnAdo::GotoParts(int32_t Ku, int32_t Kind, int32_t Cislo, int32_t Pod, int32_t Dil) {
    if (!JeParT || FPoprve)
        return false;
    if (Ku > 0 && Ku != FKUCIS && !SwitchTerritoryFor(Ku))
        return false;
    if (!QParT.Active() || Kind < 1 || Kind > 9)
        return false;
    int32_t zdp = 0, sk = 0;
    ParcTypeToZdpSkI(Kind, zdp, sk);
    if (Kind < 8)
        return LocateParcel(zdp, sk, Cislo, Pod, Dil, std::nullopt, false);
    for (int32_t i = 0; i < nKu_PUV; ++i)
        if (LocateParcel(zdp_PK, sk, Cislo, Pod, Dil, aKu_PUV[i], false) ||
            LocateParcel(zdp_GP, sk, Cislo, Pod, Dil, aKu_PUV[i], false))
            return true;
    return false;
}

bool TDmKnAdo::GotoCentrCislo(const TCentrCisloX& Value, int32_t KU_KOD, int32_t, bool) {
    return GotoParts(KU_KOD, Value.PSkN, Value.PCi_ * 65535 + Value.PCi, Value.PPo / 10, Value.PPo % 10);
}

bool TDmKnAdo::GotoMslink(int32_t msl, int32_t Ku_Kod, int32_t Dil) {
    const int32_t r = msl % 100000000;
    return GotoParts(Ku_Kod, msl / 100000000, r / 1000, r % 1000, Dil);
}

// Readers

bool TDmKnAdo::GetSelQParT(TMemParQydRec& r) {
    if (QParT.IsEmpty() || QParT.Eof())
        return false;
    const int32_t zdp = IntCol(QParT, "ZDPAZE_KOD"), sk = IntCol(QParT, "DRUH_CISLOVANI_PAR");
    r.QYD_ID = -1;
    r.ID_PAR = Int64Col(QParT, "ID");
    r.ccV = MakeParCisVfkA(
        0, IntCol(QParT, "KATUZE_KOD"), static_cast<uint8_t>(zdp), IntCol(QParT, "KATUZE_KOD_PUV"),
        static_cast<uint8_t>(IntCol(QParT, "DIL_PARCELY")), IntCol(QParT, "PODDELENI_CISLA_PAR"),
        IntCol(QParT, "KMENOVE_CISLO_PAR"), static_cast<uint8_t>(sk));
    r.DRUPOZ_KOD = static_cast<uint16_t>(IntCol(QParT, "DRUPOZ_KOD"));
    r.ZPVYPA_KOD = static_cast<uint16_t>(IntCol(QParT, "ZPVYPA_KOD"));
    r.ZPURVY_KOD = static_cast<uint16_t>(IntCol(QParT, "ZPURVY_KOD"));
    r.VYMERA_PARCELY = IntCol(QParT, "VYMERA_PARCELY");
    r.TEL_ID = Int64Col(QParT, "TEL_ID");
    r.LV = r.BudLV = -1;
    r.BUD_TEL = r.OP_ID = -1;
    r.BUD_ID = Int64Col(QParT, "BUD_ID");
    r.XYL = {0, 0};
    if (r.TEL_ID == 0)
        r.ccV.Cflag4 |= pfNoTitleDeed;
    if (zdp == 0 && sk == 2 && r.DRUPOZ_KOD == 13)
        r.ccV.Cflag4 |= cf_Sk1To2;
    return true;
}

int32_t TDmKnAdo::GetVymera() {
    return !JeParT || QParT.IsEmpty() ? -1 : IntCol(QParT, "VYMERA_PARCELY");
}

TCentrIndex2 TDmKnAdo::DsToCentrIndex2(const TDbDataSet& ds) const {
    TCentrIndex2 c =
        MakeCentrIndex2(IntCol(ds, "KATUZE_KOD"), static_cast<uint8_t>(IntCol(ds, "DRUH_CISLOVANI_PAR")),
                        static_cast<uint8_t>(IntCol(ds, "ZDPAZE_KOD")), IntCol(ds, "KATUZE_KOD_PUV"),
                        static_cast<uint8_t>(IntCol(ds, "DIL_PARCELY")), IntCol(ds, "PODDELENI_CISLA_PAR"),
                        IntCol(ds, "KMENOVE_CISLO_PAR"));
    c.DRUPOZ = static_cast<uint8_t>(IntCol(ds, "DRUPOZ_KOD"));
    c.ZPVYPA = static_cast<uint8_t>(IntCol(ds, "ZPVYPA_KOD"));
    c.ID_PAR = Int64Col(ds, "ID");
    // A built-up parcel of the land series is shown as a building parcel.
    BuiltLandAsBuilding(c);
    return c;
}

void TDmKnAdo::CentrCisloToParcIdent(int32_t Ku_Kod, int32_t DefKU, const TCentrCisloX& cc, TParcIdentN& idpa,
                                     bool& JineKu) const {
    JineKu = false;
    idpa.KU = Ku_Kod;
    idpa.Sk = cc.PSkN;
    if (cc.PSkN == 1) {
        idpa.zdp = 0;
        idpa.Sk = JeDvojiCis(Ku_Kod, DefKU, false) ? 1 : 2;
    } else if (cc.PSkN >= 2 && cc.PSkN <= 11) {
        ParcTypeToZdpSkI(cc.PSkN, idpa.zdp, idpa.Sk);
        JineKu = cc.PSkN >= 8;
    }
    idpa.Par = cc.PCi_ * 65535 + cc.PCi;
    idpa.Pod = cc.PPo / 10;
}

int32_t TDmKnAdo::TestStavebni(const TNParCisRec& Value, int32_t& SkDb) {
    SkDb = 0;
    const TParCisVFKA v = NParCisToVfkA(Value);
    const int32_t ku = v.KU, pc = v.PC, pod = v.POD, kuP = v.KU_P;
    if (v.ZDP != 0 || v.SK12 != 1)
        return -2;
    if (!DbKN || !JeParT)
        return -1;
    // A number without sub-number matches the parcels without one.
    TDbStatement s = DbKN->Prepare("SELECT KATUZE_KOD_PUV, DRUH_CISLOVANI_PAR FROM PAR WHERE "
                                   "RIZENI_ID_ZANIKU IS NULL AND ZDPAZE_KOD IS NULL "
                                   "AND DRUPOZ_KOD = 13 AND KATUZE_KOD = ?1 AND KMENOVE_CISLO_PAR = ?2 AND "
                                   "(PODDELENI_CISLA_PAR = ?3 OR (?3 = 0 AND PODDELENI_CISLA_PAR IS NULL)) "
                                   "ORDER BY DRUH_CISLOVANI_PAR, ID");
    s.BindInt64(1, ku);
    s.BindInt64(2, pc);
    s.BindInt64(3, pod);
    while (s.Step())
        if ((s.ColumnNull(0) ? 0 : s.ColumnInt64(0)) == kuP) {
            SkDb = static_cast<int32_t>(s.ColumnInt64(1));
            return 0;
        }
    return -1;
}

} // namespace tarvo
