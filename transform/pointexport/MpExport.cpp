/*
 * Exports the selected points of a list. WmSeznam takes the list over and sets up the items
 * offered for a template, and OkPovolen tells whether the export can start. ProjdiBody then walks
 * through the list: VezmiBod loads a point into Fbo and Fpo, the coordinates are transformed,
 * VyberVystup chooses what goes into o_X, o_Y, o_Z and o_KK, and OutLine is called for the point.
 * CisloVystup works on the point in Fbo and on the counters that ZacniCislovani sets, so both must
 * be ready before it is called.
 */
#include "transform/pointexport/MpExport.h"

#include "display/DGData_S.h"            // TGDSourceS: TrKlic, PomTrKlic, DpTestKrSR
#include "foundation/DPomUtil.h"         // TProgressRun
#include "foundation/DStream_TxFile.h"   // TxFile
#include "foundation/DSysUtil_Compare.h" // UserCollator
#include "foundation/SIGLIB_Transf.h"    // TransformDP
#include "platform/Path.h"               // FileExists
#include "platform/Exception.h"
#include "platform/Format.h"
#include "pointlists/DSezZap0.h" // TZapMapa
#include "pointlists/SezObj0.h"
#include "transform/pointexport/LeicaZap.h" // TLeicaZap, freed with the export

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>

