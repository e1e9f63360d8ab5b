// The block writer of the VFK change-file export.
#include "cadastre/vfkexp/VfkExp_Blok.h"

#include "cadastre/vfkexp/VfkExp.h"
#include "foundation/DStream.h"
#include "foundation/DSysUtil_Files.h" // FilesCtx
#include "foundation/SIGLIB_CodePage.h"
#include "platform/Db.h"
#include "platform/Exception.h"
#include "platform/Utf8.h"

#include <algorithm>
#include <bit>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <numbers>

namespace tarvo {

namespace {

// The pattern must take exactly one double. snprintf cuts a result that would pass 63 characters.
std::string Fmt(const char* pattern, double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, pattern, v);
    return buf;
}

// The result is a view into the argument, so the text passed in must outlive it. A text of blanks
// alone gives an empty view.
std::string_view Trim(std::string_view s) {
    const auto b = s.find_first_not_of(" \t\r\n");
    if (b == std::string_view::npos)
        return {};
    return s.substr(b, s.find_last_not_of(" \t\r\n") - b + 1);
}

bool EqualNoCase(std::string_view a, std::string_view b) {
    // toupper is undefined for negative values, so each char is cast to unsigned char first; bytes
    // of accented letters are negative where char is signed.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
           });
}

// A stored value kept as read: a kind byte, then eight bytes of an integer or a real, or the length and
// bytes of a text. Reals of numeric columns with decimals are kept as numbers while "%.*f" fits them in a
// short text; any other real goes as the database's text.
enum : char { PackNull, PackInt, PackReal, PackText };

// Appends one value of the query's current row. PackValues calls it once per column in the order
// of PolD, and FormatValue reads the same bytes back; a change of the layout here must be made
// there and in PackedLine, which reads whole numbers directly.
void PackValue(platform::TDbStatement& q, int k, const TVfkPolDsc& d, TVfkPackBuf& data) {
    const platform::TDbStatement::TValue value = q.ColumnValue(k);
    std::string_view t = value.Text;
    switch (value.Storage) {
    case platform::TDbStatement::TStorage::Null:
        *data.Room(1) = PackNull;
        return;
    case platform::TDbStatement::TStorage::Integer: {
        const int64_t v = value.Int;
        char* p = data.Room(1 + sizeof v);
        *p = PackInt;
        std::memcpy(p + 1, &v, sizeof v);
        return;
    }
    case platform::TDbStatement::TStorage::Real: {
        const double v = value.Real;
        if (d.TypO != 'N' || d.Des <= 0) {
            t = q.ColumnTextView(k);
            break;
        }
        // From 1e15 on, the number is turned into text at once: 1e15 with two decimals becomes the
        // 19 characters "1000000000000000.00". A number too long for the 64 characters of buf,
        // such as 1e70, falls back to the database's text.
        if (!std::isfinite(v) || std::fabs(v) < 1e15) {
            char* p = data.Room(1 + sizeof v);
            *p = PackReal;
            std::memcpy(p + 1, &v, sizeof v);
            return;
        }
        char buf[64];
        const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, int(d.Des));
        if (r.ec != std::errc()) {
            t = q.ColumnTextView(k);
            break;
        }
        const auto len = static_cast<size_t>(r.ptr - buf); // below 0x80: a length of one byte
        char* p = data.Room(2 + len);
        p[0] = PackText;
        p[1] = static_cast<char>(len);
        std::memcpy(p + 2, buf, len);
        return;
    }
    default:
        break;
    }
    // One kind byte and at least one length byte, plus one more for each further seven bits of the
    // length. A text of 200 bytes has a head of 3 and its length is stored as C8 01, low bits
    // first, the top bit saying that another byte follows.
    size_t head = 2;
    for (size_t len = t.size(); len > 0x7F; len >>= 7)
        ++head;
    char* p = data.Room(head + t.size());
    *p++ = PackText;
    for (size_t len = t.size();; len >>= 7) {
        *p++ = static_cast<char>((len & 0x7F) | (len > 0x7F ? 0x80 : 0));
        if (len <= 0x7F)
            break;
    }
    std::memcpy(p, t.data(), t.size());
}

// A packed value as the file writes it (appended to out): numbers formatted here rather than by the
// database's text conversion, texts trimmed, dates "YYYY-MM-DD[ HH:MM:SS]" of the work database as
// "DD.MM.YYYY[ HH:MM:SS]". Gives the position after the value.
size_t FormatValue(std::string_view data, size_t at, const TVfkPolDsc& d, TVfkPackBuf& out) {
    // Numbers are written into the room of the longest text they can have: an integer's 20 digits and
    // sign, a real's sign, 309 whole digits, point and the column's decimals.
    constexpr size_t room = 64;
    // The kind byte is consumed here, so at stands on the payload in each case below. PackNull has
    // no payload and appends nothing, which leaves an empty field.
    switch (data[at++]) {
    case PackInt: {
        int64_t v;
        std::memcpy(&v, data.data() + at, sizeof v);
        char* p = out.Room(room);
        // Room takes the full 64 bytes into the buffer, and Unput hands back those to_chars left
        // unused. Without it the line would carry stray bytes after the number.
        out.Unput(static_cast<size_t>(p + room - std::to_chars(p, p + room, v).ptr));
        return at + sizeof v;
    }
    case PackReal: {
        double v;
        std::memcpy(&v, data.data() + at, sizeof v);
        const size_t realRoom = 311 + d.Des;
        char* p = out.Room(realRoom);
        const auto r = std::to_chars(p, p + realRoom, v, std::chars_format::fixed, int(d.Des));
        out.Unput(static_cast<size_t>(p + realRoom - r.ptr));
        return at + sizeof v;
    }
    case PackText:
        break;
    default:
        return at;
    }
    // Puts the length together from groups of seven bits, low group first: C8 01 gives 72 + (1 <<
    // 7) = 200.
    size_t len = 0;
    for (int shift = 0;; shift += 7) {
        const auto b = static_cast<uint8_t>(data[at++]);
        len |= size_t(b & 0x7F) << shift;
        if (!(b & 0x80))
            break;
    }
    // Only the output is trimmed. The return value below goes by the stored length, because the
    // next packed value starts after the untrimmed bytes.
    const std::string_view t = Trim(data.substr(at, len));
    // A date column whose text is not of the form YYYY-MM-DD is written as it is stored.
    // "2024-03-05 10:20:30" becomes "05.03.2024 10:20:30": the ten date characters are reordered
    // and the rest follows unchanged.
    if (d.TypO != 'D' || t.size() < 10 || t[4] != '-' || t[7] != '-') {
        out.Put(t);
    } else {
        char* p = out.Room(10);
        const char date[] = {t[8], t[9], '.', t[5], t[6], '.', t[0], t[1], t[2], t[3]};
        std::memcpy(p, date, sizeof date);
        out.Put(t.substr(10));
    }
    return at + len;
}

// The fixed map sheet of new and changed parcel rows (choice 1 to 3).
std::string MapListPevny(int32_t choice) {
    // The choice must be 1 to 3, which both callers test first; any other value would index
    // outside the array.
    static const char* const sheets[] = {"6780", "107540", "103180"};
    return sheets[choice - 1];
}

std::string Int(int64_t v) {
    return std::to_string(v);
}

// The text up to its first line break.
std::string FirstLine(const std::string& s) {
    return s.substr(0, s.find_first_of("\r\n"));
}

} // namespace

