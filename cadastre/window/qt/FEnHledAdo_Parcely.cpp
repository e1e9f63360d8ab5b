// Tab 0 "Parcely" of the cadastral window: the number field of a parcel group, the grid's colours by
// the parcel's context and the drag of its rows, the current parcel's labels, the neighbours of the
// current parcel, and the found parcel shown in the map.
#include "cadastre/window/qt/FEnHledAdo.h"

#include "cadastre/db/DmKnA.h"
#include "cadastre/window/EnHledAdo_Hledani.h"
#include "cadastre/window/SqlVfk.h"
#include "display/DgData_DbList.h"
#include "foundation/DSysUtil_Parcels.h" // ParcSkupina
#include "display/DGBroker.h"
#include "display/DGBroker_View.h" // TGDView::FitPunkt
#include "display/DGData_S.h"
#include "foundation/qt/DataSetModel.h"
#include "foundation/qt/QtFileDialog.h"
#include "foundation/qt/QtLoops.h"
#include "platform/Messages.h"
#include "shell/ShellMessages.h" // GDM_CLEARSELECTION

#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QDrag>
#include <QFileDialog>
#include <QMimeData>
#include <QMouseEvent>
#include <QToolButton>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>

#include <cmath>

namespace tarvo {

namespace {

// Cream rows for parcels of context 1, money green for 3.
class TKontextDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    // Colours a row from the value in its PRIZNAK_KONTEXTU column, looked up by name for each cell
    // painted. A different model, a closed data set, a row past the end or a result without that
    // column keeps the standard look.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        // The base call comes first because it fills the whole option, background included, from
        // the model; called later it could overwrite the colour set below.
        QStyledItemDelegate::initStyleOption(option, index);
        const auto* model = dynamic_cast<const TDataSetModel*>(index.model());
        const platform::TDataSet* ds = model ? model->DataSet() : nullptr;
        if (!ds || !ds->Active() || index.row() >= ds->RecordCount())
            return;
        const int32_t f = ds->FieldByName("PRIZNAK_KONTEXTU");
        if (f < 0)
            return;
        const platform::TFieldValue& v = ds->Value(index.row(), f);
        // The column may arrive as a 64-bit or a 32-bit integer. Another type, such as a null or a
        // text, leaves k at 0 and the row uncoloured.
        int64_t k = 0;
        if (const auto* i = std::get_if<int64_t>(&v))
            k = *i;
        else if (const auto* j = std::get_if<int32_t>(&v))
            k = *j;
        // An int32_t 3 is missed by the first get_if, taken by the second and ends in the green
        // branch. Context 2, the one whose rows can be dragged, gets no colour of its own.
        if (k == 1)
            option->backgroundBrush = QColor(255, 251, 240);
        else if (k == 3)
            option->backgroundBrush = QColor(192, 220, 192);
    }
};

} // namespace

