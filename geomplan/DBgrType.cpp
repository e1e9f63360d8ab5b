/*
 * Turns the fixed-length records of a plan into cell texts for printable layouts, and carries the
 * plan between its binary file, the description and survey records and the TGpDataObjN form. A
 * layout asks for each text through a callback, which ends at the current statement row or at the
 * description fields. Stored short strings are ANSI and become UTF-8 where cells and TGpDataObjN
 * are served. Loading remembers the file name and the destructor saves under it, so an empty name
 * is what stops an object from writing. Saving goes over its two headers twice, because section
 * addresses are known only once the sections are out.
 */
#include "geomplan/DBgrType.h"
#include "geomplan/DBgrType_Read.h" // TextLines

#include "display/DgData.h"        // TGDSource::DbLink
#include "display/DgData_DbList.h" // TGdsDbLink
#include "foundation/DStream.h"    // TEMemoryStream
#include "foundation/DSysUtil_Compare.h"
#include "foundation/DSysUtil_DateTime.h" // DateToShortStr, ShortStrToDate
#include "foundation/PrehledKU.h"
#include "foundation/RtfRead.h"         // IsRtfText, RtfPlainLines
#include "foundation/SIGLIB_CodePage.h" // AnsiToUtf8, Utf8ToAnsi
#include "geomplan/DGridAtr.h"
#include "geomplan/DuvodZmeny.h"
#include "geomplan/GpDataN.h"
#include "geomplan/GpVykaz.h" // VymeraHaAM
#include "platform/Files.h"   // WriteFileAtomic
#include "platform/Path.h"    // FileExists
#include "platform/Format.h"
#include "platform/Utf8.h" // UpperCaseUtf8
#include "platform/qtprint/PictureDevice.h"
#include "store/DWorkObj_Plochy.h" // TPlochaRec2

#include <cmath>
#include <cstring>

