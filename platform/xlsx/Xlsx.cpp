/*
 * Keeps a workbook in memory as the raw bytes of its package parts plus parsed XML trees of the
 * sheets and styles, and edits those trees in place. Open unzips the parts, and Load follows the
 * relationships from the package root to the workbook, styles, shared strings and sheets, where
 * IndexSheet maps row and column numbers to nodes. Cell edits change nodes and mark the sheet
 * dirty, while edits of the workbook, relationships and content types are parsed, changed and
 * stored back at once. Save writes dirty sheets from their trees and the other parts from their
 * bytes.
 */
#include "platform/xlsx/Xlsx.h"
#include "platform/xlsx/XlsxFormat.h"

#include "platform/Files.h"
#include "platform/Format.h"
#include "platform/Utf8.h"
#include "platform/xml/XmlDump.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <zip.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <string_view>

namespace tarvo::platform {

// A parsed part of the package.
struct TXlsxDocFree {
    // Frees the whole tree, so node pointers taken from a document end with its TDoc.
    void operator()(xmlDoc* d) const { xmlFreeDoc(d); }
};
using TDoc = std::unique_ptr<xmlDoc, TXlsxDocFree>;

namespace {

// What a package may hold before it is refused as damage.
constexpr zip_int64_t MaxParts = 10000;
// 256 << 20 is 268435456 bytes. The limit also keeps a part's size within the int that ParseXml
// hands to libxml2.
constexpr zip_uint64_t MaxPartBytes = zip_uint64_t(256) << 20;
// Counted on unpacked sizes, so a small archive that unpacks to a huge one is refused as well.
constexpr zip_uint64_t MaxBookBytes = zip_uint64_t(512) << 20;
// The sheet's limits, 2^20 rows and 2^14 columns; the last column is XFD, 24 * 676 + 6 * 26 + 4 =
// 16384.
constexpr int32_t MaxRow = 1048576, MaxCol = 16384;

// Load compares this for equality, so a package whose main relationship has another type is not
// taken for a workbook.
constexpr const char* RelOfficeDocument =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument";

using TParts = std::vector<std::pair<std::string, std::string>>;

// The package of a workbook of one empty sheet.
TParts EmptyBookParts() {
    // The constructor sends these parts through Load like those of an opened file. There is no
    // styles part; EnsureStyles adds one when a format is first needed. Part names have no leading
    // slash here, but the content types list them with one.
    const std::string head = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)";
    return {
        {"[Content_Types].xml",
         head +
             R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">)"
             R"(<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>)"
             R"(<Default Extension="xml" ContentType="application/xml"/>)"
             R"(<Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/>)"
             R"(<Override PartName="/xl/worksheets/sheet1.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>)"
             R"(</Types>)"},
        {"_rels/.rels",
         head +
             R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
             R"(<Relationship Id="rId1" Type=")" +
             std::string(RelOfficeDocument) + R"(" Target="xl/workbook.xml"/></Relationships>)"},
        {"xl/workbook.xml",
         head + R"(<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main")"
                R"( xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">)"
                R"(<sheets><sheet name="List1" sheetId="1" r:id="rId1"/></sheets></workbook>)"},
        {"xl/_rels/workbook.xml.rels",
         head +
             R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
             R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet")"
             R"( Target="worksheets/sheet1.xml"/></Relationships>)"},
        {"xl/worksheets/sheet1.xml",
         head +
             R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData/></worksheet>)"},
    };
}

// libxml2 keeps the prefix apart from the name, so "x:row" and "row" both match "row". A null node
// is accepted and matches nothing.
bool Is(const xmlNode* n, const char* name) {
    return n && n->type == XML_ELEMENT_NODE && std::strcmp(reinterpret_cast<const char*>(n->name), name) == 0;
}

// Null in gives null out, so calls can be nested, as in Child(Child(root, "cols"), "col"), without
// a check between them.
xmlNode* Child(xmlNode* n, const char* name) {
    for (xmlNode* c = n ? n->children : nullptr; c; c = c->next)
        if (Is(c, name))
            return c;
    return nullptr;
}

// An attribute by its local name, whatever its namespace; empty when missing.
std::string Attr(const xmlNode* n, const char* name) {
    // Unlike Is and Child this needs a node that is not null. An attribute with an empty value has
    // no text child and so looks the same as a missing one; "r:id" is found as "id".
    for (const xmlAttr* a = n->properties; a; a = a->next)
        if (std::strcmp(reinterpret_cast<const char*>(a->name), name) == 0 && a->children &&
            a->children->content)
            return reinterpret_cast<const char*>(a->children->content);
    return {};
}

