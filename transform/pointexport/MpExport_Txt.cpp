// The text writers of the point export: the ten standard layouts with the list's codes (translated) or
// notes, CSV, ETRF, GSI and Topcon, and the driver of the text page that prepares a sub-page and writes
// its file.
#include "transform/pointexport/MpExport.h"

#include "foundation/DMemRec.h"
#include "foundation/DStream_TxFile.h"
#include "foundation/DSysUtil_Compare.h" // UserCollator
#include "foundation/DSysUtil_Parcels.h" // KKEffective
#include "foundation/DSysUtil_Records.h" // RecordsCtx
#include "foundation/DSysUtil_Numbers.h" // StupneZRad
#include "foundation/DSysUtil_Text.h"    // TrimA
#include "foundation/SIGLIB_CodePage.h"
#include "platform/Exception.h"
#include "platform/Format.h"
#include "platform/Path.h" // ExtractFileName
#include "pointlists/DSezZap0.h"
#include "pointlists/SezObj0.h"
#include "transform/EtrfKro.h"
#include "transform/pointexport/LeicaZap.h"
// What the export owns while one runs, freed with it.
#include "dgn/model/DgnObjN.h"
#include "foundation/DbfUtil.h"
#include "platform/Dbf.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace tarvo {

using platform::Format;

namespace {

#pragma pack(push, 1)
// Each short string has a length byte, so the record is 24 + 64 = 88 bytes. TMemRec is given this
// size and handles records through untyped pointers, hence the packing and the assertion.
struct TPrelKodRec {
    TShortString<23> Kod;
    TShortString<63> Preklad;
};
#pragma pack(pop)
static_assert(sizeof(TPrelKodRec) == 88);

} // namespace

TMpExport::TMpExport() = default;
// Defined in this file because the owned objects' types must be complete where their smart
// pointers delete them.
TMpExport::~TMpExport() = default;

// Splits a note into a height P, the text after "v=", and a description D. "hydrant|v=245,31"
// gives D "hydrant" and P "245.31", and the two halves may come in either order. Without "v=" the
// whole note goes to D, with a bar turned into a semicolon.
void TMpExport::RozdelPoznamku(const std::string& Note, std::string& P, std::string& D) {
    P.clear();
    D.clear();
    const auto poV = [](std::string_view s, size_t v) { return TrimA(s.substr(v + 2)); };
    if (const size_t bar = Note.find('|'); bar != std::string::npos) {
        const std::string_view a = std::string_view(Note).substr(0, bar),
                               b = std::string_view(Note).substr(bar + 1);
        if (const size_t v = a.find("v="); v != std::string_view::npos) {
            D = TrimA(b);
            P = poV(a, v);
        } else if (const size_t w = b.find("v="); w != std::string_view::npos) {
            D = TrimA(a);
            P = poV(b, w);
        } else
            D = std::string(a) + ";" + std::string(b);
    } else if (const size_t v = Note.find("v="); v != std::string::npos) {
        D = Note.substr(0, v);
        P = poV(Note, v);
    } else
        D = Note;
    // P goes into a number column, so a decimal comma is written as a point.
    for (char& c : P)
        if (c == ',')
            c = '.';
}

// Reads lines of the form code = translation into ZapPrelKod. Blank lines, lines starting with "#"
// or ";", and lines lacking either side are skipped. Prel_Kody becomes true only when at least one
// pair was read, so an empty table leaves codes as they are.
void TMpExport::NactiPreklad(const std::string& FileName) {
    Prel_Kody = false;
    ZapPrelKod = std::make_unique<TMemRec>(uint16_t(sizeof(TPrelKodRec)), 0, 64);
    const auto f = TxFile::openR(FileName);
    while (!f->eof()) {
        bool cut = false;
        const std::string radek = f->ReadlnA(4096, cut);
        const std::string t = TrimA(radek);
        std::string_view s = t;
        if (s.empty() || s[0] == '#' || s[0] == ';')
            continue;
        // A remark may follow the pair: "12 = strom ; park" gives the code "12" and the
        // translation "strom".
        s = s.substr(0, s.find(';'));
        const size_t rov = s.find('=');
        if (rov == std::string_view::npos)
            continue;
        const std::string kod = TrimA(s.substr(0, rov)), preklad = TrimA(s.substr(rov + 1));
        if (kod.empty() || preklad.empty())
            continue;
        TPrelKodRec r;
        r.Kod.Assign(kod);
        r.Preklad.Assign(preklad);
        ZapPrelKod->AppendRecord(&r);
    }
    if (ZapPrelKod->Count() > 0) {
        // The order compares codes alone and ignores the translation, which lets PrelozKod search
        // with a key whose Preklad is not filled in.
        ZapPrelKod->SetComp([](const void* p1, const void* p2) -> CompareType {
            const int c =
                UserCollator().CompareA(static_cast<const TPrelKodRec*>(p1)->Kod.Str(),
                                        static_cast<const TPrelKodRec*>(p2)->Kod.Str(), AnsiCodePage());
            return c < 0 ? -1 : c > 0 ? 1 : 0;
        });
        Prel_Kody = true;
    }
}

