#include "dgn/tools/Db4Creat.h"

#include "foundation/DMemRec.h"
#include "foundation/DSysUtil_Text.h"
#include "foundation/DbfUtil_Lines.h"
#include "platform/Format.h"
#include "platform/Path.h"
#include "platform/Utf8.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace tarvo {

const std::array<TDb4Language, 4> Db4Languages = {{
    {"dBASE cp 852", 0x1F},
    {"dBASE cp 867", 0x20},
    {"ascii ANSI", 0x57},
    {"WEurope ANSI", 0x58},
}};

int32_t Db4LanguageOf(uint8_t LangDriver) {
    for (size_t i = 0; i < Db4Languages.size(); ++i)
        if (Db4Languages[i].Byte == LangDriver)
            return static_cast<int32_t>(i);
    return 0;
}

namespace {

bool IsNumberType(char t) {
    return t == 'F' || t == 'N';
}

// The width a type sets by itself; empty for the types whose width is typed.
std::string FixedWidth(char t) {
    switch (t) {
    case 'D':
        return "8";
    case 'L':
        return "1";
    case 'M':
        return "10";
    default:
        return {};
    }
}

std::vector<std::string> Blanks(std::string_view line) {
    std::vector<std::string> parts;
    std::istringstream in{std::string(line)};
    for (std::string t; in >> t;)
        parts.push_back(t);
    return parts;
}

// The trimmed, non-blank lines of each section of a structure file, by upper-cased section name.
struct TCrtSections {
    std::vector<std::string> Table, Mdx, Index;

    explicit TCrtSections(std::string_view text) {
        std::vector<std::string>* into = nullptr;
        size_t pos = 0;
        while (pos < text.size()) {
            size_t end = text.find_first_of("\r\n", pos);
            if (end == std::string_view::npos)
                end = text.size();
            const std::string line = TrimA(text.substr(pos, end - pos));
            pos = end + 1;
            if (line.starts_with('[')) {
                const std::string name = DescriptionSection(line);
                into = name == "TABLE" ? &Table : name == "MDX" ? &Mdx : name == "INDEX" ? &Index : nullptr;
            } else if (into && !line.empty())
                into->push_back(line);
        }
    }
};

} // namespace

void TDb4Create::AddDef(std::string_view Name, char Type, std::string_view Length, std::string_view Decimals) {
    if (nDef() >= MaxDefs)
        return;
    TDb4FieldRec r;
    r.FieldName.Assign(Name.substr(0, 10));
    r.FieldType.Assign(std::string_view(&Type, Type ? 1 : 0));
    r.FieldLength.Assign(Length);
    r.Decimals.Assign(Decimals);
    fd.push_back(r);
}

void TDb4Create::AddTag(std::string_view Tag, std::string_view Expr) {
    TDb4MdxDefRec def;
    def.SetTag(Tag);
    def.SetExpr(Expr);
    md.push_back(def);
}

void TDb4Create::Clear() {
    fd.clear();
    md.clear();
}

char TDb4Create::TypeOf(int32_t Row) const {
    const TDb4FieldRec& r = fd[static_cast<size_t>(Row)];
    return r.FieldType.Len ? r.FieldType.Chars[0] : 0;
}

std::string TDb4Create::Cell(int32_t Row, int32_t Col) const {
    if (Row < 0 || Row >= nDef())
        return {};
    const TDb4FieldRec& r = fd[static_cast<size_t>(Row)];
    switch (Col) {
    case scName:
        return r.FieldName.Str();
    case scType:
        return r.FieldType.Str();
    case scWidth:
        return r.FieldLength.Str();
    default:
        return r.Decimals.Str();
    }
}

void TDb4Create::SetCell(int32_t Row, int32_t Col, std::string_view Text) {
    if (Row < 0 || Row >= nDef())
        return;
    TDb4FieldRec& r = fd[static_cast<size_t>(Row)];
    switch (Col) {
    case scName:
        r.FieldName.Assign(Text.substr(0, 10));
        break;
    case scType:
        SetType(Row, Text.empty() ? 0 : Text[0]);
        break;
    case scWidth:
        r.FieldLength.Assign(Text);
        break;
    default:
        r.Decimals.Assign(Text);
    }
}

void TDb4Create::SetType(int32_t Row, char Type) {
    if (Row < 0 || Row >= nDef() || Type == TypeOf(Row))
        return;
    TDb4FieldRec& r = fd[static_cast<size_t>(Row)];
    r.FieldType.Assign(std::string_view(&Type, Type ? 1 : 0));
    r.FieldLength.Assign(FixedWidth(Type));
    r.Decimals.Assign("");
}

bool TDb4Create::Editable(int32_t Row, int32_t Col) const {
    if (Row < 0 || Row >= nDef())
        return false;
    const char t = TypeOf(Row);
    switch (Col) {
    case scName:
    case scType:
        return true;
    case scWidth:
        return t == 'C' || IsNumberType(t);
    default:
        return IsNumberType(t);
    }
}

