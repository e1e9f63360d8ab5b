/*
 * Writes a DXF file by walking a header template: ordinary lines are copied, lines starting with
 * "_" are replaced by generated sections. Export checks the names and opens the template, ZapisDxf
 * builds the run state TBeh and maps each switched-on drawing feature to its DXF record, and
 * ZapisEntity then sends the store's elements one by one through ZapisPrvek. The writers share
 * TBeh: its current record C gives layer, colour and line type to whatever is written next, and
 * Otevrena tells whether a polyline waits for its end. The blocks macro has to come before the
 * entities macro in the template, because inserts are written only once the blocks were copied.
 */
#include "export/drawing/LyxDxf.h"

#include "display/GdsResFont.h"
#include "export/drawing/ExportOdsaz.h"
#include "formats/dxf/DxfObj.h"
#include "foundation/DAGeom.h" // LokalniNaGlobalni
#include "foundation/DMemRec_Strings.h"
#include "foundation/DStream_TxFile.h"
#include "foundation/DSysUtil_Files.h"   // FindInstallFile
#include "foundation/DSysUtil_Numbers.h" // NormAngle
#include "foundation/SIGLIB_CodePage.h"
#include "platform/Files.h"
#include "platform/Format.h"
#include "platform/Path.h"
#include "platform/Stream.h" // EReadError
#include "store/DWorkObj.h"
#include "store/DWorkObj_CentrMem.h"
#include "store/DWorkObj_Dim.h"
#include "store/DWorkObj_Geom.h" // Circle3
#include "store/DWorkObj_Repos.h"
#include "store/FeatObj.h"
#include "store/FeatQyd.h"
#include "workdrawing/DWorkGds.h"
#include "workdrawing/DWorkGds_DgnGeom.h" // DgnVrcholy, DgnKod, DgnPenS

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <numbers>

namespace tarvo {

using platform::Format;

namespace {

// Together with efPotvrzenyGP this flag makes ZapisEntity pass an element over.
constexpr uint16_t efBit15 = 0x8000;

// Coordinates, radii, bulges and text rotations all go out with four decimals.
std::string Real4(double v) {
    return Format("%0.4f", {v});
}

// Upper-cases a line and strips blanks and tabs from both ends, so that library lines compare
// equal whatever their case or indentation. The cast to unsigned char is needed because toupper is
// undefined for negative values.
std::string Horni(std::string_view s) {
    std::string r(s);
    for (char& c : r)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    // A line of blanks alone has no first position and gives an empty string; both searches fail
    // together, so b needs no test of its own.
    const size_t a = r.find_first_not_of(" \t"), b = r.find_last_not_of(" \t");
    return a == std::string::npos ? std::string() : r.substr(a, b - a + 1);
}

// The vertex width of a weight class: none up to 1.
double SirkaVrcholu(uint8_t sil) {
    // The weight class is the index: class 2 gives 0.18, class 6 gives 0.7, and class 7 or higher
    // falls past the table to 1.0.
    static constexpr double sirky[] = {0, 0, 0.18, 0.25, 0.35, 0.5, 0.7};
    return sil < std::size(sirky) ? sirky[sil] : 1.0;
}

} // namespace

// The state of one export run: the output, the description and its block library, the element's
// feature and its base, the open polyline and what was left out.
struct TExpLyxDxf::TBeh {
    // Lib belongs to the description and may be null, so its users test it first. Without it there
    // are no inserts, no text style names and no copied tables or blocks.
    TBeh(TxFile& o, TFeatureDxf& p, TAbstractRepos& r) : Out(o), Popis(p), R(r), Lib(p.BlockLibrary()) {}
    TxFile& Out;
    TFeatureDxf& Popis;
    TAbstractRepos& R;
    TDxfObj* Lib;
    std::map<uint16_t, TDxfFeatureRec> Radek; // drawing feature → DXF feature of the rows switched on
    double TxScale = 1;
    bool JeCell = false;
    // B stays fixed for the whole element, while C may become a variant of it at each vertex. The
    // writing methods read C, so it must be set before they are called.
    TDxfFeatureRec C, B; // the current feature and the element's own
    std::string Zaklad;  // B's name up to "&" (ANSI)
    bool Otevrena = false;
    // The store's current feature at the start, as the grid left it, is a fence: a hidden segment of a
    // line then does not start a new polyline.
    bool Plot = false;
    // Set by Vrstva and cleared by ZapisEntity before each element; however many entities one
    // element loses, it is counted once.
    bool Vynechan = false; // an entity of the element was left out
    std::map<std::string, int32_t> Vynechane;
    // "Prodl.šipky", "PK prodl.šipky", "Šipka", "PK šipka", "Parcela popis", "PK parc.popis".
    TDxfFeatureRec Prodl, PkProdl, Sipka, PkSipka, Popis_, PkPopis;
    const TExpLyxDxf* Exp = nullptr;
    std::vector<std::string> Knihovna;
    bool KnihovnaNactena = false;

