/*
 * Lets the user build a label from rows of fixed text, table column and separator, with a live
 * preview against the table's current record. The rows live in the caller's item table: edits,
 * drops and toolbar commands change that table and then redraw the list through ShowItems, which
 * also renews the preview. The text feature comes from a chooser window that belongs to the
 * application, so the constructor detaches it from its edit form and Zaver attaches it again.
 * SestavPopis shows the order of calls: construct, run, Zaver, and on OK Parametry.
 */
#include "cadastre/parcel/qt/SelDbCol.h"

#include "cadastre/register/qt/LyxTxFea.h"
#include "foundation/DSysUtil_Files.h"   // IniFileName
#include "foundation/DSysUtil_Forms.h"   // ReadFormPlacement
#include "foundation/DSysUtil_Numbers.h" // NormAngle
#include "foundation/SIGLIB_CodePage.h"  // Utf8ToAnsi
#include "foundation/qt/DataSetModel.h"
#include "foundation/qt/QtForms.h"
#include "foundation/qt/QtLoops.h"
#include "platform/DataSet.h"
#include "platform/IniFile.h"
#include "platform/Sound.h"
#include "shell/ShellContext.h" // ShellWindows
#include "store/DWorkObj_Repos.h"
#include "store/FeatQyd.h"
#include "workdrawing/DWorkGds.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDropEvent>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QToolBar>
#include <QVBoxLayout>


namespace tarvo {

namespace {

constexpr const char* SelDbStorage = "FSelDbCollN";
// Stands in when there is no settings file or it has no TXTFEAT entry.
constexpr const char* DefaultFeature = "Poznámka";

QString U(const std::string& s) {
    return QString::fromStdString(s);
}

// Item records hold ANSI text, while Qt and the table's field names work in UTF-8. Text and column
// names pass through here on their way into an item, and ShowItems converts them back.
std::string AnsiOf(const QString& s) {
    return Utf8ToAnsi(s.toStdString());
}

} // namespace

TFSelDbCollN::TFSelDbCollN(platform::TDataSet* table, TGdsPoly* drawing, TMemRec& items, QWidget* parent)
    : QDialog(parent), fq(table), GDS(drawing), dtm(items), FValues(new TDataSetModel(this)),
      FListBox1(new QListWidget(this)), FLstH(new QTableWidget(this)), FDBGrid1(new QTableView(this)),
      FLabResult(new QLabel(this)), FTransp(new QCheckBox(QString::fromUtf8("&Neprůhledně"), this)),
      FRam(new QComboBox(this)), FPodtrzeni(new QComboBox(this)),
      FRotace(MakeFloatEdit(this, 10, 4, -399.9999, 399.9999)), FHoriz(MakeFloatEdit(this, 6, 2, -99, 99)),
      FVert(MakeFloatEdit(this, 6, 2, -99, 99)), FPanFea(new QPushButton(this)), PmOddel(new QMenu(this)) {
    setWindowTitle(QString::fromUtf8("Sestavení textu pro vkládání do výkresu QYD "));
    FRam->addItems({QString::fromUtf8("Bez rámečku"), QString::fromUtf8("Kroužek"),
                    QString::fromUtf8("Obdélník"), QString::fromUtf8("Ovál")});
    FPodtrzeni->addItems({QString::fromUtf8("(žádné)"), QString::fromUtf8("Jednoduché"),
                          QString::fromUtf8("Dvojité"), QString::fromUtf8("Přeškrtnutí 1x"),
                          QString::fromUtf8("Přeškrtnutí 2x"), QString(), QString()});
    FRam->setCurrentIndex(0);
    FPodtrzeni->setCurrentIndex(0);
    FRotace->setText("0");
    FHoriz->setText("0");
    FVert->setText("0");
    // editingFinished comes from Enter or loss of focus and not from setText, so SetRotaceGon can
    // write to the edit without calling itself again.
    connect(FRotace, &QLineEdit::editingFinished, this, [this] { SetRotaceGon(FRotace->text()); });

    // The columns of the table, the first selected; the value grid shows the chosen one.
    FValues->SetDataSet(fq);
    // setModel creates the view's selection model, so the connection to selectionModel() below has
    // to come after it.
    FDBGrid1->setModel(FValues);
    FDBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    FListBox1->setDragEnabled(true);
    // Fields are added in table order without gaps, so a list row equals the field number;
    // showColumn relies on this when it compares the row with FieldOf.
    if (fq && fq->Active())
        for (int32_t f = 0; f < fq->FieldCount(); ++f)
            FListBox1->addItem(U(fq->Field(f).Name));
    auto showColumn = [this] {
        const int chosen = FListBox1->currentRow();
        for (int c = 0; c < FValues->columnCount(); ++c)
            FDBGrid1->setColumnHidden(c, FValues->FieldOf(c) != chosen);
    };
    connect(FListBox1, &QListWidget::currentRowChanged, this, showColumn);
    if (FListBox1->count() > 0)
        FListBox1->setCurrentRow(0);
    // Covers a table with no fields, where the list stays empty and no row change would trigger
    // the first update.
    showColumn();
    connect(FDBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& i) {
                // The grid row serves as the record number. Moving the table's current record is
                // what changes the preview, since Nahled reads the values at RecNo.
                if (fq && fq->Active() && i.row() >= 0 && i.row() < fq->RecordCount())
                    fq->SetRecNo(i.row());
                ShowPreview();
            });