namespace tarvo {

// The fields lie back to back, each taking one length byte and its capacity: the first starts at 8
// and takes 1 + 13 bytes, so the second starts at 22. The last ends at 198 + 1 + 39 = 238, which
// is VykazRecLen, so a change to one capacity moves all later offsets and the record length.
const std::array<TVykazCol, 19> VykazCols = {{{8, 13},
                                              {22, 5},
                                              {28, 2},
                                              {31, 2},
                                              {34, 29},
                                              {64, 13},
                                              {78, 5},
                                              {84, 2},
                                              {87, 2},
                                              {90, 29},
                                              {120, 29},
                                              {150, 1},
                                              {152, 13},
                                              {166, 13},
                                              {180, 5},
                                              {186, 5},
                                              {192, 2},
                                              {195, 2},
                                              {198, 39}}};

int32_t DruhRadku(const uint8_t* rec) {
    // Copied out byte by byte because rec is a plain byte pointer with no promise of alignment.
    uint16_t kind = 0;
    std::memcpy(&kind, rec, 2);
    return kind;
}

// The kind has to be tested first: in the other rows the bytes from offset 8 are the length and
// first characters of column 0, not a column index.
int32_t TextOdRadku(const uint8_t* rec) {
    if (DruhRadku(rec) != VykazTextRow)
        return -1;
    int32_t col = 0;
    std::memcpy(&col, rec + 8, 4);
    // A column read from a file outside the row holds no text there.
    return col >= 0 && col < int32_t(VykazCols.size()) ? col : -1;
}

// A damaged length byte cannot carry the read into the next field: a length of 200 in a field of
// capacity 13 yields 13 characters.
std::string ShortStrAt(const uint8_t* rec, TVykazCol f) {
    return std::string(reinterpret_cast<const char*>(rec + f.Ofs + 1), std::min<size_t>(rec[f.Ofs], f.Cap));
}

int32_t VykazDelkaEditu(int32_t ACol, bool textovy) {
    if (textovy)
        return VykazText.Cap;
    if (ACol < 0 || ACol >= int32_t(VykazCols.size()))
        return 0;
    return ACol == 18 ? VykazPopisCap : VykazCols[size_t(ACol)].Cap;
}

void SetShortStrAt(uint8_t* rec, TVykazCol f, std::string_view ansi) {
    const size_t n = std::min<size_t>(ansi.size(), f.Cap);
    // Clears the length byte and the whole capacity, so a shorter text leaves no remains of the
    // longer one before it in the stored record. A text over the capacity is cut at that many
    // bytes, which is why it must already be ANSI.
    std::memset(rec + f.Ofs, 0, size_t(f.Cap) + 1);
    rec[f.Ofs] = uint8_t(n);
    if (n > 0)
        std::memcpy(rec + f.Ofs + 1, ansi.data(), n);
}

namespace {

template <size_t N> std::string U8(const TShortString<N>& s) {
    return AnsiToUtf8(s.Str());
}
template <size_t N> void SetU8(TShortString<N>& s, std::string_view utf8) {
    s.Assign(Utf8ToAnsi(utf8));
}

// The first n characters of a UTF-8 text removed.
std::string DropChars(const std::string& s, size_t n) {
    size_t i = 0;
    while (n > 0 && i < s.size()) {
        ++i;
        // Skips the continuation bytes (10xxxxxx) of the character just passed, so n counts
        // characters and not bytes: dropping 2 from "ČÁST" removes four bytes and leaves "ST". An
        // n beyond the end leaves an empty text.
        while (i < s.size() && (uint8_t(s[i]) & 0xC0) == 0x80)
            ++i;
        --n;
    }
    return s.substr(i);
}

// The name comes back in capitals whether or not the prefix is found. The number of characters to
// drop is passed separately because the prefix length in bytes is larger: "KATASTRÁLNÍ ÚŘAD PRO "
// has 21 characters, four of them two bytes long.
std::string OfficeName(const std::string& name, const char* prefix, size_t chars) {
    const std::string up = platform::UpperCaseUtf8(name);
    return up.find(prefix) != std::string::npos ? DropChars(up, chars) : up;
}

// Number, subdivision, part and cadastral area of a packed number, as the finders compare them.
struct TDecoded {
    std::string Cislo;
    int32_t KU = 0;
    uint8_t DIL = 0, typ = 0;
    bool operator==(const TDecoded&) const = default;
};
// Two packed numbers are compared by these decoded fields and not by their bytes, so the finders
// below match on number, area, part and type alone.
TDecoded Decode(const TNParCisRec& r) {
    TDecoded d;
    d.Cislo = NParCisToStrParts(r, d.KU, d.DIL, d.typ);
    return d;
}

} // namespace

// ---- TDataCelObj0

TDataCelObj0::TDataCelObj0() = default;
TDataCelObj0::~TDataCelObj0() = default;

void TDataCelObj0::SetBgrName(const std::string& Value) {
    FBunkyGridu.reset();
    FBgrName = Value;
}

void TDataCelObj0::LoadFromStream(platform::TStream&) {}
void TDataCelObj0::SaveToStream(platform::TStream&) {}

void TDataCelObj0::LoadFromFile(const std::string& Jm) {
    try {
        TEFileStream f(Jm, fmOpenRead | fmShareDenyNone);
        LoadFromStream(f);
    } catch (const std::exception&) {
        InitData();
    }
}

void TDataCelObj0::SaveToFile(const std::string& Jm) {
    WriteFileByStream(Jm, [this](platform::TStream& s) { SaveToStream(s); });
}

bool TDataCelObj0::GridLoaded() {
    if (!FBunkyGridu && !FBgrName.empty()) {
        // The pointer is set before the file is read. If the read throws, the object stays, so
        // later calls answer true and do not try the file again. The callback holds this, which is
        // one reason why the table must not be copied.
        FBunkyGridu = std::make_unique<TBunkyGridu>();
        FBunkyGridu->FGetCellStr = [this](int32_t c, int32_t r) { return GetCellStr(c, r); };
        FBunkyGridu->LoadFromFile(FBgrName);
    }
    return FBunkyGridu != nullptr;
}

void TDataCelObj0::SetPixSize(double X, double Y) {
    if (GridLoaded())
        FBunkyGridu->SetPixSize(X, Y);
}

int32_t TDataCelObj0::MmToPixH(double mm) {
    return GridLoaded() ? FBunkyGridu->MmToPixH(mm) : int32_t(std::nearbyint(mm));
}

int32_t TDataCelObj0::MmToPixW(double mm) {
    return GridLoaded() ? FBunkyGridu->MmToPixW(mm) : int32_t(std::nearbyint(mm));
}

void TDataCelObj0::Draw(int32_t X0, int32_t Y0, platform::TCanvas& Canv) {
    if (GridLoaded())
        FBunkyGridu->Draw(X0, Y0, Canv);
}

double TDataCelObj0::Scale() {
    return GridLoaded() ? FBunkyGridu->Scale() : 1.0;
}

void TDataCelObj0::SetScale(double Value) {
    if (GridLoaded())
        FBunkyGridu->SetScale(Value);
}

double TDataCelObj0::VyskaBunkyKoef() {
    return GridLoaded() ? FBunkyGridu->VyskaBunkyKoef() : 1.0;
}

void TDataCelObj0::SetVyskaBunkyKoef(double Value) {
    if (GridLoaded())
        FBunkyGridu->SetVyskaBunkyKoef(Value);
}

double TDataCelObj0::VKoefW() {
    return GridLoaded() ? FBunkyGridu->GetVKoefW() : 1.0;
}

double TDataCelObj0::VKoefH() {
    return GridLoaded() ? FBunkyGridu->GetVKoefH() : 1.0;
}

double TDataCelObj0::Width() {
    return GridLoaded() ? FBunkyGridu->GetWidth() : 0;
}

double TDataCelObj0::Height() {
    return GridLoaded() ? FBunkyGridu->GetHeight() : 0;
}

// ---- TDataGPopis

TDataGPopis::TDataGPopis() {
    FBgrName = "GPPOPIS";
}

// The block has no storage of its own: reading it reads the whole plan through OBJ, with the
// drawing the plan already has, and saving or resetting it does the same for the plan.
void TDataGPopis::LoadFromStream(platform::TStream& ss) {
    if (OBJ)
        OBJ->LoadFromStream(ss, OBJ->Gds());
}

void TDataGPopis::SaveToStream(platform::TStream& ss) {
    if (OBJ)
        OBJ->SaveToStream(ss);
}

void TDataGPopis::InitData() {
    if (OBJ)
        OBJ->InitData();
}

std::string TDataGPopis::GetCellStr(int32_t ACol, int32_t ARow) {
    // A cell that is mapped to no field shows its own coordinates, for example "C=4 R=2", and so
    // does every cell while no plan is attached.
    std::string s = platform::Format("C=%d R=%d", {ACol, ARow});
    if (!OBJ)
        return s;
    const TGpPopiska4& g = OBJ->GP;
    const TGpZpmzPopis& z = OBJ->ZPMZ;
    auto at = [&](int32_t c, int32_t r) { return ACol == c && ARow == r; };
    if (at(1, 18))
        return U8(g.HrOzn);
    if (at(2, 3))
        return U8(g.pro.Pro1);
    if (at(2, 4))
        return U8(g.pro.Pro2);
    // Rows 5 to 7 are the elements 0 to 2 of Zprac, so row 6 shows Zprac[1].
    if (ACol == 3 && ARow >= 5 && ARow <= 7)
        return U8(z.Zprac[size_t(ARow - 5)]);
    // The order of this table is the order of rows 8 to 12: row 10 takes index 2, the obec field.
    // SetCellStr has a table in the same order for its own rows.
    const TShortString<31>* popis[] = {&g.cGP, &g.okres, &g.obec, &g.KU, &g.ML};
    if (ACol == 3 && ARow >= 8 && ARow <= 12)
        return U8(*popis[ARow - 8]);
    if (at(6, 13))
        return U8(g.Over);
    if (at(12, 13))
        return U8(g.Potvr);
    if (at(7, 15))
        return U8(g.DatOver);
    if (at(9, 15))
        return U8(g.CjOver);
    if (at(13, 15))
        return U8(g.DatPotvr);
    if (at(15, 15))
        return U8(g.CjPotvr);
    return s;
}

// The positions are not those of GetCellStr: Pro1 is read at column 2, row 3 but set at column 1,
// row 2, and HrOzn is read at 1, 18 but set at 0, 16. A new field needs its place worked out in
// both methods. Positions without a field are ignored.
void TDataGPopis::SetCellStr(int32_t ACol, int32_t ARow, const std::string& Value) {
    if (!OBJ)
        return;
    TGpPopiska4& g = OBJ->GP;
    auto at = [&](int32_t c, int32_t r) { return ACol == c && ARow == r; };
    if (at(0, 16))
        SetU8(g.HrOzn, Value);
    else if (at(1, 2))
        SetU8(g.pro.Pro1, Value);
    else if (at(1, 3))
        SetU8(g.pro.Pro2, Value);
    else if (at(1, 4))
        SetU8(g.Zhot[0], Value);
    else if (at(1, 5))
        SetU8(g.Zhot[1], Value);
    else if (ACol == 1 && ARow >= 6 && ARow <= 10) {
        TShortString<31>* popis[] = {&g.cGP, &g.okres, &g.obec, &g.KU, &g.ML};
        SetU8(*popis[ARow - 6], Value);
    } else if (at(2, 11))
        SetU8(g.Over, Value);
    else if (at(6, 11))
        SetU8(g.Potvr, Value);
    else if (at(3, 13))
        SetU8(g.DatOver, Value);
    else if (at(7, 13))
        SetU8(g.DatPotvr, Value);
    else if (at(5, 13))
        SetU8(g.CjOver, Value);
    else if (at(9, 13))
        SetU8(g.CjPotvr, Value);
}

// ---- TGpDataObj

TGpDataObj::TGpDataObj()
    : DuvodZmenyObj(std::make_unique<TDuvodZmenyObj>()),
      MF(std::make_unique<platform::TPictureDevice>(210, 297)), VykazBun(std::make_unique<TBunkyGridu>()) {
    VykazBun->LoadFromFile("GPVYKAZ");
    // The layout asks by its template row; the row shown is the current one of Vykaz.
    VykazBun->FGetCellStr = [this](int32_t c, int32_t) { return StatementCell(c); };
    Foot.OBJ = this;
    // Besides setting the factor, this makes the description block load its layout for the first
    // time. An error there is swallowed inside the call, while one from the statement layout above
    // leaves the constructor.
    SetVyskaBunkyKoef(1.0);
    // A new plan asks no database; a plan read from its file says whether it does.
    TestMDB = false;
}

// Saving happens in the destructor body, while all the data members still exist; the reasons
// object can go first because SaveToStream does not use it. The exception has to be caught here,
// since one leaving a destructor ends the program.
TGpDataObj::~TGpDataObj() {
    DuvodZmenyObj.reset();
    if (FFileName.empty())
        return;
    try {
        SaveToFile(FFileName);
    } catch (const std::exception&) {
        // Nothing to tell from a destructor; the file stays as it was (atomic writer).
    }
}

void TGpDataObj::SetVyskaBunkyKoef(double Value) {
    FVyskaBunkyKoef = Value;
    VykazBun->SetVyskaBunkyKoef(Value);
    // The description block's factor is fixed.
    try {
        Foot.SetVyskaBunkyKoef(1.01);
    } catch (const std::exception&) {
        // A missing description layout shows up when the block is used.
    }
}

// Resets only the descriptive part. The statement rows, parcel arrays, soil-quality records,
// parts, points and regulation texts keep what they held.
void TGpDataObj::InitData() {
    GP = {};
    ZPMZ = {};
    Nabyv.clear();
}

// The count in the header goes to zero together with the records, so that code reading BonHdr
// before the next save sees no records that are gone.
void TGpDataObj::ClearBKnND() {
    BKnND.clear();
    BonHdr.BKnNDCount = 0;
}

int32_t TGpDataObj::LoadFromFile(const std::string& Jm, TGDSource* Own) {
    FGds = Own;
    FFileName = Jm;
    try {
        TEFileStream f(Jm, fmOpenRead | fmShareDenyNone);
        LoadFromStream(f, Own);
        return 0;
    } catch (const std::exception&) {
        InitData();
        // An unreadable plan is never overwritten by the empty one when the object goes; a plan whose
        // file does not exist yet is written there.
        if (platform::FileExists(Jm))
            FFileName.clear();
        return 1;
    }
}

// The plan is built completely in memory before the file is touched, so an exception from
// SaveToStream leaves the existing file as it was.
void TGpDataObj::SaveToFile(const std::string& Jm) {
    TEMemoryStream m("", fmCreate);
    SaveToStream(m);
    platform::WriteFileAtomic(Jm,
                              std::string_view(reinterpret_cast<const char*>(m.Memory()), size_t(m.Size())));
}

namespace {

// Writes the memory image of v, so T must be a plain record whose layout in memory is exactly its
// layout in the file; a type holding pointers or strings must not go through here.
template <class T> void Put(platform::TStream& s, const T& v) {
    s.WriteBuffer(&v, int32_t(sizeof(T)));
}
// Writes no count: the number of records goes only into the headers, so an array added to the file
// needs a count field there as well.
template <class T> void PutAll(platform::TStream& s, const std::vector<T>& v) {
    if (!v.empty())
        s.WriteBuffer(v.data(), int32_t(v.size() * sizeof(T)));
}

} // namespace

// Addresses are counted from the position at entry, so a plan may be embedded in a larger stream:
// with the start at 100, a section beginning at stream position 900 gets address 800. They are
// 32-bit, which limits the length of one plan.
void TGpDataObj::SaveToStream(platform::TStream& ss) {
    const int64_t base = ss.Position();
    auto here = [&] { return int32_t(ss.Position() - base); };
    // Starts from the header last read or saved, so fields not set below keep their values.
    TGplanHdr h = Hdr;
    h.mag0 = GpMagic;
    h.Verze = GpVerze;
    h.TypGP = TypGP;
    h.TestMDB = TestMDB ? 1 : 0;
    h.PodCount = int32_t(PodVykaz.size());
    h.NadCount = int32_t(NadPopis.size());
    h.NabCount = int32_t(Nabyv.size());
    h.KnCount = int32_t(GPloKn.size());
    h.PkCount = int32_t(GPloPk.size());
    h.KnNCount = int32_t(GPloKnN.size());
    h.PkNCount = int32_t(GPloPkN.size());
    h.PopisLen = 0;
    h.ZPMZLen = GpZpmzLen;
    // Written now to hold its place; the addresses in it are still old and are replaced at the end
    // by a second write of the same size.
    Put(ss, h);
    Put(ss, GP);
    PutAll(ss, NadPopis);
    PutAll(ss, PodVykaz);
    PutAll(ss, Nabyv);
    // Taken after the three text tables, so this address marks where the parcel records begin. The
    // tables themselves get no address here and are located by their order and counts, which must
    // therefore stay as they are.
    h.PopisAdr = here();
    for (const TPloArrayN* a : {&GPloKn, &GPloPk, &GPloKnN, &GPloPkN})
        PutAll(ss, *a);
    Vykaz.SaveToStream(ss);
    h.ZPMZAdr = here();
    Put(ss, ZPMZ);
    // Both stay zero when there is no content, so an empty text and an absent one look the same in
    // the file.
    h.ObsahZpmzAdr = h.ObsahZpmzLen = 0;
    if (ZpmzObsah && !ZpmzObsah->empty()) {
        h.ObsahZpmzAdr = here();
        h.ObsahZpmzLen = int32_t(ZpmzObsah->size());
        ss.WriteBuffer(ZpmzObsah->data(), h.ObsahZpmzLen);
    }
    h.BonityAdr = here();
    // A reference, so the counts and addresses set below also update the object's own BonHdr. Like
    // the main header it is written twice, first only to hold its place.
    TGpBonityHdr& b = BonHdr;
    b.verze = 2;
    b.GpSpecial = GpSpecial;
    b.BKnCount = int32_t(BKn.size());
    b.BPkCount = int32_t(BPk.size());
    b.BKnNCount = int32_t(BKnN.size());
    b.BPkNCount = int32_t(BPkN.size());
    b.BKnNDCount = int32_t(BKnND.size());
    b.BPkNDCount = int32_t(BPkND.size());
    b.Rezerva = {};
    Put(ss, b);
    // Not the order of the counts: readers follow this one.
    for (const std::vector<TGpBParRecN>* a : {&BKn, &BKnN, &BPk, &BPkN})
        PutAll(ss, *a);
    PutAll(ss, BKnND);
    PutAll(ss, BPkND);
    b.DilPlochAdr = here();
    b.DilPlochCount = DilPlochN.Count();
    DilPlochN.SaveToStream(ss);
    b.TxtVyhlaskyA = here();
    std::string txt;
    for (const std::string& l : TxtVyhlasky)
        txt += l + "\r\n";
    // The texts have no stored count or length, so two zero bytes close them: the lines "A" and
    // "B" become A, CR, LF, B, CR, LF, 0, 0, eight bytes in all. An empty list still writes the
    // two zeros.
    txt.append(2, '\0');
    ss.WriteBuffer(txt.data(), int32_t(txt.size()));
    b.BodyResAdr = here();
    b.BodyResCount = BodyResN.Count();
    BodyResN.SaveToStream(ss);
    // The end is remembered because both headers are rewritten further back; returning to it lets
    // the caller go on writing behind the plan.
    const int64_t end = ss.Position();
    ss.SetPosition(base + h.BonityAdr);
    Put(ss, b);
    ss.SetPosition(base);
    Put(ss, h);
    ss.SetPosition(end);
    Hdr = h;
}

// The index may be -1 or beyond the list, and both mean no reason. The line is in ANSI as stored,
// so callers hand it to Assign directly and not through SetU8.
std::optional<std::string> TGpDataObj::DuvodLine() const {
    const int32_t i = DuvodZmenyObj ? DuvodZmenyObj->Zmena_Dudvodu : -1;
    if (i < 0 || i >= DuvodZmenyObj->Count())
        return std::nullopt;
    const TGpPopiskaPro& d = DuvodZmenyObj->Duvody()[size_t(i)];
    const std::string p2 = d.Pro2.Str();
    return p2.empty() ? d.Pro1.Str() : d.Pro1.Str() + " " + p2;
}

// Copies the fields that the description and the survey record share. With VerzeZ set to 1,
// SaveToGpDataObjN also reads CisloRizeni3.
void TGpDataObj::GpToZpmz() {
    ZPMZ.VerzeZ = 1;
    ZPMZ.cGP = GP.cGP;
    ZPMZ.Obec = GP.obec;
    ZPMZ.KU = GP.KU;
    ZPMZ.HrOzn = GP.HrOzn;
    ZPMZ.ML = GP.ML;
    ZPMZ.CjOver = GP.CjOver;
    ZPMZ.DatOver = GP.DatOver;
    if (const std::optional<std::string> d = DuvodLine()) {
        ZPMZ.DuvodZmeny.Assign(*d);
        // The selection is used up by the transfer, so repeating it does not write the reason
        // again over a text edited since. ZpmzToGp does the same, hence only the first of the two
        // calls gets a selected reason.
        DuvodZmenyObj->Zmena_Dudvodu = -1;
    }
}

void TGpDataObj::ZpmzToGp() {
    GP.cGP = ZPMZ.cGP;
    GP.obec = ZPMZ.Obec;
    GP.KU = ZPMZ.KU;
    GP.HrOzn = ZPMZ.HrOzn;
    GP.ML = ZPMZ.ML;
    GP.CjOver = ZPMZ.CjOver;
    GP.DatOver = ZPMZ.DatOver;
    const int32_t i = DuvodZmenyObj ? DuvodZmenyObj->Zmena_Dudvodu : -1;
    if (i >= 0 && i < DuvodZmenyObj->Count()) {
        // Takes both lines of the reason separately, where the survey record gets them joined into
        // one.
        GP.pro = DuvodZmenyObj->Duvody()[size_t(i)];
        DuvodZmenyObj->Zmena_Dudvodu = -1;
    }
}

void TGpDataObj::SaveToGpDataObjN(TGpDataObjN* ng, bool JenHdr) {
    if (!ng)
        return;
    ng->ClearHdr();
    if (!JenHdr)
        ng->ClearData();
    ng->SetTypGP(TypGP);
    ng->SetGpSpecial(GpSpecial);
    ng->FPro = GP.pro;
    ng->CisloGP = U8(GP.cGP);
    ng->ZPMZ = ZPMZ.ZpmzN;
    ng->ROK = ZPMZ.ROK;
    ng->DuvodZmenyObjN.Zmena_Dudvodu = DuvodZmenyObj ? DuvodZmenyObj->Zmena_Dudvodu : -1;
    ng->FZprac = ZPMZ.Zprac;
    ng->SetSourSyst(ZPMZ.SourSystemISKN);
    ng->JeZpresneni = ZPMZ.JeZpresneni != 0;
    ng->MapList = U8(ZPMZ.ML);
    ng->Zameril = U8(ZPMZ.Zameril);
    // The survey record's text has priority; the one in the description serves only when the first
    // is empty.
    ng->HranyOznac = ZPMZ.HrOzn.Len > 0 ? U8(ZPMZ.HrOzn) : U8(GP.HrOzn);
    ng->Parc1 = U8(ZPMZ.Parc1);
    ng->Parc2 = U8(ZPMZ.Parc2);
    ng->Pristroj = U8(ZPMZ.Pristroj);
    ng->CisloRizeniKU = U8(ZPMZ.CisloRizeni1) + (ZPMZ.VerzeZ != 0 ? U8(ZPMZ.CisloRizeni3) : std::string());
    ng->FOver = U8(GP.Over);
    ng->CjOver = U8(GP.CjOver);
    ng->CjOverReg = U8(ZPMZ.CjOverReg);
    ng->DatOver = ShortStrToDate(GP.DatOver.Str());
    ng->FPotvr = U8(GP.Potvr);
    ng->DatMer = ShortStrToDate(ZPMZ.DatMer.Str());
    for (const auto& n : Nabyv)
        ng->FNabyvat.push_back(U8(n));
    for (size_t i = 0; i < NadPopis.size(); ++i)
        ng->NadPopis.push_back(U8(NadPopis[i]));
    for (size_t i = 0; i < PodVykaz.size(); ++i)
        ng->PodVykaz.push_back(U8(PodVykaz[i]));
    if (ZpmzObsah) {
        const std::vector<std::string> lines = StoredTextLines(AnsiToUtf8(*ZpmzObsah));
        std::string text;
        for (size_t i = 0; i < lines.size(); ++i)
            text += (i ? "\n" : "") + lines[i];
        ng->FZpmzObsah = {text};
    }
    // Set before the lookup, so the code survives when the register does not know it. The calls
    // after SetKATUZE read the entry it has just selected, so they belong inside this condition.
    ng->KuKod = ZPMZ.CisloKU;
    TPrehledKUPort& ku = PrehledKU();
    if (ng->KuKod > 0 && ku.SetKATUZE(ng->KuKod)) {
        ng->KuKod = ku.BlKOD();
        ng->PorCis = ku.PorCis();
        ng->KuNazev = platform::UpperCaseUtf8(ku.BlNazev());
        ng->Obec = platform::UpperCaseUtf8(ku.BlObec());
        ng->Okres = ku.BlOkres();
        ng->KatUrad = OfficeName(ku.BlKpu1(), "KATASTRÁLNÍ ÚŘAD PRO ", 21);
        ng->KatPrac = OfficeName(ku.BlKpu2(), "KATASTRÁLNÍ PRACOVIŠTĚ ", 23);
    }
    // Matches the test at the top: with the header alone, ClearData was not called and the parcels
    // already in ng stay.
    if (JenHdr)
        return;
    TGdsDbLink* link = FGds ? FGds->DbLink() : nullptr;
    auto parcels = [&](const TPloArrayN& plo, TGpParcData& out) {
        for (const TGpPloMemRecN& p : plo) {
            TGpParcDataRec r;
            r.ci2 = p.ci2;
            TMemParQydRec q;
            // Without a drawing or its database link nothing is looked up, found is false and only
            // stored values are used; q may be read as data only when found is true.
            const bool found = link && link->GotoCentrCislo(p.ci2.ccN, false) && link->GetSelQParT(q);
            const int32_t vymera = q.VYMERA_PARCELY, ploUz = p.PloUz; // packed fields as values
            r.area = found ? double(vymera) : double(p.area);
            // A stored user area wins, and zero stands for none. With 512 in the database, 500
            // stored and PloUz 0, the record gets area 512 and PloUz 512; with PloUz 480 it keeps
            // 480; without a database record it gets 500 and 0.
            r.PloUz = ploUz == 0 && found ? vymera : ploUz;
            r.ZPURVY_KOD = found ? uint8_t(q.ZPURVY_KOD) : uint8_t(p.kval);
            if (found) {
                r.ci2.ID_PAR = q.ID_PAR;
                r.ci2.DRUPOZ = uint8_t(q.DRUPOZ_KOD);
                r.ci2.ZPVYPA = uint8_t(q.ZPVYPA_KOD);
                r.TEL_ID = q.TEL_ID;
                r.BUD_ID = q.BUD_ID;
            }
            out.AppendRecord(&r);
        }
        out.Post();
    };
    parcels(GPloKn, ng->PaSkn);
    parcels(GPloPk, ng->PaSpk);
}

// Takes back the header and the texts whatever the second argument says; parcel records are not
// transferred. Fields kept in both GP and ZPMZ are set in both, so that the two records agree
// afterwards.
void TGpDataObj::LoadFromGpDataObjN(TGpDataObjN* ng, bool /*JenHdr*/) {
    if (!ng)
        return;
    TypGP = uint8_t(ng->TypGP());
    GpSpecial = uint8_t(ng->GpSpecial());
    GP.pro = ng->FPro;
    SetU8(GP.cGP, ng->CisloGP);
    SetU8(ZPMZ.cGP, ng->CisloGP);
    ZPMZ.ZpmzN = ng->ZPMZ;
    ZPMZ.ROK = uint16_t(ng->ROK);
    SetU8(ZPMZ.CjOverReg, ng->CjOverReg);
    if (DuvodZmenyObj)
        DuvodZmenyObj->Zmena_Dudvodu = ng->DuvodZmenyObjN.Zmena_Dudvodu;
    // Needs the selection copied just before. Unlike GpToZpmz it leaves the selection in place.
    if (const std::optional<std::string> d = DuvodLine())
        ZPMZ.DuvodZmeny.Assign(*d);
    if (ZPMZ.DuvodZmeny.Len == 0)
        ZPMZ.DuvodZmeny.Assign(GP.pro.Pro1.Str() + " " + GP.pro.Pro2.Str());
    ZPMZ.Zprac = ng->FZprac;
    GP.Zhot = {ng->FZprac[0], ng->FZprac[1]};
    ZPMZ.SourSystemISKN = uint8_t(ng->SourSyst());
    ZPMZ.JeZpresneni = ng->JeZpresneni ? 1 : 0;
    SetU8(ZPMZ.ML, ng->MapList);
    SetU8(GP.ML, ng->MapList);
    SetU8(ZPMZ.Zameril, ng->Zameril);
    SetU8(ZPMZ.HrOzn, ng->HranyOznac);
    SetU8(GP.HrOzn, ng->HranyOznac);
    SetU8(ZPMZ.Parc1, ng->Parc1);
    SetU8(ZPMZ.Parc2, ng->Parc2);
    SetU8(ZPMZ.Pristroj, ng->Pristroj);
    ZPMZ.VerzeZ = 1;
    // Converted before splitting, because the pieces are counted in ANSI bytes: a text of 18
    // characters gives 15 and 3, and anything further is dropped. Splitting UTF-8 could cut a
    // character in two.
    const std::string rizeni = Utf8ToAnsi(ng->CisloRizeniKU);
    ZPMZ.CisloRizeni1.Assign(rizeni.substr(0, 15));
    ZPMZ.CisloRizeni3.Assign(rizeni.size() > 15 ? rizeni.substr(15, 3) : std::string());
    SetU8(GP.Over, ng->FOver);
    SetU8(GP.CjOver, ng->CjOver);
    SetU8(GP.Potvr, ng->FPotvr);
    SetU8(ZPMZ.CjOver, ng->CjOver);
    SetU8(ZPMZ.Obec, ng->Obec);
    GP.DatOver.Assign(DateToShortStr(ng->DatOver));
    ZPMZ.DatOver.Assign(DateToShortStr(ng->DatOver));
    ZPMZ.DatMer.Assign(DateToShortStr(ng->DatMer));
    auto lines = [](const std::vector<std::string>& from, auto& to) {
        to.assign(from.size(), {});
        for (size_t i = 0; i < from.size(); ++i)
            SetU8(to[i], from[i]);
    };
    lines(ng->NadPopis, NadPopis);
    lines(ng->PodVykaz, PodVykaz);
    lines(ng->FNabyvat, Nabyv);
    std::string obsah;
    for (size_t i = 0; i < ng->FZpmzObsah.size(); ++i)
        obsah += (i ? "\n" : "") + ng->FZpmzObsah[i];
    // Empty content leaves the optional without a value and not with an empty string.
    ZpmzObsah.reset();
    if (!obsah.empty())
        ZpmzObsah = Utf8ToAnsi(obsah);
    ZPMZ.CisloKU = ng->KuKod;
    SetU8(GP.okres, ng->Okres);
    SetU8(GP.obec, ng->Obec);
    SetU8(GP.KU, ng->KuNazev);
}

bool TGpDataObj::FindDilPloch(const TDilPlochGPN& r) {
    const TDecoded key = Decode(r.ciDil.ccN);
    int32_t found = -1;
    const int32_t n = DilPlochN.Count();
    for (int32_t i = 0; i < n; ++i) {
        TDilPlochGPN d;
        // Reads the records straight from memory, so the search does not move the current record;
        // that happens only once a single match is certain. A second match ends the search with
        // false.
        std::memcpy(&d, DilPlochN.Memory() + size_t(i) * sizeof d, sizeof d);
        if (Decode(d.ciDil.ccN) == key) {
            if (found >= 0)
                return false;
            found = i;
        }
    }
    if (found < 0)
        return false;
    DilPlochN.GetRec(found);
    return true;
}

// Searches from the end, so the last of several equal records is the one found.
int32_t TGpDataObj::PloIndex(const TPloArrayN& Plo, const TCentrIndex2& ci) {
    const TCompareObject& cmp = CompareObjOrStock();
    for (int32_t i = int32_t(Plo.size()) - 1; i >= 0; --i)
        if (cmp.CompCentrIndex2_PC(&ci, &Plo[size_t(i)].ci2) == 0)
            return i;
    return -1;
}

// This form has no point to measure from, so it takes the last match and ind2 is always -1.
int32_t TGpDataObj::PloIndexEx(const TPloArrayN& Plo, const TCentrIndex2& cix, int32_t& ind2) {
    ind2 = -1;
    const TDecoded key = Decode(cix.ccN);
    for (int32_t i = int32_t(Plo.size()) - 1; i >= 0; --i)
        if (Decode(Plo[size_t(i)].ci2.ccN) == key)
            return i;
    return -1;
}

// Among the records of the same number it returns the one nearest to PloR and puts the second
// nearest into ind2, or -1 when there is just one. Distances 5, 3, 4 in the order visited give the
// second record as the result and the third as ind2: 3 pushes 5 down to second place, then 4
// replaces it.
int32_t TGpDataObj::PloIndexEx(const TPloArrayN& Plo, const TPlochaRec2& PloR, int32_t& ind2) {
    ind2 = -1;
    const TDecoded key = Decode(PloR.Pom1_.ccN);
    int32_t best = -1;
    double dBest = 0, dSecond = 0;
    for (int32_t i = int32_t(Plo.size()) - 1; i >= 0; --i) {
        const TGpPloMemRecN& p = Plo[size_t(i)];
        if (!(Decode(p.ci2.ccN) == key))
            continue;
        const double d = DistLP(p.DefB, PloR.DefB);
        if (best < 0) {
            // Tested on the first match visited, which is the last in the array: a record so
            // marked is taken at once, without looking for a nearer one, and ind2 stays -1.
            if (p.GpSpecial == 1)
                return i;
            best = i;
            dBest = d;
        } else if (d < dBest || (d == dBest && ind2 < 0)) {
            ind2 = best;
            dSecond = dBest;
            best = i;
            dBest = d;
        } else if (ind2 < 0 || d < dSecond) {
            ind2 = i;
            dSecond = d;
        }
    }
    return best;
}

int64_t TGpDataObj::PlochaDilu(int32_t row) {
    if (row < 0 || row >= Vykaz.Count())
        return 0;
    return PlochaRadku(static_cast<const uint8_t*>(Vykaz.GetRecPtr(row)), row);
}

// Prefers the built areas, because the stored word ends at 65535, or 655.35 m²: a part of 700 m²
// is 70000 and fits only in VykazDil. When that vector is empty or shorter than the row number,
// the word is used.
int64_t TGpDataObj::PlochaRadku(const uint8_t* rec, int32_t row) const {
    if (size_t(row) < VykazDil.size())
        return VykazDil[size_t(row)];
    uint16_t w = 0;
    std::memcpy(&w, rec + 2, 2);
    return w;
}

int32_t TGpDataObj::VykazDruh(int32_t row) {
    return row < 0 || row >= Vykaz.Count() ? -1
                                           : DruhRadku(static_cast<const uint8_t*>(Vykaz.GetRecPtr(row)));
}

int32_t TGpDataObj::VykazTextOd(int32_t row) {
    return row < 0 || row >= Vykaz.Count() ? -1
                                           : TextOdRadku(static_cast<const uint8_t*>(Vykaz.GetRecPtr(row)));
}

// The kind decides how the bytes are read, so it comes first: a text row answers only for its
// start column and is empty elsewhere, since its text lies over the column fields.
std::string TGpDataObj::BunkaRadku(const uint8_t* rec, int32_t row, int32_t ACol) const {
    if (DruhRadku(rec) == VykazTextRow)
        return TextOdRadku(rec) == ACol ? AnsiToUtf8(ShortStrAt(rec, VykazText)) : std::string();
    if (ACol < 0 || ACol >= int32_t(VykazCols.size()))
        return {};
    // A part without a user area of its own shows its graphic area in whole m².
    const int64_t setiny = ACol >= 15 && ACol <= 17 ? PlochaRadku(rec, row) : 0;
    // Adding 50 rounds hundredths to the nearest whole m²: 12350 gives 124 and 12349 gives 123.
    // Columns 15 to 17 take pieces 0 to 2 of the result. A zero area falls through to the stored
    // text.
    if (setiny > 0)
        return VymeraHaAM(int32_t((setiny + 50) / 100))[size_t(ACol - 15)];
    return AnsiToUtf8(ShortStrAt(rec, VykazCols[size_t(ACol)]));
}

std::string TGpDataObj::VykazBunka(int32_t ACol, int32_t row) {
    if (row < 0 || row >= Vykaz.Count())
        return {};
    return BunkaRadku(static_cast<const uint8_t*>(Vykaz.GetRecPtr(row)), row, ACol);
}

std::string TGpDataObj::StatementCell(int32_t ACol) {
    // The work record is read here, not the stored row as in VykazBunka, so the layout shows what
    // the work record holds at the moment. The row number is still needed to find the built area
    // in VykazDil.
    const int32_t row = Vykaz.CurRec();
    return row < 0 ? std::string() : BunkaRadku(static_cast<const uint8_t*>(Vykaz.WorkRec()), row, ACol);
}

} // namespace tarvo
