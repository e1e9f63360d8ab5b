// The DXF reader as a whole: group pairs, sections, tables, blocks, the element store, iteration,
// element texts and the line-type mapping. The entities themselves are read in DxfObj_Entities.cpp.
#include "formats/dxf/DxfObj.h"

#include "foundation/DMemRec.h"
#include "foundation/DMemRec_Strings.h"
#include "foundation/DPomUtil.h" // ProgressList
#include "foundation/DStream.h"
#include "foundation/DStream_RecFile.h"
#include "foundation/DStream_TxFile.h"
#include "foundation/DSysUtil_Compare.h" // CompareObj
#include "foundation/DSysUtil_Forms.h"   // PostToAllForms
#include "platform/Exception.h"
#include "platform/Format.h"
#include "platform/Utf8.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>

namespace tarvo {

namespace {

// The order carries meaning twice. DxfKeyOf searches the table by halves, so the texts must stay
// in ascending byte order, and a key's number is its index plus 1: "3DFACE" at index 0 is key 1. A
// new word has to go in at its sorted place, with the key numbers behind it moved by one.
constexpr std::array<const char*, DxfKeyCount> DxfKeyTexts{
    "3DFACE", "3DLINE",  "APPID",   "ARC",    "ATTDEF",   "ATTRIB",     "BLOCK",   "BLOCKS",  "CIRCLE",
    "CLASSES", "DIMENSION", "DIMSTYLE", "DWGMRG", "ENDBLK",  "ENDSEC",     "ENDTAB",  "ENTITIES", "EOF",
    "HATCH",  "HEADER",  "INSERT",  "LAYER",  "LINE",     "LTYPE",      "LWPOLYLINE", "OBJECTS", "POINT",
    "POLYLINE", "SECTION", "SEQEND", "SHAPE", "SOLID",    "STYLE",      "TABLE",   "TABLES",  "TEXT",
    "THUMBNAILIMAGE", "TRACE", "UCS", "VERTEX", "VIEW", "VPORT"};

constexpr int32_t BodyBufSize = 16384;
constexpr int32_t ProgressEvery = 1000;
constexpr int32_t MaxBodyLen = 64 << 20; // a body beyond this is no body of ours

// Plain ASCII on purpose: bytes of 128 and more pass unchanged, so text in a code page or in UTF-8
// is not damaged and the result does not depend on the locale.
char UpperAscii(char c) {
    return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
}

std::string UpperA(std::string_view s) {
    std::string u(s);
    for (char& c : u)
        c = UpperAscii(c);
    return u;
}

// Bytes compare as unsigned, and a text that is the beginning of another sorts before it, so
// "TABLE" comes before "TABLES". This is the order in which DxfKeyTexts is kept.
int CompareNoCase(std::string_view a, std::string_view b) {
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        const auto x = uint8_t(UpperAscii(a[i])), y = uint8_t(UpperAscii(b[i]));
        if (x != y)
            return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// Blanks, a sign, digits: the value and whether digits ran to the end of the text.
struct TParsedInt {
    int64_t Value = 0;
    bool Digits = false;
    bool Whole = false;
};

// Takes the leading number and reports separately whether the text ended with it: " 62" gives 62
// with Whole set, "62a" gives 62 with Whole clear, and "abc" gives 0 with Digits clear. ReadPair
// insists on Whole for a code line, while IntValue is content with the leading number.
TParsedInt ParseInt(std::string_view s) {
    TParsedInt r;
    size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '-' || s[i] == '+'))
        negative = s[i++] == '-';
    const size_t first = i;
    // Once the value reaches 2^40, further digits are passed over without being added, so a very
    // long number cannot overflow. The clamp below then brings it to the nearest 32-bit limit.
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i)
        if (r.Value < int64_t(1) << 40)
            r.Value = r.Value * 10 + (s[i] - '0');
    r.Digits = i > first;
    r.Whole = r.Digits && i == s.size();
    if (negative)
        r.Value = -r.Value;
    r.Value = std::clamp<int64_t>(r.Value, INT32_MIN, INT32_MAX);
    return r;
}

// The table of group-code classes.
std::array<TDxfKod, 1000> MakeTabStat() {
    std::array<TDxfKod, 1000> t;
    // The index is the group code itself. Codes not set below stay dk_nedef, which the readers'
    // switches pass over in their default branch.
    t.fill(dk_nedef);
    const TDxfKod first[] = {dk_nula, dk_primtx, dk_jmeno, dk_osttx1, dk_osttx2,
                             dk_hexa, dk_Ltype,  dk_textstyl, dk_layer, dk_idvar};
    for (size_t i = 0; i < std::size(first); ++i)
        t[i] = first[i];
    t[10] = dk_X;
    for (int i = 11; i <= 18; ++i)
        t[size_t(i)] = dk_Xn;
    t[20] = dk_Y;
    for (int i = 21; i <= 28; ++i)
        t[size_t(i)] = dk_Yn;
    t[30] = dk_Z;
    // Stops at 37, as 38 and 39 have classes of their own.
    for (int i = 31; i <= 37; ++i)
        t[size_t(i)] = dk_Zn;
    t[38] = dk_fient;
    t[39] = dk_vysent;
    const TDxfKod reals[] = {dk_rea1, dk_rea2, dk_rea3, dk_rea4, dk_rea_, dk_rea_1};
    for (size_t i = 0; i < std::size(reals); ++i)
        t[40 + i] = reals[i];
    t[46] = dk_scale;
    t[48] = dk_ltscale;
    t[49] = dk_opak;
    t[50] = dk_uh1;
    t[51] = dk_uh2;
    t[52] = dk_uh3;
    for (int i = 53; i <= 58; ++i)
        t[size_t(i)] = dk_uh_;
    t[62] = dk_color;
    t[66] = dk_label;
    t[67] = dk_PaperSpace;
    const TDxfKod spe[] = {dk_spe0, dk_spe1, dk_spe2, dk_spe3, dk_spe4, dk_spe5};
    for (size_t i = 0; i < std::size(spe); ++i)
        t[70 + i] = spe[i];
    for (int i = 76; i <= 78; ++i)
        t[size_t(i)] = dk_spe_;
    t[90] = dk_nVert90;
    t[210] = dk_vectx;
    t[220] = dk_vecty;
    t[230] = dk_vectz;
    t[340] = dk_pointer;
    t[999] = dk_koment;
    return t;
}

// Every character decodes: a malformed byte decodes alone as U+FFFD.
bool WellFormedUtf8(std::string_view s) {
    for (size_t i = 0; i < s.size();) {
        const platform::TUtf8Char c = platform::DecodeUtf8(s, i);
        if (c.Size == 1 && uint8_t(s[i]) >= 0x80)
            return false;
        i += c.Size;
    }
    return true;
}

bool HasHighByte(std::string_view s) {
    return std::any_of(s.begin(), s.end(), [](char c) { return uint8_t(c) >= 0x80; });
}

void StripCr(std::string& s) {
    if (!s.empty() && s.back() == '\r')
        s.pop_back();
}

} // namespace

// Kind is a TDxfKey number, so the text sits one place lower in the table. Numbers outside the
// table give a placeholder instead of reading past it.
std::string DxfElemNazev(uint8_t Kind) {
    return Kind >= 1 && Kind <= DxfKeyCount ? DxfKeyTexts[Kind - 1] : "?????";
}

TDxfKey DxfKeyOf(std::string_view Value) {
    int lo = 0, hi = DxfKeyCount - 1;
    while (lo <= hi) {
        const int mid = (lo + hi) / 2;
        const int c = CompareNoCase(Value, DxfKeyTexts[size_t(mid)]);
        if (c == 0)
            return TDxfKey(mid + 1);
        if (c < 0)
            hi = mid - 1;
        else
            lo = mid + 1;
    }
    return NONE_;
}

// HJust picks the column and VJust the row. Values 0 to 2 of HJust are their own column, 4 uses
// the last column, and the rest give 0, as does a VJust above 3. HJust 1 with VJust 2 gives
// Table[2][1] = 80.
uint8_t DxfJustCode(uint8_t HJust, uint8_t VJust) {
    static constexpr uint8_t Table[4][4] = {
        {0, 16, 32, 80}, {0, 16, 32, 0}, {64, 80, 96, 0}, {128, 144, 160, 0}};
    const int h = HJust <= 2 ? HJust : (HJust == 4 ? 3 : -1);
    if (VJust > 3 || h < 0)
        return 0;
    return Table[VJust][h];
}