    FLstH->setColumnCount(4);
    FLstH->setHorizontalHeaderLabels(
        {"N", "Text", QString::fromUtf8("Položka"), QString::fromUtf8("Oddělovač")});
    FLstH->verticalHeader()->hide();
    FLstH->horizontalHeader()->setStretchLastSection(true);
    // Qt delivers drag and drop events of an item view to its viewport, so the filter has to sit
    // there and not on the table widget.
    FLstH->viewport()->installEventFilter(this);
    FLstH->setAcceptDrops(true);
    FLstH->viewport()->setAcceptDrops(true);
    connect(FLstH, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* it) {
        // ShowItems fills the cells itself, and each change would otherwise come back here as if
        // the user had typed it.
        if (FShowing)
            return;
        if (it->column() == 1)
            SetText(it->row(), it->text().toStdString());
        else if (it->column() == 2 && !SetPol(it->row(), it->text().toStdString()))
            ShowItems(); // refused: the cell shows the stored column again
    });
    connect(FLstH, &QTableWidget::cellClicked, this, [this](int row, int column) {
        if (column != 3)
            return;
        // The separator menu at the cell, with the current separator checked.
        PmOddel->clear();
        // The blank row shown for an empty table has no item behind it; -1 then leaves every
        // separator unchecked.
        const int32_t now = row < dtm.Count() ? Item(row).Oddel : -1;
        for (int32_t i = 0; i <= SelDbOddelNic; ++i) {
            QAction* a = PmOddel->addAction(QString::fromUtf8(SelDbOddelName(i)), this,
                                            [this, row, i] { SetOddel(row, i); });
            a->setCheckable(true);
            a->setChecked(i == now);
        }
        PmOddel->popup(FLstH->viewport()->mapToGlobal(
            FLstH->visualRect(FLstH->model()->index(row, column)).bottomLeft()));
    });

    auto* bar = new QToolBar(this);
    bar->addAction(QString::fromUtf8("Přidat"), this, [this] { Pridej(); });
    bar->addAction(QString::fromUtf8("Zrušit"), this, [this] { Smaz(); });
    bar->addAction(QString::fromUtf8("Nahoru"), this, [this] { Posun(-1); });
    bar->addAction(QString::fromUtf8("Dolů"), this, [this] { Posun(1); });
    bar->addAction(QString::fromUtf8("Zrušit vše"), this, [this] { SmazVse(); });

    auto* params = new QFormLayout;
    params->addRow(QString::fromUtf8("Typ popisu"), FPanFea);
    params->addRow(QString::fromUtf8("Rámeček"), FRam);
    params->addRow(QString::fromUtf8("Podtržení"), FPodtrzeni);
    params->addRow(QString(), FTransp);
    params->addRow(QString::fromUtf8("Rotace [g]"), FRotace);
    params->addRow(QString::fromUtf8("Posun vodorovně [mm]"), FHoriz);
    params->addRow(QString::fromUtf8("Posun svisle [mm]"), FVert);
    auto* columns = new QHBoxLayout;
    columns->addWidget(FListBox1);
    columns->addWidget(FDBGrid1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* box = new QVBoxLayout(this);
    box->addLayout(columns);
    box->addWidget(bar);
    box->addWidget(FLstH);
    box->addWidget(FLabResult);
    box->addLayout(params);
    box->addWidget(buttons);
    resize(560, 620);

    feaName = DefaultFeature;
    if (const std::string ini = IniFileName(); !ini.empty()) {
        const platform::TMemIniFile f(ini);
        TQtPlacementTarget target(this);
        ReadFormPlacement(target, f, SelDbStorage, {});
        feaName = f.ReadString(SelDbStorage, "TXTFEAT", DefaultFeature);
    }

    // The application's text-feature chooser over the drawing's catalogue, at the stored feature.
    FChooser = dynamic_cast<TFLyxFeaTx*>(ShellWindows().AppWindow(TWinClass::TFLyxFeaTx, true));
    if (FChooser) {
        TAbstractRepos* r = GDS ? GDS->Repos() : nullptr;
        TFeatureQYD* feaM = r ? r->LFeaM.get() : nullptr;
        // Kept for Zaver, which hands it back on OK and on cancel alike.
        OldForm = FChooser->GetEditForm();
        FChooser->SetEditForm(nullptr); // the text tool hears nothing of the labels' feature
        FChooser->SetFeaM(feaM);
        TFeatureRec f;
        // A stored name that the catalogue does not have leaves the chooser at its present
        // feature.
        if (feaM && feaM->GotoName(feaName))
            FChooser->SetToIDF(feaM->aFeat().IDF);
    }
    connect(FPanFea, &QPushButton::clicked, this, [this] {
        if (!FChooser)
            return;
        FChooser->setWindowModality(Qt::ApplicationModal);
        FChooser->Show();
    });
    ShowFeature();
    // The composer starts from an empty list: items the caller passes in are dropped here, before
    // the first display.
    dtm.Clear();
    ShowItems();
}

