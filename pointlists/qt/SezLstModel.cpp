/*
 * Gives a Qt table view the text and background colour of each cell straight from the list's
 * current record. data passes to Text or Barva; both first let NaRadek move the list's own cursor
 * to the row and then read the record through XYZData()->ActBod. The cursor is shared with the
 * rest of the program, so painting the grid changes the list's current record. SetList and Refresh
 * fix the row count in FCount, so Refresh has to follow a change of the points before rowCount
 * tells the new number.
 */
#include "pointlists/qt/SezLstModel.h"

#include "foundation/SIGLIB.h"
#include "platform/Format.h"
#include "pointlists/DGseRoot.h" // MetodaPismeno
#include "pointlists/SezObj0.h"

#include <QColor>

#include <cmath>

namespace tarvo {

namespace {

constexpr double PolohaJinde = 0.0005; // a position this far from its image point differs
constexpr double NenulovaDelka = 0.0001;
constexpr uint16_t StatPole = 256, StatBudouci = 512, StatPlatny = 4096; // BStatS
constexpr uint16_t StatPolohaDoplnena = 16384;                          // BStatS1

// TColor holds red in the lowest byte: 0x80FFFF gives red 255, green 255 and blue 128, a light
// yellow.
QColor QBarva(platform::TColor c) {
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

bool Definovana(double v) {
    return v != UndefCoord;
}

// A point without a position never counts as different. 0.0004 apart is still the same place,
// 0.0006 is not.
bool PolohaJinde_(const TDSezRec_2& b) {
    return !JeNullDP(b.XYpol) && DistDP(b.XY, b.XYpol) > PolohaJinde;
}

} // namespace

// The order is the column numbering that Hodnota, Barva and SezLstSirky use, so a column moved
// here must move there too.
std::array<std::string, TSezLstModel::ColCount> SezLstHlavicky(bool SPolohou) {
    return {"N",
            "Číslo bodu",
            SPolohou ? "Y.obr" : "Y",
            SPolohou ? "X.obr" : "X",
            SPolohou ? "Z.obr" : "Z",
            "KK.obr",
            "Y.pol",
            "X.pol",
            "Z.pol",
            "KK.pol",
            "dXY",
            "Met",
            "Atr",
            "Kod",
            "Gr",
            "Poznámka"};
}

std::array<int, TSezLstModel::ColCount> SezLstSirky(bool SPolohou, bool Cisla15) {
    std::array<int, TSezLstModel::ColCount> w = {0, 130, 75, 82, 43, 20, 75, 82, 46, 20, 33, 23, 0, 0, 20, 90};
    if (!SPolohou) {
        for (int c = 6; c <= 10; ++c)
            w[size_t(c)] = 0;
        return w;
    }
    // Each position column takes the width of its image column four places to the left, so column
    // 8 changes from 46 to 43.
    for (int c = 6; c <= 9; ++c)
        w[size_t(c)] = w[size_t(c - 4)];
    w[10] = 40;
    w[1] = Cisla15 ? 95 : 85;
    return w;
}

TSezLstModel::TSezLstModel(QObject* parent) : QAbstractTableModel(parent) {}

void TSezLstModel::SetList(TXyzObj0* List, int32_t Decimals) {
    beginResetModel();
    FList = List;
    FDes = Decimals;
    FSPolohou = List && (List->SezTyp() == ss_qyd2 || List->SezTyp() == ss_qy15);
    FCount = List ? List->Count() : 0;
    FRow = -1;
    ActRow = -1;
    endResetModel();
}

void TSezLstModel::Refresh() {
    const int32_t n = FList ? FList->Count() : 0;
    // The record at the remembered row may be another one now, so the next cell positions the list
    // anew.
    FRow = -1;
    // One point removed and one added leave the count equal; the rows then stay and only their
    // contents are reported as changed.
    if (n != FCount) {
        beginResetModel();
        FCount = n;
        endResetModel();
        return;
    }
    if (FCount > 0)
        emit dataChanged(index(0, 0), index(FCount - 1, ColCount - 1));
}

int TSezLstModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : std::max(FCount, 1);
}

int TSezLstModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColCount;
}