// Open addressing with linear probing. A new id is stored with the value next and reported as
// true; for a known id the value of its first Add comes back with false, and next is ignored.
std::pair<uint32_t, bool> TVfkIdIndex::Add(int64_t id, uint32_t next) {
    // At most three quarters of the slots are filled, so a probe finds a free slot and the loops
    // end. A table of 64 slots takes 48 ids, and the 49th doubles it (49 * 4 = 196 > 192). The
    // same test makes the first 64 slots of an empty index.
    if ((FCount + 1) * 4 > FIds.size() * 3)
        Grow(std::max<size_t>(64, FIds.size() * 2));
    const size_t mask = FIds.size() - 1;
    // The product's top bits choose the starting slot: with 64 slots FShift is 58 and six bits
    // remain, 0 to 63. This spreads ids that share their low digits, as the ones from NewId do.
    for (size_t i = (uint64_t(id) * 0x9E3779B97F4A7C15ULL) >> FShift;; i = (i + 1) & mask) {
        // Occupancy is kept in a bit map of its own because 0 can be an id, so a zero in FIds does
        // not mean a free slot.
        if (!Used(i)) {
            FIds[i] = id;
            FValues[i] = next;
            FUsed[i >> 6] |= uint64_t(1) << (i & 63);
            ++FCount;
            return {next, true};
        }
        if (FIds[i] == id)
            return {FValues[i], false};
    }
}

bool TVfkIdIndex::Has(int64_t id) const {
    // An index nothing was added to has no slots, and the probe below would read outside the
    // vectors.
    if (FIds.empty())
        return false;
    const size_t mask = FIds.size() - 1;
    for (size_t i = (uint64_t(id) * 0x9E3779B97F4A7C15ULL) >> FShift;; i = (i + 1) & mask) {
        if (!Used(i))
            return false;
        if (FIds[i] == id)
            return true;
    }
}

// The number of slots must be a power of two and at least 64: the mask, the shift and the bit map
// of 64-bit words all rest on it.
void TVfkIdIndex::Grow(size_t slots) {
    std::vector<int64_t> ids(slots);
    std::vector<uint32_t> values(slots);
    std::vector<uint64_t> used(slots / 64);
    ids.swap(FIds);
    values.swap(FValues);
    used.swap(FUsed);
    // The new shift must be in place before the ids are added again, since Add uses it. FCount
    // restarts at 0 because Add counts every id anew; the doubled table keeps these calls from
    // growing it again.
    FShift = 64 - std::countr_zero(slots);
    FCount = 0;
    for (size_t i = 0; i < ids.size(); ++i)
        if (used[i >> 6] >> (i & 63) & 1)
            Add(ids[i], values[i]);
}

std::string VfkExpCoord(double v) {
    return Fmt("%0.2f", v);
}

// Radians to gons, 200 to a half turn: pi / 2 gives "100.0000". Within 0.015 of zero or of the
// full 400 the text is written as unrotated, "0", and an angle outside one turn gives "0" as well.
std::string VfkExpUhel(double rad) {
    const double g = rad * 200.0 / std::numbers::pi;
    return g > 0.015 && g < 399.985 ? Fmt("%0.4f", g) : std::string("0");
}

// Takes the table's layout from the exporter's Struct, so that must be loaded before any block is
// made. A table that is absent there or has no column description ends in an exception.
TVfkExpDataBlok::TVfkExpDataBlok(TFExportVfkObj& own, std::string_view name) : FOwn(own) {
    FName.resize(name.size());
    std::transform(name.begin(), name.end(), FName.begin(),
                   [](char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); });
    const int32_t i = IndexBlokuVfk(FName);
    if (i < 0 || own.Struct.BlkA[static_cast<size_t>(i)].Dsc.Len == 0)
        throw platform::Exception("Nenalezen blok " + FName);
    Blk = own.Struct.BlkA[static_cast<size_t>(i)];
    PolD.resize(static_cast<size_t>(Blk.Cols));
    // Copies the column records as raw bytes. PolD was sized from Cols, so Len must not exceed
    // that many records.
    std::memcpy(static_cast<void*>(PolD.data()), own.Struct.MPolD.data() + Blk.Data.Adr,
                static_cast<size_t>(Blk.Dsc.Len));
    for (size_t c = 0; c < PolD.size(); ++c) {
        std::string n(PolD[c].jmeno.Get());
        // ColumnMap looks for the work database's columns under these names, in which TEXT and
        // CAST carry an underscore. The name without it stays in PolD, and Col accepts either.
        if (n == "TEXT" || n == "CAST")
            n += '_';
        FColNames.push_back(n);
    }
    // A column the table does not have gives -1, so every use of these positions has to test for
    // that first.
    iID = Col("ID");
    iSTAV_DAT = Col("STAV_DAT");
    iDAT_VZNIK = Col("DATUM_VZNIKU");
    iPRI_KONT = Col("PRIZNAK_KONTEXTU");
    iTYPPPD = Col("TYPPPD_KOD");
    iBP_ID = Col("BP_ID");
    iZDPAZE_KOD = Col("ZDPAZE_KOD");
    // The fixed tail of the IDs this block gives out. Block 12 has the tail 12999, and NewId puts
    // a running number before it: 112999, 212999 and so on when counting starts from 1. Blocks
    // with numbers below 100 therefore cannot give out the same ID.
    FNovAdd = int64_t(Blk.ID) * 1000 + 999;
    // When the work database lacks the table, the methods that copy, cancel or modify stored rows
    // return at once. New rows can still be written.
    IsOldTable = own.TableExists(FName);
}

// Matches the case exactly. -1 means that the table has no such column, which callers treat as a
// normal answer.
int32_t TVfkExpDataBlok::Col(std::string_view name) const {
    for (size_t c = 0; c < FColNames.size(); ++c)
        if (FColNames[c] == name || PolD[c].jmeno.Get() == name)
            return static_cast<int32_t>(c);
    return -1;
}

// Writes the block's definition line and then its rows. An empty block is left out altogether
// unless always is set, in which case the definition stands alone.
void TVfkExpDataBlok::ExportBloku(bool always) {
    if (data.empty() && !always)
        return;
    const std::string key = "&B" + FName;
    std::string def;
    for (const std::string& line : FOwn.Struct.Definice) {
        // The key is compared with the whole first field, so "&BSBP" does not match a longer table
        // name that starts the same. A line without a semicolon is compared as a whole.
        const std::string_view first = std::string_view(line).substr(0, line.find(';'));
        if (EqualNoCase(first, key)) {
            def = CodePageToUtf8(TCodePage::Cp1250, line);
            break;
        }
    }
    FOwn.WriteLine(def);
    data.Each([this](std::string_view rows) { FOwn.WriteLines(rows); });
    // The rows are dropped once written, so a second call does not repeat them.
    data = {};
}

int64_t TVfkExpDataBlok::NewId() {
    ++FNovID0;
    NovID = FNovID0 * 100000 + FNovAdd;
    return NovID;
}

// The start of a new row. It uses up an ID on each call and leaves it in NovID, which the callers
// return or link to, so NovID has to be read before the next CommonRow. TypKod and DatumNove must
// already be set in the exporter for the current element.
TVfkExpDataBlok::TRow TVfkExpDataBlok::CommonRow() {
    TRow row(PolD.size());
    if (iID >= 0)
        row[static_cast<size_t>(iID)] = Int(NewId());
    if (iSTAV_DAT >= 0)
        row[static_cast<size_t>(iSTAV_DAT)] = "1";
    // In this class "3" goes into new and changed rows; EraseRow and EraseStored put "1" into
    // cancelled ones.
    if (iPRI_KONT >= 0)
        row[static_cast<size_t>(iPRI_KONT)] = "3";
    if (iTYPPPD >= 0)
        row[static_cast<size_t>(iTYPPPD)] = Int(FOwn.TypKod);
    if (iDAT_VZNIK >= 0)
        row[static_cast<size_t>(iDAT_VZNIK)] = FOwn.DatumNove;
    return row;
}

