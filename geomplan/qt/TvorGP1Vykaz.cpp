/*
 * Presents the statement grid, its heading and a page preview from one plan, fetched through a
 * callback whenever it is needed. TGpVykazModel reads and writes the plan's records in place, and
 * TGpVykazDelegate draws their text by the template cells of the layout VykazBun. SirkySloupcu
 * fits rows, columns and heading to that layout, and SpojTextoveRadky joins the cells of text
 * rows. Both set up the grid itself, so they have to run again when the layout or the rows change.
 * TGpNahled plays the recorded page and does not use the grid.
 */
#include "geomplan/qt/TvorGP1Vykaz.h"

#include "foundation/SIGLIB_CodePage.h" // Utf8ToAnsi
#include "geomplan/DBgrType.h"
#include "geomplan/DGridAtr.h"
#include "foundation/JxDevInf.h" // DevInfCtx
#include "platform/DeviceCaps.h" // PixelsToMm
#include "platform/Format.h"
#include "platform/qtprint/PainterCanvas.h"
#include "platform/qtprint/PictureDevice.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <QPalette>
#include <QPainter>
#include <QTableView>

#include <cstring>

namespace tarvo {

namespace {

// Columns run from 0 to 18; the border functions below also take 19, the table's right edge.
constexpr int32_t SloupcuVykazu = 19;

// Makes no range check of its own; setData calls it only after PlanRadku has checked the row.
uint8_t* Radek(TGpDataObj& gp, int32_t row) {
    return static_cast<uint8_t*>(gp.Vykaz.GetRecPtr(row));
}

// The left border of column c (c = 19 the right edge of the table).
Qt::PenStyle StylSloupce(int32_t c) {
    return c == 2 || c == 3 || c == 7 || c == 8 || c == 16 || c == 17 ? Qt::DotLine : Qt::SolidLine;
}
int32_t SirkaSloupce(int32_t c) {
    return c == 0 || c == 5 || c == 12 || c == 19 ? 2 : 1;
}
bool TextovySloupec(int32_t c) {
    return c == 0 || c == 4 || c == 5 || c == 9 || c == 10 || c == 12 || c == 13 || c == 18;
}

} // namespace

TGpVykazModel::TGpVykazModel(std::function<TGpDataObj*()> plan, QObject* parent)
    : QAbstractTableModel(parent), FPlan(std::move(plan)) {}

int TGpVykazModel::rowCount(const QModelIndex& parent) const {
    TGpDataObj* gp = FPlan();
    return parent.isValid() || !gp ? 0 : gp->Vykaz.Count();
}

int TGpVykazModel::columnCount(const QModelIndex& parent) const {
    // Without a plan the 19 columns stay and only the rows go.
    return parent.isValid() ? 0 : SloupcuVykazu;
}

TGpDataObj* TGpVykazModel::PlanRadku(const QModelIndex& index) const {
    TGpDataObj* gp = FPlan();
    // The row is compared with the current count, so an index from before a rebuild does not reach
    // past the records. The column is not checked.
    return gp && index.isValid() && index.row() < gp->Vykaz.Count() ? gp : nullptr;
}

QVariant TGpVykazModel::data(const QModelIndex& index, int role) const {
    TGpDataObj* gp = PlanRadku(index);
    if (!gp)
        return {};
    const int32_t col = index.column();
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return QString::fromStdString(gp->VykazBunka(col, index.row()));
    if (role == Qt::ToolTipRole && col >= 15 && col <= 17 && gp->VykazDruh(index.row()) != VykazTextRow) {
        // The area is in hundredths: 12345 is shown as 123.45, and zero or less gives no hint.
        const int64_t setiny = gp->PlochaDilu(index.row());
        if (setiny > 0)
            return QString::fromStdString(platform::Format("%0.2f", {double(setiny) / 100}));
    }
    return {};
}

Qt::ItemFlags TGpVykazModel::flags(const QModelIndex& index) const {
    TGpDataObj* gp = PlanRadku(index);
    const Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (!gp)
        return f;
    // A text row is edited where its text starts (nowhere when its stored column is out of the row).
    const bool textovy = gp->VykazDruh(index.row()) == VykazTextRow;
    // With a text starting in column 5, column 5 is editable and column 6 is not. Rows of the
    // other kinds are editable in all columns.
    return textovy && gp->VykazTextOd(index.row()) != index.column() ? f : f | Qt::ItemIsEditable;
}

bool TGpVykazModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    TGpDataObj* gp = PlanRadku(index);
    if (role != Qt::EditRole || !gp)
        return false;
    // The item flags only guide the views, so a direct call is held to the same rule here.
    const bool textovy = gp->VykazDruh(index.row()) == VykazTextRow;
    if (textovy && gp->VykazTextOd(index.row()) != index.column())
        return false;
    // The text is converted before it is cut, so the limit counts converted bytes. Cut as UTF-8, a
    // letter such as á, two bytes there, could be split.
    const std::string text = Utf8ToAnsi(value.toString().toStdString())
                                 .substr(0, size_t(VykazDelkaEditu(index.column(), textovy)));
    // A text row has a single text field whatever its start column is; in other rows the column
    // selects the field.
    SetShortStrAt(Radek(*gp, index.row()), textovy ? VykazText : VykazCols[size_t(index.column())], text);
    emit dataChanged(index, index);
    return true;
}