// The current element

TDxfElemObj::TDxfElemObj(TDxfObj* AOwn, int32_t aUroven) : Own(AOwn), Ur(aUroven), FPElem(1024) {}

TDxfElemObj::~TDxfElemObj() = default;

void TDxfElemObj::InitEh(uint8_t Kind) {
    Eh = TAcadElemHdr{};
    Eh.Typ = Kind;
    // The empty box has X1 greater than X2. StoreElement tells by this that an element has no
    // extent and leaves it out of the drawing's limits.
    InitDRectEmpty(Eh.Lim);
    Eh.dh.LtScale = 1000;
}

// Makes room for a body of Value bytes. The buffer grows in steps of 1024 and is not shrunk here:
// 1025 bytes give (1025 + 1023) / 1024 * 1024 = 2048. The sum is done in 64 bits so that a size
// near the 32-bit limit does not wrap. Growing may move the buffer, so take PElem after this call.
void TDxfElemObj::TstDatSize(int32_t Value) {
    if (Value <= int32_t(FPElem.size()))
        return;
    try {
        FPElem.resize(size_t((int64_t(Value) + 1023) / 1024 * 1024));
    } catch (const std::bad_alloc&) {
        throw platform::Exception("Málo paměti");
    }
}

TDPoint TDxfElemObj::ElToWorld(const TDPoint& P) const {
    return TransformDP(ToWorld, P);
}

// The reader

TDxfObj::TDxfObj(const std::string& FileName)
    : BlMem(std::make_unique<TMemRec>(uint16_t(sizeof(TAcadBlockDsc)), 0, 64)), FFileName(FileName),
      FShapeName(std::make_unique<TMemPAnsiCharArray>()), FBlockName(std::make_unique<TMemPAnsiCharArray>()) {
    PaletteToColorTable(DxfAciColorTable, MapColor);
    // Descriptors are ordered by the number of the block's name in the pool, not by its text.
    // FindBlock fills in just iName for its search key, so the comparison must not look at other
    // fields.
    BlMem->SetComp([](const void* a, const void* b) -> CompareType {
        const uint16_t x = static_cast<const TAcadBlockDsc*>(a)->iName;
        const uint16_t y = static_cast<const TAcadBlockDsc*>(b)->iName;
        return CompareType(x < y ? -1 : (x > y ? 1 : 0));
    });
    FBlockMem = std::make_unique<TEMemoryStream>("$.$", fmCreate);
    WBlkData = std::make_unique<TEMemoryStream>("$.$", fmCreate);
    TabStat = MakeTabStat();
    TrObj = std::make_unique<TDataTransfObj>(TDPoint{0, 0}, 1.0, 2, true);
    WElem = std::make_unique<TDxfElemObj>(this, 0);
    WElem->ToWorld = TrObj->ToWorld;
    WElem->FromWorld = TrObj->FromWorld;
    InitDRectEmpty(FLimDxf);
    InitDRectEmpty(FLim);
    // The encoding is settled once per file here and Reset leaves it alone, so layer names and
    // element texts are decoded alike however many times DxfAnal runs.
    DetectEncoding();
}

TDxfObj::~TDxfObj() = default;

// Lines

namespace {

// The text lines of a file, 8-bit as they are (a file with a byte-order mark as UTF-8).
bool NextLine(TxFile& f, std::string& s) {
    if (f.eof())
        return false;
    s = f.fBom() ? f.Readln() : f.ReadlnA();
    // A last line without a line end still counts as a line; just the empty rest after the final
    // line end is refused.
    return !(f.eof() && s.empty());
}

} // namespace

// Encoding: the version and code page of a leading HEADER, else the first line with a byte of 128 or
// more, which makes the file UTF-8 when it is well-formed UTF-8, else the legacy code page.
void TDxfObj::DetectEncoding() {
    // These defaults hold when the file cannot be opened, and the code page also stays when the
    // header names one that is not handled below.
    FCodePage = AnsiCodePage();
    FUtf8 = false;
    std::ifstream in(FFileName, std::ios::binary);
    if (!in)
        return;
    auto nextPair = [&](int32_t& code, std::string& value) {
        std::string c;
        if (!std::getline(in, c) || !std::getline(in, value))
            return false;
        StripCr(c);
        StripCr(value);
        const TParsedInt p = ParseInt(c);
        code = int32_t(p.Value);
        return p.Whole;
    };
    if (in.peek() == 0xEF) {
        char bom[3] = {};
        in.read(bom, 3);
        FUtf8 = std::string_view(bom, 3) == "\xEF\xBB\xBF";
        if (FUtf8) {
            FJeUtf8 = true;
            return;
        }
        // No byte-order mark after all, so the three bytes are part of the first line and are read
        // again.
        in.seekg(0);
    }
    int32_t code = 0;
    std::string value, var, version, codePage;
    bool read = nextPair(code, value);
    while (read && code == 999) // comments before the first section
        read = nextPair(code, value);
    if (read && code == 0 && value == "SECTION" && nextPair(code, value) && code == 2 && value == "HEADER") {
        // The walk ends at the first group-0 pair, which closes the section. Code 9 names a
        // variable and the pairs after it hold its value, so var has to be remembered across
        // turns. The bound on n keeps a damaged header from being read without end.
        for (int n = 0; n < 100000 && nextPair(code, value) && code != 0; ++n) {
            if (code == 9)
                var = value;
            else if (var == "$ACADVER" && code == 1)
                version = value;
            else if (var == "$DWGCODEPAGE" && code == 3)
                codePage = UpperA(value);
        }
    }
    // The version text is "AC" and a number: "AC1021" gives 1021, and DXF files from that release
    // on are written in UTF-8. "AC1015" gives 1015 and leaves the decision to the code page. A
    // malformed version leaves Whole clear and counts as not given.
    const TParsedInt release = version.size() > 2 && UpperA(version.substr(0, 2)) == "AC"
                                   ? ParseInt(std::string_view(version).substr(2))
                                   : TParsedInt{};
    if (release.Whole && release.Value >= 1021) {
        FUtf8 = true;
    } else if (codePage == "ANSI_1250") {
        FCodePage = TCodePage::Cp1250;
    } else if (codePage == "ANSI_1252") {
        FCodePage = TCodePage::Cp1252;
    } else if (codePage == "DOS852") {
        FCodePage = TCodePage::Cp852;
    } else {
        // The header walk may have run to the end of the file; without clearing that state the
        // seek and the reads below would fail.
        in.clear();
        in.seekg(0);
        std::string line;
        while (std::getline(in, line))
            if (HasHighByte(line)) {
                // The first line with a high byte decides for the whole file, and the rest is not
                // checked. A file of pure ASCII keeps FUtf8 false, which makes no difference to
                // its text.
                FUtf8 = WellFormedUtf8(line);
                break;
            }
    }
    FJeUtf8 = FUtf8;
}

// Pairs

bool TDxfObj::ReadPair() {
    // The state is set to "nothing read" before the file is touched, so after a failure kod_num is
    // -1 and IsKey is false for every key. ReadBlock and ReadBlocks tell the end of the file by
    // that -1.
    kod_num = -1;
    DxfKod = dk_endfile;
    NovaEnt = false;
    FBadLine = false;
    std::string code;
    if (!NextLine(*f, code))
        return false;
    const TParsedInt c = ParseInt(code);
    if (!c.Whole) {
        // This flag separates a code line that is no number from the end of the file. Just the one
        // line has been consumed, so the next call tries the following line as a code.
        FBadLine = true;
        return false;
    }
    if (!NextLine(*f, Udaj))
        return false;
    kod_num = int32_t(c.Value);
    // Negative codes and those above 999 are sorted out first, because TabStat has entries for 0
    // to 999 alone.
    DxfKod = kod_num < 0 ? dk_nedef : (kod_num > 999 ? dk_Vetsi999 : TabStat[size_t(kod_num)]);
    // Values of code 2 are looked up as well, because sections and tables give their names there.
    // NovaEnt therefore means "the value is a known keyword", not "an entity starts here"; where
    // the difference matters, test kod_num for 0 too.
    if (DxfKod == dk_nula || DxfKod == dk_jmeno) {
        DxfTyp = DxfKeyOf(Udaj);
        NovaEnt = DxfTyp != NONE_;
        if (FCountUnread && DxfKod == dk_nula)
            CountUnread();
    }
    return true;
}

