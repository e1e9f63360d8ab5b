// The real-estate register: the selected parcels of the work database's title deeds, one run per
// territory and LV, written through the template's rows; and the committee's files.
#include "consolidation/PozuXlsF.h"

#include "cadastre/db/DmKnA.h"
#include "cadastre/register/LyxDm.h" // DmLyx
#include "foundation/DMemRec_ParCis.h"
#include "foundation/DSysUtil_HourGlass.h"
#include "foundation/DSysUtil_Text.h" // TrimA
#include "platform/AnsiCodec.h"
#include "platform/DataSet.h" // TDisableControlsGuard
#include "platform/Files.h"
#include "platform/Exception.h"
#include "platform/Format.h"
#include "platform/Path.h"
#include "platform/Utf8.h"
#include "platform/xlsx/Xlsx.h"
#include "store/DWorkObj_Repos.h" // CompMemParQydLV
#include "workdrawing/DWorkGds.h"

#include <algorithm>

namespace tarvo {

namespace {

constexpr size_t MaxKomiseBytes = 1 << 20;
constexpr const char* Overeno = "Totožnost ověřena podle";

std::string Cut(const std::string& s, size_t n) {
    return platform::Utf8Left(s, n);
}

} // namespace

// Splits at the first equals sign only, so "a=b=c" gives "a" and "b=c". A line without the sign
// becomes the key as a whole, with an empty value.
std::pair<std::string, std::string> KomiseRow(const std::string& line) {
    const size_t eq = line.find('=');
    return {line.substr(0, eq), eq == std::string::npos ? std::string() : line.substr(eq + 1)};
}

// Reverses KomiseRow for a key that holds no equals sign. A row read from a bare "abc" comes back
// as "abc=", which reads as the same pair.
std::string KomiseLine(const std::pair<std::string, std::string>& row) {
    return row.first + "=" + row.second;
}

// Returns the rows in file order, with duplicates kept. The order matters because KomiseBlock
// picks members by position and not by key.
TKomise NactiKomisi(const std::string& fileName) {
    std::string bytes = platform::ReadWholeFile(fileName, MaxKomiseBytes);
    // A UTF-8 byte order mark decides the encoding. With it the three bytes are dropped and the
    // rest is used as it stands; without it the bytes are converted from ANSI, so the rows hold
    // UTF-8 either way.
    if (bytes.starts_with("\xEF\xBB\xBF"))
        bytes.erase(0, 3);
    else
        bytes = platform::AnsiCodec().ToUtf8(bytes);
    TKomise rows;
    size_t from = 0;
    while (from < bytes.size()) {
        size_t end = bytes.find('\n', from);
        if (end == std::string::npos)
            end = bytes.size();
        std::string line = bytes.substr(from, end - from);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // Steps over the newline. When the last line has none, end equals the size and from moves
        // past it, which ends the loop.
        from = end + 1;
        if (!line.empty())
            rows.push_back(KomiseRow(line));
    }
    return rows;
}

// Writes ANSI without a byte order mark, so NactiKomisi reads it back through its codec branch.
// Keys and values must not contain line breaks, as a break would split the row on reading.
void UlozKomisi(const std::string& fileName, const TKomise& rows) {
    std::string text;
    for (const auto& row : rows)
        text += KomiseLine(row) + "\r\n";
    platform::WriteFileAtomic(fileName, platform::AnsiCodec().FromUtf8(text));
}

// Compares only the number: all text after the first underscore of the sheet name against the part
// between the first and second underscores of each sketch. "A_12" thus matches "B_12_700100". A
// name without a number returns true without looking at the sketches.
bool TPozUprXls::SketchExists(const std::string& sheetName) const {
    const size_t u = sheetName.find('_');
    const std::string number = u == std::string::npos ? std::string() : sheetName.substr(u + 1);
    if (number.empty())
        return true;
    for (const std::string& s : ListSketches()) {
        const size_t a = s.find('_');
        if (a == std::string::npos)
            continue;
        const size_t b = s.find('_', a + 1);
        if (platform::SameTextUtf8(s.substr(a + 1, b == std::string::npos ? std::string::npos : b - a - 1),
                                   number))
            return true;
    }
    return false;
}

// Does nothing without a selection. Any failure in the run is rethrown to the caller after the
// workbook has been put back.
void TPozUprXls::WriteRegister() {
    THlParCis_N* selection = Selection();
    TDmKnAdo* dm = &WorkDm();
    if (!selection)
        return;
    const THourGlass wait;
    try {
        WriteRegisterOf(*dm, *selection);
    } catch (...) {
        // The workbook in memory goes back to the file's, so that nothing of the failed run is kept.
        ReleaseOutput();
        if (platform::FileExists(SaveName)) {
            try {
                Output().Open(SaveName);
                FFresh = false;
            } catch (const platform::Exception&) {
                // A failed reopening is swallowed here so that the throw below still reports the
                // first error and not this one. The output is then left released and marked as not
                // open.
                ReleaseOutput();
                isOpen = 0;
            }
        }
        throw;
    }
}

// Gathers rows into MemParQyd, brings them into territory and LV order, then walks them in runs.
// Each change of territory closes the previous sheet with the committee block and starts a new
// sheet.
void TPozUprXls::WriteRegisterOf(TDmKnAdo& dm, THlParCis_N& selection) {
    MBud.clear();
    int32_t count = 0;
    bool resort = false;
    // The result is not tested, because the second query below can still supply parcels when the
    // first supplies none.
    SelectListedParcels(selection, count, false, resort);
    // Then the parcels without an LV of their own under a building with one.
    if (dm.SelWorkSoupisPar_NeLvBud()) {
        const THlParCisSorted selected(selection);
        TMemParQydRec r;
        for (; dm.GetSelWorkSoupisPar(r); dm.PaQuery.Next())
            TakeListedParcel(selected, r, false, count, resort);
        // The list of parcels not found was made before the second query marked its entries, so it
        // is built again.
        CollectNotFound(selection);
    }
    std::vector<TMemParQydRec>& rows = MemParQyd;
    // TakeListedParcel puts the row for a building's LV right beside its parcel, away from the
    // other rows of that LV. Without this sort the run loop would meet one LV in several pieces
    // and write its heading more than once.
    if (resort && FGDS && FGDS->Repos()) {
        const TAbstractRepos& repos = *FGDS->Repos();
        std::stable_sort(rows.begin(), rows.end(), [&repos](const TMemParQydRec& a, const TMemParQydRec& b) {
            return repos.CompMemParQydLV(&a, &b) < 0;
        });
    }
    const platform::TDisableControlsGuard quietVla(dm.QVLA), quietOpSub(dm.QOpSubL), quietPar(dm.QPAR);
    bool started = false;
    int32_t ku = -1234321;
    for (size_t i = 0; i < rows.size();) {
        size_t end = i + 1;
        // A run is formed of neighbouring rows only, so the loop relies on the order made above.
        // The end index is exclusive.
        while (end < rows.size() && rows[end].ccV.KU == rows[i].ccV.KU && rows[end].LV == rows[i].LV)
            ++end;
        if (rows[i].ccV.KU != ku) {
            // The committee block belongs at the foot of the finished sheet, so it must be written
            // before StartTerritory adds the next one.
            if (started)
                KomiseBlock();
            ku = rows[i].ccV.KU;
            StartTerritory(dm, ku);
            started = true;
        }
        MBud.clear();
        // The pointers go straight into MemParQyd, so nothing called from FinishRun may add to or
        // reorder that vector.
        FinishRun(dm, rows.data() + i, rows.data() + end);
        i = end;
    }
    if (started)
        KomiseBlock();
    // When no parcel was taken, no sheet was started and the file on disk is left as it was.
    if (HasOutput() && started)
        Output().Save(SaveName);
}

// The three names are read without arguments, so Ident_KU has to come first to set the territory
// they refer to. WriteOwners uses this too.
void TPozUprXls::SetTerritory(TDmKnAdo& dm, int32_t ku) {
    dm.Ident_KU(std::to_string(ku));
    s_KU = dm.KuCisNazev();
    s_OK = dm.OkrCisNazev();
    s_OB = dm.ObecCisNazev();
}

void TPozUprXls::StartTerritory(TDmKnAdo& dm, int32_t ku) {
    SetTerritory(dm, ku);
    // The territory code is appended only when several territories were selected. With SketchSheet
    // "A_3" and territory 700100 the name is "A_3_700100", and the 3 still lies between the first
    // two underscores, where SketchExists looks for it.
    AddSheetFromTemplate(KULIST.size() > 1 ? SketchSheet + platform::Format("_%d", {ku}) : SketchSheet);
    PutRow("$_0_H_1", {{"$KATUZE_H", s_KU}, {"$OKRES_H", s_OK}, {"$OBEC_H", s_OB}});
    PutRow("$_0_H_2", {{"$NACRT_H", s_Na}, {"$DATKEDNI_H", s_DA}, {"$STR_H", 1.0}});
}

// Expects a non-empty range whose rows share territory and LV, since the LV number and TEL_ID are
// taken from the first row for all. Parcel rows are written at once, while buildings are collected
// in MBud and follow them; the owners come last.
void TPozUprXls::FinishRun(TDmKnAdo& dm, const TMemParQydRec* first, const TMemParQydRec* end) {
    PutRow("$_LV_H", {{"$LVCIS_H", double(first->LV)}});
    bool paHead = false;
    const std::string tel = std::to_string(first->TEL_ID);
    for (const TMemParQydRec* p = first; p != end; ++p) {
        const TMemParQydRec& r = *p;
        const std::string pc = ParcelNumberText(r, false);
        std::string use = DmLyx().ZPVYPO_Zkr(r.ZPVYPA_KOD);
        // A building on another LV replaces the parcel's use. A parcel on LV 10 with its building
        // on LV 25 shows "budova(LV25)".
        if (r.BudLV > 0 && r.BUD_ID != 0 && r.LV != r.BudLV)
            use = platform::Format("budova(LV%d)", {r.BudLV});
        const std::string ochr = dm.SelRZO_PAR(std::to_string(r.ID_PAR)) ? FieldText(dm.QRZO, "NAZEV") : "";
        const std::string omez = dm.SelJPV_C(r.ID_PAR) ? FieldText(dm.QJpvL, "NAZEV") : "";
        const uint8_t zdp = r.ccV.ZDP;
        std::string typ = ZdpText(zdp, "");
        if (r.ccV.KU_P != 0)
            typ += platform::Format(" - původní KU=%d", {r.ccV.KU_P});
        // A negative BudLV marks the extra row made by TakeListedParcel for the building's LV. It
        // gets no parcel line, and a run made of such rows alone gets no parcel heading either.
        if (r.BudLV >= 0) {
            if (!paHead) {
                PutRow("$_PA_H");
                paHead = true;
            }
            PutRow("$_PA_L_1", {{"$PARCIS_H", pc},
                                {"$VYMERA_H", std::to_string(r.VYMERA_PARCELY)},
                                {"$DRUPOZ_H", DmLyx().DruPoz_Zkr(r.DRUPOZ_KOD)},
                                {"$PARVYUZ_H", use},
                                {"$PAROCHR_H", ochr},
                                {"$PAROMEZ_H", omez}});
            PutRow("$_PA_L_2", {{"$PARTYP_H", typ}});
        }
        // Lists the building only under its own LV. For parcel LV 10 and building LV 25, the row
        // with LV 10 and BudLV 25 stops here, while its counterpart with LV 25 and BudLV -10 goes
        // on.
        if (r.BUD_ID == 0 || (r.BudLV != r.LV && r.BudLV >= 0))
            continue;
        TxlsPomBudInfo b;
        b.Bud_ID = r.BUD_ID;
        b.BudPar = Cut(pc, 23);
        // If the building is not found, its entry is still added, with only the id and parcel
        // number filled.
        if (dm.SelBudInfo(r.BUD_ID)) {
            const platform::TDbDataSet& q = dm.QBudL;
            // Turns the sign back to name the parcel's LV: -10 gives "(LV10)". The special value
            // for a parcel without an LV gives "(LV0)".
            if (r.BudLV < 0)
                b.BudParLV = platform::Format("(LV%d)", {r.BudLV == NoLvOfBuildingParcel ? 0 : -r.BudLV});
            b.BUD_LV = q.Fld("BUDLV").AsInteger();
            const std::string caob = FieldText(q, "CAOB");
            b.BUDCIS = Cut(
                caob + (caob.empty() ? "" : ",") + FieldText(q, "ZKCPCE") + " " + FieldText(q, "CPCE"), 79);
            b.BUDTYP = Cut(FieldText(q, "NAZEV"), 79);
            b.BUDVYUZ = FieldText(q, "ZKRATKA");
            if (r.LV != b.BUD_LV)
                b.BUDVYUZ = platform::Format("%s(LV%d)", {b.BUDVYUZ, b.BUD_LV});
            b.BUDVYUZ = Cut(b.BUDVYUZ, 79);
            if (dm.SelJPVBUD_C(r.BUD_ID))
                b.BUDOMEZ = Cut(FieldText(dm.QJpvL, "NAZEV"), 79);
            if (dm.SelRZO_BUD(std::to_string(r.BUD_ID)))
                b.BUDOCHR = Cut(FieldText(dm.QRZO, "NAZEV"), 79);
        }
        MBud.push_back(std::move(b));
    }
    // The building lines depend on their heading: if PutRow returns false for it, they are all
    // skipped.
    if (!MBud.empty() && PutRow("$_BU_H"))
        for (const TxlsPomBudInfo& b : MBud) {
            PutRow("$_BU_L_1", {{"$BUDCIS_H", b.BUDCIS},
                                {"$BUDTYP_H", b.BUDTYP},
                                {"$BUDPAR_H", b.BudPar},
                                {"$BUDVYUZ_H", b.BUDVYUZ},
                                {"$BUDOMEZ_H", b.BUDOMEZ},
                                {"$BUDOCHR_H", b.BUDOCHR}});
            PutRow("$_BU_L_2", {{"$BUDPARLV_H", b.BudParLV}});
        }
    PutRow("$_VL_H_1");
    PutRow("$_VL_H_2");
    // Both owner headings are already written at this point, so an LV without owners still shows
    // them.
    if (dm.PripravVlast(tel) <= 0)
        return;
    platform::TDbQuery& v = dm.QVLA;
    for (v.First(); !v.Eof(); v.Next()) {
        TMOpSubRec o;
        dm.PripravOPSUB(FieldText(v, "OPSUB_ID"), o, 194);
        const bool bsm = o.ot == "BSM";
        // For a "BSM" pair the name comes from the joint record, but address and identifier come
        // from the first partner. The second partner adds only an identifier, on the next row.
        const TMOpSubRec1& a = bsm ? o.O_1 : o.O;
        PutRow("$_VL_L_1",
               {{"$VLVZTAH_H", FieldText(v, "NAZEV")},
                {"$OPSUB1_H", o.O.Naz.Nazev.str() + ", " + a.Adr.Adresa.str()},
                {"$IDENT1_H", a.Ide.str()},
                {"$PODIL_H", FieldText(v, "PODIL_CITATEL") + "/" + FieldText(v, "PODIL_JMENOVATEL")}});
        const std::string adresa2 = a.Adr.PSC.str() + " " + a.Adr.Obe.str() + " " + a.Adr.Sta.str();
        if (bsm) {
            PutRow("$_VL_L_2", {{"$OPSUB2_H", adresa2}, {"$IDENT2_H", o.O_2.Ide.str()}});
            PutRow("$_VL_L_3", {{"$OVERDLE2_H", Overeno}});
        } else {
            PutRow("$_VL_L_2", {{"$OPSUB2_H", adresa2}, {"$OVERDLE1_H", Overeno}});
        }
    }
}

// Takes members by position: the first three go to fixed places in two rows, which are written
// even for an empty committee. Later members get a row each, and those with an empty value are
// left out.
void TPozUprXls::KomiseBlock() {
    const auto name = [this](size_t i) { return Komise[i].second; };
    std::vector<TPuField> k1;
    if (Komise.size() > 0)
        k1.emplace_back("$KOMPRED_H", name(0));
    if (Komise.size() > 1)
        k1.emplace_back("$KOMCLEN1_H", name(1));
    PutRow("$_K_1", k1);
    std::vector<TPuField> k2;
    if (Komise.size() > 2)
        k2.emplace_back("$KOMCLEN2_H", name(2));
    PutRow("$_K_2", k2);
    for (size_t i = 3; i < Komise.size(); ++i)
        if (!name(i).empty())
            PutRow("$_K_3", {{"$KOMCLEN3_H", name(i)}});
}

} // namespace tarvo
