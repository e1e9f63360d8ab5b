#include "platform/xlsx/Xlsx.h"

#include "platform/Files.h"
#include "platform/Utf8.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <zip.h>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <map>
#include <string_view>

namespace tarvo::platform {

// A parsed part of the package.
struct TXlsxDocFree {
    void operator()(xmlDoc* d) const { xmlFreeDoc(d); }
};
using TDoc = std::unique_ptr<xmlDoc, TXlsxDocFree>;

namespace {

// What a package may hold before it is refused as damage.
constexpr zip_int64_t MaxParts = 10000;
constexpr zip_uint64_t MaxPartBytes = zip_uint64_t(256) << 20;
constexpr zip_uint64_t MaxBookBytes = zip_uint64_t(512) << 20;
constexpr int32_t MaxRow = 1048576, MaxCol = 16384;

constexpr const char* RelOfficeDocument =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument";

using TParts = std::vector<std::pair<std::string, std::string>>;

// The package of a workbook of one empty sheet.
TParts EmptyBookParts() {
    const std::string head = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)";
    return {
        {"[Content_Types].xml",
         head + R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">)"
                R"(<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>)"
                R"(<Default Extension="xml" ContentType="application/xml"/>)"
                R"(<Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/>)"
                R"(<Override PartName="/xl/worksheets/sheet1.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>)"
                R"(</Types>)"},
        {"_rels/.rels",
         head + R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
                R"(<Relationship Id="rId1" Type=")" + std::string(RelOfficeDocument) +
             R"(" Target="xl/workbook.xml"/></Relationships>)"},
        {"xl/workbook.xml",
         head + R"(<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main")"
                R"( xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">)"
                R"(<sheets><sheet name="List1" sheetId="1" r:id="rId1"/></sheets></workbook>)"},
        {"xl/_rels/workbook.xml.rels",
         head + R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
                R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet")"
                R"( Target="worksheets/sheet1.xml"/></Relationships>)"},
        {"xl/worksheets/sheet1.xml",
         head + R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData/></worksheet>)"},
    };
}

bool Is(const xmlNode* n, const char* name) {
    return n && n->type == XML_ELEMENT_NODE && std::strcmp(reinterpret_cast<const char*>(n->name), name) == 0;
}

xmlNode* Child(xmlNode* n, const char* name) {
    for (xmlNode* c = n ? n->children : nullptr; c; c = c->next)
        if (Is(c, name))
            return c;
    return nullptr;
}

// An attribute by its local name, whatever its namespace; empty when missing.
std::string Attr(const xmlNode* n, const char* name) {
    for (const xmlAttr* a = n->properties; a; a = a->next)
        if (std::strcmp(reinterpret_cast<const char*>(a->name), name) == 0 && a->children && a->children->content)
            return reinterpret_cast<const char*>(a->children->content);
    return {};
}

// The text of every <t> below n that is not a phonetic run.
void CollectText(const xmlNode* n, std::string& out) {
    for (const xmlNode* c = n->children; c; c = c->next) {
        if (Is(c, "rPh"))
            continue;
        if (Is(c, "t")) {
            if (xmlChar* s = xmlNodeGetContent(c)) {
                out += reinterpret_cast<const char*>(s);
                xmlFree(s);
            }
        } else if (c->type == XML_ELEMENT_NODE) {
            CollectText(c, out);
        }
    }
}

std::string Content(const xmlNode* n) {
    std::string s;
    if (xmlChar* c = xmlNodeGetContent(n)) {
        s = reinterpret_cast<const char*>(c);
        xmlFree(c);
    }
    return s;
}