int32_t TDb4Create::MaxLength(int32_t Row, int32_t Col) const {
    switch (Col) {
    case scName:
        return 10;
    case scType:
        return 1;
    case scWidth:
        return Row >= 0 && Row < nDef() && TypeOf(Row) == 'C' ? 3 : 2;
    default:
        return 2;
    }
}

char TDb4Create::KeyChar(int32_t Row, int32_t Col, int32_t Pos, char c) const {
    const char u = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    const bool letter = u >= 'A' && u <= 'Z';
    const bool digit = c >= '0' && c <= '9';
    if (!Editable(Row, Col))
        return 0;
    switch (Col) {
    case scName:
        return letter || (Pos > 0 && (digit || c == '_')) ? u : 0;
    case scType:
        return u != 0 && std::string_view("CDFLMN").find(u) != std::string_view::npos ? u : 0;
    case scWidth:
        return digit && (Pos > 0 || c != '0') ? c : 0;
    default:
        return digit ? c : 0;
    }
}

std::string TDb4Create::Hint(int32_t Row, int32_t Col) const {
    const char t = Row >= 0 && Row < nDef() ? TypeOf(Row) : 0;
    switch (Col) {
    case scName:
        return "Název pole má maximálně 10 znaků a začíná pismenem. Používejte pouze A-Z,0-9,nebo _.";
    case scType:
        return "Pravé tlačítko myši nebo mezerník vyvolá nabídku typu pole.";
    case scWidth:
        if (t == 0)
            return "Chybí typ pole";
        if (t == 'C')
            return "Zadejte šířku pole 1 až 254";
        return IsNumberType(t) ? "Zadejte šířku pole 1 až 20" : "Šířka je dána typem pole";
    default:
        if (t == 0)
            return "Chybí typ pole";
        return IsNumberType(t) ? "Počet desetinných míst 0 až šířka - 2" : "";
    }
}

const std::vector<TTypeMenuItem>& TDb4Create::TypeMenu() const {
    static const std::vector<TTypeMenuItem> items = {
        {"&C  text", "", "C"},  {"&F číslo", "", "F"}, {"&N číslo", "", "N"},
        {"&D datum", "", "D"}, {"&L ano\\ne", "", "L"}, {"&M memo", "", "M"},
    };
    return items;
}

TCellPos TDb4Create::EnterNext(int32_t Row, int32_t Col) const {
    const char t = Row >= 0 && Row < nDef() ? TypeOf(Row) : 0;
    const bool fixed = t == 'D' || t == 'L' || t == 'M';
    switch (Col) {
    case scName:
        return {Row, scType};
    case scType:
        return fixed ? TCellPos{Row + 1, scName} : TCellPos{Row, scWidth};
    case scWidth:
        return fixed || t == 'C' ? TCellPos{Row + 1, scName} : TCellPos{Row, scDecimals};
    default:
        return {Row + 1, scName};
    }
}

bool TDb4Create::Validate() {
    if (!DropTrailingEmpty())
        return false;
    for (int32_t i = 0; i < nDef(); ++i) {
        const std::string name = Cell(i, scName);
        if (name.empty())
            return Fail(i, scName, "Chybí jméno pole");
        for (int32_t j = i - 1; j >= 0; --j)
            if (Cell(j, scName) == name)
                return Fail(i, scName, DuplicateNamesText(name, j + 1, i + 1));
        const char t = TypeOf(i);
        if (t == 0 || std::string_view("CDFLMN").find(t) == std::string_view::npos)
            return Fail(i, scType, "Chybí typ pole");
        if (t != 'C' && !IsNumberType(t))
            continue;
        int32_t width = 0;
        if (!CellNumber(Cell(i, scWidth), width))
            return Fail(i, scWidth, "Chybná hodnota");
        if (t == 'C') {
            if (width < 1 || width > 254)
                return Fail(i, scWidth, "Chybná šířka pole 1 až 254");
            continue;
        }
        if (width < 1 || width > 20)
            return Fail(i, scWidth, "Chybná šířka pole 1 až 20");
        int32_t decimals = 0;
        const std::string dec = Cell(i, scDecimals);
        if (!dec.empty() && !CellNumber(dec, decimals))
            return Fail(i, scDecimals, "Chybná hodnota");
        if (decimals > width - 2)
            return Fail(i, scDecimals, platform::Format("Chybný počet desetinných míst 0 až %d", {width - 2}));
    }
    return true;
}

void TDb4Create::InsertEmpty(int32_t Row) {
    if (nDef() < MaxDefs)
        fd.insert(fd.begin() + std::clamp(Row, 0, nDef()), TDb4FieldRec());
}

void TDb4Create::Remove(int32_t Row) {
    fd.erase(fd.begin() + Row);
}

void TDb4Create::Exchange(int32_t A, int32_t B) {
    if (A >= 0 && B >= 0 && A < nDef() && B < nDef())
        std::swap(fd[static_cast<size_t>(A)], fd[static_cast<size_t>(B)]);
}

