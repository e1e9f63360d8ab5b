// The tools of the drawing's parcel selection: the centroid version of the selected parcels, their
// areas summed from the cadastral database, their numbers and map sheets on the clipboard and their
// look-up in the web viewing service; and the texts of database values beside the parcel centroids.
#include "workdrawing/DWorkGds.h"
#include "workdrawing/DWorkGds_DbLink.h"
#include "workdrawing/DWorkGds_Ports.h"
#include "workdrawing/DWorkGds_Windows.h"
#include "workdrawing/MainPomPort.h"

#include "display/DgData_WebBrow.h"
#include "foundation/DMemRec.h"
#include "foundation/DMemRec_ParCis.h" // THlParCis_N
#include "foundation/DSysUtil_HourGlass.h"
#include "platform/Db.h"
#include "platform/Dbf.h"
#include "platform/Messages.h"
#include "platform/Path.h"
#include "store/DWorkObj.h"
#include "store/DWorkObj_ActFeat.h" // ToTypElem
#include "store/DWorkObj_CentrIdx.h"
#include "store/DWorkObj_Repos.h"
#include "store/FeatQyd.h"

#include <array>
#include <cstdio>
#include <map>
#include <set>
#include <tuple>

namespace tarvo {

namespace {

// A parcel row of the database as the area sum reads it.
struct TAreaRow {
    // KU, ZDP, PC, POD, DIL and SK together form the key matched against the selection; DRUHPOZ
    // picks the land kind and VYMERA is the value summed.
    int32_t KU = 0, ZDP = 0, SK = 0, PC = 0, POD = 0, DIL = 0, DRUHPOZ = 0;
    double VYMERA = 0;
};

// KnAreaRows reads these columns by position, so a column added, removed or moved here must be
// followed there.
constexpr const char* const KnAreaQuery =
    "SELECT PAR.KATUZE_KOD as KU,PAR.ZDPAZE_KOD as ZDP,PAR.DRUH_CISLOVANI_PAR as PARSKUP,\n"
    "KMENOVE_CISLO_PAR as PARCIS,PODDELENI_CISLA_PAR as PARPOD,DIL_PARCELY as PARDIL,\n"
    "PAR.VYMERA_PARCELY as VYMERA,PAR.KATUZE_KOD_PUV as KU_P,PAR.DRUPOZ_KOD as DRUHPOZ\n"
    "FROM PAR\n"
    "WHERE PAR.STAV_DAT<1\n"
    "ORDER BY PAR.KATUZE_KOD,PAR.ZDPAZE_KOD,PAR.DRUH_CISLOVANI_PAR,PAR.KMENOVE_CISLO_PAR, PAR.PODDELENI_CISLA_PAR;";

std::vector<TAreaRow> KnAreaRows(platform::TDbConnection& db) {
    std::vector<TAreaRow> rows;
    platform::TDbStatement s = db.Prepare(KnAreaQuery);
    while (s.Step()) {
        TAreaRow r;
        r.KU = int32_t(s.ColumnInt64(0));
        r.ZDP = int32_t(s.ColumnInt64(1));
        r.SK = int32_t(s.ColumnInt64(2));
        r.PC = int32_t(s.ColumnInt64(3));
        r.POD = int32_t(s.ColumnInt64(4));
        r.DIL = int32_t(s.ColumnInt64(5));
        r.VYMERA = s.ColumnDouble(6);
        // Column 7, KU_P, is passed over, so the land kind comes from column 8.
        r.DRUHPOZ = int32_t(s.ColumnInt64(8));
        rows.push_back(r);
    }
    return rows;
}

// The register's parcel group as numbering kind and former registration: 3 the real-estate register's
// land parcels, 4 and 5 the land register's, 6 and 7 a geometric plan's, 8 and 9 the land register's
// again; other groups are the kind itself.
void RegisterGroup(TAreaRow& r) {
    struct TGroup {
        int32_t Sk, Zdp;
    };
    // Indexed by the group minus 3: group 3 gives kind 2 and registration 3, group 8 gives kind 1
    // and registration 4.
    static constexpr TGroup groups[] = {{2, 3}, {1, 4}, {2, 4}, {1, 6}, {2, 6}, {1, 4}, {2, 4}};
    if (r.SK >= 3 && r.SK <= 9) {
        // The registration is written first because SK is both the index and the next target.
        // Group 5 gives ZDP 4 and then SK 2; in the other order the second look-up would use 2 - 3
        // = -1.
        r.ZDP = groups[r.SK - 3].Zdp;
        r.SK = groups[r.SK - 3].Sk;
    }
}

// The rows of the register's parcel table (a plain file name in the database's folder) of the
// territory, each group translated; none for a name with folder parts.
std::vector<TAreaRow> RegisterAreaRows(const TDbParc1RecN& db, int32_t ku) {
    std::vector<TAreaRow> rows;
    if (db.jmtb.empty() || platform::ExtractFileName(db.jmtb) != db.jmtb || db.jmtb.find('\\') != std::string::npos ||
        db.jmtb == "." || db.jmtb == "..")
        return rows;
    // With no folder given, the bare table name is opened as it stands.
    const std::string file = (db.jmdb.empty() ? "" : platform::IncludeTrailingPathDelimiter(db.jmdb)) + db.jmtb;
    const platform::TDbfTable t(file);
    const int32_t fSk = t.FieldIndex("PARSKUP"), fPc = t.FieldIndex("PARCIS"), fPod = t.FieldIndex("PARPOD");
    const int32_t fDil = t.FieldIndex("PARDIL"), fDp = t.FieldIndex("DRUHPOZ"), fVym = t.FieldIndex("VYMERA");
    // A field the table lacks, or a value that is not a number, reads as 0, so a table without
    // DRUHPOZ still yields rows, with their areas under land kind 0.
    auto number = [&t](uint32_t rec, int32_t f) {
        double v = 0;
        return f >= 0 && t.AsNumber(rec, f, v) ? v : 0.0;
    };
    for (uint32_t rec = 0; rec < t.RecordCount(); ++rec) {
        // A DBF file keeps deleted records, only marked, until it is packed; without this test
        // their areas would be summed too.
        if (t.Deleted(rec))
            continue;
        TAreaRow r;
        // The territory is not read from the table: each row takes the one passed in, which
        // completes its key for the match with the selection.
        r.KU = ku;
        r.SK = int32_t(number(rec, fSk));
        r.PC = int32_t(number(rec, fPc));
        r.POD = int32_t(number(rec, fPod));
        r.DIL = int32_t(number(rec, fDil));
        r.DRUHPOZ = int32_t(number(rec, fDp));
        r.VYMERA = number(rec, fVym);
        RegisterGroup(r);
        rows.push_back(r);
    }
    return rows;
}

// The counts and areas of a territory by land kind 0..99, and in all.
struct TKuSum {
    // Indexed by land kind, each pair holding a count and an area. A kind outside 0..99 goes into
    // Count and Area only, so the kinds may add up to less than the whole.
    std::array<std::pair<int32_t, double>, 100> Kinds{};
    int32_t Count = 0;
    double Area = 0;
};

// The result is cut at 127 characters, so this is for short lines only. The values are passed by
// value, which lets fields of packed records be handed over, and their types must match the format
// as for printf.
std::string Formatted(const char* format, auto... values) {
    char buf[128];
    std::snprintf(buf, sizeof buf, format, values...);
    return buf;
}

// The selected parcel's number as the geometric plan's list of affected parcels writes it.
std::string AffectedText(const TParCisVFKA& v) {
    // The unset state is compared as a whole value before the single text bit is tested. A plain
    // number 123 with subdivision 4 becomes "123/4", without one "123"; with registration zdp_PK
    // the first is returned as "PK 123/4".
    std::string s;
    if (v.Cflag4 == ParcUnset)
        s = "...";
    else if (v.Cflag4 & cf_Text)
        s = v.ADil().Str();
    else
        s = std::to_string(v.PC) + (v.POD != 0 ? "/" + std::to_string(v.POD) : "");
    switch (v.ZDP) {
    case zdp_EN:
        return "EN " + s;
    case zdp_PK:
        return "PK " + s;
    case zdp_GP:
        return "GP " + s;
    default:
        return s;
    }
}

// The semicolon goes in only once there is text before it: "a" and "b" give "a;b", and an empty
// first item leaves no leading semicolon.
std::string Joined(const std::vector<std::string>& items) {
    std::string s;
    for (const std::string& i : items)
        s += (s.empty() ? "" : ";") + i;
    return s;
}

void ToClipboard(const std::string& text) {
    // The status line shows the text even when no clipboard function is installed.
    MainPomPort().TmpStatus("Schránka:" + text);
    if (WorkGdsPorts().SetClipboardText)
        WorkGdsPorts().SetClipboardText(text);
}

// A text of the feature into the store: the feature current, its level, identifier and display header,
// shown with point numbers off and not only in the sketch.
void AddText(TAbstractRepos& r, TElemObj& el, uint16_t idf, const TDPoint& p, bool centrForm, double rot,
             const std::string& text, const TGdsTxParam& par) {
    // The feature stays current after the call; the previous one is not restored.
    r.SetaIDF(idf);
    TFeatureRec f;
    if (r.LFeaM)
        r.LFeaM->GetFeat(idf, f);
    // VlozParcelTexts passes the same element for one label after another, so it is set up anew
    // here, before the level, feature and text are filled in.
    el.InitObj(ToTypElem(2, 17));
    el.SetLvlEl(f.Lvl);
    el.SetIdfEl(idf);
    el.dh() = f.dh;
    el.SetJenNacrt(false);
    el.SetBezCisel(true);
    el.SetText(p, par, text, rot, centrForm);
    el.ElStat |= esSize;
    // A reused element must not carry the number of an earlier text into AddObj.
    el.ElInd = 0;
    r.AddObj(el);
}

// The text parameters of a label of the feature beside a centroid: the feature's font, sizes and
// display header with the justification and frame given.
TGdsTxParam LabelParams(TAbstractRepos& r, uint16_t idf, uint16_t fc, uint8_t ram, uint8_t ramColor) {
    // The feature's values are fetched first and the three given ones written over them; the other
    // way round the feature would win.
    TGdsTxParam p;
    r.GetTxtPar(idf, p);
    p.fc = fc;
    p.TypRam = ram;
    p.ColRam = ramColor;
    return p;
}

// A successful search makes the found feature the current one, and its identifier is read from
// there; 0 means that no feature has the name.
uint16_t FeatureOfName(TAbstractRepos& r, std::string_view name) {
    return r.FeatGotoName(name) ? r.aIDF() : 0;
}

} // namespace

// The window is made on the first call with create set and kept in FVybParCis, which owns it;
// callers get a plain pointer. Without create the result is null until the window exists. The
// drawing is bound to it once, at creation.
TAppWindow* TGdsPoly::VybParCis(bool create) {
    if (!FVybParCis && create) {
        FVybParCis = WorkNewWindow(TWinClass::TFVybParCis);
        if (auto* gw = dynamic_cast<TGdsBoundWindow*>(FVybParCis.get()))
            gw->SetGDS(this);
    }
    return FVybParCis.get();
}

// Does not create the window, so null means there is no selection to work on. The list belongs to
// the window and is valid only as long as the window is.
THlParCis_N* TGdsPoly::SelectedParcels() const {
    auto* w = dynamic_cast<TVybParCisWindow*>(FVybParCis.get());
    return w ? &w->FHlParCisN() : nullptr;
}

// Writes the version into the centroids of the selected parcels and returns whether there was a
// change. Centroids that already have the value are neither rewritten nor counted, so a second
// call with the same value gives count 0 and false.
bool TGdsPoly::VybParCisSetProjPriznak(int32_t value, int32_t& count) {
    count = 0;
    THlParCis_N* sel = SelectedParcels();
    if (!sel || !FObj)
        return false;
    TAbstractRepos& r = *FObj;
    for (int32_t i = 0; i < sel->Count(); ++i) {
        const auto* rec = static_cast<const THlParCisRec_2*>(sel->GetRecPtr(i));
        // A selection record whose element cannot be reached is passed over without stopping the
        // rest.
        if (!r.GotoObj_(r.St, rec->ElInd1))
            continue;
        TElemObj& el = *r.St.ActObj;
        if (el.CentrVerze() == value)
            continue;
        el.SetCentrVerze(value);
        r.ReWriteElement_1(el, false);
        ++count;
    }
    return count > 0;
}

// Returns the total area and sets n to the number of database rows matched, which may differ from
// the number of parcels selected. On an early return the result and n are 0 and the list, if
// given, is empty.
double TGdsPoly::VybParCisSumDbArea(int32_t& n, std::vector<std::string>* DleDruhPoz) {
    n = 0;
    if (DleDruhPoz)
        DleDruhPoz->clear();
    THlParCis_N* sel = SelectedParcels();
    if (!sel || sel->Count() == 0 || !FObj || FObj->KnDbTyp() == 0)
        return 0;
    TAbstractRepos& r = *FObj;
    const int32_t kind = r.KnDbTyp();
    std::vector<TAreaRow> rows;
    if (kind == 1 || kind == 2) {
        // The rows get the territory of the drawing's header, so a selected parcel of another
        // territory finds no match here.
        rows = RegisterAreaRows(r.DbParc1R, r.Hdr0.KATUZE_KOD);
    } else {
        auto* link = dynamic_cast<TCadastralLink*>(r.AdoLnk);
        platform::TDbConnection* db = link ? link->Connection() : nullptr;
        if (!db)
            return 0;
        rows = KnAreaRows(*db);
    }
    // The first selection record of each number and numbering kind.
    using TKey = std::tuple<int32_t, int32_t, int32_t, int32_t, int32_t, int32_t>;
    // A set, so a parcel selected twice is summed once.
    std::set<TKey> selected;
    for (int32_t i = 0; i < sel->Count(); ++i) {
        const TParCisVFKA& v = static_cast<const THlParCisRec_2*>(sel->GetRecPtr(i))->ciV;
        selected.emplace(int32_t(v.KU), int32_t(v.ZDP), int32_t(v.PC), int32_t(v.POD), int32_t(v.DIL),
                         int32_t(v.SK12)); // copies: the record is packed
    }
    std::map<int32_t, TKuSum> sums;
    double total = 0;
    for (const TAreaRow& row : rows) {
        const int32_t sk = row.ZDP == 0 && row.DRUHPOZ == 13 ? 1 : row.SK; // built-up area: a building parcel
        // The six numbers must stand in the same order as in the emplace above; they have one
        // type, so the compiler would not notice a swap.
        if (!selected.count({row.KU, row.ZDP, row.PC, row.POD, row.DIL, sk}))
            continue;
        ++n;
        total += row.VYMERA;
        TKuSum& s = sums[row.KU];
        ++s.Count;
        s.Area += row.VYMERA;
        // The range is checked before the kind becomes an index; the row has already been added to
        // the totals.
        if (row.DRUHPOZ >= 0 && row.DRUHPOZ < 100) {
            ++s.Kinds[size_t(row.DRUHPOZ)].first;
            s.Kinds[size_t(row.DRUHPOZ)].second += row.VYMERA;
        }
    }
    if (DleDruhPoz) {
        // The map gives the territories in ascending order. Two parcels of kind 13 with 350 m2 in
        // all make the line "13     2x      350 m2".
        for (const auto& [ku, s] : sums) {
            DleDruhPoz->push_back("KU=" + std::to_string(ku));
            for (int32_t k = 0; k < 100; ++k)
                if (s.Kinds[size_t(k)].first > 0)
                    DleDruhPoz->push_back(Formatted("%2d %5dx %8.0f m2", k, s.Kinds[size_t(k)].first,
                                                    s.Kinds[size_t(k)].second));
            DleDruhPoz->push_back(Formatted("KU %5dx %8.0f m2", s.Count, s.Area));
            DleDruhPoz->push_back("----------------------");
        }
        // This line is written even when no row matched, so a database that was read without a
        // match still reports "Celkem 0x  0 m2".
        DleDruhPoz->push_back(Formatted("Celkem %dx  %0.0f m2", n, total));
    }
    return total;
}

void TGdsPoly::DotceneProGP() {
    THlParCis_N* sel = SelectedParcels();
    if (!sel)
        return;
    // The texts keep the order of the selection, and a parcel listed twice is written twice.
    std::vector<std::string> texts;
    for (int32_t i = 0; i < sel->Count(); ++i)
        texts.push_back(AffectedText(static_cast<const THlParCisRec_2*>(sel->GetRecPtr(i))->ciV));
    ToClipboard(Joined(texts));
}

void TGdsPoly::VybParToMapListy() {
    THlParCis_N* sel = SelectedParcels();
    if (!sel || !FObj)
        return;
    TAbstractRepos& r = *FObj;
    const auto& nazev = WorkGdsPorts().MapSheets.NazevListuBodu;
    // A set, because many parcels lie on one sheet: each name appears once, in sorted order.
    std::set<std::string> sheets;
    // Without an installed naming function the loop does not run and the "nothing found" text
    // below is what reaches the clipboard.
    for (int32_t i = 0; i < sel->Count() && nazev; ++i) {
        if (!r.GotoObj_(r.wSt, static_cast<const THlParCisRec_2*>(sel->GetRecPtr(i))->ElInd1))
            continue;
        std::string s = nazev(r.wSt.ActObj->XYD());
        // Quotes go before the insertion, so that a name with them and the same name without them
        // count as one sheet.
        std::erase(s, '"');
        if (!s.empty())
            sheets.insert(s);
    }
    ToClipboard(sheets.empty() ? std::string("Žádný mapový list nenalezen")
                               : Joined(std::vector<std::string>(sheets.begin(), sheets.end())));
}

void TGdsPoly::VybParNahlizeniKN() {
    THlParCis_N* sel = SelectedParcels();
    if (!sel)
        return;
    TFWebBrow08* w = WebBrow08();
    platform::MessageBus().processPendingMessages();
    if (!w)
        return;
    const THourGlass wait;
    // Marks the batch as running for the life of this object. The destructor ends it on each way
    // out of the loop, the break included, and closes the window only if the service is flagged as
    // available.
    struct TBatch {
        TFWebBrow08& W;
        explicit TBatch(TFWebBrow08& w) : W(w) { W.JedeDavka = true; }
        ~TBatch() {
            W.JedeDavka = false;
            if (MainPomPort().CuzkDostupny)
                W.Close();
        }
    } batch(*w);
    // Records with territory 0 are skipped before the comparison, so the first valid parcel always
    // differs from this value and sets the territory.
    int32_t ku = 0;
    bool dvoji = true;
    for (int32_t i = 0; i < sel->Count(); ++i) {
        auto* rec = static_cast<THlParCisRec_2*>(sel->GetRecPtr(i));
        // A reference into the selection list: the change of SK12 from 1 to 2 below stays in the
        // list after the run.
        TParCisVFKA& v = rec->ciV;
        if (v.KU == 0) {
            MainPomPort().AddPrn(1, Formatted("Parcela %d %5d/%3d nemá platné KU", int(v.SK12), v.PC, int(v.POD)));
            continue;
        }
        // Compared with the previous valid record only, so territories in the order A, A, B, A are
        // set three times; a list grouped by territory needs the fewest calls.
        if (v.KU != ku) {
            ku = v.KU;
            int32_t serial = 0;
            // Falls back to single numbering for each new territory, and stays so when no
            // SetKATUZE function is installed.
            dvoji = false;
            if (const auto& setKu = WorkGdsPorts().Import.SetKATUZE)
                setKu(ku, dvoji, serial);
        }
        // Without double numbering the territory's building parcels are numbered as land parcels.
        if (v.SK12 == 1 && !dvoji)
            v.SK12 = 2;
        const std::string text = w->SetNahlizeniDoKnCuzk(v.KU, v.SK12, v.PC, v.POD, v.ZDP, v.KU_P, true);
        // Tested right after the look-up and before the result is used, so an interrupted look-up
        // adds no record.
        if (w->Preruseno())
            break;
        if (w->LabErr().empty() && !text.empty())
            if (TFKnCuCSV* list = KnCuCSV())
                list->AddRec();
        // Lets the windows handle their events between look-ups, so that the user can interrupt a
        // long batch.
        platform::PumpEvents();
    }
}

// Fills the sheet numbers of the parcel table in memory from the cadastral database. Rows without
// a positive TEL_ID keep the LV they have, and without a link or a table the call does nothing.
void TGdsPoly::LvTo_eIndPC() {
    auto* link = FObj ? dynamic_cast<TCadastralLink*>(FObj->AdoLnk) : nullptr;
    if (!link || !FObj->MemParQyd)
        return;
    TMemRec& t = *FObj->MemParQyd;
    for (int32_t i = 0; i < t.Count(); ++i) {
        auto* rec = static_cast<TMemParQydRec*>(t.GetRecPtr(i));
        if (rec->TEL_ID > 0)
            rec->LV = link->TEL_IdToLV(rec->TEL_ID);
    }
}

// Puts a text beside each suitable parcel centroid: the ownership sheet number when lv is true,
// the database area when it is false. Sheet numbers need a database, so lv with kind 0 ends at
// once.
void TGdsPoly::VlozParcelTexts(bool lv) {
    if (!FObj)
        return;
    TAbstractRepos& r = *FObj;
    const int32_t kind = r.KnDbTyp();
    if (lv && kind == 0)
        return;
    // The centroid index and the parcel table must both stand before the loop, which walks the
    // first and searches the second.
    r.CreateCentrIdx();
    if (!r.Init_eIndPC() || !r.CentrId)
        return;
    // For kinds 1 and 2 the sheet numbers already in the table are used; for the others they are
    // fetched now, before the loop reads them.
    if (lv && kind != 1 && kind != 2)
        LvTo_eIndPC();
    const uint16_t idfVymera = lv ? 0 : FeatureOfName(r, "Výměra");
    const uint16_t idfKN = lv ? FeatureOfName(r, "Popis LV KN") : 0;
    const uint16_t idfZE = lv ? FeatureOfName(r, "Popis LV ZE") : 0;
    TMemRec& parcels = *r.MemParQyd;
    // The search key below has only its element number filled in, so the table must be compared by
    // that number before the first BinSearch.
    parcels.SetComp(MethodComp(r, &TAbstractRepos::CompMemParEl_Ind));
    TElemObj el(&r, ToTypElem(2, 17));
    const THourGlass wait;
    TCentrIndex& index = *r.CentrId;
    for (int32_t i = 0; i < index.Count(); ++i) {
        // This and the parcel record below are copies, so they keep their values while AddText
        // adds elements to the store.
        const TCentrIndex2 c = *index.GetRecPtr(i);
        if (c.ind <= 0 || (c.ccN.Cflag4 & 1))
            continue;
        TMemParQydRec key;
        key.El_Ind = c.ind;
        if (!parcels.BinSearch(&key))
            continue;
        const TMemParQydRec p = *static_cast<const TMemParQydRec*>(parcels.GetRecPtr(parcels.FindInd()));
        // A sheet number or area of 0 or less gets no text, and the centroid is looked up only
        // when there is something to write.
        if ((lv ? p.LV : p.VYMERA_PARCELY) <= 0 || !r.GotoObj_(r.wSt, c.ind))
            continue;
        const TElemObj& centroid = *r.wSt.ActObj;
        // Beside an arrow the text stands closer.
        const TDPoint at{centroid.XYD().X + ((c.ccN.Cflag4 & cf_Sipka) ? 0.5 : 2.0), centroid.XYD().Y};
        if (!lv) {
            AddText(r, el, idfVymera, at, false, 0, std::to_string(p.VYMERA_PARCELY), LabelParams(r, idfVymera, 144, 0, 0));
            continue;
        }
        // The last two decimal digits decide: 12302 ends in 2 and takes the KN feature, 12341 ends
        // in 41 and takes the ZE one.
        const uint16_t idf = c.ccN.KuZdpSk % 100 > 2 ? idfZE : idfKN;
        // A building on another ownership sheet gets the coloured frame.
        const bool jineLV = p.BudLV != 0 && p.BudLV != p.LV;
        // Frame type 137 with colour 14 marks the differing sheet, otherwise type 129 with colour
        // 0. A BudLV of 0 does not count as differing.
        AddText(r, el, idf, at, false, 0, std::to_string(p.LV),
                LabelParams(r, idf, 0, jineLV ? 137 : 129, jineLV ? 14 : 0));
    }
}

void TGdsPoly::VlozVymerSPI() {
    VlozParcelTexts(false);
}

void TGdsPoly::VlozCislaLV() {
    VlozParcelTexts(true);
}

// Unlike the labels above, the text parameters are the caller's own and are not taken from the
// feature. Feature 0 is refused.
void TGdsPoly::VlozNovyText(uint16_t idf, const TDPoint& p, bool centrForm, double rot, const std::string& text,
                            const TGdsTxParam& par) {
    if (idf == 0 || !FObj)
        return;
    TElemObj el(FObj.get(), ToTypElem(2, 17));
    AddText(*FObj, el, idf, p, centrForm, rot, text, par);
}

} // namespace tarvo