// Every group-0 pair inside blocks and entities opens an entity or closes a structure; the kinds
// that no reader takes are counted, so that nothing is lost in silence.
void TDxfObj::CountUnread() {
    switch (DxfTyp) {
    case A3FACE_:
    case ARC_:
    case ATTRIB_:
    case CIRCLE_:
    case INSERT_:
    case LINE_:
    case LWPOLYLINE_:
    case POINT_:
    case POLYLINE_:
    case SHAPE_:
    case SOLID_:
    case TEXT_:
    case TRACE_:
    case VERTEX_:
    case SEQEND_:
    case ATTDEF_: // a block's attribute definitions are counted in its descriptor
    case BLOCK_:
    case ENDBLK_:
    case SECTION_:
    case ENDSEC_:
    case EOF_:
        return;
    default:
        break;
    }
    constexpr size_t MaxKinds = 256; // a file of endless made-up kinds gets one line for the rest
    std::string kind = UpperA(Udaj.substr(0, 64));
    while (!kind.empty() && (kind.back() == ' ' || kind.back() == '\t'))
        kind.pop_back();
    for (char& c : kind)
        if (uint8_t(c) < 0x20 || uint8_t(c) > 0x7e)
            c = '?'; // kinds are ASCII words; anything else is shown, not decoded
    // Once the map is full, kinds it already holds are still counted under their own names, and
    // new ones share a single entry.
    if (FUnread.size() >= MaxKinds && !FUnread.count(kind))
        kind = DxfElemNazev(NONE_);
    ++FUnread[kind];
}

int32_t TDxfObj::IntValue() const {
    return int32_t(ParseInt(Udaj).Value);
}

// The number formed by the leading part of the value; 0 when there is none.
double TDxfObj::RealValue() const {
    // from_chars ignores the locale, so the decimal sign is a point on every system, but it
    // accepts neither leading blanks nor a plus sign; both are removed first. "1.5abc" gives 1.5,
    // while an overflowing number, an infinity or a NaN gives 0 and cannot spoil the extents.
    std::string_view v = Udaj;
    while (!v.empty() && (v.front() == ' ' || v.front() == '\t'))
        v.remove_prefix(1);
    if (!v.empty() && v.front() == '+')
        v.remove_prefix(1);
    double d = 0;
    const auto r = std::from_chars(v.data(), v.data() + v.size(), d);
    return r.ec == std::errc() && std::isfinite(d) ? d : 0;
}

bool TDxfObj::IsKey(TDxfKey Key) const {
    return NovaEnt && DxfTyp == Key;
}

// Reads on over code lines that are no numbers until a pair fits again, so false here means the
// end of the file. ReadSections and ReadEntities call ReadPair directly instead and stop at such a
// line.
bool TDxfObj::ReadPairOn() {
    while (!ReadPair())
        if (!FBadLine)
            return false;
    return true;
}

// Leaves the pair with Key current, so the caller can still test it. At the end of the file it
// just returns, with no key current.
void TDxfObj::PassTo(TDxfKey Key) {
    while (ReadPairOn())
        if (IsKey(Key))
            return;
}

void TDxfObj::PassToEntity() {
    while (ReadPairOn())
        if (NovaEnt)
            return;
}

// Also stops at kinds that have no keyword, and does not stop at a code-2 value that happens to be
// one. PassToEntity behaves the opposite way in both respects.
void TDxfObj::PassToGroup0() {
    while (ReadPairOn())
        if (kod_num == 0)
            return;
}

// Reading

void TDxfObj::DxfAnal(bool Anal, bool Ent) {
    {
        // The text reader would take a binary file for garbage pairs and give an empty drawing, so
        // the signature is checked first and reported. A file shorter than the signature is left
        // to the normal reading.
        std::ifstream probe(FFileName, std::ios::binary);
        char head[DxfBinarySentinel.size()] = {};
        if (probe.read(head, std::streamsize(sizeof head)) && std::string_view(head, sizeof head) == DxfBinarySentinel)
            throw platform::Exception(platform::Format("Binární DXF není podporováno: %s", {FFileName}));
    }
    try {
        f = TxFile::openR(FFileName);
        // Must be set before Reset, which creates the element stores just for a full reading, and
        // Reset in turn needs the file open to rewind it.
        JenAnal = Anal;
        Reset();
        ReadSections(Ent);
        EndSteps();
    } catch (...) {
        // Drops the half-filled stores before the error goes on to the caller. ElemCount is then
        // 0, so a walk over the elements ends at once.
        f.reset();
        FHdrFile.reset();
        FBodyStream.reset();
        FCells.Clear();
        throw;
    }
}

void TDxfObj::Reset() {
    f->Restart();
    DxfStat = ds_none;
    BlMem->Clear();
    FBlockMem->SetSize(0);
    FShapeName->Clear();
    FBlockName->Clear();
    // Entry 0 of both pools is a placeholder that no real name gets. A name number of 0 can
    // therefore stand for "no name", which GetFeatId and the max(..., 0) at the AddString calls
    // count on.
    FShapeName->AddString(" 0_Nazev#^Shape");
    FBlockName->AddString(" 0_Nazev#^Bloku");
    CtuBloky = false;
    FLayerCount = FLTypeCount = FStyleCount = FBlockCount = 0;
    FTabLayer.clear();
    FLayerRefs.clear();
    FNeedRemap = false;
    FElementsWritten = false;
    FShapes.clear();
    FBlkPoints.clear();
    FBlkRefs.clear();
    FOutlinesReady = FLateInserts = false;
    FTabLtype.fill({});
    FTabStyle.fill({});
    FPoc_Entit = 0;
    FCountUnread = false;
    FUnread.clear();
    LtByLayer = LtPlna = -1;
    InitDRectEmpty(FLimDxf);
    FHdrFile.reset();
    FBodyStream.reset();
    FCells.Clear();
    FWalk.Start(nullptr);
    FElInd = 0;
    FBodyEnd = 0;
    if (!JenAnal) {
        FHdrFile = std::make_unique<TFile_Rec>("$.$", fmCreate, 0, int32_t(sizeof(TAcadElemHdr)), styBuffered);
        FBodyStream = std::make_unique<TBufStream>("$.$", fmCreate, BodyBufSize);
    }
}

// EOF ends the reading: what follows it is no part of the drawing.
void TDxfObj::ReadSections(bool Ent) {
    while (ReadPair()) {
        if (IsKey(EOF_))
            return;
        if (IsKey(SECTION_)) {
            // The pair after the SECTION keyword carries the section's name in code 2.
            if (!ReadPair())
                return;
            switch (NovaEnt ? DxfTyp : NONE_) {
            case HEADER_:
                DxfStat = ds_header;
                break;
            case TABLES_:
                DxfStat = ds_tables;
                break;
            case BLOCKS_:
                DxfStat = ds_blocks;
                break;
            case CLASSES_:
                DxfStat = ds_Classes;
                break;
            case ENTITIES_:
                DxfStat = ds_entit;
                break;
            case OBJECTS_:
            case THUMBNAILIMAGE_:
                DxfStat = ds_Object;
                break;
            default:
                return; // a section of no known name ends the reading
            }
        }
        switch (DxfStat) {
        case ds_header:
        case ds_Classes:
        case ds_Object:
            PassTo(ENDSEC_);
            break;
        case ds_tables:
            ReadTables();
            break;
        case ds_blocks:
            ReadBlocks();
            break;
        case ds_entit:
            // Without Ent the layers, styles and blocks are still read, but the drawing's own
            // entities are passed over.
            if (Ent)
                ReadEntities();
            else
                PassTo(ENDSEC_);
            break;
        case ds_none:
            break;
        }
        if (FBadLine || IsKey(EOF_))
            return; // as does a code line that is no number
    }
}

