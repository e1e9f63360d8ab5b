#include "printing/XlsJxMacro.h"

#include "foundation/DSysUtil_Files.h" // FindXlsTemplate
#include "platform/Path.h"

#include <algorithm>

namespace tarvo {

namespace {

// The case-insensitive key order: keys are upper case already.
bool KeyLess(const TJxXlsMacroRec& a, const TJxXlsMacroRec& b) {
    return a.TxID < b.TxID;
}

// The load flag for a scope, cleared also when the load raises.
struct TLoading {
    explicit TLoading(bool& flag) : F(flag) { F = true; }
    ~TLoading() { F = false; }
    bool& F;
};

} // namespace

TFXlsJxMacro::TFXlsJxMacro() : FBook(std::make_unique<platform::TXlsxBook>()) {}

int32_t TFXlsJxMacro::LoadXls(const std::string& jm0) {
    if (FLoadedData)
        return -1;
    std::string jm = jm0;
    if (!platform::FileExists(jm))
        jm = FindXlsTemplate(jm);
    if (jm.empty())
        return -1;
    const TLoading loading(FLoadedData);
    JxGridMacro.clear();
    FBook = std::make_unique<platform::TXlsxBook>();
    try {
        FBook->Open(jm);
    } catch (const platform::EXlsxError&) {
        return -1;
    }
    FSourceList = {{jm, FBook->SheetCount()}};
    SizeHints(FBook->SheetCount());
    for (int32_t i = 1; i <= FBook->SheetCount(); ++i)
        CollectSheetMacros(i);
    std::stable_sort(JxGridMacro.begin(), JxGridMacro.end(), KeyLess);
    return int32_t(JxGridMacro.size());
}

void TFXlsJxMacro::CollectSheetMacros(int32_t Index) {
    FLinesInRow[size_t(Index)] = 1;
    const platform::TXlsxRange u = FBook->UsedRange(Index);
    for (int32_t i = 1; i <= u.Rows; ++i)
        for (int32_t j = 1; j <= u.Cols; ++j) {
            const int32_t row = u.Row - 1 + i, col = u.Col - 1 + j;
            if (!FBook->HasValue(Index, row, col))
                continue;
            const std::string text = FBook->CellText(Index, row, col);
            if (!IsMacroText(text))
                continue;
            FBook->SetText(Index, row, col, {});
            TJxXlsMacroRec r{MacroKey(text), Index, col, row};
            if (r.TxID.substr(r.TxID.find('_') + 1) != "H")
                TableHint(Index, r.TxID, i);
            JxGridMacro.push_back(std::move(r));
        }
}

int32_t TFXlsJxMacro::FindMacro(const std::string& TxId, TJxXlsMacroRec& xx) const {
    if (FLoadedData)
        return -1;
    xx.TxID = MacroCallKey(TxId, {});
    const auto it = std::lower_bound(JxGridMacro.begin(), JxGridMacro.end(), xx, KeyLess);
    if (it == JxGridMacro.end() || it->TxID != xx.TxID)
        return -1;
    xx = *it;
    return int32_t(it - JxGridMacro.begin());
}

void TFXlsJxMacro::AddStr(std::string_view ID, std::string_view Cast, const std::string& TX) {
    TJxXlsMacroRec r;
    if (FindMacro(MacroCallKey(ID, Cast), r) >= 0)
        FBook->SetText(r.List, r.Row, r.Col, TX);
}

void TFXlsJxMacro::AddStringList(std::string_view ID, std::string_view Cast, const std::vector<std::string>& ss) {
    std::string text;
    for (size_t i = 0; i < ss.size(); ++i)
        text += (i ? "\n" : "") + ss[i];
    AddStr(ID, Cast, text);
}

} // namespace tarvo
