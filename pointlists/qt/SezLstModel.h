// The grid of a coordinate-list window as a table model: one row per point in the list's cursor order,
// sixteen columns. It keeps no copy of the points: every cell it is asked for positions the list at the
// row's record (once per row while the cursor stays there) and formats one value.
#pragma once

#include "platform/Color.h"

#include <QAbstractTableModel>

#include <array>
#include <cstdint>
#include <string>

namespace tarvo {

class TXyzObj0;
struct TDSezRec_2;

// Cell colours of the grid (TColor values) and what they mean.
namespace SezLstBarvy {
constexpr platform::TColor Vybrany = 0x80FFFF;  // selected point
constexpr platform::TColor BodPole = 0x7AF3AB;  // control-network point, number column
constexpr platform::TColor NvfPlatny = 0xFF66FF; // cadastral point, valid state
constexpr platform::TColor NvfBudouci = 0xBEABBE; // cadastral point, future state
constexpr platform::TColor NvfPoloha = 0xCCCCFF; // cadastral point with a position added
constexpr platform::TColor ObrPol = 0xFFFF00;    // the position differs from the image point
} // namespace SezLstBarvy

class TSezLstModel : public QAbstractTableModel {
public:
    static constexpr int ColCount = 16;

    explicit TSezLstModel(QObject* parent = nullptr);

    // The list shown (none: an empty grid); the model is reset.
    void SetList(TXyzObj0* List, int32_t Decimals);
    TXyzObj0* List() const { return FList; }
    // The points were added, removed or changed: the rows are counted again.
    void Refresh();
    // Rows of the list's points; an empty list still shows one empty row.
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // Lists that keep a position beside the image point show its columns.
    bool SPolohou() const { return FSPolohou; }
    // The text and the background colour (0 none: the grid's own) of a cell of the point at Row.
    std::string Text(int Row, int Col) const;
    platform::TColor Barva(int Row, int Col) const;
    // Positions the list at Row's record; false when the row holds no point.
    bool NaRadek(int Row) const;

    // The row being painted is the window's active row (framed in blue).
    int32_t ActRow = -1;

private:
    std::string Hodnota(const TDSezRec_2& b, int Col) const;

    TXyzObj0* FList = nullptr;
    bool FSPolohou = false;
    int32_t FDes = 2;
    int32_t FCount = 0;
    mutable int FRow = -1; // the row the list was last positioned at
};

// Column headers and design widths (pixels at the system's default resolution) of a list kind.
std::array<std::string, TSezLstModel::ColCount> SezLstHlavicky(bool SPolohou);
std::array<int, TSezLstModel::ColCount> SezLstSirky(bool SPolohou, bool Cisla15);

} // namespace tarvo
