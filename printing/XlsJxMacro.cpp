#include "printing/XlsJxMacro.h"

#include "foundation/DSysUtil_Files.h" // FindXlsTemplate
#include "foundation/RtfRead.h"
#include "platform/ImageFile.h"
#include "platform/Path.h"
#include "platform/qtprint/PictureDevice.h"

#include <algorithm>
#include <cmath>

namespace tarvo {

namespace {

// The case-insensitive key order: keys are upper case already.
bool KeyLess(const TJxXlsMacroRec& a, const TJxXlsMacroRec& b) {
    return a.TxID < b.TxID;
}

constexpr int64_t MaxPictureBytes = int64_t(64) << 20;
constexpr int64_t MaxPicturePixels = int64_t(64) << 20;
constexpr double PictureDpi = 300;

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

void TFXlsJxMacro::AddStringList(std::string_view ID, std::string_view Cast,
                                 const std::vector<std::string>& ss) {
    std::string text;
    for (size_t i = 0; i < ss.size(); ++i)
        text += (i ? "\n" : "") + ss[i];
    AddStr(ID, Cast, text);
}

void TFXlsJxMacro::GetPrintCellSize(int32_t List, int32_t ACol, int32_t ARow, float& AWidth,
                                    float& AHeight) const {
    platform::TXlsxRange a;
    FBook->MergedArea(List, ARow, ACol, a);
    double pixels = 0, height = 0;
    for (int32_t c = a.Col; c < a.Col + a.Cols; ++c)
        pixels += std::nearbyint(FBook->ColumnWidth(List, c) * 7 + 3);
    for (int32_t r = a.Row; r < a.Row + a.Rows; ++r)
        height += FBook->RowHeight(List, r);
    AWidth = float(std::nearbyint(pixels * 0.75));
    AHeight = float(height);
}

void TFXlsJxMacro::AddRtf(std::string_view ID, std::string_view Cast, const std::string* ss) {
    if (!ss)
        return;
    const std::vector<std::string> lines = RtfPlainLines(*ss);
    AddStringList(ID, Cast, lines);
}

void TFXlsJxMacro::PutPicture(const TJxXlsMacroRec& r, const std::string& bytes) {
    float w = 0, h = 0;
    GetPrintCellSize(r.List, r.Col, r.Row, w, h);
    FBook->AddPicture(r.List, r.Row, r.Col, bytes, w, h);
}

void TFXlsJxMacro::AddGra(std::string_view ID, std::string_view Cast, const std::string& TX) {
    TJxXlsMacroRec r;
    if (TX.empty() || FindMacro(MacroCallKey(ID, Cast), r) < 0)
        return;
    const std::string bytes = platform::PictureFileBytes(TX, MaxPictureBytes, MaxPicturePixels);
    if (!bytes.empty())
        PutPicture(r, bytes);
}

void TFXlsJxMacro::AddGra1(std::string_view ID, std::string_view Cast,
                           std::unique_ptr<platform::TPictureDevice>& MF, bool uvolni) {
    struct TRelease {
        std::unique_ptr<platform::TPictureDevice>& mf;
        bool on;
        ~TRelease() {
            if (on)
                mf.reset();
        }
    } release{MF, uvolni};
    TJxXlsMacroRec r;
    if (!MF || FindMacro(MacroCallKey(ID, Cast), r) < 0)
        return;
    float w = 0, h = 0;
    GetPrintCellSize(r.List, r.Col, r.Row, w, h);
    const double px = PictureDpi / 72; // pixels a point
    const std::string png = MF->PngBytes(int32_t(std::lround(w * px)), int32_t(std::lround(h * px)));
    if (!png.empty())
        FBook->AddPicture(r.List, r.Row, r.Col, png, w, h);
}

} // namespace tarvo