void TDb4Create::FillStruct(TXbaseStruct& S) const {
    S.Clear();
    uint32_t offset = 1;
    for (int32_t i = 0; i < nDef(); ++i) {
        auto f = std::make_unique<TXFieldStruct>();
        int32_t width = 0, decimals = 0;
        CellNumber(Cell(i, scWidth), width);
        CellNumber(Cell(i, scDecimals), decimals);
        platform::SetDbfDescName(f->desc, Cell(i, scName));
        f->desc.FieldType = TypeOf(i);
        f->desc.FieldLength = static_cast<uint8_t>(width);
        f->desc.Decimals = static_cast<uint8_t>(decimals);
        f->desc.Address = static_cast<uint16_t>(offset);
        offset += static_cast<uint32_t>(width);
        S.JeMemo = S.JeMemo || f->desc.FieldType == 'M';
        S.Add(std::move(f));
    }
    S.NumFields = S.Count();
    S.Header.RecordLen = static_cast<uint16_t>(offset);
    S.Header.HeaderLen = static_cast<uint16_t>(32 * S.Count() + 33);
    for (const TDb4MdxDefRec& def : md)
        S.mdxdef->AppendRecord(&def);
    S.mdxdef->Post();
}

void TDb4Create::SaveTable(const std::string& FileName, uint8_t LangDriver) const {
    TXbaseStruct s;
    FillStruct(s);
    s.WriteDbf(FileName, LangDriver);
    if (md.empty())
        return;
    // The dBASE layer keeps its indexes in memory: a tag is checked by building it over the table.
    const platform::TDbfTable table(FileName);
    for (const TDb4MdxDefRec& def : md)
        platform::DbfIndexOrder(table, def.Expr(), IndexOptionsOf(def));
}

uint8_t TDb4Create::TakeOver(const std::string& FileName) {
    const platform::TDbfStructure s = platform::ReadDbfStructure(FileName);
    Clear();
    for (const platform::TDbfFieldDesc& d : s.Fields)
        AddDef(platform::DbfDescName(d), d.FieldType, std::to_string(d.FieldLength),
               d.Decimals ? std::to_string(d.Decimals) : std::string());
    return s.Header.LangDriver;
}

bool TDb4Create::LoadCrt(const std::string& FileName) {
    if (!platform::FileExists(FileName))
        return false;
    std::ifstream in(FileName, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream text;
    text << in.rdbuf();
    LoadCrtText(platform::AnsiCodec().ToUtf8(text.str()));
    return true;
}

void TDb4Create::LoadCrtText(std::string_view Text) {
    const TCrtSections sections(Text);
    Clear();
    for (const std::string& line : sections.Table) {
        if (line[0] == ';' || line[0] == '#')
            continue;
        const std::vector<std::string> t = Blanks(platform::UpperCaseUtf8(ReplaceCharA(line, '\t', ' ')));
        if (t.size() < 2)
            continue;
        const char type = t[1][0];
        int32_t width = 0;
        if (t.size() < 3 || !CellNumber(t[2], width) || width == 0)
            width = DefaultFieldLength(type);
        // A name of 11 characters is cut to the 10 a field name holds.
        AddDef(t[0].substr(0, 10), type, width > 0 ? std::to_string(width).substr(0, 3) : std::string(),
               t.size() > 3 ? t[3].substr(0, 3) : std::string());
    }
    if (fd.empty())
        return;
    for (const std::string& line : sections.Mdx.empty() ? sections.Index : sections.Mdx) {
        TDb4MdxDefRec def;
        try {
            if (ParseIndexLine(line, def))
                md.push_back(def);
        } catch (const platform::EDbfError&) {
            // A line without a tag or an expression defines nothing.
        }
    }
}

std::vector<std::string> TDb4Create::IndexableFields() const {
    std::vector<std::string> names;
    for (int32_t i = 0; i < nDef(); ++i)
        if (const char t = TypeOf(i); t == 'C' || t == 'D' || IsNumberType(t))
            names.push_back(Cell(i, scName));
    return names;
}

bool TDb4Create::StoreIndex(int32_t Index, std::string_view Tag, std::string_view Expr, bool Expression,
                            std::string& Error) {
    const std::string tag = platform::UpperCaseUtf8(Tag);
    for (size_t i = 0; i < md.size(); ++i)
        if (static_cast<int32_t>(i) != Index && md[i].Tag() == tag) {
            Error = "Duplicitní jméno indexu";
            return false;
        }
    TDb4MdxDefRec def;
    def.SetTag(tag);
    def.SetExpr(Expr);
    def.opt = Expression ? IndexOptionBit(ixExpression) : 0;
    if (Index >= 0 && Index < static_cast<int32_t>(md.size()))
        md[static_cast<size_t>(Index)] = def;
    else
        md.push_back(def);
    return true;
}

void TDb4Create::DeleteIndex(int32_t Index) {
    if (Index >= 0 && Index < static_cast<int32_t>(md.size()))
        md.erase(md.begin() + Index);
}

} // namespace tarvo
