// The workbook template filler: an XLSX template loaded into a workbook in memory with its macro cells
// cleared and found by key, texts written into them, and the workbook left for the caller to add its
// tables to and save under its output name (the filler never saves).
#pragma once

#include "platform/xlsx/Xlsx.h"
#include "printing/XlsJxMacro_0.h"

#include <memory>
#include <string>
#include <vector>

namespace tarvo {

class TFXlsJxMacro : public TFXlsJxMacro_ {
public:
    TFXlsJxMacro();

    // Loads the template jm (an existing file, else the installation's template of that name) and
    // collects its macro cells; their number, -1 when a load runs, the template is not found or cannot
    // be opened. A template that cannot be read leaves an empty workbook.
    int32_t LoadXls(const std::string& jm);
    // Appends every sheet of the workbook jm (an existing file, else the installation's template of that
    // name) at the end (values and cell formats, the used range moved to
    // A1, column widths and row heights) and collects their macros; the number of macro cells added, -1
    // when a load runs or the file is not found or cannot be opened.
    int32_t AppendXls(const std::string& jm);

    using TFXlsJxMacro_::FindMacro;
    using TFXlsJxMacro_::GetPrintCellSize;
    // The record of the key with its index in the sorted table; -1 (TxID the searched key) when it is
    // not there or a load runs.
    int32_t FindMacro(const std::string& TxId, TJxXlsMacroRec& xx) const override;
    // Round(w x 7 + 3) pixels per column of width w (characters) of the cell's merged area, x 0.75; the
    // heights summed.
    void GetPrintCellSize(int32_t List, int32_t ACol, int32_t ARow, float& AWidth,
                          float& AHeight) const override;

    void AddStr(std::string_view ID, std::string_view Cast, const std::string& TX) override;
    void AddStringList(std::string_view ID, std::string_view Cast,
                       const std::vector<std::string>& ss) override;
    // Only the text reaches the cell: its lines joined with LF.
    void AddRtf(std::string_view ID, std::string_view Cast, const std::string* ss) override;
    // The picture file at the macro cell, sized to the cell; a picture that cannot be read adds nothing.
    void AddGra(std::string_view ID, std::string_view Cast, const std::string& TX) override;
    // The picture rendered at 300 dpi at the cell's printed size.
    void AddGra1(std::string_view ID, std::string_view Cast, std::unique_ptr<platform::TPictureDevice>& MF,
                 bool uvolni) override;

    platform::TXlsxBook& Book() { return *FBook; }
    // The files loaded into the workbook, with each one's sheet count.
    const std::vector<std::pair<std::string, int32_t>>& SourceList() const { return FSourceList; }
    const std::vector<TJxXlsMacroRec>& Macros() const { return JxGridMacro; }

private:
    void CollectSheetMacros(int32_t Index);
    // The picture at the macro cell of the key, sized to the cell.
    void PutPicture(const TJxXlsMacroRec& r, const std::string& bytes);

    std::vector<std::pair<std::string, int32_t>> FSourceList;
    std::unique_ptr<platform::TXlsxBook> FBook;
    std::vector<TJxXlsMacroRec> JxGridMacro; // sorted by key once loaded
};

// A new sheet of out made like sheet iws of the template workbook tmpl: named name (the first, empty sheet
// of a fresh workbook takes the name instead, and fresh is cleared), with the template's page setup and
// the widths of the columns of its used range from column 1 on. The new sheet's number; n_C the number of
// those columns.
int32_t AddSheetLikeTemplate(platform::TXlsxBook& out, bool& fresh, const platform::TXlsxBook& tmpl,
                             int32_t iws, const std::string& name, int32_t& n_C);
// The template row rec.Row of sheet iws onto row o of sheet ws, columns 1 to n_C, in two passes over the
// template's stored cells: first the merged areas that begin there, the fill and the border lines that
// have a style (bottom, left, right, top, inside, diagonals; a line of none leaves the output's line as
// it was), then alignment, wrapping, shrinking, number format, the font, and a value that is not empty
// with its text orientation. The row takes the template row's height.
void CopyTemplateRow(platform::TXlsxBook& out, int32_t ws, const platform::TXlsxBook& tmpl, int32_t iws,
                     int32_t o, const TJxXlsMacroRec& rec, int32_t n_C);

// The postal submission workbook: sheets "List1", "List2", ... of ten addressees each, built row by
// row from sheet 1 of the template "VzorPostaN": its heading rows above the first table macro (the
// sender at $ODESILATEL), one copy of the address row per place (the address at $ADRESA_1 to
// $ADRESA_10), and its footer rows 20 to 25; "VzorPosta.bmp" beside the template at A1.
class TVytvorUzivXLS {
public:
    TVytvorUzivXLS();
    ~TVytvorUzivXLS();

    // Lines of fields separated by ";": the first four make the address (empty ones left out); a line
    // of fewer than four takes no place. The workbook is written to vystup whole, or not at all when
    // building fails (the error reaches the caller); a template that cannot be loaded raises
    // "VzorPosta.xlsx ??". The result carries nothing.
    int32_t PodaniPosta(const std::vector<std::string>& adresy, const std::string& vystup,
                        const std::string& Kdo);
    // The lines of a text file: its byte-order mark gives the encoding, else the ANSI code page.
    int32_t PodaniPosta(const std::string& adresy, const std::string& vystup, const std::string& Kdo);

    platform::TXlsxBook* Output() const { return MSExcel.get(); }

private:
    // A new output sheet with the template's page setup and column widths.
    void AddSheetLikeTemplate(const std::string& name);

    std::unique_ptr<TFXlsJxMacro> xlm;
    std::unique_ptr<platform::TXlsxBook> MSExcel;
    int32_t ws = 0;      // the output sheet
    int32_t iws = 1;     // the template's sheet
    int32_t a_R = 1;     // the next output row
    int32_t n_C = 0;     // the template's columns
    bool FFresh = false; // the output's first sheet is still the empty one of a new workbook
};

} // namespace tarvo
