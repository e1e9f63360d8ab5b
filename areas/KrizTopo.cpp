/*
 * Overlays two topologies in an auxiliary drawing and turns the resulting areas into a DBF table
 * and labels. SetGds takes the work drawing and PojmenovatPomocny derives the file names.
 * OtevritPomocny then opens the auxiliary drawing with the first topology, Topologie2 adds the
 * second, Jadro works over the lines, Kusy writes the areas to the table, Popisy letters them and
 * Dokoncit writes the side file. The steps share xGds, X_Name and JmDb, and those from Topologie2
 * on build on a successful OtevritPomocny.
 */
#include "areas/KrizTopo.h"

#include "cadastre/parcel/DbfStruk.h"
#include "display/DGBroker.h"
#include "foundation/DClasses.h"        // TEBits
#include "foundation/DMath.h"           // RoundInt
#include "foundation/DPomUtil.h"        // TProgressRun
#include "foundation/DSysUtil_Files.h" // AddPathDelim, QydFileExt
#include "foundation/DSysUtil_HourGlass.h"
#include "foundation/DbfUtil.h"         // DbfDoMdb
#include "foundation/SIGLIB_CodePage.h" // Utf8ToAnsi
#include "platform/Dbf.h"
#include "platform/Exception.h"
#include "platform/Files.h"
#include "platform/Format.h"
#include "platform/Path.h"
#include "pointlists/SezObj0.h"
#include "store/DWorkObj_ActFeat.h" // ToTypElem
#include "store/DWorkObj.h"
#include "store/DWorkObj_Areal.h"
#include "store/DWorkObj_Atr.h"    // atDbfLink
#include "store/FeatQyd.h"
#include "workdrawing/DWorkGds.h"

#include <filesystem>

