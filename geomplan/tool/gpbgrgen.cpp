// Writes the geometric plan's two cell-grid layouts into a folder: the statement of areas
// "GPVYKAZ.bgr" and the description block "GPPOPIS.bgr".
#include "foundation/DSysUtil_Text.h" // TAnsiCodePageCodec
#include "foundation/SIGLIB_CodePage.h"
#include "geomplan/DGridAtr.h"
#include "platform/AnsiCodec.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <string>

namespace tarvo {
namespace {

constexpr uint8_t Thin = 15;    // 0.15 mm
constexpr uint8_t Thick = 40;   // 0.40 mm
constexpr uint8_t Dotted = 9;   // the line type of 0.3 mm dots
constexpr uint8_t AlLeft = 4;   // middle left
constexpr uint8_t AlCentre = 5; // middle centred
constexpr uint8_t AlRight = 6;  // middle right
constexpr uint16_t Caption = 800;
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
// square metres; three heading rows and one template row for each row kind 0-4 below them.
void WriteGpVykaz(const std::string& file) {
    TLayout t({1400, 800, 500, 500, 1600, 1400, 800, 500, 500, 1600, 1700, 700, 1300, 1300, 900, 700, 500,
               500, 1400},
              {560, 900, 460, 460, 460, 460, 460, 460});
    const int32_t last = 18;
    t.ColumnEdge(-1, Thick);
    for (int32_t c = 0; c < last; ++c) {
        const int32_t next = c + 1;
        const bool dotted = next == 2 || next == 3 || next == 7 || next == 8 || next == 16 || next == 17;
        t.ColumnEdge(c, next == 5 || next == 12 ? Thick : Thin, dotted ? Dotted : 0);
    }
    t.ColumnEdge(last, Thick);
    t.RowEdge(-1, Thick, 0, last, Thick);
    t.RowEdge(0, Thin, 0, last, Thin);
    t.RowEdge(1, Thin, 0, last, Thin);
    t.RowEdge(2, Thick, 0, last, Thick);
    // The template rows share one pitch; their kinds differ in the line below them.
    for (int32_t kind = 0; kind < 5; ++kind) {
        const int32_t r = 3 + kind;
        const uint8_t below = kind == 0 ? 0 : kind == 3 || kind == 4 ? Thick : Thin;
        t.RowEdge(r, Thick, kind == 1 ? 12 : 0, last, below);
        for (int32_t c = 0; c <= last; ++c) {
            const bool text =
                c == 0 || c == 4 || c == 5 || c == 9 || c == 10 || c == 12 || c == 13 || c == last;
            t.Data(c, r, 2, text ? AlLeft : AlRight, 900, 0, c == 4 || c == 9 || c == 10 ? 1 : 0);
        }
    }
    t.Merge(0, 0, 5, 1);
    t.Text(0, 0, "Dosavadní stav", AlCentre, Caption, Bold);
    t.Merge(5, 0, 7, 1);
    t.Text(5, 0, "Nový stav", AlCentre, Caption, Bold);
    t.Merge(12, 0, 7, 1);
    t.Text(12, 0, "Porovnání se stavem evidence právních vztahů", AlCentre, Caption, Bold);
    for (int32_t c : {0, 5}) {
        t.Merge(c, 1, 1, 2);
        t.Text(c, 1, "Parcelní číslo");
        t.Merge(c + 1, 1, 3, 1);
        t.Text(c + 1, 1, "Výměra");
        t.Text(c + 1, 2, "ha");
        t.Merge(c + 2, 2, 2, 1);
        t.Text(c + 2, 2, SquareMetres);
        t.Merge(c + 4, 1, 1, 2);
        t.Text(c + 4, 1, "Druh pozemku");
    }
    t.Merge(10, 1, 1, 2);
    t.Text(10, 1, "Způsob využití");
    t.Merge(11, 1, 1, 2);
    t.Text(11, 1, "Způsob určení výměry", AlCentre, 600, 0, 0);
    t.Merge(12, 1, 2, 1);
    t.Text(12, 1, "Díl přechází z pozemku označeného v", AlCentre, 700);
    t.Text(12, 2, "katastru nemovitostí", AlCentre, 600);
    t.Text(13, 2, "dřívější poz. evidenci", AlCentre, 600);
    t.Merge(14, 1, 1, 2);
    t.Text(14, 1, "Číslo listu vlastnictví", AlCentre, 600);
    t.Merge(15, 1, 3, 1);
    t.Text(15, 1, "Výměra dílu");
    t.Text(15, 2, "ha");
    t.Merge(16, 2, 2, 1);
    t.Text(16, 2, SquareMetres);
    t.Merge(last, 1, 1, 2);
    t.Text(last, 1, "Označení dílu");
    t.g.SetHdrRowCount(3);
    t.g.SaveToFile(file);
}

// 16 columns by 19 rows; the cells the tables object fills hold data of kind 2.
void WriteGpPopis(const std::string& file) {
    std::vector<uint16_t> widths(16, 1100);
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
    // The verifying surveyor's and the office's parts of rows 13-16 side by side.
    for (int32_t c : {5, 11}) {
        TSirkaBunkyRec e = t.g.GetSirkaBunky(c);
        e.Pokraj = Thin;
        t.g.SetSirkaBunky(c, e);
        for (int32_t r = 13; r <= 16; ++r)
            t.Line(c, r, &TAtrBunky::Right, Thin, 0);
    }
    auto field = [&](int32_t c, int32_t r, int32_t cols) {
        if (cols > 1)
            t.Merge(c, r, cols, 1);
        t.Data(c, r, 2, AlLeft, 900);
    };
    auto label = [&](int32_t c, int32_t r, int32_t cols, const char* text) {
        if (cols > 1)
            t.Merge(c, r, cols, 1);
        t.Text(c, r, text, AlLeft);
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
    label(0, 13, 6, "Stejnopis ověřil úředně oprávněný zeměměřický inženýr:");
    field(6, 13, 6);
    label(12, 14, 4, "Náležitostmi a přesností odpovídá právním předpisům.");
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
    label(0, 17, 16, "Katastrální úřad souhlasí s očíslováním parcel.");
    label(0, 18, 1, "Označení:");
    field(1, 18, 15);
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