// Translates each code of a list parted by blanks, commas, points or semicolons, and joins the
// hits with KodSepar1. With only 12 = strom in the table, "12,99" gives "strom". "99" alone comes
// back unchanged, or as an empty text when JenPrelKody is set.
std::string TMpExport::PrelozKod(const std::string& Kod) const {
    std::string r;
    for (size_t p = 0; p < Kod.size();) {
        p = Kod.find_first_not_of(" ,.;", p);
        if (p == std::string::npos)
            break;
        const size_t k = std::min(Kod.find_first_of(" ,.;", p), Kod.size());
        TPrelKodRec key;
        key.Kod.Assign(std::string_view(Kod).substr(p, k - p));
        if (ZapPrelKod && ZapPrelKod->BinSearch(&key)) {
            TPrelKodRec found;
            ZapPrelKod->ReadRec(&found, ZapPrelKod->FindInd());
            if (!r.empty())
                r += KodSepar1;
            r += found.Preklad.Str();
        }
        p = k;
    }
    return r.empty() && !JenPrelKody ? Kod : r;
}

// Writes one point in the layout chosen by RGObsahTxtInd. Layouts 8 and 9 have fixed columns and a
// literal semicolon; the others use SepStr, which Priprav must have set along with desmist.
void TMpExport::PisTxt() {
    const std::string n = CisloVystup();
    const std::string& s = SepStr;
    const auto f = [&](double v) { return Format("%0.*f", {desmist, v}); };
    const std::string kk = Format("%d", {int{o_KK}});
    const std::string y = f(o_Y), x = f(o_X), z = f(o_Z);
    std::string l;
    switch (RGObsahTxtInd) {
    case 0:
        l = n + s + y + s + x + s + z + s + kk;
        break;
    case 1:
        l = n + s + y + s + x + s + z;
        break;
    case 2:
        l = n + s + y + s + x;
        break;
    case 3:
        l = n + s + x + s + y + s + z + s + kk;
        break;
    case 4:
        l = n + s + x + s + y + s + z;
        break;
    case 5:
        l = n + s + x + s + y;
        break;
    case 6:
        l = n + s + f(-o_Y) + s + f(-o_X) + s + z;
        break;
    case 7:
        l = "-" + n + s + y + s + x + s + kk;
        break;
    case 8:
        l = n + ";" + f(-o_Y) + ";" + f(-o_X) + ";" + kk;
        break;
    default: {
        // The height found in the note fills the column before the point's own height. A point
        // height of 0 leaves its column empty, but the semicolons stay so that the columns keep
        // their places.
        std::string p, d;
        if (MaPoznamky && Fbo.RefPoz >= 0)
            RozdelPoznamku(Fpo, p, d);
        l = n + ";" + f(-o_Y) + ";" + f(-o_X) + ";" + p + ";" + (o_Z != 0 ? z : "") + ";" + d;
    }
    }
    // Layout 8 ends at its last fixed column, so it takes neither a code nor a note.
    if (RGObsahTxtInd != 8) {
        if (Zm && Zm->NajdiKod(Fbo.CbN)) {
            const std::string kod = Zm->kodM.k.Str();
            // Both the code and the translation table are 8-bit text, so the lookup comes first
            // and the result is converted to UTF-8 afterwards.
            l += " " + Txt.KodSep + AnsiToUtf8(Prel_Kody ? PrelozKod(kod) : kod);
        }
        if (Txt.Poznamky && MaPoznamky && Fbo.RefPoz >= 0 && !Fpo.empty())
            l += s + Txt.KodSep + Fpo;
    }
    PisRadek(l);
    // This is a warning only: the point's line has been written already.
    if (!TestPar && Protokol)
        Protokol(Format("%s - leží mimo kružnici danou identickými body", {Dsez->TiskCisBod(Fbo.CbN)}));
}