TFSelDbCollN::~TFSelDbCollN() = default;

bool TFSelDbCollN::event(QEvent* e) {
    if (e->type() == QEvent::WindowActivate)
        ShowFeature(); // back from the chooser
    return QDialog::event(e);
}

// Reads the name from the chooser each time, because the chooser does not report a new choice to
// this dialog; a question mark stands for no chooser or no name.
void TFSelDbCollN::ShowFeature() {
    const std::string name = FChooser ? FChooser->FeatureName() : std::string();
    FPanFea->setText(U(name.empty() ? "?" : name));
}

// Does no range check of its own: callers compare the row with Count first or take it from ItemAt.
TSelDbCollItem& TFSelDbCollN::Item(int32_t row) {
    return *static_cast<TSelDbCollItem*>(dtm.GetRecPtr(row));
}

// A negative row appends as well. Use the returned index and not the one passed in: with 2 items,
// row 5 adds a third item and returns 2.
int32_t TFSelDbCollN::ItemAt(int32_t row) {
    if (row >= 0 && row < dtm.Count())
        return row;
    TSelDbCollItem item;
    item.Oddel = SelDbOddelNic;
    dtm.AppendRecord(&item);
    dtm.Post();
    return dtm.Count() - 1;
}

void TFSelDbCollN::ShowItems() {
    FShowing = true;
    // An empty table still shows one blank row, so there is a cell to type in or drop on; the item
    // itself is created by ItemAt on the first edit.
    const int rows = std::max(1, int(dtm.Count()));
    FLstH->setRowCount(rows);
    for (int row = 0; row < rows; ++row) {
        const bool has = row < dtm.Count();
        const QString cells[4] = {QString::number(row + 1),
                                  has ? U(AnsiToUtf8(Item(row).Text.Str())) : QString(),
                                  has ? U(AnsiToUtf8(Item(row).Pol.Str())) : QString(),
                                  has ? QString::fromUtf8(SelDbOddelName(Item(row).Oddel)) : QString()};
        for (int c = 0; c < 4; ++c) {
            auto* it = new QTableWidgetItem(cells[c]);
            // The number is derived from the position and the separator is picked from the menu,
            // so neither cell is typed in.
            if (c == 0 || c == 3)
                it->setFlags(it->flags() & ~Qt::ItemIsEditable);
            FLstH->setItem(row, c, it);
        }
    }
    // Lowered only after the last cell is set, so that the user's next edit is handled again.
    FShowing = false;
    ShowPreview();
}