void TDxfObj::EndSteps() {
    PolyA = {};
    PolyB = {};
    // Waits until the whole file is read, because layers can be added up to the last entity, and
    // runs before the elements are handed to anybody.
    if (FNeedRemap)
        RemapLayers();
    if (FLayerCount > 256 && Protocol)
        Protocol(platform::Format("Více než 256 vrstev (%d): prvky dalších vrstev jsou ve vrstvě %s",
                                  {FLayerCount, AnsiToUtf8(FTabLayer[255].jmeno.Str())}));
    if (Protocol)
        for (const auto& [kind, count] : FUnread)
            Protocol(platform::Format("DXF: nenačteno %s %d", {kind, count}));
    // The first entry of each name counts. GetFeatId compares with LtByLayer, which stays -1 when
    // the file has no such type.
    for (int32_t i = 0; i < FLTypeCount; ++i) {
        const std::string name = UpperA(GetLTypeName(i));
        if (name == "BYLAYER" && LtByLayer < 0)
            LtByLayer = i;
        else if (name == "CONTINUOUS" && LtPlna < 0)
            LtPlna = i;
    }
    MapTypCar();
    FixLateInsertBoxes();
    FCells.Build();
    if (FBodyStream)
        FBodyStream->Flush();
    // The text file is not needed any more: from here on the elements come from FHdrFile and
    // FBodyStream.
    f.reset();
}

// Tables

void TDxfObj::ReadTables() {
    while (ReadPairOn()) {
        if (IsKey(ENDSEC_))
            return;
        // A table starts with a TABLE pair, which passes here, followed by its name in code 2. The
        // reader chosen by that name consumes the pairs up to ENDTAB, so this loop continues
        // behind the table.
        if (DxfKod != dk_jmeno)
            continue;
        switch (DxfTyp) {
        case LAYER_:
            ReadLayers();
            break;
        case LTYPE_:
            ReadLTypes();
            break;
        case STYLE_:
            ReadStyles();
            break;
        default:
            PassTo(ENDTAB_);
            break;
        }
    }
}

// Each table's entries: a group-0 pair closes the open entry and opens a new one when it is the table's
// own keyword; ENDTAB closes the open entry.
template <class TOpen, class TPair, class TClose>
void TDxfObj::ReadTable(TDxfKey Own, TOpen&& Open, TPair&& Pair, TClose&& Close) {
    // Pairs before the first entry, such as the table's own count, arrive with open still false
    // and are ignored.
    bool open = false;
    while (ReadPairOn()) {
        if (DxfKod == dk_nula) {
            if (open)
                Close();
            open = IsKey(Own);
            if (open)
                Open();
            if (IsKey(ENDTAB_))
                return;
        } else if (open) {
            Pair();
        }
    }
    // The file ended inside the table; the last entry is kept with what was read of it.
    if (open)
        Close();
}

void TDxfObj::ReadLayers() {
    TLayer l;
    ReadTable(
        LAYER_, [&] { l = TLayer{}; },
        [&] {
            switch (DxfKod) {
            case dk_jmeno:
                l.jmeno.Assign(LayerNameOf(Udaj));
                break;
            case dk_Ltype:
                LTypeLookup(Udaj);
                l.cara = uint8_t(std::min(In_Ltype, 255));
                break;
            case dk_color:
                // DXF marks a layer that is off by a negative colour. The sign is dropped here and
                // just the colour number is kept.
                l.col = uint8_t(std::abs(IntValue()));
                break;
            case dk_spe0:
                l.atr = uint8_t(IntValue());
                break;
            default:
                break;
            }
        },
        [&] { StoreLayer(l); });
}

void TDxfObj::ReadLTypes() {
    // Stored ahead of the file's own types, since elements may refer to them without the table
    // listing them. An entry of the same name in the file is then dropped by StoreLType.
    StoreLType(NewLType("ByBlock"), {});
    StoreLType(NewLType("ByLayer"), {});
    StoreLType(NewLType("Continuous"), {});
    TLType t;
    std::vector<double> dashes;
    ReadTable(
        LTYPE_,
        [&] {
            t = TLType{};
            dashes.clear();
        },
        [&] {
            switch (DxfKod) {
            case dk_jmeno:
                t.Iname = uint16_t(std::max(FShapeName->AddStringI(Udaj), 0));
                break;
            case dk_spe0:
                t.atr = uint8_t(IntValue());
                break;
            case dk_spe3:
                t.nSeg = uint8_t(IntValue());
                break;
            case dk_spe4:
                t.complex = uint8_t(IntValue());
                break;
            case dk_spe5:
                t.shpnum = uint8_t(IntValue());
                break;
            case dk_opak:
                // Code 49 comes once per dash, so the lengths are collected here and turned into
                // the pattern when the entry closes.
                dashes.push_back(RealValue());
                break;
            default:
                break;
            }
        },
        [&] { StoreLType(t, dashes); });
}

void TDxfObj::ReadStyles() {
    TStyl st;
    ReadTable(
        STYLE_, [&] { st = TStyl{}; },
        [&] {
            switch (DxfKod) {
            case dk_jmeno:
                st.jmeno.Assign(Udaj);
                break;
            case dk_osttx1:
                st.Soubor.Assign(Udaj);
                break;
            case dk_rea1:
                st.vyska = float(RealValue());
                break;
            case dk_uh1:
                st.skos = float(RealValue());
                break;
            case dk_spe0:
                st.atr = uint16_t(IntValue());
                break;
            default:
                break;
            }
        },
        [&] { StoreStyle(st); });
}

TLType TDxfObj::NewLType(std::string_view Name) {
    TLType t;
    t.Iname = uint16_t(std::max(FShapeName->AddStringI(Name), 0));
    return t;
}

// In name order (byte-wise); an equal name stays and the new entry is dropped.
void TDxfObj::StoreLayer(const TLayer& L) {
    const std::string name = L.jmeno.Str();
    // A binary search, so the table must be sorted by name at this point; InsertLayer keeps it so
    // by inserting at the place found here.
    const int32_t at = LayerLowerBound(name);
    if (at < FLayerCount && FTabLayer[size_t(at)].jmeno.Str() == name)
        return;
    InsertLayer(at, L);
}

int32_t TDxfObj::LayerLowerBound(std::string_view Name) const {
    auto it = std::lower_bound(FTabLayer.begin(), FTabLayer.end(), Name,
                               [](const TLayer& l, std::string_view n) { return l.jmeno.Str() < n; });
    return int32_t(it - FTabLayer.begin());
}

// Layers beyond the table's capacity are not added. Layer numbers in element headers stay valid: a
// layer inserted after elements were written gets a number of its own, remapped at the end.
void TDxfObj::InsertLayer(int32_t At, const TLayer& L) {
    if (FLayerCount >= MaxLayers)
        return;
    FTabLayer.insert(FTabLayer.begin() + At, L);
    ++FLayerCount;
    // While no layer number has been handed out, a layer's number is simply its index, and the
    // list is renumbered after each insertion.
    if (!FElementsWritten) {
        FLayerRefs.resize(size_t(FLayerCount));
        for (int32_t i = 0; i < FLayerCount; ++i)
            FLayerRefs[size_t(i)] = i;
        return;
    }
    // FLayerRefs gives, for each table index, the number used in the headers. With layers A and C
    // numbered 0 and 1, a B inserted at index 1 gets number 2 and the list becomes 0, 2, 1.
    // Elements already written with 1 still mean C, and RemapLayers later turns 2 into 1 and 1
    // into 2. A layer added at the end needs no remapping.
    FLayerRefs.insert(FLayerRefs.begin() + At, FLayerCount - 1);
    FNeedRemap = FNeedRemap || At < FLayerCount - 1;
}