int32_t TGpVykazModel::DelkaEditu(int32_t row, int32_t col) const {
    TGpDataObj* gp = FPlan();
    const int32_t druh = gp ? gp->VykazDruh(row) : -1; // -1 outside the rows
    // The same limit as in setData, so the editor stops where the stored text would be cut.
    return druh < 0 ? 0 : VykazDelkaEditu(col, druh == VykazTextRow);
}

void TGpVykazModel::Obnov() {
    beginResetModel();
    endResetModel();
}

int32_t TGpVykazModel::Druh(int32_t row) const {
    TGpDataObj* gp = FPlan();
    return gp ? gp->VykazDruh(row) : -1;
}

int32_t TGpVykazModel::StartTextu(int32_t row) const {
    TGpDataObj* gp = FPlan();
    return gp ? gp->VykazTextOd(row) : -1;
}

void SpojTextoveRadky(QTableView& grid, const TGpVykazModel& model) {
    // Without this, spans set for earlier rows would stay on rows that no longer hold a text.
    grid.clearSpans();
    for (int32_t r = 0; r < model.rowCount(); ++r) {
        const int32_t c = model.StartTextu(r);
        // A start in column 5 joins 14 cells, 5 to 18. A start in the last column needs no join,
        // and a negative one is skipped.
        if (c >= 0 && c < SloupcuVykazu - 1)
            grid.setSpan(r, c, 1, SloupcuVykazu - c);
    }
}

QWidget* TGpVykazDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                        const QModelIndex& index) const {
    QWidget* w = QStyledItemDelegate::createEditor(parent, option, index);
    if (auto* e = qobject_cast<QLineEdit*>(w)) {
        // The cast is unchecked, so the delegate belongs only on views that show a TGpVykazModel
        // directly, without a proxy. The same holds for paint.
        const auto* m = static_cast<const TGpVykazModel*>(index.model());
        e->setMaxLength(m->DelkaEditu(index.row(), index.column()));
        const bool text = m->Druh(index.row()) == VykazTextRow || TextovySloupec(index.column());
        e->setAlignment(text ? Qt::AlignLeft : Qt::AlignRight);
    }
    return w;
}