// A column the table lacks is passed over silently. The writers below depend on it: they set the
// columns of several related tables, and each block keeps those it has. A misspelt column name is
// therefore not reported either.
void TVfkExpDataBlok::Set(TRow& row, std::string_view col, std::string value) const {
    const int32_t c = Col(col);
    if (c >= 0)
        row[static_cast<size_t>(c)] = std::move(value);
}

void TVfkExpDataBlok::SetCoords(TRow& row, double X, double Y) const {
    Set(row, "SOURADNICE_Y", VfkExpCoord(Y));
    Set(row, "SOURADNICE_X", VfkExpCoord(X));
}

// The special members are defined here because the unique_ptr in FFile needs TBufStream as a
// complete type to destroy it.
TVfkSpillText::TVfkSpillText() = default;
TVfkSpillText::~TVfkSpillText() = default;
TVfkSpillText::TVfkSpillText(TVfkSpillText&&) noexcept = default;
TVfkSpillText& TVfkSpillText::operator=(TVfkSpillText&&) noexcept = default;

// Moves the held text to the temporary file once it passes FLimit. It has to be called between
// lines, so that what is moved ends at a line end. With no temporary directory set, everything
// stays in memory.
void TVfkSpillText::LineEnd() {
    if (FHeld.Size <= FLimit || FilesCtx().TempDir.empty())
        return;
    if (!FFile)
        FFile = std::make_unique<TBufStream>("$.$", fmCreate, 65536);
    // ReadSpilled moves the position of the same file, so each write first seeks to the end of
    // what was spilled.
    FFile->Seek(FSpilled, TSeekOrigin::soBeginning);
    FFile->WriteBuffer(FHeld.View().data(), int32_t(FHeld.Size));
    FSpilled += int64_t(FHeld.Size);
    FHeld.Size = 0;
}

// Hands over the text in its original order: first the file in pieces of 64 KB, then what is still
// held. The view is valid only during the call of f, as carry is reused for the next piece.
void TVfkSpillText::Each(const std::function<void(std::string_view)>& f) const {
    std::string piece, carry;
    for (int64_t at = 0; at < FSpilled;) {
        const auto n = size_t(std::min<int64_t>(FSpilled - at, 1 << 16));
        piece = ReadSpilled(at, n);
        at += int64_t(n);
        // A piece ends at its last line end, so that no character is cut.
        const size_t end = piece.rfind('\n');
        // No line ends in this piece, so it is gathered in carry until one does. A line longer
        // than 64 KB still goes out in one call.
        if (end == std::string::npos) {
            carry += piece;
            continue;
        }
        // carry holds the start of a line cut by the previous piece. It is completed here and
        // passed on with the whole lines that follow; the cut line at the end of this piece then
        // becomes the new carry.
        carry.append(piece, 0, end + 1);
        f(carry);
        carry.assign(piece, end + 1);
    }
    if (!carry.empty())
        f(carry);
    if (FHeld.Size > 0)
        f(FHeld.View());
}

std::string TVfkSpillText::ReadSpilled(int64_t from, size_t n) const {
    std::string s(n, '\0');
    FFile->Seek(from, TSeekOrigin::soBeginning);
    FFile->ReadBuffer(s.data(), int32_t(n));
    return s;
}

void TVfkPackBuf::Grow(size_t n) {
    // At least doubles the room, so that many small appends cost few moves, and leaves 1024 bytes
    // to spare: the first single byte gives 1025. The block may move, so pointers and views into
    // the buffer do not survive an append.
    const size_t room = std::max(2 * FRoom, Size + n + 1024);
    // A failed realloc leaves the old block valid. FMem is replaced only after the test, so the
    // buffer still owns its data when the exception is thrown.
    auto* p = static_cast<char*>(std::realloc(FMem, room));
    if (!p)
        throw std::bad_alloc();
    FMem = p;
    FRoom = room;
}

// Gives the spare room back. The empty buffer is freed explicitly because the result of realloc
// with size 0 depends on the implementation; if shrinking fails, the larger block is simply kept.
void TVfkPackBuf::Shrink() {
    if (Size == 0) {
        std::free(std::exchange(FMem, nullptr));
        FRoom = 0;
    } else if (auto* p = static_cast<char*>(std::realloc(FMem, Size))) {
        FMem = p;
        FRoom = Size;
    }
}

// Writes the row as "&D", the table name and one field per column in the order of PolD, separated
// by semicolons. The row must not have more fields than the table has columns.
void TVfkExpDataBlok::AddRow(const TRow& row) {
    TVfkPackBuf& line = data.Open();
    line.Put("&D");
    line.Put(FName);
    for (size_t c = 0; c < row.size(); ++c)
        AppendField(line, c, row[c]);
    data.Close();
}

// Columns of type D and T are quoted even when empty; the others go out bare. v must not be a view
// into line, whose memory may move when room is taken.
void TVfkExpDataBlok::AppendField(TVfkPackBuf& line, size_t c, std::string_view v) const {
    line.Put(';');
    const char t = PolD[c].TypO;
    if (t != 'D' && t != 'T') {
        line.Put(v);
        return;
    }
    // Quoted, inner quotes doubled: at most twice the value and two quotes.
    const size_t room = 2 * v.size() + 2;
    // For a"b the room is 8 bytes and the result "a""b" takes 6; the remaining two are handed back
    // at the end.
    char* const p = line.Room(room);
    char* q = p;
    *q++ = '"';
    for (char ch : v) {
        *q++ = ch;
        if (ch == '"')
            *q++ = '"';
    }
    *q++ = '"';
    line.Unput(room - static_cast<size_t>(q - p));
}

// For each column of the file, the position of the query's column with the same name, or -1 when
// the query has none, which is written as an empty field. The first match counts when a name
// occurs twice.
std::vector<int> TVfkExpDataBlok::ColumnMap(platform::TDbStatement& q) const {
    std::vector<int> map(PolD.size(), -1);
    for (size_t c = 0; c < PolD.size(); ++c)
        for (int k = 0; k < q.ColumnCount(); ++k)
            if (EqualNoCase(q.ColumnName(k), FColNames[c])) {
                map[c] = k;
                break;
            }
    return map;
}

// Exactly one packed value per file column, with PackNull for a missing one. Unpack and PackedLine
// walk the values in this order and keep no offsets for them.
void TVfkExpDataBlok::PackValues(platform::TDbStatement& q, const std::vector<int>& map, TVfkPackBuf& out) const {
    for (size_t c = 0; c < PolD.size(); ++c) {
        if (map[c] >= 0)
            PackValue(q, map[c], PolD[c], out);
        else
            *out.Room(1) = PackNull;
    }
}

void TVfkExpDataBlok::Unpack(std::string_view packed, size_t at, TRow& row) {
    row.resize(PolD.size());
    for (size_t c = 0; c < PolD.size(); ++c) {
        FValue.Size = 0;
        at = FormatValue(packed, at, PolD[c], FValue);
        row[c] = FValue.View();
    }
}

