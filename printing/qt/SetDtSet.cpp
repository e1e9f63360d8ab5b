/*
 * Lets the user edit how a data set's fields are shown: visibility, caption, decimals and width,
 * with one grid row per field. FormShow copies the fields into m, the grid's callbacks draw from m
 * and edit it, and BitBtn1Click writes it back to the data set. Until OK is pressed the data set
 * keeps its old look, so a cancelled dialog changes nothing there. FQ and DesMist must be set
 * before the dialog is shown, because the copy is made in showEvent.
 */
#include "printing/qt/SetDtSet.h"

#include "foundation/qt/KGrid.h"
#include "foundation/qt/QtLoops.h"
#include "platform/Format.h"
#include "platform/Sound.h"
#include "platform/Utf8.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarvo {

namespace {

constexpr size_t TextMax = 127;
constexpr int32_t DecimalsMax = 15, WidthMin = 1, WidthMax = 65535;
// Widths and Headers are both indexed by grid column, so a new column needs an entry in each, a
// higher SetColCount and a case in the callbacks.
constexpr int Widths[] = {25, 30, 61, 78, 33, 36};
const char* const Headers[] = {"N", "Viďet", "Název", "Popiska", "Des.mist", "Šířka"};

bool IsReal(platform::TFieldType t) {
    return t == platform::TFieldType::ftFloat;
}

} // namespace

TFSetDataSet::TFSetDataSet(QWidget* parent)
    : QDialog(parent), LstH(new TKGrid(this)), Panel1(new QWidget(this)),
      BitBtn1(new QPushButton("OK", Panel1)) {
    setWindowTitle("Vzhled výsledku");
    resize(296, 172);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(LstH, 1);
    Panel1->setFixedHeight(30);
    auto* buttons = new QHBoxLayout(Panel1);
    buttons->setContentsMargins(4, 2, 4, 2);
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    layout->addWidget(Panel1);
    LstH->SetColCount(6);
    for (int c = 0; c < 6; ++c)
        LstH->setColumnWidth(c, Widths[c]);
    LstH->verticalHeader()->setDefaultSectionSize(18);
    LstH->SetRowCount(1);

    // Row 0 is the header and row r shows m[r - 1], so m and the row count have to change
    // together.
    LstH->OnDrawCell = [this](int col, int row) {
        TKGrid::TCell cell;
        if (row == 0) {
            cell.Text = QString::fromUtf8(Headers[col]);
            return cell;
        }
        const TLookRec& r = m[size_t(row - 1)];
        switch (col) {
        case 0:
            cell.Text = QString::number(row);
            break;
        case 1:
            cell.HasCheck = true, cell.Checked = r.Shown;
            break;
        case 2:
            cell.Text = QString::fromStdString(r.Name);
            break;
        case 3:
            cell.Text = QString::fromStdString(r.Caption);
            break;
        case 4:
            cell.Text = IsReal(r.Type) ? QString::number(r.Decimals) : QString();
            break;
        default:
            cell.Text = QString::number(r.Width);
        }
        return cell;
    };
    // A hidden field offers only its check box; the other cells open once it is shown. The number
    // editors get 2 and 5, the digits needed for 15 and 65535.
    LstH->OnEditorCreate = [this](int col, int row) {
        const TLookRec& r = m[size_t(row - 1)];
        if (col == 1)
            return TKGrid::TEditor{TKGrid::TEditorKind::Check};
        if (!r.Shown)
            return TKGrid::TEditor{};
        switch (col) {
        case 3:
            return TKGrid::TEditor{TKGrid::TEditorKind::Text, int(TextMax)};
        case 4:
            return IsReal(r.Type) ? TKGrid::TEditor{TKGrid::TEditorKind::Number, 2} : TKGrid::TEditor{};
        case 5:
            return TKGrid::TEditor{TKGrid::TEditorKind::Number, 5};
        default:
            return TKGrid::TEditor{};
        }
    };
    LstH->OnEditorDataFromGrid = [this](int col, int row) { return EditorData(col, row); };
    LstH->OnEditorDataToGrid = [this](int col, int row, const QVariant& v) { StoreEditor(col, row, v); };
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
}

