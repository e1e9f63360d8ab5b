// Tabs 2 to 4 of the cadastral window: owners by name, by IČO and by birth number, each with the list of
// the current owner's parcels, which "Zobraz" shows in the map.
#include "cadastre/window/qt/FEnHledAdo.h"

#include "cadastre/db/DmKnA.h"
#include "cadastre/window/EnHledAdo_Hledani.h"
#include "foundation/qt/DataSetModel.h"
#include "platform/DataSetText.h"

#include <QApplication>
#include <QBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTableView>

namespace tarvo {

namespace {

// One grid column: the dataset field it reads, its heading as UTF-8 text and its width in pixels.
struct TOwnerColumn {
    const char* Field;
    const char* Title;
    int Width;
};

// The grids' columns of tabs 2, 3 and 4 (the owner query names every owner in NAZEV).
const std::vector<TOwnerColumn>& OwnerColumns(int tab) {
    // Built on the first call and kept for the whole run, so the returned reference stays valid.
    static const std::vector<TOwnerColumn> columns[3] = {
        {{"OPSUB_TYPE", "Typ", 32}, {"NAZEV", "Jméno / obchodní jméno", 415}},
        {{"ICO", "IČO", 83}, {"NAZEV", "Název oprávněného subjektu", 278}},
        {{"RODNE_CISLO", "Rodné číslo", 96}, {"NAZEV", "Jméno", 255}}};
    // Expects a tab from 2 to 4, with no range check: tab 4 reads columns[2], the birth number and
    // name.
    return columns[tab - 2];
}

// The field each owner tab's edit positions by.
const char* const PositionField[3] = {"NAZEV", "ICO", "RODNE_CISLO"};

} // namespace

// Builds the same page for each owner tab and finally stores its edit, grid and list in the
// members that belong to that tab. The notebook page and SMDBGrid1 must already exist, since the
// list borrows that grid's font.
void TFEnHledAdo::BuildOwnerPage(int tab) {
    QWidget* page = OvcNotebook1->widget(tab);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* top = new QHBoxLayout;
    auto* edit = new QLineEdit(page);
    // Rows follow the tab order, not the numbers in the names: tab 3 owns Edit4 and tab 4 owns
    // Edit3. The pointer arrays at the end of this method keep the same order, so change them
    // together.
    const char* names[3][3] = {
        {"Edit2", "DbGrid3", "ListBox1"}, {"Edit4", "DBGrid4", "ListBox2"}, {"Edit3", "DBGrid5", "ListBox3"}};
    edit->setObjectName(names[tab - 2][0]);
    top->addWidget(new QLabel(tab == 2   ? QString::fromUtf8("&Jméno")
                              : tab == 3 ? QString::fromUtf8("IČO")
                                         : QString::fromUtf8("RČ"),
                              page));
    top->addWidget(edit, 1);
    if (tab == 2) {
        RgTypJmena = new QWidget(page);
        RgTypJmena->setObjectName("RgTypJmena");
        auto* radio = new QHBoxLayout(RgTypJmena);
        radio->setContentsMargins(0, 0, 0, 0);
        RbPravnicke = new QRadioButton(QString::fromUtf8("Právnická osoba, Manželé"), RgTypJmena);
        RbFyzicke = new QRadioButton(QString::fromUtf8("Fyzická osoba"), RgTypJmena);
        RbPravnicke->setChecked(true);
        radio->addWidget(RbPravnicke);
        radio->addWidget(RbFyzicke);
        top->addWidget(RgTypJmena);
        // The clicked signal comes from the user's click, not from setChecked, so building the
        // page reads no owners. With toggled, one change of choice would run the query twice, once
        // for each button.
        for (QRadioButton* b : {RbPravnicke, RbFyzicke})
            connect(b, &QRadioButton::clicked, this, [this] { RgTypJmenaClick(); });
    }
    layout->addLayout(top);
    auto* grid = new QTableView(page);
    grid->setObjectName(names[tab - 2][1]);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->verticalHeader()->setDefaultSectionSize(20);
    // The grid is the model's parent and deletes it; setModel alone would not take ownership.
    auto* model = new TDataSetModel(grid);
    {
        std::vector<std::string> fields;
        std::map<std::string, QString> titles;
        for (const TOwnerColumn& c : OwnerColumns(tab)) {
            fields.emplace_back(c.Field);
            titles[c.Field] = QString::fromUtf8(c.Title);
        }
        model->SetColumns(std::move(fields));
        model->SetTitles(std::move(titles));
    }
    // Must come before the connect below, because setModel creates the selection model whose
    // signal is used. Setting another model later would drop that connection.
    grid->setModel(model);
    // A row chosen makes its owner current, whose parcels the owner-change handler lists.
    connect(grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                // The current index is invalid when the grid loses its current row, and the query
                // then stays where it is.
                if (!FDm1 || !current.isValid())
                    return;
                platform::TDbQuery& q = FDm1->QOpSubX;
                // Grid rows and record numbers are the same count from zero, so row 5 is record 5.
                // When the query already stands there, nothing moves and the parcels are not
                // listed again.
                if (q.Active() && current.row() != q.RecNo())
                    q.MoveTo(current.row());
            });
    layout->addWidget(grid, 3);
    auto* list = new QListWidget(page);
    list->setObjectName(names[tab - 2][2]);
    list->setFont(SMDBGrid1->font());
    layout->addWidget(list, 2);
    // textEdited reports typing only, not setText. The grid follows only when an owner was found;
    // otherwise its row stays.
    connect(edit, &QLineEdit::textEdited, this, [this, tab](const QString& text) {
        if (FDm1 && NajedZacatek(FDm1->QOpSubX, PositionField[tab - 2], text.toStdString()))
            OwnerRow();
    });
    QLineEdit** edits[3] = {&Edit2, &Edit4, &Edit3};
    QTableView** grids[3] = {&DbGrid3, &DBGrid4, &DBGrid5};
    QListWidget** lists[3] = {&ListBox1, &ListBox2, &ListBox3};
    *edits[tab - 2] = edit;
    *grids[tab - 2] = grid;
    *lists[tab - 2] = list;
}