// What reading a stored row brings with it: the caller's test sees every column, and the point
// named by BP_ID is noted so that its own rows get written. An empty, zero or unreadable BP_ID
// names no point.
void TVfkExpDataBlok::Seen(const TRow& row, const TVfkValueTest& test) {
    if (test)
        for (size_t c = 0; c < PolD.size(); ++c)
            test(PolD[c], row[c]);
    if (iBP_ID >= 0 && !row[static_cast<size_t>(iBP_ID)].empty()) {
        int64_t bp = 0;
        if (VfkValInt64(row[static_cast<size_t>(iBP_ID)], bp) == 0 && bp != 0)
            FOwn.NoteSobr(bp, {}, 0, false);
    }
}

// Reads the row the statement stands on; the caller has called Step. The values pass through the
// packed form so that they get the same formatting as rows kept by a table pass.
TVfkExpDataBlok::TRow TVfkExpDataBlok::ReadRow(platform::TDbStatement& q, const TVfkValueTest& test) {
    // The map is made once per statement and found by its address. That works because Query keeps
    // one prepared statement for each SQL text.
    std::vector<int>& map = FColMap[&q];
    if (map.size() != PolD.size())
        map = ColumnMap(q);
    FPacked.Size = 0;
    PackValues(q, map, FPacked);
    TRow row;
    Unpack(FPacked.View(), 0, row);
    Seen(row, test);
    return row;
}

// A lookup per row costs several times the row's share of one pass over the table, and an export that
// cancels most of a drawing asks for most of its rows. Until a 32nd of the table has been asked for,
// the rows are looked up; then the table is read once and kept packed, so that its memory stays within
// some times that of the rows written.
TVfkExpDataBlok::TPass& TVfkExpDataBlok::Pass(const std::string& key, const std::string& where) {
    // A pass belongs to one key column and one condition, so each pair counts its requests and
    // reads the table separately. Both strings go into the SQL text as they are.
    TPass& p = FPasses[key + "|" + where];
    p.Key = key;
    p.Where = where;
    return p;
}

// Returns the pass when it can serve the request and nullptr while the caller should look the rows
// up itself. n is the number of rows asked for now. The filter only matters at the moment the
// table is read, so it must by then hold every key that will be asked for later.
TVfkExpDataBlok::TPass* TVfkExpDataBlok::PassReady(TPass& p, int64_t n, const TVfkIdIndex* only) {
    if (!IsOldTable)
        return nullptr;
    if (p.Limit < 0 && FOwn.PassAfterRows >= 0) {
        p.Limit = FOwn.PassAfterRows;
    } else if (p.Limit < 0) {
        // The highest rowid serves as an estimate of the row count without counting the rows. With
        // 64000 the limit is 2000 rows; with 1000 the share would be 31, so 128 applies.
        platform::TDbStatement& q = FOwn.Query("SELECT MAX(rowid) FROM " + FName);
        p.Limit = std::max<int64_t>(128, (q.Step() ? q.ColumnInt64(0) : 0) / 32);
    }
    p.Asked += n;
    if (p.Made || p.Asked < p.Limit)
        return p.Made ? &p : nullptr;
    // The condition must not be empty, as it follows AND. When the key is itself a column of the
    // file it occurs twice in the result; ColumnMap takes the first, which has the same value.
    platform::TDbStatement& q =
        FOwn.Query("SELECT " + p.Key + ", * FROM " + FName + " WHERE " + p.Key + " IS NOT NULL AND " + p.Where);
    const std::vector<int> map = ColumnMap(q);
    while (q.Step()) {
        // A lookup by an integer key finds only integers.
        const platform::TDbStatement::TValue key = q.ColumnValue(0);
        if (key.Storage != platform::TDbStatement::TStorage::Integer)
            continue;
        const int64_t k = key.Int;
        if (only && !only->Has(k))
            continue;
        // Keeps the offset rather than a pointer, because Data moves in memory while it grows.
        p.At.emplace_back(k, p.Data.Size);
        PackValues(q, map, p.Data);
    }
    // Find does a binary search, so At must be in key order. Rows with equal keys keep the order
    // in which they were read, which is why the sort is stable.
    const auto byKey = [](const auto& a, const auto& b) { return a.first < b.first; };
    if (!std::is_sorted(p.At.begin(), p.At.end(), byKey))
        std::stable_sort(p.At.begin(), p.At.end(), byKey);
    p.Data.Shrink();
    p.Made = true;
    return &p;
}

// Gives the first entry whose key is not below k. It may be the end or belong to a larger key, so
// the caller has to compare the key before using it.
std::vector<std::pair<int64_t, size_t>>::const_iterator TVfkExpDataBlok::TPass::Find(int64_t k) const {
    return std::lower_bound(At.begin(), At.end(), k, [](const auto& a, int64_t v) { return a.first < v; });
}

// Builds the row's line without making a TRow. The value of column setCol is replaced by set; -1
// replaces nothing. The line is left open, and the caller must end it with Close or throw it away
// with Drop. id and bp stay 0 when the row has none.
void TVfkExpDataBlok::PackedLine(std::string_view packed, size_t at, int32_t setCol, std::string_view set,
                                 int64_t& id, int64_t& bp) {
    TVfkPackBuf& line = data.Open();
    line.Put("&D");
    line.Put(FName);
    id = bp = 0;
    TVfkPackBuf& v = FValue;
    for (size_t c = 0; c < PolD.size(); ++c) {
        const auto col = static_cast<int32_t>(c);
        const char t = PolD[c].TypO;
        const bool number = col == iID || col == iBP_ID;
        // The short way serves unquoted columns that are not replaced. An ID or BP_ID stored as
        // anything but a whole number takes the longer way, since its text has to be parsed.
        if (t != 'D' && t != 'T' && col != setCol && (!number || packed[at] == PackInt)) {
            // A plain value goes straight into the line, a whole ID or BP_ID as it is packed.
            if (number) {
                int64_t n;
                std::memcpy(&n, packed.data() + at + 1, sizeof n);
                (col == iID ? id : bp) = n;
            }
            line.Put(';');
            at = FormatValue(packed, at, PolD[c], line);
            continue;
        }
        v.Size = 0;
        // The stored value is formatted even when set replaces it, because only FormatValue knows
        // where the next value begins.
        at = FormatValue(packed, at, PolD[c], v);
        if (col == iID)
            VfkValInt64(v.View(), id);
        else if (col == iBP_ID && v.Size != 0 && VfkValInt64(v.View(), bp) != 0)
            bp = 0;
        AppendField(line, c, col == setCol ? set : v.View());
    }
}

// Cancels all rows kept in the pass under key k, the counterpart of EraseRec for a table read in
// one pass. A test needs the separate values, so only then is each row unpacked.
void TVfkExpDataBlok::EraseStored(const TPass& p, int64_t k, const TVfkValueTest& test) {
    int64_t id = 0;
    for (auto i = p.Find(k); i != p.At.end() && i->first == k; ++i) {
        if (test) {
            Unpack(p.Data.View(), i->second, FScratch);
            Seen(FScratch, test);
            EraseRow(FScratch, id);
            continue;
        }
        // The row text straight from the packed values, as Seen, EraseRow and AddRow would make it.
        int64_t bp = 0;
        PackedLine(p.Data.View(), i->second, iPRI_KONT, "1", id, bp);
        // The point is noted even if the row turns out to have been cancelled before, in the same
        // order as on the way through Seen and EraseRow.
        if (bp != 0)
            FOwn.NoteSobr(bp, {}, 0, false);
        // The ID is known only after the line has been built, so the line of a row cancelled
        // earlier is dropped again. A table without an ID column has no such test.
        if (iID < 0 || FZruseneID.Add(id).second)
            data.Close();
        else
            data.Drop();
    }
}