bool ParseInt(std::string_view s, int32_t& v) {
    const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// "AB12" into row 12 and column 28; false for anything else.
bool ParseRef(std::string_view ref, int32_t& row, int32_t& col) {
    size_t i = 0;
    col = 0;
    while (i < ref.size() && ref[i] >= 'A' && ref[i] <= 'Z' && col <= MaxCol)
        col = col * 26 + (ref[i++] - 'A' + 1);
    return i > 0 && col <= MaxCol && ParseInt(ref.substr(i), row) && row >= 1 && row <= MaxRow;
}

// A part name the package may hold: relative, without "..".
bool SafePartName(std::string_view name) {
    if (name.empty() || name.front() == '/' || name.front() == '\\' || name.find(':') != std::string_view::npos)
        return false;
    size_t p = 0;
    while (p <= name.size()) {
        const size_t q = std::min(name.find_first_of("/\\", p), name.size());
        if (name.substr(p, q - p) == "..")
            return false;
        p = q + 1;
    }
    return true;
}

// The part a relationship of the part in folder base points at.
std::string ResolveTarget(const std::string& base, const std::string& target) {
    if (!target.empty() && target.front() == '/')
        return target.substr(1);
    std::vector<std::string> parts;
    std::string path = base + target;
    size_t p = 0;
    while (p <= path.size()) {
        const size_t q = std::min(path.find('/', p), path.size());
        const std::string seg = path.substr(p, q - p);
        if (seg == "..") {
            if (!parts.empty())
                parts.pop_back();
        } else if (!seg.empty() && seg != ".") {
            parts.push_back(seg);
        }
        p = q + 1;
    }
    std::string out;
    for (const std::string& s : parts)
        out += (out.empty() ? "" : "/") + s;
    return out;
}

TDoc ParseXml(const std::string& bytes, const std::string& part) {
    // No network, no DTD, no entity expansion: a workbook's XML is plain data.
    xmlDoc* d = xmlReadMemory(bytes.data(), int(bytes.size()), part.c_str(), nullptr,
                              XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    if (!d || !xmlDocGetRootElement(d))
        throw EXlsxError("Sešit je poškozen: " + part);
    return TDoc(d);
}

} // namespace

struct TXlsxBook::TImpl {
    struct TSheet {
        std::string Name;
        std::string Part;
        TDoc Doc;
        xmlNode* Data = nullptr; // sheetData
        std::map<int32_t, xmlNode*> Rows;
        std::map<std::pair<int32_t, int32_t>, xmlNode*> Cells; // (row, col)
        bool Dirty = false;
    };
    TParts Parts;
    std::vector<TSheet> Sheets;
    std::vector<std::string> Shared;

    const std::string* Part(const std::string& name) const {
        for (const auto& [n, b] : Parts)
            if (n == name)
                return &b;
        return nullptr;
    }
    TDoc Xml(const std::string& name) const {
        const std::string* b = Part(name);
        if (!b)
            throw EXlsxError("Sešit je poškozen: chybí " + name);
        return ParseXml(*b, name);
    }
    // Id to target of a relationships part; none when the part is missing.
    std::map<std::string, std::pair<std::string, std::string>> Rels(const std::string& relsPart) const {
        std::map<std::string, std::pair<std::string, std::string>> out;
        if (!Part(relsPart))
            return out;
        TDoc d = Xml(relsPart);
        for (xmlNode* r = xmlDocGetRootElement(d.get())->children; r; r = r->next)
            if (Is(r, "Relationship"))
                out[Attr(r, "Id")] = {Attr(r, "Type"), Attr(r, "Target")};
        return out;
    }
    void Load();
    void IndexSheet(TSheet& s);
    TSheet& Sheet(int32_t i) {
        if (i < 1 || i > int32_t(Sheets.size()))
            throw ERangeError("List sešitu neexistuje");
        return Sheets[size_t(i - 1)];
    }
    const TSheet& Sheet(int32_t i) const { return const_cast<TImpl*>(this)->Sheet(i); }
    xmlNode* NewCell(TSheet& s, int32_t row, int32_t col);
};

void TXlsxBook::TImpl::Load() {
    std::string book;
    for (const auto& [id, rel] : Rels("_rels/.rels"))
        if (rel.first == RelOfficeDocument)
            book = ResolveTarget("", rel.second);
    if (book.empty())
        throw EXlsxError("Soubor není sešit XLSX");
    const size_t slash = book.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : book.substr(0, slash + 1);
    const std::string relsPart = folder + "_rels/" + book.substr(folder.size()) + ".rels";
    const auto rels = Rels(relsPart);
    for (const auto& [id, rel] : rels)
        if (rel.first.ends_with("/sharedStrings")) {
            TDoc d = Xml(ResolveTarget(folder, rel.second));
            for (xmlNode* si = xmlDocGetRootElement(d.get())->children; si; si = si->next)
                if (Is(si, "si")) {
                    Shared.emplace_back();
                    CollectText(si, Shared.back());
                }
        }
    TDoc wb = Xml(book);
    for (xmlNode* sh = Child(Child(xmlDocGetRootElement(wb.get()), "sheets"), "sheet"); sh; sh = sh->next) {
        if (!Is(sh, "sheet"))
            continue;
        const auto it = rels.find(Attr(sh, "id"));
        if (it == rels.end())
            throw EXlsxError("Sešit je poškozen: list " + Attr(sh, "name"));
        TSheet s;
        s.Name = Attr(sh, "name");
        s.Part = ResolveTarget(folder, it->second.second);
        s.Doc = Xml(s.Part);
        IndexSheet(s);
        Sheets.push_back(std::move(s));
    }
}

void TXlsxBook::TImpl::IndexSheet(TSheet& s) {
    xmlNode* root = xmlDocGetRootElement(s.Doc.get());
    s.Data = Child(root, "sheetData");
    if (!s.Data)
        s.Data = xmlNewChild(root, root->ns, BAD_CAST "sheetData", nullptr);
    int32_t row = 0;
    for (xmlNode* r = s.Data->children; r; r = r->next) {
        if (!Is(r, "row"))
            continue;
        const std::string rr = Attr(r, "r");
        if (rr.empty())
            ++row;
        else if (!ParseInt(rr, row) || row < 1 || row > MaxRow)
            throw EXlsxError("Sešit je poškozen: řádek " + rr);
        s.Rows[row] = r;
        int32_t col = 0;
        for (xmlNode* c = r->children; c; c = c->next) {
            if (!Is(c, "c"))
                continue;
            const std::string ref = Attr(c, "r");
            int32_t cr = row;
            if (ref.empty())
                ++col;
            else if (!ParseRef(ref, cr, col))
                throw EXlsxError("Sešit je poškozen: buňka " + ref);
            s.Cells[{cr, col}] = c;
        }
    }
}

xmlNode* TXlsxBook::TImpl::NewCell(TSheet& s, int32_t row, int32_t col) {
    if (row < 1 || row > MaxRow || col < 1 || col > MaxCol)
        throw ERangeError("Buňka mimo list");
    if (const auto it = s.Cells.find({row, col}); it != s.Cells.end())
        return it->second;
    xmlNode*& r = s.Rows[row];
    if (!r) {
        r = xmlNewNode(s.Data->ns, BAD_CAST "row");
        xmlSetProp(r, BAD_CAST "r", BAD_CAST std::to_string(row).c_str());
        const auto next = s.Rows.upper_bound(row);
        if (next != s.Rows.end())
            xmlAddPrevSibling(next->second, r);
        else
            xmlAddChild(s.Data, r);
    }
    xmlNode* c = xmlNewNode(s.Data->ns, BAD_CAST "c");
    xmlSetProp(c, BAD_CAST "r", BAD_CAST CellRef(row, col).c_str());
    const auto next = s.Cells.upper_bound({row, col});
    if (next != s.Cells.end() && next->first.first == row)
        xmlAddPrevSibling(next->second, c);
    else
        xmlAddChild(r, c);
    s.Cells[{row, col}] = c;
    return c;
}

TXlsxBook::TXlsxBook() : F(std::make_unique<TImpl>()) {
    F->Parts = EmptyBookParts();
    F->Load();
}

TXlsxBook::~TXlsxBook() = default;

void TXlsxBook::Open(const std::string& fileName) {
    auto n = std::make_unique<TImpl>();
    F = std::make_unique<TImpl>(); // a failed open leaves no sheets
    int err = 0;
    zip_t* z = zip_open(fileName.c_str(), ZIP_RDONLY, &err);
    if (!z)
        throw EXlsxError("Soubor nelze otevřít jako sešit: " + fileName);
    struct TClose {
        zip_t* Z;
        ~TClose() { zip_discard(Z); }
    } close{z};
    const zip_int64_t count = zip_get_num_entries(z, 0);
    if (count < 0 || count > MaxParts)
        throw EXlsxError("Sešit je poškozen: " + fileName);
    zip_uint64_t total = 0;
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        if (zip_stat_index(z, zip_uint64_t(i), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE) || !st.name)
            throw EXlsxError("Sešit je poškozen: " + fileName);
        const std::string name = st.name;
        if (!name.empty() && name.back() == '/')
            continue; // a folder entry
        total += st.size;
        if (!SafePartName(name) || st.size > MaxPartBytes || total > MaxBookBytes)
            throw EXlsxError("Sešit je poškozen: " + fileName);
        std::string bytes(size_t(st.size), '\0');
        zip_file_t* f = zip_fopen_index(z, zip_uint64_t(i), 0);
        if (!f)
            throw EXlsxError("Sešit je poškozen: " + fileName);
        const zip_int64_t got = zip_fread(f, bytes.data(), st.size);
        zip_fclose(f);
        if (got < 0 || zip_uint64_t(got) != st.size)
            throw EXlsxError("Sešit je poškozen: " + fileName);
        n->Parts.emplace_back(name, std::move(bytes));
    }
    n->Load();
    F = std::move(n);
}