// Null on the other tabs, which ShowOwners and OwnerRow take as nothing to do.
QTableView* TFEnHledAdo::OwnerGrid() const {
    const int tab = OvcNotebook1->currentIndex();
    return tab == 2 ? DbGrid3 : tab == 3 ? DBGrid4 : tab == 4 ? DBGrid5 : nullptr;
}

void TFEnHledAdo::ShowOwners() {
    QTableView* grid = OwnerGrid();
    auto* model = grid ? static_cast<TDataSetModel*>(grid->model()) : nullptr;
    if (!model || !FDm1)
        return;
    // The three grids have their own models over the one query QOpSubX. A model is attached the
    // first time its tab is shown; after that the query has been read anew and the model only
    // needs refreshing.
    if (model->DataSet() != &FDm1->QOpSubX)
        model->SetDataSet(&FDm1->QOpSubX);
    else
        model->Refresh();
    const int tab = OvcNotebook1->currentIndex();
    // Widths are set again at each showing, so a column the user has resized returns to its listed
    // width.
    for (int c = 0; c < model->columnCount() && c < int(OwnerColumns(tab).size()); ++c)
        grid->setColumnWidth(c, OwnerColumns(tab)[size_t(c)].Width);
    OwnerRow();
}

// Carries the position from the query to the grid, the opposite way to the grid's
// currentRowChanged handler.
void TFEnHledAdo::OwnerRow() {
    QTableView* grid = OwnerGrid();
    auto* model = grid ? static_cast<TDataSetModel*>(grid->model()) : nullptr;
    const int row = model ? model->CurrentRow() : -1;
    if (row >= 0 && row != grid->currentIndex().row()) {
        // Holds back currentRowChanged while the row is set, so the grid's handler does not answer
        // a move that came from the query itself.
        const QSignalBlocker quiet(grid->selectionModel());
        grid->setCurrentIndex(model->index(row, 0));
    }
}