namespace tarvo {

namespace {

// The auxiliary drawing's line and areal codes by the work drawing's store kind.
struct TDruhUlozeni {
    char Linie;
    uint8_t Areal;
};

// Kinds 2 and 3 share one pair of codes; every other value, 0 included, gets 'y' and 123.
TDruhUlozeni DruhUlozeni(uint8_t jeXY2) {
    return jeXY2 == 2 || jeXY2 == 3 ? TDruhUlozeni{'s', 114} : TDruhUlozeni{'y', 123};
}

// A topology of the one feature, its state flags 1 and 4.
void JednaFea(TAbstractRepos& r, uint16_t idf, TDefTopoRec& topo, std::unique_ptr<TEBits>& bits) {
    // The record only points at the set, which bits owns, so bits has to live as long as topo is
    // used. With idf 0 no feature is marked in it.
    bits = r.LFeaM->CreateFBits();
    if (idf != 0)
        bits->SetBit(idf, true);
    topo = {};
    topo.EBits = bits.get();
    topo.StatF = 1 | 4;
}

} // namespace

TFKrizTopo::TFKrizTopo() = default;

TFKrizTopo::~TFKrizTopo() = default;

// Accepts null, which drops the old drawing's data and leaves the store kind, element codes and
// database kind at 0.
void TFKrizTopo::SetGds(TGdsPoly* gds) {
    FRefW = nullptr;
    // The area lists of another drawing's store go with it.
    WActPl_Kn.reset();
    WActPl_Pk.reset();
    WActPl_2.reset();
    WActPl_Dil.reset();
    mmQ.clear();
    // The records are emptied before the bit sets are freed, so neither is left pointing into
    // released memory.
    Topo1 = {};
    Topo2 = {};
    FTopo1Bits.reset();
    FTopo2Bits.reset();
    FQyd = gds;
    TAbstractRepos* r = gds ? gds->Repos() : nullptr;
    if (!r) {
        FJeXY2 = 0, EltLine = 0, EltCen = 0, EltSym = 0;
        FDbKN = 0;
        return;
    }
    switch (r->RepXY_2()) {
    case ss_qyd:
        FJeXY2 = 1, EltLine = 121, EltCen = 122, EltSym = 120;
        break;
    case ss_qyd2:
    case ss_qy15:
        FJeXY2 = r->RepXY_2() == ss_qyd2 ? 2 : 3, EltLine = 115, EltCen = 116, EltSym = 113;
        break;
    default:
        FJeXY2 = 0;
        break;
    }
    switch (r->KnDbTyp()) {
    case 0:
        FDbKN = 0;
        // The call does not end the setup: Topo1 still gets its bit set below.
        TGdsPoly::NeniDB();
        break;
    case 1:
    case 2:
        FDbKN = 1;
        break;
    default:
        FDbKN = 2;
        break;
    }
    if (r->LFeaM) {
        FTopo1Bits = r->LFeaM->CreateFBits();
        Topo1.EBits = FTopo1Bits.get();
    }
}

// The folder is passed empty because the work drawing's name already brings its path along in
// kmen.
void TFKrizTopo::PojmenovatPomocny(const std::string& pripona) {
    PojmenovatPomocny({}, platform::ChangeFileExt(FQyd ? FQyd->SourceName() : std::string(), pripona));
}

void TFKrizTopo::PojmenovatPomocny(const std::string& slozka, const std::string& kmen) {
    const TDruhUlozeni d = DruhUlozeni(FJeXY2);
    // The extension the auxiliary drawing gets when it is opened: the work drawing's own.
    X_Name = slozka + kmen + platform::ExtractFileExt(FQyd ? FQyd->SourceName() : std::string());
    // Only a full name: the files deleted by it are the auxiliary drawing's and nothing of the current folder.
    if (!std::filesystem::path(X_Name).is_absolute())
        X_Name.clear();
    // An empty X_Name stands for "not named". TestPomocny throws on it, which keeps the closing
    // and deleting below from running on an empty name.
    JmDb = X_Name.empty() ? std::string() : platform::ChangeFileExt(X_Name, ".dbf");
    LyxLineStr = d.Linie;
    EltAreal = d.Areal;
}

// The table is entered by its bare name: entity 5 with JmDb ending in "plan.dbf" gives
// "Table_0=5,plan". The two KU lines appear only when a territory is given.
void TFKrizTopo::ZapsatDgx(int32_t entita, const std::optional<TUzemi>& uzemi) const {
    std::string t = "[START]\r\nDATABASE=\r\nDb_TYP=MULTITABLE\r\nDGN_Entity=1\r\n";
    if (uzemi)
        t += platform::Format("KU_Cis=%d\r\nKU_PorCis=%d\r\n", {uzemi->Kod, uzemi->PorCis});
    t += "[TABLES]\r\nCount=1\r\n";
    t += platform::Format("Table_0=%d,%s\r\n",
                          {entita, platform::ChangeFileExt(platform::ExtractFileName(JmDb), "")});
    platform::WriteFileAtomic(platform::SideFileName(X_Name, ".DGX"), Utf8ToAnsi(t));
}

void TFKrizTopo::TestPomocny() const {
    if (!FQyd || !FQyd->Repos() || X_Name.empty())
        throw platform::Exception("Pomocný výkres není pojmenován");
}

// Does nothing beyond the name check when the broker has no source called X_Name, so it can be
// called before every opening.
void TFKrizTopo::ZavritPomocny() {
    TestPomocny();
    if (FQyd->BRO()) {
        TGDBroker& broker = *FQyd->BRO();
        if (const int32_t i = broker.FindSourceName(X_Name); i >= 0) {
            TGDSource* stary = broker.GDS_L[size_t(i)];
            // Held until its files are gone: freed later, it would delete those of the drawing next opened
            // by its name.
            const TPassHold<TGDSource> drzet(*stary);
            // Its held files are written before it goes: a failure is the operation's, not the close's notice.
            if (stary == xGds && xGds->Repos())
                xGds->Repos()->HoldInMemory(false);
            if (!broker.DelGDS(stary, true))
                throw platform::Exception("Pomocný výkres " + X_Name + " nelze zavřít.");
            // The pointer is cleared only after the broker has let the source go; a refused close
            // throws first and leaves xGds as it was.
            if (stary == xGds)
                xGds = nullptr;
            if (auto* pomocny = dynamic_cast<TGdsPoly*>(stary))
                pomocny->DeleteAuxFiles();
        }
    }
}

// Closing comes first, and when it throws none of the removals below are run. The table goes
// together with its .mdx index.
void TFKrizTopo::SmazatPomocny() {
    ZavritPomocny();
    RemoveDrawingFiles(X_Name);
    RemoveFile(JmDb);
    RemoveFile(platform::ChangeFileExt(JmDb, ".mdx"));
}

// Ends the holding in memory that OtevritPomocny began. The repository is looked up through xGds
// at this moment, so after ZavritPomocny has cleared that pointer there is nothing to do. A
// destructor is noexcept by default, and an exception leaving it would then end the program;
// noexcept(false) lets a failed write reach the caller.
TFKrizTopo::TPomocnyVPameti::~TPomocnyVPameti() noexcept(false) {
    TAbstractRepos* r = K && K->xGds ? K->xGds->Repos() : nullptr;
    if (!r)
        return;
    FKonec.Run([r] { r->HoldInMemory(false); });
}

// The caller has to keep the returned guard for as long as the auxiliary drawing should stay in
// memory; dropping it ends the holding at once. An earlier drawing of the same name is closed
// before the new one is made.
TFKrizTopo::TPomocnyVPameti TFKrizTopo::OtevritPomocny(const std::string& cilovaFea, uint16_t druhLinie,
                                                       TOtevreni otevreni, const std::string& wDir) {
    const THourGlass kurzor;
    ZavritPomocny();
    FRefW = nullptr;
    TAbstractRepos& w = *FQyd->Repos();
    // Has to come before the boundary lines are chosen below, where nPkLin 0 gives the mask 63 and
    // any other value 127.
    if (otevreni != TOtevreni::Zabor)
        w.TestPkStav(nPkLin, nPkCen);
    // Without a working copy a later slot opens and copies as the first one does.
    if (otevreni == TOtevreni::ZeZalohy &&
        TGdsPoly::WorkCopyFile(wDir, QydFileExt(w.Hdr0.TypRepository)).empty())
        otevreni = TOtevreni::Novy;
    std::unique_ptr<TGdsPoly> novy = otevreni == TOtevreni::ZeZalohy ? TGdsPoly::CreateObj(FQyd, wDir, X_Name)
                                                                     : TGdsPoly::CreateObj(FQyd, X_Name);
    // The reference is taken before the unique_ptr is moved into the broker, which owns the
    // drawing from then on. xGds merely points at it.
    TGdsPoly& x = *novy;
    FQyd->BRO()->InsertComponent(std::move(novy));
    xGds = &x;
    TAbstractRepos& r = *x.Repos();
    r.HoldInMemory(true);
    // From here on every way out ends the holding, exceptions included. On the path of the missing
    // feature SmazatPomocny clears xGds first, and the guard then has nothing left to release.
    TPomocnyVPameti vPameti(*this);
    // The auxiliary drawing prints no protocol of its list and shows the plan in the plain appearance.
    if (r.XSezObj)
        r.XSezObj->ExtTiskProt = [](bool, const std::string&) {};
    r.Hdr0.GpVzhled2014 = 0;
    r.SetModEditVFK(false);
    x.xQydBaze = FQyd;
    // Slot 0 takes the identifier of the first target feature and slot 1 that of the second, which
    // Topologie2 fills in. HledaciTopologie needs both to build the common search set.
    arr.assign(2, 0);

    // The lines are only selected in the work drawing's TopoX_1 here; CopyFrom at the end does the
    // copying. An empty opening needs no selection.
    if (otevreni != TOtevreni::Prazdny && w.ObnovTopoX_1()) {
        if (otevreni == TOtevreni::Zabor) {
            // State flags 20 and object kind 33, as a set by names has them.
            w.LFeaM->SetFBitsNamA(&w.TopoX_1, PlochyZaboruFea);
        } else {
            // The work drawing's boundary lines, with the PK boundaries when it has PK lines.
            w.LFeaM->SetFBitsLine(druhLinie, nPkLin == 0 ? 63 : 127, 0, &w.TopoX_1, 0);
        }
    }

    if (!r.LFeaM || !r.LFeaM->GotoName(cilovaFea)) {
        // No empty layer stays behind the message, nor what an earlier run of the name left (its drawing is
        // the new one already); a failure of that is not the message to show.
        try {
            SmazatPomocny();
        } catch (const std::exception&) {
        }
        throw platform::Exception("Topologie <" + cilovaFea + "> nenalezena !");
    }
    const TFeatureRec cil = r.LFeaM->aFeat();
    arr[0] = cil.IDF;
    JednaFea(r, cil.IDF, xTopo1, FxTopo1Bits);

    // A drawing opened from the working copy is not filled a second time, and an empty one stays
    // empty.
    if (otevreni == TOtevreni::ZeZalohy || otevreni == TOtevreni::Prazdny)
        return vPameti;
    const TProgressRun kopie("Kopiruji topologii 1", 0);
    x.CopyFrom(FQyd, w.TopoX_1, true, false, cil, false);
    return vPameti;
}

// Adds the features named in jmenaFea from ref, which may be a drawing other than the work
// drawing. When the names give no set, the auxiliary drawing is closed again and false is
// returned, so the caller must not go on to Jadro or Kusy.
bool TFKrizTopo::Topologie2(TGdsPoly& ref, const std::string& jmenaFea, const std::string& cilovaFea,
                            bool puvodniCisla) {
    const THourGlass kurzor;
    FRefW = &ref;
    TAbstractRepos& w = *ref.Repos();
    Topo2 = {};
    FTopo2Bits = w.LFeaM ? w.LFeaM->CreateFBits() : nullptr;
    Topo2.EBits = FTopo2Bits.get();
    if (!w.LFeaM || !w.LFeaM->SetFBitsNamA(&Topo2, jmenaFea)) {
        ZavritPomocny();
        return false;
    }
    TAbstractRepos& r = *xGds->Repos();
    TFeatureRec cil;
    // If the target feature is not found, cil stays at its defaults and arr[1] at 0, and JednaFea
    // then marks no feature in xTopo2.
    if (r.LFeaM->GotoName(cilovaFea)) {
        cil = r.LFeaM->aFeat();
        arr[1] = cil.IDF;
    }
    JednaFea(r, arr[1], xTopo2, FxTopo2Bits);
    {
        const TProgressRun kopie("Kopiruji topologii 2", 0);
        xGds->CopyFrom(&ref, Topo2, true, puvodniCisla, cil, false);
    }
    HledaciTopologie();
    return true;
}

void TFKrizTopo::HledaciTopologie() {
    // The features in a set of the auxiliary drawing's own store, so that its search topology lives as long
    // as the layer does.
    TAbstractRepos& r = *xGds->Repos();
    TEBits* obe = r.ObnovTopoX_1();
    r.LFeaM->SetFBitsArr(arr, obe, true);
    // Copying xTopo1 brings its state flags but also its EBits, which cover the first feature
    // alone. The pointer is therefore set to the common set right after, and before Topo0 takes
    // its copy.
    r.TopoX_1 = xTopo1;
    r.TopoX_1.EBits = obe;
    xGds->Topo0() = r.TopoX_1;
}

// The optional steps between xTopo1 and xTopo2 run first, as they need the two topologies apart.
// What follows works on Topo0, which covers both. The counters n and t are filled by the calls and
// not used here.
void TFKrizTopo::Jadro(const TJadro& j) {
    const THourGlass kurzor;
    TGdsPoly& x = *xGds;
    int32_t n = 0;
    uint32_t t = 0;
    if (j.Prichyt12)
        x.DolnBlizkeTopo(&xTopo2, &xTopo1, n, t, true);
    if (j.Prichyt21)
        x.DolnBlizkeTopo(&xTopo1, &xTopo2, n, t, true);
    if (j.DuplicitaPred)
        x.DuplicityKn(false, j.Duplicita);
    // With Pruchody 2 the order is PrusOciF, DuplicityKn, PrusOciF, DuplicityKn, so each further
    // pass starts from lines already rid of duplicates. With 0 both are left out.
    for (int32_t i = 0; i < j.Pruchody; ++i) {
        x.PrusOciF(&x.Topo0(), n, t, true);
        x.DuplicityKn(false, j.Duplicita);
    }
    x.SpojLine(&x.Topo0(), n, t, true);
    x.Repos()->Pack();
}

// Takes over the list in hotove or, when that is null, builds one from Topo0. The result is the
// number of rows written, which can be lower than the number of areas, since those that cannot be
// loaded are skipped.
int32_t TFKrizTopo::Kusy(TRozlozeni rozlozeni, int32_t entita, std::unique_ptr<TArealObj> hotove) {
    const THourGlass kurzor;
    TAbstractRepos& r = *xGds->Repos();
    // Only the comparison reads the pieces again; the other overlays let them go with the table written.
    std::unique_ptr<TArealObj> plochy =
        hotove ? std::move(hotove) : r.PlochyTopologie(xGds->Topo0(), TTypPlochy(1), true);
    // Its destructor decides the fate of the list on every way out, an exception included: the
    // comparison moves it to WActPl_Dil, the other layouts clear that member. It must be declared
    // after plochy, which it refers to, so that it is destroyed first.
    struct TPonech {
        std::unique_ptr<TArealObj>& Plochy;
        std::unique_ptr<TArealObj>& Dil;
        bool Ano;
        ~TPonech() { Dil = Ano ? std::move(Plochy) : nullptr; }
    } ponech{plochy, WActPl_Dil, rozlozeni == TRozlozeni::Porovnani};
    if (plochy->Count() == 0)
        return 0;
    RemoveFile(JmDb);
    RemoveFile(platform::ChangeFileExt(JmDb, ".mdx"));
    switch (rozlozeni) {
    case TRozlozeni::Zabor:
    case TRozlozeni::Porovnani:
        DbfStrukPlochy(JmDb, rozlozeni == TRozlozeni::Zabor, rozlozeni == TRozlozeni::Porovnani);
        break;
    case TRozlozeni::Bonity:
        VytvorDbfBonDily(JmDb);
        break;
    case TRozlozeni::Stavby:
        VytvorDbfStavby(JmDb);
        break;
    }
    // The table just created serves as a template: its fields and language driver go to the
    // writer, which builds the records in memory and saves them over the same file.
    const platform::TDbfTable prazdna(JmDb);
    platform::TDbfWriter w(prazdna.Fields(), prazdna.Header().LangDriver);
    const auto sloupec = [&w](const char* jmeno) { return w.FieldIndex(jmeno); };
    const bool bonity = rozlozeni == TRozlozeni::Bonity;
    for (int32_t i = 0; i < plochy->Count(); ++i) {
        if (!plochy->NactiPlochu(i))
            continue;
        w.Append();
        // Numeric fields start at 0, so a column not filled below reads as 0 and not as blank.
        // Popisy counts on this when it tests for values above 0.
        for (int32_t f = 0; f < int32_t(w.Fields().size()); ++f)
            if (w.Fields()[size_t(f)].Type == 'N')
                w.SetInteger(f, 0);
        const TPlochaRec2& p = plochy->PloR;
        // P_GP goes before PG when it is positive. With P_GP 0 and PG 152.6, AREA gets 152.6 and
        // the whole-number column 153.
        const double plocha = p.P_GP > 0 ? p.P_GP : p.PG;
        const TDPoint bod = r.TrObj->LP_DP(p.DefB);
        w.SetInteger(sloupec("ENTITY"), entita);
        // Numbered by rows, not by areas: if the second of three areas cannot be loaded, the rows
        // still get 1 and 2. Popisy ties its labels to the rows by this number.
        w.SetInteger(sloupec("MSLINK"), int64_t(w.RecordCount()));
        w.SetFloat(sloupec("DEFX"), bod.X);
        w.SetFloat(sloupec("DEFY"), bod.Y);
        w.SetFloat(sloupec("AREA"), plocha);
        w.SetInteger(sloupec(bonity ? "BPEJVYM" : "PLOCHA"), RoundInt(plocha));
        if (bonity)
            w.SetInteger(sloupec("JEKNLV"), -1);
    }
    w.SaveToFile(JmDb);
    return int32_t(w.RecordCount());
}

TFKrizTopo::TPopisy TFKrizTopo::Popisy(TPopis popis, int32_t entita) {
    const THourGlass kurzor;
    struct TDruh {
        const char* Fea;
        const char* Sloupec;
        uint8_t Zarovnani;
        double Sirka, Vyska; // 0: the feature's
    };
    // The rows are picked by the numeric value of TPopis, so their order has to follow that
    // enumeration.
    static constexpr TDruh druhy[] = {
        {"Výměra", "PLOCHA", 0, 0, 0},
        {"Popis objektu", "STAVBA", 0, 0.4, 0.6},
        {"Výměra", "BPEJVYM", 128, 0, 0},
        {"Kód BPEJ", "BPEJKOD", 32, 0.7, 1.0},
    };
    const TDruh& d = druhy[size_t(popis)];
    TPopisy v;
    // The entity goes into the label's link as a uint16_t; 65536 would turn into 0 there and tie
    // the label to the wrong table.
    if (entita < 1 || entita > 65535)
        throw platform::Exception(platform::Format("Entita %d popisů není platná.", {entita}));
    if (!xGds || !platform::FileExists(JmDb))
        return v;
    TAbstractRepos& r = *xGds->Repos();
    // Without the feature in the catalogue the labels take the drawing's default lettering.
    const TFeatureRec f = r.FeatureByName(d.Fea);
    const platform::TDbfTable t(JmDb);
    const int32_t iText = t.FieldIndex(d.Sloupec), iMsl = t.FieldIndex("MSLINK"), iX = t.FieldIndex("DEFX"),
                  iY = t.FieldIndex("DEFY"), iPloInd = t.FieldIndex("PLOIND"), iArea = t.FieldIndex("AREA"),
                  iParCis = t.FieldIndex("PARCIS"), iLv = t.FieldIndex("LVCIS");
    // Text, link number and both coordinates are required. The other columns may be missing, in
    // which case the counts and sums below treat their values as 0.
    if (iText < 0 || iMsl < 0 || iX < 0 || iY < 0)
        return v;
    const bool cislem = t.Field(iText).Type == 'N';
    const auto cislo = [&t](uint32_t i, int32_t sloupec) { return sloupec < 0 ? 0 : t.AsInteger(i, sloupec); };
    for (uint32_t i = 0; i < t.RecordCount(); ++i) {
        // Area labels need a positive PLOIND, so a table without that column gives none of them.
        if (t.Deleted(i) || (popis == TPopis::Vymera && cislo(i, iPloInd) <= 0))
            continue;
        const std::string text = cislem ? platform::Format("%d", {t.AsInteger(i, iText)}) : t.AsString(i, iText);
        if (text.empty())
            continue;
        TElemObj el(&r, ToTypElem(2, 17));
        r.InitFeatText(el, f);
        el.SetFeatFlags(f);
        // A size of 0 in the row falls back to the element's own, which InitFeatText has to set up
        // first.
        el.SetText1({t.AsFloat(i, iX), t.AsFloat(i, iY)}, d.Zarovnani, text, d.Sirka > 0 ? d.Sirka : el.Width(),
                    d.Vyska > 0 ? d.Vyska : el.Height(), 0, false, el.ElFont());
        el.AddElAtrRec(atDbfLink, TDgnLinkR{uint16_t(entita), int32_t(cislo(i, iMsl))});
        el.ElStat |= esSize;
        r.AddObj(el);
        ++v.Pocet;
        v.Plocha += popis == TPopis::Vymera ? t.AsInteger(i, iText) : 0;
        v.Area += iArea < 0 ? 0 : t.AsFloat(i, iArea);
        // Only rows that got a label are counted. A PARCIS that is 0, negative or has no column
        // counts as a label without a parcel, and LVCIS is treated the same way.
        v.BezParcely += cislo(i, iParCis) > 0 ? 0 : 1;
        v.BezLv += cislo(i, iLv) > 0 ? 0 : 1;
    }
    return v;
}

// Called after the table is complete. An empty sloupce skips DbfDoMdb, and the side file is
// written either way.
void TFKrizTopo::Dokoncit(const std::string& sloupce, int32_t entita, const std::string& typVrstvy,
                          const std::optional<TUzemi>& uzemi) {
    const THourGlass kurzor;
    if (!sloupce.empty())
        DbfDoMdb(JmDb, sloupce);
    ZapsatDgx(entita, uzemi);
    // FRefW is set by Topologie2 and cleared by each new opening, so an overlay without a second
    // topology resets no search state.
    if (FRefW && FRefW->Repos())
        FRefW->Repos()->TopoHled.StatF = 0;
    xGds->SetSourceType(typVrstvy);
    xGds->TestDbf();
}

} // namespace tarvo