namespace tarvo {

using platform::Format;

// Empty parts are kept: "a,,b" gives three parts and an empty text gives one empty part. The parts
// are views into s and must not outlive its text.
std::vector<std::string_view> CastiZaCarkou(std::string_view s) {
    std::vector<std::string_view> r;
    for (size_t p = 0;;) {
        const size_t c = s.find(',', p);
        r.push_back(s.substr(p, c == std::string_view::npos ? std::string_view::npos : c - p));
        if (c == std::string_view::npos)
            return r;
        p = c + 1;
    }
}

// The position of a name in the table is the page number returned, so the order of the names
// matters. An unknown name means the text page.
int32_t StranaZJmena(std::string_view Page) {
    static constexpr std::string_view jmena[] = {"TxtOut", "DgnOut", "DbfOut", "NewSez"};
    for (int32_t i = 0; i < 4; ++i)
        if (Page == jmena[i])
            return i;
    return esTxtOut;
}

TVystupSpec VystupSpec(int32_t SubPage, bool Gpt) {
    switch (SubPage) {
    case etDxf:
        return {"Výstup do DXF", "Dxf (*.DXF)", "DXF", "*.DXF"};
    case etTotalni:
        return Gpt ? TVystupSpec{"Výstup pro totalní stanice", "TXT (*.TXT)", "TXT", "*.TXT"}
                   : TVystupSpec{"Výstup pro totalní stanice", "GSI (*.GSI)", "GSI", "*.GSI"};
    case etLandXml:
        return {"Výstup do LandXML", "XML (*.XML)", "XML", "*.XML"};
    case etCsv:
        return {"Výstup do CSV", "CSV (*.CSV)", "CSV", "*.CSV"};
    case etGpx:
        return {"Výstup do GPX (GPS)", "GPX (*.GPX)", "GPX", "*.GPX"};
    case etKml:
        return {"Výstup do KML (Google Earth)", "KML (*.KML)", "KML", "*.KML"};
    case etEtrf:
        return {"Výstup do ETRF-2000", "ETRF (*.TXT)", "TXT", "*.TXT"};
    default:
        return {"Výstup do TXT", "TXT (*.TXT)", "TXT", "*.TXT"};
    }
}

void TMpExport::WmSeznam(TXyzObj0* List) {
    FJmKod.clear();
    // Must be found out before Dsez is overwritten.
    const bool jiny = List != Dsez;
    Dsez = List;
    DsezGds = List ? List->SezGds() : nullptr;
    MaPoznamky = false;
    PolSez.clear();
    if (List) {
        FSezTyp = List->SezTyp();
        MaPoznamky = List->XYZData() && List->XYZData()->SezPozn && List->XYZData()->SezPozn->HasFile();
        // The path is kept only if the file exists, so an empty FJmKod means that there is no code
        // file.
        FJmKod = TZapMapa::JmenoKodu(*List);
        if (!platform::FileExists(FJmKod))
            FJmKod.clear();
        desmist = std::min<int32_t>(List->DesMist, 3);
        // Used as a table index: 0 for a list with one set of coordinates, 1 for a list with image
        // and position sets. The first has no position height or quality, hence the two null
        // entries skipped below.
        const bool xy2 = List->JeXY_2();
        static const char* const obraz[2][4] = {{"Y", "X", "Z", "TRIDA"}, {"YOBR", "XOBR", "ZOBR", "KKOBR"}};
        static const char* const poloha[2][4] = {{"YMER", "XMER", nullptr, nullptr},
                                                 {"YPOL", "XPOL", "ZPOL", "KKPOL"}};
        PolSez = {"Konstanta", "Celé číslo", "PORCIS", "ZBP", "ZPMZ", "CISLO"};
        PolSez.insert(PolSez.end(), obraz[xy2], obraz[xy2] + 4);
        for (const char* s : {"DATUM", "NXY", "NZ", "ATR", "MET", "KOD"})
            PolSez.emplace_back(s);
        for (const char* s : poloha[xy2])
            if (s)
                PolSez.emplace_back(s);
    }
    // The template's choices were made among another list's items (a list without positions has two
    // fewer, and its Y is not the image's YOBR).
    if (jiny)
        NavrhniVzor();
    // Runs without a list too and then sets the count to 0.
    ObnovPocet();
}

void TMpExport::ObnovPocet() {
    VybranoBodu = Dsez ? Dsez->SelCount() : 0;
}

std::string SeznamVybrano(const TXyzObj0* List) {
    return List ? Format("%s - %d bodů vybráno", {List->FLokalita, List->SelCount()}) : std::string();
}

std::string TMpExport::Caption() const {
    return SeznamVybrano(Dsez);
}

// Sub-pages matter only on the text page. The range check relies on etStandard to etEtrf being
// consecutive values.
bool TMpExport::MaZapisovac(int32_t Page, int32_t SubPage) {
    return Page != esTxtOut || (SubPage >= etStandard && SubPage <= etEtrf);
}

bool TMpExport::OkPovolen(int32_t Page, int32_t SubPage, bool StartVisible, bool StartValid) const {
    if (VybranoBodu <= 0 || !MaZapisovac(Page, SubPage))
        return false;
    // Each target has its own condition: the DBF page a template, the standard text a valid start
    // number if that field is shown, the special text a mask.
    if (Page == esDbfOut)
        return JeVzor;
    if (Page != esTxtOut)
        return true;
    if (SubPage == etStandard)
        return !StartVisible || StartValid;
    return SubPage != etSpecialni || JeMaska;
}

int32_t TMpExport::CitacMax() const {
    return !Dsez || Dsez->DelCB() == 12 ? 99999999 : 999999;
}

void TMpExport::ZacniCislovani(double Start) {
    // Rounded to the nearest whole number. ipre is the counter that runs on, while ISK or IBO
    // takes the start value; the other numbering types need no counter.
    const auto s = static_cast<int32_t>(std::lround(Start));
    if (ctyp == 1)
        ipre = ISK = s;
    else if (ctyp == 2)
        ipre = IBO = s;
}

std::string TMpExport::CisloVystup() {
    if (!Dsez) // a mask previewed before a list is handed over
        return TXyzObj0::TiskCisBod12(Fbo.CbN.c12());
    TXyzObj0& l = *Dsez;
    const TCisloBoduKM& cb = Fbo.CbN;
    switch (ctyp) {
    // Points with the same prefix share one ipre, and a change of prefix moves it on. Starting at
    // 5, own numbers 1 and 2 of one prefix and 1 of the next give 50001, 50002, 60001. Only the
    // previous prefix is remembered, so one that returns later gets a new number.
    case 1: {
        const int64_t p = l.Predcisli(cb);
        if (minsk == -1)
            minsk = p;
        else if (p != minsk) {
            minsk = p;
            ++ipre;
        }
        return Format("%d%4.4d", {ipre, int{l.VlastniCislo(&cb)}});
    }
    case 2: {
        // The last four digits run up to iMaxSk, then the next group of ten thousand begins at 1:
        // with iMaxSk 500, 10500 is followed by 20001.
        if (ipre % 10000 > iMaxSk)
            ipre = (ipre / 10000 + 1) * 10000 + 1;
        return Format("%d", {ipre++});
    }
    case 3:
        return {};
    case 4:
        return l.Tisk_Vcb(cb);
    case 5:
        return l.TiskZpmzVcb(cb);
    case 6:
        return l.TiskKU_Zpmz_Vcb(cb);
    case 7:
        return l.TiskZpmz_Vcb(cb);
    case 8:
        // Only a list of 15-digit numbers needs the conversion; for other lists type 8 prints like
        // the default.
        if (l.SezTyp() == ss_qy15)
            return TXyzObj0::TiskCisBod12(l.ToCisloK(cb));
        [[fallthrough]];
    default: {
        std::string s = l.TiskCisBod(cb);
        if (!s.empty() && s[0] == ' ')
            s[0] = '0';
        return s;
    }
    }
}

bool TMpExport::TestDuplicit(const TDotaz& Dotaz) {
    // Types 1 and 2 must not be tried out here, because CisloVystup moves their counter on with
    // each call, and type 3 gives no numbers at all. True means that the export may go on.
    if (ctyp < 4 || ctyp > 8)
        return true;
    struct TBezRozliseni {
        bool operator()(const std::string& a, const std::string& b) const {
            return UserCollator().CompareW(a, b) < 0;
        }
    };
    // The user's collation decides what is equal, so two texts that it does not tell apart count
    // as duplicates.
    std::set<std::string, TBezRozliseni> klice;
    for (int32_t i = 0; i < Dsez->Count(); ++i) {
        if (!VezmiBod(i))
            continue;
        // Only the first 15 characters are compared. The first duplicate found asks the question,
        // and the answer ends the check.
        if (!klice.insert(CisloVystup().substr(0, 15)).second) {
            if (SezUi().Beep)
                SezUi().Beep();
            return Dotaz(
                "Zvolený způsob číslování bodů vytvoří duplicity\r\nChcete přesto pokračovat v exportu ?",
                "Dotaz");
        }
    }
    return true;
}

void TMpExport::VyberVystup(bool Inside) {
    // The position can be used only if the list has that second set and this point has a value in
    // it.
    const bool poloha = Dsez && Dsez->JeXY_2() && Fbo.XYpol.Y != UndefCoord;
    // A position without a height goes out with height 0.
    const auto zPol = [&] { return Fbo.Zpol == UndefCoord ? 0.0 : Fbo.Zpol; };
    const auto obraz = [&] {
        o_X = Fbo.XY.X;
        o_Y = Fbo.XY.Y;
        o_Z = Fbo.Z;
    };
    const auto pol = [&] {
        o_X = Fbo.XYpol.X;
        o_Y = Fbo.XYpol.Y;
        o_Z = zPol();
    };
    const int8_t ko = Fbo.KK.K_O, kp = Fbo.KK.K_P;
    if (!poloha) {
        obraz();
        // Outside the circle of the identical points a point keeps no better quality than 8.
        o_KK = !Inside && Fbo.KK.TpObr() <= 3 ? 8 : static_cast<uint8_t>(ko);
    } else if (styp == 1) {
        // With styp 1 the position is taken whatever the sign of its code, which abs removes. With
        // K_P -4 and K_O 3, a point inside gives the position and 4 here; with another styp it
        // gives the image and 3.
        pol();
        o_KK = static_cast<uint8_t>(std::abs(Inside ? kp : ko));
    } else if (kp > 0) {
        pol();
        o_KK = static_cast<uint8_t>(Inside ? kp : std::abs(ko));
    } else {
        obraz();
        o_KK = static_cast<uint8_t>(ko);
    }
}

void TMpExport::ProjdiBody(char Dec, const std::string& ProgressText) {
    FDec = Dec;
    // Forgets the last prefix of an earlier run, so the first point does not move the counter.
    // ipre itself is not reset here.
    minsk = -1;
    TProgressRun progress(ProgressText, VybranoBodu);
    // The progress pumps now and then: the list's window may move the list's cursor meanwhile, or the
    // list may close, so every step sets the cursor again and asks whether the list is still there.
    for (int32_t i = 0; Dsez && i < Dsez->Count(); ++i) {
        if (!VezmiBod(i))
            continue;
        // Without Transformace, or without a source, each point counts as inside the circle.
        TestPar = true;
        if (const TGDSource* g = Dsez->SezGds()) {
            // The transformation comes before the circle test, which is made on the transformed
            // point.
            const T2DTransf& k = Transformace ? g->PomTrKlic() : g->TrKlic();
            Fbo.XY = TransformDP(k, Fbo.XY);
            if (Dsez->JeXY_2())
                Fbo.XYpol = TransformDP(k, Fbo.XYpol);
            if (Transformace)
                TestPar = DPointInCircle(Fbo.XY, g->DpTestKrSR);
        }
        VyberVystup(TestPar);
        OutLine();
        progress.Step(); // last: the list may be gone after it
    }
    // A list closed halfway ends the loop early; the exception keeps that from passing as a
    // complete export.
    if (!Dsez)
        throw platform::Exception("Seznam souřadnic byl během exportu zavřen");
}

bool TMpExport::VezmiBod(int32_t Index) {
    // An unselected point leaves Fbo and Fpo as they were, so callers must skip it on false.
    if (!Dsez->NaVybranem(Index))
        return false;
    const TXyzActPoint& a = *Dsez->XYZData()->ActBod;
    Fbo = a.FBod();
    Fpo = a.FPoznamka;
    return true;
}

// An empty text writes no line at all, so a point without output leaves no blank line.
void TMpExport::PisRadek(std::string_view Utf8) {
    if (!Utf8.empty())
        Out->Writeln(Utf8);
}

void TMpExport::PisRadekA(std::string_view Ansi) {
    if (!Ansi.empty())
        Out->WritelnA(Ansi);
}

} // namespace tarvo
