// The tests of the project's parcel and take drawings, the census of the take drawing, and the open drawings
// they use.
#include "landtake/project/UProjZabor.h"

#include "display/DGBroker.h"
#include "foundation/DSysUtil_Files.h"   // FileExtVersion, FileKindByExt, FindLyxFeatFile
#include "foundation/DSysUtil_Records.h" // InitDataLoadPar, RecordsCtx
#include "foundation/SIGLIB_CodePage.h"
#include "platform/Format.h"
#include "platform/Messages.h"
#include "platform/Path.h"
#include "platform/Utf8.h"
#include "store/DWorkObj.h"
#include "store/DWorkObj_Atr.h"
#include "store/DWorkObj_FeatCursor.h"
#include "store/DWorkObj_Records.h" // TypeCode
#include "workdrawing/DWorkGds.h"
#include "workdrawing/DWorkGds_Msg.h" // GDM_QYDOPENED
#include "workdrawing/MainPomPort.h"

#include <map>

namespace tarvo {

namespace {

constexpr uint8_t ElText = 17, ElLineOpen = 's', ElLineClosed = 'y';

// Tries the three link kinds in turn and stops at the first one found. Only the sign of the result
// counts, so the record that rec points to is never read.
bool MaVazbu(const TElemObj& el) {
    const uint8_t* rec = nullptr;
    for (const uint16_t kind : {atDbfLink, atOdbcLink, atDmrsLink})
        if (el.GetPElAtr(kind, rec) >= 0)
            return true;
    return false;
}

// The category of a take feature: easements by name, the others by the low word of the mask.
int32_t KategorieFeature(const TFeatureRec& f) {
    // Categories 9 to 15 have a zero mask in the shipped catalogue, so the name is the only thing
    // that tells them apart. The stored name is ANSI and the table's is UTF-8, hence the
    // conversion before comparing.
    const std::string name = AnsiToUtf8(f.Name.Str());
    for (int32_t k = 9; k <= 15; ++k)
        if (name == KategorieZaboru(k).Fea)
            return k;
    // The bits do not follow the category order: mask 1 gives 7, mask 2 gives 1 and mask 64 gives
    // 6. The whole word must match, so 0 or a combination such as 3 falls to category 0.
    switch (f.MskT.w1()) {
    case 1:
        return 7;
    case 2:
        return 1;
    case 4:
        return 2;
    case 8:
        return 3;
    case 16:
        return 4;
    case 32:
        return 5;
    case 64:
        return 6;
    case 128:
        return KatStavby;
    default:
        return 0;
    }
}

} // namespace

TGdsPoly* TZaborVykresy::Vrstva(const std::string& jm) const {
    const int32_t i = FBroker.FindSourceName(jm);
    // A layer that is open under this name but is no TGdsPoly also comes back as null.
    return i < 0 ? nullptr : dynamic_cast<TGdsPoly*>(FBroker.GDS_L[size_t(i)]);
}

TGdsPoly* TZaborVykresy::Pracovni() const {
    return MainPomPort().wQyd();
}

TGdsPoly* TZaborVykresy::Otevri(const std::string& jm, int32_t typOpen) {
    const uint8_t druh = DruhVykresu(jm);
    // Comes before CreateObj, which is handed the shared load parameters of RecordsCtx().
    InitDataLoadPar(FileExtVersion(platform::UpperCaseUtf8(platform::ExtractFileExt(jm))), 8, false);
    auto g = TGdsPoly::CreateObj(&FBroker, jm, FindLyxFeatFile(), typOpen, druh == 3 ? ss_qy15 : ss_qyd,
                                 druh != 3, RecordsCtx().DataLoadPar, true);
    // The broker takes ownership here; callers get a plain pointer that is valid only while the
    // layer stays in the broker.
    auto* v = g ? dynamic_cast<TGdsPoly*>(FBroker.InsertComponent(std::move(g))) : nullptr;
    if (v)
        platform::MessageBus().Post(platform::MessageBus().MainWindow(), GDM_QYDOPENED);
    return v;
}

TGdsPoly* TZaborVykresy::OtevriPracovni(const std::string& jm) {
    if (TGdsPoly* w = Pracovni(); w && !Zavri(w))
        return nullptr; // kept by its own question: the file is not opened twice
    // The earlier work drawing is already closed, so when this open fails the program is left with
    // no work drawing.
    TGdsPoly* g = Otevri(jm, otEdit);
    if (g)
        MainPomPort().SetwQyd(g);
    return g;
}

TGdsPoly* TZaborVykresy::OtevriVrstvu(const std::string& jm) {
    return Otevri(jm, otReadOnly);
}

bool TZaborVykresy::Zavri(TGdsPoly* g, bool asked) {
    const bool pracovni = MainPomPort().wQyd() == g;
    // Withdrawn before the delete so that the port never points to a freed drawing; a refusal
    // below puts it back.
    if (pracovni)
        MainPomPort().SetwQyd(nullptr);
    if (FBroker.DelGDS(g, true, asked))
        return true;
    if (pracovni)
        MainPomPort().SetwQyd(g);
    return false;
}

void TProjZabor::BtnTestParcClick() {
    const std::string jm = Box[0].Jmeno;
    // Cleared first, so that whichever check throws below, FvPar() gives no tested drawing.
    SetSoubStat(MHdr_.HSoubStat & ~hsTestParcel); // passed again or not at all
    ssQydP = DruhVykresu(jm);
    ExtTyp = FileKindByExt(jm);
    TGdsPoly* w = Vykresy ? Vykresy->Pracovni() : nullptr;
    if (Vykresy && !(w && w->TestSourceName(jm))) {
        // The file may be open as an ordinary layer; that layer has to close before the same file
        // opens as the work drawing.
        if (TGdsPoly* v = Vykresy->Vrstva(jm); v && !Vykresy->Zavri(v))
            throw EProjZabor("Výkres katastru nebyl otevřen !!");
        try {
            w = Vykresy->OtevriPracovni(jm);
        } catch (const std::exception&) {
            w = nullptr; // reported below
        }
    }
    if (!w || !w->Repos())
        throw EProjZabor("Výkres katastru nebyl otevřen !!");
    TAbstractRepos& r = *w->Repos();
    if (r.KnDbTyp() == 0)
        throw EProjZabor("Výkres katastru nemá databázi !!");
    FDbTyp = r.KnDbTyp();
    r.TestKnStav(MHdr_.nKnLin, MHdr_.nKnCen);
    r.TestPkStav(MHdr_.nPkLin, MHdr_.nPkCen);
    // Only the KN counts decide: 5 lines with 0 parcels is refused, while PK counts of 0 are
    // merely reported.
    if (MHdr_.nKnLin < 1 || MHdr_.nKnCen == 0)
        throw EProjZabor("Výkres katastru neobsahuje parcelní kresbu !!");
    SetSoubStat(MHdr_.HSoubStat | hsTestParcel);
    Box[1].Povolen = true;
    ListBox1.push_back(jm);
    ListBox1.push_back(platform::Format("Kresba KN:%d Parcely KN:%d", {MHdr_.nKnLin, MHdr_.nKnCen}));
    ListBox1.push_back(platform::Format("Kresba PK:%d Parcely PK:%d", {MHdr_.nPkLin, MHdr_.nPkCen}));
    NastavTlacitkoTestu(hsParcely);
}

void TProjZabor::BtnTestZaborClick() {
    const std::string jm = Box[1].Jmeno;
    // A new census stands for no drawing made before it (one held from the file waits for the opening's).
    if (JeZadano)
        ZapomenVytvorene();
    SetSoubStat(MHdr_.HSoubStat & ~hsTestZabor);
    // ssQydP is the kind set by the last parcel test: with 3 there, a take file "zab.QYD2" (kind
    // 2) is refused with ".QY15" in the message.
    if (DruhVykresu(jm) != ssQydP)
        throw EProjZabor("Všecny výkresy musí být typu " + QydFileExt(ssQydP));
    TGdsPoly* g = Vykresy ? Vykresy->Vrstva(jm) : nullptr;
    if (!g && Vykresy) {
        try {
            g = Vykresy->OtevriVrstvu(jm);
        } catch (const std::exception&) {
            g = nullptr;
        }
    }
    if (!g || !g->Repos())
        return;
    ListBox1.push_back(jm);
    if (SpoctiZabory(*g->Repos()) == 0) {
        ListBox1.push_back("Soubor neobsahuje obvody záborů");
        throw EProjZabor("Chybný soubor obvodů");
    }
    SetSoubStat(MHdr_.HSoubStat | hsTestZabor);
    // DHdr_ takes the working header only while it has no drawing or test bit, as in a new
    // project. hsRSD is not in the mask, so that box alone does not prevent it.
    if ((DHdr_.HSoubStat & (hsParcely | hsZabory | hsBonity | hsTestParcel | hsTestZabor | hsTestBonit)) == 0)
        DHdr_ = MHdr_;
    Box[2].Povolen = true;
    const auto& d = MHdr_.DefZab;
    ListBox1.push_back(platform::Format("Trvaly:%d, Trvaly jin.spr.:%d, bez výkupu:%d", {d[1], d[2], d[3]}));
    ListBox1.push_back(platform::Format("Docasný:%d, do 1 roku:%d, nad 1 rok:%d", {d[4], d[5], d[6]}));
    ListBox1.push_back(platform::Format("Břemena: %d, %d, %d, %d, %d, %d, %d",
                                        {d[9], d[10], d[11], d[12], d[13], d[14], d[15]}));
    ListBox1.push_back(platform::Format("Stavební objeky:%d, Označení stavby:%d", {d[8], nOznaceni}));
    ListBox1.push_back(platform::Format("Obvod:%d", {d[7]}));
    NastavTlacitkoTestu(hsZabory);
}

int32_t TProjZabor::SpoctiZabory(TAbstractRepos& Store) {
    // The census starts from zero, so repeated tests do not add up. Clearing ZabSt drops the
    // created bits together with the occurrence bits.
    ZabA_ = {};
    MHdr_.DefZab = {};
    MHdr_.ZabSt = {};
    MLstB = {}, nMLstB = 0, nOznaceni = 0;
    std::map<uint16_t, int32_t> kategorie; // feature number: category, 0 for the labels
    // Without a catalogue the map stays empty, nothing is walked and the result is 0, which
    // BtnTestZaborClick reports as a wrong file.
    if (Store.LFeaM) {
        std::vector<std::string> names;
        for (int32_t k = 1; k <= 15; ++k)
            names.push_back(KategorieZaboru(k).Fea);
        names.push_back("Označení stavby");
        // Features are chosen by name, so one with a matching mask but another name is not
        // counted.
        for (const std::string& n : names)
            if (Store.LFeaM->GotoName(n))
                kategorie[Store.LFeaM->aFeat().IDF] = KategorieFeature(Store.LFeaM->aFeat());
    }
    std::vector<uint16_t> idfs;
    for (const auto& [idf, k] : kategorie)
        idfs.push_back(idf);
    if (!idfs.empty()) {
        TFeatureCursor c(Store, idfs);
        while (const TElemObj* el = c.Next()) {
            const uint8_t code = TypeCode(el->eh().Typ);
            const bool link = MaVazbu(*el);
            // Texts are handled before the category is looked up, so they never count as takes; a
            // linked one adds 1 to nOznaceni.
            if (code == ElText) {
                nOznaceni += link;
                continue;
            }
            const int32_t k = kategorie[el->IdfEl()];
            // A building line (category 8) counts only with a database link. Of two such lines,
            // one linked and one not, DefZab[8] becomes 1.
            if ((code == ElLineOpen || code == ElLineClosed) && k > 0 && (k != KatStavby || link))
                ++MHdr_.DefZab[size_t(k)];
        }
    }
    int32_t n = 0;
    // Ascending order keeps MLstB sorted. With one line each in categories 1, 4 and 8 and two in
    // 9, MLstB holds 1, 4, 8, 9 and n is 5.
    for (int32_t i = 1; i <= 15; ++i) {
        if (MHdr_.DefZab[size_t(i)] <= 0)
            continue;
        MHdr_.ZabSt[size_t(i)] |= ZabStVyskyt;
        ZabA_[size_t(i)].Druh = i;
        MLstB[size_t(nMLstB++)] = i;
        n += MHdr_.DefZab[size_t(i)];
    }
    return n;
}

} // namespace tarvo