void TDxfObj::StoreLType(TLType L, const std::vector<double>& Dashes) {
    const size_t n = std::min<size_t>(Dashes.size(), 8);
    if (Dashes.size() > 8)
        L.nSeg = 8;
    // Vzor holds the running ends of the segments, not their lengths, with the sign of gaps
    // dropped. A dot has length 0 and is given 0.01 so that it takes some room: 0.5, -0.25, 0,
    // -0.25 become 0.5, 0.75, 0.76, 1.01. Segments past the eighth are cut and nSeg is lowered to
    // match.
    double sum = 0;
    for (size_t i = 0; i < n; ++i) {
        sum += Dashes[i] == 0 ? 0.01 : std::fabs(Dashes[i]);
        L.Vzor[i] = float(sum);
    }
    int32_t at = 0;
    while (at < FLTypeCount && FTabLtype[size_t(at)].Iname < L.Iname)
        ++at;
    if ((at < FLTypeCount && FTabLtype[size_t(at)].Iname == L.Iname) || FLTypeCount >= MaxLTypes)
        return;
    // The entries behind the place move up by one, from the back so that none is overwritten. The
    // capacity test just above guarantees the free entry at the end.
    std::copy_backward(FTabLtype.begin() + at, FTabLtype.begin() + FLTypeCount, FTabLtype.begin() + FLTypeCount + 1);
    FTabLtype[size_t(at)] = L;
    ++FLTypeCount;
}

uint8_t TDxfObj::FontOfStyle(std::string_view Name) {
    return UpperA(Name).find("ITAL") != std::string::npos ? 23 : 1;
}

void TDxfObj::StoreStyle(TStyl S) {
    const std::string name = S.jmeno.Str();
    int32_t at = 0;
    // Style names are compared as the file has them, without the conversion that layer names get;
    // StyleLookup does the same, so the two agree.
    while (at < FStyleCount && FTabStyle[size_t(at)].jmeno.Str() < name)
        ++at;
    if ((at < FStyleCount && FTabStyle[size_t(at)].jmeno.Str() == name) || FStyleCount >= MaxStyles)
        return;
    S.JeShx = false;
    S.MapaF = FontOfStyle(name);
    std::copy_backward(FTabStyle.begin() + at, FTabStyle.begin() + FStyleCount, FTabStyle.begin() + FStyleCount + 1);
    FTabStyle[size_t(at)] = S;
    ++FStyleCount;
}

// Lookups

// A layer name of the file as the table keeps it: in the legacy code page, 63 bytes at most.
std::string TDxfObj::LayerNameOf(std::string_view Value) const {
    // StoreLayer's names and the lookups both pass through here, so they are converted and cut
    // alike and can be compared byte by byte. Two names that agree in their first 63 converted
    // bytes are the same layer. A name already in the legacy code page is taken as it is; another
    // code page goes through UTF-8.
    std::string name;
    if (FUtf8)
        name = Utf8ToAnsi(Value);
    else if (FCodePage != AnsiCodePage())
        name = Utf8ToAnsi(CodePageToUtf8(FCodePage, Value));
    else
        name = Value;
    if (name.size() > 63)
        name.resize(63);
    return name;
}

// Sets In_layer, In_Color and In_Ltype together. A layer the tables did not list is created with
// default values at its sorted place, so an entity does not lose its layer; when the table is
// full, the last layer stands in.
void TDxfObj::LayerLookup(std::string_view Value) {
    const std::string name = LayerNameOf(Value);
    int32_t at = LayerLowerBound(name);
    if (at >= FLayerCount || FTabLayer[size_t(at)].jmeno.Str() != name) {
        if (FLayerCount >= MaxLayers) {
            at = FLayerCount - 1;
        } else {
            TLayer l;
            l.jmeno.Assign(name);
            InsertLayer(at, l);
        }
    }
    In_layer = at;
    In_Color = FTabLayer[size_t(at)].col;
    In_Ltype = FTabLayer[size_t(at)].cara;
}

void TDxfObj::LTypeLookup(std::string_view Value) {
    // Types are matched by their number in the name pool, so this relies on the pool giving an
    // equal name the number it already has.
    const int32_t iname = std::max(FShapeName->AddStringI(Value), 0);
    for (int32_t i = 0; i < FLTypeCount; ++i)
        if (FTabLtype[size_t(i)].Iname == iname) {
            In_Ltype = i;
            return;
        }
    if (FLTypeCount >= MaxLTypes) {
        In_Ltype = MaxLTypes - 1;
        return;
    }
    // A type not in the table is appended with empty properties. The search above goes through the
    // entries one by one and so does not depend on their order.
    FTabLtype[size_t(FLTypeCount)] = TLType{};
    FTabLtype[size_t(FLTypeCount)].Iname = uint16_t(iname);
    In_Ltype = FLTypeCount++;
}

void TDxfObj::StyleLookup(std::string_view Value) {
    // Cut to 63 bytes before comparing, the same length the new entry below is given, so that a
    // long name finds its own entry again.
    const std::string name(Value.substr(0, 63));
    for (int32_t i = 0; i < FStyleCount; ++i)
        if (FTabStyle[size_t(i)].jmeno.Str() == name) {
            In_Styl = i;
            return;
        }
    if (FStyleCount >= MaxStyles) {
        In_Styl = MaxStyles - 1;
        return;
    }
    TStyl& st = FTabStyle[size_t(FStyleCount)];
    st = TStyl{};
    st.jmeno.Assign(name);
    st.MapaF = FontOfStyle(name);
    In_Styl = FStyleCount++;
}

// The number an element header keeps for layer Index while reading.
uint8_t TDxfObj::LayerRef(int32_t Index) {
    // From the first number handed out, InsertLayer may no longer renumber, since headers already
    // hold the old numbers.
    FElementsWritten = true;
    if (Index < 0 || Index >= int32_t(FLayerRefs.size()))
        return 0;
    // A header has one byte for the layer, so numbers above 255 are all written as 255;
    // RemapLayers takes this into account.
    return uint8_t(std::min(FLayerRefs[size_t(Index)], 255));
}

// Blocks

void TDxfObj::ReadBlocks() {
    // Switches StoreElement from the drawing's store to the buffer of the current block.
    CtuBloky = true;
    FCountUnread = true;
    bool pending = false;
    while (pending || ReadPairOn()) {
        pending = false;
        if (IsKey(ENDSEC_))
            break;
        if (IsKey(BLOCK_)) {
            ReadBlock();
            // ReadBlock returns with a pair it has not passed, which may already be the next BLOCK
            // or ENDSEC, so it is tested again before more is read. After the end of the file
            // kod_num is -1 and the loop falls back to ReadPairOn, which ends it.
            pending = kod_num >= 0;
        }
    }
    FCountUnread = false;
    BlMem->Post();
    ResolveOutlines();
}

void TDxfObj::ReadBlock() {
    dBlk = TAcadBlockDsc{};
    // Elements are gathered in WBlkData and join FBlockMem just at ENDBLK, so a block that is cut
    // off leaves no elements behind.
    WBlkData->SetSize(0);
    FBlkElemCount = 0;
    FBlkPoints.clear();
    FBlkRefs.clear();
    // The header's pairs come before the first group-0 pair, which is either the block's first
    // element or its ENDBLK and stays current for the loop below.
    while (ReadPairOn() && kod_num != 0) {
        switch (DxfKod) {
        case dk_jmeno:
            dBlk.iName = uint16_t(std::max(FBlockName->AddStringI(Udaj), 0));
            break;
        case dk_primtx:
            if (!Udaj.empty())
                dBlk.iPath = uint16_t(std::max(FBlockName->AddString(Udaj), 0));
            break;
        case dk_osttx1:
            if (!Udaj.empty())
                dBlk.iBname = uint16_t(std::max(FBlockName->AddString(Udaj), 0));
            break;
        case dk_layer:
            LayerLookup(Udaj);
            dBlk.Lvl = LayerRef(In_layer);
            break;
        case dk_X:
            dBlk.B.X = RealValue();
            break;
        case dk_Y:
            dBlk.B.Y = RealValue();
            break;
        case dk_Z:
            dBlk.B.Z = RealValue();
            break;
        case dk_spe0:
            dBlk.atr = uint8_t(IntValue());
            break;
        default:
            break;
        }
    }
    if (FindBlock(dBlk.iName))
        return; // a block of a known name is dropped; its elements pass as plain pairs
    while (kod_num >= 0) {
        // A block cut off before its ENDBLK is dropped; the reading stops at the file's end.
        if (IsKey(EOF_))
            return;
        if (IsKey(ENDBLK_)) {
            dBlk.nElem = uint16_t(FBlkElemCount);
            // Must be taken before the elements are appended: the present end of FBlockMem is
            // where this block's first header will start.
            dBlk.ElAdr = int32_t(FBlockMem->GetSize());
            BlMem->InsertRecord(&dBlk);
            BlMem->Post();
            FBlockMem->Seek(0, platform::TSeekOrigin::soEnd);
            if (WBlkData->GetSize() > 0)
                FBlockMem->Write(WBlkData->Memory(), int32_t(WBlkData->GetSize()));
            ++FBlockCount;
            CloseOutline(dBlk.iName);
            return;
        }
        // The group code is checked as well, because a code-2 text may spell the same word.
        // PassToGroup0 is used for the same reason: the definition's tag is a code-2 text and
        // could match a keyword.
        if (IsKey(ATTDEF_) && kod_num == 0) {
            ++dBlk.nAtr;
            PassToGroup0();
        } else if (NovaEnt) {
            ReadEntity();
        } else {
            PassToEntity();
        }
    }
}