// Adds the parcel tools to widgets that already exist: SMDBGrid1 and CbxSK must have been created
// before this call, since signals and the event filter are attached to them here.
void TFEnHledAdo::BuildParcelTools(QWidget* parcels, QBoxLayout* groups, QBoxLayout* page) {
    edParc1 = new QLineEdit("1", parcels);
    edParc1->setObjectName("edParc1");
    edParc1->setMaxLength(5);
    edParc1->setValidator(new QIntValidator(0, 99999, edParc1));
    // Inserting at count - 1 keeps the layout's last item last. With three items the field goes to
    // index 2; the next label then finds four items and goes to index 3, right behind it.
    groups->insertWidget(groups->count() - 1, edParc1);
    for (QLabel** label : {&LabOldKU, &Label1, &LabCP}) {
        *label = new QLabel(parcels);
        groups->insertWidget(groups->count() - 1, *label);
    }
    LabOldKU->setObjectName("LabOldKU");
    Label1->setObjectName("Label1");
    LabCP->setObjectName("LabCP");
    // A row of context 2 is dragged with the left button and no modifier.
    SMDBGrid1->viewport()->installEventFilter(this);
    // activated comes from a choice by the user, not from code that changes the combo box, so
    // refilling the list does not start edSKChange.
    connect(CbxSK, &QComboBox::activated, this, [this] { edSKChange(); });
    // Enter or leaving the field: the search runs once the field has taken its value (message 3025).
    connect(edParc1, &QLineEdit::editingFinished, this, [this] { QTimer::singleShot(0, this, [this] { HledejParcelu(); }); });
    // The delegate belongs to the grid, as the view does not take ownership of a delegate by
    // itself.
    SMDBGrid1->setItemDelegate(new TKontextDelegate(SMDBGrid1));
    SMDBGrid1->setFont(QFont("Courier New"));

    CBxSousedi = new QCheckBox(QString::fromUtf8("Sousední parcely"), parcels);
    CBxSousedi->setObjectName("CBxSousedi");
    TbSousedi = new QWidget(parcels);
    TbSousedi->setObjectName("TbSousedi");
    auto* bar = new QHBoxLayout(TbSousedi);
    bar->setContentsMargins(0, 0, 0, 0);
    BtnUlozSousedy = new QPushButton(QString::fromUtf8("Uložit"), TbSousedi);
    BtnUlozSousedy->setObjectName("BtnUlozSousedy");
    BtnUlozSousedy->setToolTip(QString::fromUtf8("Parcelní čísla do CSV"));
    BtnVyberSousedy = new QPushButton(QString::fromUtf8("Vyber v grafice"), TbSousedi);
    BtnVyberSousedy->setObjectName("BtnVyberSousedy");
    TbClearSel = new QToolButton(TbSousedi);
    TbClearSel->setObjectName("TbClearSel");
    TbClearSel->setToolTip(QString::fromUtf8("Zrušit výběr"));
    TbClearSel->setText("0");
    bar->addWidget(CBxSousedi);
    bar->addWidget(BtnUlozSousedy);
    bar->addWidget(BtnVyberSousedy);
    bar->addWidget(TbClearSel);
    bar->addStretch(1);
    PanSousedi = new QWidget(parcels);
    PanSousedi->setObjectName("PanSousedi");
    auto* pan = new QVBoxLayout(PanSousedi);
    pan->setContentsMargins(0, 0, 0, 0);
    ListSousedi = new QListWidget(PanSousedi);
    ListSousedi->setObjectName("ListSousedi");
    pan->addWidget(ListSousedi);
    page->addWidget(TbSousedi);
    page->addWidget(PanSousedi);
    // toggled is sent on a change only, so the hidden state that matches the unticked box has to
    // be set by hand here.
    for (QWidget* w : std::initializer_list<QWidget*>{BtnUlozSousedy, BtnVyberSousedy, TbClearSel, PanSousedi})
        w->setVisible(false);
    connect(CBxSousedi, &QCheckBox::toggled, this, [this](bool on) {
        BtnUlozSousedy->setVisible(on);
        BtnVyberSousedy->setVisible(on);
        // Read anew at each toggle, because selecting in the graphics needs a drawing and FNeniQYD
        // may differ from the last time.
        BtnVyberSousedy->setEnabled(!FNeniQYD);
        TbClearSel->setVisible(on);
        if (on)
            UkazSousedy();
        else
            PanSousedi->setVisible(false);
    });
    connect(BtnUlozSousedy, &QPushButton::clicked, this, [this] { UlozSousedy(); });
    connect(BtnVyberSousedy, &QPushButton::clicked, this, [this] { VyberSousedy(); });
    // The selection of every drawing cleared by the main window.
    connect(TbClearSel, &QToolButton::clicked, this, [] {
        platform::TMessageBus& bus = platform::MessageBus();
        if (bus.MainWindow())
            bus.Send(bus.MainWindow(), GDM_CLEARSELECTION);
    });
    // A neighbour clicked is shown in the map with the square root of its area as radius.
    connect(ListSousedi, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        // The five values are stored by UkazSousedy in the order group, number, subdivision, part
        // and area. Changing the order there without changing the indexes here would build a wrong
        // key; a list of another length is ignored.
        const QList<QVariant> p = item->data(Qt::UserRole + 1).toList();
        if (!FDm1 || p.size() != 5)
            return;
        uint8_t zdp = 0, sk = 0;
        ParcTypeToZdpSk(p[0].toInt(), zdp, sk);
        // The key takes the cadastral area from the open database, since the list item does not
        // carry it. Note the argument order: part p[3], subdivision p[2], then number p[1].
        const TCentrIndex2 key = MakeCentrIndex2(std::atoi(FDm1->KATUZE_KOD.c_str()), sk, zdp, 0,
                                                 static_cast<uint8_t>(p[3].toInt()), p[2].toInt(), p[1].toInt());
        // An area of 400 gives a radius of 20; a negative area is raised to 0 first, because its
        // square root would not be a number.
        UkazParcelu(key, std::sqrt(std::max(0, p[4].toInt())));
    });
    // Kept in a member so that UlozSousedy depends on a callable and not on the dialog. A
    // cancelled dialog returns an empty name, which becomes nullopt.
    SaveCsv = [this](const std::string& proposed) -> std::optional<std::string> {
        const QString f = SaveFileNameCz(this, "Export CSV", QString::fromStdString(proposed),
                                         "CSV (*.CSV);;XLS (*.XLS);;*.* (*)");
        return f.isEmpty() ? std::nullopt : std::optional<std::string>(f.toStdString());
    };
}

