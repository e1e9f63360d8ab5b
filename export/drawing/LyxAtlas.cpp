/*
 * Turns semicolon-separated lists of feature names into one bit set per class and one set of them
 * all, then walks the store's elements of those features to check them or to write them out as
 * text. SetGds must come first, since it binds the drawing and sizes the sets; CtiTridy then fills
 * them, and KontrolaLinii and ExportAtlas work from whatever the last reading left there. The
 * check gathers its faults in two lists, one of which at a time is stepped through by FKrok and
 * shown on the map. The export does not need the check to have run.
 */
#include "export/drawing/LyxAtlas.h"

#include "foundation/DStream_TxFile.h"
#include "foundation/DSysUtil_Text.h" // CutFirstW, TrimBlanks
#include "platform/Exception.h"
#include "platform/Format.h"
#include "platform/Path.h"
#include "pointlists/SezObj0.h"
#include "store/DWorkObj.h"
#include "store/DWorkObj_FeatCursor.h"
#include "store/DWorkObj_Repos.h"
#include "store/FeatQyd.h"
#include "workdrawing/DWorkGds.h"

#include <algorithm>

namespace tarvo {

// Rows are indexed by TAtlasTrida, so their order must follow the enum. The last column is a
// fallback header: an open line of the fourth row goes out as ".l 1" instead of ".o 1", one of the
// fifth as ".r 1" instead of ".u 1".
const std::array<TAtlasTridaPopis, atPocet> AtlasTridy = {{
    {"&P - povinná", "Vn", ".p 1", nullptr},
    {"&L - lomová,povinná", "VnBr", ".l 1", nullptr},
    {"&R - přímá,lomová,povinná", "VnBo", ".r 1", nullptr},
    {"&O - ostrovní,lomová,povinná", "VnBu", ".o 1", ".l 1"},
    {"&U - ostrovní,přímá,lomová,povinná", "VnOc", ".u 1", ".r 1"},
}};

std::string AtlasCislo(std::string cislo) {
    // Only the first character is looked at: " 123" becomes "0123", while "  12" becomes "0 12".
    if (!cislo.empty() && cislo[0] == ' ')
        cislo[0] = '0';
    return cislo;
}

TQydAtlDMT::TQydAtlDMT() {
    for (int32_t t = 0; t < atPocet; ++t)
        Texty[size_t(t)] = AtlasTridy[size_t(t)].Vychozi;
}

bool TQydAtlDMT::SetGds(TGdsPoly* drawing) {
    if (drawing == FGds)
        return false;
    FGds = drawing;
    VysErr.clear();
    UzaErr.clear();
    Pocty = {};
    FJe = {};
    FKrok.SetPocet(0);
    // SetSize keeps the words it has: the sets are emptied first.
    const TAbstractRepos* r = drawing ? drawing->Repos() : nullptr;
    // The sets are indexed by feature number, so the extra place gives a number equal to the count
    // its own bit. Without a store or catalogue the size is 0.
    const int32_t size = r && r->LFeaM ? r->LFeaM->Count() + 1 : 0;
    for (TEBits& b : FBits) {
        b.SetSize(0);
        b.SetSize(size);
    }
    FVse.SetSize(0);
    FVse.SetSize(size);
    JmenoPsp = r ? platform::ChangeFileExt(r->GetFileName(), ".PSP") : std::string();
    return true;
}

void TQydAtlDMT::FormShow() const {
    if (!FGds || !FGds->Repos())
        throw platform::Exception("GDS=nil");
    if (!FGds->Repos()->JeFeat || !FGds->Repos()->LFeaM)
        throw platform::Exception("FEATURE=???");
}

bool TQydAtlDMT::CtiTridy() {
    FormShow();
    Chyba.clear();
    // Emptied once for all five fields, so a feature named twice is caught at its second mention,
    // in the same field or a later one.
    FVse.DeselectAll();
    for (int32_t t = 0; t < atPocet; ++t)
        if (!CtiSeznam(TAtlasTrida(t)))
            return false;
    // With all fields blank this is false while Chyba stays empty, which tells the case from a
    // faulty name.
    return std::any_of(FJe.begin(), FJe.end(), [](bool je) { return je; });
}

bool TQydAtlDMT::CtiSeznam(TAtlasTrida trida) {
    TEBits& bits = FBits[size_t(trida)];
    bool& je = FJe[size_t(trida)];
    je = false;
    bits.DeselectAll();
    TFeatureQYD& cat = *FGds->Repos()->LFeaM;
    std::string text = TrimBlanks(Texty[size_t(trida)]);
    // Each pass takes one name off the front; blank pieces are skipped, so "A;;B" reads as A and
    // B.
    while (!text.empty()) {
        const std::string jmeno = TrimBlanks(CutFirstW(text, ";"));
        text = TrimBlanks(text);
        if (jmeno.empty())
            continue;
        if (!cat.GotoName(jmeno)) {
            Chyba = jmeno + "\rNeznámý typ linie !";
            return false;
        }
        const TFeatureRec& f = cat.aFeat();
        if (f.IDF < FVse.Size() && FVse.GetBit(f.IDF)) {
            Chyba = jmeno + "\rDuplicita typu linie !";
            return false;
        }
        if (f.Typ != Fea_Line) {
            Chyba = jmeno + "\rNení to typ linie !";
            return false;
        }
        // Marked together: FVse decides which elements are visited, the class's set which class
        // they fall into.
        FVse.SetBit(f.IDF, true);
        bits.SetBit(f.IDF, true);
        je = true;
    }
    return true;
}

TAtlasTrida TQydAtlDMT::TridaPrvku(const TElemObj& el) const {
    const uint16_t idf = el.IdfEl();
    for (int32_t t = 0; t < atPocet; ++t)
        if (FJe[size_t(t)] && idf < FBits[size_t(t)].Size() && FBits[size_t(t)].GetBit(idf))
            return TAtlasTrida(t);
    return atPocet;
}

// The set bits become a rising list of feature numbers for the cursor. The callback receives each
// element with its class and is not called when nothing is assigned.
template <class F> void TQydAtlDMT::ProjdiLinie(F&& f) {
    std::vector<uint16_t> idfs;
    for (int32_t i = 0; i < FVse.Size(); ++i)
        if (FVse.GetBit(i))
            idfs.push_back(uint16_t(i));
    if (idfs.empty())
        return;
    TFeatureCursor cursor(*FGds->Repos(), idfs);
    while (TElemObj* el = cursor.Next())
        if (const TAtlasTrida t = TridaPrvku(*el); t != atPocet)
            f(*el, t);
}

TObjSelect TQydAtlDMT::Chyba1(const TElemObj& el, int32_t hodnota) const {
    TObjSelect o;
    o.Source = FGds->GdsHandle();
    o.Data.IDO4 = el.ElInd;
    // The first vertex marks the place of the fault; an element without vertices gets an undefined
    // point.
    o.Data.P[0] = el.nVertex() > 0 ? el.GetXY(0) : UndefDPoint;
    o.Data.P[1] = UndefDPoint;
    o.Data.KK = {8, 8};
    o.Data.SetIPoz(hodnota);
    return o;
}

void TQydAtlDMT::KontrolaLinii() {
    Pocty = {};
    VysErr.clear();
    UzaErr.clear();
    // One line can enter both lists, as an open island with a height fault does. The nonzero
    // result of the height test is kept in its fault record.
    ProjdiLinie([this](const TElemObj& el, TAtlasTrida t) {
        ++Pocty[size_t(t)];
        if (const int32_t vysky = el.BodyMajiVysku(0); vysky != 0)
            VysErr.push_back(Chyba1(el, vysky));
        if ((t == atO || t == atU) && !el.UzavrenaPline())
            UzaErr.push_back(Chyba1(el, 0));
    });
    VyberDruhChyby(0);
}

void TQydAtlDMT::VyberDruhChyby(int32_t druh) {
    // A value other than 1 means the height faults. FDruh must be set before PocetChyb(), which
    // counts the list it selects.
    FDruh = druh == 1 ? 1 : 0;
    FKrok.SetPocet(PocetChyb());
    UkazChybu();
}

void TQydAtlDMT::UkazChybu() {
    if (FKrok.Pozice() < 0)
        return;
    FSelo = AErr()[size_t(FKrok.Pozice())];
    TChybyKrok::UkazNaMape(FSelo);
}

void TQydAtlDMT::NaCislo(int32_t cislo) {
    // The user's number counts from 1 and the position from 0, so 1 goes to position 0.
    if (FKrok.Na(cislo - 1))
        UkazChybu();
}

void TQydAtlDMT::Prvni() {
    if (FKrok.Prvni())
        UkazChybu();
}

void TQydAtlDMT::Predchozi() {
    if (FKrok.Predchozi())
        UkazChybu();
}

void TQydAtlDMT::Dalsi() {
    if (FKrok.Dalsi())
        UkazChybu();
}

void TQydAtlDMT::Posledni() {
    if (FKrok.Posledni())
        UkazChybu();
}

std::string TQydAtlDMT::TextPozice() const {
    return FKrok.Pozice() < 0 ? std::string() : FKrok.Text();
}

std::string TQydAtlDMT::CisloVrcholu(const TElemObj& el, int32_t i) const {
    const TAbstractRepos& r = *FGds->Repos();
    const TCisloBoduKM cb = el.GetVeCbKM(i);
    if (!r.TestVcbNotNul(cb))
        return {};
    // Without a coordinate list the element prints the number itself, with no leading space
    // replaced.
    return r.XSezObj ? AtlasCislo(r.XSezObj->TiskCisBod(cb)) : el.TiskCb(cb);
}

std::string TQydAtlDMT::CilPsp(const std::string& jmeno) const {
    std::string cil = TrimBlanks(jmeno);
    if (cil.empty())
        return cil;
    // With the drawing in "/d/", "a" becomes "/d/a.PSP", "a.txt" becomes "/d/a.txt" and "/t/a"
    // becomes "/t/a.PSP".
    if (platform::ExtractFileExt(cil).empty())
        cil += ".PSP";
    if (cil.front() != '/' && FGds && FGds->Repos())
        cil = platform::ExtractFilePath(FGds->Repos()->GetFileName()) + cil;
    return cil;
}

void TQydAtlDMT::ExportAtlas(const std::string& psp) {
    FormShow();
    std::vector<std::string> radky;
    ProjdiLinie([&](const TElemObj& el, TAtlasTrida t) {
        const int32_t n = el.nVertex();
        // A line of fewer than two vertices is left out whole, header included; a longer one keeps
        // its header even if none of its vertices has a number.
        if (n < 2)
            return;
        const TAtlasTridaPopis& p = AtlasTridy[size_t(t)];
        radky.push_back(p.Otevrena && !el.UzavrenaPline() ? p.Otevrena : p.Hlavicka);
        for (int32_t i = 0; i < n; ++i)
            if (std::string cislo = CisloVrcholu(el, i); !cislo.empty())
                radky.push_back(std::move(cislo));
    });
    WriteTextLines(psp, radky);
    WriteTextFile(platform::ChangeFileExt(psp, ".PBD"), [&](TxFile& out) {
        TXyzObj0* list = FGds->Repos()->XSezObj.get();
        // Without a coordinate list the ".PBD" is still written, with no lines.
        if (!list)
            return;
        const int32_t des = list->DesMist;
        // Refers to the list's active point, which First and Next move, so FBod() yields another
        // record on each turn.
        const TXyzActPoint& a = *list->XYZData()->ActBod;
        for (list->First(); !list->Eof(); list->Next()) {
            const TDSezRec_2& b = a.FBod();
            // Y goes out before X, each value with the list's number of decimals.
            out.Writeln(platform::Format("%s %0.*f %0.*f %0.*f", {AtlasCislo(list->TiskCisBod(b.CbN)), des,
                                                                  b.XY.Y, des, b.XY.X, des, b.Z}));
        }
    });
}

} // namespace tarvo