const TAcadBlockDsc* TDxfObj::FindBlock(uint16_t iName) const {
    TAcadBlockDsc key;
    key.iName = iName;
    // The search leaves the place it found in BlMem itself, to be read by FindInd straight after.
    if (!BlMem->BinSearch(&key))
        return nullptr;
    return static_cast<const TAcadBlockDsc*>(BlMem->GetRecPtr(BlMem->FindInd()));
}

// Entities

void TDxfObj::ReadEntities() {
    // The current pair is still the section's name, which is a keyword too. Without clearing the
    // flag the loop would take it for the first entity.
    NovaEnt = false;
    CtuBloky = false;
    FCountUnread = true;
    auto progress = [this] {
        ProgressList().SetStatLine(platform::Format("Příprava výkresu z DXF %d", {FPoc_Entit}));
    };
    // An entity's reader stops with the next entity's pair already current. In that case NovaEnt
    // is set and nothing may be read here, or that entity would be skipped.
    while (NovaEnt || ReadPair()) {
        if (IsKey(EOF_) || IsKey(ENDSEC_))
            break;
        if (!NovaEnt)
            continue;
        ++FPoc_Entit;
        try {
            ReadEntity();
        } catch (const std::exception&) {
            // The entity is lost; the reading goes on with the current pair.
        }
        if (FPoc_Entit % ProgressEvery == 0)
            progress();
    }
    FCountUnread = false;
    progress();
}

// One entity with its own group-0 pair current, read up to the next group-0 pair, which stays current.
void TDxfObj::ReadEntity() {
    switch (DxfTyp) {
    case POINT_:
    case LINE_:
    case CIRCLE_:
    case ARC_:
    case SHAPE_:
    case TEXT_:
        ReadSimpleEntity(DxfTyp);
        break;
    case LWPOLYLINE_:
        ReadLwPolyline();
        break;
    case POLYLINE_:
        ReadPolyline();
        break;
    case A3FACE_:
    case TRACE_:
    case SOLID_:
        ReadFace(DxfTyp);
        break;
    case INSERT_:
        ReadInsert();
        break;
    case ATTRIB_:
        ReadAttribRun();
        break;
    case HATCH_:
        // A hatch gives its pattern name in code 2, and for a filled area that name is "SOLID",
        // itself an entity keyword. PassToEntity would stop there and read the rest of the hatch
        // as a SOLID.
        PassToGroup0();
        break;
    case ENDBLK_:
        // Clearing the flag makes ReadEntities read the next pair; otherwise it would come back to
        // this same ENDBLK without end. Inside a block, ReadBlock handles ENDBLK before it gets
        // here.
        NovaEnt = false;
        break;
    case EOF_:
        break;
    default:
        PassToEntity();
        break;
    }
}

// The element store

void TDxfObj::StoreElement() {
    TAcadElemHdr& h = WElem->Eh;
    if (CtuBloky) {
        // Elements beyond the limit are dropped while the block itself is kept; the count ends up
        // in nElem, which has 16 bits.
        if (FBlkElemCount >= MaxBlockElems)
            return;
        AddOutlineOf(*WElem);
        if (JenAnal)
            return;
        // The header is followed directly by its Len bytes of body and then by the next header.
        // RemapLayerBytes steps through the block memory by this layout.
        WBlkData->Write(&h, int32_t(sizeof h));
        if (h.Len > 0)
            WBlkData->Write(WElem->PElem(), h.Len);
        ++FBlkElemCount;
        return;
    }
    // An element without extent is left out, as its empty box carries no real coordinates. The
    // limits are collected in an analysis too, which stores no elements.
    if (h.Lim.X1 <= h.Lim.X2)
        DRectUnion(h.Lim, FLimDxf);
    if (JenAnal)
        return;
    StoreRecord();
}

void TDxfObj::StoreRecord() {
    TAcadElemHdr& h = WElem->Eh;
    // DAdr is a 32-bit offset, so the bodies together may not pass that range. The test comes
    // before anything is written, so a refused element leaves neither a header nor a cell entry.
    if (FBodyEnd > INT32_MAX - int64_t(h.Len))
        throw platform::Exception("Málo paměti");
    h.DAdr = int32_t(FBodyEnd);
    FHdrFile->AddRec(&h);
    // Added in step with the header records, so that the nth box belongs to element n.
    FCells.Add(h.Lim);
    if (h.Len > 0) {
        FBodyStream->Seek(FBodyEnd, platform::TSeekOrigin::soBeginning);
        FBodyStream->Write(WElem->PElem(), h.Len);
    }
    FBodyEnd += h.Len;
}

int32_t TDxfObj::ElemCount() const {
    return FHdrFile ? FHdrFile->NumRec() : 0;
}

// Sets the walk before the first element; NextObjekt then loads them one at a time into WElem. The
// position is shared by the whole reader, so starting another walk ends this one.
void TDxfObj::StartObjekty(const TDRect& Lim, bool NoLim) {
    BezLimit = NoLim;
    FLim = Lim;
    FElInd = 0;
    FWalk.Start(NoLim ? nullptr : FCells.Entries(Lim));
}

void TDxfObj::StartElemList() {
    BezLimit = true;
    FElInd = 0;
    FWalk.Start(nullptr);
}

bool TDxfObj::NextObjekt() {
    const int32_t n = ElemCount();
    TAcadElemHdr& h = WElem->Eh;
    do {
        // Element numbers start at 1. An unlimited walk takes the next number, and a limited one
        // asks the cell index for the next candidate.
        FElInd = BezLimit ? FElInd + 1 : FWalk.After(FElInd);
        if (FElInd > n) {
            // Parked just behind the last element, so that further calls keep giving false.
            FElInd = n + 1;
            return false;
        }
        FHdrFile->ReadRecNum(&h, FElInd);
    } while (!BezLimit && !DRectsOverlap(h.Lim, FLim));
    if (h.Len < 0 || h.Len > MaxBodyLen || h.DAdr < 0 || int64_t(h.DAdr) + h.Len > FBodyEnd) {
        h.Len = 0; // a damaged store gives an element without body
        return true;
    }
    // The buffer must be large enough before the body is read into it.
    WElem->TstDatSize(h.Len);
    FBodyStream->Seek(h.DAdr, platform::TSeekOrigin::soBeginning);
    if (h.Len > 0)
        FBodyStream->Read(WElem->PElem(), h.Len);
    return true;
}

bool TDxfObj::GotoObjekt(int32_t N) {
    if (N < 1)
        return false;
    // The limit is lifted for this one step so that NextObjekt loads exactly element N, whatever
    // its box. FElInd stays at N, so a walk in progress continues from there and not from its
    // former place.
    const bool saved = BezLimit;
    BezLimit = true;
    FElInd = N - 1;
    const bool found = NextObjekt();
    BezLimit = saved;
    return found;
}

// Element texts

