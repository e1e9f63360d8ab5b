// Writes the geometric plan's two cell-grid layouts into a folder: the statement of areas
// "GPVYKAZ.bgr" and the description block "GPPOPIS.bgr".
#include "foundation/DSysUtil_Text.h" // TAnsiCodePageCodec
#include "foundation/SIGLIB_CodePage.h"
#include "geomplan/DGridAtr.h"
#include "platform/AnsiCodec.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <initializer_list>
#include <string>

namespace tarvo {
namespace {

constexpr uint8_t Thin = 15;    // 0.15 mm
constexpr uint8_t Thick = 40;   // 0.40 mm
constexpr uint8_t Dotted = 9;   // the line type of 0.3 mm dots
constexpr uint8_t AlLeft = 4;   // middle left
constexpr uint8_t AlCentre = 5; // middle centred
constexpr uint8_t AlRight = 6;  // middle right
// Font heights: a caption line's, a group title's, a data cell's and a label's of the description block.
constexpr uint16_t Caption = 500;
constexpr uint16_t GroupTitle = 600;
constexpr uint16_t DataText = 550;
constexpr uint16_t Label = 600;
constexpr uint16_t Title = 1200;
// The layouts are kept in the Windows-1250 code page, which has no superscript two.
constexpr const char* SquareMetres = "m2";
constexpr uint8_t Bold = 7;

struct TLayout {
    TBunkyGridu g;

