/*
 * Opens a design file or cell library, decodes its header into DgnV and derives the units and the
 * world transformation from it. The constructor runs in a fixed order, since the units need the
 * header values and the text scale needs the units. Header variables are found through one table
 * of offsets and type letters, which serves the bulk read at open as well as single reads and
 * writes by name. FNewGrafic follows the graphic groups in use, and the destructor writes it back
 * to the header if it moved.
 */
#include "dgn/model/DgnObjN.h"

#include "dgn/model/DgnObjN_Cells.h"
#include "dgn/model/DgnObjN_ShrCell.h"
#include "dgn/v7/DgnObjN_Encoding.h"
#include "display/DgData_D.h"
#include "display/lVybOci.h"
#include "foundation/DMemRec.h"
#include "foundation/DMemRec_Idx.h"
#include "foundation/DStream.h"
#include "foundation/DStream_RecFile.h"
#include "foundation/DSysUtil_HourGlass.h"
#include "foundation/SIGLIB_CodePage.h"
#include "foundation/SIGLIB_Transf.h"
#include "platform/Path.h"
#include "platform/Utf8.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <ostream>

namespace tarvo {

namespace {

constexpr int32_t TcbBytes = 1536; // the header block
constexpr int32_t TcbVarBase = 28; // table offsets count from here
constexpr int32_t OciKrok = 100000;

// Variables the header read leaves out, and the element counts of the indexed ones.
bool TcbSkipped(std::string_view n) {
    // Only the read at open consults this list; GetDgnVar and SetDgnVar do not.
    static constexpr std::string_view skip[] = {"ACTANG", "ACTLEV", "ADPATC", "ADPCFO", "ADPCTC", "ADPDFO",
                                                "ADPDTC", "ADPEFA", "ADPFMT", "ADPLEV", "ADPRS2"};
    return std::find(std::begin(skip), std::end(skip), n) != std::end(skip);
}

int32_t TcbCount(std::string_view n) {
    // A count above 1 makes the read at open store numbered entries: DFRANG becomes DFRANG(1) to
    // DFRANG(6).
    static constexpr std::pair<std::string_view, int32_t> counts[] = {
        {"CELFIL", 3}, {"DFRANG", 6}, {"DMRSFL", 3}, {"MAMADF", 3}, {"MU.CHR", 2},
        {"SU.CHR", 2}, {"UCASC", 32}, {"UCBYT", 32}, {"UCDPF", 4},  {"UCDPV", 4},
        {"UCINT", 8},  {"UCWRD", 16}, {"UCXLIB", 3}};
    for (const auto& [name, count] : counts)
        if (n == name)
            return count;
    // The third character is not checked, so the names of all views share these counts: VT1LEV
    // ends in LEV and has 4 elements.
    if (n.size() == 6 && n.substr(0, 2) == "VT") {
        const std::string_view s = n.substr(3);
        if (s == "EXT" || s == "ORG")
            return 3;
        if (s == "LEV")
            return 4;
        if (s == "TRN")
            return 9;
    }
    return 1;
}

// These sizes are also the step between the elements of an indexed variable, so they must agree
// with the bytes that DecodeTcbVar reads and EncodeTcbVar writes.
int32_t TcbTypeSize(char type) {
    switch (type) {
    case 'b':
    case 'c':
        return 1;
    case 'r':
    case 'v':
    case 'w':
        return 2;
    case 'd':
        return 8;
    default:
        return 4;
    }
}

// The type letter decides which alternative the variant holds, and EncodeTcbVar accepts just that
// alternative for the same letter. Letters i and u both give a 32-bit integer but differ in how
// the file stores it.
TDgnVarValue DecodeTcbVar(const uint8_t* p, char type) {
    switch (type) {
    case 'b':
        return p[0];
    case 'c':
        return static_cast<char>(p[0]);
    case 'v':
    case 'w':
        return DgnLoadU16(p);
    case 'i':
        return DgnStoredInt(DgnLoadU32(p));
    case 'u':
        return DgnSwapWordsOfs(DgnLoadU32(p));
    case 'd':
        return VaxDToDouble(p);
    case 'r':
        return Rad50ToStr(DgnLoadU16(p));
    default:
        return std::array<uint8_t, 4>{p[0], p[1], p[2], p[3]};
    }
}

// Written byte by byte, low byte first, so the result does not depend on the machine's byte order.
void StoreU16(uint8_t* p, uint16_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}

void StoreU32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<uint8_t>(v >> (8 * i));
}

// The stored bytes of a value of the variable's type; false for a value of another type.
bool EncodeTcbVar(const TDgnVarValue& v, char type, uint8_t* p) {
    // Nothing is converted: an int32_t offered for a word variable is refused, even if its value
    // would fit. The check before each std::get also avoids its exception.
    switch (type) {
    case 'b':
        if (!std::holds_alternative<uint8_t>(v))
            return false;
        p[0] = std::get<uint8_t>(v);
        return true;
    case 'c':
        if (!std::holds_alternative<char>(v))
            return false;
        p[0] = static_cast<uint8_t>(std::get<char>(v));
        return true;
    case 'v':
    case 'w':
        if (!std::holds_alternative<uint16_t>(v))
            return false;
        StoreU16(p, std::get<uint16_t>(v));
        return true;
    case 'i':
    case 'u':
        if (!std::holds_alternative<int32_t>(v))
            return false;
        StoreU32(p, type == 'i' ? DgnSwapWords(static_cast<uint32_t>(std::get<int32_t>(v)))
                                : DgnSwapWordsAdd(std::get<int32_t>(v)));
        return true;
    case 'd': {
        if (!std::holds_alternative<double>(v))
            return false;
        std::array<uint8_t, 8> d;
        DoubleToVaxD(false, d, std::get<double>(v));
        std::copy(d.begin(), d.end(), p);
        return true;
    }
    case 'r':
        if (!std::holds_alternative<std::string>(v))
            return false;
        StoreU16(p, StrToRad50(std::get<std::string>(v)));
        return true;
    default:
        if (!std::holds_alternative<std::array<uint8_t, 4>>(v))
            return false;
        std::memcpy(p, std::get<std::array<uint8_t, 4>>(v).data(), 4);
        return true;
    }
}

template <class T> T VarOr(const TDgnV& v, std::string_view name, T dflt) {
    const auto it = v.Var.find(name);
    // A value of another type gives the default, just as an absent name does.
    return it != v.Var.end() && std::holds_alternative<T>(it->second) ? std::get<T>(it->second) : dflt;
}

} // namespace