namespace {
// The character of the DXF control code %%C: 0 for a switch that is dropped, -1 for no code.
int32_t DxfControlChar(char32_t C) {
    switch (C) {
    case 'd':
    case 'D':
        return 0x00B0; // degree
    case 'p':
    case 'P':
        return 0x00B1; // plus-minus
    case 'c':
    case 'C':
        return 0x2300; // diameter
    case '%':
        return '%';
    case 'u':
    case 'U':
    case 'o':
    case 'O':
        return 0; // underline and overline switches
    default:
        return -1;
    }
}

bool DxfDigit(char32_t C) {
    return C >= '0' && C <= '9';
}
} // namespace

// The control codes: %%d, %%p, %%c and %%% give their signs, %%nnn the character of code nnn (its low
// byte), %%u and %%o are dropped; any other %% sequence, and one the text cuts off, stays as it is.
std::string TDxfObj::GetElText(const uint8_t* Rec, int32_t Len) const {
    if (!Rec || Len < DxfTextHeadLen)
        return {};
    TAcadTx1Rec_ t;
    std::memcpy(&t, Rec, sizeof t);
    // The stored length is held to what the body really has, so a damaged TxLen does not read past
    // it.
    const int32_t n = std::min<int32_t>(t.TxLen, Len - DxfTextHeadLen);
    std::string_view raw(reinterpret_cast<const char*>(Rec) + DxfTextHeadLen, size_t(n));
    raw = raw.substr(0, raw.find('\0')); // a zero byte ends the text
    // The characters of the file's encoding; the codes are then replaced on characters.
    std::u32string chars;
    const std::string utf8 = FUtf8 ? std::string(raw) : CodePageToUtf8(FCodePage, raw);
    for (size_t i = 0; i < utf8.size();) {
        const platform::TUtf8Char c = platform::DecodeUtf8(utf8, i);
        chars += c.Code;
        i += c.Size;
    }
    std::string out;
    for (size_t i = 0; i < chars.size();) {
        // Needs a character after the two signs, so a "%%" at the very end of the text is copied
        // as it stands.
        if (chars[i] == '%' && i + 2 < chars.size() && chars[i + 1] == '%') {
            if (const int32_t c = DxfControlChar(chars[i + 2]); c >= 0) {
                if (c > 0)
                    platform::AppendUtf8(out, char32_t(c));
                i += 3;
                continue;
            }
            if (i + 4 < chars.size() && DxfDigit(chars[i + 2]) && DxfDigit(chars[i + 3]) &&
                DxfDigit(chars[i + 4])) {
                const int32_t v = int32_t(chars[i + 2] - '0') * 100 + int32_t(chars[i + 3] - '0') * 10 +
                                  int32_t(chars[i + 4] - '0');
                // Three digits reach up to 999, of which the low byte is kept: "%%065" gives A,
                // and "%%300" gives 300 - 256 = 44, a comma.
                platform::AppendUtf8(out, char32_t(v & 0xFF));
                i += 5;
                continue;
            }
        }
        platform::AppendUtf8(out, chars[i]);
        ++i;
    }
    return out;
}

std::string TDxfObj::GetLTypeName(int32_t I) const {
    if (I < 0 || I >= FLTypeCount)
        return "????";
    const char* p = FShapeName->GetPChar(FTabLtype[size_t(I)].Iname);
    return p ? std::string(p) : std::string("????");
}

// Feature keys

bool TDxfObj::GetFeatId(TDxfFeatureRec& F) const {
    const TAcadElemHdr& h = WElem->Eh;
    F = TDxfFeatureRec{};
    F.ZnScale = 1.0f;
    F.LVL = h.dh.Lvl;
    F.SIL = 0;
    const TLayer* layer = h.dh.Lvl < FLayerCount ? &FTabLayer[h.dh.Lvl] : nullptr;
    // With ByBlock at index 0 and ByLayer at 1, an element of type 0 or 1 takes its layer's type
    // and one of type 2 keeps its own. When LtByLayer is -1 no index is small enough, so elements
    // keep their own types. Likewise colour 0 stands for the layer's colour.
    F.STY = layer && int32_t(h.dh.Ltype) <= LtByLayer ? layer->cara : h.dh.Ltype;
    F.Col = layer && h.dh.Color == 0 ? layer->col : h.dh.Color;
    switch (h.Typ) {
    case A3FACE_:
    case ARC_:
    case CIRCLE_:
    case LINE_:
    case LWPOLYLINE_:
    case POINT_:
    case SOLID_:
    case TRACE_:
        F.TypX = 2;
        return true;
    case POLYLINE_: {
        F.TypX = 2;
        // The order of the tests matters: 48 holds both 16 and 32 and is accepted by the first,
        // while 32 alone is refused. In the same way 64 wins over 128.
        const uint8_t flags = WElem->Body<TDxfPolyHdr>().Flags;
        if (flags & 16)
            return true;
        if (flags & 32)
            return false;
        if (flags & 64)
            return true;
        return !(flags & 128);
    }
    case TEXT_:
    case ATTRIB_:
        F.TypX = 1;
        F.font = uint8_t(WElem->Body<TAcadTx1Rec_>().TxStyl & 0xFF);
        return true;
    case INSERT_: {
        const uint16_t iName = WElem->Body<TDxfInsertBody>().iName;
        const TAcadBlockDsc* b = iName ? FindBlock(iName) : nullptr;
        // An insert of an unknown or empty block has nothing to map and gives no feature.
        if (!b || b->nElem < 1)
            return false;
        F.Znb.Assign(FBlockName->GetString(iName));
        F.TypX = 0;
        return true;
    }
    case SHAPE_: {
        const uint16_t iName = WElem->Body<TDxfShapeBody>().iName;
        if (!iName)
            return false;
        F.Znb.Assign(FShapeName->GetString(iName));
        F.TypX = 0;
        return true;
    }
    default:
        return false;
    }
}

bool TDxfObj::GetTxFeatId(TDxfTxFeatureRec& W) const {
    TDxfFeatureRec f;
    const bool found = GetFeatId(f);
    if (!found)
        return false;
    // The common part is copied over the start of W, so W must begin with the same fields in the
    // same layout. The assertion checks just the size.
    static_assert(sizeof f <= sizeof W);
    std::memcpy(static_cast<void*>(&W), &f, sizeof f);
    // The names are cut to 29 bytes before they are assigned.
    W.Layer.Assign(f.LVL < FLayerCount ? FTabLayer[f.LVL].jmeno.Str().substr(0, 29) : std::string());
    W.TxSTY.Assign(GetLTypeName(f.STY).substr(0, 29));
    return true;
}

void TDxfObj::AnalFeature(const TAnalFeatureProc& Proc, void* Data) {
    if (!Proc)
        return;
    // Uses the reader's shared walk: Proc finds the element loaded in the object it is given, and
    // if it moves to another element, the loop continues from there.
    StartElemList();
    while (NextObjekt())
        Proc(Data, *this);
}

bool TDxfObj::ListElemFeat(std::vector<int32_t>& L, const TDxfFeatureRec& F) {
    L.clear();
    TCompareObject own;
    // Compares by the rules of the current compare context when there is one, else by a default
    // comparer.
    const TCompareObject& cmp = CompareCtx().CompareObj ? *CompareCtx().CompareObj : own;
    TDxfFeatureRec f;
    StartElemList();
    while (NextObjekt())
        if (GetFeatId(f) && cmp.CompDxfFeat(&f, &F) == 0)
            L.push_back(FElInd);
    return !L.empty();
}

// Selection

bool TDxfObj::SelectElemFromList(const std::vector<int32_t>* L) {
    if (!L)
        return false;
    // Holds back the messages while the elements are marked, so the forms get one message at the
    // end instead of one per element.
    BeginUpdateSelObj();
    ClearSelect();
    TAcadElemHdr h;
    for (int32_t n : *L) {
        if (!FHdrFile || !FHdrFile->ReadRecNum(&h, n))
            continue;
        // The mark lives in the stored header. An element already loaded in WElem shows it after
        // it is loaded again.
        h.estat |= 1;
        FHdrFile->WriteRecNum(&h, n);
        SetSelObjCount(FSelObjCount + 1);
    }
    EndUpdateSelObj(true);
    return !L->empty();
}

