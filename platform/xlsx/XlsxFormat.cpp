/*
 * Reads and changes single properties of a cell format whose font, fill, borders and alignment are
 * held as XML text. A getter parses the part it needs, or a default element when the part is
 * empty, picks out the value and discards the tree; a setter parses the same way, edits the tree
 * and writes the text back. Nothing is kept between calls, so the format itself is the whole
 * state. A part that does not parse raises EXlsxError and stays as it was. Number formats need no
 * XML: they are matched against a table of built-in codes.
 */
#include "platform/xlsx/XlsxFormat.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <charconv>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <memory>

namespace tarvo::platform {

namespace {

// Frees the whole tree, so no node may be used once the TElementDoc it came from is gone.
struct TElementDocFree {
    void operator()(xmlDoc* d) const { xmlFreeDoc(d); }
};
using TElementDoc = std::unique_ptr<xmlDoc, TElementDocFree>;

// The elements a new workbook starts from, so that a changed attribute keeps the rest of the default look.
constexpr const char* DefaultFont = R"(<font><sz val="11"/><name val="Calibri"/><family val="2"/></font>)";
constexpr const char* DefaultFill = R"(<fill><patternFill patternType="none"/></fill>)";
constexpr const char* DefaultBorder = "<border><left/><right/><top/><bottom/><diagonal/></border>";

constexpr const char* BorderOrder[] = {"left",     "right",    "top",       "bottom",
                                       "diagonal", "vertical", "horizontal"};
constexpr const char* PatternOrder[] = {"fgColor", "bgColor"};

// The fallback stands in for empty text only; text that is present but broken raises EXlsxError
// instead of being replaced by the default look.
TElementDoc Parse(const std::string& xml, const char* fallback) {
    const std::string& s = xml.empty() ? std::string(fallback) : xml;
    TElementDoc d(xmlReadMemory(s.data(), int(s.size()), nullptr, nullptr,
                                XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
    if (!d || !xmlDocGetRootElement(d.get()))
        throw EXlsxError("Formát buňky nelze přečíst");
    return d;
}

// Dumps the root node, not the document, so the text gets no XML declaration, and without
// formatting, so no indentation is added. Formats are compared by these texts, and stray
// whitespace would make equal ones differ.
std::string ElementXml(xmlDoc* d) {
    xmlBuffer* b = xmlBufferCreate();
    xmlNodeDump(b, d, xmlDocGetRootElement(d), 0, 0);
    std::string out(reinterpret_cast<const char*>(xmlBufferContent(b)), size_t(xmlBufferLength(b)));
    xmlBufferFree(b);
    return out;
}

// Compares the name without its namespace prefix. A null parent gives null, so lookups can be
// nested, as in Find(Find(n, "patternFill"), "fgColor").
xmlNode* Find(xmlNode* parent, const char* name) {
    for (xmlNode* c = parent ? parent->children : nullptr; c; c = c->next)
        if (c->type == XML_ELEMENT_NODE && std::strcmp(reinterpret_cast<const char*>(c->name), name) == 0)
            return c;
    return nullptr;
}

// A name outside the list gets n and so sorts after the listed ones.
size_t OrderOf(const char* const* order, size_t n, const xmlChar* name) {
    for (size_t i = 0; i < n; ++i)
        if (std::strcmp(order[i], reinterpret_cast<const char*>(name)) == 0)
            return i;
    return n;
}

// The child, made in the order given (appended without one) when missing.
xmlNode* Need(xmlNode* parent, const char* name, const char* const* order = nullptr, size_t n = 0) {
    if (xmlNode* c = Find(parent, name))
        return c;
    xmlNode* node = xmlNewNode(parent->ns, BAD_CAST name);
    const size_t mine = OrderOf(order, n, BAD_CAST name);
    // The new child goes before the first sibling that belongs later. With PatternOrder, fgColor
    // (0) added to a fill holding only bgColor (1) lands in front of it; bgColor added after
    // fgColor finds nothing later and is appended.
    for (xmlNode* c = parent->children; order && c; c = c->next)
        if (c->type == XML_ELEMENT_NODE && OrderOf(order, n, c->name) > mine)
            return xmlAddPrevSibling(c, node);
    return xmlAddChild(parent, node);
}

void Drop(xmlNode* parent, const char* name) {
    if (xmlNode* c = Find(parent, name)) {
        // Unlinking comes first because xmlFreeNode does not detach the node, and the parent would
        // be left pointing at freed memory.
        xmlUnlinkNode(c);
        xmlFreeNode(c);
    }
}

// A missing element, a missing attribute and an empty one all give an empty text; Has tells the
// last two apart.
std::string Val(const xmlNode* n, const char* name) {
    if (!n)
        return {};
    xmlChar* v = xmlGetProp(n, BAD_CAST name);
    std::string out = v ? reinterpret_cast<const char*>(v) : "";
    xmlFree(v);
    return out;
}

bool Has(const xmlNode* n, const char* name) {
    return n && xmlHasProp(n, BAD_CAST name);
}

// An empty value removes the attribute, which is how setters put a property back to its default.
void SetAttr(xmlNode* n, const char* name, const std::string& v) {
    if (v.empty())
        xmlUnsetProp(n, BAD_CAST name);
    else
        xmlSetProp(n, BAD_CAST name, BAD_CAST v.c_str());
}

// The whole text must be a number in range: "12" gives 12, while "", "12px" and an overflowing
// value give the fallback.
int32_t ToInt(const std::string& s, int32_t fallback) {
    int32_t v = 0;
    const auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return ec == std::errc() && p == s.data() + s.size() ? v : fallback;
}

bool IsTrue(const std::string& s) {
    return s == "1" || s == "true";
}

// An element flag: present without val, or with a true val.
bool Flag(const xmlNode* n) {
    return n && (!Has(n, "val") || IsTrue(Val(n, "val")));
}

// Entry 0 is colour index 1. Some colours repeat, such as 0x000080 at indices 11 and 25, so an RGB
// value need not belong to a single index.
constexpr int32_t Palette[56] = {
    0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF, 0x800000, 0x008000,
    0x000080, 0x808000, 0x800080, 0x008080, 0xC0C0C0, 0x808080, 0x9999FF, 0x993366, 0xFFFFCC, 0xCCFFFF,
    0x660066, 0xFF8080, 0x0066CC, 0xCCCCFF, 0x000080, 0xFF00FF, 0xFFFF00, 0x00FFFF, 0x800080, 0x800000,
    0x008080, 0x0000FF, 0x00CCFF, 0xCCFFFF, 0xCCFFCC, 0xFFFF99, 0x99CCFF, 0xFF99CC, 0xCC99FF, 0xFFCC99,
    0x3366FF, 0x33CCCC, 0x99CC00, 0xFFCC00, 0xFF9900, 0xFF6600, 0x666699, 0x969696, 0x003366, 0x339966,
    0x003300, 0x333300, 0x993300, 0x993366, 0x333399, 0x333333};
constexpr int32_t FirstIndexed = XlsxFirstIndexed;

// An rgb attribute wins over an indexed one. Theme colours are not resolved: they give a default
// TXlsxColor, as a missing element does.
TXlsxColor ColorOf(const xmlNode* n) {
    TXlsxColor c;
    if (!n)
        return c;
    if (Has(n, "rgb")) {
        const std::string rgb = Val(n, "rgb");
        unsigned v = 0;
        // The alpha byte in front is masked off: "FF336699" gives 0x336699.
        if (std::sscanf(rgb.c_str(), "%x", &v) == 1)
            c.Rgb = int32_t(v & 0xFFFFFF);
    } else if (Has(n, "indexed")) {
        const int32_t i = ToInt(Val(n, "indexed"), -1);
        // Both ranges count from palette index 1, so indexed 0 and indexed FirstIndexed each give
        // 1. PutColor writes the second form.
        if (i >= 0 && i < FirstIndexed)
            c.Index = i + 1;
        else if (i >= FirstIndexed && i < FirstIndexed + 56)
            c.Index = i - FirstIndexed + 1;
    }
    return c;
}

// The colour written into its element, or the element dropped for automatic.
void PutColor(xmlNode* parent, const char* name, const TXlsxColor& c, const char* const* order = nullptr,
              size_t n = 0) {
    // Black is Rgb 0 and therefore a real colour; only a negative Rgb without an index means
    // automatic.
    if (c.Index < 1 && c.Rgb < 0) {
        Drop(parent, name);
        return;
    }
    xmlNode* e = Need(parent, name, order, n);
    // The element may be an old one, and a theme or tint left on it would stand beside the new
    // colour.
    for (const char* a : {"rgb", "indexed", "theme", "tint", "auto"})
        xmlUnsetProp(e, BAD_CAST a);
    // The index wins when both are set, which keeps the colour tied to the workbook's palette.
    // Index 3 is written as FirstIndexed + 2.
    if (c.Index >= 1 && c.Index <= 56) {
        SetAttr(e, "indexed", std::to_string(c.Index - 1 + FirstIndexed));
    } else {
        char rgb[9];
        std::snprintf(rgb, sizeof rgb, "FF%06X", unsigned(c.Rgb & 0xFFFFFF));
        SetAttr(e, "rgb", rgb);
    }
}

// Reads the element of the part (the default one when empty) through get.
template <class Get> auto Read(const std::string& xml, const char* fallback, Get get) {
    // The tree is freed on return, so get must hand back a value of its own, never a node or a
    // pointer into the tree.
    TElementDoc d = Parse(xml, fallback);
    return get(xmlDocGetRootElement(d.get()));
}

// Changes the element of the part through set and writes it back.
template <class Set> void Change(std::string& xml, const char* fallback, Set set) {
    // The text is replaced only after set has run, so a failed parse leaves it untouched. An empty
    // part comes back as the default element with the change applied.
    TElementDoc d = Parse(xml, fallback);
    set(xmlDocGetRootElement(d.get()));
    xml = ElementXml(d.get());
}

xmlNode* PatternOf(xmlNode* fill) {
    return Need(fill, "patternFill");
}

// The border styles of the workbook and the object model's line style and weight each stands for.
struct TStyleKind {
    const char* Style;
    int32_t LineStyle, Weight;
};
// The order matters: StyleOf falls back to the first row of a line style.
constexpr TStyleKind BorderStyles[] = {
    {"thin", XlsxContinuous, XlsxThin},
    {"hair", XlsxContinuous, XlsxHairline},
    {"medium", XlsxContinuous, XlsxMedium},
    {"thick", XlsxContinuous, XlsxThick},
    {"dashed", XlsxDash, XlsxThin},
    {"mediumDashed", XlsxDash, XlsxMedium},
    {"dashDot", XlsxDashDot, XlsxThin},
    {"mediumDashDot", XlsxDashDot, XlsxMedium},
    {"dashDotDot", XlsxDashDotDot, XlsxThin},
    {"mediumDashDotDot", XlsxDashDotDot, XlsxMedium},
    {"dotted", XlsxDot, XlsxThin},
    {"double", XlsxDouble, XlsxThick},
    {"slantDashDot", XlsxSlantDashDot, XlsxMedium},
};

// The style of a line style and weight: the exact pair, else the line style's first.
const char* StyleOf(int32_t lineStyle, int32_t weight) {
    // XlsxDash with XlsxThick has no row of its own and gives "dashed". A line style not in the
    // table gives null, which SetBorderLine takes as no line.
    const TStyleKind* first = nullptr;
    for (const TStyleKind& k : BorderStyles)
        if (k.LineStyle == lineStyle) {
            if (k.Weight == weight)
                return k.Style;
            if (!first)
                first = &k;
        }
    return first ? first->Style : nullptr;
}

// Both diagonals share one element, and the attributes named by DiagonalFlag tell which of them
// are drawn. For an edge that gives null, BorderLine returns a default line and SetBorderLine
// changes nothing.
const char* EdgeElement(TXlsxEdge e) {
    switch (e) {
    case TXlsxEdge::Left:
        return "left";
    case TXlsxEdge::Top:
        return "top";
    case TXlsxEdge::Bottom:
        return "bottom";
    case TXlsxEdge::Right:
        return "right";
    case TXlsxEdge::DiagonalDown:
    case TXlsxEdge::DiagonalUp:
        return "diagonal";
    default:
        return nullptr;
    }
}

const char* DiagonalFlag(TXlsxEdge e) {
    return e == TXlsxEdge::DiagonalDown ? "diagonalDown"
           : e == TXlsxEdge::DiagonalUp ? "diagonalUp"
                                        : nullptr;
}

// The flag's value is the index, so the names must follow the order of TXlsxFontFlag, and a new
// flag needs its name here.
const char* FontFlagElement(TXlsxFontFlag f) {
    constexpr const char* names[] = {"b", "i", "strike", "outline", "shadow"};
    return names[int(f)];
}

// The built-in number formats' codes by number.
struct TBuiltIn {
    int32_t Id;
    const char* Code;
};
constexpr TBuiltIn BuiltInFormats[] = {
    {0, "General"},
    {1, "0"},
    {2, "0.00"},
    {3, "#,##0"},
    {4, "#,##0.00"},
    {9, "0%"},
    {10, "0.00%"},
    {11, "0.00E+00"},
    {12, "# ?/?"},
    {13, "# ?\?/??"},
    {14, "mm-dd-yy"},
    {15, "d-mmm-yy"},
    {16, "d-mmm"},
    {17, "mmm-yy"},
    {18, "h:mm AM/PM"},
    {19, "h:mm:ss AM/PM"},
    {20, "h:mm"},
    {21, "h:mm:ss"},
    {22, "m/d/yy h:mm"},
    {37, "#,##0 ;(#,##0)"},
    {38, "#,##0 ;[Red](#,##0)"},
    {39, "#,##0.00;(#,##0.00)"},
    {40, "#,##0.00;[Red](#,##0.00)"},
    {45, "mm:ss"},
    {46, "[h]:mm:ss"},
    {47, "mmss.0"},
    {48, "##0.0E+0"},
    {49, "@"},
};

// Alignment attributes; an alignment left without any is no alignment.
template <class Set> void ChangeAlignment(TXlsxFormat& f, Set set) {
    // An element written as <alignment/> has no equals sign. Its text is then emptied, so that the
    // format equals one that never had an alignment.
    Change(f.Alignment, "<alignment/>", set);
    if (f.Alignment.find('=') == std::string::npos)
        f.Alignment.clear();
}

std::string AlignmentAttr(const TXlsxFormat& f, const char* name) {
    return f.Alignment.empty() ? std::string()
                               : Read(f.Alignment, "", [&](xmlNode* a) { return Val(a, name); });
}

} // namespace

std::string NumberFormat(const TXlsxFormat& f) {
    if (!f.NumFmtCode.empty())
        return f.NumFmtCode;
    for (const TBuiltIn& b : BuiltInFormats)
        if (b.Id == f.NumFmtId)
            return b.Code;
    return "General";
}

// The comparison is exact: "0.00" is stored as number 2 without a code, "0.000" as number 0 with
// its code. Built-in codes never stay in NumFmtCode, or equal formats would compare as different.
void SetNumberFormat(TXlsxFormat& f, const std::string& code) {
    for (const TBuiltIn& b : BuiltInFormats)
        if (code == b.Code) {
            f.NumFmtId = b.Id;
            f.NumFmtCode.clear();
            return;
        }
    f.NumFmtId = 0;
    f.NumFmtCode = code;
}

std::string FontName(const TXlsxFormat& f) {
    return Read(f.Font, DefaultFont, [](xmlNode* n) { return Val(Find(n, "name"), "val"); });
}
void SetFontName(TXlsxFormat& f, const std::string& name) {
    Change(f.Font, DefaultFont, [&](xmlNode* n) { SetAttr(Need(n, "name"), "val", name); });
}
// Gives 0 when the size is missing or does not start with a number.
double FontSize(const TXlsxFormat& f) {
    return Read(f.Font, DefaultFont, [](xmlNode* n) {
        const std::string s = Val(Find(n, "sz"), "val");
        double v = 0;
        return std::from_chars(s.data(), s.data() + s.size(), v).ec == std::errc() ? v : 0.0;
    });
}
void SetFontSize(TXlsxFormat& f, double size) {
    char s[32];
    std::snprintf(s, sizeof s, "%.15g", size);
    Change(f.Font, DefaultFont, [&](xmlNode* n) { SetAttr(Need(n, "sz"), "val", s); });
}
TXlsxColor FontColor(const TXlsxFormat& f) {
    return Read(f.Font, DefaultFont, [](xmlNode* n) { return ColorOf(Find(n, "color")); });
}
void SetFontColor(TXlsxFormat& f, const TXlsxColor& c) {
    Change(f.Font, DefaultFont, [&](xmlNode* n) { PutColor(n, "color", c); });
}
bool FontFlag(const TXlsxFormat& f, TXlsxFontFlag flag) {
    return Read(f.Font, DefaultFont, [&](xmlNode* n) { return Flag(Find(n, FontFlagElement(flag))); });
}
void SetFontFlag(TXlsxFormat& f, TXlsxFontFlag flag, bool on) {
    Change(f.Font, DefaultFont, [&](xmlNode* n) {
        // The old element goes even when the flag is turned on, because one kept with val="0"
        // would still read as off.
        Drop(n, FontFlagElement(flag));
        if (on)
            Need(n, FontFlagElement(flag));
    });
}
std::string FontUnderline(const TXlsxFormat& f) {
    // No element gives an empty text, a bare <u/> gives "single", and an explicit "none" reads the
    // same as no underline.
    return Read(f.Font, DefaultFont, [](xmlNode* n) -> std::string {
        xmlNode* u = Find(n, "u");
        if (!u)
            return {};
        const std::string v = Val(u, "val");
        return v.empty() ? "single" : v == "none" ? "" : v;
    });
}
void SetFontUnderline(TXlsxFormat& f, const std::string& kind) {
    Change(f.Font, DefaultFont, [&](xmlNode* n) {
        Drop(n, "u");
        if (!kind.empty())
            SetAttr(Need(n, "u"), "val", kind);
    });
}
std::string FontVertAlign(const TXlsxFormat& f) {
    return Read(f.Font, DefaultFont, [](xmlNode* n) {
        const std::string v = Val(Find(n, "vertAlign"), "val");
        return v == "baseline" ? std::string() : v;
    });
}
void SetFontVertAlign(TXlsxFormat& f, const std::string& kind) {
    Change(f.Font, DefaultFont, [&](xmlNode* n) {
        Drop(n, "vertAlign");
        if (!kind.empty())
            SetAttr(Need(n, "vertAlign"), "val", kind);
    });
}
// Gives -1 when the charset is missing or unreadable. 0 is a value of its own, so the setter drops
// the element only for negative numbers.
int32_t FontCharset(const TXlsxFormat& f) {
    return Read(f.Font, DefaultFont, [](xmlNode* n) { return ToInt(Val(Find(n, "charset"), "val"), -1); });
}
void SetFontCharset(TXlsxFormat& f, int32_t charset) {
    Change(f.Font, DefaultFont, [&](xmlNode* n) {
        Drop(n, "charset");
        if (charset >= 0)
            SetAttr(Need(n, "charset"), "val", std::to_string(charset));
    });
}
int32_t FontFamily(const TXlsxFormat& f) {
    return Read(f.Font, DefaultFont, [](xmlNode* n) { return ToInt(Val(Find(n, "family"), "val"), -1); });
}
void SetFontFamily(TXlsxFormat& f, int32_t family) {
    Change(f.Font, DefaultFont, [&](xmlNode* n) {
        Drop(n, "family");
        if (family >= 0)
            SetAttr(Need(n, "family"), "val", std::to_string(family));
    });
}

std::string FillPattern(const TXlsxFormat& f) {
    return Read(f.Fill, DefaultFill, [](xmlNode* n) {
        xmlNode* p = Find(n, "patternFill");
        const std::string v = Val(p, "patternType");
        // A pattern fill without a type is solid when it has a colour.
        return !v.empty() ? v : p && Find(p, "fgColor") ? std::string("solid") : std::string("none");
    });
}
void SetFillPattern(TXlsxFormat& f, const std::string& pattern) {
    Change(f.Fill, DefaultFill, [&](xmlNode* n) {
        // A fill holds either a gradient or a pattern, so the gradient is removed before the
        // pattern is written.
        Drop(n, "gradientFill");
        SetAttr(PatternOf(n), "patternType", pattern);
    });
}
// A solid fill is painted in its fgColor, which is why the cell's colour is looked up there and
// not in bgColor.
TXlsxColor FillColor(const TXlsxFormat& f) {
    return Read(f.Fill, DefaultFill,
                [](xmlNode* n) { return ColorOf(Find(Find(n, "patternFill"), "fgColor")); });
}
void SetFillColor(TXlsxFormat& f, const TXlsxColor& c) {
    Change(f.Fill, DefaultFill,
           [&](xmlNode* n) { PutColor(PatternOf(n), "fgColor", c, PatternOrder, std::size(PatternOrder)); });
}
TXlsxColor FillPatternColor(const TXlsxFormat& f) {
    return Read(f.Fill, DefaultFill,
                [](xmlNode* n) { return ColorOf(Find(Find(n, "patternFill"), "bgColor")); });
}
void SetFillPatternColor(TXlsxFormat& f, const TXlsxColor& c) {
    Change(f.Fill, DefaultFill,
           [&](xmlNode* n) { PutColor(PatternOf(n), "bgColor", c, PatternOrder, std::size(PatternOrder)); });
}

TXlsxBorderLine BorderLine(const TXlsxFormat& f, TXlsxEdge edge) {
    const char* name = EdgeElement(edge);
    if (!name)
        return {};
    return Read(f.Border, DefaultBorder, [&](xmlNode* n) {
        TXlsxBorderLine line;
        // The shared element may hold a line drawn only the other way, so the edge's own flag
        // decides. With diagonalUp="1" alone, DiagonalDown gives a default line although the
        // element has a style.
        if (const char* flag = DiagonalFlag(edge); flag && !IsTrue(Val(n, flag)))
            return line;
        xmlNode* e = Find(n, name);
        const std::string style = Val(e, "style");
        for (const TStyleKind& k : BorderStyles)
            if (style == k.Style) {
                line.LineStyle = k.LineStyle;
                line.Weight = k.Weight;
                line.Color = ColorOf(Find(e, "color"));
            }
        return line;
    });
}

// Setting one diagonal also restyles the other if that one is drawn, since they share the element.
void SetBorderLine(TXlsxFormat& f, TXlsxEdge edge, const TXlsxBorderLine& line) {
    const char* name = EdgeElement(edge);
    if (!name)
        return;
    const char* style = line.LineStyle == XlsxLineNone ? nullptr : StyleOf(line.LineStyle, line.Weight);
    Change(f.Border, DefaultBorder, [&](xmlNode* n) {
        if (const char* flag = DiagonalFlag(edge)) {
            // The flag is settled before the shared element is touched. With both diagonals drawn,
            // clearing DiagonalDown removes its flag, finds diagonalUp still true and stops, so
            // the style and colour survive.
            SetAttr(n, flag, style ? "1" : "");
            const char* other = edge == TXlsxEdge::DiagonalDown ? "diagonalUp" : "diagonalDown";
            if (!style && IsTrue(Val(n, other)))
                return; // the other diagonal keeps the shared line
        }
        xmlNode* e = Need(n, name, BorderOrder, std::size(BorderOrder));
        for (xmlNode* c = e->children; c;) {
            xmlNode* next = c->next;
            xmlUnlinkNode(c);
            xmlFreeNode(c);
            c = next;
        }
        // A cleared edge stays as an empty element such as <left/>, the form it has in the default
        // border.
        SetAttr(e, "style", style ? style : "");
        if (style)
            PutColor(e, "color", line.Color);
    });
}

std::string HorizontalAlignment(const TXlsxFormat& f) {
    return AlignmentAttr(f, "horizontal");
}
void SetHorizontalAlignment(TXlsxFormat& f, const std::string& a) {
    ChangeAlignment(f, [&](xmlNode* n) { SetAttr(n, "horizontal", a); });
}
std::string VerticalAlignment(const TXlsxFormat& f) {
    return AlignmentAttr(f, "vertical");
}
void SetVerticalAlignment(TXlsxFormat& f, const std::string& a) {
    ChangeAlignment(f, [&](xmlNode* n) { SetAttr(n, "vertical", a); });
}
bool WrapText(const TXlsxFormat& f) {
    return IsTrue(AlignmentAttr(f, "wrapText"));
}
// Off removes the attribute instead of writing "0", so ChangeAlignment can empty an alignment that
// holds nothing else.
void SetWrapText(TXlsxFormat& f, bool on) {
    ChangeAlignment(f, [&](xmlNode* n) { SetAttr(n, "wrapText", on ? "1" : ""); });
}
bool ShrinkToFit(const TXlsxFormat& f) {
    return IsTrue(AlignmentAttr(f, "shrinkToFit"));
}
void SetShrinkToFit(TXlsxFormat& f, bool on) {
    ChangeAlignment(f, [&](xmlNode* n) { SetAttr(n, "shrinkToFit", on ? "1" : ""); });
}
// The stored number is passed on without conversion, and 0 stands for no rotation set.
int32_t Orientation(const TXlsxFormat& f) {
    return ToInt(AlignmentAttr(f, "textRotation"), 0);
}
void SetOrientation(TXlsxFormat& f, int32_t degrees) {
    ChangeAlignment(f,
                    [&](xmlNode* n) { SetAttr(n, "textRotation", degrees ? std::to_string(degrees) : ""); });
}

// Index 3 gives Palette[2], which is 0xFF0000; 0 and 57 give -1.
int32_t DefaultPaletteRgb(int32_t index) {
    return index >= 1 && index <= 56 ? Palette[index - 1] : -1;
}

} // namespace tarvo::platform