void TFSetDataSet::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FormShow();
}

// Hidden fields are copied too, which keeps m[i] matched to field i for the write back. Without a
// data set only the header row remains.
void TFSetDataSet::FormShow() {
    m.clear();
    if (FQ)
        for (int32_t f = 0; f < FQ->FieldCount(); ++f) {
            const platform::TFieldDef& def = FQ->Field(f);
            TLookRec r{FQ->FieldVisible(f),
                       def.DataType,
                       0,
                       def.DisplayWidth,
                       platform::Utf8Left(def.Name, TextMax),
                       platform::Utf8Left(def.Label(), TextMax)};
            if (IsReal(def.DataType)) {
                r.Decimals = int16_t(DesMist);
                // The characters after the first point are counted: "0.00" has size 4 and its
                // point at 1, giving 2 decimals. A format without a point keeps DesMist.
                if (const size_t dot = def.DisplayFormat.find('.'); dot != std::string::npos)
                    r.Decimals = int16_t(def.DisplayFormat.size() - dot - 1);
            }
            m.push_back(std::move(r));
        }
    LstH->SetRowCount(int(m.size()) + 1);
}

QVariant TFSetDataSet::EditorData(int col, int row) const {
    const TLookRec& r = m[size_t(row - 1)];
    switch (col) {
    case 1:
        return r.Shown;
    case 3:
        return QString::fromStdString(r.Caption);
    case 4:
        return qint64(r.Decimals);
    default:
        return qint64(r.Width);
    }
}

void TFSetDataSet::StoreEditor(int col, int row, const QVariant& v) {
    TLookRec& r = m[size_t(row - 1)];
    // The check is made on 64 bits, before the value is narrowed to the record's type. A refused
    // number beeps and leaves the record as it was. Input that does not convert reads as 0, which
    // passes for decimals but not for a width.
    const auto inRange = [&](int64_t least, int64_t most) {
        const int64_t n = v.toLongLong();
        if (n >= least && n <= most)
            return true;
        platform::Beep();
        return false;
    };
    switch (col) {
    case 1:
        r.Shown = v.toBool();
        break;
    case 3:
        r.Caption = platform::Utf8Left(v.toString().toStdString(), TextMax);
        break;
    case 4:
        if (inRange(0, DecimalsMax))
            r.Decimals = int16_t(v.toLongLong());
        break;
    case 5:
        if (inRange(WidthMin, WidthMax))
            r.Width = int32_t(v.toLongLong());
        break;
    default:
        break;
    }
}

void TFSetDataSet::BitBtn1Click() {
    // Comes before m is read, since a cell's edit reaches m only through StoreEditor.
    LstH->EditorMode(false);
    if (FQ)
        for (size_t i = 0; i < m.size() && int32_t(i) < FQ->FieldCount(); ++i) {
            const auto f = int32_t(i);
            FQ->SetFieldVisible(f, m[i].Shown);
            platform::TFieldDef& def = FQ->FieldLook(f);
            def.DisplayLabel = m[i].Caption;
            def.DisplayWidth = m[i].Width;
            // Only real fields get a new format; 2 decimals give "0.00", which FormShow reads back
            // as 2. Other types keep theirs.
            if (IsReal(def.DataType))
                def.DisplayFormat = platform::Format("%0.*f", {int32_t(m[i].Decimals), 0.0});
        }
    accept();
}

// The guard is declared before the dialog, so it outlives it and still holds while OK writes the
// fields. Returns true only when the dialog was accepted.
bool ShowDataSetLook(platform::TDataSet& d, int32_t desMist) {
    platform::TDisableControlsGuard controls(d);
    TFSetDataSet dialog;
    dialog.FQ = &d;
    dialog.DesMist = desMist;
    return ExecDialog(dialog) == QDialog::Accepted;
}

// Real fields whose format has no point start at 0 decimals here, and the caller is not told
// whether the user accepted.
void ShowResultLookDialog(platform::TDataSet& d) {
    ShowDataSetLook(d, 0);
}

} // namespace tarvo