// Writes the stored row of point k, the first if several share the key, and returns false when the
// pass has none, with nothing written.
bool TVfkExpDataBlok::AddDanyBodStored(const TPass& p, int64_t k, const TVfkExpBod& bod, int32_t kk, bool withPos) {
    const auto i = p.Find(k);
    if (i == p.At.end() || i->first != k)
        return false;
    // These are the cases in which AddDanyBodRow may change more than STAV_DAT and needs the
    // separate values.
    if ((withPos && bod.ChangedPos) || (!withPos && kk != 0)) {
        Unpack(p.Data.View(), i->second, FScratch);
        Seen(FScratch, nullptr);
        AddDanyBodRow(FScratch, bod, kk, withPos);
        return true;
    }
    // A point row as it is stored, current: straight from the packed values.
    int64_t id = 0, bp = 0;
    PackedLine(p.Data.View(), i->second, iSTAV_DAT, "0", id, bp);
    if (bp != 0)
        FOwn.NoteSobr(bp, {}, 0, false);
    data.Close();
    return true;
}

// Copies the query's remaining rows unchanged into the block and returns their number.
int32_t TVfkExpDataBlok::OpisVety(platform::TDbStatement& q, const TVfkValueTest& test) {
    if (!IsOldTable)
        return 0;
    int32_t n = 0;
    while (q.Step()) {
        AddRow(ReadRow(q, test));
        ++n;
    }
    return n;
}

// Cancels every row the query gives. The result is the ID of the last row cancelled, or 0 when
// there was none.
int64_t TVfkExpDataBlok::EraseRec(platform::TDbStatement& q, const TVfkValueTest& test) {
    if (!IsOldTable)
        return 0;
    int64_t result = 0;
    while (q.Step()) {
        TRow row = ReadRow(q, test);
        EraseRow(row, result);
    }
    return result;
}

// FZruseneID is shared with EraseStored, so a row reached both by a lookup and by a pass is
// cancelled once. On false the caller's id keeps its value.
bool TVfkExpDataBlok::EraseRow(TRow& row, int64_t& id) {
    if (iPRI_KONT >= 0)
        row[static_cast<size_t>(iPRI_KONT)] = "1";
    if (iID >= 0) {
        int64_t v = 0;
        VfkValInt64(row[static_cast<size_t>(iID)], v);
        // A row cancelled before is skipped alone: the rest of the query still goes out.
        if (!FZruseneID.Add(v).second)
            return false;
        id = v;
    }
    AddRow(row);
    return true;
}

// Writes the row of a new line and returns its ID, by which the point rows are linked. 0 means
// that nothing was written: the table is none of these four, or an HBPEJ line has no code on
// either side.
int64_t TVfkExpDataBlok::NovyElem(const TVfkExpElem& el) {
    TRow row;
    const auto katuze = [&] { return el.KatuzeZdroje != 0 ? Int(el.KatuzeZdroje) : std::string(); };
    if (FName == "HP") {
        row = CommonRow();
        Set(row, "PAR_ID_1", "0");
    } else if (FName == "DPM") {
        row = CommonRow();
        // TypKod is the feature code times 100, so 22300 gives 223 and "HCHU".
        const int32_t t = FOwn.TypKod / 100;
        Set(row, "DPM_TYPE", t == 223 ? "HCHU" : t == 224 ? "HOCHP" : "LDPP");
        Set(row, "KATUZE_KOD", katuze());
    } else if (FName == "HBPEJ") {
        if (!el.HasBpej || (el.Bpej1 == 0 && el.Bpej2 == 0))
            return 0;
        row = CommonRow();
        Set(row, "BPEJ_KOD_HRANICE_1", el.Bpej1 >= 1 ? Int(el.Bpej1) : std::string());
        Set(row, "BPEJ_KOD_HRANICE_2", el.Bpej2 >= 1 ? Int(el.Bpej2) : std::string());
        Set(row, "KATUZE_KOD", katuze());
    } else if (FName == "ZVB") {
        row = CommonRow();
        Set(row, "KATUZE_KOD", katuze());
    } else {
        return 0;
    }
    AddRow(row);
    return NovID;
}

void TVfkExpDataBlok::ReqBlock(std::string_view name, const char* error) const {
    if (FName != name)
        throw platform::Exception(error);
}

// Writes the points of line lineId, numbered from 1. SBP rows refer to numbered survey points by
// BP_ID, while SBM rows carry the coordinates themselves; linkCol names the column that points to
// the line.
void TVfkExpDataBlok::BodyNovy(const TVfkExpElem& el, std::string_view linkCol, int64_t lineId) {
    if (FName != "SBP" && FName != "SBM")
        throw platform::Exception("VKF BodyNovy blok neni SBP !!");
    const bool sbm = FName == "SBM";
    const auto write = [&](size_t i, const std::string& param) {
        const TVfkExpVertex& v = el.V[i];
        TRow row = CommonRow();
        Set(row, "PORADOVE_CISLO_BODU", Int(int64_t(i) + 1));
        Set(row, linkCol, Int(lineId));
        Set(row, "PARAMETRY_SPOJENI", param);
        if (sbm) {
            SetCoords(row, v.X, v.Y);
        } else {
            if (!v.Bod.HasNumber)
                throw platform::Exception(
                    Fmt("Bod bez čísla %0.2f", v.X) + Fmt(" %0.2f ", v.Y));
            TVfkExpBod bod = v.Bod;
            // A point without a position needs a K_P between 4 and 8 for the export. A negative
            // code in that range loses its sign and anything else becomes 8: -5 gives 5, while 3
            // gives 8. The change is made to a copy, so the element stays as it was.
            if (!bod.HasPos && (bod.K_P < 4 || bod.K_P > 8))
                bod.K_P = static_cast<int8_t>(std::abs(bod.K_P) >= 4 && std::abs(bod.K_P) <= 8 ? std::abs(bod.K_P) : 8);
            const int64_t bp = FOwn.GetBP_ID(bod);
            // Results up to 999 count as failure; AddNovyBod_O and AddNovyBod_P, for example,
            // return -1 for a point they cannot write.
            if (bp <= 999)
                throw platform::Exception("Bod nelze exportovat\n" + bod.Protokol);
            Set(row, "BP_ID", Int(bp));
        }
        AddRow(row);
    };
    // A single vertex is written only for a circle, with its radius in the parameter: radius 12.5
    // gives "15 12.50". Any other single vertex, or a radius up to 0.01, writes nothing.
    if (el.V.size() == 1) {
        if (el.Circle && el.Radius > 0.01)
            write(0, Fmt("15 %0.2f", el.Radius));
        return;
    }
    if (el.V.size() < 2)
        return;
    // The kind of the second vertex decides for the whole line. A kind not handled below writes no
    // points.
    const int32_t kind = el.V[1].Kind;
    std::string param;
    size_t count = el.V.size();
    if (kind == 1 || kind == 5)
        param = el.V.size() == 2 ? "3" : "4";
    else if (kind == 2)
        param = "16";
    else if (kind == 3) {
        // Three points are enough for this kind; further vertices are left out, and fewer than
        // three write nothing.
        param = "15";
        if (el.V.size() < 3)
            return;
        count = 3;
    } else
        return;
    for (size_t i = 0; i < count; ++i)
        write(i, param);
}