// Both tables, JeXY and JeHG, must be loaded. Otherwise it raises with one line for each thing
// missing, asking an empty object for the list when there is no global one.
TEtrfKro2000& TMpExport::EtrfSTabulkami() {
    TEtrfKro2000* k = EtrfKroGlob();
    if (!k || !k->JeXY || !k->JeHG) {
        std::string text;
        for (const std::string& t : EtrfKroChybi(k ? *k : TEtrfKro2000()))
            text += (text.empty() ? "" : "\n") + t;
        throw ETransfError(text);
    }
    return *k;
}

// Sets up numbering, separator and decimals for one sub-page, and must run before Zapis. It
// returns false when TestDuplicit does, and raises when required tables or layer names are
// missing.
bool TMpExport::Priprav(int32_t SubPage, double Start, const TDotaz& Dotaz) {
    if (RGObsahTxtInd == 8 || RGObsahTxtInd == 9)
        ctyp = 0;
    ZacniCislovani(Start);
    if (SubPage == etCsv)
        SepStr = std::string(1, ListSeparatorA());
    // Without the correction grid or the quasigeoid the coordinates would be up to 0.4 m and the heights
    // some 45 m off.
    if (SubPage == etEtrf || SubPage == etKml || SubPage == etGpx)
        EtrfSTabulkami();
    if (SubPage == etTotalni)
        return TestDuplicit(Dotaz);
    const auto prazdne = [](const std::string& s) { return TrimA(s).empty(); };
    // A name is required only for a layer that will be written. With Skupiny the names come from
    // the group numbers, so none is asked for.
    if (SubPage == etDxf && !Dxf.Skupiny &&
        (prazdne(Dxf.Body) || (Dxf.Cislo && prazdne(Dxf.Cisla)) || (Dxf.Vyska && prazdne(Dxf.Vysky))))
        throw platform::Exception("Zadejte jména hladin");
    if (SubPage != etStandard)
        return true;
    // The fixed layouts return here, ahead of the user's separator, the rounding setting and the
    // duplicate test.
    if (RGObsahTxtInd >= 8) {
        SepStr = ";";
        desmist = 2;
        return true;
    }
    static const char* const oddelovace[] = {" ", "\t", ";", ","};
    // An index outside 0 to 3 selects the user's own separator. If that one is empty, a blank
    // replaces it below so that fields don't run together.
    SepStr = Txt.Sep >= 0 && Txt.Sep < 4 ? oddelovace[Txt.Sep] : Txt.JinySep;
    if (!TestDuplicit(Dotaz))
        return false;
    if (SepStr.empty())
        SepStr = " ";
    // Zaokr counts the decimals taken away from three: 1 leaves two decimals.
    desmist = 3 - Txt.Zaokr;
    return true;
}

// Layouts 8 and 9 start with column names. The others get a heading only for a list with double
// coordinates, where it tells which set was written.
void TMpExport::HlavickaTxt() {
    if (RGObsahTxtInd == 8)
        PisRadek("CISLO_BODU;-Y_JTSK;-X_JTSK;KOD_KVALITY");
    else if (RGObsahTxtInd == 9)
        PisRadek("CISLO_BODU;-Y_JTSK;-X_JTSK;VYSKA_PLYNOVOD;VYSKA_TEREN;POPIS_BODU");
    else if (Dsez->JeXY_2())
        PisRadek(styp == 0 ? ";Dvojí souradnice - vystup=GPU "
                           : ";Dvojí souradnice - vystup=poloha nebo obraz");
}

