/*
 * Keeps identifier records in a work file and converts the packed numbers and codes of older
 * drawings to plain values and back. The constructor settles once whether there is a file; the
 * later calls test FFile and otherwise act as on an empty set, so callers meet no error. The
 * display switches live in the display context reached through Disp(), while the conversions after
 * them depend on their arguments alone.
 */
#include "display/DMapType.h"

#include "display/DgContext.h"
#include "foundation/DStream_RecFile.h"
#include "foundation/DSysUtil_Files.h" // FilesCtx
#include "platform/Format.h"

#include <algorithm>
#include <iterator>
#include <vector>

namespace tarvo {

namespace {

// Never a shared folder by a fixed name: without LOCWS the program's own temporary folder.
std::string WorkFolder() {
    const TFilesContext& f = FilesCtx();
    return f.LocwsDir.empty() ? f.TempDir : f.LocwsDir;
}

} // namespace

tIdent_Skup::tIdent_Skup(const std::string& jm, int32_t LenRec, bool Novy) : FLenRec(LenRec) {
    const std::string folder = WorkFolder();
    // Tested first because the record length divides 4096 below.
    if (folder.empty() || LenRec <= 0)
        return;
    const uint32_t mode = Novy ? fmCreate : fmOpenReadWrite | fmShareExclusive;
    try {
        // Folder and name are joined as they stand, so the folder string has to end with its
        // separator.
        FFile = std::make_unique<TFile_Rec>(folder + jm, mode, 0, LenRec, uint8_t(4096 / LenRec));
        NullElement();
    } catch (const std::exception&) {
        FFile.reset(); // no usable file; the callers see an empty one
    }
}

// Defined here because the header only declares TFile_Rec, and unique_ptr needs the complete type
// to delete it.
tIdent_Skup::~tIdent_Skup() = default;

std::string tIdent_Skup::FileName() const {
    return FFile ? FFile->FileName() : std::string();
}

void tIdent_Skup::NullElement() {
    if (FFile)
        FFile->Clear();
}

int32_t tIdent_Skup::PocElement() const {
    return FFile ? FFile->NumRec() : 0;
}

void tIdent_Skup::AddElement(const void* el) {
    if (FFile)
        FFile->AddRec(el);
}

bool tIdent_Skup::GetElement(int32_t N, void* el) {
    return FFile && FFile->ReadRecNum(el, N);
}

bool tIdent_Skup::PutElement(int32_t N, const void* el) {
    return FFile && N >= 1 && FFile->WriteRecNum(el, N);
}

bool tIdent_Skup::DelElement(int32_t N) {
    return FFile && FFile->DeleteRecNum(N);
}

tIdentElem::tIdentElem(const std::string& jm) : tIdent_Skup(jm, RecLen, true) {
    if (FFile)
        FFile->SetMarkToDel(true);
}

// With nfile 2 the first bytes 1, 2, 3 become 1, 0, 2; records numbered below nfile are not
// rewritten.
void tIdentElem::OznacZrus(uint8_t nfile) {
    uint8_t rec[RecLen];
    for (int32_t n = 1; n <= PocElement(); ++n) {
        if (!GetElement(n, rec) || rec[0] < nfile)
            continue;
        rec[0] = rec[0] == nfile ? 0 : uint8_t(rec[0] - 1);
        PutElement(n, rec);
    }
}

bool Prepinac(int32_t k) {
    return k >= 1 && k <= 12 && Disp().Prepinace[size_t(k - 1)];
}

void SetPrepinac(int32_t k, bool on) {
    if (k >= 1 && k <= 12)
        Disp().Prepinace[size_t(k - 1)] = on;
}

void PrepinaceDoBitu(uint16_t& w) {
    for (int32_t k = 1; k <= 12; ++k) {
        const uint16_t bit = uint16_t(1u << (k - 1));
        w = Prepinac(k) ? w | bit : w & uint16_t(~bit);
    }
}

bool PrepinaceZBitu(uint16_t w) {
    for (int32_t k = 1; k <= 12; ++k)
        SetPrepinac(k, w & (1u << (k - 1)));
    return Prepinac(12);
}

namespace {

// 1234560 splits into 123 and 4560 and gives 123.456. Padding to four digits makes 1230045 read
// 123.0045, and at most one zero is dropped: 1234500 gives 123.450.
std::string PointNumber(int32_t a, int32_t reduceAbove, const char* highFormat) {
    if (a == 0)
        return {};
    int32_t high = a / 10000;
    while (reduceAbove > 0 && high > reduceAbove)
        high -= reduceAbove;
    std::string low = platform::Format("%.4d", {a % 10000});
    if (low.size() == 4 && low[3] == '0')
        low.pop_back();
    return platform::Format(highFormat, {high}) + "." + low;
}

} // namespace

std::string ObrCbToStr(int32_t a) {
    return PointNumber(a, 10000, "%5d");
}

std::string ObrCbToStrEx(int32_t a, bool keepHigh) {
    return PointNumber(a, keepHigh ? 0 : 100000, "%d");
}

namespace {

constexpr uint8_t Zarovnani[10] = {0x00, 0x00, 0x10, 0x20, 0x40, 0x50, 0x60, 0x80, 0x90, 0xA0};

} // namespace

// The weight takes the low three bits, the pattern the five above: 721 gives 7 + 8 * 21 = 175,
// which DekodujBajtKodu turns back into 721. A number with a replaced rest does not come back: 350
// becomes 3 + 8 * 1 = 11 and reads as 301.
void MapTypKod(int32_t cislo, uint8_t& kod, int32_t& druhy) {
    if (cislo > 721) {
        kod = 9;
        druhy = 21;
        return;
    }
    const int32_t h = std::clamp(cislo / 100, 1, 7);
    int32_t r = cislo % 100;
    if (r <= 0 || r > 29)
        r = 1;
    kod = uint8_t(h + 8 * r);
}

uint8_t ZarovnaniKodu(int32_t kod) {
    return kod >= 1 && kod <= 9 ? Zarovnani[kod] : 0;
}

int32_t KodZarovnani(uint8_t font) {
    // The search starts at slot 1, as slot 0 holds the same value and would win with the invalid
    // code 0.
    const auto at = std::find(std::begin(Zarovnani) + 1, std::end(Zarovnani), uint8_t(font & 0xF0));
    return at == std::end(Zarovnani) ? 1 : int32_t(at - std::begin(Zarovnani));
}

int32_t DekodujBajtKodu(uint8_t b) {
    return (b & 7) * 100 + (b >> 3);
}

double MezniOdchylka(int32_t k) {
    static constexpr float MeanError[8] = {0.04f, 0.08f, 0.14f, 0.26f, 0.50f, 0.21f, 0.50f, 1.00f};
    constexpr double TwoSqrt2 = 2.8284271247461903;
    // A code outside 1 to 8 gets 0.14 times the same factor, like code 3 but in double precision.
    return k >= 1 && k <= 8 ? double(MeanError[k - 1]) * TwoSqrt2 : 0.3959797974644666;
}

} // namespace tarvo