void TVfkExpDataBlok::BodSymbolu(const TVfkExpBod& bod, std::string_view linkCol, int64_t id) {
    const int64_t bp = FOwn.GetBP_ID(bod);
    if (bp <= 999)
        throw platform::Exception("Bod nelze exportovat\n" + bod.Protokol);
    TRow row = CommonRow();
    Set(row, "PORADOVE_CISLO_BODU", "1");
    Set(row, linkCol, Int(id));
    Set(row, "BP_ID", Int(bp));
    AddRow(row);
}

void TVfkExpDataBlok::NovyText(const TVfkExpElem& el) {
    TRow row = CommonRow();
    // An element without vertices is placed at 0, 0. The other text writers do the same.
    SetCoords(row, el.V.empty() ? 0 : el.V[0].X, el.V.empty() ? 0 : el.V[0].Y);
    Set(row, "TEXT_", FirstLine(el.Text));
    Set(row, "DPM_TYPE", "TPP");
    Set(row, "VELIKOST", VfkExpCoord(el.Height));
    Set(row, "UHEL", VfkExpUhel(el.Rot));
    Set(row, "VZTAZNY_BOD", Int(TFExportVfkObj::ToKokCentrFn(el.Just)));
    Set(row, "KATUZE_KOD", el.KatuzeZdroje != 0 ? Int(el.KatuzeZdroje) : std::string());
    AddRow(row);
}

void TVfkExpDataBlok::NovyPopisBonity(const TVfkExpElem& el) {
    std::string t(Trim(el.Text));
    if (t.empty())
        return;
    // Five characters, not bytes: a cut inside a character would corrupt the text.
    const size_t n = platform::Utf8Length(t);
    // The code takes exactly five characters: "1234567" is cut to "12345", and "123" is filled
    // with blanks from the left to "  123". TEXT_ and BPEJ_KOD get the same value.
    t = n >= 5 ? platform::Utf8Left(t, 5) : std::string(5 - n, ' ') + t;
    TRow row = CommonRow();
    SetCoords(row, el.V.empty() ? 0 : el.V[0].X, el.V.empty() ? 0 : el.V[0].Y);
    Set(row, "TEXT_", t);
    Set(row, "BPEJ_KOD", t);
    Set(row, "VELIKOST", VfkExpCoord(el.Height));
    Set(row, "UHEL", VfkExpUhel(el.Rot));
    Set(row, "VZTAZNY_BOD", Int(TFExportVfkObj::ToKokCentrFn(el.Just)));
    Set(row, "KATUZE_KOD", el.KatuzeZdroje != 0 ? Int(el.KatuzeZdroje) : std::string());
    AddRow(row);
}

void TVfkExpDataBlok::NovyPCB(const TVfkExpElem& el, bool isText) {
    TRow row = CommonRow();
    SetCoords(row, el.V.empty() ? 0 : el.V[0].X, el.V.empty() ? 0 : el.V[0].Y);
    // The element's own text is used for a text element or when there is no point number.
    // Otherwise the label is made afresh from the number by PointLabel.
    std::string text = el.Text;
    if (!isText && el.Bod.HasNumber)
        text = FOwn.PointLabel(el.Bod);
    Set(row, "TEXT_", text);
    Set(row, "OBBP_TYPE", "CB");
    Set(row, "VELIKOST", VfkExpCoord(el.Height));
    Set(row, "UHEL", VfkExpUhel(el.Rot));
    Set(row, "VZTAZNY_BOD", Int(TFExportVfkObj::ToKokCentrFn(el.Just)));
    AddRow(row);
}

void TVfkExpDataBlok::NovySymbCB(const TVfkExpElem& el, std::string_view typ) {
    // The point is settled before CommonRow, so a point that cannot be exported uses up no ID of
    // this block.
    const int64_t bp = FOwn.GetBP_ID(el.Bod);
    if (bp <= 999)
        throw platform::Exception("Bod nelze exportovat\n" + el.Bod.Protokol);
    TRow row = CommonRow();
    Set(row, "BP_ID", Int(bp));
    Set(row, "DPM_TYPE", std::string(typ));
    Set(row, "OBBP_TYPE", std::string(typ));
    Set(row, "VELIKOST", VfkExpCoord(el.Height));
    Set(row, "UHEL", VfkExpUhel(el.Rot));
    // G1 is taken as the area code only from 59000 up; below that the element's KatuzeZdroje is
    // used. If this is under 59000 too, the column stays empty.
    const int32_t ku = el.Bod.G1 >= 59000 ? el.Bod.G1 : el.KatuzeZdroje;
    if (ku > 58999)
        Set(row, "KATUZE_KOD", Int(ku));
    AddRow(row);
}

// Serves the symbols of several tables. typ and id are offered to the columns of all of them, and
// Set keeps only those this block has.
void TVfkExpDataBlok::NovySymbXY(double X, double Y, std::string_view typ, int64_t id, double rot, double size) {
    TRow row = CommonRow();
    SetCoords(row, X, Y);
    Set(row, "VELIKOST", VfkExpCoord(size));
    Set(row, "UHEL", VfkExpUhel(rot));
    Set(row, "DPM_TYPE", std::string(typ));
    Set(row, "OBRBUD_TYPE", std::string(typ));
    Set(row, "OPAR_TYPE", std::string(typ));
    Set(row, "PAR_ID", Int(id));
    Set(row, "BUD_ID", Int(id));
    AddRow(row);
}

void TVfkExpDataBlok::NovyPopisCentroidu(const TVfkNovePcRec& npc) {
    TRow row = CommonRow();
    SetCoords(row, npc.P.X, npc.P.Y);
    Set(row, "TEXT_", npc.cislo);
    Set(row, "VELIKOST", npc.vel == 0 ? std::string("0") : VfkExpCoord(npc.vel));
    Set(row, "UHEL", VfkExpUhel(npc.Rot));
    Set(row, "PAR_ID", Int(npc.Id_Par));
    Set(row, "OPAR_TYPE", npc.OparT);
    Set(row, "VZTAZNY_BOD", Int(npc.uch));
    AddRow(row);
}

// Writes a row that has a parcel but no coordinates. The returned ID lets point rows be linked to
// it.
int64_t TVfkExpDataBlok::ProdluzSipku(int64_t parId) {
    TRow row = CommonRow();
    Set(row, "PAR_ID", Int(parId));
    Set(row, "OPAR_TYPE", "SPC");
    AddRow(row);
    return NovID;
}

// The kind selects the column linking the points to their owner. An unknown kind or fewer than two
// points writes nothing, and an empty param stands for "4".
void TVfkExpDataBlok::NovySbm(int32_t kind, const std::vector<TVfkPoint>& xy, std::string_view param, int64_t id) {
    const char* link = kind == 1 ? "OP_ID" : kind == 2 ? "DPM_ID" : kind == 3 ? "HBPEJ_ID" : nullptr;
    if (!link || xy.size() < 2)
        return;
    const std::string p = param.empty() ? std::string("4") : std::string(param);
    for (size_t i = 0; i < xy.size(); ++i) {
        TRow row = CommonRow();
        Set(row, "PORADOVE_CISLO_BODU", Int(int64_t(i) + 1));
        Set(row, link, Int(id));
        Set(row, "PARAMETRY_SPOJENI", p);
        SetCoords(row, xy[i].X, xy[i].Y);
        AddRow(row);
    }
}