// Starts a row drag in three steps: a plain left press stores the point, a move beyond the
// system's drag distance starts the drag, and a release forgets the point. An x of -1 means that
// no drag is pending. Press and release are passed on, so the grid still selects the row.
bool TFEnHledAdo::eventFilter(QObject* watched, QEvent* event) {
    if (watched != SMDBGrid1->viewport())
        return QDialog::eventFilter(watched, event);
    // The cast gives null for events that are not mouse events; the branches below look at the
    // event type before they use the pointer.
    const auto* mouse = dynamic_cast<QMouseEvent*>(event);
    if (event->type() == QEvent::MouseButtonPress && mouse->button() == Qt::LeftButton &&
        mouse->modifiers() == Qt::NoModifier)
        FDragStart = mouse->position().toPoint();
    else if (event->type() == QEvent::MouseButtonRelease)
        FDragStart = {-1, -1};
    else if (event->type() == QEvent::MouseMove && (mouse->buttons() & Qt::LeftButton) && FDragStart.x() >= 0 &&
             (mouse->position().toPoint() - FDragStart).manhattanLength() >= QApplication::startDragDistance()) {
        // Cleared before the drag starts, so later moves of the same press cannot start a second
        // one, even when TahParcely returns nothing.
        FDragStart = {-1, -1};
        // The row pressed is the parcel query's current one by now; only a parcel of context 2 goes.
        if (QMimeData* data = TahParcely()) {
            // The drag object takes ownership of the mime data in setMimeData.
            auto* drag = new QDrag(this);
            drag->setMimeData(data);
            ExecDrag(*drag, Qt::CopyAction);
        }
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// Looks the parcel up in the drawing by its number. Nothing found and a failed lookup end the same
// way, silently and with the map unchanged. The number goes on to UkazMisto so that the shown
// place carries it.
void TFEnHledAdo::UkazParcelu(const TCentrIndex2& key, double radius) {
    TDbSelRec1A found;
    try {
        if (!FOwn || !FOwn->GetMsLink(key, found))
            return;
    } catch (const std::exception&) {
        return;
    }
    UkazMisto(found, radius, &key.ccN);
}

// The same search by the database key of the link instead of the parcel number. Without a link the
// entity number is 0. No parcel number is known here, so null is passed on.
void TFEnHledAdo::UkazParcelu(int64_t linkKey, int32_t ku, double radius) {
    TGdsDbLink* link = FDm1 ? FDm1->DgLink() : nullptr;
    TDbLinkRec id;
    id.Entity = link ? link->EntNum() : 0;
    id.DbLink4 = linkKey;
    TDbSelRec1A found;
    try {
        if (!FOwn || !FOwn->GetMsLink(id, 0, ku, found, 0))
            return;
    } catch (const std::exception&) {
        return;
    }
    UkazMisto(found, radius, nullptr);
}

// Common end of both UkazParcelu methods: picks one of the places found, fits the first view to it
// and tells the main window. FOwn is used without a test, so callers must have checked it, as both
// do.
void TFEnHledAdo::UkazMisto(const TDbSelRec1A& found, double radius, const TNParCisRec* ccN) {
    // VyberMisto returns both the chosen index and the radius to use; from here on place.Radius
    // counts, not the radius passed in. A negative index means that there is nothing to show.
    const TKnPlace place = VyberMisto(found, radius);
    if (place.Index < 0)
        return;
    const TDbSelRec1& rec = found[size_t(place.Index)];
    const TDPoint centre = DRectCenter(rec.Okno);
    // The view is fitted to the middle of the record's rectangle, while the message below carries
    // the record's own point Centr; the two can differ.
    if (TGDBroker* bro = FOwn->BRO(); bro && !bro->GDV.empty())
        bro->GDV[0]->FitPunkt(centre, place.Radius);
    TShowPlace show;
    show.Osel.Source = FOwn->GdsHandle();
    show.Osel.Data.IDO4 = rec.ObjID;
    // The link-key variant passes null and leaves the parcel number in the selection unset.
    if (ccN)
        show.Osel.Data.SetCcN(*ccN);
    show.Osel.Data.P[0] = rec.Centr;
    show.Osel.Data.P[1] = UndefDPoint;
    show.Osel.Data.KK = TKK2Rec{8, 0};
    show.Radius = place.Radius;
    platform::TMessageBus& bus = platform::MessageBus();
    bus.Send(bus.MainWindow(), GDM_SHOWPLACE, 0, show);
}

// Shows the current item of whichever tab is open; the tests of the tab index exclude one another,
// so at most one branch acts.
void TFEnHledAdo::Zobraz() {
    // Enabled again in the last line. A return added in between would leave the button disabled.
    BtnZobraz1->setEnabled(false);
    // Tab 0: the current parcel of the parcel query with the square root of its area.
    if (FDm1 && OvcNotebook1->currentIndex() == 0 && !FDm1->QParT.IsEmpty() && !FDm1->QParT.Eof())
        UkazParcelu(FDm1->DsToCentrIndex2(FDm1->QParT),
                    std::sqrt(std::max(0, FDm1->QParT.Fld("VYMERA_PARCELY").AsInteger())));
    // Tabs 2 to 4: the parcel of the owner list's line.
    if (OvcNotebook1->currentIndex() >= 2 && OvcNotebook1->currentIndex() <= 4)
        ZobrazVlastnika();
    // Tab 5: the result's current row through the link's column map, with its area column.
    TGdsDbLink* link = FDm1 ? FDm1->DgLink() : nullptr;
    // Zobraz of the SQL object tells whether the result can be shown at all, and RecNo must point
    // to a row, as the key is read from the data set's current record.
    if (link && OvcNotebook1->currentIndex() == 5 && Sql() && Sql()->Zobraz && FDm1->TbHl.Active() &&
        FDm1->TbHl.RecNo() >= 0) {
        TCentrIndex2 key;
        if (link->TabToCentrIndex2(FDm1->TbHl, link->MapHl, key)) {
            // pset says whether the result has an area column, and iPol is valid only then.
            // Without the column the area is 0 and so is the radius.
            const int32_t area = link->MapHl.pset[mp_VYMERA] ? FDm1->TbHl.AsInteger(link->MapHl.iPol[mp_VYMERA]) : 0;
            UkazParcelu(key, std::sqrt(std::max(0, area)));
        }
    }
    BtnZobraz1->setEnabled(true);
}

// Switches the number field to the parcel group just chosen: its limits, its starting number and
// its label. Nothing happens while the field is hidden.
void TFEnHledAdo::edSKChange() {
    if (!FDm1 || !edParc1 || !edParc1->isVisible() || CbxSK->currentIndex() < 0)
        return;
    // The item's data, not its position in the combo box, is the index into MiMaParC, hence the
    // range test against that vector.
    const int entry = CbxSK->currentData().toInt();
    if (entry < 0 || entry >= int(FDm1->MiMaParC.size()))
        return;
    edParc1->setEnabled(false);
    const TKnSeriesChoice c = VolbaSkupiny(*FDm1, FDm1->MiMaParC[size_t(entry)]);
    edParc1->setValidator(new QIntValidator(c.Min, c.Max, edParc1));
    edParc1->setText(QString::fromStdString(c.Text));
    LabSK->setText(QString::fromStdString(c.LabSK));
    edParc1->setEnabled(true);
    // Comes last, when the field, its limits and the label already belong to the new group.
    ShowParcels();
}

// Runs from a zero timer, after the event that ended the edit. The state may have changed by then,
// so the data module and the group are tested again here.
void TFEnHledAdo::HledejParcelu() {
    if (!FDm1 || CbxSK->currentIndex() < 0)
        return;
    const int entry = CbxSK->currentData().toInt();
    if (entry < 0 || entry >= int(FDm1->MiMaParC.size()))
        return;
    // A number beyond the limits is clamped, never refused.
    if (const int32_t found = NajedParcelu(*FDm1, FDm1->MiMaParC[size_t(entry)], edParc1->text().toInt()); found > 0) {
        // The field then shows the number really found, which may differ from the typed one.
        // setText does not send editingFinished, so this starts no new search. A result of 0 or
        // less leaves field and grid as they were.
        edParc1->setText(QString::number(found));
        ShowParcels();
    }
}

void TFEnHledAdo::UkazSousedy() {
    // Emptied before the tests, so an early return leaves no neighbours of an earlier parcel
    // behind.
    ListSousedi->clear();
    if (!FDm1 || !CBxSousedi->isChecked())
        return;
    // Stays 0 when the query has no current row, and the search is then made with that id.
    int64_t parId = 0;
    if (!FDm1->QParT.IsEmpty() && !FDm1->QParT.Eof())
        parId = FDm1->QParT.Fld("ID").AsLargeInt();
    const std::vector<TKnSoused> list = SousedniParcely(*FDm1, parId);
    for (const TKnSoused& n : list) {
        auto* item = new QListWidgetItem(QString::fromStdString(n.Text), ListSousedi);
        item->setData(Qt::UserRole, qlonglong(n.Id));
        // Five values in the order that the click handler in BuildParcelTools reads back by index.
        item->setData(Qt::UserRole + 1, QList<QVariant>{n.Skupina, n.Cislo, n.Pod, n.Dil, n.Vymera});
    }
    PanSousedi->setVisible(!list.empty());
}

void TFEnHledAdo::UlozSousedy() {
    if (!FDm1 || FDm1->QParT.IsEmpty() || FDm1->QParT.Eof() || !SaveCsv)
        return;
    const platform::TDbQuery& q = FDm1->QParT;
    // The group follows from three columns of the current row; of the original cadastral area only
    // the fact that it is non-zero counts.
    const int32_t skupina = ParcSkupina(q.Fld("DRUH_CISLOVANI_PAR").AsInteger(), q.Fld("ZDPAZE_KOD").AsInteger(),
                                        q.Fld("KATUZE_KOD_PUV").AsInteger() != 0);
    const std::string proposed =
        SousedeFileName(skupina, q.Fld("KMENOVE_CISLO_PAR").AsInteger(), q.Fld("PODDELENI_CISLA_PAR").AsInteger());
    const std::optional<std::string> file = SaveCsv(proposed);
    if (!file)
        return;
    try {
        // The namespace is needed: inside the class the plain name finds this member, which takes
        // no arguments. The neighbours are searched again and not read from the list widget, so
        // the export does not depend on what the list shows.
        tarvo::UlozSousedy(*file, SousedniParcely(*FDm1, q.Fld("ID").AsLargeInt()));
    } catch (const std::exception& e) {
        if (FHost.Message)
            FHost.Message(e.what());
    }
}

} // namespace tarvo
