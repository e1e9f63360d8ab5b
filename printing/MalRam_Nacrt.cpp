// The sketch frame: the grid of a sketch index, its fitting over a rectangle, its cells and its file.
#include "printing/MalRam.h"

#include "foundation/DSysUtil_Text.h" // BufToHex, HexToBuf
#include "foundation/SIGLIB_Transf.h"
#include "platform/IniFile.h"
#include "platform/Messages.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>

namespace tarvo {

namespace {

constexpr const char* KlnSection = "start";

// Cells along one axis of a fitted grid: n rounded (halves to even), within 1 .. MaxColRow.
int32_t CellCount(double n) {
    return int32_t(std::clamp(std::nearbyint(n), 1.0, double(TMalRamNacrt::MaxColRow)));
}

bool ValidColRow(const platform::TPoint& p) {
    return p.X >= 1 && p.X <= TMalRamNacrt::MaxColRow && p.Y >= 1 && p.Y <= TMalRamNacrt::MaxColRow;
}

bool ValidCellSize(double v) {
    return std::isfinite(v) && v > 0;
}

// Index of the cell along one axis. Floor, not trunc: a point just before the grid counts -1 and so has no
// cell, where trunc would put it in the first one.
int32_t CellIndex(double local, double size) {
    const double i = std::floor(local / size);
    constexpr double lim = std::numeric_limits<int32_t>::max();
    return std::isfinite(i) ? int32_t(std::clamp(i, -lim, lim)) : -1;
}

// Exactly 2 * n hex digits (either case) into n bytes; false, buf untouched, otherwise.
bool ReadHexField(const std::string& text, void* buf, uint16_t n) {
    if (text.size() != 2u * n ||
        !std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isxdigit(c); }))
        return false;
    HexToBuf(text, buf, n);
    return true;
}

} // namespace

TMalRamNacrt::TMalRamNacrt(platform::TReceiverId aOwn)
    : TMalRamCl0(aOwn), FTR(std::make_unique<TDataTransfObj>(TDPoint{0, 0}, rt_m, false)) {
    FSirka = 380;
    FVyska = 260;
    FColRow = {10, 11};
    ApplyScale(1000);
    RebuildTransf();
}

TMalRamNacrt::~TMalRamNacrt() = default;

void TMalRamNacrt::Changed() const {
    if (FOwn != 0)
        platform::MessageBus().Post(FOwn, GDM_SKETCHCHANGED);
}

void TMalRamNacrt::UpdateCellSize() {
    FRoz = {FVyska * FMerK, FSirka * FMerK};
}

void TMalRamNacrt::ApplyScale(int32_t Value) {
    FMer = Value;
    FMerK = Value / 1000.0;
    UpdateCellSize();
    FKrok = int32_t(int64_t(Value) * 100 / 1000);
    FStat |= 1;
}

void TMalRamNacrt::SetScale(int32_t Value) {
    if (Value <= 0 || Value == FMer)
        return;
    ApplyScale(Value);
    CellChanged();
}

// The fitting announces the change itself; without a rectangle to fit, the change is announced here.
void TMalRamNacrt::CellChanged() {
    UpdateCellSize();
    if (!Fit())
        Changed();
}

void TMalRamNacrt::SetWidth(double Value) {
    if (!ValidCellSize(Value) || Value == FSirka)
        return;
    FSirka = Value;
    CellChanged();
}

void TMalRamNacrt::SetHeight(double Value) {
    if (!ValidCellSize(Value) || Value == FVyska)
        return;
    FVyska = Value;
    CellChanged();
}

bool TMalRamNacrt::Fit() {
    const double dX = FRect0.X2 - FRect0.X1, dY = FRect0.Y2 - FRect0.Y1;
    if (!(dX > 0 && dY > 0 && std::isfinite(dX) && std::isfinite(dY)))
        return false;
    const double h = FRoz.X, w = FRoz.Y;
    const int32_t rows = CellCount((dX + h / 2) / h);
    const int32_t cols = CellCount((dY + w / 2) / w);
    FColRow = {cols, rows};
    FXY0 = {FRect0.X1 - (rows * h - dX) / 2, FRect0.Y2 + (cols * w - dY) / 2};
    RebuildTransf();
    return true;
}