    TLayout(const std::vector<uint16_t>& widths, const std::vector<uint16_t>& heights) {
        g.SetColRowCount(static_cast<int32_t>(widths.size()), static_cast<int32_t>(heights.size()));
        for (size_t c = 0; c < widths.size(); ++c)
            g.SetSirkaBunky(int32_t(c), {0, 0, widths[c]});
        for (size_t r = 0; r < heights.size(); ++r)
            g.SetVyskaBunky(int32_t(r), {0, 0, heights[r]});
        for (int32_t r = 0; r < g.RowCount(); ++r)
            for (int32_t c = 0; c < g.ColCount(); ++c)
                g.MemCell().SetCell(c, r, {});
    }
    // The edge of the column's right side (col -1: the table's left side) and its line in every row.
    void ColumnEdge(int32_t col, uint8_t width, uint8_t styl = 0) {
        TSirkaBunkyRec s = g.GetSirkaBunky(std::max(col, 0));
        (col < 0 ? s.Lokraj : s.Pokraj) = width;
        g.SetSirkaBunky(std::max(col, 0), s);
        for (int32_t r = 0; r < g.RowCount(); ++r)
            Line(std::max(col, 0), r, col < 0 ? &TAtrBunky::Left : &TAtrBunky::Right, width, styl);
    }
    // The edge below the row (row -1: the table's top) and its line across columns c1..c2.
    void RowEdge(int32_t row, uint8_t width, int32_t c1, int32_t c2, uint8_t line) {
        TVyskaBunkyRec v = g.GetVyskaBunky(std::max(row, 0));
        uint8_t& edge = row < 0 ? v.Hokraj : v.Dokraj;
        edge = std::max(edge, width);
        g.SetVyskaBunky(std::max(row, 0), v);
        for (int32_t c = c1; c <= c2; ++c)
            Line(c, std::max(row, 0), row < 0 ? &TAtrBunky::Top : &TAtrBunky::Bottom, line, 0);
    }
    void Line(int32_t c, int32_t r, TCaraBunky TAtrBunky::*side, uint8_t width, uint8_t styl) {
        TAtrBunky a = g.MemCell().Cell(c, r);
        a.*side = TBunkyGridu::SetCaraBunky(0, width, styl, width > 0);
        g.MemCell().SetCell(c, r, a);
    }
    // A block of cols × rows cells from (c, r); the covered cells are not drawn.
    void Merge(int32_t c, int32_t r, int32_t cols, int32_t rows) {
        for (int32_t rr = r; rr < r + rows; ++rr)
            for (int32_t cc = c; cc < c + cols; ++cc) {
                TAtrBunky a = g.MemCell().Cell(cc, rr);
                a.nCols = static_cast<int16_t>(cc == c && rr == r ? cols - 1 : -1);
                a.nRows = static_cast<int16_t>(cc == c && rr == r ? rows - 1 : -1);
                g.MemCell().SetCell(cc, rr, a);
            }
    }
    void Text(int32_t c, int32_t r, const char* text, uint8_t alig = AlCentre, uint16_t height = Caption,
              uint8_t styl = 0, uint8_t dva = 0) {
        Data(c, r, 0, alig, height, styl, dva).Text = Utf8ToAnsi(text);
    }
    // A block of cols x rows cells from (c, r) with its text centred.
    void Block(int32_t c, int32_t r, int32_t cols, int32_t rows, const char* text, uint16_t height = Caption,
               uint8_t styl = 0) {
        if (cols > 1 || rows > 1)
            Merge(c, r, cols, rows);
        Text(c, r, text, AlCentre, height, styl);
    }
    // A caption of one line a row down from row r of column c.
    void Lines(int32_t c, int32_t r, std::initializer_list<const char*> lines) {
        for (const char* l : lines)
            Text(c, r++, l);
    }
    TDataBunky& Data(int32_t c, int32_t r, uint8_t typ, uint8_t alig, uint16_t height = Caption,
                     uint8_t styl = 0, uint8_t dva = 0) {
        TDataBunkyAtr f;
        f.Typ = typ;
        f.Alig = alig;
        f.dva = dva;
        f.Dsc.Height = height;
        f.Dsc.Styl = styl;
        auto d = std::make_unique<TDataBunky>(&g, f);
        TDataBunky& ref = *d;
        g.MemCell().SetData(c, r, std::move(d));
        return ref;
    }
};

// 19 columns: the old state, the new state and the parts, each area in hectares, hundreds and units of
// square metres; six heading rows (two of group titles, four of column captions, one line each) and one
// template row for each row kind 0-4 below them, 4.15 mm with its line, so that 54 rows and the heading fill
// no more than an A4 page. Every text fits its cell at the program's fonts.
void WriteGpVykaz(const std::string& file) {
    TLayout t({1600, 800, 500, 500, 1400, 1600, 800, 500, 500, 1400, 1400, 1000, 1600, 1600, 900, 700, 500,
               500, 1300},
              {400, 400, 320, 320, 320, 320, 375, 375, 375, 375, 375});
    const int32_t last = 18;
    const int32_t hdr = 6;
    t.ColumnEdge(-1, Thick);
    for (int32_t c = 0; c < last; ++c) {
        const int32_t next = c + 1;
        const bool dotted = next == 2 || next == 3 || next == 7 || next == 8 || next == 16 || next == 17;
        t.ColumnEdge(c, next == 5 || next == 12 ? Thick : Thin, dotted ? Dotted : 0);
    }
    t.ColumnEdge(last, Thick);
    t.RowEdge(-1, Thick, 0, last, Thick);
    t.RowEdge(1, Thin, 0, last, Thin);
    t.RowEdge(3, Thin, 12, 13, Thin);
    for (int32_t c : {1, 6, 15})
        t.RowEdge(4, Thin, c, c + 2, Thin);
    t.RowEdge(hdr - 1, Thick, 0, last, Thick);
    // The template rows share one pitch; their kinds differ in the line below them.
    for (int32_t kind = 0; kind < 5; ++kind) {
        const int32_t r = hdr + kind;
        const uint8_t below = kind == 0 ? 0 : kind == 3 || kind == 4 ? Thick : Thin;
        t.RowEdge(r, Thick, kind == 1 ? 12 : 0, last, below);
        for (int32_t c = 0; c <= last; ++c) {
            const bool text =
                c == 0 || c == 4 || c == 5 || c == 9 || c == 10 || c == 12 || c == 13 || c == last;
            t.Data(c, r, 2, text ? AlLeft : AlRight, DataText, 0, c == 4 || c == 9 || c == 10 ? 1 : 0);
        }
    }
    t.Block(0, 0, 5, 2, "Dosavadní stav", GroupTitle, Bold);
    t.Block(5, 0, 7, 2, "Nový stav", GroupTitle, Bold);
    t.Block(12, 0, 7, 1, "Porovnání se stavem evidence", GroupTitle, Bold);
    t.Block(12, 1, 7, 1, "právních vztahů", GroupTitle, Bold);
    // The captions' lines, rows 2-5.
    for (int32_t c : {0, 5})
        t.Lines(c, 3, {"Parcelní", "číslo"});
    for (int32_t c : {1, 6}) {
        t.Block(c, 2, 3, 3, "Výměra");
        t.Lines(c, hdr - 1, {"ha"});
        t.Block(c + 1, hdr - 1, 2, 1, SquareMetres);
    }
    for (int32_t c : {4, 9})
        t.Lines(c, 3, {"Druh", "pozemku"});
    t.Lines(10, 3, {"Způsob", "využití"});
    t.Lines(11, 2, {"Způsob", "určení", "výměry"});
    t.Block(12, 2, 2, 1, "Díl přechází z pozemku");
    t.Block(12, 3, 2, 1, "označeného v");
    t.Lines(12, 4, {"katastru", "nemovitostí"});
    t.Lines(13, 4, {"dřívější poz.", "evidenci"});
    t.Lines(14, 2, {"Číslo", "listu", "vlast-", "nictví"});
    t.Block(15, 2, 3, 3, "Výměra dílu");
    t.Lines(15, hdr - 1, {"ha"});
    t.Block(16, hdr - 1, 2, 1, SquareMetres);
    t.Lines(last, 3, {"Označení", "dílu"});
    t.g.SetHdrRowCount(hdr);
    t.g.SaveToFile(file);
}

// 16 columns by 19 rows; the cells the tables object fills hold data of kind 2.
void WriteGpPopis(const std::string& file) {
    // The dates and numbers of row 15 get the wider columns 7, 13 and 15.
    const std::vector<uint16_t> widths = {1600, 1100, 1100, 1100, 1100, 1100, 800, 1700,
                                          1000, 1100, 1100, 1100, 800,  1700, 800, 1500};
    std::vector<uint16_t> heights(19, 500);
    heights[0] = 900;
    TLayout t(widths, heights);
    const int32_t last = 15;
    t.ColumnEdge(-1, Thick);
    t.ColumnEdge(last, Thick);
    t.RowEdge(-1, Thick, 0, last, Thick);
    for (int32_t r : {0, 2, 7, 12, 16, 17})
        t.RowEdge(r, Thin, 0, last, Thin);
    t.RowEdge(18, Thick, 0, last, Thick);
    // The verifying surveyor's and the office's parts of rows 13-16 side by side, and their statements
    // under each of them in rows 17-18.
    for (int32_t c : {5, 11}) {
        TSirkaBunkyRec e = t.g.GetSirkaBunky(c);
        e.Pokraj = Thin;
        t.g.SetSirkaBunky(c, e);
        for (int32_t r = 13; r <= (c == 11 ? 18 : 16); ++r)
            t.Line(c, r, &TAtrBunky::Right, Thin, 0);
    }
    auto field = [&](int32_t c, int32_t r, int32_t cols) {
        if (cols > 1)
            t.Merge(c, r, cols, 1);
        t.Data(c, r, 2, AlLeft, DataText);
    };
    auto label = [&](int32_t c, int32_t r, int32_t cols, const char* text) {
        if (cols > 1)
            t.Merge(c, r, cols, 1);
        t.Text(c, r, text, AlLeft, Label);
    };
    t.Merge(0, 0, 16, 1);
    t.Text(0, 0, "GEOMETRICKÝ PLÁN", AlCentre, Title, Bold);
    label(0, 3, 2, "pro");
    field(2, 3, 14);
    field(2, 4, 14);
    label(0, 5, 3, "Vyhotovitel:");
    for (int32_t r : {5, 6, 7})
        field(3, r, 13);
    const char* const captions[] = {"Číslo plánu:", "Okres:", "Obec:", "Katastrální území:", "Mapový list:"};
    for (int32_t i = 0; i < 5; ++i) {
        label(0, 8 + i, 3, captions[i]);
        field(3, 8 + i, 13);
    }
    label(0, 13, 6, "Stejnopis ověřil úředně oprávněný");
    label(0, 14, 6, "zeměměřický inženýr:");
    field(6, 13, 6);
    field(12, 13, 4);
    label(6, 14, 6, "Jméno, příjmení:");
    label(6, 15, 1, "Dne:");
    field(7, 15, 1);
    label(8, 15, 1, "Číslo:");
    field(9, 15, 3);
    label(12, 15, 1, "Dne:");
    field(13, 15, 1);
    label(14, 15, 1, "Č.j.:");
    field(15, 15, 1);
    label(0, 17, 12, "Náležitostmi a přesností odpovídá právním předpisům.");
    label(12, 17, 4, "Katastrální úřad souhlasí");
    label(12, 18, 4, "s očíslováním parcel.");
    label(0, 18, 1, "Označení:");
    field(1, 18, 11);
    t.g.SaveToFile(file);
}

} // namespace
} // namespace tarvo

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: gpbgrgen <folder>\n");
        return 2;
    }
    try {
        // Texts in the program's ANSI code page.
        tarvo::TAnsiCodePageCodec cp1250;
        tarvo::platform::SetAnsiCodec(&cp1250);
        const std::string dir = argv[1];
        tarvo::WriteGpVykaz(dir + "/GPVYKAZ.bgr");
        tarvo::WriteGpPopis(dir + "/GPPOPIS.bgr");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "gpbgrgen: %s\n", e.what());
        return 1;
    }
    return 0;
}