    // The block library's lines, read once for the tables and blocks it gives.
    const std::vector<std::string>& RadkyKnihovny() {
        // A separate flag rather than a test for an empty list, so that a library without lines is
        // not opened again at every call.
        if (!KnihovnaNactena) {
            const std::unique_ptr<TxFile> lib = TxFile::openR(Popis.LibName);
            while (true) {
                std::string line = lib->ReadlnA();
                // The end of file stops the loop only with an empty line in hand; a last line
                // without a line break is still kept.
                if (lib->eof() && line.empty())
                    break;
                Knihovna.push_back(std::move(line));
            }
            KnihovnaNactena = true;
        }
        return Knihovna;
    }
    // One DXF group takes two lines, the code padded to three places and then the value.
    // Everything generated here goes through this pair, which keeps codes and values from getting
    // out of step.
    void Kod(int32_t code, std::string_view value) {
        Out.WritelnA(Format("%3d", {code}));
        Out.WritelnA(value);
    }
    void Int(int32_t code, int32_t v) { Kod(code, Format("%6d", {v})); }
    // Takes a point in the drawing's coordinates and converts it itself, so callers must not
    // convert beforehand. X goes under the given code and Y under the code ten higher, for example
    // 10 and 20, or 11 and 21 for the end of a line.
    void Bod(int32_t code, const TDPoint& p) {
        const TDPoint q = Exp->PrevodXY(p);
        Kod(code, Real4(q.X));
        Kod(code + 10, Real4(q.Y));
    }
    // A layer the description lists, whose line type it lists too; else the entity is left out.
    bool Vrstva(uint8_t lvl) {
        // Has to be asked before the first group of an entity is written: Spolecne indexes the
        // layers without a test, and a refusal halfway would leave a partial entity in the file.
        const bool ok = lvl < Popis.Layers.size() && Popis.Layers[lvl].cara < Popis.LTypeJm.size();
        Vynechan = Vynechan || !ok;
        return ok;
    }
    // Line type and colour are written only where they differ from the layer's own; an entity
    // without these groups takes them from its layer. A line type number outside the list is also
    // left to the layer.
    void Spolecne(uint8_t lvl) {
        const TLayer& l = Popis.Layers[lvl];
        Kod(8, l.jmeno.Str());
        if (C.STY < Popis.LTypeJm.size() && C.STY != l.cara)
            Kod(6, Popis.LTypeJm[C.STY].Name.Str());
        if (C.Col != l.col)
            Int(62, C.Col);
    }
    void Line(const TDPoint& a, const TDPoint& b, uint8_t lvl) {
        if (!Vrstva(lvl))
            return;
        Kod(0, "LINE");
        Spolecne(lvl);
        Bod(10, a);
        Bod(11, b);
    }
    void Circle(const TDPoint& s, double r, uint8_t lvl) {
        if (!Vrstva(lvl))
            return;
        Kod(0, "CIRCLE");
        Spolecne(lvl);
        Bod(10, s);
        Kod(40, Real4(r));
    }
    bool NajdiBlok(const std::string& name) const {
        if (!Lib || name.empty())
            return false;
        const int32_t i = Lib->BlockName().FindStrI(name);
        return i >= 0 && Lib->FindBlock(uint16_t(i));
    }
    // The rotation is in radians here, unlike in Text. A block the library lacks is turned down
    // before the layer is looked at, so it does not mark the element as left out.
    void Insert(const TDPoint& p, const std::string& block, uint8_t lvl, double rot, double sx, double sy) {
        if (!NajdiBlok(block) || !Vrstva(lvl))
            return;
        Kod(0, "INSERT");
        Spolecne(lvl);
        Kod(2, block);
        Bod(10, p);
        // DXF takes a missing scale group as 1, so 1 is not written; a zero scale is treated the
        // same way and never reaches the file.
        if (sx != 1 && sx != 0)
            Kod(41, Format("%0.9f", {sx}));
        if (sy != 1 && sy != 0)
            Kod(42, Format("%0.9f", {sy}));
        if (rot != 0)
            Kod(50, Real4(NormAngle(rot) * StupneZRad));
    }
    // Text is UTF-8; rotation in degrees.
    void Text(const TDPoint& p, const std::string& text, uint8_t lvl, uint8_t font, double rot, double vyska,
              double sirka) {
        if (!Vrstva(lvl))
            return;
        Kod(0, "TEXT");
        Spolecne(lvl);
        Bod(10, p);
        Kod(40, Format("%0.2f", {vyska}));
        // Group 41 is the width relative to the height: height 2.00 and width 1.50 give 0.75. It
        // is omitted when the two are equal or the width is 0, and a zero height gives "1.0"
        // instead of a division by zero.
        if (sirka != 0 && sirka != vyska)
            Kod(41, vyska != 0 ? Format("%0.2f", {sirka / vyska}) : std::string("1.0"));
        if (rot > 0.001)
            Kod(50, Real4(rot));
        // The description's font number is an index into the library's style table. Without a
        // library, or with an unknown or unnamed style, the group is dropped.
        if (Lib && font < Lib->StyleCount() && !Lib->TabStyle()[font].jmeno.Str().empty())
            Kod(7, Lib->TabStyle()[font].jmeno.Str());
        Kod(1, Utf8ToAnsi(text));
    }
    // False, nothing written, on a layer the description does not list.
    bool Polyline(int32_t flags, uint8_t lvl) {
        if (!Vrstva(lvl))
            return false;
        Kod(0, "POLYLINE");
        // Flag 1 marks a closed polyline, whose last vertex is joined back to the first; 0 is not
        // written.
        if (flags != 0)
            Int(70, flags);
        Spolecne(lvl);
        Kod(66, "    1");
        Otevrena = true;
        return true;
    }
    // Opens a polyline by itself when none is open. ZapisLinii relies on this: after it closes a
    // part in the middle of a line, the next vertex starts a new polyline with the record C valid
    // at that moment.
    void Vertex(const TDPoint& p, double bulge) {
        const uint8_t lvl = C.LVL;
        if (!Vrstva(lvl))
            return;
        if (!Otevrena)
            Polyline(0, lvl);
        Kod(0, "VERTEX");
        Spolecne(lvl);
        // Start and end width are the same, so a segment keeps its width along its whole length.
        // Classes 0 and 1 write no width.
        if (C.SIL > 1) {
            const std::string w = Format("%0.2f", {SirkaVrcholu(C.SIL)});
            Kod(40, w);
            Kod(41, w);
        }
        Bod(10, p);
        if (bulge != 0)
            Kod(42, Real4(bulge));
    }
    // Can be called at any time, since without an open polyline it writes nothing. Every polyline
    // needs its SEQEND before another entity starts.
    void UkonciPolyline() {
        if (Otevrena)
            Kod(0, "SEQEND");
        Otevrena = false;
    }
    // The variant of the line's feature for a vertex's pen style ("%s&%d"), else the element's own.
    void VariantaCary(uint8_t penS) {
        // The number n is the suffix of the variant's name, not the pen style: style 10 on the
        // base name "Plot" looks for "Plot&2", and style 12 for "Plot&3".
        int32_t n = 0;
        switch (penS) {
        case 2:
            n = 1;
            break;
        case 10:
            n = 2;
            break;
        case 12:
            n = 3;
            break;
        case 13:
            n = 4;
            break;
        case 5:
            n = 5;
            break;
        default:
            break;
        }
        // Starting again from B keeps the variant of an earlier vertex from spreading to this one
        // when the style has no variant or the description does not list it.
        C = B;
        if (n == 0)
            return;
        TDxfFeatureRec v;
        // The name is cut while still in ANSI, where one character is one byte, and only then
        // turned to UTF-8 for the search.
        const std::string jmeno = Format("%s&%d", {Zaklad, n}).substr(0, 19);
        if (Popis.GetByName(AnsiToUtf8(jmeno), &v) && v.IDF != 0)
            C = v;
    }
};

// The constructor and destructor are defined here because the header only declares TFeatureDxf,
// and the unique_ptr to it needs the full type to delete it.
TExpLyxDxf::TExpLyxDxf() = default;
TExpLyxDxf::~TExpLyxDxf() = default;

void TExpLyxDxf::ZrusPopis() {
    FPopis.reset();
}

// The description is loaded and linked in a local pointer and handed to FPopis last, so a failure
// on the way never leaves a half-read description there.
bool TExpLyxDxf::NactiPopis(const std::string& fex) {
    return NactiRadky(fex, [&](TFeatureQYD* katalog) {
        auto popis = std::make_unique<TFeatureDxf>();
        popis->LoadFromFeaTxt(fex);
        popis->LinkLyx(katalog);
        FPopis = std::move(popis);
    });
}

std::string TExpLyxDxf::NavrhJmena() const {
    return FGds && FGds->Repos() ? platform::ChangeFileExt(FGds->Repos()->GetFileName(), ".DXF") : "";
}

std::string TExpLyxDxf::TextMeritka() const {
    return Format("Měřítko výstupu 1 : %d", {FGds && FGds->Repos() ? FGds->Repos()->DrawScale() : 0});
}

// Without a drawing there is nothing to protect and any name passes; Export gives up earlier in
// that case.
bool TExpLyxDxf::JmenoPovoleno(const std::string& name) const {
    return !FGds || !FGds->Repos() || !platform::SameFile(name, FGds->Repos()->GetFileName());
}

// A template in the current folder takes precedence over an installed one.
std::string TExpLyxDxf::NajdiSablonu() {
    if (platform::FileExists(DxfSablona))
        return DxfSablona;
    return FindInstallFile(DxfSablona);
}

// The point X 1000, Y 700 becomes 700, 1000 for value 1, stays as it is for 2 and becomes -700,
// -1000 otherwise. The first and the last mirror the drawing, which reverses the direction of
// arcs; bulges must therefore be computed from converted points.
TDPoint TExpLyxDxf::PrevodXY(const TDPoint& p) const {
    switch (XY_kvadrant) {
    case 1:
        return {p.Y, p.X};
    case 2:
        return p;
    default:
        return {-p.Y, -p.X};
    }
}

// The bulge is the tangent of a quarter of the arc's angle, had here from the chord without a
// tangent. With radius 5 and a chord of 6, h is 3 and e is 4: the shorter arc gives (5 - 4) / 3 =
// 0.333 and the longer one (5 + 4) / 3 = 3. The sign follows that of the radius.
double TExpLyxDxf::Vyduti(const TDPoint& A, const TDPoint& B, const TDPoint& Stred, double Polomer) {
    const double a1 = AzimuthDP(Stred, B), a2 = AzimuthDP(Stred, A);
    const double sweep = Polomer >= 0 ? NormAngle(a1 - a2) : -NormAngle(a2 - a1);
    const double h = DistDP(A, B) / 2, r = std::fabs(Polomer);
    const double e = std::sqrt(Polomer * Polomer - h * h);
    const double b = std::fabs(sweep) < std::numbers::pi ? (r - e) / h : (r + e) / h;
    // Coincident points divide by a zero h, and a chord longer than the diameter takes the root of
    // a negative number. Both end as a value that is not finite, and the segment is then drawn
    // straight.
    if (!std::isfinite(b))
        return 0;
    return Polomer < 0 ? -b : b;
}

// Returns false with an empty Chyba when there is no description or drawing, and with a text for
// the two other refusals.
bool TExpLyxDxf::Export(const std::string& file) {
    Chyba.clear();
    Protokol.clear();
    if (!FPopis || !FGds || !FGds->Repos())
        return false;
    if (!JmenoPovoleno(file)) {
        Chyba = JmenoVykresu;
        return false;
    }
    const std::string sablona = NajdiSablonu();
    if (sablona.empty()) {
        Chyba = std::string("nenalezen soubor ") + DxfSablona;
        return false;
    }
    // The template is opened before the output is started, so an unreadable template raises its
    // error with the output file still untouched.
    const std::unique_ptr<TxFile> tpl = TxFile::openR(sablona);
    WriteTextFile(file, [&](TxFile& out) { ZapisDxf(*tpl, out); });
    return true;
}

void TExpLyxDxf::ZapisDxf(TxFile& tpl, TxFile& out) {
    TAbstractRepos& r = *FGds->Repos();
    TBeh b(out, *FPopis, r);
    b.Exp = this;
    // The ratio enlarges text and symbols of a drawing issued at another scale: output 1:2000 of a
    // 1:1000 map gives 2. An unset map scale leaves the sizes as they are.
    b.TxScale = r.MapScale() > 0 ? double(r.DrawScale()) / r.MapScale() : 1;
    // This changes the store itself. Dimensions, offset lines and centroid labels are computed
    // with this factor later, so it must be set before ZapisEntity; a scale of 500 gives 0.5.
    r.FTxMerKoef = r.DrawScale() * 0.001;
    // The description's records by their number, so that each row finds its own without a search
    // through the list. If a number repeats, emplace keeps the first record.
    std::map<uint16_t, const TDxfFeatureRec*> zaznamy;
    for (int32_t k = 0; k < FPopis->Count(); ++k)
        if (const auto* rec = static_cast<const TDxfFeatureRec*>(FPopis->GetFeat(k)))
            zaznamy.emplace(rec->IDF, rec);
    // Only rows that are switched on and have a record get into Radek; an element whose feature is
    // not there is passed over.
    for (const TQydDgnRadek& row : Radky)
        if (const auto z = zaznamy.find(row.DgnFeat); row.Zapnuto && z != zaznamy.end())
            b.Radek[row.IDF] = *z->second;
    const std::pair<const char*, TDxfFeatureRec*> jmenne[] = {
        {"Prodl.šipky", &b.Prodl}, {"PK prodl.šipky", &b.PkProdl}, {"Šipka", &b.Sipka},
        {"PK šipka", &b.PkSipka},  {"Parcela popis", &b.Popis_},   {"PK parc.popis", &b.PkPopis}};
    // A name the description lacks leaves an empty record with IDF 0, by which ZapisCentroid knows
    // to use the element's own record.
    for (const auto& [jmeno, rec] : jmenne)
        if (!FPopis->GetByName(jmeno, rec))
            *rec = {};
    b.Plot = r.aFeat().Typ == Fea_Plot;
    while (true) {
        const std::string line = tpl.ReadlnA();
        if (tpl.eof() && line.empty())
            break;
        // Lines starting with a semicolon are remarks of the template and do not reach the output.
        if (!line.empty() && line[0] == ';')
            continue;
        // Only the first letter after the underscore decides, in either case. An underscore alone
        // gives 0 and is dropped like an unknown macro.
        if (!line.empty() && line[0] == '_') {
            // A macro by its second letter; any other "_" line is dropped.
            switch (line.size() < 2 ? 0 : std::toupper(static_cast<unsigned char>(line[1]))) {
            case 'B':
                KopirujBloky(b);
                break;
            case 'C':
                KopirujTabulku(b, "LTYPE");
                break;
            case 'E':
                ZapisEntity(b);
                break;
            case 'L':
                ZapisHladiny(b);
                break;
            case 'M':
                ZapisMeze(b);
                break;
            case 'S':
                KopirujTabulku(b, "STYLE");
                break;
            default:
                break;
            }
            continue;
        }
        out.WritelnA(line);
    }
    // The numbers count elements, not single entities, under the full name of their DXF feature.
    for (const auto& [jmeno, n] : b.Vynechane)
        Protokol.push_back(Format("DXF prvek \"%s\" nemá platnou hladinu nebo typ čáry: vynecháno %d prvků",
                                  {AnsiToUtf8(jmeno), n}));
}

void TExpLyxDxf::ZapisMeze(TBeh& b) {
    const TDRect& lim = b.R.Limits();
    // The corners are compared after the conversion because it may exchange them: 0, 0 and 100,
    // 200 become 0, 0 and -200, -100 when both axes turn, and the minimum is then the second
    // corner.
    const TDPoint p1 = PrevodXY(lim.P1()), p2 = PrevodXY(lim.P2());
    b.Kod(9, "$EXTMIN");
    b.Kod(10, Real4(std::min(p1.X, p2.X)));
    b.Kod(20, Real4(std::min(p1.Y, p2.Y)));
    b.Kod(9, "$EXTMAX");
    b.Kod(10, Real4(std::max(p1.X, p2.X)));
    b.Kod(20, Real4(std::max(p1.Y, p2.Y)));
    b.Kod(9, "$LIMMIN");
    b.Kod(10, Real4(0));
    b.Kod(20, Real4(0));
    b.Kod(9, "$LIMMAX");
    // The limits are the fixed sheet 0, 0 to 12, 9 and do not depend on the drawing; its real size
    // is in the extent above.
    b.Kod(10, Real4(12));
    b.Kod(20, Real4(9));
}

void TExpLyxDxf::ZapisHladiny(TBeh& b) {
    b.Kod(0, "TABLE");
    b.Kod(2, "LAYER");
    b.Int(70, int32_t(b.Popis.Layers.size()));
    // Every layer of the description gets a record, used or not, so any layer Vrstva lets through
    // is defined in the table.
    for (const TLayer& l : b.Popis.Layers) {
        b.Kod(0, "Layer");
        b.Kod(2, l.jmeno.Str());
        b.Kod(70, "     0");
        b.Int(62, l.col);
        // A line type the description does not list is named by no group.
        if (l.cara < b.Popis.LTypeJm.size())
            b.Kod(6, b.Popis.LTypeJm[l.cara].Name.Str());
    }
    b.Kod(0, "ENDTAB");
}

bool TExpLyxDxf::KopirujZKnihovny(TBeh& b, std::string_view Od, std::string_view Druh,
                                  std::string_view Konec) {
    const std::vector<std::string>& lines = b.RadkyKnihovny();
    // Od and Konec have to be given in upper case without blanks, because only the library's lines
    // are normalised before the comparison.
    const auto od =
        std::find_if(lines.begin(), lines.end(), [&](const std::string& l) { return Horni(l) == Od; });
    if (od == lines.end())
        return false;
    b.Kod(0, Druh);
    b.Kod(2, Od);
    // The line equal to Od was already written as group 2, so copying starts after it. The lines
    // go out unchanged, the closing one included; for LTYPE the result runs from "TABLE" to
    // "ENDTAB".
    for (auto l = std::next(od); l != lines.end(); ++l) {
        b.Out.WritelnA(*l);
        if (Horni(*l) == Konec)
            return true;
    }
    // A section begun and not ended would leave the file broken: the export fails.
    throw platform::EReadError(Format("Knihovna bloků %s: chybí konec %s", {b.Popis.LibName, Konec}));
}

// A library without the table simply adds nothing to the output.
void TExpLyxDxf::KopirujTabulku(TBeh& b, std::string_view Tabulka) {
    if (b.Lib)
        KopirujZKnihovny(b, Tabulka, "TABLE", "ENDTAB");
}

void TExpLyxDxf::KopirujBloky(TBeh& b) {
    // JeCell is set only after the section was really copied; an INSERT written without it would
    // name a block the file does not define.
    if (b.Lib && b.Lib->BlockCount() > 0 && KopirujZKnihovny(b, "BLOCKS", "SECTION", "ENDSEC"))
        b.JeCell = true;
}

void TExpLyxDxf::ZapisEntity(TBeh& b) {
    TAbstractRepos& r = b.R;
    // The walk uses the store's shared cursor wSt, so nothing called for an element may start
    // another walk with it.
    TRepStatRec& c = r.wSt;
    r.StartObjekty(NoLimits(), true, c);
    while (r.NextObjektRO(c)) {
        TElemObj& el = *c.ActObj;
        if (el.ElDelete() || (el.eh().EFlag & (efPotvrzenyGP | efBit15)))
            continue;
        const auto row = b.Radek.find(el.IdfEl());
        if (row == b.Radek.end())
            continue; // not switched on, or no feature of the description
        // Ends whatever the previous element left open; otherwise the vertices of this one would
        // be added to its polyline.
        b.UkonciPolyline();
        b.B = b.C = row->second;
        const std::string jmeno = b.B.Name.Str();
        // "Plot&2" gives the base "Plot"; a name without "&" is taken whole. VariantaCary appends
        // its own suffix to this base.
        b.Zaklad = jmeno.substr(0, jmeno.find('&'));
        b.Vynechan = false;
        ZapisPrvek(b, el);
        if (b.Vynechan)
            ++b.Vynechane[jmeno];
    }
    b.UkonciPolyline();
}

// Chooses the form by the element's type: lines, texts and labels, dimension values, symbols, and
// centroids with their labels. Other types write nothing.
void TExpLyxDxf::ZapisPrvek(TBeh& b, TElemObj& el) {
    TGdsTxParam par;
    const auto text = [&](const std::string& tx, const TDPoint& p, double rot, double vyska, double sirka,
                          uint8_t font, uint16_t fc) {
        par.fn = font;
        par.fc = fc;
        par.mx = vyska;
        par.my = sirka;
        // The insertion point: the first corner of the text's frame.
        b.Text(TextRamNeboBod(FGds, par, p, tx, rot)[0], tx, b.C.LVL, b.C.font, NormAngle(rot) * StupneZRad,
               vyska, sirka);
    };
    // Heights and widths of the element are scaled by TxScale here. The dimension branch passes
    // its sizes on as DimToMem gave them, computed with the store's factor.
    const auto prvekText = [&](const std::string& tx) {
        text(tx, el.XYD(), el.Rotat(), el.Height() * b.TxScale, el.Width() * b.TxScale, el.ElFont(),
             el.ElTxCentr());
    };
    switch (TypeCode(el.TypEl())) {
    case 6:
    case 111:
    case 115:
    case 121:
        ZapisLinii(b, el);
        break;
    case 17:
        prvekText(el.ElTxt());
        break;
    case 108:
    case 125:
    case 109:
    case 119:
        prvekText(el.LabelText());
        break;
    case 33:
    case 112: {
        TDimElemHdrM m;
        el.DimToMem(m, b.R.FTxMerKoef, 1);
        TDimTextPos pos;
        // Of a dimension only the value is written, and only for kind 1 with a known text
        // position.
        if (el.DimHdr().ktyp != 1 || !el.DimTextPos(m, 1, pos))
            break;
        text(el.GetDimTxt(1), pos.P, NormAngle(m.Rotace), m.txx.mx, m.txx.my, uint8_t(m.txx.fn), pos.fc);
        break;
    }
    case 113:
    case 120:
        if (b.JeCell)
            b.Insert(el.XYD(), b.C.Znb.Str(), b.C.LVL, el.Rotat() + b.C.ZnRot * RadZeStupne, b.TxScale,
                     b.TxScale);
        break;
    case 116:
    case 122:
        // The label's flag is set on a copy: the store's element stays as it is.
        ZapisCentroid(b, *el.CopyToNew());
        break;
    default:
        break;
    }
}

// Handles the special shapes first: an offset line, a circle, and a circle given by three points.
// What remains goes vertex by vertex, where arcs take three vertices and a break starts a new
// polyline.
void TExpLyxDxf::ZapisLinii(TBeh& b, TElemObj& el) {
    const std::vector<TLyxDVert_2N> v = DgnVrcholy(el);
    const int32_t n = int32_t(v.size());
    if (n == 0)
        return;
    b.VariantaCary(DgnPenS(v[0]));
    // The offset line comes as plain points, so all its vertices are straight and pen styles after
    // the first vertex play no part.
    if (MaOdsazeni(el)) {
        const std::vector<TDPoint> body = OdsazenaLinie(el, b.R.FTxMerKoef);
        if (body.empty() || !b.Polyline(0, b.C.LVL))
            return;
        for (const TDPoint& p : body)
            b.Vertex(p, 0);
        b.UkonciPolyline();
        return;
    }
    if (DgnKod(v[0]) == 4) {
        b.Circle(v[0].XYD, std::fabs(el.RadiusK()), b.C.LVL);
        return;
    }
    // Converted points serve only for the bulges, since the conversion may mirror the arc. Vertex
    // still gets the drawing's point, because Bod converts it.
    const auto xy = [&](int32_t i) { return PrevodXY(v[size_t(i)].XYD); };
    if (n == 4 && DgnKod(v[1]) == 3 && DgnKod(v[3]) == 3) {
        // The closed flag brings the third arc back to the first vertex, so the fourth point of
        // the line is not written.
        if (!b.Polyline(1, b.C.LVL))
            return;
        TDPoint s;
        double r = 0;
        if (Circle3(xy(0), xy(1), xy(2), s, r))
            for (int32_t i = 0; i < 3; ++i)
                b.Vertex(v[size_t(i)].XYD, Vyduti(xy(i), xy((i + 1) % 3), s, r));
        b.UkonciPolyline();
        return;
    }
    if (!b.Polyline(0, b.C.LVL))
        return;
    int32_t i = 0;
    // When the line begins with an arc, its first vertex needs a bulge and is left to the loop;
    // otherwise it is written here and the loop starts at the second.
    if (n < 2 || DgnKod(v[1]) != 2) {
        b.Vertex(v[0].XYD, 0);
        i = 1;
    }
    // A vertex after the first that starts a new part (a move, or a hidden segment but of a fence) closes
    // the open polyline; the vertex opens the next.
    const auto zlom = [&](int32_t i) {
        const TLyxDVert_2N& x = v[size_t(i)];
        const uint8_t k = DgnKod(x);
        if (i > 0 && (k == 0 || ((k == 1 || k == 2 || k == 5) && (x.Atr.geo & 0x80) && !b.Plot)))
            b.UkonciPolyline();
    };
    for (; i < n; ++i) {
        const TLyxDVert_2N& x = v[size_t(i)];
        // For kinds 0, 2, 2, 1 the first pass writes vertices 0 and 1 with bulges and moves to 2.
        // Vertex 2 ends the arc and is written straight, unless another arc starts in it.
        if (i + 2 < n && DgnKod(v[size_t(i + 1)]) == 2) {
            // An arc through the next vertex: this one and the middle with their bulges, the end next.
            // Without a circle both are straight vertices.
            TDPoint s;
            double r = 0;
            if (Circle3(xy(i), xy(i + 1), xy(i + 2), s, r)) {
                zlom(i);
                b.Vertex(x.XYD, Vyduti(xy(i), xy(i + 1), s, r));
                b.Vertex(v[size_t(i + 1)].XYD, Vyduti(xy(i + 1), xy(i + 2), s, r));
                ++i;
                continue;
            }
        }
        b.VariantaCary(DgnPenS(x));
        // Other kinds are no vertex: the loop goes on with the next.
        if (const uint8_t k = DgnKod(x); k == 0 || k == 1 || k == 2 || k == 5) {
            zlom(i);
            b.Vertex(x.XYD, 0);
        }
    }
    b.UkonciPolyline();
}

void TExpLyxDxf::ZapisCentroid(TBeh& b, TElemObj& el) {
    // Must come before CentrToMem, which builds the label's data from the element.
    el.SetPC_CFlag(16);
    TWorkCentrRecM cm;
    el.CentrToMem(cm, 0, 0, b.R.FTxMerKoef);
    const TDPoint C = el.XYD(), T = el.XYCTxD();
    const std::string text = cm.txhm;
    const double k = b.R.FTxMerKoef;
    // The named arrow and label records are optional; an empty one is replaced by the centroid's
    // own record.
    const auto zaznam = [&](const TDxfFeatureRec& r) -> const TDxfFeatureRec& { return r.IDF ? r : b.C; };
    const TRectRam ram = TextRamNeboBod(FGds, cm.txxm, cm.ppTxt, text, cm.rota);
    const double rota = NormAngle(cm.rota) * StupneZRad;
    // When both flags are set the line between two frame points wins and no circle is drawn.
    const auto caraKruh = [&](const TDPoint& stred) {
        if (cm.ccV.Cflag4 & 0x80)
            b.Line(ram[1], ram[5], b.C.LVL);
        else if (cm.ccV.Cflag4 & 0x40)
            b.Circle(stred, cm.ra, b.C.LVL);
    };
    bool dlouha = false;
    double smer = 0, del = 0, r = 0;
    // The length r is measured in multiples of the scale factor, and an arrow is drawn only above
    // 2. With a zero factor r stays 0 and there is no arrow.
    if (cm.ccV.Cflag4 & cf_Sipka) {
        AzimDistDP(cm.ppCen, cm.ppTxt, smer, del);
        del *= el.CentrSipkaPodil();
        r = k != 0 ? del / k : 0;
        dlouha = r > 2;
    }
    // A label lying exactly on its centroid needs one text and no arrow, so the method ends here.
    if (T.X == C.X && T.Y == C.Y) {
        b.Text(ram[0], text, b.C.LVL, b.C.font, rota, cm.txxm.mx, cm.txxm.my);
        caraKruh(cm.ppTxt);
        return;
    }
    // A moved label is written twice: a 0.01 high copy holds the number at the centroid itself,
    // and the readable one follows at the label's place.
    b.Text(C, text, b.C.LVL, b.C.font, rota, 0.01, 0.01);
    const bool pk = dlouha && std::string_view(b.C.Name.Str()).starts_with("PK");
    if (dlouha) {
        TDPoint pp1m = C;
        // Up to length 3 the arrow is a head alone, shrunk to fit: 2.4 gives a size of 0.8. A
        // longer one keeps a full-size head and draws a line that stops 3 units short; at length
        // 10 the line covers 7.
        if (r <= 3) {
            r = r == 3 ? 1 : r * 0.333333333333;
        } else {
            pp1m = LokalniNaGlobalni(cm.ppCen, cm.ppTxt, {del - 3 * k, 0});
            b.Line(C, pp1m, zaznam(pk ? b.PkProdl : b.Prodl).LVL);
            r = 1;
        }
        if (b.JeCell) {
            const TDxfFeatureRec& s = zaznam(pk ? b.PkSipka : b.Sipka);
            b.Insert(pp1m, s.Znb.Str(), s.LVL, NormAngle(std::numbers::pi - smer), r * b.TxScale,
                     r * b.TxScale);
        }
    }
    // pk holds only with a long arrow, so a "PK" label without one takes the ordinary label
    // record.
    const TDxfFeatureRec& p = zaznam(pk ? b.PkPopis : b.Popis_);
    b.Text(ram[0], text, p.LVL, p.font, rota, cm.txxm.mx, cm.txxm.my);
    caraKruh(ram[9]);
}

} // namespace tarvo
