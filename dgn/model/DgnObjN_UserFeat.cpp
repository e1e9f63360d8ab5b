// The user feature table: for every distinct feature of the drawing the appearance the user wants,
// whether it is shown, a name and a hint; built from the drawing, saved to and read from text files.
#include "dgn/model/DgnObjN.h"

#include "dgn/v7/DgnObjN_Encoding.h"
#include "foundation/DMemRec.h"
#include "foundation/DStream.h"
#include "foundation/DStream_TxFile.h"
#include "foundation/DSysUtil_Text.h" // TrimA, StrToRad50Words
#include "platform/Format.h"

#include <charconv>
#include <cstring>

namespace tarvo {

namespace {

// The leading # makes ReadFeatLines skip this line when a saved table is read back.
constexpr std::string_view UFeatHeader =
    "#;Lv;Col;W;St   ;F;FCo;Cell  ;Stat;T;Lv;Col;W;St   ;F;Fco;Cell  ;Name               ;Hint";

// Features compare as raw bytes, so two are equal only if every byte of the record agrees. The
// table holds whole TUserFeatRec records but is searched with a bare feature, which needs Vyk to
// stay the first member.
CompareType CompVyk(const void* P1, const void* P2) {
    const int r = std::memcmp(P1, P2, sizeof(TDgnElFeatRec));
    return r < 0 ? -1 : r > 0 ? 1 : 0;
}

std::unique_ptr<TMemRec> NewFeatTable() {
    auto t = std::make_unique<TMemRec>(sizeof(TUserFeatRec), 0, 64);
    t->SetComp(CompVyk);
    return t;
}

// Byte 0 holds the length and the text follows it. The length is capped at N - 1 so that a larger
// value cannot read beyond the array.
template <size_t N> std::string ShortStr(const std::array<uint8_t, N>& s) {
    return std::string(reinterpret_cast<const char*>(s.data() + 1), std::min<size_t>(s[0], N - 1));
}

// The whole array is cleared first, so the bytes behind a short text are zero; a text longer than
// N - 1 bytes is cut.
template <size_t N> void SetShortStr(std::array<uint8_t, N>& s, std::string_view v) {
    s.fill(0);
    s[0] = static_cast<uint8_t>(std::min(v.size(), N - 1));
    std::memcpy(s.data() + 1, v.data(), s[0]);
}

std::string CellName(const TDgnElFeatRec& f) {
    return Rad50ToStr(f.Cell[0]) + Rad50ToStr(f.Cell[1]);
}

std::string FeatFields(const TDgnElFeatRec& f) {
    std::string s = platform::Format("%d;%2d;%3d;%d;%5d;%d;%3d;", {f.Typ, f.Lvl, f.Col, f.Sil, f.Styl,
                                                                    f.FillTyp, f.FillCol});
    // The cell column is six wide whichever case applies: a name for type 0, a number for type 1,
    // blanks for the rest.
    if (f.Typ == 0)
        s += CellName(f);
    else if (f.Typ == 1)
        s += platform::Format("%6d", {f.Cell[0]});
    else
        s += "      ";
    return s;
}

// Empty fields are kept, since the parsers go by position and by the exact count: "a;;b" gives
// three fields, and a trailing semicolon adds an empty last one.
std::vector<std::string> SplitFields(const std::string& line) {
    std::vector<std::string> f;
    size_t start = 0;
    while (true) {
        const size_t p = line.find(';', start);
        f.push_back(TrimA(std::string_view(line).substr(start, p == std::string::npos ? p : p - start)));
        if (p == std::string::npos)
            return f;
        start = p + 1;
    }
}

// A whole field as an integer (0 when empty); false when it is not one.
bool FieldInt(const std::string& s, int32_t& v) {
    v = 0;
    if (s.empty())
        return true;
    // std::from_chars does not accept a plus sign, so a leading one is stepped over.
    const char* b = s.data() + (s[0] == '+' ? 1 : 0);
    const auto r = std::from_chars(b, s.data() + s.size(), v);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// As much of the field as reads as a number in the base.
int32_t FieldPrefix(const std::string& s, int base) {
    // Without leading digits the result stays 0. "12ab" reads as 12 in base 10, but as 0x12AB in
    // base 16.
    int32_t v = 0;
    std::from_chars(s.data(), s.data() + s.size(), v, base);
    return v;
}

// Typ, Lvl, Col, Sil, Styl (and with fill FillTyp, FillCol) from consecutive fields.
bool ReadFeat(const std::vector<std::string>& f, size_t at, bool fill, TDgnElFeatRec& r) {
    // Without fill the last two values stay 0, so FillTyp and FillCol are cleared. The caller must
    // have checked that the fields from at onwards exist.
    int32_t v[7] = {};
    const size_t n = fill ? 7 : 5;
    for (size_t i = 0; i < n; ++i)
        if (!FieldInt(f[at + i], v[i]))
            return false;
    r.Typ = static_cast<uint8_t>(v[0]);
    r.Lvl = static_cast<uint8_t>(v[1]);
    r.Col = static_cast<uint8_t>(v[2]);
    r.Sil = static_cast<uint8_t>(v[3]);
    r.Styl = static_cast<uint16_t>(v[4]);
    r.FillTyp = static_cast<uint8_t>(v[5]);
    r.FillCol = static_cast<uint8_t>(v[6]);
    return true;
}

void SetCellName(TDgnElFeatRec& r, const std::string& name) {
    // A Radix-50 word packs three characters, so six characters fill the two words of Cell.
    const std::vector<uint16_t> w = StrToRad50Words(name.substr(0, 6), 2);
    r.Cell = {w[0], w[1]};
}

void SetCellNumber(TDgnElFeatRec& r, const std::string& s) {
    const auto v = static_cast<uint32_t>(FieldPrefix(s, 10));
    // The low word comes first: 70000 is stored as {4464, 1}.
    r.Cell = {static_cast<uint16_t>(v), static_cast<uint16_t>(v >> 16)};
}

void SetNameHint(TUserFeatRec& r, const std::string& name, const std::string& hint) {
    SetShortStr(r.Name, name.substr(0, 21).substr(0, 19));
    SetShortStr(r.Hint, hint.substr(0, 79));
}

// One line of a user feature file (18 or 19 fields).
bool ParseUserFeatLine(const std::vector<std::string>& f, TUserFeatRec& r) {
    if (f.size() != 18 && f.size() != 19)
        return false;
    if (!ReadFeat(f, 0, true, r.Vyk) || !ReadFeat(f, 9, true, r.Uzi))
        return false;
    // The type of Vyk decides how both cell fields are read, that of Uzi included; for other types
    // Cell is left as it was.
    for (auto [rec, field] : {std::pair{&r.Vyk, 7}, std::pair{&r.Uzi, 16}}) {
        if (r.Vyk.Typ == 0)
            SetCellName(*rec, f[field]);
        else if (r.Vyk.Typ == 1)
            SetCellNumber(*rec, f[field]);
    }
    // The state is hexadecimal here because UserFeatToStream writes it with %X; ParseFeaTxtLine
    // reads a decimal one.
    r.Stat = FieldPrefix(f[8], 16);
    SetNameHint(r, f[17], f.size() == 19 ? f[18] : std::string());
    return true;
}

// One line of a feature text file (12 or 22 fields).
bool ParseFeaTxtLine(const std::vector<std::string>& f, TUserFeatRec& r) {
    if (f.size() != 12 && f.size() != 22)
        return false;
    if (!ReadFeat(f, 3, false, r.Vyk))
        return false;
    SetCellNumber(r.Vyk, f[8]);
    // A name takes precedence over the number just stored, as both go into the same Cell words.
    if (!f[11].empty())
        SetCellName(r.Vyk, f[11]);
    SetNameHint(r, f[1], f[2]);
    // The short form describes only the drawing's feature, so the wanted appearance starts equal
    // to it and Stat keeps the value it came with.
    if (f.size() == 12) {
        r.Uzi = r.Vyk;
        return true;
    }
    r.Stat = FieldPrefix(f[12], 10);
    if (!ReadFeat(f, 13, false, r.Uzi))
        return false;
    SetCellNumber(r.Uzi, f[18]);
    if (!f[21].empty())
        SetCellName(r.Uzi, f[21]);
    return true;
}

// The data lines of the file's object section into a new table.
std::unique_ptr<TMemRec> ReadFeatLines(TxFile& f, bool(*parse)(const std::vector<std::string>&, TUserFeatRec&)) {
    auto t = NewFeatTable();
    // Starting in the object section lets a file without any section heads be read as plain data
    // lines.
    int32_t section = 2;
    while (true) {
        const std::string line = TrimA(f.ReadlnA());
        // The text is tested together with the end of file, so a last line without a line end is
        // still parsed.
        if (f.eof() && line.empty())
            break;
        if (line.empty() || line[0] == '#')
            continue;
        if (line[0] == '[') {
            std::string name;
            // The name is cut before the closing bracket and raised to capitals, so "[Objekty]" is
            // compared as "[OBJEKTY". Lines under any other head are passed over.
            for (char c : line.substr(0, line.find(']')))
                name += static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
            section = name == "[INIT" ? 1 : name == "[OBJEKTY" ? 2 : 0;
            continue;
        }
        // A fresh record for each line keeps values from a rejected one out of the next. Lines
        // that do not parse are dropped without ending the read.
        TUserFeatRec r;
        if (section == 2 && parse(SplitFields(line), r)) {
            t->AppendRecord(&r);
            t->Post();
        }
    }
    return t;
}

} // namespace

std::string UserFeatName(const TUserFeatRec& r) {
    return ShortStr(r.Name);
}

std::string UserFeatHint(const TUserFeatRec& r) {
    return ShortStr(r.Hint);
}

void SetUserFeatNameHint(TUserFeatRec& r, const std::string& name, const std::string& hint) {
    SetNameHint(r, name, hint);
}

std::string UserFeatCellName(const TDgnElFeatRec& f) {
    return CellName(f);
}

// Rebuilds the table from nothing, so earlier edits are lost. JeUserFeat is off while AnalFeature
// runs the callback and comes on only if at least one record was entered.
void TDgnObj::InitUserFeat() {
    UserFeat = NewFeatTable();
    JeUserFeat = false;
    AnalFeature([](TDgnObj& d) {
        TUserFeatRec r = d.Elem.FeatRec;
        if (r.Vyk.Typ > 2)
            return;
        // The wanted appearance starts as the one found, so a new table changes nothing until it
        // is edited or loaded over.
        r.Uzi = r.Vyk;
        r.Stat = 1;
        if (r.Vyk.Typ == 0)
            SetShortStr(r.Hint, d.ElemCellName(d.Elem));
        d.UserFeat->AppendRecord(&r);
        d.UserFeat->Post();
    });
    JeUserFeat = UserFeat->Count() > 0;
}

void TDgnObj::UserFeatToStream(platform::TStream& st) {
    std::string s = "[OBJEKTY]\r\n" + std::string(UFeatHeader) + "\r\n";
    // Without a table the output is just the section head and the column line.
    const int32_t n = UserFeat ? UserFeat->Count() : 0;
    for (int32_t i = 0; i < n; ++i) {
        TUserFeatRec r;
        UserFeat->ReadRec(&r, i);
        s += FeatFields(r.Vyk) + platform::Format(";%4X;", {r.Stat}) + FeatFields(r.Uzi) +
             platform::Format(";%-19s;%s", {ShortStr(r.Name), ShortStr(r.Hint)}) + "\r\n";
    }
    st.Write(s.data(), static_cast<int32_t>(s.size()));
}

void TDgnObj::UserFeatToFile(const std::string& jm) {
    TEMemoryStream m("", fmCreate);
    UserFeatToStream(m);
    m.SaveToFile(jm);
}

int32_t TDgnObj::UserFeatFromStream(TxFile& f) {
    const std::unique_ptr<TMemRec> t = ReadFeatLines(f, ParseUserFeatLine);
    return LoadFromUFeat(t.get());
}

int32_t TDgnObj::UserFeatFromFile(const std::string& jm) {
    const std::unique_ptr<TxFile> f = TxFile::openR(jm);
    return UserFeatFromStream(*f);
}

std::unique_ptr<TMemRec> TDgnObj::InitUFeat(const std::string& jm) {
    const std::unique_ptr<TxFile> f = TxFile::openR(jm);
    return ReadFeatLines(*f, ParseFeaTxtLine);
}

// Lays read settings over the drawing's own table. Records of UFeat that match no feature of the
// drawing are ignored, and the result counts replaced records, not lines read. With either table
// absent it is 0.
int32_t TDgnObj::LoadFromUFeat(TMemRec* UFeat) {
    if (!UFeat || !UserFeat)
        return 0;
    int32_t replaced = 0;
    const int32_t n = UserFeat->Count();
    for (int32_t i = 0; i < n; ++i) {
        auto* r = static_cast<TUserFeatRec*>(UserFeat->GetRecPtr(i));
        if (UFeat->GotoKey(&r->Vyk)) {
            // The record can be overwritten in place because its key, Vyk, equals the one found,
            // so the order of UserFeat still holds.
            UFeat->GetData(r);
            ++replaced;
        }
    }
    return replaced;
}

int32_t TDgnObj::LoadFromFeaTxt(const std::string& jm) {
    const std::unique_ptr<TMemRec> t = InitUFeat(jm);
    return LoadFromUFeat(t.get());
}

} // namespace tarvo
