#include "foundation/DbfUtil.h"
#include "foundation/DbfUtil_TbHl.h"

#include "foundation/DMemRec.h"
#include "foundation/DSysUtil_Files.h"
#include "foundation/DbfUtil_Lines.h"
#include "foundation/SIGLIB_CodePage.h"
#include "platform/AnsiCodec.h"
#include "platform/Dbf.h"
#include "platform/Path.h"
#include "platform/Stream.h"
#include "platform/Utf8.h"

#include <numeric>

#include <algorithm>
#include <cstring>
#include <fstream>

namespace tarvo {

namespace {

// The texts of one fixed code page.
class TFixedCodePageCodec : public platform::TAnsiCodec {
public:
    explicit TFixedCodePageCodec(TCodePage cp) : FCp(cp) {}
    std::string ToUtf8(std::string_view ansi) const override { return CodePageToUtf8(FCp, ansi); }
    std::string FromUtf8(std::string_view utf8, bool* lossless) const override {
        std::string bytes = Utf8ToCodePageEx(FCp, utf8, '?');
        if (lossless)
            *lossless = CodePageToUtf8(FCp, bytes) == utf8;
        return bytes;
    }

private:
    TCodePage FCp;
};

} // namespace

void BindDbfCodePages() {
    static const TFixedCodePageCodec cp1250(TCodePage::Cp1250), iso(TCodePage::Iso88592),
        cp852(TCodePage::Cp852), kam(TCodePage::Kamenicky);
    platform::SetDbfCodecFinder([](int32_t codePage) -> const platform::TAnsiCodec* {
        switch (codePage) {
        case 1250:
            return &cp1250;
        case 28592:
            return &iso;
        case 852:
            return &cp852;
        case 895:
            return &kam;
        default:
            return nullptr;
        }
    });
}

void TDb4MdxDefRec::SetTag(std::string_view s) {
    std::memset(tag, 0, sizeof tag);
    tag[0] = static_cast<uint8_t>(std::min<size_t>(s.size(), sizeof tag - 1));
    std::memcpy(tag + 1, s.data(), tag[0]);
}

void TDb4MdxDefRec::SetExpr(std::string_view s) {
    std::memset(expr, 0, sizeof expr);
    expr[0] = static_cast<uint8_t>(std::min<size_t>(s.size(), sizeof expr - 1));
    std::memcpy(expr + 1, s.data(), expr[0]);
}

platform::TDbfIndexOptions IndexOptionsOf(const TDb4MdxDefRec& def) {
    platform::TDbfIndexOptions o;
    o.Primary = def.Has(ixPrimary);
    o.Unique = def.Has(ixUnique);
    o.Descending = def.Has(ixDescending);
    o.CaseInsensitive = def.Has(ixCaseInsensitive);
    o.Expression = def.Has(ixExpression);
    return o;
}

int32_t DefaultFieldLength(char type) {
    switch (type) {
    case 'C':
        return 15;
    case 'D':
        return 8;
    case 'L':
        return 1;
    case 'M':
    case 'N':
    case 'O':
        return 10;
    default:
        return 0;
    }
}

TXbaseStruct::TXbaseStruct() : mdxdef(std::make_unique<TMemRec>(sizeof(TDb4MdxDefRec), 0, 8)) {
    Clear();
}

TXbaseStruct::~TXbaseStruct() = default;

TDb4MdxDefRec TXbaseStruct::MdxDef(int32_t i) const {
    TDb4MdxDefRec def;
    mdxdef->ReadRec(&def, i);
    return def;
}

void TXbaseStruct::Clear() {
    TListCollection::Clear();
    Header = TXbHeader();
    Header.VersionNumber = platform::DbfVersionPlain;
    platform::SetDbfHeaderToday(Header);
    NumFields = 0;
    JeMemo = false;
    mdxdef->Clear();
}

int32_t TXbaseStruct::IndexOf(std::string_view Name) const {
    for (int32_t i = Count() - 1; i >= 0; --i)
        if (platform::SameTextUtf8(GetFieldName(i), Name))
            return i;
    return -1;
}

TXFieldStruct* TXbaseStruct::GetFldItem(int32_t Index) const {
    return Index >= 0 && Index < Count() ? Items(Index) : nullptr;
}

std::string TXbaseStruct::GetFieldName(int32_t Index) const {
    const TXFieldStruct* f = GetFldItem(Index);
    return f ? platform::AnsiCodec().ToUtf8(platform::DbfDescName(f->desc)) : std::string();
}

char TXbaseStruct::GetFieldType(int32_t Index) const {
    const TXFieldStruct* f = GetFldItem(Index);
    return f ? f->desc.FieldType : ' ';
}

int32_t TXbaseStruct::GetAddress(int32_t Index) const {
    const TXFieldStruct* f = GetFldItem(Index);
    return f ? f->desc.Address : 0;
}

int32_t TXbaseStruct::GetFieldLength(int32_t Index) const {
    const TXFieldStruct* f = GetFldItem(Index);
    return f ? f->desc.FieldLength : 0;
}

int32_t TXbaseStruct::GetDecimals(int32_t Index) const {
    const TXFieldStruct* f = GetFldItem(Index);
    return f ? f->desc.Decimals : 0;
}

TFieldStruct TXbaseStruct::GetFieldDesc(int32_t Index) const {
    const TXFieldStruct* f = GetFldItem(Index);
    return f ? f->desc : TFieldStruct();
}

int32_t TXbaseStruct::GetPomInd(int32_t Index) const {
    const TXFieldStruct* f = GetFldItem(Index);
    return f ? f->PomI : 0;
}

void TXbaseStruct::SetPomInd(int32_t Index, int32_t Value) {
    if (TXFieldStruct* f = GetFldItem(Index))
        f->PomI = Value;
}

std::string TXbaseStruct::GetPomStr(int32_t Index) const {
    const TXFieldStruct* f = GetFldItem(Index);
    return f ? f->PomS : std::string();
}

void TXbaseStruct::SetPomStr(int32_t Index, std::string_view Value) {
    if (TXFieldStruct* f = GetFldItem(Index))
        f->PomS = Value;
}

bool TXbaseStruct::LoadFromDbf(const std::string& FileName) {
    Clear();
    const platform::TDbfStructure s = platform::ReadDbfStructure(FileName);
    Header = s.Header;
    for (const TFieldStruct& d : s.Fields) {
        auto f = std::make_unique<TXFieldStruct>();
        f->desc = d;
        f->desc.Address = 0;
        JeMemo = JeMemo || d.FieldType == 'M';
        Add(std::move(f));
    }
    NumFields = Count();
    if (Header.MdxFlag == 1)
        for (const platform::TDbfIndexTag& t : platform::ReadMdxTags(FileName)) {
            TDb4MdxDefRec def;
            def.SetTag(t.Tag);
            def.SetExpr(t.Expression);
            def.opt =
                static_cast<uint8_t>((t.Options.Primary ? IndexOptionBit(ixPrimary) : 0) |
                                     (t.Options.Unique ? IndexOptionBit(ixUnique) : 0) |
                                     (t.Options.Descending ? IndexOptionBit(ixDescending) : 0) |
                                     (t.Options.CaseInsensitive ? IndexOptionBit(ixCaseInsensitive) : 0) |
                                     (t.Options.Expression ? IndexOptionBit(ixExpression) : 0));
            mdxdef->AppendRecord(&def);
            mdxdef->Post();
        }
    return Count() > 0;
}

// Appends a descriptor; the layout is left to the caller.
static void AppendField(TXbaseStruct& s, std::string_view name, char type, int32_t decimals, int32_t length) {
    const char t = static_cast<char>(std::toupper(static_cast<unsigned char>(type)));
    if (length == 0)
        length = DefaultFieldLength(t);
    if (length < 0 || length > 255 || decimals < 0 || decimals > 255)
        throw platform::EDbfError("Invalid definition of field '" + std::string(name) + "'");
    auto f = std::make_unique<TXFieldStruct>();
    platform::SetDbfDescName(f->desc, platform::AnsiCodec().FromUtf8(name));
    f->desc.FieldType = t;
    f->desc.FieldLength = static_cast<uint8_t>(length);
    f->desc.Decimals = static_cast<uint8_t>(decimals);
    s.JeMemo = s.JeMemo || t == 'M';
    s.Add(std::move(f));
}

bool TXbaseStruct::LoadFromCRT(const std::string& FileName) {
    std::ifstream in(FileName, std::ios::binary);
    if (!in)
        throw platform::EFOpenError("Cannot open file " + FileName);
    Clear();
    uint32_t recordLen = 0;
    std::string raw;
    while (std::getline(in, raw)) {
        const std::string line = platform::AnsiCodec().ToUtf8(raw);
        if (DescriptionSection(line) == "MDX")
            break;
        TFieldLine f;
        if (!ParseFieldLine(line, ' ', f))
            continue;
        AppendField(*this, f.Name, f.Type, f.Decimals, f.Length);
        recordLen += GetFieldLength(Count() - 1);
    }
    NumFields = Count();
    Header.VersionNumber = JeMemo ? platform::DbfVersionMemo4 : platform::DbfVersionPlain;
    Header.RecordLen = static_cast<uint16_t>(recordLen + 1);
    Header.HeaderLen = static_cast<uint16_t>(32 * Count() + 33);
    return Count() > 0;
}

std::vector<platform::TDbfField> TXbaseStruct::DbfFields() const {
    std::vector<platform::TDbfField> fields;
    for (int32_t i = 0; i < Count(); ++i)
        fields.push_back({GetFieldName(i), GetFieldType(i), uint8_t(GetFieldLength(i)), uint8_t(GetDecimals(i))});
    return fields;
}

void TXbaseStruct::PrepocitejAdresy() {
    uint32_t address = 0;
    for (int32_t i = 0; i < Count(); ++i) {
        Items(i)->desc.Address = static_cast<uint16_t>(address);
        address += Items(i)->desc.FieldLength;
    }
    Header.RecordLen = static_cast<uint16_t>(address + 1);
    NumFields = Count();
    Header.HeaderLen = static_cast<uint16_t>(32 * Count() + 33);
}

void TXbaseStruct::AddPol(std::string_view FldN, char ft, int32_t Des, int32_t Del) {
    AppendField(*this, FldN, ft, Des, Del);
    PrepocitejAdresy();
}

void TXbaseStruct::AddPolA(const std::vector<TMapJmDbPar>& Params) {
    std::vector<std::string> lines;
    AddDbFieldDefs(lines, Params);
    for (const std::string& line : lines) {
        TFieldLine f;
        if (ParseFieldLine(line, ' ', f))
            AppendField(*this, f.Name, f.Type, f.Decimals, f.Length);
    }
    PrepocitejAdresy();
}

bool TXbaseStruct::TestPolozekNyspa(TMapJmDbPolObj& Map) const {
    Map.Clear();
    for (int32_t i = 0; i < Count(); ++i) {
        const std::string name = GetFieldName(i);
        Map.names.push_back(name);
        const int32_t n = DbFieldIndex(platform::UpperCaseUtf8(name));
        if (n < 0)
            continue;
        const TMapJmDbPar c = DbFieldCatalog[static_cast<size_t>(n)].Par;
        Map.iPol[c] = i;
        Map.iMap[c] = n;
        Map.pset.set(c);
    }
    const TMapJmDbSet& p = Map.pset;
    return (p[mp_PARSKU9] || (p[mp_ZDPAZE] && p[mp_SK12])) && p[mp_PARCIS] && p[mp_PARPOD];
}

void TXbaseStruct::WriteDbf(const std::string& FileName, uint8_t aJazyk) {
    TXbHeader h = Header;
    JeMemo = false;
    uint32_t recordLen = 1;
    for (int32_t i = 0; i < Count(); ++i) {
        const TFieldStruct& d = Items(i)->desc;
        if (d.FieldLength == 0)
            throw platform::EDbfError("Field " + GetFieldName(i) + " has no length");
        JeMemo = JeMemo || d.FieldType == 'M';
        recordLen += d.FieldLength;
    }
    if (Count() == 0 || recordLen > 0xFFFF)
        throw platform::EDbfError("Cannot create file " + FileName + ": no fields or too long a record");
    h.VersionNumber = JeMemo ? platform::DbfVersionMemo4 : platform::DbfVersionPlain;
    h.NumRecords = 0;
    h.MdxFlag = 0;
    if (aJazyk != 0)
        h.LangDriver = aJazyk;
    platform::SetDbfHeaderToday(h);
    // The lengths written always describe the bytes written.
    h.HeaderLen = static_cast<uint16_t>(32 * Count() + 33);
    h.RecordLen = static_cast<uint16_t>(recordLen);

    std::string bytes(reinterpret_cast<const char*>(&h), sizeof h);
    for (int32_t i = 0; i < Count(); ++i)
        bytes.append(reinterpret_cast<const char*>(&Items(i)->desc), sizeof(TFieldStruct));
    bytes += "\x0D\x1A";
    platform::WriteFileReplacing(FileName, bytes);
    platform::DeleteDbfCompanions(FileName, ".mdx");
    if (JeMemo)
        platform::WriteFileReplacing(platform::DbfMemoFileName(FileName), platform::DbtHeaderBytes(FileName));
    else
        platform::DeleteDbfCompanions(FileName, ".dbt");
}

void TXbaseStruct::SaveAsDbf(const std::string& Jm, uint8_t aJazyk) {
    WriteDbf(platform::ChangeFileExt(Jm, ".dbf"), aJazyk);
}

void TXbaseStruct::SaveAsDbfEx(const std::string& Jm, uint8_t aJazyk) {
    PrepocitejAdresy();
    SaveAsDbf(Jm, aJazyk);
}

bool WriteEmptyDbf(const std::string& FileName, const std::vector<std::string>& Defs, uint8_t Jazyk) {
    TXbaseStruct s;
    for (const std::string& line : Defs) {
        TFieldLine f;
        if (!ParseFieldLine(line, ' ', f) || !f.LengthGiven)
            throw platform::EDbfError("Chybná definice položky \"" + line + "\"");
        AppendField(s, f.Name, f.Type, f.Decimals, f.Length);
    }
    if (s.Count() == 0)
        return false;
    s.PrepocitejAdresy();
    s.WriteDbf(FileName, Jazyk);
    return true;
}

void ThCopyStructure(const platform::TDataSet& Source, bool JeRecNo, platform::TDataSet& Tb,
                     std::string& TbName) {
    Tb.Close();
    Tb = platform::TDataSet();
    std::vector<platform::TDbfField> fields;
    for (int32_t i = 0; i < Source.FieldCount(); ++i) {
        const platform::TFieldDef& d = Source.Field(i);
        Tb.FieldDefs.push_back(d);
        platform::TDbfField f;
        f.Name = d.Name;
        switch (d.DataType) {
        case platform::TFieldType::ftInteger:
        case platform::TFieldType::ftLargeint:
            f.Type = 'N';
            f.Length = 11;
            break;
        case platform::TFieldType::ftFloat:
            f.Type = 'N';
            f.Length = 20;
            f.Decimals = 6;
            break;
        case platform::TFieldType::ftDate:
            f.Type = 'D';
            f.Length = 8;
            break;
        case platform::TFieldType::ftBoolean:
            f.Type = 'L';
            f.Length = 1;
            break;
        case platform::TFieldType::ftMemo:
            f.Type = 'M';
            f.Length = 10;
            break;
        default:
            f.Type = 'C';
            f.Length = static_cast<uint8_t>(std::clamp(d.Size, 1, 254));
        }
        fields.push_back(f);
    }
    if (JeRecNo) {
        Tb.FieldDefs.push_back({"RecNo_", platform::TFieldType::ftInteger, 0});
        fields.push_back({"RecNo_", 'N', 11, 0});
    }
    Tb.CreateDataSet();
    if (TbName.empty())
        TbName = UniqueTempFileName("_Hl", ".dbf");
    platform::TDbfWriter(fields, LangDriverWin1250).SaveToFile(TbName);
}

void SmazTbHl(platform::TDataSet& Tb, std::string& TbName) {
    Tb.Close();
    if (TbName.empty())
        return;
    for (const char* ext : {".dbf", ".mdx", ".dbt"})
        platform::DeleteDbfCompanions(TbName, ext);
    TbName.clear();
}

void DbfDoMdb(const std::string& FileName, const std::string& Sloupce) {
    const platform::TDbfTable t(FileName);
    struct TSloupec {
        int32_t Index;
        bool Cislo;
    };
    std::vector<TSloupec> sloupce;
    for (size_t at = 0; at <= Sloupce.size();) {
        size_t carka = Sloupce.find(',', at);
        if (carka == std::string::npos)
            carka = Sloupce.size();
        const std::string jmeno = TrimA(std::string_view(Sloupce).substr(at, carka - at));
        if (const int32_t i = jmeno.empty() ? -1 : t.FieldIndex(jmeno); i >= 0) {
            const char typ = t.Fields()[size_t(i)].Type;
            sloupce.push_back({i, typ == 'N' || typ == 'F' || typ == 'I' || typ == 'O'});
        }
        at = carka + 1;
    }
    std::vector<uint32_t> poradi(t.RecordCount());
    std::iota(poradi.begin(), poradi.end(), 0u);
    std::stable_sort(poradi.begin(), poradi.end(), [&](uint32_t a, uint32_t b) {
        for (const TSloupec& s : sloupce) {
            if (s.Cislo) {
                const double x = t.AsFloat(a, s.Index), y = t.AsFloat(b, s.Index);
                if (x != y)
                    return x < y;
            } else if (const int c = t.AsString(a, s.Index).compare(t.AsString(b, s.Index)); c != 0) {
                return c < 0;
            }
        }
        return false;
    });
    platform::TDbfWriter w(t.Fields(), t.Header().LangDriver);
    for (const uint32_t r : poradi)
        w.AppendFrom(t, r);
    w.SaveToFile(FileName);
}

} // namespace tarvo
