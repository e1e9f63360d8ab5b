/*
 * Keeps rows in a record table searched by point code, and turns them into description text and
 * back. Reading goes line by line, carrying the current section, the library opened last and the
 * scale, and fills only rows whose code is already in the table. So the table must be filled with
 * Add before ReadKdd, and within the text the library line must precede the rows that are to be
 * switched on. Writing formats the rows in table order under the same section names.
 */
#include "dgn/source/KodToCell.h"

#include "dgn/model/DgnObjN_Cells.h"
#include "foundation/DMemRec.h"
#include "foundation/DStream_TxFile.h"
#include "foundation/DSysUtil_Compare.h"
#include "foundation/DSysUtil_Numbers.h" // ValFloatComma
#include "foundation/DSysUtil_Text.h"    // TrimA
#include "foundation/SIGLIB_CodePage.h"
#include "platform/Files.h"
#include "platform/Format.h"
#include "platform/Path.h"
#include "platform/Utf8.h"

#include <algorithm>
#include <charconv>
#include <vector>

namespace tarvo {

namespace {

constexpr int32_t Growth = 64;

std::string UpperAnsi(std::string_view s) {
    return Utf8ToAnsi(platform::UpperCaseUtf8(AnsiToUtf8(s)));
}

// Split at ';', every field trimmed and upper-cased.
std::vector<std::string> Fields(std::string_view v) {
    // There is at least one field, even for an empty text, and empty fields keep their place:
    // "A;;3" gives "A", "" and "3".
    std::vector<std::string> out;
    size_t at = 0;
    while (true) {
        const size_t end = v.find(';', at);
        out.push_back(UpperAnsi(TrimA(v.substr(at, end == std::string_view::npos ? v.npos : end - at))));
        if (end == std::string_view::npos)
            return out;
        at = end + 1;
    }
}

// A whole number stored as a byte; what is not a number gives 0.
uint8_t ByteOf(const std::string& s) {
    int64_t v = 0;
    const auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // The whole text must be used up, so "12a" gives 0. Only the low eight bits are kept: 300
    // becomes 44.
    return ec == std::errc() && p == s.data() + s.size() ? static_cast<uint8_t>(v) : 0;
}

// A decimal number with ',' or '.'; what is not a number gives 1.
double FactorOf(const std::string& s) {
    double x = 0;
    int32_t code = 0;
    ValFloatComma(s, x, code);
    return s.empty() || code != 0 ? 1 : x;
}

// A line may leave out its last fields: a missing one reads as empty, which ByteOf turns into 0
// and FactorOf into 1.
std::string Field(const std::vector<std::string>& f, size_t i) {
    return i < f.size() ? f[i] : std::string();
}

// The library as named, else under its name in the description's folder; empty when neither is.
std::string LocateLibrary(const std::string& Named, const std::string& Description) {
    if (platform::FileExists(Named))
        return Named;
    std::string name = Named;
    // Backslashes become slashes so that the file name can be split off: "C:\lib\a.cel" is then
    // looked for as "a.cel" beside the description.
    std::replace(name.begin(), name.end(), '\\', '/');
    const std::string here = platform::ExtractFilePath(Description) + platform::ExtractFileName(name);
    return platform::FileExists(here) ? here : std::string();
}

enum class TSection : uint8_t { None, LibCel, KodCel };

} // namespace

// The search compares from the start of the record, so k must stay the first member of
// TKodyZapMap; Add and Find pass a bare code, not a whole row.
TKodCellTable::TKodCellTable() : MKody(std::make_unique<TMemRec>(sizeof(TKodyZapMap), 0, Growth)) {
    MKody->SetComp(MethodComp(CompareObjOrStock(), &TCompareObject::CompTextS));
}

TKodCellTable::~TKodCellTable() = default;

int32_t TKodCellTable::Count() const {
    return MKody->Count();
}

// Returns a copy; a change takes effect only when it is handed back through SetRow.
TKodyZapMap TKodCellTable::Row(int32_t Index) const {
    TKodyZapMap r;
    MKody->ReadRec(&r, Index);
    return r;
}

void TKodCellTable::SetRow(int32_t Index, const TKodyZapMap& Row) {
    // The code is the key: only the other fields change.
    if (auto* p = static_cast<TKodyZapMap*>(MKody->GetRecPtr(Index))) {
        // Overwriting the code in place could break the order that the binary search relies on.
        const auto k = p->k;
        *p = Row;
        p->k = k;
    }
}

void TKodCellTable::Add(const TKodyZapMap& Row) {
    if (MKody->BinSearch(&Row.k))
        return;
    MKody->AppendRecord(&Row);
    MKody->Post();
}

int32_t TKodCellTable::Find(const std::string& Code) const {
    const auto key = TShortString<23>::Of(Code);
    // FindInd is asked only after a successful search, whose position it gives.
    return MKody->BinSearch(&key) ? MKody->FindInd() : -1;
}

void TKodCellTable::Clear() {
    MKody->Clear();
}

// Stopping at a library that was not found leaves Finished false and Scale at 1, but the rows are
// already switched off and those read so far keep their new values.
TKddRead ReadKdd(const std::string& FileName, TKodCellTable& Table, const TKddFindLibrary& FindLibrary) {
    for (int32_t i = 0; i < Table.Count(); ++i) {
        TKodyZapMap r = Table.Row(i);
        r.zapnut = false;
        Table.SetRow(i, r);
    }
    TKddRead result;
    double scale = 1;
    std::unique_ptr<TDgnCells> lib;
    auto f = TxFile::openR(FileName);
    TSection section = TSection::None;
    while (!f->eof()) {
        const std::string line = TrimA(f->ReadlnA());
        // This also skips the "#Kod=" heading line that KddText writes.
        if (line.empty() || line[0] == ';' || line[0] == '#')
            continue;
        if (line[0] == '[') {
            const std::string name = UpperAnsi(TrimA(line.substr(0, line.find(';'))));
            // An unknown section becomes None, so its lines are read and ignored until the next
            // heading.
            section = name == "[LIBCEL]"   ? TSection::LibCel
                      : name == "[KODCEL]" ? TSection::KodCel
                                           : TSection::None;
            continue;
        }
        const size_t eq = line.find('=');
        // Without '=' the whole line is the key and the value is empty.
        const std::string key = UpperAnsi(TrimA(line.substr(0, eq)));
        const std::string value = eq == std::string::npos ? std::string() : line.substr(eq + 1);
        const std::vector<std::string> fields = Fields(value);
        if (section == TSection::LibCel && key == "FILE") {
            // The name keeps its letter case: file names are case-sensitive here.
            const std::string named = AnsiToUtf8(TrimA(value.substr(0, value.find(';'))));
            std::string found = LocateLibrary(named, FileName);
            if (found.empty()) {
                // A missing callback counts the same as a user who chose nothing.
                const std::optional<std::string> chosen = FindLibrary ? FindLibrary(named) : std::nullopt;
                if (!chosen || chosen->empty())
                    return result;
                found = *chosen;
            }
            result.Library = found;
            // A later File line replaces the library for the rows that follow; rows already read
            // keep their state.
            lib = std::make_unique<TDgnCells>(found);
        } else if (section == TSection::LibCel && key == "SCALE") {
            scale = FactorOf(Field(fields, 0));
        } else if (section == TSection::KodCel) {
            // The key is cut to the 23 characters that k holds. A code the table lacks is passed
            // over, not added.
            const int32_t i = Table.Find(key.substr(0, 23));
            if (i < 0)
                continue;
            // For example "P1=tree;5;0;2;3;0,5" sets cell TREE, lvl 5, styl 0, sila 2, barva 3 and
            // scale 0.5.
            TKodyZapMap r = Table.Row(i);
            r.znb.Assign(Field(fields, 0).substr(0, 10));
            r.lvl = ByteOf(Field(fields, 1));
            r.styl = ByteOf(Field(fields, 2));
            r.sila = ByteOf(Field(fields, 3));
            r.barva = ByteOf(Field(fields, 4));
            r.scale = static_cast<float>(FactorOf(Field(fields, 5)));
            // With no library opened yet the row stays off, whatever cell it names.
            r.zapnut = lib && lib->FindCell(r.znb.Str());
            Table.SetRow(i, r);
        }
    }
    result.Finished = true;
    result.Scale = scale;
    return result;
}

std::string KddText(const std::string& Library, double Scale, const TKodCellTable& Table, bool OnlyOn) {
    std::string s = "[LibCel]\r\nFile=" + Utf8ToAnsi(Library) + "\r\n" +
                    platform::Format("Scale=%0.4f", {Scale}) +
                    "\r\n[KodCel]\r\n#Kod=Cell;Lvl;Styl;Sila;Barva;Velikost\r\n";
    for (int32_t i = 0; i < Table.Count(); ++i) {
        const TKodyZapMap r = Table.Row(i);
        if (OnlyOn && !r.zapnut)
            continue;
        // The format's texts are UTF-8 to it; the row's bytes pass through unchanged.
        s += platform::Format("%s=%s;%d;%d;%d;%d;%0.3f", {r.k.Str(), r.znb.Str(), int(r.lvl), int(r.styl),
                                                          int(r.sila), int(r.barva), double(r.scale)}) +
             "\r\n";
    }
    return s;
}

void WriteKdd(const std::string& FileName, const std::string& Library, double Scale,
              const TKodCellTable& Table, bool OnlyOn) {
    platform::WriteFileAtomic(FileName, KddText(Library, Scale, Table, OnlyOn));
}

} // namespace tarvo
