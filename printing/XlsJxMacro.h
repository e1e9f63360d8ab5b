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
    // The record of the key with its index in the sorted table; -1 (TxID the searched key) when it is
    // not there or a load runs.
    int32_t FindMacro(const std::string& TxId, TJxXlsMacroRec& xx) const;

    // Unknown keys, or calls during a load, do nothing.
    void AddStr(std::string_view ID, std::string_view Cast, const std::string& TX) override;
    void AddStringList(std::string_view ID, std::string_view Cast, const std::vector<std::string>& ss) override;

    platform::TXlsxBook& Book() { return *FBook; }
    // The files loaded into the workbook, with each one's sheet count.
    const std::vector<std::pair<std::string, int32_t>>& SourceList() const { return FSourceList; }
    const std::vector<TJxXlsMacroRec>& Macros() const { return JxGridMacro; }

private:
    void CollectSheetMacros(int32_t Index);

    std::vector<std::pair<std::string, int32_t>> FSourceList;
    std::unique_ptr<platform::TXlsxBook> FBook;
    std::vector<TJxXlsMacroRec> JxGridMacro; // sorted by key once loaded
};

} // namespace tarvo