void TXlsxBook::Save(const std::string& fileName) const {
    // The sheets written anew, the other parts as they came.
    std::vector<std::string> data;
    data.reserve(F->Parts.size());
    for (const auto& [name, bytes] : F->Parts) {
        const auto s = std::find_if(F->Sheets.begin(), F->Sheets.end(),
                                    [&](const TImpl::TSheet& x) { return x.Part == name && x.Dirty; });
        if (s == F->Sheets.end()) {
            data.push_back(bytes);
            continue;
        }
        xmlChar* buf = nullptr;
        int len = 0;
        xmlDocDumpMemoryEnc(s->Doc.get(), &buf, &len, "UTF-8");
        data.emplace_back(reinterpret_cast<const char*>(buf), size_t(len));
        xmlFree(buf);
    }
    WriteFileAtomicByName(fileName, [&](const std::string& unique) {
        int err = 0;
        zip_t* z = zip_open(unique.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
        if (!z)
            throw EXlsxError("Soubor nelze vytvořit: " + fileName);
        for (size_t i = 0; i < data.size(); ++i) {
            zip_source_t* src = zip_source_buffer(z, data[i].data(), data[i].size(), 0);
            const zip_int64_t k = src ? zip_file_add(z, F->Parts[i].first.c_str(), src, ZIP_FL_ENC_UTF_8) : -1;
            if (k < 0) {
                if (src)
                    zip_source_free(src);
                zip_discard(z);
                throw EXlsxError("Soubor nelze vytvořit: " + fileName);
            }
            zip_set_file_compression(z, zip_uint64_t(k), ZIP_CM_DEFLATE, 0);
        }
        if (zip_close(z) != 0) {
            zip_discard(z);
            throw EXlsxError("Soubor nelze vytvořit: " + fileName);
        }
    });
}

int32_t TXlsxBook::SheetCount() const {
    return int32_t(F->Sheets.size());
}

std::string TXlsxBook::SheetName(int32_t sheet) const {
    return F->Sheet(sheet).Name;
}

int32_t TXlsxBook::FindSheet(const std::string& name) const {
    for (size_t i = 0; i < F->Sheets.size(); ++i)
        if (SameTextUtf8(F->Sheets[i].Name, name))
            return int32_t(i + 1);
    return -1;
}

TXlsxRange TXlsxBook::UsedRange(int32_t sheet) const {
    const TImpl::TSheet& s = F->Sheet(sheet);
    TXlsxRange r;
    int32_t r1 = 0, c1 = 0;
    bool any = false;
    for (const auto& [rc, node] : s.Cells) {
        if (!HasValue(sheet, rc.first, rc.second))
            continue;
        if (!any) {
            r.Row = r1 = rc.first;
            r.Col = c1 = rc.second;
            any = true;
        }
        r.Row = std::min(r.Row, rc.first);
        r.Col = std::min(r.Col, rc.second);
        r1 = std::max(r1, rc.first);
        c1 = std::max(c1, rc.second);
    }
    if (any) {
        r.Rows = r1 - r.Row + 1;
        r.Cols = c1 - r.Col + 1;
    }
    return r;
}

bool TXlsxBook::HasValue(int32_t sheet, int32_t row, int32_t col) const {
    const TImpl::TSheet& s = F->Sheet(sheet);
    const auto it = s.Cells.find({row, col});
    return it != s.Cells.end() && (Child(it->second, "v") || Child(it->second, "is"));
}

std::string TXlsxBook::CellText(int32_t sheet, int32_t row, int32_t col) const {
    const TImpl::TSheet& s = F->Sheet(sheet);
    const auto it = s.Cells.find({row, col});
    if (it == s.Cells.end())
        return {};
    xmlNode* c = it->second;
    const std::string t = Attr(c, "t");
    if (t == "inlineStr") {
        std::string out;
        if (xmlNode* is = Child(c, "is"))
            CollectText(is, out);
        return out;
    }
    xmlNode* v = Child(c, "v");
    if (!v)
        return {};
    const std::string value = Content(v);
    if (t != "s")
        return value;
    int32_t i = -1;
    return ParseInt(value, i) && i >= 0 && size_t(i) < F->Shared.size() ? F->Shared[size_t(i)] : std::string();
}

namespace {

// The cell without its value and value kind; its style stays.
void ClearValue(xmlNode* c) {
    for (xmlNode* ch = c->children; ch;) {
        xmlNode* next = ch->next;
        xmlUnlinkNode(ch);
        xmlFreeNode(ch);
        ch = next;
    }
    xmlUnsetProp(c, BAD_CAST "t");
}

} // namespace

void TXlsxBook::SetText(int32_t sheet, int32_t row, int32_t col, const std::string& text) {
    TImpl::TSheet& s = F->Sheet(sheet);
    xmlNode* c = F->NewCell(s, row, col);
    ClearValue(c);
    xmlSetProp(c, BAD_CAST "t", BAD_CAST "inlineStr");
    xmlNode* is = xmlNewChild(c, c->ns, BAD_CAST "is", nullptr);
    xmlNode* t = xmlNewTextChild(is, c->ns, BAD_CAST "t", BAD_CAST text.c_str());
    if (xmlNs* xml = xmlSearchNs(s.Doc.get(), t, BAD_CAST "xml"))
        xmlSetNsProp(t, xml, BAD_CAST "space", BAD_CAST "preserve");
    s.Dirty = true;
}

void TXlsxBook::SetNumber(int32_t sheet, int32_t row, int32_t col, double value) {
    TImpl::TSheet& s = F->Sheet(sheet);
    xmlNode* c = F->NewCell(s, row, col);
    ClearValue(c);
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, value);
    xmlNewChild(c, c->ns, BAD_CAST "v", BAD_CAST std::string(buf, r.ptr).c_str());
    s.Dirty = true;
}

std::string TXlsxBook::CellRef(int32_t row, int32_t col) {
    std::string letters;
    for (int32_t c = col; c > 0; c = (c - 1) / 26)
        letters.insert(letters.begin(), char('A' + (c - 1) % 26));
    return letters + std::to_string(row);
}

} // namespace tarvo::platform