void TGpVykazDelegate::paint(QPainter* p, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const {
    const auto* m = static_cast<const TGpVykazModel*>(index.model());
    const int32_t row = index.row(), col = index.column(), kind = m->Druh(row);
    const QRect r = option.rect;
    const bool selected = option.state & QStyle::State_Selected;
    p->save();
    p->fillRect(r, option.palette.color(selected ? QPalette::Highlight : QPalette::Base));
    const bool text = kind == VykazTextRow;
    // A cell's right border is the next cell's left one, so both draw it alike: column 1 ends with
    // border 2, dotted. A text row's joined cell reaches the table's edge and takes border 19.
    const int32_t right = text ? SloupcuVykazu : col + 1;
    const QColor face = option.palette.color(QPalette::Button);
    p->setPen(QPen(face, SirkaSloupce(col), StylSloupce(col)));
    p->drawLine(r.topLeft(), r.bottomLeft());
    p->setPen(QPen(face, SirkaSloupce(right), StylSloupce(right)));
    p->drawLine(r.topRight(), r.bottomRight());
    const auto under = [col](int32_t from, int32_t to) { return col >= from && col <= to; };
    p->setPen(QPen(option.palette.color(QPalette::WindowText), 1));
    // Kind 1 has a line below columns 15 to 17, kind 2 below 12 to 18, kind 3 across the whole
    // row, and kind 4 below 0 to 11 and, in the next step, above them too. Text rows get none.
    if ((kind == 1 && under(15, 17)) || (kind == 2 && under(12, 18)) || kind == 3 ||
        (kind == 4 && under(0, 11)))
        p->drawLine(r.bottomLeft(), r.bottomRight());
    if (kind == 4 && under(0, 11))
        p->drawLine(r.topLeft(), r.topRight());
    TGpDataObj* gp = m->Plan();
    const std::string s = index.data().toString().toStdString();
    if (gp && !s.empty()) {
        TBunkyGridu& l = *gp->VykazBun;
        // A kind selects its template row after the heading: with 3 heading rows, kind 2 uses
        // layout row 5. If the layout has no such row, the text is left out.
        const int32_t tr = l.HdrRowCount() + (text ? 0 : kind);
        if (const TDataBunky* d = tr < l.RowCount() ? l.MemCell().Data(l.MemCell().Cell(col, tr)) : nullptr) {
            platform::TPainterCanvas c(*p);
            const QColor ink = option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text);
            c.TextColor = platform::MakeColor(uint8_t(ink.red()), uint8_t(ink.green()), uint8_t(ink.blue()));
            c.BkMode = platform::TRANSPARENT;
            c.TextAlign = platform::TA_LEFT | platform::TA_TOP;
            // QRect counts its right and bottom as the last pixels inside, hence the + 1: left 10
            // and width 50 give 59, so the cell ends at 60.
            const platform::TRect cell{r.left(), r.top(), r.right() + 1, r.bottom() + 1};
            c.SetClipRect(cell);
            l.PisTextBunky(c, *d, s, cell, 0, 0, true);
        }
    }
    p->restore();
}

TGpHlavicka::TGpHlavicka(std::function<TGpDataObj*()> plan, QWidget* parent)
    : QWidget(parent), FPlan(std::move(plan)) {
    // Qt fills the box with the Base colour before paintEvent, so without a plan it stays blank.
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);
}

void TGpHlavicka::paintEvent(QPaintEvent*) {
    TGpDataObj* gp = FPlan();
    if (!gp)
        return;
    QPainter p(this);
    platform::TPainterCanvas c(p);
    TBunkyGridu& l = *gp->VykazBun;
    // With a frame of 1 and the grid scrolled by 40 the heading starts at -39, in step with the
    // columns below it.
    l.DrawRows(0, l.HdrRowCount() - 1, Okraj - HdrPosX, 0, c);
}