// The text of every <t> below n that is not a phonetic run.
void CollectText(const xmlNode* n, std::string& out) {
    // Goes down through the rich text runs: <r><t>AB</t></r><r><t>C</t></r> gives "ABC". Phonetic
    // runs are left out with everything below them, or their reading aid would be mixed into the
    // cell's text.
    for (const xmlNode* c = n->children; c; c = c->next) {
        if (Is(c, "rPh"))
            continue;
        if (Is(c, "t")) {
            // The content is a copy that the caller owns and must release with xmlFree.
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
    // The whole text must be the number: "", "12a", " 12" and a value too large for 32 bits are
    // refused. After a refusal v is not to be used, since "12a" has already stored 12 in it.
    const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// Zero stands for a null node, a missing attribute and an unreadable one alike; callers for whom
// zero is a real value must look at the attribute's text first.
int32_t AttrInt(const xmlNode* n, const char* name) {
    int32_t v = 0;
    return n && ParseInt(Attr(n, name), v) ? v : 0;
}

// "AB12" into row 12 and column 28; false for anything else.
bool ParseRef(std::string_view ref, int32_t& row, int32_t& col) {
    // Letters are digits of base 26 counted from 1: "AB" is 1, then 1 * 26 + 2 = 28. The loop
    // stops once col passes MaxCol, so a long run of letters cannot overflow it. Lower case, "$"
    // signs, a missing letter or digit and row 0 are refused.
    size_t i = 0;
    col = 0;
    while (i < ref.size() && ref[i] >= 'A' && ref[i] <= 'Z' && col <= MaxCol)
        col = col * 26 + (ref[i++] - 'A' + 1);
    return i > 0 && col <= MaxCol && ParseInt(ref.substr(i), row) && row >= 1 && row <= MaxRow;
}

// A part name the package may hold: relative, without "..".
bool SafePartName(std::string_view name) {
    // Both kinds of slash separate segments, and a segment is refused when it is exactly "..", so
    // "a/../b" fails while "a..b" passes.
    if (name.empty() || name.front() == '/' || name.front() == '\\' ||
        name.find(':') != std::string_view::npos)
        return false;
    size_t p = 0;
    while (p <= name.size()) {
        // Without a further separator the search gives npos, which min turns into the end of the
        // name; p then becomes size + 1 and the loop ends after the last segment.
        const size_t q = std::min(name.find_first_of("/\\", p), name.size());
        if (name.substr(p, q - p) == "..")
            return false;
        p = q + 1;
    }
    return true;
}

// The part a relationship of the part in folder base points at.
std::string ResolveTarget(const std::string& base, const std::string& target) {
    // A leading slash counts from the package root and the base is left out. Otherwise base
    // "xl/worksheets/" and target "../drawings/drawing1.xml" give "xl/drawings/drawing1.xml".
    if (!target.empty() && target.front() == '/')
        return target.substr(1);
    std::vector<std::string> parts;
    std::string path = base + target;
    size_t p = 0;
    while (p <= path.size()) {
        const size_t q = std::min(path.find('/', p), path.size());
        const std::string seg = path.substr(p, q - p);
        if (seg == "..") {
            // A ".." above the package root has nothing to take away and is passed over.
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
    // A document without a root element counts as damage too, so callers use the root without
    // checking it.
    if (!d || !xmlDocGetRootElement(d))
        throw EXlsxError("Sešit je poškozen: " + part);
    return TDoc(d);
}

} // namespace

// The state behind a book. Once loaded, a sheet's Doc and the Styles tree are what counts, and
// their bytes in Parts may be behind until Save. The workbook part is the other way round: it
// lives as bytes and is parsed anew for each use.
struct TXlsxBook::TImpl {
    struct TSheet {
        std::string Name;
        std::string Part;
        // Owns the nodes that Data, Rows and Cells point to. They lie on the heap, so moving a
        // TSheet leaves the pointers valid.
        TDoc Doc;
        xmlNode* Data = nullptr; // sheetData
        // Row number to its <row> node; the map's order lets NewRow find the row that a new one
        // must precede.
        std::map<int32_t, xmlNode*> Rows;
        std::map<std::pair<int32_t, int32_t>, xmlNode*> Cells; // (row, col)
        // Tells Save to write Doc instead of the bytes in Parts; an edit of the sheet's tree that
        // does not set it is not written out.
        bool Dirty = false;
    };
    // Name and unpacked bytes in package order. Adding or erasing a part may move the others, so
    // pointers from Part and PartBytes last only until then.
    TParts Parts;
    std::vector<TSheet> Sheets;
    // Texts by their position in the shared table, to which cells of type "s" refer. The table is
    // read and not extended, since SetText writes inline strings.
    std::vector<std::string> Shared;
    std::string BookPart, BookFolder; // "xl/workbook.xml", "xl/"
    std::string StylesPart;           // empty while the workbook has no styles
    TDoc Styles;
    // Set when the Styles tree is newer than its bytes in Parts; Save stores the tree and clears
    // it.
    bool StylesDirty = false;
    std::vector<std::pair<TXlsxFormat, int32_t>> XfCache; // formats written already and their index

    const std::string* Part(const std::string& name) const {
        for (const auto& [n, b] : Parts)
            if (n == name)
                return &b;
        return nullptr;
    }
    // A missing part is an error here, whereas Rels treats a missing relationships part as an
    // empty one, because a part without relationships need not have it.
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
        // The value is the pair of type and target, the target still unresolved. Of two
        // relationships with one Id the later wins.
        for (xmlNode* r = xmlDocGetRootElement(d.get())->children; r; r = r->next)
            if (Is(r, "Relationship"))
                out[Attr(r, "Id")] = {Attr(r, "Type"), Attr(r, "Target")};
        return out;
    }
    void Load();
    void IndexSheet(TSheet& s);
    TSheet& Sheet(int32_t i) {
        // Sheets are numbered from 1 for callers, so index 1 is Sheets[0].
        if (i < 1 || i > int32_t(Sheets.size()))
            throw ERangeError("List sešitu neexistuje");
        return Sheets[size_t(i - 1)];
    }
    const TSheet& Sheet(int32_t i) const { return const_cast<TImpl*>(this)->Sheet(i); }
    xmlNode* NewCell(TSheet& s, int32_t row, int32_t col);
    xmlNode* NewRow(TSheet& s, int32_t row);

    std::string* PartBytes(const std::string& name) {
        return const_cast<std::string*>(static_cast<const TImpl*>(this)->Part(name));
    }
    // The part replaced by the document's bytes, or added.
    void Store(const std::string& name, xmlDoc* doc);
    // A new relationship in the relationships part (made when missing); its id.
    std::string AddRel(const std::string& relsPart, const std::string& type, const std::string& target);
    void RemoveRel(const std::string& relsPart, const std::string& id);
    // A content type for a part name, or for an extension (Default) when part starts with no "/".
    void AddContentType(const std::string& partOrExt, const std::string& type, bool byExtension);
    void RemoveContentType(const std::string& partName);
    // A part name "<stem><n><ext>" not taken yet.
    std::string FreePartName(const std::string& stem, const std::string& ext) const;

    TXlsxFormat FormatOfXf(int32_t xf) const;
    // The cell format's index, added to the styles when it is new.
    int32_t XfOf(const TXlsxFormat& f);
    int32_t AddXf(const TXlsxFormat& f);
    void EnsureStyles();
    // The index of the item of that XML in the styles' list, added when missing; 0 for empty XML.
    int32_t Intern(const char* list, const char* item, const std::string& xml);
};

// The order matters: the root relationship gives the workbook's name, that name gives its folder
// and its relationships part, and the targets found there are resolved against that folder.
void TXlsxBook::TImpl::Load() {
    std::string book;
    for (const auto& [id, rel] : Rels("_rels/.rels"))
        if (rel.first == RelOfficeDocument)
            book = ResolveTarget("", rel.second);
    if (book.empty())
        throw EXlsxError("Soubor není sešit XLSX");
    // "xl/workbook.xml" gives the folder "xl/" and the relationships part
    // "xl/_rels/workbook.xml.rels"; a workbook at the package root gives an empty folder.
    const size_t slash = book.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : book.substr(0, slash + 1);
    BookPart = book;
    BookFolder = folder;
    const std::string relsPart = folder + "_rels/" + book.substr(folder.size()) + ".rels";
    const auto rels = Rels(relsPart);
    // Matched by the end of the type, so the address in front of it does not matter.
    for (const auto& [id, rel] : rels)
        if (rel.first.ends_with("/styles")) {
            StylesPart = ResolveTarget(folder, rel.second);
            Styles = Xml(StylesPart);
        }
    for (const auto& [id, rel] : rels)
        if (rel.first.ends_with("/sharedStrings")) {
            TDoc d = Xml(ResolveTarget(folder, rel.second));
            for (xmlNode* si = xmlDocGetRootElement(d.get())->children; si; si = si->next)
                if (Is(si, "si")) {
                    // The entry is added before its text is collected, so an empty <si> still
                    // takes its place and the later indexes stay right.
                    Shared.emplace_back();
                    CollectText(si, Shared.back());
                }
        }
    TDoc wb = Xml(book);
    // The order of the <sheet> elements sets the sheet numbers used throughout the class; the
    // names and numbers of the parts play no role.
    for (xmlNode* sh = Child(Child(xmlDocGetRootElement(wb.get()), "sheets"), "sheet"); sh; sh = sh->next) {
        if (!Is(sh, "sheet"))
            continue;
        // The relationship id is found by its local name, whatever prefix the workbook gives to
        // the relationships namespace.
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
    // The element is made in the tree without marking the sheet dirty, so a sheet that nobody
    // edits is still saved as it came. NewRow can then rely on Data.
    if (!s.Data)
        s.Data = xmlNewChild(root, root->ns, BAD_CAST "sheetData", nullptr);
    int32_t row = 0;
    for (xmlNode* r = s.Data->children; r; r = r->next) {
        if (!Is(r, "row"))
            continue;
        const std::string rr = Attr(r, "r");
        // A row without a number follows the one before it: after row 5 it is row 6. Cells without
        // a reference are counted on in the same way within their row.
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

// Finds the <row> or makes it in row order. The range check comes first because the lookup below
// adds a map entry, which for a bad number would stay behind as null.
xmlNode* TXlsxBook::TImpl::NewRow(TSheet& s, int32_t row) {
    if (row < 1 || row > MaxRow)
        throw ERangeError("Buňka mimo list");
    // A reference into the map, so assigning the new node also enters it in the index.
    xmlNode*& r = s.Rows[row];
    if (!r) {
        r = xmlNewNode(s.Data->ns, BAD_CAST "row");
        xmlSetProp(r, BAD_CAST "r", BAD_CAST std::to_string(row).c_str());
        // The nearest higher row is the sibling to go before: with rows 1 and 5 present, row 3 is
        // put before 5, and row 7 finds none and is appended.
        const auto next = s.Rows.upper_bound(row);
        if (next != s.Rows.end())
            xmlAddPrevSibling(next->second, r);
        else
            xmlAddChild(s.Data, r);
    }
    return r;
}

// Returns the existing cell with its style and content untouched, or a new empty one; callers set
// the value, the format and Dirty themselves.
xmlNode* TXlsxBook::TImpl::NewCell(TSheet& s, int32_t row, int32_t col) {
    if (row < 1 || row > MaxRow || col < 1 || col > MaxCol)
        throw ERangeError("Buňka mimo list");
    if (const auto it = s.Cells.find({row, col}); it != s.Cells.end())
        return it->second;
    xmlNode* r = NewRow(s, row);
    xmlNode* c = xmlNewNode(s.Data->ns, BAD_CAST "c");
    xmlSetProp(c, BAD_CAST "r", BAD_CAST CellRef(row, col).c_str());
    // The map is ordered by row and then column, so the next entry may belong to a later row. With
    // A2 and D2 present, C2 goes before D2; for E2 the next entry is at best in row 3, so it is
    // appended to its own row.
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
    // The new state is built aside and takes over only after Load has succeeded. The old book is
    // dropped before the file is touched, so its content is gone even when opening fails.
    auto n = std::make_unique<TImpl>();
    F = std::make_unique<TImpl>(); // a failed open leaves no sheets
    std::string head;
    int readErr = 0;
    // Looked at before libzip sees the file, so the old format gets its own message. A failure to
    // read the start is passed over here; zip_open then reports the file.
    if (ReadFileInto(fileName, head, readErr, 8) == TReadFail::None &&
        head == std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8))
        throw EXlsxError(Format("Soubor %s je ve formátu XLS; program pracuje se sešity XLSX", {fileName}));
    int err = 0;
    zip_t* z = zip_open(fileName.c_str(), ZIP_RDONLY, &err);
    if (!z)
        throw EXlsxError("Soubor nelze otevřít jako sešit: " + fileName);
    // Closes the archive on each way out, the throws below included; discard suits it because
    // nothing was changed.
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
        // The buffer is sized from the entry's stated size, so an entry without one cannot be
        // read.
        if (zip_stat_index(z, zip_uint64_t(i), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE) || !st.name)
            throw EXlsxError("Sešit je poškozen: " + fileName);
        const std::string name = st.name;
        if (!name.empty() && name.back() == '/')
            continue; // a folder entry
        // Added up before the check and before the allocation. A size so large that the sum wraps
        // round is still caught by the limit for one part.
        total += st.size;
        if (!SafePartName(name) || st.size > MaxPartBytes || total > MaxBookBytes)
            throw EXlsxError("Sešit je poškozen: " + fileName);
        std::string bytes(size_t(st.size), '\0');
        zip_file_t* f = zip_fopen_index(z, zip_uint64_t(i), 0);
        if (!f)
            throw EXlsxError("Sešit je poškozen: " + fileName);
        const zip_int64_t got = zip_fread(f, bytes.data(), st.size);
        zip_fclose(f);
        // Fewer bytes than stated is damage; otherwise the rest of the part would be zeros.
        if (got < 0 || zip_uint64_t(got) != st.size)
            throw EXlsxError("Sešit je poškozen: " + fileName);
        n->Parts.emplace_back(name, std::move(bytes));
    }
    n->Load();
    F = std::move(n);
}

void TXlsxBook::Save(const std::string& fileName) const {
    // The tree goes back into Parts first, because the loop below takes the styles from there like
    // an ordinary part.
    if (F->StylesDirty) {
        F->Store(F->StylesPart, F->Styles.get());
        F->StylesDirty = false;
    }
    // The sheets written anew, the other parts as they came.
    std::vector<std::string> data;
    data.reserve(F->Parts.size());
    for (const auto& [name, bytes] : F->Parts) {
        // A sheet is matched to its part by name. Dirty is not cleared afterwards, since the new
        // text is not put into Parts and a later save must produce it again.
        const auto s = std::find_if(F->Sheets.begin(), F->Sheets.end(),
                                    [&](const TImpl::TSheet& x) { return x.Part == name && x.Dirty; });
        if (s == F->Sheets.end()) {
            data.push_back(bytes);
            continue;
        }
        data.push_back(XmlDocumentText(s->Doc.get()));
    }
    // The texts are complete at this point, so a failure while making XML comes before a file is
    // created.
    WriteFileAtomicByName(fileName, [&](const std::string& unique) {
        int err = 0;
        zip_t* z = zip_open(unique.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
        if (!z)
            throw EXlsxError("Soubor nelze vytvořit: " + fileName);
        for (size_t i = 0; i < data.size(); ++i) {
            // With a last argument of 0 libzip neither copies nor frees the buffer and reads it as
            // late as zip_close, so data must stay alive and unchanged until then.
            zip_source_t* src = zip_source_buffer(z, data[i].data(), data[i].size(), 0);
            const zip_int64_t k =
                src ? zip_file_add(z, F->Parts[i].first.c_str(), src, ZIP_FL_ENC_UTF_8) : -1;
            // The archive takes over the source only when the add succeeds; after a failure it is
            // still ours to free.
            if (k < 0) {
                if (src)
                    zip_source_free(src);
                zip_discard(z);
                throw EXlsxError("Soubor nelze vytvořit: " + fileName);
            }
            zip_set_file_compression(z, zip_uint64_t(k), ZIP_CM_DEFLATE, 0);
        }
        // The file is really written here. When that fails the archive stays open and has to be
        // discarded.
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

// Gives the sheet's number from 1, or -1 when there is none, which is why callers test for a
// result above 0.
int32_t TXlsxBook::FindSheet(const std::string& name) const {
    for (size_t i = 0; i < F->Sheets.size(); ++i)
        if (SameTextUtf8(F->Sheets[i].Name, name))
            return int32_t(i + 1);
    return -1;
}

// Cells that have a format but no value do not count, unlike in StoredRange.
TXlsxRange TXlsxBook::UsedRange(int32_t sheet) const {
    return CellRange(sheet, true);
}

TXlsxRange TXlsxBook::StoredRange(int32_t sheet) const {
    return CellRange(sheet, false);
}

// The smallest rectangle round the chosen cells: B3 and D7 give row 3, column 2, 5 rows and 3
// columns. Without a matching cell the range is returned as its default construction leaves it.
TXlsxRange TXlsxBook::CellRange(int32_t sheet, bool values) const {
    const TImpl::TSheet& s = F->Sheet(sheet);
    TXlsxRange r;
    int32_t r1 = 0, c1 = 0;
    bool any = false;
    for (const auto& [rc, node] : s.Cells) {
        if (values && !HasValue(sheet, rc.first, rc.second))
            continue;
        // The first match sets both corners, so the min and max below do not start from the
        // range's initial numbers.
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

bool TXlsxBook::CellExists(int32_t sheet, int32_t row, int32_t col) const {
    const TImpl::TSheet& s = F->Sheet(sheet);
    return s.Cells.count({row, col}) > 0;
}

// A stored value <v> or an inline string <is> counts, even an empty one. A formula without a
// stored result does not.
bool TXlsxBook::HasValue(int32_t sheet, int32_t row, int32_t col) const {
    const TImpl::TSheet& s = F->Sheet(sheet);
    const auto it = s.Cells.find({row, col});
    return it != s.Cells.end() && (Child(it->second, "v") || Child(it->second, "is"));
}

// The text as stored: numbers in the file's own notation, a formula by its last stored result, a
// missing cell as empty. The type decides the source: "inlineStr" reads the cell's own <is>, "s"
// takes <v> as an index into Shared, and the rest give <v> as it is.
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
    // An index that is unreadable or beyond the table gives an empty text instead of an error.
    int32_t i = -1;
    return ParseInt(value, i) && i >= 0 && size_t(i) < F->Shared.size() ? F->Shared[size_t(i)]
                                                                        : std::string();
}

namespace {

// The cell without its value and value kind; its style stays.
void ClearValue(xmlNode* c) {
    // A formula is a child as well, so it goes together with its result. The next sibling is read
    // before the node is freed.
    for (xmlNode* ch = c->children; ch;) {
        xmlNode* next = ch->next;
        xmlUnlinkNode(ch);
        xmlFreeNode(ch);
        ch = next;
    }
    xmlUnsetProp(c, BAD_CAST "t");
}

} // namespace

// The text is stored in the cell itself, which leaves the shared table and its indexes alone.
void TXlsxBook::SetText(int32_t sheet, int32_t row, int32_t col, const std::string& text) {
    TImpl::TSheet& s = F->Sheet(sheet);
    xmlNode* c = F->NewCell(s, row, col);
    ClearValue(c);
    xmlSetProp(c, BAD_CAST "t", BAD_CAST "inlineStr");
    xmlNode* is = xmlNewChild(c, c->ns, BAD_CAST "is", nullptr);
    // xmlNewTextChild escapes "&" and "<" itself; xmlNewChild would read the text as markup with
    // entities.
    xmlNode* t = xmlNewTextChild(is, c->ns, BAD_CAST "t", BAD_CAST text.c_str());
    // Without xml:space="preserve" a reader may drop blanks at the start and end of the text.
    if (xmlNs* xml = xmlSearchNs(s.Doc.get(), t, BAD_CAST "xml"))
        xmlSetNsProp(t, xml, BAD_CAST "space", BAD_CAST "preserve");
    s.Dirty = true;
}

void TXlsxBook::SetNumber(int32_t sheet, int32_t row, int32_t col, double value) {
    TImpl::TSheet& s = F->Sheet(sheet);
    xmlNode* c = F->NewCell(s, row, col);
    ClearValue(c);
    char buf[32];
    // to_chars ignores the C locale, so the decimal mark is a point, and gives the shortest text
    // that reads back as the same double: 0.1 becomes "0.1". The longest such text has 24
    // characters and fits the buffer. With no type attribute the cell counts as a number.
    const auto r = std::to_chars(buf, buf + sizeof buf, value);
    xmlNewChild(c, c->ns, BAD_CAST "v", BAD_CAST std::string(buf, r.ptr).c_str());
    s.Dirty = true;
}

std::string TXlsxBook::CellRef(int32_t row, int32_t col) {
    std::string letters;
    // There is no zero digit, hence the c - 1. Column 28: 27 % 26 = 1 gives "B", 27 / 26 = 1 gives
    // "A", together "AB". Column 26: 25 % 26 gives "Z" and 25 / 26 = 0 ends the loop.
    for (int32_t c = col; c > 0; c = (c - 1) / 26)
        letters.insert(letters.begin(), char('A' + (c - 1) % 26));
    return letters + std::to_string(row);
}

// ---- Package parts

namespace {

// Also the namespace of the r:id and r:embed attributes, by which elements name a relationship.
constexpr const char* RelNs = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
constexpr const char* RelWorksheet =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet";
constexpr const char* RelDrawing =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/drawing";
constexpr const char* RelImage = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/image";
constexpr const char* TypeWorksheet =
    "application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml";
constexpr const char* TypeDrawing = "application/vnd.openxmlformats-officedocument.drawing+xml";
// An inch is 914400 EMU and 72 points, so a point is 12700.
constexpr double EmuPerPoint = 12700;

// The slash stays at the end, so a name can be joined straight on; a part at the root gives an
// empty folder.
std::string FolderOf(const std::string& part) {
    const size_t slash = part.rfind('/');
    return slash == std::string::npos ? "" : part.substr(0, slash + 1);
}

// The relationships part of a part: "xl/worksheets/_rels/sheet1.xml.rels".
std::string RelsOf(const std::string& part) {
    const std::string folder = FolderOf(part);
    return folder + "_rels/" + part.substr(folder.size()) + ".rels";
}

// The target of a part as seen from a part in the folder from.
std::string RelativeTarget(const std::string& from, const std::string& part) {
    // The reverse of ResolveTarget. From "xl/worksheets/" to "xl/drawings/drawing1.xml": one step
    // up leaves "xl/", which the part begins with, so the result is "../drawings/drawing1.xml".
    // The empty folder is a prefix of everything, so the loop ends at the root at the latest.
    std::string up;
    std::string folder = from;
    while (!folder.empty() && part.rfind(folder, 0) != 0) {
        // The closing slash has to go first, or FolderOf would return the same folder again and
        // the loop would not end.
        folder.pop_back();
        folder = FolderOf(folder);
        up += "../";
    }
    return up + part.substr(folder.size());
}

std::string Num(double v) {
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

// Takes a decimal point whatever the C locale is, and the whole text must be used, so "1,5" and
// "12pt" are refused.
bool ParseDouble(const std::string& s, double& v) {
    const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    return !s.empty() && r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// "B3:D4" or "B3".
bool ParseArea(const std::string& ref, TXlsxRange& a) {
    const size_t colon = ref.find(':');
    int32_t r1 = 0, c1 = 0, r2 = 0, c2 = 0;
    // Without a colon the position is npos and substr gives the whole text, which is then a single
    // cell.
    if (!ParseRef(std::string_view(ref).substr(0, colon), r1, c1))
        return false;
    if (colon == std::string::npos) {
        r2 = r1;
        c2 = c1;
    } else if (!ParseRef(std::string_view(ref).substr(colon + 1), r2, c2)) {
        return false;
    }
    // The corners may come in either order: "D4:B3" gives row 3, column 2, 2 rows and 3 columns,
    // the same as "B3:D4".
    a = {std::min(r1, r2), std::min(c1, c2), std::abs(r2 - r1) + 1, std::abs(c2 - c1) + 1};
    return true;
}

bool Inside(const TXlsxRange& a, int32_t row, int32_t col) {
    return row >= a.Row && row < a.Row + a.Rows && col >= a.Col && col < a.Col + a.Cols;
}

// Areas that merely touch do not overlap: rows 1 to 2 and rows 3 to 4 fail at 3 < 1 + 2.
bool Overlap(const TXlsxRange& a, const TXlsxRange& b) {
    return a.Row < b.Row + b.Rows && b.Row < a.Row + a.Rows && a.Col < b.Col + b.Cols &&
           b.Col < a.Col + a.Cols;
}

// The children of a worksheet in the order the format prescribes.
constexpr const char* SheetOrder[] = {"sheetPr",
                                      "dimension",
                                      "sheetViews",
                                      "sheetFormatPr",
                                      "cols",
                                      "sheetData",
                                      "sheetCalcPr",
                                      "sheetProtection",
                                      "protectedRanges",
                                      "scenarios",
                                      "autoFilter",
                                      "sortState",
                                      "dataConsolidate",
                                      "customSheetViews",
                                      "mergeCells",
                                      "phoneticPr",
                                      "conditionalFormatting",
                                      "dataValidations",
                                      "hyperlinks",
                                      "printOptions",
                                      "pageMargins",
                                      "pageSetup",
                                      "headerFooter",
                                      "rowBreaks",
                                      "colBreaks",
                                      "customProperties",
                                      "cellWatches",
                                      "ignoredErrors",
                                      "smartTags",
                                      "drawing",
                                      "legacyDrawing",
                                      "legacyDrawingHF",
                                      "drawingHF",
                                      "picture",
                                      "oleObjects",
                                      "controls",
                                      "webPublishItems",
                                      "tableParts",
                                      "extLst"};

// A name outside the list sorts behind the known ones.
size_t SheetOrderOf(const char* name) {
    for (size_t i = 0; i < std::size(SheetOrder); ++i)
        if (std::strcmp(SheetOrder[i], name) == 0)
            return i;
    return std::size(SheetOrder);
}

// The worksheet's child of that name, made in its place when missing.
xmlNode* SheetChild(xmlNode* root, const char* name) {
    // Callers that change or create the element must mark the sheet dirty themselves.
    if (xmlNode* c = Child(root, name))
        return c;
    xmlNode* node = xmlNewNode(root->ns, BAD_CAST name);
    const size_t order = SheetOrderOf(name);
    // Put before the first element that belongs later: in a sheet with sheetData and pageMargins,
    // mergeCells goes before pageMargins. The schema fixes this order, and a reader may reject a
    // sheet that breaks it.
    for (xmlNode* c = root->children; c; c = c->next)
        if (c->type == XML_ELEMENT_NODE && SheetOrderOf(reinterpret_cast<const char*>(c->name)) > order)
            return xmlAddPrevSibling(c, node);
    return xmlAddChild(root, node);
}

// An element without children and with the attributes of n, in n's namespace.
xmlNode* CopyElement(xmlNode* n) {
    // The copy is in no tree yet, so it belongs to the caller until it is linked in.
    xmlNode* c = xmlNewNode(n->ns, n->name);
    for (const xmlAttr* a = n->properties; a; a = a->next)
        if (xmlChar* v = xmlGetProp(n, a->name)) {
            xmlSetProp(c, a->name, v);
            xmlFree(v);
        }
    return c;
}

// xmlFreeNode does not unlink, so without the first step the neighbours would keep pointers to
// freed memory. Entries for the node in Rows and Cells are the caller's to remove.
void RemoveNode(xmlNode* n) {
    xmlUnlinkNode(n);
    xmlFreeNode(n);
}

// The namespace of relationship ids on the document's root, declared when missing.
xmlNs* RelNamespace(xmlNode* root) {
    // Searched by address and not by prefix, since a workbook may have declared it under another
    // prefix than "r".
    if (xmlNs* ns = xmlSearchNsByHref(root->doc, root, BAD_CAST RelNs))
        return ns;
    return xmlNewNs(root, BAD_CAST RelNs, BAD_CAST "r");
}

} // namespace

// An existing part keeps its place in the package. A new one is appended, which may invalidate
// pointers obtained from Part.
void TXlsxBook::TImpl::Store(const std::string& name, xmlDoc* doc) {
    std::string bytes = XmlDocumentText(doc);
    if (std::string* b = PartBytes(name))
        *b = std::move(bytes);
    else
        Parts.emplace_back(name, std::move(bytes));
}

std::string TXlsxBook::TImpl::AddRel(const std::string& relsPart, const std::string& type,
                                     const std::string& target) {
    TDoc d =
        Part(relsPart)
            ? Xml(relsPart)
            : ParseXml(
                  R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"/>)",
                  relsPart);
    xmlNode* root = xmlDocGetRootElement(d.get());
    // One above the highest "rId" number in use, not the count, because removals leave gaps: rId1
    // and rId3 give rId4. Ids of another form are passed over.
    int32_t n = 1;
    for (xmlNode* r = root->children; r; r = r->next) {
        int32_t k = 0;
        const std::string id = Is(r, "Relationship") ? Attr(r, "Id") : std::string();
        if (id.rfind("rId", 0) == 0 && ParseInt(std::string_view(id).substr(3), k) && k >= n)
            n = k + 1;
    }
    const std::string id = "rId" + std::to_string(n);
    xmlNode* r = xmlNewChild(root, root->ns, BAD_CAST "Relationship", nullptr);
    xmlSetProp(r, BAD_CAST "Id", BAD_CAST id.c_str());
    xmlSetProp(r, BAD_CAST "Type", BAD_CAST type.c_str());
    xmlSetProp(r, BAD_CAST "Target", BAD_CAST target.c_str());
    // Stored at once, so the next call sees this id as taken. The caller writes the returned id
    // into the element that refers to the target.
    Store(relsPart, d.get());
    return id;
}

void TXlsxBook::TImpl::RemoveRel(const std::string& relsPart, const std::string& id) {
    if (!Part(relsPart))
        return;
    TDoc d = Xml(relsPart);
    for (xmlNode* r = xmlDocGetRootElement(d.get())->children; r; r = r->next)
        if (Is(r, "Relationship") && Attr(r, "Id") == id) {
            RemoveNode(r);
            // The node has just been freed, so the loop must not go on to read its next pointer.
            break;
        }
    Store(relsPart, d.get());
}

void TXlsxBook::TImpl::AddContentType(const std::string& partOrExt, const std::string& type,
                                      bool byExtension) {
    const std::string name = "[Content_Types].xml";
    TDoc d = Xml(name);
    xmlNode* root = xmlDocGetRootElement(d.get());
    const char* element = byExtension ? "Default" : "Override";
    const char* key = byExtension ? "Extension" : "PartName";
    // An entry for the same key is left with the type it has, so the call can be repeated, for
    // example for a second PNG picture.
    for (xmlNode* c = root->children; c; c = c->next)
        if (Is(c, element) && SameTextUtf8(Attr(c, key), partOrExt))
            return;
    xmlNode* c = xmlNewChild(root, root->ns, BAD_CAST element, nullptr);
    xmlSetProp(c, BAD_CAST key, BAD_CAST partOrExt.c_str());
    xmlSetProp(c, BAD_CAST "ContentType", BAD_CAST type.c_str());
    Store(name, d.get());
}

// The name is given with its leading slash, as Override entries write it; Default entries for
// extensions are not touched.
void TXlsxBook::TImpl::RemoveContentType(const std::string& partName) {
    const std::string name = "[Content_Types].xml";
    TDoc d = Xml(name);
    for (xmlNode* c = xmlDocGetRootElement(d.get())->children; c; c = c->next)
        if (Is(c, "Override") && Attr(c, "PartName") == partName) {
            RemoveNode(c);
            break;
        }
    Store(name, d.get());
}

std::string TXlsxBook::TImpl::FreePartName(const std::string& stem, const std::string& ext) const {
    // Ends because the package holds a finite number of names; a number freed by a deleted part is
    // used again.
    for (int32_t n = 1;; ++n) {
        const std::string name = stem + std::to_string(n) + ext;
        if (!Part(name))
            return name;
    }
}

// ---- Sheets

std::string TXlsxBook::SafeSheetName(const std::string& name) {
    // Makes a name fit for a sheet: "a/b" becomes "a_b", the result is cut to 31 by Utf8Left, and
    // an empty one becomes "List". Different inputs can therefore meet in one name, so the callers
    // look for duplicates after this step.
    std::string s = name;
    // strchr also finds the terminating zero of its list, so a zero character in the name needs
    // the second test to stay as it is.
    for (char& c : s)
        if (std::strchr("[]:*?/\\", c) && c != '\0')
            c = '_';
    s = Utf8Left(s, 31);
    return s.empty() ? std::string("List") : s;
}

// The sheet has to be entered in five places: the workbook's relationships, its <sheets> list, the
// content types, Parts and Sheets. The return value is the new sheet's number, which is the count
// because it goes last.
int32_t TXlsxBook::AddSheet(const std::string& name0) {
    const std::string name = SafeSheetName(name0);
    if (FindSheet(name) > 0)
        throw EXlsxError("List " + name + " už v sešitu je");
    const std::string part = F->FreePartName(F->BookFolder + "worksheets/sheet", ".xml");
    TImpl::TSheet s;
    s.Name = name;
    s.Part = part;
    s.Doc = ParseXml(
        R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData/></worksheet>)",
        part);
    F->IndexSheet(s);
    // Needed from the start: the part's bytes are an empty placeholder, and Save writes the sheet
    // from Doc only when it is dirty.
    s.Dirty = true;
    const std::string id = F->AddRel(RelsOf(F->BookPart), RelWorksheet, RelativeTarget(F->BookFolder, part));
    TDoc wb = F->Xml(F->BookPart);
    xmlNode* root = xmlDocGetRootElement(wb.get());
    xmlNode* sheets = Child(root, "sheets");
    if (!sheets)
        throw EXlsxError("Sešit je poškozen: " + F->BookPart);
    // sheetId must be unique in the workbook but need not match the position, so it is one above
    // the highest: ids 1 and 3 give 4.
    int32_t sheetId = 0;
    for (xmlNode* sh = sheets->children; sh; sh = sh->next) {
        int32_t k = 0;
        if (Is(sh, "sheet") && ParseInt(Attr(sh, "sheetId"), k))
            sheetId = std::max(sheetId, k);
    }
    xmlNode* sh = xmlNewChild(sheets, root->ns, BAD_CAST "sheet", nullptr);
    xmlSetProp(sh, BAD_CAST "name", BAD_CAST name.c_str());
    xmlSetProp(sh, BAD_CAST "sheetId", BAD_CAST std::to_string(sheetId + 1).c_str());
    xmlSetNsProp(sh, RelNamespace(root), BAD_CAST "id", BAD_CAST id.c_str());
    F->Store(F->BookPart, wb.get());
    F->AddContentType("/" + part, TypeWorksheet, false);
    F->Parts.emplace_back(part, std::string());
    F->Sheets.push_back(std::move(s));
    return SheetCount();
}

namespace {

// The workbook's sheet element of the sheet with that index (from 1, in the workbook's order).
xmlNode* SheetElement(xmlNode* root, int32_t sheet) {
    // Only <sheet> elements are counted, not the text nodes between them, which keeps the number
    // in step with Sheets as Load filled it.
    int32_t i = 0;
    for (xmlNode* sh = Child(Child(root, "sheets"), "sheet"); sh; sh = sh->next)
        if (Is(sh, "sheet") && ++i == sheet)
            return sh;
    return nullptr;
}

} // namespace

void TXlsxBook::RenameSheet(int32_t sheet, const std::string& name0) {
    TImpl::TSheet& s = F->Sheet(sheet);
    const std::string name = SafeSheetName(name0);
    // Finding the sheet itself is allowed, so a name can be set to a form that SameTextUtf8 takes
    // as equal to the present one.
    if (const int32_t other = FindSheet(name); other > 0 && other != sheet)
        throw EXlsxError("List " + name + " už v sešitu je");
    TDoc wb = F->Xml(F->BookPart);
    if (xmlNode* sh = SheetElement(xmlDocGetRootElement(wb.get()), sheet))
        xmlSetProp(sh, BAD_CAST "name", BAD_CAST name.c_str());
    // The name stands in the workbook part and not in the sheet's own XML, so the sheet does not
    // become dirty.
    F->Store(F->BookPart, wb.get());
    s.Name = name;
}

void TXlsxBook::DeleteSheet(int32_t sheet) {
    const TImpl::TSheet& s = F->Sheet(sheet);
    if (SheetCount() == 1)
        throw EXlsxError("Sešit musí mít aspoň jeden list");
    TDoc wb = F->Xml(F->BookPart);
    if (xmlNode* sh = SheetElement(xmlDocGetRootElement(wb.get()), sheet)) {
        // The id is read from the element, so the relationship has to go before the element is
        // freed.
        F->RemoveRel(RelsOf(F->BookPart), Attr(sh, "id"));
        RemoveNode(sh);
    }
    // Names local to the sheet go with it; those of the sheets after it follow their sheet.
    for (xmlNode* n = Child(Child(xmlDocGetRootElement(wb.get()), "definedNames"), "definedName"); n;) {
        xmlNode* next = n->next;
        if (Is(n, "definedName") && !Attr(n, "localSheetId").empty()) {
            // localSheetId counts from 0. Deleting sheet 2 removes the names with 1, turns 2 into
            // 1 and leaves 0 alone. Without the shift a print area would pass to the next sheet.
            const int32_t local = AttrInt(n, "localSheetId");
            if (local == sheet - 1)
                RemoveNode(n);
            else if (local > sheet - 1)
                xmlSetProp(n, BAD_CAST "localSheetId", BAD_CAST std::to_string(local - 1).c_str());
        }
        n = next;
    }
    F->Store(F->BookPart, wb.get());
    F->RemoveContentType("/" + s.Part);
    const std::string part = s.Part;
    F->Parts.erase(std::remove_if(F->Parts.begin(), F->Parts.end(),
                                  [&](const auto& p) { return p.first == part || p.first == RelsOf(part); }),
                   F->Parts.end());
    // The sheets behind it move down by one number, so numbers that callers have kept for them are
    // out of date.
    F->Sheets.erase(F->Sheets.begin() + (sheet - 1));
}

// ---- Merged areas

namespace {

// Calls `f(node, area)` for every merged area of the list `cells` (none without it) until it returns true; the
// node may be removed inside. True when `f` stopped the walk.
template <class TF> bool WalkMerges(xmlNode* cells, TF&& f) {
    for (xmlNode* m = cells ? cells->children : nullptr; m;) {
        // Read before the callback, which may free the node. Entries whose reference cannot be
        // parsed are skipped and stay in the list.
        xmlNode* next = m->next;
        TXlsxRange a;
        if (Is(m, "mergeCell") && ParseArea(Attr(m, "ref"), a) && f(m, a))
            return true;
        m = next;
    }
    return false;
}

// Removes the merged areas `hit` takes, the first one only when `once`.
template <class THit> void RemoveMerges(xmlNode* cells, THit&& hit, bool once = false) {
    // The return value of the inner function stops the walk, so with once set it ends after the
    // first removal, and otherwise it visits the whole list.
    WalkMerges(cells, [&](xmlNode* m, const TXlsxRange& a) {
        if (!hit(a))
            return false;
        RemoveNode(m);
        return once;
    });
}

} // namespace

std::vector<TXlsxRange> TXlsxBook::MergedAreas(int32_t sheet) const {
    std::vector<TXlsxRange> areas;
    WalkMerges(Child(xmlDocGetRootElement(F->Sheet(sheet).Doc.get()), "mergeCells"),
               [&](xmlNode*, const TXlsxRange& a) {
                   areas.push_back(a);
                   return false;
               });
    return areas;
}

bool TXlsxBook::MergedArea(int32_t sheet, int32_t row, int32_t col, TXlsxRange& area) const {
    // Filled with the single cell beforehand, so the area is usable when the result is false too.
    area = {row, col, 1, 1};
    return WalkMerges(Child(xmlDocGetRootElement(F->Sheet(sheet).Doc.get()), "mergeCells"),
                      [&](xmlNode*, const TXlsxRange& a) {
                          if (!Inside(a, row, col))
                              return false;
                          area = a;
                          return true;
                      });
}

namespace {

// Brings the list's count up to date after a change. An empty list is not allowed by the format,
// so it is removed, and the caller's pointer is then no longer valid.
void CountMerges(xmlNode* cells) {
    int32_t n = 0;
    for (xmlNode* m = cells->children; m; m = m->next)
        n += Is(m, "mergeCell");
    if (n == 0)
        RemoveNode(cells);
    else
        xmlSetProp(cells, BAD_CAST "count", BAD_CAST std::to_string(n).c_str());
}

// The page breaks before the deleted rows go with them; a break lies before the row `id` + 1.
void DeleteRowBreaksFrom(xmlDoc* doc, int32_t row) {
    xmlNode* breaks = Child(xmlDocGetRootElement(doc), "rowBreaks");
    if (!breaks)
        return;
    int32_t n = 0;
    for (xmlNode* b = breaks->children; b;) {
        xmlNode* next = b->next;
        // With row 5, the break of id 4 lies before row 5 and goes, while id 3 lies before row 4
        // and stays.
        if (Is(b, "brk") && AttrInt(b, "id") + 1 >= row)
            RemoveNode(b);
        else
            n += Is(b, "brk");
        b = next;
    }
    // As with merged areas, an empty list has to go altogether.
    if (n == 0) {
        RemoveNode(breaks);
        return;
    }
    const std::string count = std::to_string(n);
    xmlSetProp(breaks, BAD_CAST "count", BAD_CAST count.c_str());
    xmlSetProp(breaks, BAD_CAST "manualBreakCount", BAD_CAST count.c_str());
}

} // namespace

void TXlsxBook::Merge(int32_t sheet, const TXlsxRange& a) {
    TImpl::TSheet& s = F->Sheet(sheet);
    // The last row is the first plus the height less 1, so an area that ends exactly at the
    // sheet's edge is accepted.
    if (a.Rows < 1 || a.Cols < 1 || a.Row < 1 || a.Col < 1 || a.Row + a.Rows - 1 > MaxRow ||
        a.Col + a.Cols - 1 > MaxCol)
        throw ERangeError("Buňka mimo list");
    xmlNode* cells = SheetChild(xmlDocGetRootElement(s.Doc.get()), "mergeCells");
    // Merged areas must not overlap, so those that meet the new one are removed before it is
    // added. The values of the covered cells are kept.
    RemoveMerges(cells, [&](const TXlsxRange& b) { return Overlap(a, b); });
    // A single cell is not written as a merge; asking for one merely dissolves the areas over it.
    if (a.Rows > 1 || a.Cols > 1) {
        const std::string ref = CellRef(a.Row, a.Col) + ":" + CellRef(a.Row + a.Rows - 1, a.Col + a.Cols - 1);
        xmlNode* m = xmlNewChild(cells, cells->ns, BAD_CAST "mergeCell", nullptr);
        xmlSetProp(m, BAD_CAST "ref", BAD_CAST ref.c_str());
    }
    CountMerges(cells);
    s.Dirty = true;
}

void TXlsxBook::Unmerge(int32_t sheet, int32_t row, int32_t col) {
    TImpl::TSheet& s = F->Sheet(sheet);
    xmlNode* cells = Child(xmlDocGetRootElement(s.Doc.get()), "mergeCells");
    if (!cells)
        return;
    // The given cell may be anywhere in the area, not just its top left corner. Stopping at the
    // first hit is enough, because merged areas do not overlap.
    RemoveMerges(cells, [&](const TXlsxRange& a) { return Inside(a, row, col); }, true);
    CountMerges(cells);
    s.Dirty = true;
}

void TXlsxBook::DeleteRowsFrom(int32_t sheet, int32_t row) {
    TImpl::TSheet& s = F->Sheet(sheet);
    // The index entries go first, since removing the <row> nodes below frees the cells inside
    // them. Columns start at 1, so {row, 0} sorts before the first cell of the row.
    for (auto it = s.Cells.lower_bound({row, 0}); it != s.Cells.end();)
        it = s.Cells.erase(it);
    // Removes from this row to the end of the sheet, so nothing has to move up. The node is freed
    // before the loop's step erases its map entry.
    for (auto it = s.Rows.lower_bound(row); it != s.Rows.end(); it = s.Rows.erase(it))
        RemoveNode(it->second);
    if (xmlNode* cells = Child(xmlDocGetRootElement(s.Doc.get()), "mergeCells")) {
        RemoveMerges(cells, [&](const TXlsxRange& a) { return a.Row >= row; });
        CountMerges(cells);
    }
    DeleteRowBreaksFrom(s.Doc.get(), row);
    s.Dirty = true;
}

// ---- Widths and heights

double TXlsxBook::StandardWidth(int32_t sheet) const {
    // Taken from the sheet's own default when it has a readable one that is not negative.
    const TImpl::TSheet& s = F->Sheet(sheet);
    double w = 0;
    if (xmlNode* f = Child(xmlDocGetRootElement(s.Doc.get()), "sheetFormatPr"))
        if (ParseDouble(Attr(f, "defaultColWidth"), w) && w >= 0)
            return w;
    return 8.43; // the standard column of the standard font
}

double TXlsxBook::StandardHeight(int32_t sheet) const {
    const TImpl::TSheet& s = F->Sheet(sheet);
    double h = 0;
    if (xmlNode* f = Child(xmlDocGetRootElement(s.Doc.get()), "sheetFormatPr"))
        if (ParseDouble(Attr(f, "defaultRowHeight"), h) && h >= 0)
            return h;
    return 15;
}

// One <col> element covers the columns min to max, and the first that contains the column decides.
// When its width is missing, unreadable or negative the standard width holds.
double TXlsxBook::ColumnWidth(int32_t sheet, int32_t col) const {
    const TImpl::TSheet& s = F->Sheet(sheet);
    for (xmlNode* c = Child(Child(xmlDocGetRootElement(s.Doc.get()), "cols"), "col"); c; c = c->next) {
        int32_t lo = 0, hi = 0;
        double w = 0;
        if (Is(c, "col") && ParseInt(Attr(c, "min"), lo) && ParseInt(Attr(c, "max"), hi) && col >= lo &&
            col <= hi)
            return ParseDouble(Attr(c, "width"), w) && w >= 0 ? w : StandardWidth(sheet);
    }
    return StandardWidth(sheet);
}

void TXlsxBook::SetColumnWidth(int32_t sheet, int32_t col, double width) {
    TImpl::TSheet& s = F->Sheet(sheet);
    if (col < 1 || col > MaxCol)
        throw ERangeError("Buňka mimo list");
    xmlNode* cols = SheetChild(xmlDocGetRootElement(s.Doc.get()), "cols");
    // Becomes the element for exactly this column: the range that contained it, a new one put
    // before the first later range, or one appended at the end.
    xmlNode* before = nullptr;
    for (xmlNode* c = cols->children; c; c = c->next) {
        int32_t lo = 0, hi = 0;
        if (!Is(c, "col") || !ParseInt(Attr(c, "min"), lo) || !ParseInt(Attr(c, "max"), hi))
            continue;
        if (col >= lo && col <= hi) {
            // The column taken out of its range: the parts before and after keep the range's look.
            if (lo < col) {
                // Setting column 4 in a range 2 to 6 leaves 2 to 3 on the left, 5 to 6 on the
                // right and the old element for 4. The copies are taken while the element still
                // has its original bounds.
                xmlNode* left = xmlAddPrevSibling(c, CopyElement(c));
                xmlSetProp(left, BAD_CAST "max", BAD_CAST std::to_string(col - 1).c_str());
            }
            if (hi > col) {
                xmlNode* right = xmlAddNextSibling(c, CopyElement(c));
                xmlSetProp(right, BAD_CAST "min", BAD_CAST std::to_string(col + 1).c_str());
            }
            before = c;
            break;
        }
        // The ranges stand in column order, so the first one that starts beyond the column is
        // where the new element goes.
        if (lo > col) {
            before = xmlAddPrevSibling(c, xmlNewNode(cols->ns, BAD_CAST "col"));
            break;
        }
    }
    if (!before)
        before = xmlNewChild(cols, cols->ns, BAD_CAST "col", nullptr);
    xmlSetProp(before, BAD_CAST "min", BAD_CAST std::to_string(col).c_str());
    xmlSetProp(before, BAD_CAST "max", BAD_CAST std::to_string(col).c_str());
    xmlSetProp(before, BAD_CAST "width", BAD_CAST Num(width).c_str());
    // Marks the width as set by hand; the same is done for rows with customHeight.
    xmlSetProp(before, BAD_CAST "customWidth", BAD_CAST "1");
    s.Dirty = true;
}

double TXlsxBook::RowHeight(int32_t sheet, int32_t row) const {
    const TImpl::TSheet& s = F->Sheet(sheet);
    double h = 0;
    if (const auto it = s.Rows.find(row);
        it != s.Rows.end() && ParseDouble(Attr(it->second, "ht"), h) && h >= 0)
        return h;
    return StandardHeight(sheet);
}

void TXlsxBook::SetRowHeight(int32_t sheet, int32_t row, double height) {
    TImpl::TSheet& s = F->Sheet(sheet);
    // Checks the row number and makes the <row> when the sheet has none, so a height can be set on
    // a row without cells.
    xmlNode* r = F->NewRow(s, row);
    xmlSetProp(r, BAD_CAST "ht", BAD_CAST Num(height).c_str());
    xmlSetProp(r, BAD_CAST "customHeight", BAD_CAST "1");
    s.Dirty = true;
}

// ---- Pictures

void TXlsxBook::AddPicture(int32_t sheet, int32_t row, int32_t col, const std::string& bytes, double widthPt,
                           double heightPt) {
    TImpl::TSheet& s = F->Sheet(sheet);
    // The sheet, the cell and the picture's kind are checked before the package is changed, so a
    // refusal leaves nothing half added.
    if (row < 1 || row > MaxRow || col < 1 || col > MaxCol)
        throw ERangeError("Buňka mimo list");
    // The kind is told from the first bytes of the data and decides both the extension and the
    // content type.
    const bool png = bytes.rfind("\x89PNG\r\n\x1A\n", 0) == 0;
    const bool jpeg = bytes.rfind("\xFF\xD8\xFF", 0) == 0;
    if (!png && !jpeg)
        throw EXlsxError("Obrázek není PNG ani JPEG");
    const std::string ext = png ? "png" : "jpeg";
    const std::string media = F->FreePartName(F->BookFolder + "media/image", "." + ext);
    F->Parts.emplace_back(media, bytes);
    F->AddContentType(ext, png ? "image/png" : "image/jpeg", true);

    // The sheet's drawing, made when it has none.
    xmlNode* root = xmlDocGetRootElement(s.Doc.get());
    std::string drawing;
    if (xmlNode* d = Child(root, "drawing")) {
        const auto rels = F->Rels(RelsOf(s.Part));
        if (const auto it = rels.find(Attr(d, "id")); it != rels.end())
            drawing = ResolveTarget(FolderOf(s.Part), it->second.second);
    }
    // Also true when the sheet names a drawing whose relationship or part does not exist; a new
    // drawing then replaces that reference.
    if (drawing.empty() || !F->Part(drawing)) {
        drawing = F->FreePartName(F->BookFolder + "drawings/drawing", ".xml");
        F->Parts.emplace_back(
            drawing,
            R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
            R"(<xdr:wsDr xmlns:xdr="http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing")"
            R"( xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main"/>)");
        F->AddContentType("/" + drawing, TypeDrawing, false);
        const std::string id =
            F->AddRel(RelsOf(s.Part), RelDrawing, RelativeTarget(FolderOf(s.Part), drawing));
        // Removed first, so that SheetChild makes a fresh element which carries the new id alone.
        if (xmlNode* old = Child(root, "drawing"))
            RemoveNode(old);
        xmlSetNsProp(SheetChild(root, "drawing"), RelNamespace(root), BAD_CAST "id", BAD_CAST id.c_str());
        s.Dirty = true;
    }
    // The image's relationship belongs to the drawing and not to the sheet, because r:embed is
    // looked up in the relationships of the part it stands in.
    const std::string image = F->AddRel(RelsOf(drawing), RelImage, RelativeTarget(FolderOf(drawing), media));

    TDoc d = F->Xml(drawing);
    xmlNode* wsDr = xmlDocGetRootElement(d.get());
    // One more than the elements already in the drawing: the first picture gets the name number 1
    // and the shape id 2, and with two anchors present the numbers are 3 and 4.
    int32_t id = 1;
    for (xmlNode* a = wsDr->children; a; a = a->next)
        id += a->type == XML_ELEMENT_NODE;
    // Sizes are whole EMU: 72 points give 914400.
    const std::string cx = std::to_string(std::llround(widthPt * EmuPerPoint));
    const std::string cy = std::to_string(std::llround(heightPt * EmuPerPoint));
    const std::string x = "http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing";
    const std::string a = "http://schemas.openxmlformats.org/drawingml/2006/main";
    // Anchors count from 0, so cell B3 is column 1 and row 2. The text declares the prefixes
    // itself because it is parsed as a document of its own.
    const std::string anchor =
        R"(<xdr:oneCellAnchor xmlns:xdr=")" + x + R"(" xmlns:a=")" + a + R"(" xmlns:r=")" + RelNs + R"(">)" +
        "<xdr:from><xdr:col>" + std::to_string(col - 1) + "</xdr:col><xdr:colOff>0</xdr:colOff><xdr:row>" +
        std::to_string(row - 1) + "</xdr:row><xdr:rowOff>0</xdr:rowOff></xdr:from>" + R"(<xdr:ext cx=")" +
        cx + R"(" cy=")" + cy + R"("/><xdr:pic><xdr:nvPicPr><xdr:cNvPr id=")" + std::to_string(id + 1) +
        R"(" name="Obrázek )" + std::to_string(id) +
        R"("/><xdr:cNvPicPr><a:picLocks noChangeAspect="1"/></xdr:cNvPicPr></xdr:nvPicPr>)"
        R"(<xdr:blipFill><a:blip r:embed=")" +
        image +
        R"("/><a:stretch><a:fillRect/></a:stretch></xdr:blipFill><xdr:spPr><a:xfrm><a:off x="0" y="0"/>)"
        R"(<a:ext cx=")" +
        cx + R"(" cy=")" + cy +
        R"("/></a:xfrm><a:prstGeom prst="rect"><a:avLst/></a:prstGeom></xdr:spPr></xdr:pic><xdr:clientData/>)"
        "</xdr:oneCellAnchor>";
    TDoc fragment = ParseXml(anchor, drawing);
    // The node is copied into the drawing's document, since the fragment and its nodes are freed
    // at the end of the function.
    xmlNode* copy = xmlDocCopyNode(xmlDocGetRootElement(fragment.get()), d.get(), 1);
    xmlAddChild(wsDr, copy);
    // Ties the copy's namespaces to declarations in the drawing, as the copy keeps no link to the
    // fragment's document.
    xmlReconciliateNs(d.get(), copy);
    F->Store(drawing, d.get());
}

// ---- Formats

namespace {

constexpr const char* StylesOrder[] = {"numFmts",      "fonts",   "fills",      "borders",
                                       "cellStyleXfs", "cellXfs", "cellStyles", "dxfs",
                                       "tableStyles",  "colors",  "extLst"};

// The element as the workbook writes it; empty for none.
std::string NodeXml(xmlNode* n) {
    // The text serves as a key: two style elements count as equal when their texts are equal. It
    // is written without indentation, so the depth in the tree does not change it.
    if (!n)
        return {};
    xmlBuffer* b = xmlBufferCreate();
    xmlNodeDump(b, n->doc, n, 0, 0);
    std::string out(reinterpret_cast<const char*>(xmlBufferContent(b)), size_t(xmlBufferLength(b)));
    xmlBufferFree(b);
    return out;
}

// Counts from 0, and only elements of that name, because style indexes are positions in their
// list; null when the index is past the end.
xmlNode* NthChild(xmlNode* list, const char* name, int32_t index) {
    int32_t i = 0;
    for (xmlNode* c = list ? list->children : nullptr; c; c = c->next)
        if (Is(c, name) && i++ == index)
            return c;
    return nullptr;
}

int32_t CountChildren(xmlNode* list, const char* name) {
    int32_t n = 0;
    for (xmlNode* c = list->children; c; c = c->next)
        n += Is(c, name);
    return n;
}

// The child of that name in the order of StylesOrder, made when missing.
xmlNode* StylesChild(xmlNode* root, const char* name) {
    if (xmlNode* c = Child(root, name))
        return c;
    size_t order = 0;
    while (order < std::size(StylesOrder) && std::strcmp(StylesOrder[order], name) != 0)
        ++order;
    xmlNode* node = xmlNewNode(root->ns, BAD_CAST name);
    for (xmlNode* c = root->children; c; c = c->next) {
        // An element unknown to the list gets the highest order, so the new one goes before it.
        // Text nodes get it too, hence the test of the node type.
        size_t o = 0;
        while (o < std::size(StylesOrder) && !Is(c, StylesOrder[o]))
            ++o;
        if (c->type == XML_ELEMENT_NODE && o > order)
            return xmlAddPrevSibling(c, node);
    }
    return xmlAddChild(root, node);
}

// The element parsed from XML in the namespaces of the list, appended to it.
xmlNode* AppendXml(xmlNode* list, const std::string& xml) {
    xmlNode* nodes = nullptr;
    // Parsed in the context of the list, so names without a prefix take the namespace in force
    // there. The text from NodeXml does not repeat inherited declarations and relies on this.
    if (xmlParseInNodeContext(list, xml.data(), int(xml.size()), XML_PARSE_NONET, &nodes) != XML_ERR_OK ||
        !nodes) {
        xmlFreeNodeList(nodes);
        throw EXlsxError("Formát buňky nelze zapsat");
    }
    xmlNode* first = nodes;
    for (xmlNode* n = nodes; n;) {
        // Unlinking clears the node's next pointer, so it is read first.
        xmlNode* next = n->next;
        xmlUnlinkNode(n);
        xmlAddChild(list, n);
        n = next;
    }
    return first;
}

} // namespace

void TXlsxBook::TImpl::EnsureStyles() {
    if (Styles)
        return;
    // The usual name "styles.xml" is preferred; the numbered one is kept when that is taken or
    // when "styles1.xml" was not free either.
    StylesPart = FreePartName(BookFolder + "styles", ".xml");
    if (StylesPart == BookFolder + "styles1.xml" && !Part(BookFolder + "styles.xml"))
        StylesPart = BookFolder + "styles.xml";
    // The lists start with the default entries at index 0, which is what Intern returns for an
    // empty element. The first two fills are fixed by the format, so fills of our own start at
    // index 2.
    Styles = ParseXml(
        R"(<styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)"
        R"(<fonts count="1"><font><sz val="11"/><name val="Calibri"/><family val="2"/></font></fonts>)"
        R"(<fills count="2"><fill><patternFill patternType="none"/></fill><fill><patternFill patternType="gray125"/></fill></fills>)"
        R"(<borders count="1"><border><left/><right/><top/><bottom/><diagonal/></border></borders>)"
        R"(<cellStyleXfs count="1"><xf numFmtId="0" fontId="0" fillId="0" borderId="0"/></cellStyleXfs>)"
        R"(<cellXfs count="1"><xf numFmtId="0" fontId="0" fillId="0" borderId="0" xfId="0"/></cellXfs>)"
        R"(<cellStyles count="1"><cellStyle name="Normal" xfId="0" builtinId="0"/></cellStyles></styleSheet>)",
        StylesPart);
    AddRel(RelsOf(BookPart), "http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles",
           RelativeTarget(BookFolder, StylesPart));
    AddContentType("/" + StylesPart, "application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml",
                   false);
    // An empty placeholder: Save fills it from the tree because StylesDirty is set.
    Parts.emplace_back(StylesPart, std::string());
    StylesDirty = true;
}

// Turns the indexes of a cell format into the XML of the font, fill, border and alignment, so the
// result has a meaning in another workbook too. An index past the list, or a book without styles,
// gives the default format.
TXlsxFormat TXlsxBook::TImpl::FormatOfXf(int32_t xf) const {
    TXlsxFormat f;
    if (!Styles)
        return f;
    xmlNode* root = xmlDocGetRootElement(Styles.get());
    xmlNode* x = NthChild(Child(root, "cellXfs"), "xf", xf);
    if (!x)
        return f;
    f.NumFmtId = AttrInt(x, "numFmtId");
    // Numbers from this one up are defined in the workbook itself, so the code has to be fetched;
    // those below are built into the format and the number is enough.
    if (f.NumFmtId >= XlsxFirstOwnNumFmt)
        for (xmlNode* n = Child(Child(root, "numFmts"), "numFmt"); n; n = n->next)
            if (Is(n, "numFmt") && AttrInt(n, "numFmtId") == f.NumFmtId)
                f.NumFmtCode = Attr(n, "formatCode");
    f.Font = NodeXml(NthChild(Child(root, "fonts"), "font", AttrInt(x, "fontId")));
    f.Fill = NodeXml(NthChild(Child(root, "fills"), "fill", AttrInt(x, "fillId")));
    f.Border = NodeXml(NthChild(Child(root, "borders"), "border", AttrInt(x, "borderId")));
    f.Alignment = NodeXml(Child(x, "alignment"));
    return f;
}

int32_t TXlsxBook::TImpl::Intern(const char* list, const char* item, const std::string& xml) {
    if (xml.empty())
        return 0;
    xmlNode* l = StylesChild(xmlDocGetRootElement(Styles.get()), list);
    int32_t i = 0;
    // Positions are counted among the items alone. At the end i is the number of items, which is
    // also the index of the one appended next: with 3 fonts present a new one gets index 3 and the
    // count becomes 4.
    for (xmlNode* c = l->children; c; c = c->next)
        if (Is(c, item)) {
            if (NodeXml(c) == xml)
                return i;
            ++i;
        }
    AppendXml(l, xml);
    xmlSetProp(l, BAD_CAST "count", BAD_CAST std::to_string(i + 1).c_str());
    StylesDirty = true;
    return i;
}

int32_t TXlsxBook::TImpl::XfOf(const TXlsxFormat& f) {
    // A default format in a book without styles is index 0 already, so no styles part is made for
    // it.
    if (f == TXlsxFormat() && !Styles)
        return 0;
    // Spares AddXf's comparison of XML texts for formats already seen. The indexes stay right
    // because existing entries of cellXfs are not removed or reordered.
    for (const auto& [known, index] : XfCache)
        if (known == f)
            return index;
    const int32_t index = AddXf(f);
    XfCache.emplace_back(f, index);
    return index;
}

int32_t TXlsxBook::TImpl::AddXf(const TXlsxFormat& f) {
    EnsureStyles();
    xmlNode* root = xmlDocGetRootElement(Styles.get());
    // A workbook's own number means nothing in another one, so without its code it falls back to
    // 0, the general format.
    int32_t numFmt = f.NumFmtId < XlsxFirstOwnNumFmt ? f.NumFmtId : 0;
    // The code takes precedence over the number: the same code is reused under whatever number it
    // has here, and otherwise gets the next free one.
    if (!f.NumFmtCode.empty()) {
        xmlNode* fmts = StylesChild(root, "numFmts");
        // One below the first own number, so an empty list gives exactly that number to its first
        // entry.
        int32_t top = XlsxFirstOwnNumFmt - 1;
        numFmt = 0;
        for (xmlNode* n = fmts->children; n; n = n->next)
            if (Is(n, "numFmt")) {
                top = std::max(top, AttrInt(n, "numFmtId"));
                if (Attr(n, "formatCode") == f.NumFmtCode)
                    numFmt = AttrInt(n, "numFmtId");
            }
        if (numFmt == 0) {
            numFmt = top + 1;
            xmlNode* n = xmlNewChild(fmts, fmts->ns, BAD_CAST "numFmt", nullptr);
            xmlSetProp(n, BAD_CAST "numFmtId", BAD_CAST std::to_string(numFmt).c_str());
            xmlSetProp(n, BAD_CAST "formatCode", BAD_CAST f.NumFmtCode.c_str());
            xmlSetProp(fmts, BAD_CAST "count",
                       BAD_CAST std::to_string(CountChildren(fmts, "numFmt")).c_str());
            StylesDirty = true;
        }
    }
    const int32_t font = Intern("fonts", "font", f.Font), fill = Intern("fills", "fill", f.Fill),
                  border = Intern("borders", "border", f.Border);
    std::string xf =
        "<xf numFmtId=\"" + std::to_string(numFmt) + "\" fontId=\"" + std::to_string(font) + "\" fillId=\"" +
        std::to_string(fill) + "\" borderId=\"" + std::to_string(border) +
        "\" xfId=\"0\" applyNumberFormat=\"1\" applyFont=\"1\" applyFill=\"1\" applyBorder=\"1\"";
    xf += f.Alignment.empty() ? "/>" : " applyAlignment=\"1\">" + f.Alignment + "</xf>";
    // The new xf in the list's own form, to compare it with those there.
    xmlNode* xfs = StylesChild(root, "cellXfs");
    // The number of entries before the addition is the index the new one has if it stays.
    const int32_t before = CountChildren(xfs, "xf");
    // Added first and compared afterwards, because only in the tree does its text take the form of
    // the others. The comparison is of text, so an equal format with its attributes in another
    // order still gets a new entry.
    xmlNode* added = AppendXml(xfs, xf);
    const std::string form = NodeXml(added);
    int32_t i = 0;
    for (xmlNode* c = xfs->children; c && c != added; c = c->next)
        if (Is(c, "xf")) {
            if (NodeXml(c) == form) {
                // The list is back as it was, so its count is left alone.
                RemoveNode(added);
                return i;
            }
            ++i;
        }
    xmlSetProp(xfs, BAD_CAST "count", BAD_CAST std::to_string(before + 1).c_str());
    StylesDirty = true;
    return before;
}

// A missing cell is treated like one without a style, index 0; formats set on the row or the
// column are not consulted.
TXlsxFormat TXlsxBook::CellFormat(int32_t sheet, int32_t row, int32_t col) const {
    const TImpl::TSheet& s = F->Sheet(sheet);
    const auto it = s.Cells.find({row, col});
    return F->FormatOfXf(it == s.Cells.end() ? 0 : AttrInt(it->second, "s"));
}

void TXlsxBook::SetCellFormat(int32_t sheet, int32_t row, int32_t col, const TXlsxFormat& format) {
    TImpl::TSheet& s = F->Sheet(sheet);
    // Settled before the cell is made, so a format that cannot be written leaves no empty cell
    // behind.
    const int32_t xf = F->XfOf(format);
    xmlNode* c = F->NewCell(s, row, col);
    // Index 0 is what a cell without the attribute has, so the attribute is dropped.
    if (xf == 0)
        xmlUnsetProp(c, BAD_CAST "s");
    else
        xmlSetProp(c, BAD_CAST "s", BAD_CAST std::to_string(xf).c_str());
    s.Dirty = true;
}

void TXlsxBook::CopyValue(const TXlsxBook& from, int32_t fromSheet, int32_t fromRow, int32_t fromCol,
                          int32_t toSheet, int32_t toRow, int32_t toCol) {
    const TImpl::TSheet& src = from.F->Sheet(fromSheet);
    const auto it = src.Cells.find({fromRow, fromCol});
    // A source cell without a value leaves the target as it is; it does not clear it.
    if (it == src.Cells.end() || !from.HasValue(fromSheet, fromRow, fromCol))
        return;
    const std::string t = Attr(it->second, "t"), text = from.CellText(fromSheet, fromRow, fromCol);
    double v = 0;
    // Only a cell of number type is copied as a number. A text such as "007" stays text, and
    // shared strings go over as their text, since their index belongs to the other book. A formula
    // is copied as its stored result.
    if ((t.empty() || t == "n") && ParseDouble(text, v))
        SetNumber(toSheet, toRow, toCol, v);
    else if (!text.empty())
        SetText(toSheet, toRow, toCol, text);
}

void TXlsxBook::CopyPageSetup(const TXlsxBook& from, int32_t fromSheet, int32_t toSheet) {
    xmlNode* src = xmlDocGetRootElement(from.F->Sheet(fromSheet).Doc.get());
    TImpl::TSheet& s = F->Sheet(toSheet);
    xmlNode* dst = xmlDocGetRootElement(s.Doc.get());
    // Replaces one element of the target by a copy of the source's: its attributes and one level
    // of children with their text. When the source has none, the target's is removed as well and
    // the defaults hold.
    const auto replace = [&](xmlNode* parent, xmlNode* copyOf, const char* name) {
        if (xmlNode* old = Child(parent, name))
            RemoveNode(old);
        if (!copyOf)
            return;
        // Elements directly under the worksheet need their prescribed place; the nested one is
        // simply appended to its parent.
        xmlNode* to =
            parent == dst ? SheetChild(dst, name) : xmlNewChild(parent, parent->ns, BAD_CAST name, nullptr);
        for (const xmlAttr* a = copyOf->properties; a; a = a->next)
            if (!a->ns) // the printer's settings part is not carried over
                if (xmlChar* v = xmlGetProp(copyOf, a->name)) {
                    xmlSetProp(to, a->name, v);
                    xmlFree(v);
                }
        for (xmlNode* c = copyOf->children; c; c = c->next)
            if (c->type == XML_ELEMENT_NODE) {
                xmlNode* k = xmlNewChild(to, to->ns, c->name, nullptr);
                if (xmlChar* text = xmlNodeGetContent(c)) {
                    xmlNodeAddContent(k, text); // raw text: "&L" is no entity
                    xmlFree(text);
                }
            }
    };
    // Only pageSetUpPr is taken from sheetPr, so the target keeps the other properties of its
    // sheet.
    replace(SheetChild(dst, "sheetPr"), Child(Child(src, "sheetPr"), "pageSetUpPr"), "pageSetUpPr");
    for (const char* name : {"printOptions", "pageMargins", "pageSetup", "headerFooter"})
        replace(dst, Child(src, name), name);
    s.Dirty = true;
}

// ---- Page setup

namespace {

// The three sections of a header or footer text ("&Lleft&Ccentre&Rright"); "&&" is a plain "&".
void SplitSections(const std::string& text, std::string& l, std::string& c, std::string& r) {
    // Text before the first marker belongs to the centre.
    std::string* to = &c;
    l.clear();
    c.clear();
    r.clear();
    for (size_t i = 0; i < text.size(); ++i) {
        // "&&" and codes such as "&P" are copied as two characters and skipped together, so in
        // "&&L" the second "&" does not start a marker. "&LA&&B&RC" gives "A&&B" on the left and
        // "C" on the right.
        if (text[i] == '&' && i + 1 < text.size()) {
            const char k = text[i + 1];
            if (k == 'L' || k == 'C' || k == 'R') {
                to = k == 'L' ? &l : k == 'C' ? &c : &r;
                ++i;
                continue;
            }
            *to += text.substr(i, 2);
            ++i;
            continue;
        }
        *to += text[i];
    }
}

// The reverse of SplitSections. Empty sections get no marker, so three empty ones give an empty
// text and SetPageSetup then writes no element.
std::string JoinSections(const std::string& l, const std::string& c, const std::string& r) {
    std::string out;
    if (!l.empty())
        out += "&L" + l;
    if (!c.empty())
        out += "&C" + c;
    if (!r.empty())
        out += "&R" + r;
    return out;
}

double AttrDouble(const xmlNode* n, const char* name, double fallback) {
    double v = 0;
    return n && ParseDouble(Attr(n, name), v) ? v : fallback;
}

} // namespace

TXlsxPageSetup TXlsxBook::PageSetup(int32_t sheet) const {
    xmlNode* root = xmlDocGetRootElement(F->Sheet(sheet).Doc.get());
    TXlsxPageSetup p;
    if (xmlNode* ps = Child(root, "pageSetup")) {
        // A missing attribute must not be read as 0, which AttrInt would give, so its absence is
        // tested first here and for the scale and the fit below.
        p.PaperSize = Attr(ps, "paperSize").empty() ? 9 : AttrInt(ps, "paperSize");
        p.Landscape = Attr(ps, "orientation") == "landscape";
        p.Zoom = Attr(ps, "scale").empty() ? 100 : AttrInt(ps, "scale");
        p.FitTall = Attr(ps, "fitToHeight").empty() ? 1 : AttrInt(ps, "fitToHeight");
        p.FitWide = Attr(ps, "fitToWidth").empty() ? 1 : AttrInt(ps, "fitToWidth");
    }
    // Zoom 0 means fitting to pages and overrides the scale just read; SetPageSetup writes it back
    // in the same sense.
    if (xmlNode* pr = Child(Child(root, "sheetPr"), "pageSetUpPr");
        pr && (Attr(pr, "fitToPage") == "1" || Attr(pr, "fitToPage") == "true"))
        p.Zoom = 0;
    if (xmlNode* o = Child(root, "printOptions"))
        p.Gridlines = Attr(o, "gridLines") == "1" || Attr(o, "gridLines") == "true";
    if (xmlNode* m = Child(root, "pageMargins")) {
        // A margin that is missing or unreadable keeps the value the structure was made with.
        p.Top = AttrDouble(m, "top", p.Top);
        p.Header = AttrDouble(m, "header", p.Header);
        p.Left = AttrDouble(m, "left", p.Left);
        p.Bottom = AttrDouble(m, "bottom", p.Bottom);
        p.Footer = AttrDouble(m, "footer", p.Footer);
        p.Right = AttrDouble(m, "right", p.Right);
    }
    if (xmlNode* hf = Child(root, "headerFooter")) {
        if (xmlNode* h = Child(hf, "oddHeader"))
            SplitSections(Content(h), p.LeftHeader, p.CenterHeader, p.RightHeader);
        if (xmlNode* f = Child(hf, "oddFooter"))
            SplitSections(Content(f), p.LeftFooter, p.CenterFooter, p.RightFooter);
    }
    return p;
}

void TXlsxBook::SetPageSetup(int32_t sheet, const TXlsxPageSetup& p) {
    TImpl::TSheet& s = F->Sheet(sheet);
    xmlNode* root = xmlDocGetRootElement(s.Doc.get());
    xmlNode* pr = Child(SheetChild(root, "sheetPr"), "pageSetUpPr");
    if (!pr) {
        xmlNode* sheetPr = Child(root, "sheetPr");
        pr = xmlNewChild(sheetPr, sheetPr->ns, BAD_CAST "pageSetUpPr", nullptr);
    }
    // One half of the switch between the modes: Zoom 0 turns fitting on, and another value turns
    // it off.
    xmlSetProp(pr, BAD_CAST "fitToPage", BAD_CAST(p.Zoom == 0 ? "1" : "0"));
    xmlNode* o = SheetChild(root, "printOptions");
    xmlSetProp(o, BAD_CAST "gridLines", BAD_CAST(p.Gridlines ? "1" : "0"));
    xmlNode* m = SheetChild(root, "pageMargins");
    for (const auto& [name, v] : {std::pair<const char*, double>{"left", p.Left},
                                  {"right", p.Right},
                                  {"top", p.Top},
                                  {"bottom", p.Bottom},
                                  {"header", p.Header},
                                  {"footer", p.Footer}})
        xmlSetProp(m, BAD_CAST name, BAD_CAST Num(v).c_str());
    xmlNode* ps = SheetChild(root, "pageSetup");
    xmlSetProp(ps, BAD_CAST "paperSize", BAD_CAST std::to_string(p.PaperSize).c_str());
    xmlSetProp(ps, BAD_CAST "orientation", BAD_CAST(p.Landscape ? "landscape" : "portrait"));
    // The old scale is removed when fitting to pages, so no stale percentage stays in the sheet.
    if (p.Zoom > 0)
        xmlSetProp(ps, BAD_CAST "scale", BAD_CAST std::to_string(p.Zoom).c_str());
    else
        xmlUnsetProp(ps, BAD_CAST "scale");
    xmlSetProp(ps, BAD_CAST "fitToHeight", BAD_CAST std::to_string(p.FitTall).c_str());
    xmlSetProp(ps, BAD_CAST "fitToWidth", BAD_CAST std::to_string(p.FitWide).c_str());
    xmlNode* hf = SheetChild(root, "headerFooter");
    // Empties the element completely, headers for even or first pages included; the odd ones are
    // written anew below.
    for (xmlNode* c = hf->children; c;) {
        xmlNode* next = c->next;
        RemoveNode(c);
        c = next;
    }
    const std::string head = JoinSections(p.LeftHeader, p.CenterHeader, p.RightHeader);
    const std::string foot = JoinSections(p.LeftFooter, p.CenterFooter, p.RightFooter);
    // xmlNodeAddContent takes raw text and escapes it, while a content argument of xmlNewChild
    // would have "&L" read as the start of an entity.
    if (!head.empty())
        xmlNodeAddContent(xmlNewChild(hf, hf->ns, BAD_CAST "oddHeader", nullptr), BAD_CAST head.c_str());
    if (!foot.empty())
        xmlNodeAddContent(xmlNewChild(hf, hf->ns, BAD_CAST "oddFooter", nullptr), BAD_CAST foot.c_str());
    s.Dirty = true;
}

} // namespace tarvo::platform

// ---- Palette, print area, page breaks

namespace tarvo::platform {

namespace {

constexpr const char* PrintAreaName = "_xlnm.Print_Area";

// The workbook's children after definedNames, in the order the format prescribes.
constexpr const char* AfterDefinedNames[] = {
    "calcPr",        "oleSize",       "customWorkbookViews", "pivotCaches",       "smartTagPr",
    "smartTagTypes", "webPublishing", "fileRecoveryPr",      "webPublishObjects", "extLst"};

// localSheetId counts from 0. The test for an empty attribute is needed because AttrInt gives 0
// for a missing one, and a name valid for the whole workbook would pass for the first sheet's.
xmlNode* FindPrintArea(xmlNode* names, int32_t sheet) {
    for (xmlNode* n = names ? names->children : nullptr; n; n = n->next)
        if (Is(n, "definedName") && Attr(n, "name") == PrintAreaName &&
            AttrInt(n, "localSheetId") == sheet - 1 && !Attr(n, "localSheetId").empty())
            return n;
    return nullptr;
}

// Row 12 and column 28 give "$AB$12".
std::string Absolute(int32_t row, int32_t col) {
    const std::string ref = TXlsxBook::CellRef(row, col);
    const size_t digits = ref.find_first_of("0123456789");
    return "$" + ref.substr(0, digits) + "$" + ref.substr(digits);
}

} // namespace

int32_t TXlsxBook::PaletteRgb(int32_t index) const {
    // Palette numbers run from 1 to 56; -1 tells that there is no such colour.
    if (index < 1 || index > 56)
        return -1;
    if (F->Styles) {
        xmlNode* own = Child(Child(xmlDocGetRootElement(F->Styles.get()), "colors"), "indexedColors");
        // The workbook's own palette wins where it has the entry; a shorter or unreadable one
        // falls through to the default colours.
        if (xmlNode* c = NthChild(own, "rgbColor", index - 1 + XlsxFirstIndexed)) {
            unsigned v = 0;
            // The value is hexadecimal with the alpha byte in front, which the mask takes off:
            // "FF336699" gives 0x336699.
            if (std::sscanf(Attr(c, "rgb").c_str(), "%x", &v) == 1)
                return int32_t(v & 0xFFFFFF);
        }
    }
    return DefaultPaletteRgb(index);
}

// The nearest colour by the sum of squared differences of red, green and blue. FF0000 against
// FA000A gives 25 + 0 + 100 = 125. Of equally near colours the lowest number wins, because the
// comparison is strict.
int32_t TXlsxBook::PaletteIndex(int32_t rgb) const {
    int32_t best = 1;
    int64_t bestDistance = INT64_MAX;
    for (int32_t i = 1; i <= 56; ++i) {
        const int32_t c = PaletteRgb(i);
        int64_t d = 0;
        for (int shift : {16, 8, 0}) {
            const int64_t delta = ((c >> shift) & 0xFF) - ((rgb >> shift) & 0xFF);
            d += delta * delta;
        }
        if (d < bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    return best;
}

bool TXlsxBook::PrintArea(int32_t sheet, TXlsxRange& area) const {
    // Called for its range check alone: a wrong sheet number throws instead of looking like a
    // sheet without a print area.
    F->Sheet(sheet);
    TDoc wb = F->Xml(F->BookPart);
    xmlNode* n = FindPrintArea(Child(xmlDocGetRootElement(wb.get()), "definedNames"), sheet);
    std::string ref = n ? Content(n) : std::string();
    // Cuts off the sheet's name: "'List1'!$A$1:$C$9" becomes "A1:C9" once the "$" signs are gone,
    // so 9 rows and 3 columns from A1. Without a "!" rfind gives npos, and npos + 1 is 0, which
    // keeps the whole text.
    ref = ref.substr(ref.rfind('!') + 1);
    std::erase(ref, '$');
    area = {};
    return n && ParseArea(ref, area);
}

void TXlsxBook::SetPrintArea(int32_t sheet, const TXlsxRange& area) {
    const TImpl::TSheet& s = F->Sheet(sheet);
    TDoc wb = F->Xml(F->BookPart);
    xmlNode* root = xmlDocGetRootElement(wb.get());
    xmlNode* names = Child(root, "definedNames");
    // The old area goes first in either case, so an empty area passed in simply removes the
    // setting.
    if (xmlNode* old = FindPrintArea(names, sheet))
        RemoveNode(old);
    if (area.Rows > 0 && area.Cols > 0) {
        if (!names) {
            names = xmlNewNode(root->ns, BAD_CAST "definedNames");
            // The first element that must follow definedNames; without one the list goes to the
            // end of the workbook.
            xmlNode* after = nullptr;
            for (xmlNode* c = root->children; c && !after; c = c->next)
                for (const char* name : AfterDefinedNames)
                    if (Is(c, name))
                        after = c;
            after ? xmlAddPrevSibling(after, names) : xmlAddChild(root, names);
        }
        std::string quoted = "'";
        // A quote inside the quoted sheet name is doubled: Jan's becomes 'Jan''s'.
        for (char ch : s.Name)
            quoted += ch == '\'' ? std::string("''") : std::string(1, ch);
        const std::string ref = quoted + "'!" + Absolute(area.Row, area.Col) + ":" +
                                Absolute(area.Row + area.Rows - 1, area.Col + area.Cols - 1);
        xmlNode* n = xmlNewChild(names, names->ns, BAD_CAST "definedName", nullptr);
        xmlSetProp(n, BAD_CAST "name", BAD_CAST PrintAreaName);
        xmlSetProp(n, BAD_CAST "localSheetId", BAD_CAST std::to_string(sheet - 1).c_str());
        xmlNodeAddContent(n, BAD_CAST ref.c_str());
    } else if (names && !Child(names, "definedName")) {
        // The list would be empty after the removal, so it goes too.
        RemoveNode(names);
    }
    // The area stands in the workbook part, so the sheet itself does not become dirty.
    F->Store(F->BookPart, wb.get());
}

std::vector<int32_t> TXlsxBook::RowBreaks(int32_t sheet) const {
    std::vector<int32_t> rows;
    xmlNode* breaks = Child(xmlDocGetRootElement(F->Sheet(sheet).Doc.get()), "rowBreaks");
    // The file stores the row above the break, and callers get the row below it: id 9 is a break
    // before row 10.
    for (xmlNode* b = breaks ? breaks->children : nullptr; b; b = b->next)
        if (Is(b, "brk"))
            rows.push_back(AttrInt(b, "id") + 1);
    // AddRowBreak searches the result by halves, which needs it sorted; the file's order is not
    // relied on.
    std::sort(rows.begin(), rows.end());
    return rows;
}

void TXlsxBook::AddRowBreak(int32_t sheet, int32_t row) {
    // There is nothing above row 1 to break from, so the first possible row is 2.
    if (row < 2 || row > MaxRow)
        throw ERangeError("Konec stránky mimo list");
    TImpl::TSheet& s = F->Sheet(sheet);
    const std::vector<int32_t> rows = RowBreaks(sheet);
    // A break already there is not added again, and the sheet does not become dirty.
    if (std::binary_search(rows.begin(), rows.end(), row))
        return;
    xmlNode* breaks = SheetChild(xmlDocGetRootElement(s.Doc.get()), "rowBreaks");
    // The break lies after the row before: kept in row order.
    xmlNode* brk = xmlNewNode(breaks->ns, BAD_CAST "brk");
    xmlSetProp(brk, BAD_CAST "id", BAD_CAST std::to_string(row - 1).c_str());
    // The break reaches across the sheet; columns count from 0 here, so the last one is 16383.
    xmlSetProp(brk, BAD_CAST "max", BAD_CAST std::to_string(MaxCol - 1).c_str());
    xmlSetProp(brk, BAD_CAST "man", BAD_CAST "1");
    xmlNode* next = nullptr;
    for (xmlNode* b = breaks->children; b && !next; b = b->next)
        if (Is(b, "brk") && AttrInt(b, "id") > row - 1)
            next = b;
    next ? xmlAddPrevSibling(next, brk) : xmlAddChild(breaks, brk);
    // The rows were read before the new break was added, hence the 1.
    const std::string count = std::to_string(rows.size() + 1);
    xmlSetProp(breaks, BAD_CAST "count", BAD_CAST count.c_str());
    xmlSetProp(breaks, BAD_CAST "manualBreakCount", BAD_CAST count.c_str());
    s.Dirty = true;
}

} // namespace tarvo::platform