// Picks the writer for a sub-page: each branch writes its heading if it has one, sets OutLine and
// lets ProjdiBody call it for the points. Priprav must have been run for the same sub-page.
void TMpExport::Zapis(int32_t SubPage, const std::string& FileName) {
    // Refused before the file is touched: an empty file would replace the chosen one.
    if (!MaZapisovac(esTxtOut, SubPage))
        throw platform::Exception("Tento druh výstupu se nezapisuje");
    // Out points to a file object that belongs to WriteTextFile, so it must not outlive the call.
    // The destructor also runs when a writer raises, which frees the code map and the GSI encoder
    // on every way out.
    struct TUklid {
        TMpExport& E;
        ~TUklid() {
            E.Out = nullptr;
            E.Zm.reset();
            E.zGSI.reset();
        }
    } uklid{*this};
    const std::string jmeno = platform::ExtractFileName(FileName);
    WriteTextFile(FileName, [&](TxFile& f) {
        Out = &f;
        switch (SubPage) {
        case etStandard:
            HlavickaTxt();
            // The code file only when it is there, read shared; the list's points in memory stay.
            if (Txt.KodZap && !FJmKod.empty()) {
                Zm = std::make_unique<TZapMapa>();
                Zm->JenKody = true;
                Zm->SetXYZ(Dsez);
                Zm->OpenKody();
                Zm->InitKodIdxW();
                // Reset because an earlier export may have left it true. NactiPreklad sets it
                // again only if the table has entries.
                Prel_Kody = false;
                if (Txt.PrelKod)
                    NactiPreklad(Txt.KodRename);
                JenPrelKody = Txt.PrelKod && Txt.PouzePrel;
            }
            OutLine = [this] { PisTxt(); };
            ProjdiBody('.', jmeno);
            break;
        case etSpecialni:
            OutLine = [this] { PisMasku(); };
            ProjdiBody('.', jmeno);
            break;
        case etCsv:
            HlavickaCsv();
            OutLine = [this] { PisCsv(); };
            // CSV is the one branch here that passes the user's decimal separator; the others
            // visible here pass a point.
            ProjdiBody(RecordsCtx().DecimalSepA, jmeno);
            break;
        case etEtrf:
            OutLine = [this] { PisEtrf(); };
            ProjdiBody('.', jmeno);
            break;
        case etDxf:
            ZapisDxf(jmeno);
            break;
        case etLandXml:
        case etKml:
        case etGpx:
            ZapisXml(SubPage, jmeno);
            break;
        case etTotalni:
            TotalTyp == 2 ? ExportTopcon(jmeno) : ExportGsi(TotalTyp, jmeno);
            break;
        }
    });
}

// Replaces every point in the text, so pass it formatted numbers only. A point number or a note
// with a point in it would be changed as well.
std::string TMpExport::Carka(std::string s) const {
    if (FDec != '.')
        std::replace(s.begin(), s.end(), '.', FDec);
    return s;
}

// The columns must match PisCsv one for one: eight basic ones, four more for double coordinates,
// the note, and Katuze last for double coordinates.
void TMpExport::HlavickaCsv() {
    const std::string& L = SepStr;
    std::string h = "Cislo" + L + "Y" + L + "X" + L + "Z" + L + "KK" + L + "Met" + L + "Atr" + L + "Kod";
    if (Dsez->JeXY_2())
        h += L + "Ypol" + L + "Xpol" + L + "Zpol" + L + "KKpol";
    h += L + "Poznamka";
    if (Dsez->JeXY_2())
        h += L + "Katuze";
    PisRadek(h);
}