TDgnObj::TDgnObj(const std::string& jm, uint32_t mode, TGDSourceD* AGds)
    : Oci(std::make_unique<TLOciSite>(OciKrok, 0)), FGDS(AGds), db_atrW(16384) {
    const THourGlass wait;
    // An inverted box: the first element's range replaces all six values through the min and max
    // in LimNewEl.
    Lim_Dgn = {2147483647, 2147483647, 2147483647, -2147483647, -2147483647, -2147483647};
    InitLRectEmpty(FDgnLim);
    MapColor = PaletteCtx().DgnDefaultColors;
    // Without a file DgnV keeps its defaults, 1000 sub-units of 1 UOR, so U becomes 1000.
    if (!jm.empty())
        OpenFile(jm, mode);
    // Needs the dimension that OpenFile has just read.
    ShrCellObj = std::make_unique<TDgnShrCellObj>(AGds, DgnV.Dimenze);
    SetUnits();
    CreateDbLnk0();
    if (DgnFil)
        BuildElemIndex();
    // Has to follow SetUnits, because ScaleText is computed from U.
    SetMerDgn(1000);
    StyleName = std::make_unique<TMemRec>(sizeof(TDgnStyleName), 0, 16);
    // The order must be set before LoadStyleNames fills the table. Comparing instead of
    // subtracting avoids an overflow for ids far apart.
    StyleName->SetComp([](const void* P1, const void* P2) -> CompareType {
        const int32_t a = static_cast<const TDgnStyleName*>(P1)->SID;
        const int32_t b = static_cast<const TDgnStyleName*>(P2)->SID;
        return a < b ? -1 : a > b ? 1 : 0;
    });
    if (Ind_Ustyl > 0)
        LoadStyleNames();
    InitUserFeat();
    // Starting from the header's own value lets the destructor see whether a group number was
    // added since.
    FNewGrafic = DgnV.GRAFIC;
}