QString TFSelDbCollN::Nahled() const {
    // SestavText asks for column values through this callback. A closed table, no current record
    // or an unknown column gives an empty string, so the preview still shows the fixed texts.
    const std::string text = SestavText(dtm, [this](const std::string& column) {
        if (!fq || !fq->Active() || fq->RecNo() < 0)
            return std::string();
        const int32_t f = fq->FindField(column);
        return f < 0 ? std::string() : FieldValueText(fq->Value(fq->RecNo(), f)).trimmed().toStdString();
    });
    return text.empty() ? QString::fromUtf8("Nic není vybrano") : U(text);
}

void TFSelDbCollN::ShowPreview() {
    FLabResult->setText(Nahled());
}

void TFSelDbCollN::Pridej() {
    TSelDbCollItem item;
    item.Oddel = SelDbOddelNic;
    const int row = FLstH->currentRow();
    // Without a current item, for example on the blank row of an empty table, the new item goes to
    // the end; otherwise it is inserted at the current row.
    if (dtm.Count() == 0 || row < 0 || row >= dtm.Count()) {
        dtm.AppendRecord(&item);
    } else {
        dtm.InsRec(&item, row);
    }
    dtm.Post();
    ShowItems();
}

void TFSelDbCollN::Smaz() {
    const int row = FLstH->currentRow();
    // With one item left the row need not be selected: the command empties the table, and
    // ShowItems brings back the blank row.
    if (dtm.Count() <= 1) {
        SmazVse();
        return;
    }
    if (row >= 0 && row < dtm.Count())
        dtm.DelRec(row, 1);
    ShowItems();
}

void TFSelDbCollN::Posun(int32_t by) {
    const int row = FLstH->currentRow();
    const int to = row + by;
    // Both ends must be existing items, so moving the first item up or the last one down does
    // nothing.
    if (row < 0 || row >= dtm.Count() || to < 0 || to >= dtm.Count())
        return;
    dtm.Exchange(row, to);
    ShowItems();
    // The selection follows the moved item, so repeated clicks carry the same item further;
    // without a current column the text column is taken.
    FLstH->setCurrentCell(to, FLstH->currentColumn() < 0 ? 1 : FLstH->currentColumn());
}

void TFSelDbCollN::SmazVse() {
    dtm.Clear();
    ShowItems();
}

void TFSelDbCollN::DropColumn(const std::string& column, int32_t row, int32_t part) {
    // Checked before ItemAt, which could otherwise append an item for a drop that is then ignored.
    if (part != 1 && part != 2)
        return;
    TSelDbCollItem& item = Item(ItemAt(row));
    // Dropping PLOCHA on the text column gives the text "PLOCHA=" and the column PLOCHA. The cut
    // comes after the conversion, so the limits of 79 and 31 count ANSI bytes.
    if (part == 1)
        item.Text.Assign(AnsiOf(U(column + "=")).substr(0, 79));
    item.Pol.Assign(AnsiOf(U(column)).substr(0, 31));
    ShowItems();
}

void TFSelDbCollN::SetText(int32_t row, const std::string& text) {
    // Typing in the blank row of an empty table creates its first item here, through ItemAt.
    Item(ItemAt(row)).Text.Assign(AnsiOf(U(text).left(79)));
    ShowItems();
}

bool TFSelDbCollN::SetPol(int32_t row, const std::string& column) {
    const QString typed = U(column).left(39).trimmed();
    // An empty name is accepted and clears the column. The test comes before ItemAt, so a refused
    // name leaves the items as they were; the caller then redraws the cell.
    if (!typed.isEmpty() && (!fq || fq->FindField(typed.toStdString()) < 0)) {
        platform::Beep();
        return false;
    }
    Item(ItemAt(row)).Pol.Assign(AnsiOf(typed).substr(0, 31));
    ShowItems();
    return true;
}

void TFSelDbCollN::SetOddel(int32_t row, int32_t index) {
    // SelDbOddelNic is itself a valid index, the last one in the menu and the value a new item
    // gets.
    if (index < 0 || index > SelDbOddelNic)
        return;
    Item(ItemAt(row)).Oddel = index;
    ShowItems();
}

// Accepts a decimal comma: "12,5" is read as 12.5. Text that is not a number gives angle 0, and
// the edit is then reset to "0" so that it agrees with the angle used.
void TFSelDbCollN::SetRotaceGon(const QString& text) {
    QString t = text.trimmed();
    t.replace(',', '.');
    bool ok = false;
    const double gon = t.toDouble(&ok);
    frota = ok ? RotaceZGon(gon) : 0;
    if (frota == 0)
        FRotace->setText("0");
}