void TDxfObj::ClearSelect() {
    TAcadElemHdr h;
    for (int32_t n = 1; FHdrFile && n <= FHdrFile->NumRec(); ++n) {
        FHdrFile->ReadRecNum(&h, n);
        if (h.estat & 1) {
            h.estat &= uint8_t(~1u);
            FHdrFile->WriteRecNum(&h, n);
        }
    }
    // Set directly and not through SetSelObjCount, so clearing sends no message of its own.
    FSelObjCount = 0;
}

void TDxfObj::EndUpdateSelObj(bool SendMsg) {
    if (FUpdateSelObjCount <= 0)
        return;
    // With nested updates, just the outermost end sends the message. An end without a matching
    // begin has been turned away above.
    if (--FUpdateSelObjCount == 0 && SendMsg)
        PostToAllForms(SelectionMsg);
}

void TDxfObj::SetSelObjCount(int32_t Value) {
    if (Value == FSelObjCount)
        return;
    FSelObjCount = Value;
    if (FUpdateSelObjCount == 0)
        PostToAllForms(SelectionMsg);
}

// Line-type mapping

std::vector<TMapTypCarRec> TDxfObj::InitMapTypCar() {
    static const TMapTypCarRec Names[] = {
        {"HRANIČNÍ", 18},     {"BORDER", 18},      {"HRANIČNÍ2", 18},    {"BORDER2", 18},
        {"HRANIČNÍX2", 20},   {"BORDERX2", 20},    {"STŘEDOVÁ", 14},     {"CENTER", 14},
        {"STŘEDOVÁ2", 13},    {"CENTER2", 13},     {"STŘEDOVÁX2", 15},   {"CENTERX2", 15},
        {"ČERCHOVANÁ", 13},   {"DASHDOT", 13},     {"ČERCHOVANÁ2", 12},  {"DASHDOT2", 12},
        {"ČERCHOVANÁX2", 14}, {"DASHDOTX2", 14},   {"TEČKOVANÁ", 10},    {"DOT", 10},
        {"TEČKOVANÁ2", 9},    {"DOT2", 9},         {"TEČKOVANÁX2", 11},  {"DOTX2", 11},
        {"ČÁRKOVANÁ", 3},     {"DASHED", 3},       {"ČÁRKOVANÁ2", 2},    {"DASHED2", 2},
        {"ČÁRKOVANÁX2", 7},   {"DASHEDX2", 7},     {"SKRYTÁ", 5},        {"HIDDEN", 5},
        {"SKRYTÁ2", 4},       {"HIDDEN2", 4},      {"SKRYTÁX2", 8},      {"HIDDENX2", 8},
        {"DĚLICÍ", 20},       {"DIVIDE", 20},      {"DĚLICÍ2", 20},      {"DIVIDE2", 20},
        {"DĚLICÍX2", 16},     {"DIVIDEX2", 16},    {"SDRUŽENÁ", 18},     {"PHANTOM", 18},
        {"SDRUŽENÁ2", 19},    {"PHANTOM2", 19},    {"SDRUŽENÁX2", 20},   {"PHANTOMX2", 20},
    };
    std::vector<TMapTypCarRec> list(std::begin(Names), std::end(Names));
    std::sort(list.begin(), list.end(), [](const TMapTypCarRec& a, const TMapTypCarRec& b) {
        return platform::UpperCaseUtf8(a.Name) < platform::UpperCaseUtf8(b.Name);
    });
    return list;
}

void TDxfObj::MapTypCar() {
    // The table and its upper-cased names are made once: every file looks its line types up in it.
    static const std::vector<std::pair<std::string, uint8_t>> map = [] {
        std::vector<std::pair<std::string, uint8_t>> m;
        for (const TMapTypCarRec& r : InitMapTypCar())
            m.emplace_back(platform::UpperCaseUtf8(r.Name), r.Style);
        return m;
    }();
    for (int32_t i = 0; i < FLTypeCount; ++i) {
        // Names from the file are in the legacy code page and the table's are UTF-8, so they are
        // converted first; only then do the accented Czech names match.
        const std::string name = platform::UpperCaseUtf8(AnsiToUtf8(GetLTypeName(i)));
        if (name == "BYBLOCK" || name == "BYLAYER" || name == "CONTINUOUS")
            continue;
        // A type whose name is not in the table is given style 1.
        uint8_t style = 1;
        for (const auto& [upper, s] : map)
            if (upper == name)
                style = s;
        FTabLtype[size_t(i)].typc = style;
    }
}

// Layer numbers of element headers become table indexes; layers from the 257th on fold into layer 255.
void TDxfObj::RemapLayers() {
    std::array<uint8_t, 256> indexOf{};
    // Turns the list round, from header number to table index. Number 255 belongs to a single
    // layer just while there are at most 256 of them. With 300 layers the numbers 255 to 299 were
    // all written as 255, so it has no index of its own and is set to 255 below.
    for (int32_t i = 0; i < FLayerCount; ++i)
        if (FLayerRefs[size_t(i)] < 255 || (FLayerRefs[size_t(i)] == 255 && FLayerCount <= 256))
            indexOf[size_t(FLayerRefs[size_t(i)])] = uint8_t(std::min(i, 255));
    if (FLayerCount > 256)
        indexOf[255] = 255;
    auto remap = [&](uint8_t& lvl) { lvl = indexOf[lvl]; };
    RemapLayerBytes(remap);
}

namespace {
// The layer byte of every vertex record of a POLYLINE body of Len bytes.
void RemapVertexLayers(uint8_t* Body, int32_t Len, const std::function<void(uint8_t&)>& Remap) {
    constexpr size_t lvl = offsetof(TAcadVert, vh) + offsetof(TAcadDispHdr, Lvl);
    for (int64_t at = DxfPolyHeadLen; at + int64_t(sizeof(TAcadVert)) <= Len; at += sizeof(TAcadVert))
        Remap(Body[at + int64_t(lvl)]);
}
} // namespace

// Reaches the places where a layer byte is stored: element headers, the vertices of polylines,
// block descriptors, and the headers and vertices inside blocks. A new record that keeps a layer
// number has to be added here, or it will point to a wrong layer after remapping.
void TDxfObj::RemapLayerBytes(const std::function<void(uint8_t&)>& Remap) {
    TAcadElemHdr h;
    std::vector<uint8_t> body;
    for (int32_t n = 1; FHdrFile && n <= FHdrFile->NumRec(); ++n) {
        FHdrFile->ReadRecNum(&h, n);
        Remap(h.dh.Lvl);
        FHdrFile->WriteRecNum(&h, n);
        if (h.Typ != POLYLINE_ || h.Len <= DxfPolyHeadLen || h.DAdr < 0 || int64_t(h.DAdr) + h.Len > FBodyEnd)
            continue;
        body.resize(size_t(h.Len));
        FBodyStream->Seek(h.DAdr, platform::TSeekOrigin::soBeginning);
        FBodyStream->Read(body.data(), h.Len);
        RemapVertexLayers(body.data(), h.Len, Remap);
        // The read moved the position, so it is set back to write over the same bytes.
        FBodyStream->Seek(h.DAdr, platform::TSeekOrigin::soBeginning);
        FBodyStream->Write(body.data(), h.Len);
    }
    // Lvl is no part of the descriptors' sort key, so changing it in place keeps BlMem searchable.
    for (int32_t i = 0; i < BlMem->Count(); ++i)
        Remap(static_cast<TAcadBlockDsc*>(BlMem->GetRecPtr(i))->Lvl);
    uint8_t* m = FBlockMem->Memory();
    const int64_t size = FBlockMem->GetSize();
    for (int64_t at = 0; at + int64_t(sizeof h) <= size;) {
        // Records follow one another without padding, so a header may start at an unaligned
        // address; it is copied out and back, not accessed in place.
        std::memcpy(&h, m + at, sizeof h);
        Remap(h.dh.Lvl);
        std::memcpy(m + at, &h, sizeof h);
        if (h.Len < 0 || at + int64_t(sizeof h) + h.Len > size)
            break;
        if (h.Typ == POLYLINE_)
            RemapVertexLayers(m + at + sizeof h, h.Len, Remap);
        at += int64_t(sizeof h) + h.Len;
    }
}

} // namespace tarvo