void TDgnObj::SetCelLib(const std::string& jm) {
    // The old library is released first, so if opening the new one throws, CelLib is left empty
    // and does not keep the old one.
    CelLib.reset();
    CelLib = std::make_unique<TDgnCells>(jm);
}

TDgnObj::~TDgnObj() {
    if (DgnFil && !Read_Only() && FNewGrafic != DgnV.GRAFIC) {
        int32_t error = 0;
        // An exception that left the destructor would end the program.
        try {
            SetDgnVar("GRAFIC", FNewGrafic, error);
        } catch (const std::exception&) {
            // The file is closed below whatever the write did.
        }
    }
    // Follows the GRAFIC write, because that write sets FUnsynced too.
    if (!SyncFile())
        ShowStreamNotice(fName);
    // The active table may be this object's member, which is about to disappear.
    if (&ActiveColorTable() == &MapColor)
        SetActiveColorTable(nullptr);
    // The source borrows the transformation. It is cleared only while it is still this model's, so
    // one set by another model stays.
    if (FGDS && FGDS->FTrObj == TrObj.get())
        FGDS->FTrObj = nullptr;
}

void TDgnObj::OpenFile(const std::string& jm, uint32_t mode) {
    fName = platform::ExpandFileName(jm);
    FileKey = platform::UpperCaseUtf8(fName);
    DgnFil = std::make_unique<TBufStream>(fName, mode, 32768);
    const int64_t size = DgnFil->GetSize();
    std::array<uint8_t, DgnHeaderBytes> h{};
    // The first byte is judged before the size. A short file with a foreign first byte is
    // therefore reported as a wrong version, while an empty file, or a short one starting with 8
    // or 200, gets the second message.
    if (size >= 1) {
        DgnFil->Seek(0, TSeekOrigin::soBeginning);
        DgnFil->Read(h.data(), 1);
    }
    if (size >= 1 && h[0] != 8 && h[0] != 200)
        throw EDgnError("Chybný soubor nebo Dgn verze 8");
    if (size < DgnHeaderBytes)
        throw EDgnError("Chybne dgn");
    DgnFil->Seek(0, TSeekOrigin::soBeginning);
    DgnFil->Read(h.data(), DgnHeaderBytes);
    DgnV.Dimenze = h[0] == 200 ? 3 : 2;
    DgnV.Typ = h[1] == 5 ? 1 : 0;
    // A result of -4 does not stop the opening: the default units stay in force.
    GetTcb9();
}