// The edit shows four decimals while frota keeps the full value, since setText does not start
// SetRotaceGon. A quarter turn is shown as 100.0000.
void TFSelDbCollN::SetRotace(double radians) {
    frota = NormAngle(radians);
    FRotace->setText(QString::number(frota * GonyZRad, 'f', 4));
}

// Takes the rotation from frota and not from the edit's text. Without a chooser the feature number
// is 0.
TSelDbCollPar TFSelDbCollN::Parametry() const {
    TSelDbCollPar p;
    p.IDF = FChooser ? FChooser->ActIDF : 0;
    p.PolSep = ' ';
    // A combo box with nothing chosen has index -1, which is raised to 0, the entry for no
    // underline.
    p.TypRam =
        SelDbTypRam(FRam->currentIndex(), std::max(0, FPodtrzeni->currentIndex()), FTransp->isChecked());
    p.Rotace = frota;
    // A comma is turned into a point before reading; text that is not a number, an empty edit
    // included, gives 0.
    p.HorPos = FHoriz->text().replace(',', '.').toDouble();
    p.VerPos = FVert->text().replace(',', '.').toDouble();
    return p;
}

// Must run after the dialog closes whatever the result. Cancel writes nothing to the settings, but
// the chooser has to be released in both cases, or it would stay application-modal and cut off
// from its former form.
void TFSelDbCollN::Zaver(bool ok) {
    if (ok) {
        TAbstractRepos* r = GDS ? GDS->Repos() : nullptr;
        TFeatureRec f;
        // If the feature cannot be read, feaName keeps its earlier value and that name is stored
        // again.
        if (r && r->LFeaM && r->LFeaM->GetFeat(r->LFeaM->IDF(), f))
            feaName = AnsiToUtf8(f.Name.Str());
        if (const std::string ini = IniFileName(); !ini.empty()) {
            platform::TMemIniFile file(ini);
            TQtPlacementTarget target(this);
            WriteFormPlacement(target, file, SelDbStorage);
            file.WriteString(SelDbStorage, "TXTFEAT", feaName);
            file.UpdateFile();
        }
    }
    if (FChooser) {
        FChooser->setWindowModality(Qt::NonModal);
        FChooser->SetEditForm(OldForm);
    }
}

bool TFSelDbCollN::eventFilter(QObject* watched, QEvent* event) {
    if (watched != FLstH->viewport())
        return QDialog::eventFilter(watched, event);
    // Only columns of the column list are taken, on the text and column cells.
    if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove) {
        // Drag enter and drag move events derive from QDropEvent in Qt, so one cast serves both.
        auto* d = static_cast<QDropEvent*>(event);
        const int column = FLstH->columnAt(d->position().toPoint().x());
        if (d->source() == FListBox1 && (column == 1 || column == 2))
            d->acceptProposedAction();
        else
            d->ignore();
        // Handled even when refused, so the table's own drag handling cannot accept the event
        // after all.
        return true;
    }
    if (event->type() == QEvent::Drop) {
        auto* d = static_cast<QDropEvent*>(event);
        const QPoint at = d->position().toPoint();
        const int column = FLstH->columnAt(at.x());
        const int row = FLstH->rowAt(at.y());
        if (d->source() == FListBox1 && FListBox1->currentItem() && (column == 1 || column == 2)) {
            // A drop below the last row has row -1; passing Count() instead makes ItemAt append an
            // item.
            DropColumn(FListBox1->currentItem()->text().toStdString(), row < 0 ? dtm.Count() : row, column);
            d->acceptProposedAction();
        }
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

bool SestavPopis(platform::TDataSet* fq, TGdsPoly* GDS, TMemRec* dtm, TSelDbCollPar& par) {
    // Cleared first, so that each return with false before Parametry leaves default values in par.
    par = TSelDbCollPar{};
    if (!dtm)
        return false;
    TFSelDbCollN d(fq, GDS, *dtm);
    const bool ok = ExecDialog(d) == QDialog::Accepted;
    // Comes before the cancel check because the chooser must be given back in that case too.
    d.Zaver(ok);
    if (!ok)
        return false;
    par = d.Parametry();
    // OK with an empty item list still fills par but returns false, as there is no label to
    // compose.
    return dtm->Count() > 0;
}

} // namespace tarvo
