// The owner registers: the owners of the listed parcels' title deeds, one row each with their title
// deeds and parcels, per territory or for all together; and the selection of the listed parcels they and
// the register read.
#include "consolidation/PozuXlsF_Vlastnici.h"

#include "cadastre/db/DmKnA.h"
#include "consolidation/PozuXlsF.h"
#include "foundation/DMemRec.h"
#include "foundation/DMemRec_ParCis.h"
#include "foundation/DSysUtil_Compare.h" // UserCollator
#include "foundation/DSysUtil_HourGlass.h"
#include "foundation/DSysUtil_Text.h" // TrimA
#include "platform/DataSet.h"         // TDisableControlsGuard
#include "platform/Format.h"
#include "platform/Path.h"
#include "platform/xlsx/Xlsx.h"
#include "printing/XlsFit.h"
#include "printing/XlsJxMacro.h"
#include "store/DWorkObj_Repos.h" // CompMemParQyd
#include "workdrawing/DWorkGds.h"
#include "workdrawing/DWorkGds_Windows.h" // TVybParCisWindow
#include "workdrawing/MainPomPort.h"

#include <algorithm>
#include <cctype>
#include <set>

namespace tarvo {

namespace {

// Start value for the current territory in OwnerRegisters, meant to differ from the first
// parcel's. In the undivided register it is never replaced, and WriteOwners then ignores it.
constexpr int32_t NoArea = -1234321;
constexpr const char* AddressTemplate = "VytycProt_A";
constexpr uint16_t OwnerMob = mobSurnameFirst | mobTitles | mobAdrText;

// Texts in the user's order without regard to case, each once.
struct TUserLess {
    bool operator()(const std::string& a, const std::string& b) const {
        return UserCollator().CompareW(a, b) < 0;
    }
};
using TSortedTexts = std::set<std::string, TUserLess>;

// The set has already removed duplicates and fixed the order; the separator goes only between
// texts.
std::string Joined(const TSortedTexts& texts, const char* sep) {
    std::string s;
    for (const std::string& t : texts)
        s += (s.empty() ? "" : sep) + t;
    return s;
}

// Uses the two leading sort keys of WriteOwners, name and OPSUB_ID, so the records of one owner
// stand next to each other when it is applied.
bool SameOwner(const TxlsVlaPomRec& a, const TxlsVlaPomRec& b) {
    return a.vls.OPSUB_ID == b.vls.OPSUB_ID &&
           UserCollator().CompareW(a.vls.Naz.Nazev.str(), b.vls.Naz.Nazev.str()) == 0;
}

} // namespace

// Works on a Czech birth number with its slash, where women have 50 added to the month. The third
// character is thus 0 or 1 for "Pan" and 5 or more for "Paní": "760512/..." against "765512/...".
// An eight-digit company number fails the test and gets no salutation. The length test also keeps
// the index within the text.
std::string Osloveni(const std::string& ident) {
    const std::string id = TrimA(ident);
    if (id.size() < 10 || id.find('/') == std::string::npos)
        return {};
    return id[2] < '5' ? "Pan" : "Paní";
}

// Street and state bring their separator only when present. With ", " the result is "Dlouhá 5,
// 11000 Praha", or just "11000 Praha" without a street.
std::string OwnerAddress(const TMOpSubAdr1& a, const char* sep) {
    std::string s = a.Uli.str();
    if (!s.empty())
        s += sep;
    s += a.PSC.str() + " " + a.Obe.str();
    if (!a.Sta.empty())
        s += sep + a.Sta.str();
    return s;
}

bool IsCeskaRepublika(const std::string& name) {
    static const std::string state = "Česká republika";
    // The sizes must be equal before std::equal runs, as it takes no end for the second range and
    // would read past it.
    return name.size() == state.size() &&
           std::equal(name.begin(), name.end(), state.begin(), [](char a, char b) {
               // The cast is needed because UTF-8 bytes above 127 may be negative as char, and
               // tolower is undefined for such values.
               return std::tolower(static_cast<unsigned char>(a)) ==
                      std::tolower(static_cast<unsigned char>(b));
           });
}

// Adds a queried parcel to MemParQyd if it is on the list, and a second row when its building has
// a different LV. It also marks the list entries as found and keeps KULIST current, so
// CollectNotFound and StartTerritory depend on it.
void TPozUprXls::TakeListedParcel(const THlParCisSorted& listed, TMemParQydRec r, bool allListed,
                                  int32_t& count, bool& secondDeed) {
    TParCisVFKA key = r.ccV;
    // Only the search key is changed; the row keeps its original ccV.
    if (r.DRUPOZ_KOD == 13)
        key.SK12 = 1;
    const std::vector<THlParCisRec_2*> entries = listed.FindAll(key);
    // A parcel listed more than once is taken by its first entry with a drawing element.
    const auto drawn =
        std::find_if(entries.begin(), entries.end(), [](const THlParCisRec_2* e) { return e->ElInd1 > 0; });
    // A listed parcel without a drawing element is taken only with allListed. Otherwise it leaves
    // here unmarked and CollectNotFound reports it.
    if (drawn == entries.end() && !(allListed && !entries.empty()))
        return;
    r.QYD_ID = drawn != entries.end() ? (*drawn)->ElInd1 : entries.front()->ElInd1;
    // All duplicates are marked, not only the chosen one, or the rest would be reported as not
    // found.
    for (THlParCisRec_2* e : entries)
        e->FStav = 1;
    MemParQyd.push_back(r);
    // The second row stands for the building under its own LV. With parcel LV 10 and building LV
    // 25 it has LV 25, BudLV -10 and the building's TEL_ID, so FinishRun looks up the owners of LV
    // 25 for it.
    if (r.BudLV > 0 && r.BudLV != r.LV) {
        TMemParQydRec b = r;
        b.LV = r.BudLV;
        b.TEL_ID = r.BUD_TEL;
        // The negative sign is what FinishRun recognises. A parcel LV of 0 cannot carry a sign, so
        // a special value stands in, and that value must be negative as well.
        b.BudLV = r.LV != 0 ? -r.LV : NoLvOfBuildingParcel;
        MemParQyd.push_back(b);
        secondDeed = true;
    }
    const int32_t ku = r.ccV.KU; // the packed field by value
    // KULIST stays sorted and without duplicates, which binary_search requires. Inserting at
    // upper_bound keeps it so.
    if (!std::binary_search(KULIST.begin(), KULIST.end(), ku))
        KULIST.insert(std::upper_bound(KULIST.begin(), KULIST.end(), ku), ku);
    // Counts parcels, not rows: one with a second row still adds one.
    ++count;
}

// Starts from scratch on each call: the rows, territories, found marks and list of missing parcels
// are all reset first. If the query gives nothing it returns false with all of these empty, so
// nothing is reported as missing either. Otherwise it returns whether any parcel was taken.
bool TPozUprXls::SelectListedParcels(THlParCis_N& list, int32_t& count, bool allListed, bool& secondDeed) {
    TDmKnAdo& dm = WorkDm();
    NenalPC->Clear();
    list.ClearFStat();
    MemParQyd.clear();
    KULIST.clear();
    count = 0;
    secondDeed = false;
    if (!dm.SelWorkSoupisPar(false))
        return false;
    {
        const THlParCisSorted listed(list);
        TMemParQydRec r;
        // GetSelWorkSoupisPar fills r from the current record and ends the loop by returning
        // false; PaQuery has to be advanced separately.
        for (; dm.GetSelWorkSoupisPar(r); dm.PaQuery.Next())
            TakeListedParcel(listed, r, allListed, count, secondDeed);
    }
    CollectNotFound(list);
    return count > 0;
}

// Reports entries whose mark is still 0, so it must run after the parcels were taken. It clears
// its output first and can therefore be repeated, as WriteRegisterOf does after its second query.
void TPozUprXls::CollectNotFound(THlParCis_N& list) {
    NenalPC->Clear();
    for (int32_t i = 0; i < list.Count(); ++i)
        if (const auto* e = static_cast<const THlParCisRec_2*>(list.GetRecPtr(i)); e->FStav == 0)
            NenalPC->AppendRecord(&e->ciV);
}

void TPozUprXls::OwnerRegister(std::string fileName, bool addresses) {
    OwnerRegisters(true, addresses, std::move(fileName));
}

void TPozUprXls::OwnerRegisterUndivided(bool addresses) {
    OwnerRegisters(false, addresses, SaveName);
}

// Writes one workbook per list. Only errors in reading a list are caught here; an error while
// writing a register leaves the loop and ends the batch.
void TPozUprXls::OwnerRegisterBatch() {
    auto* selection = FGDS ? dynamic_cast<TVybParCisWindow*>(FGDS->VybParCis(true)) : nullptr;
    if (!selection)
        return;
    for (size_t i = 0; i < BatchFiles.size(); ++i) {
        const std::string csv = BatchFiles[i]; // the batch's own copy: the progress lets the user act
        if (ShowCSV)
            ShowCSV(csv);
        const std::string name = platform::ChangeFileExt(platform::ExtractFileName(csv), "");
        // A list named "parcely.csv" becomes "RV_parcely.xlsx" in BatchFolder.
        const std::string out = platform::Format("%s/RV_%s.xlsx", {BatchFolder, name});
        // A list that cannot be read, or has no parcel, is told and left out, never written as an empty
        // register.
        int32_t read = -1;
        std::string why;
        try {
            read = selection->ParcelyFromCsvDbf(csv, 0);
        } catch (const std::exception& e) {
            why = e.what();
        }
        if (read <= 0) {
            MainPomPort().AddPrn(1, "Chybný seznam parcel " + csv + (why.empty() ? "" : ": " + why));
            continue;
        }
        OwnerRegister(out, Adresy);
    }
}

// Selects and sorts the parcels, collects their owners, and passes them to WriteOwners at each
// change of territory, or once at the end when perArea is false. The output is released at the
// start and again when finish ends.
void TPozUprXls::OwnerRegisters(bool perArea, bool addresses, std::string fileName) {
    TDmKnAdo& dm = WorkDm();
    ReleaseOutput();
    Output();
    const THourGlass wait;
    // The address template is added only while the main template is the sole source, so it is not
    // added twice. If adding it fails, the register is made without address sheets.
    if (addresses && xlm->SourceList().size() == 1)
        addresses = xlm->AppendXls(AddressTemplate) >= 1;
    std::vector<TxlsVlaPomRec> owners;
    bool written = false;
    // What was written is saved, per territory also with no owner; the workbook goes in every case.
    const auto finish = [&] {
        // The release sits in a destructor so that it also happens when Save throws.
        struct TRelease {
            TPozUprXls& X;
            ~TRelease() { X.ReleaseOutput(); }
        } release{*this};
        if (perArea || written)
            Output().Save(fileName);
    };
    try {
        if (ShowLV)
            ShowLV("Vyběr parcel");
        int32_t count = 0;
        bool secondDeed = false;
        if (THlParCis_N* list = Selection())
            SelectListedParcels(*list, count, false, secondDeed);
        else
            MemParQyd.clear(); // no earlier run's parcels
        if (FGDS && FGDS->Repos()) {
            const TAbstractRepos& repos = *FGDS->Repos();
            // Brings the parcels of one territory together, which the loop needs because it writes
            // out the owners whenever the territory changes.
            std::stable_sort(MemParQyd.begin(), MemParQyd.end(),
                             [&repos](const TMemParQydRec& a, const TMemParQydRec& b) {
                                 return repos.CompMemParQyd(&a, &b) < 0;
                             });
        }
        const platform::TDisableControlsGuard quietVla(dm.QVLA), quietOpSub(dm.QOpSubL);
        const int32_t n = int32_t(MemParQyd.size());
        int32_t ku = NoArea;
        for (int32_t e = 0; e < n; ++e) {
            if (ShowLV)
                ShowLV(platform::Format("Vastnicví %d/%d", {e, n}));
            const int32_t parcelKu = MemParQyd[size_t(e)].ccV.KU;
            if (perArea && parcelKu != ku) {
                // At this point ku is still the previous territory, the one the collected owners
                // belong to. For the first parcel the list is empty and nothing is written.
                if (!owners.empty())
                    WriteOwners(dm, owners, true, addresses, ku);
                owners.clear();
                ku = parcelKu;
            }
            // The index is stored in the owner records, so MemParQyd must keep its order from here
            // until they are written.
            AddOwnersOf(dm, e, owners);
        }
        if (!owners.empty()) {
            // Set before the writing starts, so that an undivided register that fails halfway is
            // still saved by finish.
            written = true;
            WriteOwners(dm, owners, perArea, addresses, ku);
        }
    } catch (...) {
        try {
            // A second error while saving is dropped so that the original one reaches the caller.
            finish();
        } catch (const std::exception&) {
        }
        throw;
    }
    finish();
}

// Adds a record for each owner of the parcel's title deed, so an owner of five parcels appears
// five times until WriteOwner merges them. Entries whose subject cannot be loaded are passed over.
void TPozUprXls::AddOwnersOf(TDmKnAdo& dm, int32_t e, std::vector<TxlsVlaPomRec>& owners) {
    const TMemParQydRec p = MemParQyd[size_t(e)];
    if (dm.PripravVlast(std::to_string(p.TEL_ID)) <= 0)
        return;
    platform::TDbQuery& v = dm.QVLA;
    for (v.First(); !v.Eof(); v.Next()) {
        TxlsVlaPomRec o;
        o.paid = e;
        o.KU = p.ccV.KU;
        o.Lv = p.LV;
        o.TYPRAV = v.Fld("TYPRAV_INT").AsInteger();
        o.pCit = v.Fld("PODIL_CITATEL").AsInteger();
        o.pJme = v.Fld("PODIL_JMENOVATEL").AsInteger();
        TMOpSubRec s;
        if (!dm.PripravOPSUB(FieldText(v, "OPSUB_ID"), s, OwnerMob))
            continue;
        o.ot = s.ot.str();
        // The shared record is copied on each push, so both partners of a "BSM" pair get the same
        // parcel, LV and share and differ only in the subject. The state itself is left out as an
        // owner.
        const auto add = [&](const TMOpSubRec1& subject) {
            if (IsCeskaRepublika(subject.Naz.Nazev.str()))
                return;
            o.vls = subject;
            owners.push_back(o);
        };
        if (s.ot == "BSM") {
            add(s.O_1);
            add(s.O_2);
        } else {
            add(s.O);
        }
    }
}

// Sorts the caller's vector in place and fills up to three sheets: the formatted register, a plain
// list, and an address sheet if wanted. The territory code is used only with perArea.
void TPozUprXls::WriteOwners(TDmKnAdo& dm, std::vector<TxlsVlaPomRec>& owners, bool perArea, bool addresses,
                             int32_t ku) {
    std::stable_sort(owners.begin(), owners.end(), [](const TxlsVlaPomRec& a, const TxlsVlaPomRec& b) {
        // The name decides first, for an alphabetical register; OPSUB_ID comes next so that
        // namesakes stay apart and SameOwner finds each owner in one block.
        if (const int c = UserCollator().CompareW(a.vls.Naz.Nazev.str(), b.vls.Naz.Nazev.str()); c != 0)
            return c < 0;
        return std::tie(a.vls.OPSUB_ID, a.KU, a.Lv, a.TYPRAV) <
               std::tie(b.vls.OPSUB_ID, b.KU, b.Lv, b.TYPRAV);
    });
    if (perArea) {
        SetTerritory(dm, ku);
    } else {
        // An undivided register covers several territories, so names left from an earlier call
        // must not appear in its headings or address rows.
        s_KU.clear();
        s_OK.clear();
        s_OB.clear();
    }
    platform::TXlsxBook& out = Output();
    const std::string base = perArea ? std::to_string(ku) : "Vlastst";
    AddListSheet(base);
    // The list sheet of the undivided register has a Cyrillic "о" (U+043E) before its "b".
    wsA = out.AddSheet(perArea ? base + "_ob"
                               : "Vlastst_\xD0\xBE"
                                 "b");
    a_RA = 1;
    int32_t printCols = n_C;
    if (addresses) {
        wsD = out.AddSheet(base + "_adr");
        // The address template was appended after the main one and is addressed as sheet 2.
        iws1 = 2;
        const platform::TXlsxRange u = xlm->Book().UsedRange(iws1);
        nC_D = u.Cols;
        for (int32_t c = 1; c <= nC_D; ++c)
            out.SetColumnWidth(wsD, c, xlm->Book().ColumnWidth(iws1, u.Col - 1 + c));
        a_RD = 1;
        printCols = nC_D; // the address template's count sets the main sheet's print area, as it always did
    }
    static constexpr const char* Heads[] = {"JMENO", "ULICE",    "OBEC", "PSC",
                                            "STAT",  "RC | ICO", "LV",   "PARCELY"};
    for (int32_t c = 0; c < 8; ++c)
        out.SetText(wsA, a_RA, c + 1, Heads[c]);
    ++a_RA;
    PutRow("$_0_H_1");
    PutRow("$_0_H_2", {{"$NAZEVPU_H", NazevPU}});
    PutRow("$_0_H_3", {{"$OBEC_H", s_OB}});
    PutRow("$_0_H_4", {{"$OKRES_H", s_OK}});
    PutRow("$_0_H_5", {{"$KATUZE_H", s_KU}});
    PutRow("$_VLA_H");
    const bool addressRows = addresses && HasMacro("$VOS_1");
    if (addressRows) {
        TJxXlsMacroRec head;
        xlm->FindMacro("$VOS_1", head);
        // The macro's record is reused with its row changed to 1, so the template's first row is
        // copied as the heading of the address sheet.
        head.Row = 1;
        tarvo::CopyTemplateRow(out, wsD, xlm->Book(), iws1, a_RD, head, nC_D);
        ++a_RD;
    }
    for (size_t i = 0; i < owners.size();) {
        size_t end = i + 1;
        // Extends the block while the next record has the same owner as its first one; WriteOwner
        // then turns the block into one row.
        while (end < owners.size() && SameOwner(owners[i], owners[end]))
            ++end;
        WriteOwner(owners, i, end, perArea, addressRows);
        i = end;
    }
    out.SetPrintArea(ws, {1, 2, a_R + 1, printCols});
    // Runs last because the heights depend on the texts already in the sheet.
    FitRowHeights(out, ws);
}

// Merges the records from first up to, but not including, end into one row on each sheet. The
// range must not be empty, as name and address are taken from its last record.
void TPozUprXls::WriteOwner(const std::vector<TxlsVlaPomRec>& owners, size_t first, size_t end, bool perArea,
                            bool addressRows) {
    TSortedTexts lvs, parcels;
    for (size_t k = first; k < end; ++k) {
        const TMemParQydRec& p = MemParQyd[size_t(owners[k].paid)];
        // Within one territory the LV number is enough, giving "10,25". Across territories equal
        // numbers can mean different deeds, so the code goes in front: "700100_10 700100_25".
        lvs.insert(perArea ? std::to_string(p.LV) : platform::Format("%d_%d", {int32_t(p.ccV.KU), p.LV}));
        parcels.insert(ParcelNumberText(p, true));
    }
    const std::string lv = Joined(lvs, perArea ? "," : " ");
    std::string par = Joined(parcels, ",");
    // Quotation marks are removed from the joined parcel numbers before they go to the list and
    // address sheets.
    std::erase(par, '"');
    const TMOpSubRec1& o = owners[end - 1].vls;
    const std::string name = o.Naz.Nazev.str(), ide = o.Ide.str();
    platform::TXlsxBook& out = Output();
    const std::string cells[] = {
        name, o.Adr.Uli.str(), o.Adr.Obe.str(), o.Adr.PSC.str(), o.Adr.Sta.str(), ide, lv, par};
    for (int32_t c = 0; c < 8; ++c)
        out.SetText(wsA, a_RA, c + 1, cells[c]);
    ++a_RA;
    PutRow("$_VLA_1", {{"$LVCIS0_H", lv},
                       {"$JMENOCELE0_H", name},
                       {"$ADRESA0_H", OwnerAddress(o.Adr, perArea ? "," : ", ")},
                       {"$IDENT0_H", ide}});
    if (addressRows)
        PutRowOn(wsD, iws1, a_RD, nC_D, "$VOS_1",
                 {{"$VOS_1", "v"},
                  {"$TITUL_1", Osloveni(ide)},
                  {"$JMENO_1", name},
                  {"$ULICE_1", o.Adr.Uli.str()},
                  {"$PSC_1", o.Adr.PSC.str()},
                  {"$MESTO_1", o.Adr.Obe.str()},
                  {"$PARCELY_1", par},
                  {"$KATUZE_1", s_KU}});
}

} // namespace tarvo
