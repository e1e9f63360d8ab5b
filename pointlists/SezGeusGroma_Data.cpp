// The record stores of Geus and Groma files.
#include "pointlists/SezGeusGroma.h"

#include "foundation/DStream.h"
#include "foundation/DSysUtil_Compare.h" // CompareObj
#include "foundation/DSysUtil_Errors.h"
#include "foundation/PrehledKU.h"
#include "foundation/Real48.h"
#include "foundation/SIGLIB_CodePage.h"
#include "platform/Format.h"
#include "platform/Path.h"

#include <cstring>

namespace tarvo {

namespace {

// Copies the bytes because the fields lie at offsets that need not suit the alignment of T.
template <class T> T CtiHodnotu(const uint8_t* raw, size_t at) {
    T v;
    std::memcpy(&v, raw + at, sizeof v);
    return v;
}

constexpr uint16_t RTypSmazany = RTypBod | RTypDeleted;

} // namespace

// Common part

TXyzDataCizi::~TXyzDataCizi() = default;

std::string TXyzDataCizi::GetFileName() const {
    return F ? F->FileName() : std::string();
}

// FJmeno keeps the name as given, for messages and the locality; the expanded name is used for
// opening.
void TXyzDataCizi::Otevri(const std::string& FileName, int32_t BufSize) {
    FJmeno = FileName;
    const std::string name = platform::ExpandFileName(FileName);
    if (!platform::FileExists(name))
        throw ENeSezError(platform::Format("%s nenalezen", {FileName}));
    F = std::make_unique<TBufStream>(name, fmOpenRead | fmShareExclusive, BufSize);
}

// Text must contain one %s for the file name. The store constructors call this, so the exception
// leaves no store behind.
void TXyzDataCizi::Odmitni(const std::string& Text) {
    F.reset();
    ErrorInfo = -1;
    throw ENeSezError(platform::Format(Text, {FJmeno}));
}

// Checks the whole range before reading, so a truncated last record gives null and not partial
// data. Callers copy or examine the bytes at once and do not keep the pointer.
const uint8_t* TXyzDataCizi::Zaznam(int64_t ofs, int32_t len) {
    if (!F || ofs < 0 || ofs + len > F->GetSize())
        return nullptr;
    return F->Span(ofs, len);
}

void TXyzDataCizi::Dokonci(std::string& LOKALI) {
    // A blank locality becomes the first six bytes of the file name without extension, trimmed of
    // spaces: "Hradiste.dat" gives "Hradis". A locality already filled in is left alone.
    if (LOKALI.find_first_not_of(' ') == std::string::npos) {
        std::string jm = platform::ExtractFileName(FJmeno);
        jm = jm.substr(0, jm.size() - platform::ExtractFileExt(jm).size()).substr(0, 6);
        const size_t a = jm.find_first_not_of(' ');
        LOKALI = a == std::string::npos ? std::string() : jm.substr(a, jm.find_last_not_of(' ') - a + 1);
    }
    Fstat = fsOpen | fsReadOnly;
    InitTransf();
}

// Undefined stored values are mapped to the undefined values of the working form; converting them
// as numbers would produce a false position or height.
void TXyzDataCizi::ZeZaznamu(const TLSezRec_2& L, TDSezRec_2& Bod) const {
    CopySezHead(L, Bod);
    Bod.XY = LP_DP(L.XY);
    Bod.Z = ToDouble(L.Z);
    const TLPoint pol = L.XYpol;
    Bod.XYpol = pol.X == UndefCoordL ? UndefDPoint : LP_DP(pol);
    Bod.Zpol = L.ZPol == UndefCoordL ? UndefCoord : ToDouble(L.ZPol);
    Bod.BStatS1 = L.BStatS1;
}

// When the read fails, the point keeps its previous record and index; only its note has been
// cleared.
bool TXyzDataCizi::ReadBodA(TXyzActPoint& Bod, int32_t Index) {
    TDSezRec_2 w;
    if (!ReadBod(Bod.FBodL, w, Bod.FPoznamka, Index))
        return false;
    Bod.SetFBod(w);
    Bod.FDIndex = Index;
    return true;
}

// The callback sees each record through ActBod and ends the pass by returning true.
void TXyzDataCizi::FisrtLastExec(const TFirstLastFunc& fn) {
    for (int32_t i = 0; i < FCount; ++i) {
        if (!ReadBodA(*ActBod, i) || JeSmazany(ActBod->FBod().RTyp))
            continue;
        if (fn(this))
            break;
    }
}

// Reads into local records, so the current point is not disturbed. Deleted points do not widen the
// limits.
void TXyzDataCizi::LimRecalc() {
    InitDRectEmpty(FHdr.LimD);
    TLSezRec_2 L;
    TDSezRec_2 B;
    std::string note;
    for (int32_t i = 0; i < FCount; ++i) {
        if (!ReadBod(L, B, note, i) || JeSmazany(B.RTyp))
            continue;
        DRectIncludePt(TDPoint{B.XY}, FHdr.LimD);
        if (!JeNullDP(B.XYpol))
            DRectIncludePt(TDPoint{B.XYpol}, FHdr.LimD);
    }
}

// Geus

TXyzDataGeus::TXyzDataGeus(const std::string& aFileName, uint32_t mode, std::string& LOKALI, uint8_t& aOrez,
                           uint8_t aTypCis, const TDPoint& RedXY) {
    TXyzData0::InitHdr(aFileName, mode, LOKALI, aOrez, aTypCis, RedXY);
    TypSez = tse_Geus;
    Otevri(aFileName, 3300);
    const int64_t len = F->GetSize();
    // The length must be a multiple of 33 and the word at byte 24 must hold 33 as well. An empty
    // file passes the first test but has no header record, so it is refused too.
    const uint8_t* hlavicka = len % RecLen == 0 ? Zaznam(0, RecLen) : nullptr;
    if (!hlavicka || CtiHodnotu<uint16_t>(hlavicka, 24) != RecLen)
        Odmitni("%s #13 není seznam Geus");
    // A file of 330 bytes holds 8 points. One with only a single header record would give -1,
    // which is raised to 0.
    FCount = static_cast<int32_t>(std::max<int64_t>(len / RecLen - 2, 0));
    Dokonci(LOKALI);
}

namespace {

// The parts of a Geus record that both stored forms share: type, number, codes, state.
void GeusHlava(const uint8_t* r, int c, TLSezRec_2& L) {
    // Clears the whole record first, so callers must fill in coordinates and position codes
    // afterwards.
    L = TLSezRec_2{};
    L.RTyp = r[28] == 0 ? RTypSmazany : RTypBod;
    L.yxzp = 17;
    // Sketch and point are each stored as two bytes, hundreds and remainder: bytes 1, 23, 0, 45
    // give sketch 123 and point 45.
    L.CbN.SetC12(MakeCisloBoduM2(-1, r[5], static_cast<uint16_t>(r[6] * 100 + r[7]),
                                 static_cast<uint16_t>(r[8] * 100 + r[9]), 0));
    L.BStatS = 14;
    L.ZapRef = -1;
    L.KK.K_O = static_cast<int8_t>(c);
}

} // namespace

// Builds the stored form first and derives the working form from it, so both carry the same
// rounded coordinates.
bool TXyzDataGeus::ReadBod(TLSezRec_2& BodL, TDSezRec_2& Bod, std::string& Poznamka, int32_t Index) {
    Poznamka.clear();
    const uint8_t* r = Zaznam(2 * RecLen + int64_t{RecLen} * Index, RecLen);
    if (!r)
        return false;
    std::memcpy(wgeus, r, RecLen);
    // The code is a character, so '3' gives 3. The zero byte of a deleted record gives -48 and
    // takes the branch below 4; its record type marks it as deleted.
    const int c = wgeus[28] - '0';
    TLSezRec_2 L;
    GeusHlava(wgeus, c, L);
    L.KK.K_P = static_cast<int8_t>(c < 4 ? c : 0);
    // X comes from byte 16 and Y from byte 10, the reverse of their order in the record.
    L.XY = DP_LP({Real48ToDouble(wgeus + 16), Real48ToDouble(wgeus + 10)});
    L.Z = ToLong(Real48ToDouble(wgeus + 22));
    // Codes of the older surveys (below 4) stand for a position equal to the image.
    if (c < 4) {
        L.XYpol = L.XY;
        const int32_t z = L.Z;
        // A zero height is taken as no height, so the position height becomes undefined instead of
        // 0.
        L.ZPol = z == 0 ? UndefCoordL : z;
        L.BStatS1 = bs1Pol;
    } else {
        L.XYpol = UndefLPoint;
        L.ZPol = UndefCoordL;
    }
    BodL = L;
    ZeZaznamu(L, Bod);
    return true;
}

// Differs from ReadBod in that coordinates go through ToLong and not through the transform, and
// the position stays undefined whatever the code is.
bool TXyzDataGeus::ReadBodL(TLSezRec_2& L, int32_t Index) {
    const uint8_t* r = Zaznam(2 * RecLen + int64_t{RecLen} * Index, RecLen);
    if (!r)
        return false;
    std::memcpy(wgeus, r, RecLen);
    GeusHlava(wgeus, wgeus[28] - '0', L);
    L.XY = {ToLong(Real48ToDouble(wgeus + 16)), ToLong(Real48ToDouble(wgeus + 10))};
    L.Z = ToLong(Real48ToDouble(wgeus + 22));
    L.XYpol = UndefLPoint;
    L.ZPol = UndefCoordL;
    return true;
}

// Groma

TXyzDataGroma::TXyzDataGroma(const std::string& aFileName, uint32_t mode, std::string& LOKALI, uint8_t& aOrez,
                             uint8_t aTypCis, const TDPoint& RedXY) {
    TXyzData0::InitHdr(aFileName, mode, LOKALI, aOrez, aTypCis, RedXY);
    TypSez = tse_Groma;
    Otevri(aFileName, 32768);
    const uint8_t* podpis = Zaznam(0, 4);
    // The signature fixes the header and record lengths on which every later offset depends.
    // Version 2 starts as number kind 7 and may be raised to 8 below.
    if (podpis && std::memcmp(podpis, "GRMF", 4) == 0) {
        fverze = 1;
        FGromaHdrLen = 98;
        FGromaRecLen = 60;
    } else if (podpis && std::memcmp(podpis, "GRM2", 4) == 0) {
        fverze = 2;
        FGromaHdrLen = 16796;
        FGromaRecLen = 128;
        FHdr.TypCis = 7;
    } else {
        Odmitni("%s #13 není seznam Groma");
    }
    // A header longer than the file leaves no points.
    const int64_t len = F->GetSize();
    // An incomplete last record is dropped by the division: 298 bytes of version 1 give (298 - 98)
    // / 60 = 3 points.
    FCount = len > FGromaHdrLen ? static_cast<int32_t>((len - FGromaHdrLen) / FGromaRecLen) : 0;
    Dokonci(LOKALI);
    // Byte 5 is the top byte of a sketch number too large for 32 bits. One record using it, even a
    // deleted one, makes the whole file 15-digit. The number kind changes after Dokonci has set up
    // the transform, so the transform is initialised again.
    if (fverze == 2) {
        for (int32_t i = 0; i < FCount; ++i) {
            if (CtiRec(i) && Rec[5] != 0) {
                FHdr.TypCis = 8;
                Groma15 = true;
                InitTransf();
                break;
            }
        }
    }
}

// Version 1 fills only the first 60 bytes of Rec. After a failure Rec still holds the previous
// record.
bool TXyzDataGroma::CtiRec(int32_t Index) {
    if (Index < 0 || Index >= FCount)
        return false;
    const uint8_t* r = Zaznam(FGromaHdrLen + int64_t{FGromaRecLen} * Index, FGromaRecLen);
    if (!r)
        return false;
    std::memcpy(Rec, r, static_cast<size_t>(FGromaRecLen));
    return true;
}

// Decodes Rec, so CtiRec must have succeeded just before. Coordinates are taken as the file has
// them, without the transform.
void TXyzDataGroma::Pracovni(TDSezRec_2& Bod, std::string& Poznamka) const {
    Bod = TDSezRec_2{};
    Bod.RTyp = RTypBod;
    Bod.ZapRef = -1;
    Bod.RefPoz = -1;
    Bod.yxzp = 1;
    Bod.CbN.SetC12(UndefCisloBoduK);
    Bod.KK.K_O = 3;
    Bod.XYpol = UndefDPoint;
    Bod.Zpol = UndefCoord;
    Poznamka.clear();
    bool smazany = false;
    int zAt = 0;
    if (fverze == 1) {
        // Territory part and sketch share one number: 5120123 gives part 512 and sketch 123.
        const int32_t skupina = CtiHodnotu<int32_t>(Rec, 2);
        const uint16_t bo = CtiHodnotu<uint16_t>(Rec, 6);
        // A record without a point number counts as deleted, just like one whose first byte is
        // set.
        smazany = Rec[0] != 0 || bo == 0;
        Bod.CbN.SetC12(MakeCisloBoduM2(-1, static_cast<uint16_t>(skupina / 10000),
                                       static_cast<uint16_t>(skupina % 10000), bo, 0));
        Bod.XY = {CtiHodnotu<double>(Rec, 8), CtiHodnotu<double>(Rec, 16)};
        zAt = 24;
    } else {
        const uint16_t cb = CtiHodnotu<uint16_t>(Rec, 10);
        smazany = Rec[0] != 0 || cb == 0;
        if (Groma15) {
            // Joins a 40-bit number, widened before the shift because a 32-bit value cannot be
            // shifted by 32. For example, 60000100123 splits into territory 600001 and sketch 123.
            const uint64_t g = uint64_t{Rec[5]} << 32 | CtiHodnotu<uint32_t>(Rec, 6);
            const auto kat = static_cast<int32_t>(g / 100000);
            TPrehledKUPort& ku = PrehledKU();
            // Serial number 512 gives part 5120, the form AddKU also produces; a territory that is
            // not found gives 0.
            const auto kup = static_cast<uint16_t>(ku.SetKATUZE(kat) ? ku.PorCis() * 10 : 0);
            Bod.CbN.SetC15(MakeCisloBoduM(kat, kup, static_cast<int32_t>(g % 100000), cb));
        } else {
            const int32_t sk7 = CtiHodnotu<int32_t>(Rec, 6);
            Bod.CbN.SetC12(MakeCisloBoduM2(-1, static_cast<uint16_t>(sk7 / 10000),
                                           static_cast<uint16_t>(sk7 % 10000), cb, 0));
        }
        Bod.XY = {CtiHodnotu<double>(Rec, 38), CtiHodnotu<double>(Rec, 46)};
        Bod.znb = Rec[36];
        if (Rec[37] >= '1' && Rec[37] <= '8')
            Bod.KK.K_O = static_cast<int8_t>(Rec[37] - '0');
        const char* kod = reinterpret_cast<const char*>(Rec + 68);
        // The text may fill all 20 bytes without a terminating zero, so its length is bounded.
        Poznamka = CodePageToUtf8(TCodePage::Cp1250, std::string_view(kod, strnlen(kod, 20)));
        zAt = 54;
    }
    if (smazany)
        Bod.RTyp |= RTypDeleted;
    // The height is read only when this bit is set; otherwise Z keeps its default and the state
    // says 6 instead of 14. The offset zAt was chosen by version above.
    if (Rec[1] & 16) {
        Bod.Z = CtiHodnotu<double>(Rec, zAt);
        Bod.BStatS = 14;
        Bod.yxzp = 17;
    } else {
        Bod.BStatS = 6;
    }
}

// Works the opposite way to the Geus store: the working form keeps the file's doubles, and the
// stored form is rounded from it through DP_LP.
bool TXyzDataGroma::ReadBod(TLSezRec_2& BodL, TDSezRec_2& Bod, std::string& Poznamka, int32_t Index) {
    if (!CtiRec(Index)) {
        Poznamka.clear();
        return false;
    }
    Pracovni(Bod, Poznamka);
    TLSezRec_2 L;
    CopySezHead(Bod, L);
    L.Z = ToLong(Bod.Z);
    L.XY = DP_LP(Bod.XY);
    // Set after CopySezHead so that these codes replace the ones copied from the working form,
    // which keeps its own.
    L.KK.K_O = -8;
    L.KK.K_P = 3;
    L.XYpol = UndefLPoint;
    const int32_t z = L.Z;
    L.ZPol = z == 0 ? UndefCoordL : z;
    L.BStatS1 = bs1Pol;
    BodL = L;
    return true;
}

// Uses the same decoding as ReadBod but only scales the coordinates. A 15-digit number is
// converted to the 12-digit form here, whereas ReadBod keeps all 15 digits.
bool TXyzDataGroma::ReadBodL(TLSezRec_2& L, int32_t Index) {
    if (!CtiRec(Index))
        return false;
    TDSezRec_2 b;
    std::string poznamka;
    Pracovni(b, poznamka);
    L = TLSezRec_2{};
    CopySezHead(b, L);
    if (Groma15)
        L.CbN.SetC12(CisloBoduMNaK(b.CbN.c15()));
    L.XY = {ToLong(b.XY.X), ToLong(b.XY.Y)};
    L.Z = ToLong(b.Z);
    L.XYpol = UndefLPoint;
    L.ZPol = UndefCoordL;
    L.BStatS1 = 0;
    return true;
}

// Files with shorter numbers fall back to the common comparison of the base store.
CompareType TXyzDataGroma::CbCompareKM(const TCisloBoduKM& p1, const TCisloBoduKM& p2) const {
    if (!Groma15)
        return TXyzData0::CbCompareKM(p1, p2);
    const TCisloBoduM a = p1.c15();
    const TCisloBoduM b = p2.c15();
    return CompareCtx().CompareObj->CompCisloBoduM(&a, &b);
}

} // namespace tarvo