void TMpExport::PisCsv() {
    const std::string& L = SepStr;
    const bool xy2 = Dsez->JeXY_2();
    const auto f = [&](double v) { return Carka(Format("%0.3f", {v})); };
    bool zPolohy = false;
    const std::string kk = Format("%d", {KKEffective(Fbo.KK.TpObr(), zPolohy)});
    // The quality code goes into one of two columns, KK or KKpol, and the other stays empty. A
    // list without double coordinates has no KKpol column, so its code stays in KK.
    zPolohy = zPolohy && xy2;
    std::string l = CisloVystup() + L + f(Fbo.XY.Y) + L + f(Fbo.XY.X) + L + f(Fbo.Z) + L +
                    (zPolohy ? "" : kk) + L + Format("%d", {Fbo.atrN & 15}) + L +
                    Format("%d", {Fbo.atrN >> 4}) + L + Format("%d", {int{Fbo.znb}});
    if (xy2) {
        // An undefined coordinate becomes an empty field, so that its marker value does not pass
        // for a measurement.
        for (double v : {Fbo.XYpol.Y, Fbo.XYpol.X, Fbo.Zpol})
            l += L + (v == UndefCoord ? std::string() : f(v));
        l += L + (zPolohy ? kk : "");
    }
    // The note is always quoted, its own quotes doubled, so that a separator or line break in it stays
    // inside the field.
    l += L + AnsiQuotedStr(Fpo, '"');
    if (xy2) {
        const int32_t kat = Dsez->GetKat(Fbo.CbN);
        l += L + (kat > 0 ? Format("%d", {kat}) : "");
    }
    PisRadek(l);
}

// EtrfUhel supplies the separators: each angle brings its own leading one, and the true for the
// second angle adds the one before the height.
void TMpExport::PisEtrf() {
    double B = 0, L = 0, H = 0;
    BodNaEtrf(Fbo.XY, Fbo.Z, B, L, H);
    PisRadek(CisloVystup() + EtrfUhel(B, RgEtrf, false) + EtrfUhel(L, RgEtrf, true) + Format("%0.2f", {H}));
}

void TMpExport::ExportGsi(int32_t Typ, const std::string& Jmeno) {
    // GSI numbers the points by the list's own numbers, in metres and gon.
    ctyp = 0;
    // The encoder must exist before the walk, because PisGsi uses it for each point. Zapis frees
    // it afterwards.
    zGSI = std::make_unique<TLeicaZap>();
    zGSI->StartEncoder(Typ == 1, 0, 2);
    OutLine = [this] { PisGsi(); };
    ProjdiBody('.', Jmeno);
}

void TMpExport::ExportTopcon(const std::string& Jmeno) {
    OutLine = [this] { PisTopcon(); };
    ProjdiBody('.', Jmeno);
}

void TMpExport::PisGsi() {
    PisRadek(zGSI->EncodeCbXYZ(CisloVystup(), Fbo.XY, true, Fbo.Z));
}

void TMpExport::PisTopcon() {
    // Each "*" takes desmist as the number of decimals, which is why it precedes every coordinate.
    // The line ends in a comma after the code.
    PisRadek(Format("%s,%0.*f,%0.*f,%0.*f,%d,", {CisloVystup(), desmist, -o_Y, desmist, -o_X, desmist, o_Z, o_KK}));
}

// Formats an angle in radians. Notation 2 gives decimal degrees, 1 packs minutes and seconds
// behind the degree point, and any other value writes degrees, minutes and seconds parted by
// blanks.
std::string TMpExport::EtrfUhel(double u, int32_t Notation, bool Last) {
    if (Notation == 2)
        return Format(Last ? ",%0.9f," : ",%0.9f", {u * StupneZRad});
    int32_t d = 0, m = 0;
    double s = 0;
    TEtrfKro2000::DSAPB(4, u, d, m, s);
    // Seconds in hundred-thousandths, a rounded-up whole minute carried into the minutes and degrees.
    int64_t t = std::llround(s * 100000);
    // Rounding comes before the carry so that 60 seconds can't be printed: 59.999996 s rounds to
    // 6000000, which becomes 0 s and one more minute.
    if (t >= 6000000) {
        t -= 6000000;
        if (++m == 60) {
            m = 0;
            ++d;
        }
    }
    // For 50 degrees 5 minutes 7.12345 seconds t is 712345. This notation gives ",50.050712345"
    // and the one below " 50 05 07.12345"; the fixed digit counts keep the zeros that hold each
    // part in place.
    if (Notation == 1)
        return Format(Last ? ",%d.%-2.2d%-7.7d," : ",%d.%-2.2d%-7.7d", {d, m, t});
    return Format(Last ? " %2d %-2.2d %-2.2d.%-5.5d " : " %2d %-2.2d %-2.2d.%-5.5d",
                  {d, m, t / 100000, t % 100000});
}

} // namespace tarvo