void SirkySloupcu(QTableView& grid, TGpHlavicka& hdr, TBunkyGridu& layout) {
    TCellAtr ca;
    // The first template row, just under the heading, stands for all rows of the grid; its top is
    // the heading's height.
    layout.GetCellAtr(0, layout.HdrRowCount(), ca);
    hdr.setFixedHeight(std::max(ca.rect.Top, 1));
    QHeaderView& rows = *grid.verticalHeader();
    rows.setMinimumSectionSize(1);
    rows.setSectionResizeMode(QHeaderView::Fixed);
    // The pitch includes the lower line: top 20, bottom 34 and a line of 1 give 15.
    rows.setDefaultSectionSize(std::max(ca.rect.Bottom - ca.rect.Top + ca.Linky.Bottom, 1));
    // Set before the widths, because the header view raises narrower columns to its minimum.
    grid.horizontalHeader()->setMinimumSectionSize(1);
    // From one cell's left to the next one's, so that the columns stay under the heading's.
    for (int32_t c = 0; c < SloupcuVykazu; ++c) {
        layout.GetCellAtr(c, layout.HdrRowCount(), ca);
        // This value stands for the layout's last column, which has no neighbour to measure to.
        int32_t right = ca.rect.Right + ca.Linky.Right;
        if (c + 1 < layout.ColCount()) {
            TCellAtr next;
            layout.GetCellAtr(c + 1, layout.HdrRowCount(), next);
            right = next.rect.Left;
        }
        grid.setColumnWidth(c, std::max(right - ca.rect.Left, 1));
    }
    hdr.Okraj = grid.frameWidth();
    // Used as a pixel offset, so the grid has to scroll by pixels and not by whole columns.
    hdr.HdrPosX = grid.horizontalScrollBar()->value();
    hdr.update();
}

TGpNahled::TGpNahled(std::function<TGpDataObj*()> plan, QWidget* parent)
    : QWidget(parent), FPlan(std::move(plan)) {}

double TGpNahled::Px(double mm) const {
    const TGpDataObj* gp = FPlan();
    // At 96 pixels per inch and scale 1, 210 mm give about 794. Heights use the horizontal
    // resolution too, so the sheet keeps its proportions.
    return mm * DevInfCtx().ScreenPPIX / 25.4 * (gp ? gp->Scale() : 1.0);
}

QSize TGpNahled::sizeHint() const {
    const TGpDataObj* gp = FPlan();
    const TDeviceParam1 o = gp ? gp->OutPar : TDeviceParam1{};
    // The 20 covers the margin of 10 that paintEvent leaves on either side of the sheet.
    return {int(Px(platform::PixelsToMm(o.FWIDTH, o.XPixelsPerInchNom))) + 20,
            int(Px(platform::PixelsToMm(o.FHEIGHT, o.YPixelsPerInchNom))) + 20};
}

void TGpNahled::Obnov() {
    // A layout may shrink a widget below its size hint but not below its minimum size.
    setMinimumSize(sizeHint());
    update();
}

void TGpNahled::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Button));
    TGpDataObj* gp = FPlan();
    if (!gp)
        return;
    const TDeviceParam1& o = gp->OutPar;
    const QRectF sheet(10, 10, Px(platform::PixelsToMm(o.FWIDTH, o.XPixelsPerInchNom)),
                       Px(platform::PixelsToMm(o.FHEIGHT, o.YPixelsPerInchNom)));
    p.fillRect(sheet, Qt::white);
    // OLeft and OTop go from device pixels to millimetres first, while HSize and Vsize are taken
    // as millimetres already.
    const QRectF area(sheet.left() + Px(platform::PixelsToMm(o.OLeft, o.XPixelsPerInchNom)),
                      sheet.top() + Px(platform::PixelsToMm(o.OTop, o.YPixelsPerInchNom)), Px(o.HSize),
                      Px(o.Vsize));
    if (gp->MF && !gp->MF->Empty())
        gp->MF->Play(p, area);
    // The outline comes last, so the recorded page does not cover it.
    p.setPen(palette().color(QPalette::Dark));
    p.drawRect(area);
}

} // namespace tarvo
