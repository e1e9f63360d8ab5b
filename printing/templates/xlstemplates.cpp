// Writes the workbook templates the program ships into the folder given (the program's "TemplateXLS"):
// the postal submission sheet "VzorPostaN.xlsx" with "VzorPosta.xlsx" and its picture "VzorPosta.bmp".
#include "platform/Bitmap.h"
#include "platform/Canvas.h"
#include "platform/Exception.h"
#include "platform/Print.h" // SaveBitmapToFile
#include "platform/xlsx/Xlsx.h"

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

using tarvo::platform::TXlsxBook;
using tarvo::platform::TXlsxFormat;

TXlsxFormat Format(const std::string& font, const std::string& border = {},
                   const std::string& alignment = {}) {
    TXlsxFormat f;
    f.Font = font;
    f.Border = border;
    f.Alignment = alignment;
    return f;
}

const std::string Plain = R"(<font><sz val="10"/><name val="Arial"/><charset val="238"/></font>)";
const std::string Bold = R"(<font><b/><sz val="10"/><name val="Arial"/><charset val="238"/></font>)";
const std::string Title = R"(<font><b/><sz val="14"/><name val="Arial"/><charset val="238"/></font>)";
const std::string Box = R"(<border><left style="thin"/><right style="thin"/><top style="thin"/>)"
                        R"(<bottom style="thin"/><diagonal/></border>)";
const std::string Wrap = R"(<alignment vertical="top" wrapText="1"/>)";
const std::string Centre = R"(<alignment horizontal="center" vertical="center" wrapText="1"/>)";

// Heading rows 1 to 5 with the sender, the address row 6 (the addresses of the ten places, one macro
// each below it), the footer in rows 20 to 25.
void PostalSheet(const std::string& file) {
    TXlsxBook b;
    b.RenameSheet(1, "Podání");
    b.SetText(1, 1, 1, "Poštovní podací arch");
    b.SetCellFormat(1, 1, 1, Format(Title));
    b.SetText(1, 2, 1, "Odesílatel:");
    b.SetCellFormat(1, 2, 1, Format(Bold));
    b.SetText(1, 2, 2, "!$ODESILATEL");
    b.SetCellFormat(1, 2, 2, Format(Plain, {}, Wrap));
    b.Merge(1, {2, 2, 2, 3});
    b.SetRowHeight(1, 2, 26);
    const char* heads[] = {"Poř. č.", "Adresát", "", "", "Poznámka"};
    for (int32_t c = 1; c <= 5; ++c) {
        if (*heads[c - 1])
            b.SetText(1, 5, c, heads[c - 1]);
        b.SetCellFormat(1, 5, c, Format(Bold, Box, Centre));
        b.SetCellFormat(1, 6, c, Format(Plain, Box, Wrap));
    }
    b.Merge(1, {5, 2, 1, 3});
    b.Merge(1, {6, 2, 1, 3});
    b.SetRowHeight(1, 6, 52);
    for (int32_t i = 1; i <= 10; ++i)
        b.SetText(1, 5 + i, 2, "!$ADRESA_" + std::to_string(i));
    const char* footer[] = {"", "Podací pošta:", "Datum podání:", "", "Podpis odesílatele:", ""};
    for (int32_t r = 20; r <= 25; ++r)
        if (*footer[r - 20]) {
            b.SetText(1, r, 1, footer[r - 20]);
            b.SetCellFormat(1, r, 1, Format(Plain));
        }
    const double widths[] = {7, 24, 12, 12, 22};
    for (int32_t c = 1; c <= 5; ++c)
        b.SetColumnWidth(1, c, widths[c - 1]);
    tarvo::platform::TXlsxPageSetup p;
    p.Left = p.Right = 0.5;
    p.CenterHeader = "Poštovní podací arch";
    p.RightFooter = "&P/&N";
    p.Zoom = 0;
    p.FitTall = 0;
    p.FitWide = 1;
    b.SetPageSetup(1, p);
    b.Save(file);
}

// The post's mark: a blue frame with a horn-like bar, drawn without text.
bool PostalPicture(const std::string& file) {
    tarvo::platform::TBitmap bmp;
    bmp.SetSize(96, 32);
    tarvo::platform::TCanvas& c = bmp.Canvas();
    c.Brush.Color = 0xFFFFFF;
    c.FillRect({0, 0, 96, 32});
    c.Brush.Color = 0xA05000; // blue (BGR)
    c.FillRect({0, 0, 96, 4});
    c.FillRect({0, 28, 96, 32});
    c.FillRect({8, 10, 88, 22});
    return tarvo::platform::SaveBitmapToFile(bmp, file);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: xlstemplates <folder>\n");
        return 2;
    }
    const std::string dir = argv[1];
    try {
        std::filesystem::create_directories(dir);
        PostalSheet(dir + "/VzorPostaN.xlsx");
        TXlsxBook().Save(dir + "/VzorPosta.xlsx");
        if (!PostalPicture(dir + "/VzorPosta.bmp"))
            throw tarvo::platform::Exception("VzorPosta.bmp");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "xlstemplates: %s\n", e.what());
        return 1;
    }
    return 0;
}
