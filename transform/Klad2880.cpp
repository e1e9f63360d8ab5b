#include "transform/Klad2880.h"

#include "foundation/DAGeom.h" // StranaPolygonu
#include "foundation/DStream_RecFile.h"
#include "foundation/DSysUtil_Compare.h" // TCompareObject::Comp4Byte
#include "foundation/DSysUtil_Files.h"   // FindInstallFile, FileSize64
#include "foundation/DSysUtil_Numbers.h" // RomanToInt, IntToRoman
#include "foundation/DSysUtil_Text.h"    // CutFirstW, TrimA, WholeNumberA
#include "platform/Files.h"
#include "platform/Format.h"
#include "platform/Path.h"
#include "platform/Utf8.h"

#include <array>
#include <cmath>
#include <optional>
#include <cstring>

namespace tarvo {

namespace {

// A sheet's four corners in metres; the file holds them in centimetres.
std::array<TDPoint, 4> RohyListu(const TListSahMer& l) {
    std::array<TDPoint, 4> r;
    for (size_t i = 0; i < r.size(); ++i)
        r[i] = {l.Roh[2 * i] * 0.01, l.Roh[2 * i + 1] * 0.01};
    return r;
}

struct TSystem2880 {
    T2DTransf Klic;
    double PosunX;
    const char* Soubor;
    const char* Nazev; // the exchange form's name
};

const TSystem2880 Systemy[] = {
    {{-1365443.523, 0.99000453, 0.141191, -608188.733, -0.14124846, 0.99005358},
     341367.12,
     "GustRoh.bin",
     "GUST2880"},
    {{-1329539.372, 0.99391358, 0.11048979, -483458.295, -0.11048556, 0.99399899},
     250335.888,
     "SvStRoh.bin",
     "STEP2880"},
};

const TSystem2880& System(int32_t Typ) {
    return Systemy[Typ == 0 ? 0 : 1];
}

// The sheet's row (0 to 4 from the north) and column (0 to 3 from the west) inside its square.
int32_t RadekVeCtverci(const TListSahMer& l) {
    return (l.CAST - 1) / 4;
}
int32_t SloupecVeCtverci(const TListSahMer& l) {
    return (l.CAST - 1) % 4;
}

// The neighbour of the sheet dr rows south and dk columns east, across the edges of its square and the
// origin meridian.
TListSahMer Soused(TListSahMer l, int32_t dr, int32_t dk) {
    int32_t r = RadekVeCtverci(l) + dr, k = SloupecVeCtverci(l) + dk;
    if (r < 0) {
        r = 4;
        --l.RA;
    } else if (r > 4) {
        r = 0;
        ++l.RA;
    }
    // Columns of VS count eastwards, those of ZS westwards.
    const bool vs = l.ZSVS == 1;
    if (k < 0) {
        k = 3;
        if (vs && l.SL == 1)
            l.ZSVS = 0; // across the meridian into ZS column 1
        else
            l.SL = uint8_t(vs ? l.SL - 1 : l.SL + 1);
    } else if (k > 3) {
        k = 0;
        if (!vs && l.SL == 1)
            l.ZSVS = 1;
        else
            l.SL = uint8_t(vs ? l.SL + 1 : l.SL - 1);
    }
    l.CAST = uint8_t(4 * r + k + 1);
    return l;
}

} // namespace

const T2DTransf& Klic2880(int32_t Typ) {
    return System(Typ).Klic;
}

double PosunX2880(int32_t Typ) {
    return System(Typ).PosunX;
}

const char* SouborRohu2880(int32_t Typ) {
    return System(Typ).Soubor;
}

TListSahMer SchemaListu2880(int32_t Typ, const TDPoint& P, TDPoint* p00) {
    const TDPoint q = TransformDP(Klic2880(Typ), P);
    if (p00)
        *p00 = q;
    TListSahMer l;
    const double c = std::fabs(q.Y) / Mile2880, e = (q.X + PosunX2880(Typ)) / Mile2880;
    // A point beyond the system's squares (north of its edge, or more than 255 squares away) has a key
    // that no file holds.
    if (!std::isfinite(c) || !std::isfinite(e) || e < 0 || c >= 255 || e >= 255)
        return l;
    l.ZSVS = q.Y > 0 ? 0 : 1;
    l.SL = uint8_t(std::trunc(c) + 1);
    l.RA = uint8_t(std::trunc(e) + 1);
    const int32_t g = int32_t((e - std::trunc(e)) * 5), h = int32_t((c - std::trunc(c)) * 4);
    // Numbered west to east whichever half.
    l.CAST = uint8_t(4 * g + (l.ZSVS == 1 ? h : 3 - h) + 1);
    return l;
}

std::array<TDPoint, 4> SchemaRohu2880(int32_t Typ, const TListSahMer& l) {
    const int32_t r = RadekVeCtverci(l), k = SloupecVeCtverci(l);
    const int32_t h = l.ZSVS == 1 ? k : 3 - k; // counted away from the meridian
    const double x0 = (l.RA - 1 + r / 5.0) * Mile2880 - PosunX2880(Typ), x1 = x0 + Mile2880 / 5;
    const double c0 = (l.SL - 1 + h / 4.0) * Mile2880, c1 = c0 + Mile2880 / 4;
    // West is +Y in the system as in S-JTSK.
    const double yw = l.ZSVS == 1 ? -c0 : c1, ye = l.ZSVS == 1 ? -c1 : c0;
    const T2DTransf inv = InvertTransf(Klic2880(Typ));
    return {TransformDP(inv, {x0, yw}), TransformDP(inv, {x0, ye}), TransformDP(inv, {x1, ye}),
            TransformDP(inv, {x1, yw})};
}

TKlad2880::TKlad2880() = default;
TKlad2880::~TKlad2880() = default;

bool TKlad2880::StartKlad(int32_t Typ) {
    const std::string jmeno = SouborRohu2880(Typ);
    std::string soubor = platform::FileExists(jmeno) ? jmeno : FindInstallFile(jmeno);
    if (soubor.empty()) {
        if (Zprava)
            Zprava("Nenalezen soubor " + jmeno);
        return false;
    }
    if (FKlad && platform::UpperCaseUtf8(FSoubor) == platform::UpperCaseUtf8(soubor)) {
        FTyp = Typ;
        return true;
    }
    // A file of whole sheets only; one that cannot be read leaves the system before as it was.
    const int64_t size = FileSize64(soubor);
    if (size <= 0 || size % int64_t(sizeof(TListSahMer)) != 0) {
        if (Zprava)
            Zprava("Soubor " + jmeno + " je poškozen");
        return false;
    }
    std::unique_ptr<TFile_Rec> f;
    try {
        f = std::make_unique<TFile_Rec>(soubor, platform::fmOpenRead | platform::fmShareDenyWrite, 0,
                                        int32_t(sizeof(TListSahMer)), uint8_t(1));
        // Held in memory: the sort only sets the key comparison of the searches, the file stays as it is.
        f->Sort(TSortComp([](const void* a, const void* b) { return TCompareObject().Comp4Byte(a, b); }));
    } catch (const std::exception& x) {
        if (Zprava)
            Zprava(x.what());
        return false;
    }
    FKlad = std::move(f);
    FSoubor = soubor;
    FTyp = Typ;
    return true;
}

int32_t TKlad2880::Count() const {
    return FKlad ? FKlad->NumRec() : 0;
}

bool TKlad2880::GetList(int32_t Index) {
    return FKlad && FKlad->ReadRecNum(ls, Index);
}

int32_t TKlad2880::IndexOf(const TListSahMer& l) {
    return FKlad && FKlad->NumRec() > 0 ? FKlad->BinSearch(1, FKlad->NumRec(), &l) : 0;
}

void TKlad2880::L2ToRohy() {
    Rohy = RohyListu(ls);
}

int32_t TKlad2880::CisloListu(const TDPoint& P, TListSahMer& l) {
    l = SchemaListu2880(FTyp, P, &p00);
    return TestListu(P, l);
}

int32_t TKlad2880::TestListu(const TDPoint& P, TListSahMer& l) {
    const int32_t n = IndexOf(l);
    if (n <= 0)
        return n;
    FKlad->ReadRecNum(l, n);
    // The ring closed on its first corner: every one of the four edges counts.
    const std::array<TDPoint, 4> c = RohyListu(l);
    const std::array<TDPoint, 5> rohy{c[0], c[1], c[2], c[3], c[0]};
    return StranaPolygonu(P, rohy.data(), int32_t(rohy.size())) ? n : 0;
}

void TKlad2880::DPointToList(const TDPoint& P) {
    ActList = CisloListu(P, ls);
    if (ActList > 0)
        return;
    const TListSahMer schema = SchemaListu2880(FTyp, P);
    if (schema.CAST == 0)
        return; // beyond the system
    // North-west, west, south-west, north, south, north-east, east, south-east.
    static constexpr int32_t kroky[8][2] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0},
                                            {1, 0},   {-1, 1}, {0, 1},  {1, 1}};
    for (const auto& [dr, dk] : kroky) {
        ls = Soused(schema, dr, dk);
        ActList = TestListu(P, ls);
        if (ActList > 0)
            return;
    }
}