// Writes a new parcel row and returns its ID. The number parts that are 0, Zdpaze and Poddeleni,
// leave their columns empty.
int64_t TVfkExpDataBlok::NovyCentroid(const TVfkExpCentroid& c, const TVfkExpArea& area, double X, double Y) {
    TRow row = CommonRow();
    Set(row, "KATUZE_KOD", Int(c.Katuze));
    const bool second = c.Flags40 && c.Flags10 && c.Zdpaze == 0;
    Set(row, "DRUH_CISLOVANI_PAR", Int(second ? 2 : c.DruhCislovani));
    Set(row, "KMENOVE_CISLO_PAR", Int(c.Kmen));
    if (c.Zdpaze != 0)
        Set(row, "ZDPAZE_KOD", Int(c.Zdpaze));
    if (c.Poddeleni != 0)
        Set(row, "PODDELENI_CISLA_PAR", Int(c.Poddeleni));
    Set(row, "PAR_TYPE", "PKN");
    // For these two codes 0 and 255 both mean no value and give an empty field.
    const auto code = [](int32_t v) { return v == 0 || v == 255 ? std::string() : Int(v); };
    Set(row, "DRUPOZ_KOD", code(area.Druh));
    Set(row, "ZPVYPA_KOD", code(area.Vyuz));
    Set(row, "ZPURVY_KOD", Int(area.Zpurvy));
    Set(row, "VYMERA_PARCELY", Fmt("%0.0f", area.Vymera));
    if (FOwn.LvPovoleno && area.LV > 0)
        Set(row, "TEL_ID", FOwn.LVToTel_ID(area.Katuze, area.LV));
    // A choice of 1 to 3 gives every new parcel the same sheet; otherwise the sheet is found from
    // the position.
    Set(row, "MAPLIS_KOD", FOwn.MapListKod >= 1 && FOwn.MapListKod <= 3 ? MapListPevny(FOwn.MapListKod)
                                                                         : FOwn.MapList2888({X, Y}));
    Set(row, "IDENT_BUD", "n");
    AddRow(row);
    return NovID;
}

// Writes the stored parcel rows of the query again with the new area and codes, under their old
// IDs. Returns the ID of the last row, or -1 when the query gives none or the table is not in the
// work database.
int64_t TVfkExpDataBlok::ModifyCentroidX(platform::TDbStatement& q, double partArea, const TVfkExpArea& area,
                                         double X, double Y) {
    int64_t id = -1;
    if (!IsOldTable)
        return id;
    while (q.Step()) {
        TRow row = ReadRow(q, nullptr);
        if (iPRI_KONT >= 0)
            row[static_cast<size_t>(iPRI_KONT)] = "3";
        if (iID >= 0)
            VfkValInt64(row[static_cast<size_t>(iID)], id);
        // A row with ZDPAZE_KOD filled has its three land codes emptied and keeps its stored area
        // and map sheet. Only other rows take the values from area.
        if (iZDPAZE_KOD >= 0 && !row[static_cast<size_t>(iZDPAZE_KOD)].empty()) {
            for (const char* col : {"DRUPOZ_KOD", "ZPURVY_KOD", "ZPVYPA_KOD"})
                Set(row, col, {});
        } else {
            Set(row, "VYMERA_PARCELY", Fmt("%0.0f", partArea > 0 ? partArea : area.Vymera));
            // The two codes differ here: a Druh of 0 or 255 leaves the stored DRUPOZ_KOD standing,
            // whereas a Vyuz of 0 or 255 empties ZPVYPA_KOD.
            if (area.Druh != 0 && area.Druh != 255)
                Set(row, "DRUPOZ_KOD", Int(area.Druh));
            Set(row, "ZPURVY_KOD", Int(area.Zpurvy));
            Set(row, "ZPVYPA_KOD", area.Vyuz == 0 || area.Vyuz == 255 ? std::string() : Int(area.Vyuz));
            const int32_t m = Col("MAPLIS_KOD");
            const std::string stored = m >= 0 ? row[static_cast<size_t>(m)] : std::string();
            if (FOwn.MapListKod >= 1 && FOwn.MapListKod <= 3) {
                // Choice 3 replaces only a sheet that is there.
                if (FOwn.MapListKod != 3 || !stored.empty())
                    Set(row, "MAPLIS_KOD", MapListPevny(FOwn.MapListKod));
            } else if (FOwn.MapList(stored).find("??? ") != std::string::npos) {
                Set(row, "MAPLIS_KOD", FOwn.MapList2888({X, Y}));
            }
        }
        if (FOwn.LvPovoleno && area.LV > 0)
            Set(row, "TEL_ID", FOwn.LVToTel_ID(area.Katuze, area.LV));
        Set(row, "IDENT_BUD", "n");
        AddRow(row);
    }
    return id;
}

// Writes the stored BDP row again with a new area if exactly one current row matches the parcel
// and the code. Returns 1 then, otherwise 0 with nothing written.
int32_t TVfkExpDataBlok::ModifyBonita(int32_t code, double area, int64_t parId) {
    if (!IsOldTable)
        return 0;
    char kod[16];
    // The code is compared as text of five digits with leading zeros: 1234 becomes "01234".
    // NovaBonita writes it in the same form.
    std::snprintf(kod, sizeof kod, "%-5.5d", code);
    platform::TDbStatement& q =
        FOwn.Query("SELECT * FROM BDP WHERE PAR_ID = ?1 AND BPEJ_KOD = ?2 AND STAV_DAT = 0");
    // The statement is shared between calls and may still stand on a row of the last one, as the
    // loop below can stop early. It must be reset before new values are bound.
    q.Reset();
    q.BindInt64(1, parId);
    q.BindText(2, kod);
    // A second row is enough to know that the match is not unique, so reading stops there.
    std::vector<TRow> rows;
    while (q.Step() && rows.size() < 2)
        rows.push_back(ReadRow(q, nullptr));
    if (rows.size() != 1)
        return 0;
    if (iPRI_KONT >= 0)
        rows[0][static_cast<size_t>(iPRI_KONT)] = "3";
    Set(rows[0], "VYMERA", Fmt("%0.0f", area));
    AddRow(rows[0]);
    return 1;
}

void TVfkExpDataBlok::NovaBonita(int32_t code, double area, int64_t parId) {
    ReqBlock("BDP", "VKF NovaBonita blok neni BDP !!");
    char kod[16];
    std::snprintf(kod, sizeof kod, "%-5.5d", code);
    TRow row = CommonRow();
    Set(row, "PAR_ID", Int(parId));
    Set(row, "VYMERA", Fmt("%0.0f", area));
    Set(row, "BPEJ_KOD", kod);
    AddRow(row);
}

void TVfkExpDataBlok::NovaOchrParcely(int32_t code, int64_t parId) {
    ReqBlock("RZO", "VKF Nova ochrana, blok neni RZO !!");
    TRow row = CommonRow();
    Set(row, "PAR_ID", Int(parId));
    Set(row, "ZPOCHR_KOD", Int(code));
    AddRow(row);
}

void TVfkExpDataBlok::AddZpmz(int32_t katuze, int32_t zpmz, int32_t coordSystem) {
    if (FName != "ZPMZ")
        return;
    // Starts from an empty row, not CommonRow, so it uses up no ID and sets none of the common
    // columns.
    TRow row(PolD.size());
    Set(row, "KATUZE_KOD", Int(katuze));
    Set(row, "CISLO_ZPMZ", Int(zpmz));
    Set(row, "STAV_ZPMZ", "2");
    Set(row, "TYPSOS_KOD", Int(coordSystem));
    AddRow(row);
}