int32_t TDgnObj::GetTcb9() {
    std::array<uint8_t, TcbBytes> b;
    try {
        if (!DgnFil || DgnFil->GetSize() < TcbBytes)
            return -4;
        DgnFil->Seek(0, TSeekOrigin::soBeginning);
        DgnFil->Read(b.data(), TcbBytes);
    } catch (const std::exception&) {
        return -4;
    }
    for (const std::string& name : DgnTcbVarNames()) {
        if (TcbSkipped(name))
            continue;
        int32_t ofs = 0;
        char type = 0;
        DgnFindTcbVar(name, ofs, type);
        const int32_t count = TcbCount(name);
        const int32_t size = TcbTypeSize(type);
        for (int32_t i = 1; i <= count; ++i) {
            // The third element of a table of doubles lies 2 * 8 = 16 bytes behind the first.
            const int32_t pos = TcbVarBase + ofs + (i - 1) * size;
            // Elements that would reach past the block are left out, which keeps the decoder
            // inside the buffer.
            if (pos + size > TcbBytes)
                break;
            const std::string key = count == 1 ? name : name + "(" + std::to_string(i) + ")";
            DgnV.Var[key] = DecodeTcbVar(b.data() + pos, type);
        }
    }
    // An absent unit becomes 0 here, not the default of DgnV, and SetUnits then falls back to U =
    // 1.
    DgnV.EU_MU = VarOr<int32_t>(DgnV, "EU.MU", 0);
    DgnV.EU_UOR = VarOr<int32_t>(DgnV, "EU.UOR", 0);
    DgnV.GOXUOR = VarOr<double>(DgnV, "GOXUOR", 0);
    DgnV.GOYUOR = VarOr<double>(DgnV, "GOYUOR", 0);
    DgnV.GOZUOR = VarOr<double>(DgnV, "GOZUOR", 0);
    DgnV.GRAFIC = VarOr<uint16_t>(DgnV, "GRAFIC", 0);
    DgnV.VT1FLG = VarOr<uint16_t>(DgnV, "VT1FLG", 0);
    for (int32_t i = 0; i < 4; ++i)
        DgnV.VT1LEV[i] = VarOr<uint16_t>(DgnV, "VT1LEV(" + std::to_string(i + 1) + ")", 0);
    return 0;
}

bool TDgnObj::LocateVar(std::string_view varname, int32_t& pos, char& type) {
    // Ten characters hold a six-letter name with a two-digit index, as in DFRANG(10). Even behind
    // a one-letter name at most eight digits remain, so the product with the element size below
    // cannot overflow.
    std::string_view n = varname.substr(0, 10);
    int32_t index = 1;
    const size_t open = n.find('(');
    std::string_view name = n.substr(0, 6);
    if (open != std::string_view::npos) {
        name = n.substr(0, open);
        const std::string_view digits = n.substr(open + 1, n.find(')', open) - open - 1);
        const auto r = std::from_chars(digits.data(), digits.data() + digits.size(), index);
        // The whole index must be digits: an empty one or "1a" is refused.
        if (r.ec != std::errc() || r.ptr != digits.data() + digits.size())
            return false;
    }
    int32_t ofs = 0;
    if (DgnFindTcbVar(name, ofs, type) != 0 || name.size() > 6)
        return false;
    const int32_t size = TcbTypeSize(type);
    // The index step stays within one byte, as the header's own addressing does.
    if (index < 1 || (index - 1) * size >= 256)
        return false;
    pos = TcbVarBase + ofs + (index - 1) * size;
    return pos + size <= TcbBytes;
}

void TDgnObj::GetDgnVar(std::string_view varname, TDgnVarValue& wert, int32_t& error) {
    // Failure is assumed first, so every early return reports it, and wert is assigned only after
    // a complete read.
    error = 1;
    int32_t pos = 0;
    char type = 0;
    if (!DgnFil || !LocateVar(varname, pos, type))
        return;
    std::array<uint8_t, 8> b{};
    try {
        if (DgnFil->GetSize() < pos + TcbTypeSize(type))
            return;
        DgnFil->Seek(pos, TSeekOrigin::soBeginning);
        DgnFil->Read(b.data(), TcbTypeSize(type));
    } catch (const std::exception&) {
        return;
    }
    wert = DecodeTcbVar(b.data(), type);
    error = 0;
}

void TDgnObj::SetDgnVar(std::string_view varname, const TDgnVarValue& wert, int32_t& error) {
    error = 1;
    int32_t pos = 0;
    char type = 0;
    std::array<uint8_t, 8> b{};
    // The value is encoded before the file is touched, so a wrong type writes nothing. DgnV is not
    // updated: it keeps what was read at open.
    if (!DgnFil || Read_Only() || !LocateVar(varname, pos, type) || !EncodeTcbVar(wert, type, b.data()))
        return;
    try {
        if (DgnFil->GetSize() < pos + TcbTypeSize(type))
            return;
        DgnFil->Seek(pos, TSeekOrigin::soBeginning);
        DgnFil->Write(b.data(), TcbTypeSize(type));
        FUnsynced = true;
    } catch (const std::exception&) {
        return;
    }
    error = 0;
}