bool TKlad2880::PackListSah(std::string_view Text, TListSahMer& l) {
    std::string rest(Text);
    const std::string pul = platform::UpperCaseUtf8(TrimA(CutFirstW(rest, "-")));
    const int32_t sl = RomanToInt(TrimA(CutFirstW(rest, "-")));
    const std::optional<int32_t> ra = WholeNumberA(TrimA(CutFirstW(rest, "-")));
    const std::optional<int32_t> cast = WholeNumberA(TrimA(rest));
    if (sl <= 0 || sl > 255 || !ra || !cast || *ra < 0 || *ra > 255 || *cast < 0 || *cast > 255)
        return false;
    // Only "ZS" is the western half; any other first part reads as the eastern one.
    l.ZSVS = pul == "ZS" ? 0 : 1;
    l.SL = uint8_t(sl);
    l.RA = uint8_t(*ra);
    l.CAST = uint8_t(*cast);
    return true;
}

std::string TKlad2880::UpPackListSah(const TListSahMer& l) {
    return platform::Format("%s-%-5s-%-2.2d-%-2.2d",
                            {l.ZSVS == 0 ? "ZS" : "VS", IntToRoman(l.SL), int32_t(l.RA), int32_t(l.CAST)});
}

std::string TKlad2880::UpPackListSahNVF(const TListSahMer& l) const {
    if (FTyp != 0 && FTyp != 1)
        return {};
    return platform::Format("%s,%s%s-%-2.2d-%-2.2d", {System(FTyp).Nazev, l.ZSVS == 0 ? "Z.S." : "V.S.",
                                                      IntToRoman(l.SL), int32_t(l.RA), int32_t(l.CAST)});
}

std::function<void(const std::string&)>& Klad2880Zprava() {
    static std::function<void(const std::string&)> zprava;
    return zprava;
}

std::string List2880Bodu(int32_t system, const TDPoint& p) {
    if (system < 1 || system > 2)
        return {};
    struct TIndex {
        std::optional<TKlad2880> Klad;
        std::string Told; // the failure told last, so that an export does not tell it for every point
    };
    static std::array<TIndex, 2> indexy;
    TIndex& ix = indexy[size_t(system - 1)];
    if (!ix.Klad) {
        ix.Klad.emplace();
        ix.Klad->Zprava = [&ix](const std::string& text) {
            if (text != ix.Told && Klad2880Zprava())
                Klad2880Zprava()(text);
            ix.Told = text;
        };
        if (!ix.Klad->StartKlad(system - 1)) {
            ix.Klad.reset();
            return {};
        }
        ix.Told.clear();
    }
    ix.Klad->DPointToList(p);
    return ix.Klad->ActList > 0 ? ix.Klad->UpPackListSahNVF(ix.Klad->ls) : std::string();
}

} // namespace tarvo