void TFEnHledAdo::RgTypJmenaClick() {
    if (!FDm1)
        return;
    // Reading comes first, because the typed name has to be looked up among the newly read owners;
    // the grid is shown last, at the row found.
    PripravVlastniky(*FDm1, RbFyzicke->isChecked() ? TKnOwners::FyzickeOsoby : TKnOwners::PravnickeOsoby);
    NajedZacatek(FDm1->QOpSubX, "NAZEV", Edit2->text().toStdString());
    ShowOwners();
}

void TFEnHledAdo::VlastnikEnter(int tab) {
    DBNavigator1->setVisible(false);
    QListWidget* lists[3] = {ListBox1, ListBox2, ListBox3};
    // The list filled and read by the parcel methods below, so it must be switched before either
    // of them runs.
    WListBox = lists[tab - 2];
    // The owners are read and positioned first; from then on every owner change lists its parcels.
    if (tab == 2) {
        RgTypJmenaClick();
        NajedZacatek(FDm1->QOpSubX, "RODNE_CISLO", Edit3->text().toStdString());
    } else {
        PripravVlastniky(*FDm1, tab == 3 ? TKnOwners::Ico : TKnOwners::Rc);
        if (tab == 3)
            NajedZacatek(FDm1->QOpSubX, "ICO", Edit4->text().toStdString());
    }
    FDm1->FDsOpSubChange = [this](platform::TDbDataSet&) { SeznamParcelVlastnika(); };
    ShowOwners();
    // The handler was installed after the positioning, so the owner already current has to be
    // listed by a direct call.
    SeznamParcelVlastnika();
    PanDole->setVisible(true);
}

void TFEnHledAdo::SeznamParcelVlastnika() {
    if (!WListBox || !FDm1)
        return;
    WListBox->clear();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const platform::TDbQuery& q = FDm1->QOpSubX;
    // Gives -1 when the query is closed, has no current record or lacks the ID field; the id is
    // then empty text.
    const int32_t f = q.Active() && q.RecNo() >= 0 ? q.FindField("ID") : -1;
    const std::string id = f >= 0 ? platform::FieldText(q.Value(q.RecNo(), f)) : std::string();
    std::vector<TKnOwnerParcel> lines;
    try {
        // The qualifier is needed: without it the name would mean this method, which hides the
        // free function.
        lines = tarvo::SeznamParcelVlastnika(*FDm1, id, !FNeniQYD);
    } catch (const std::exception& e) {
        if (FHost.Message)
            FHost.Message(e.what());
    }
    for (const TKnOwnerParcel& l : lines) {
        auto* item = new QListWidgetItem(QString::fromStdString(l.Line), WListBox);
        // The group is kept beside the text because ZobrazVlastnika needs both to get back to the
        // parcel.
        item->setData(Qt::UserRole, l.Skupina);
    }
    LabCount->setText(QString::number(lines.size()));
    BtnZobraz1->setEnabled(!lines.empty());
    if (!lines.empty())
        WListBox->setCurrentRow(0);
    QApplication::restoreOverrideCursor();
}

void TFEnHledAdo::ZobrazVlastnika() {
    QListWidgetItem* item = WListBox ? WListBox->currentItem() : nullptr;
    int32_t ku = 0;
    int64_t key = 0;
    // The parcel's key is worked out from the displayed line and its group, so a change to the
    // line's format must be matched in OwnerLineKey. When that fails, the map is left alone.
    if (item && OwnerLineKey(item->text().toStdString(), item->data(Qt::UserRole).toInt(), ku, key))
        UkazParcelu(key, ku, 0);
}

} // namespace tarvo