void TDgnObj::SetUnits() {
    // A header without units (0 or negative) counts one UOR per master unit, so nothing divides by 0.
    const int64_t u = int64_t{DgnV.EU_MU} * DgnV.EU_UOR;
    U = u > 0 ? static_cast<double>(u) : 1.0;
    GlOr_Z = -DgnV.GOZUOR / U;
    mmToE_U = U / 1000;
    TxtMult = 0.006 / U;
    // Assigning the new object destroys the former one, so the source's borrowed pointer has to be
    // renewed right after it.
    TrObj = std::make_unique<TDataTransfObj>(TDPoint{-DgnV.GOXUOR / U, -DgnV.GOYUOR / U}, U, 3, true);
    if (FGDS)
        FGDS->FTrObj = TrObj.get();
}

void TDgnObj::SetMerDgn(double Mer) {
    Mer_Dgn = Mer;
    ScaleText = Mer_Dgn * U / 1000;
}

const TColorTable256& TDgnObj::SetColPal() {
    SetActiveColorTable(&MapColor);
    return MapColor;
}

void TDgnObj::AddLst(bool CrLf, std::string_view s) {
    if (!LstWriter)
        return;
    // The length written is that of the converted text, which can be shorter than the UTF-8 input.
    const std::string a = Utf8ToAnsi(s);
    LstWriter->write(a.data(), static_cast<std::streamsize>(a.size()));
    if (CrLf)
        LstWriter->write(crlfw, 2);
}

void TDgnObj::TestGgr(uint16_t ggr) {
    // Group 0 means no group. With FNewGrafic at 5, group 12 moves it to 13 and group 4 changes
    // nothing. Group 65535 wraps it to 0, for which GetNewGrafic returns 1.
    if (ggr != 0 && ggr >= FNewGrafic)
        FNewGrafic = static_cast<uint16_t>(ggr + 1);
}

void TDgnObj::LimNewEl(TLLim3D& LimPC, std::array<uint32_t, 6>& rang) {
    std::array<int32_t, 6> box = {LimPC.X1, LimPC.Y1, LimPC.Z1, LimPC.X2, LimPC.Y2, LimPC.Z2};
    LimNewEl(box, rang);
    LimPC = {box[0], box[1], box[2], box[3], box[4], box[5]};
}

void TDgnObj::LimNewEl(std::array<int32_t, 6>& LimPC, std::array<uint32_t, 6>& rang) {
    // The corners must be ordered first, because the loop compares the lower three values only
    // with the minimum and the upper three only with the maximum. LimPC goes back to the caller
    // ordered, in plain integers; rang takes the stored form.
    DgnNormRange(LimPC);
    for (int i = 0; i < 3; ++i) {
        Lim_Dgn[i] = std::min(Lim_Dgn[i], LimPC[i]);
        Lim_Dgn[i + 3] = std::max(Lim_Dgn[i + 3], LimPC[i + 3]);
    }
    for (int i = 0; i < 6; ++i)
        rang[i] = DgnSwapWordsAdd(LimPC[i]);
}

bool TDgnObj::Read_Only() const {
    // A model without a file counts as read-only, so SetDgnVar and the destructor write nothing
    // for it.
    return !DgnFil || DgnFil->ReadOnly();
}

int32_t TDgnObj::CountRec() const {
    // Without an index there are no records, and ReadAdr returns false for every number.
    return AdrFil ? AdrFil->NumRec() : 0;
}

bool TDgnObj::ReadAdr(int32_t N, TDgnElAdr& A) const {
    return AdrFil && AdrFil->ReadRecNum(&A, N);
}

} // namespace tarvo