// The statement must already stand on the point's row; there is no Step here.
void TVfkExpDataBlok::AddDanyBod(platform::TDbStatement& q, const TVfkExpBod& bod, int32_t kk, bool withPos) {
    TRow row = ReadRow(q, nullptr);
    AddDanyBodRow(row, bod, kk, withPos);
}

// Writes a stored point row with STAV_DAT "0". When the position row of a moved point is asked
// for, it becomes "2" and takes the new coordinates along with the drawing's area code and ZPMZ
// number.
void TVfkExpDataBlok::AddDanyBodRow(TRow& row, const TVfkExpBod& bod, int32_t kk, bool withPos) {
    if (iSTAV_DAT >= 0)
        row[static_cast<size_t>(iSTAV_DAT)] = "0";
    if (withPos && bod.ChangedPos) {
        if (iSTAV_DAT >= 0)
            row[static_cast<size_t>(iSTAV_DAT)] = "2";
        Set(row, "KATUZE_KOD_MER", Int(FOwn.Src.KatuzeKod));
        Set(row, "CISLO_ZPMZ_MER", Int(FOwn.Src.CisloZpmz));
        SetCoords(row, bod.PX, bod.PY);
    } else if (!withPos && kk != 0) {
        // The quality code only fills an empty field; a stored one is not overwritten.
        const int32_t c = Col("KODCHB_KOD");
        if (c >= 0 && row[static_cast<size_t>(c)].empty())
            row[static_cast<size_t>(c)] = Int(kk);
    }
    AddRow(row);
}

// Builds the row of a changed position from another stored row of the point, on which the
// statement must already stand. Only the first seven columns of this table are taken over, matched
// by name; the position and its origin come from bod and Src.
void TVfkExpDataBlok::CloneDanyPol(platform::TDbStatement& sobr, const TVfkExpBod& bod) {
    TRow row(PolD.size());
    const int n = sobr.ColumnCount();
    for (size_t c = 0; c < std::min<size_t>(7, PolD.size()); ++c)
        for (int k = 0; k < n; ++k)
            if (EqualNoCase(sobr.ColumnName(k), FColNames[c]) && !sobr.ColumnNull(k))
                row[c] = Trim(sobr.ColumnTextView(k));
    if (iSTAV_DAT >= 0)
        row[static_cast<size_t>(iSTAV_DAT)] = "2";
    SetCoords(row, bod.PX, bod.PY);
    Set(row, "KATUZE_KOD_MER", Int(FOwn.Src.KatuzeKod));
    Set(row, "CISLO_ZPMZ_MER", Int(FOwn.Src.CisloZpmz));
    AddRow(row);
}

// With cislo15, G3 = 12 and G4 = 34 give "120034", and G3 = 0 gives just "34". Otherwise G1 = 7,
// G2 = 12 and G3 = 34 give "700120034". katuze is set to 0 for numbers marked by a 9, which do not
// belong to an area.
std::string VfkUplneCislo(const TVfkExpBod& bod, bool cislo15, int32_t& katuze) {
    char buf[48];
    if (cislo15) {
        katuze = bod.G1 == 9 || bod.G2 == 9 ? 0 : bod.G1;
        if (bod.G3 != 0)
            std::snprintf(buf, sizeof buf, "%d%4.4d", bod.G3, bod.G4);
        else
            std::snprintf(buf, sizeof buf, "%d", bod.G4);
    } else {
        katuze = bod.G1 == 9 ? 0 : bod.KatuzeKod;
        std::snprintf(buf, sizeof buf, "%d%4.4d%4.4d", bod.G1, bod.G2, bod.G3);
    }
    return buf;
}

void TVfkExpDataBlok::SetPointNumber(TRow& row, const TVfkExpBod& bod) const {
    const bool c15 = FOwn.JeVfk2 == ss_qy15;
    int32_t ku = 0;
    Set(row, "UPLNE_CISLO", VfkUplneCislo(bod, c15, ku));
    // The same test by which VfkUplneCislo clears the area. It decides which of CISLO_ZPMZ and
    // CISLO_TL gets the middle part of the number; the other stays empty.
    const bool t9 = c15 ? bod.G1 == 9 || bod.G2 == 9 : bod.G1 == 9;
    const int32_t zpmz = c15 ? bod.G3 : bod.G2;
    Set(row, "KATUZE_KOD", ku == 0 ? std::string() : Int(ku));
    Set(row, "CISLO_ZPMZ", t9 ? std::string() : Int(zpmz));
    Set(row, "CISLO_TL", t9 ? Int(zpmz) : std::string());
    Set(row, "CISLO_BODU", Int(c15 ? bod.G4 : bod.G3));
}

// Prepares the row of a new point once per table. Returns false when that table has it already; id
// is valid either way, so further lines can refer to the point.
bool TVfkExpDataBlok::NovyBodRow(const TVfkExpBod& bod, bool spol, TRow& row, int64_t& id) {
    // The entry is shared by the SOBR and SPOL blocks, so both rows of a point carry one ID, made
    // by whichever block asks first. The two flags are separate because the rows are written
    // independently.
    TFExportVfkObj::TNovyBod& nb = FOwn.FNovCisla[FOwn.PointKey(bod)];
    bool& written = spol ? nb.Spol : nb.Sobr;
    if (nb.ID == 0)
        nb.ID = NewId();
    id = nb.ID;
    if (written)
        return false;
    written = true;
    const int8_t kk = spol ? bod.K_P : bod.K_O;
    row.assign(PolD.size(), {});
    Set(row, "ID", Int(id));
    Set(row, "STAV_DAT", "2");
    SetPointNumber(row, bod);
    SetCoords(row, spol ? bod.PX : bod.X, spol ? bod.PY : bod.Y);
    Set(row, "KODCHB_KOD", kk < 0 ? std::string() : Int(kk));
    return true;
}

int64_t TVfkExpDataBlok::AddNovyBod_O(const TVfkExpBod& bod) {
    if (!bod.HasNumber)
        return -1;
    TRow row;
    int64_t id = 0;
    if (NovyBodRow(bod, false, row, id))
        AddRow(row);
    return id;
}

// Returns -1 and writes nothing for a point without a number, a position or a K_P. storedSpol may
// be null; otherwise it must be bound but not yet stepped, as the first Step is made here.
int64_t TVfkExpDataBlok::AddNovyBod_P(const TVfkExpBod& bod, platform::TDbStatement* storedSpol) {
    if (!bod.HasNumber || bod.K_P == 0 || !bod.HasPos)
        return -1;
    TRow row;
    int64_t id = 0;
    if (!NovyBodRow(bod, true, row, id))
        return id;
    // The drawing's own area code and ZPMZ number apply unless the point has changed position and
    // a stored row is found. Then the values of that row are kept.
    std::string ku = Int(FOwn.Src.KatuzeKod), zpmz = Int(FOwn.Src.CisloZpmz);
    if (bod.ChangedPos && storedSpol && storedSpol->Step()) {
        for (int k = 0; k < storedSpol->ColumnCount(); ++k) {
            if (storedSpol->ColumnName(k) == "KATUZE_KOD_MER")
                ku = Trim(storedSpol->ColumnTextView(k));
            else if (storedSpol->ColumnName(k) == "CISLO_ZPMZ_MER")
                zpmz = Trim(storedSpol->ColumnTextView(k));
        }
    }
    Set(row, "KATUZE_KOD_MER", ku);
    Set(row, "CISLO_ZPMZ_MER", zpmz);
    AddRow(row);
    return id;
}

} // namespace tarvo