void TMalRamNacrt::RebuildTransf() {
    const double unit = FTR->rRec().Rdiv;
    // The grid's own frame, set here as a store never does it: local x runs with the world X (south), local
    // y against the world Y (east).
    FTR->ToWorld = MakeTransf(FXY0.X, FXY0.Y, unit, -unit, FRotace, 0);
    FTR->FromWorld = InvertTransf(FTR->ToWorld);
    Changed();
}

void TMalRamNacrt::InitToDrect(const TDRect& R) {
    const auto tens = [](double v) { return 10 * std::trunc(v / 10); };
    FRect0 = {tens(R.X1), tens(R.Y1), tens(R.X2) + 10, tens(R.Y2) + 10};
    Fit();
}

void TMalRamNacrt::SetXY0(const TDPoint& Value) {
    FXY0 = Value;
    FRect0 = {Value.X, Value.Y - FColRow.X * FRoz.Y, Value.X + FColRow.Y * FRoz.X, Value.Y};
    RebuildTransf();
}

void TMalRamNacrt::SetColRow(const platform::TPoint& Value) {
    if (!ValidColRow(Value))
        return;
    FColRow = Value;
    Changed();
}

TDPoint TMalRamNacrt::ColRowToLeftTop(int32_t Col, int32_t Row) {
    return {FXY0.X + Row * FRoz.X, FXY0.Y - Col * FRoz.Y};
}

bool TMalRamNacrt::GetActColRow(const TDPoint& P, int32_t& Col, int32_t& Row) const {
    const TDPoint l = TransformDP(FTR->FromWorld, P);
    Col = CellIndex(l.Y, FRoz.Y);
    Row = CellIndex(l.X, FRoz.X);
    return Col >= 0 && Col < FColRow.X && Row >= 0 && Row < FColRow.Y;
}

std::string TMalRamNacrt::MapList(const TDPoint& P, TListKrovak1& L) {
    int32_t c = 0, r = 0;
    if (!GetActColRow(P, c, r))
        return {};
    const int32_t number = r * FColRow.X + c + 1;
    L.SetCell(c, r, number);
    return std::to_string(number);
}

void TMalRamNacrt::SetCenter(const TDPoint& Value) {
    int32_t c = 0, r = 0;
    GetActColRow(Value, c, r);
    LH = ColRowToLeftTop(c, r);
    PH = {LH.X, LH.Y - FRoz.Y};
    PD = {LH.X + FRoz.X, PH.Y};
    FCenter = {(LH.X + PD.X) / 2, (LH.Y + PD.Y) / 2};
    FStat |= 2;
    TListKrovak1 l;
    FList = MapList(FCenter, l);
    FJm50 = "Náčrt ";
}

void TMalRamNacrt::SaveToFile(const std::string& FileName) const {
    platform::TMemIniFile ini(FileName);
    ini.EraseSection(KlnSection);
    const double size[2] = {FSirka, FVyska};
    ini.WriteInteger(KlnSection, "Scale", FMer);
    ini.WriteString(KlnSection, "ColRow", BufToHex(&FColRow, sizeof FColRow));
    ini.WriteString(KlnSection, "XY0", BufToHex(&FXY0, sizeof FXY0));
    ini.WriteString(KlnSection, "Size", BufToHex(size, sizeof size));
    ini.UpdateFile();
}

bool TMalRamNacrt::LoadFromFile(const std::string& FileName) {
    const platform::TMemIniFile ini(FileName);
    const int32_t scale = ini.ReadInteger(KlnSection, "Scale", 0);
    platform::TPoint colRow;
    TDPoint xy0{0, 0};
    double size[2] = {};
    const std::string xy0Text = ini.ReadString(KlnSection, "XY0", "");
    if (scale <= 0 || !ReadHexField(ini.ReadString(KlnSection, "ColRow", ""), &colRow, sizeof colRow) ||
        !ReadHexField(ini.ReadString(KlnSection, "Size", ""), size, sizeof size) ||
        !(xy0Text.empty() || ReadHexField(xy0Text, &xy0, sizeof xy0)))
        return false;
    if (!ValidColRow(colRow) || !ValidCellSize(size[0]) || !ValidCellSize(size[1]) || !std::isfinite(xy0.X) ||
        !std::isfinite(xy0.Y))
        return false;
    FColRow = colRow;
    FXY0 = xy0;
    FSirka = size[0];
    FVyska = size[1];
    ApplyScale(scale);
    // Over a rectangle the grid is fitted anew; without one it stays as read.
    if (!Fit())
        RebuildTransf();
    return true;
}

} // namespace tarvo