bool TSezLstModel::NaRadek(int Row) const {
    if (!FList || Row < 0 || Row >= FCount)
        return false;
    // The cursor is moved only when another row is asked for, not for every cell of one row; to the
    // next row (the view paints row after row) by a step instead of a search from the index's root.
    const int32_t cur = FList->CurRec();
    // FRow alone would not notice that other code has moved the shared cursor, so the real
    // position is compared as well.
    if (Row != FRow || cur != Row) {
        if (Row == cur + 1 && cur >= 0)
            FList->Next();
        // Catches the jumps, and also a step that did not end at the wanted row.
        if (FList->CurRec() != Row)
            FList->SetCurRec(Row);
        FRow = Row;
    }
    return !FList->Eof();
}

std::string TSezLstModel::Hodnota(const TDSezRec_2& b, int Col) const {
    const int d = FDes;
    auto cislo = [d](double v) { return Definovana(v) ? platform::FloatToFixed(v, d) : std::string(); };
    auto polohou = [&](double v) { return FSPolohou && !JeNullDP(b.XYpol) ? cislo(v) : std::string(); };
    switch (Col) {
    case 0:
        return std::to_string(FList->DIndex());
    case 1:
        return FList->TiskCisBod(b.CbN);
    case 2:
        return cislo(b.XY.Y);
    case 3:
        return cislo(b.XY.X);
    case 4:
        return cislo(b.Z);
    case 5:
        // A code of 0 is printed here, while the position's code in column 9 is shown from 1 up.
        return b.KK.K_O < 0 ? std::string() : std::to_string(int{b.KK.K_O});
    case 6:
        return polohou(b.XYpol.Y);
    case 7:
        return polohou(b.XYpol.X);
    case 8:
        return polohou(b.Zpol);
    case 9:
        return FSPolohou && b.KK.K_P > 0 ? std::to_string(int{b.KK.K_P}) : std::string();
    case 10: {
        if (!FSPolohou || JeNullDP(b.XYpol))
            return {};
        const double dxy = DistDP(b.XY, b.XYpol);
        return dxy > NenulovaDelka ? platform::FloatToFixed(dxy, d) : std::string();
    }
    case 11:
        return std::string(1, MetodaPismeno(b.atrN));
    case 12:
        // The part above the low four bits: 0x35 shows 3.
        return std::to_string(b.atrN >> 4);
    case 13:
        return std::to_string(int{b.znb});
    case 14:
        return std::to_string(b.Ngraf);
    case 15:
        return FList->XYZData()->ActBod->FPoznamka;
    default:
        return {};
    }
}

std::string TSezLstModel::Text(int Row, int Col) const {
    if (!NaRadek(Row))
        return {};
    return Hodnota(FList->XYZData()->ActBod->FBod(), Col);
}

platform::TColor TSezLstModel::Barva(int Row, int Col) const {
    using namespace SezLstBarvy;
    if (!NaRadek(Row))
        return 0;
    const TDSezRec_2& b = FList->XYZData()->ActBod->FBod();
    const bool vybrany = FList->GetSelectRow(Row);
    // The order of the tests is the priority of the colours. In columns 1 to 3 the selection
    // covers the cadastral states, in the remaining columns the states cover the selection: a
    // selected point in the valid state is Vybrany in column 2 but NvfPlatny in column 15.
    if (Col == 1 && (b.BStatS & StatPole))
        return BodPole;
    if (Col >= 1 && Col <= 3) {
        if (vybrany)
            return Vybrany;
        if (b.BStatS & StatBudouci)
            return NvfBudouci;
        return (b.BStatS & StatPlatny) ? NvfPlatny : 0;
    }
    if ((Col == 6 || Col == 7 || Col == 10) && FSPolohou && PolohaJinde_(b))
        return Col != 10 && (b.BStatS1 & StatPolohaDoplnena) ? NvfPoloha : ObrPol;
    if (b.BStatS & StatBudouci)
        return NvfBudouci;
    if (b.BStatS & StatPlatny)
        return NvfPlatny;
    return vybrany ? Vybrany : 0;
}

QVariant TSezLstModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    if (role == Qt::DisplayRole)
        return QString::fromStdString(Text(index.row(), index.column()));
    if (role == Qt::BackgroundRole) {
        const platform::TColor c = Barva(index.row(), index.column());
        // 0 means no colour, so black cannot be used as a cell colour.
        return c ? QVariant(QBarva(c)) : QVariant();
    }
    return {};
}

QVariant TSezLstModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole || section < 0)
        return {};
    if (orientation == Qt::Vertical)
        return section + 1;
    if (section >= ColCount)
        return {};
    return QString::fromStdString(SezLstHlavicky(FSPolohou)[size_t(section)]);
}

} // namespace tarvo
