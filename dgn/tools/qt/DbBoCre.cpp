/*
 * Sets up a point database: the user opens or creates a table, assigns its columns and display
 * options, and saves the result as a DBP file. Bod holds the open data and the settings, while the
 * dialog only mirrors them. ShowTable copies Bod to the controls, and UpdateButtons copies the
 * controls back through ReadSettings before it enables anything. FShowing keeps the first
 * direction from setting off the second. One class serves both the dBASE and the ADO variant, and
 * controls that only the latter has stay null in the former.
 */
#include "dgn/tools/qt/DbBoCre.h"

#include "appearance/pickers/Jxbutt.h"
#include "dgn/tools/qt/Db4Creat.h"
#include "dgn/tools/qt/FieldDrag.h"
#include "dgn/tools/qt/MdbCreat.h"
#include "foundation/DSysUtil_HourGlass.h"
#include "foundation/DSysUtil_Palette.h"
#include "foundation/qt/DataSetModel.h"
#include "foundation/qt/QtFilter.h"
#include "foundation/qt/QtLoops.h"
#include "platform/Db.h" // CreateJetDatabase
#include "platform/Exception.h"
#include "platform/Path.h"
#include "platform/Utf8.h"
#include "shell/ShellDialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace tarvo {

namespace {

QString QStr(const std::string& s) {
    return QString::fromStdString(s);
}
std::string StdStr(const QString& s) {
    return s.toStdString();
}

// Finds the first palette entry whose low 24 bits are zero; the top byte is ignored, so 0xFF000000
// counts as black too. If there is no such entry the result is 255.
int BlackIndex() {
    const auto& colors = PaletteCtx().MapColors;
    for (size_t i = 0; i < colors.size(); ++i)
        if ((colors[i] & 0xFFFFFF) == 0)
            return static_cast<int>(i);
    return 255;
}

platform::TColor ColourOf(const TColButton* b) {
    return b->Color();
}

} // namespace

TFDbBodCreBase::TFDbBodCreBase(bool Ado, QWidget* Parent) : QDialog(Parent), Bod(Ado) {
    setWindowTitle(QString::fromUtf8(Ado ? "Bodová databáze ADO" : "Bodová databáze"));
    BuildControls();
    // Needs all the controls, so it follows BuildControls. It fills them from the default settings
    // in Bod and disables the groups that need an open table.
    ShowTable();
}

// Creates the controls, lays them out and connects them last. BtnMdb, ComboBoxTable and BtnPripoj
// are made only when Bod.Ado is set, so code shared by both variants must test these pointers
// before use.
void TFDbBodCreBase::BuildControls() {
    auto* top = new QVBoxLayout(this);
    auto* fileRow = new QHBoxLayout;
    FilenameEdit1 = new QLineEdit(QString::fromUtf8(Bod.Ado ? "*.sqlite" : "*.dbf"), this);
    // In the ADO variant a name can come only from the file dialogs and editors. In the other one
    // it may also be typed and confirmed with Enter.
    FilenameEdit1->setReadOnly(Bod.Ado);
    BtnFile = new QToolButton(this);
    BtnFile->setText("...");
    fileRow->addWidget(FilenameEdit1, 1);
    fileRow->addWidget(BtnFile);
    if (Bod.Ado) {
        BtnMdb = new QToolButton(this);
        auto* menu = new QMenu(BtnMdb);
        ActMdb97 = menu->addAction(QString::fromUtf8("Z&alož MDB V97"));
        ActMdb2000 = menu->addAction(QString::fromUtf8("&Založ MDB V2000"));
        BtnMdb->setMenu(menu);
        BtnMdb->setPopupMode(QToolButton::MenuButtonPopup);
        BtnMdb->setDefaultAction(ActMdb2000);
        // The action used last becomes the default, so pressing the main part of the button
        // repeats it without opening the menu.
        for (QAction* a : {ActMdb97, ActMdb2000})
            connect(a, &QAction::triggered, this, [this, a] {
                BtnMdb->setDefaultAction(a);
                ZalozDatabazi();
            });
        fileRow->addWidget(BtnMdb);
    }
    top->addLayout(fileRow);
    if (Bod.Ado) {
        auto* tableRow = new QHBoxLayout;
        tableRow->addWidget(new QLabel(QString::fromUtf8(" Vyberte tabulku "), this));
        ComboBoxTable = new QComboBox(this);
        BtnPripoj = new QPushButton(QString::fromUtf8("Připoj"), this);
        // Stays hidden until FilenameEdit1Change opens a file whose table still has to be picked.
        BtnPripoj->hide();
        tableRow->addWidget(ComboBoxTable, 1);
        tableRow->addWidget(BtnPripoj);
        top->addLayout(tableRow);
    }

    auto* body = new QHBoxLayout;
    auto* listSide = new QVBoxLayout;
    Lst1 = new TColumnList(this);
    listSide->addWidget(Lst1, 1);
    auto* nav = new QHBoxLayout;
    BtnFirst = new QPushButton("|<", this);
    BtnPrior = new QPushButton("<", this);
    BtnNext = new QPushButton(">", this);
    BtnLast = new QPushButton(">|", this);
    for (QPushButton* b : {BtnFirst, BtnPrior, BtnNext, BtnLast})
        nav->addWidget(b);
    listSide->addLayout(nav);
    body->addLayout(listSide, 1);

    auto* drop = new TColumnDrop(this);
    auto* side = new QVBoxLayout;
    auto* coords = new QGridLayout;
    JmPolY = new QLineEdit(this);
    JmPolX = new QLineEdit(this);
    // Ten characters is the longest field name a dBASE table can hold.
    for (QLineEdit* e : {JmPolY, JmPolX})
        e->setMaxLength(Bod.Ado ? 31 : 10);
    DivXY = new QLineEdit("1", this);
    JeDgnXY = new QCheckBox(QString::fromUtf8("X = - Y ; Y = - X"), this);
    JeDgnXY->setToolTip(QString::fromUtf8("S-JTSK pro zobrazení v DGN"));
    coords->addWidget(new QLabel(QString::fromUtf8("Jméno položky  Y"), this), 0, 0);
    coords->addWidget(JmPolY, 0, 1);
    coords->addWidget(new QLabel(QString::fromUtf8("Jméno položky  X"), this), 1, 0);
    coords->addWidget(JmPolX, 1, 1);
    coords->addWidget(new QLabel(QString::fromUtf8("Dělitel souřadnic"), this), 2, 0);
    coords->addWidget(DivXY, 2, 1);
    coords->addWidget(JeDgnXY, 3, 0, 1, 2);
    side->addLayout(coords);

    GbCentroid = new QGroupBox(QString::fromUtf8(" Centroid  "), this);
    auto* cent = new QGridLayout(GbCentroid);
    CBxCent = new QCheckBox(QString::fromUtf8("Zobrazit"), GbCentroid);
    CBxCent->setChecked(Bod.S.CentrShow);
    CenColBtn = ColourIndex(GbCentroid, 1, "Barva okraje");
    CBxVypln = new QCheckBox(QString::fromUtf8("Výplň"), GbCentroid);
    CBxVypln->setChecked(Bod.S.CentrFill);
    CenFilBtn = ColourIndex(GbCentroid, 14, "Barva výplně");
    cent->addWidget(CBxCent, 0, 0);
    cent->addWidget(CenColBtn, 0, 1);
    cent->addWidget(CBxVypln, 1, 0);
    cent->addWidget(CenFilBtn, 1, 1);
    side->addWidget(GbCentroid);

    GbPopis = new QGroupBox(QString::fromUtf8(" Popis "), this);
    auto* popis = new QGridLayout(GbPopis);
    ComboBox1 = new QComboBox(GbPopis);
    // Must be editable before the drop filter is installed below, because lineEdit() returns null
    // for a combo that is not.
    ComboBox1->setEditable(true);
    ComboBox1->setToolTip(
        QString::fromUtf8("Jméno položky databáze\nSpeciální jméno z nabídky\nPrázdné pole "));
    CBxText = new QCheckBox(QString::fromUtf8("Zobrazit"), GbPopis);
    CBxText->setChecked(Bod.S.TextShow);
    TxColBtn = ColourIndex(GbPopis, BlackIndex(), "Barva textu");
    RgTxCentr = new QGroupBox(QString::fromUtf8(" Centr "), GbPopis);
    auto* square = new QGridLayout(RgTxCentr);
    // Nine buttons form a 3 by 3 square filled by rows: number 5 lands in row 5 / 3 = 1 and column
    // 5 % 3 = 2. ReadSettings stores the same number as TextCentr, so the order matters beyond the
    // layout.
    for (int i = 0; i < 9; ++i) {
        RbCentr[static_cast<size_t>(i)] = new QRadioButton(RgTxCentr);
        square->addWidget(RbCentr[static_cast<size_t>(i)], i / 3, i % 3);
    }
    RbCentr[0]->setChecked(true);
    ParseFiltr = new QLineEdit(GbPopis);
    ParseFiltr->setMaxLength(255);
    TxHeight = new QLineEdit("1.70", GbPopis);
    TxScale = new QLineEdit("1000", GbPopis);
    popis->addWidget(new QLabel(QString::fromUtf8("Jméno položky "), GbPopis), 0, 0);
    popis->addWidget(ComboBox1, 0, 1, 1, 2);
    popis->addWidget(CBxText, 1, 0);
    popis->addWidget(TxColBtn, 1, 1);
    popis->addWidget(RgTxCentr, 2, 0, 3, 1);
    popis->addWidget(new QLabel(QString::fromUtf8("Oddělovač"), GbPopis), 2, 1);
    popis->addWidget(ParseFiltr, 2, 2);
    popis->addWidget(new QLabel(QString::fromUtf8("Výška textu"), GbPopis), 3, 1);
    auto* height = new QHBoxLayout;
    height->addWidget(TxHeight);
    height->addWidget(new QLabel("mm", GbPopis));
    popis->addLayout(height, 3, 2);
    popis->addWidget(new QLabel(QString::fromUtf8("Měřítko textu"), GbPopis), 4, 1);
    popis->addWidget(TxScale, 4, 2);
    side->addWidget(GbPopis);

    GbLink = new QGroupBox(QString::fromUtf8(" Link "), this);
    auto* link = new QGridLayout(GbLink);
    JmMsl = new QLineEdit(GbLink);
    JmMsl->setMaxLength(Bod.Ado ? 31 : 10);
    CBxTestLink = new QCheckBox(QString::fromUtf8("Pouze >0"), GbLink);
    CBxTestLink->setChecked(true);
    BtnMsl = new QPushButton(QString::fromUtf8("Vytvořit"), GbLink);
    link->addWidget(new QLabel(QString::fromUtf8("Jméno položky "), GbLink), 0, 0);
    link->addWidget(JmMsl, 0, 1);
    link->addWidget(BtnMsl, 0, 2);
    link->addWidget(CBxTestLink, 1, 0, 1, 3);
    side->addWidget(GbLink);

    auto* scale = new QHBoxLayout;
    edMinScale = new QLineEdit("0", this);
    scale->addWidget(new QLabel(QString::fromUtf8("Minimální měřítko kresby"), this));
    scale->addWidget(edMinScale);
    scale->addWidget(new QLabel(QString::fromUtf8("(0 vypnuto)"), this));
    side->addLayout(scale);
    body->addLayout(side);
    top->addLayout(body, 1);

    auto* buttons = new QHBoxLayout;
    BtnZaloz = new QPushButton(QString::fromUtf8(Bod.Ado ? "Založit &tabulku" : "Založit tabulku"), this);
    BtnOK = new QPushButton("OK", this);
    BtnCancel = new QPushButton("Storno", this);
    buttons->addWidget(BtnZaloz);
    buttons->addStretch();
    buttons->addWidget(BtnOK);
    buttons->addWidget(BtnCancel);
    top->addLayout(buttons);

    // The filter object lets a column be dragged from the list and dropped on these edits. It
    // belongs to the dialog and so lives as long as they do.
    for (QLineEdit* e : {JmPolX, JmPolY, JmMsl})
        e->installEventFilter(drop);
    ComboBox1->lineEdit()->installEventFilter(drop);
    for (QLineEdit* e : {JmPolX, JmPolY, JmMsl, DivXY})
        connect(e, &QLineEdit::textChanged, this, &TFDbBodCreBase::UpdateButtons);
    // The guard is needed because ShowTable clears and refills this combo, which changes its text.
    // Without it the saved FileText would be overwritten before ShowTable could put it back.
    connect(ComboBox1, &QComboBox::currentTextChanged, this, [this](const QString& t) {
        if (!FShowing)
            Bod.S.FileText = StdStr(t);
    });
    connect(CBxCent, &QCheckBox::toggled, this, &TFDbBodCreBase::UpdateButtons);
    connect(CBxVypln, &QCheckBox::toggled, this, &TFDbBodCreBase::UpdateButtons);
    connect(CBxText, &QCheckBox::toggled, this, &TFDbBodCreBase::UpdateButtons);
    // Opening waits for Enter, so half-typed names are not tried. setText does not raise this
    // signal, which is why code that sets a name calls FilenameEdit1Change itself.
    connect(FilenameEdit1, &QLineEdit::returnPressed, this, &TFDbBodCreBase::FilenameEdit1Change);
    connect(BtnFile, &QToolButton::clicked, this, &TFDbBodCreBase::ChooseFile);
    connect(BtnFirst, &QPushButton::clicked, this, [this] { ShowRecord(0); });
    // No limits are tested here or for the next record, as ShowRecord brings the number into
    // range.
    connect(BtnPrior, &QPushButton::clicked, this, [this] { ShowRecord(FRecord - 1); });
    connect(BtnNext, &QPushButton::clicked, this, [this] { ShowRecord(FRecord + 1); });
    // The test is needed because Bod.Data is dereferenced to get the count.
    connect(BtnLast, &QPushButton::clicked, this,
            [this] { ShowRecord(Bod.IsOpen() ? Bod.Data->RecordCount() - 1 : 0); });
    connect(BtnMsl, &QPushButton::clicked, this, &TFDbBodCreBase::BtnMslClick);
    connect(BtnZaloz, &QPushButton::clicked, this, &TFDbBodCreBase::BtnZalozClick);
    connect(BtnOK, &QPushButton::clicked, this, &TFDbBodCreBase::BtnOKClick);
    connect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject);
    if (Bod.Ado) {
        // activated is raised only by the user's choice. ShowTable can therefore set the index
        // without the table being opened again.
        connect(ComboBoxTable, &QComboBox::activated, this, &TFDbBodCreBase::TableChosen);
        connect(BtnPripoj, &QPushButton::clicked, this, &TFDbBodCreBase::BtnPripojClick);
    }
}

// The controls are redrawn first, so that the dialog already shows the state Bod was left in while
// the message is up.
void TFDbBodCreBase::Fail(const std::exception& E) {
    ShowTable();
    ShellDialogs().ShowError(E.what());
}

void TFDbBodCreBase::ChooseFile() {
    const std::string filter =
        Bod.Ado ? "Databáze (*.sqlite)|*.sqlite|dBASE (*.dbf)|*.dbf|Text (*.txt *.csv)|*.txt *.csv"
                : "dBASE (*.dbf)|*.dbf";
    const auto name = ShellDialogs().OpenFileName({"Bodová databáze",
                                                   QtFilter(filter),
                                                   platform::ExtractFilePath(StdStr(FilenameEdit1->text())),
                                                   {},
                                                   {}});
    if (!name)
        return;
    FilenameEdit1->setText(QStr(*name));
    FilenameEdit1Change();
}

// The common way in for each new file name, whether typed, chosen or just created. Depending on
// the file it opens the data, creates a work database first, or only notes the name of a dBASE
// table to be made.
void TFDbBodCreBase::FilenameEdit1Change() {
    const std::string file = StdStr(FilenameEdit1->text());
    if (BtnPripoj)
        BtnPripoj->hide();
    try {
        // Upper case makes the comparison below independent of how the extension is written, so
        // "body.Dbf" is recognised as well.
        const std::string ext = platform::UpperCaseUtf8(platform::ExtractFileExt(file));
        if (Bod.Ado && !platform::FileExists(file) && (ext == ".SQLITE" || ext == ".DBF")) {
            // A new work database is made at once; a new dBASE table waits for its structure.
            Bod.Close();
            Bod.FileName = file;
            if (ext == ".DBF") {
                // Kind 2 with nothing open is the state in which UpdateButtons enables the table
                // button in the ADO variant, and BtnZalozClick then starts the dBASE editor.
                Bod.Kind = 2;
                ShowTable();
                return;
            }
            // The new file exists now, so control goes on to OpenFile just as for a file found on
            // disk.
            platform::CreateJetDatabase(file, platform::JetEngineType4, false);
        }
        // True means that the file is open but a table has yet to be confirmed with BtnPripoj or
        // picked from the combo.
        const bool pick = Bod.OpenFile(file);
        if (BtnPripoj)
            BtnPripoj->setVisible(pick);
        // Reset before ShowTable, which displays the record numbered FRecord; the old number
        // belongs to the previous table.
        FRecord = 0;
        ShowTable();
        // Has to follow ShowTable, which refills the combo and sets its index from Bod.Table.
        // Selecting the text here opens nothing yet.
        if (pick && ComboBoxTable)
            ComboBoxTable->setCurrentText(QStr(Bod.PreselectedTable()));
    } catch (const std::exception& e) {
        // Closed before Fail redraws the dialog, so no half-opened table is shown.
        Bod.Close();
        Fail(e);
    }
}

// The index refers to Bod.Tables, in whose order ShowTable fills the combo. An index of -1,
// meaning nothing selected, is ignored.
void TFDbBodCreBase::TableChosen(int Index) {
    if (Index < 0 || Index >= static_cast<int>(Bod.Tables.size()))
        return;
    try {
        Bod.OpenTable(Bod.Tables[static_cast<size_t>(Index)]);
        BtnPripoj->hide();
        FRecord = 0;
        ShowTable();
    } catch (const std::exception& e) {
        Fail(e);
    }
}

// Opens the entry that is already selected, so a preselected table can be confirmed without going
// to the list.
void TFDbBodCreBase::BtnPripojClick() {
    TableChosen(ComboBoxTable->currentIndex());
}

// Rewrites the controls from Bod and must be called after each change of file or table. FShowing
// is set meanwhile because each setText raises a signal: filling JmPolX would otherwise run
// ReadSettings, which would copy the old text of JmPolY over the new Bod.S.FileY.
void TFDbBodCreBase::ShowTable() {
    FShowing = true;
    const bool open = Bod.IsOpen();
    if (ComboBoxTable) {
        ComboBoxTable->clear();
        // A '#' in a table name is displayed as a dot, so "BODY#CSV" reads "BODY.CSV". The shown
        // text is therefore not the real name, and TableChosen takes that from Bod.Tables by
        // index.
        for (const std::string& t : Bod.Tables)
            ComboBoxTable->addItem(QStr(t).replace('#', '.'));
        const auto at = std::find(Bod.Tables.begin(), Bod.Tables.end(), Bod.Table);
        ComboBoxTable->setCurrentIndex(at == Bod.Tables.end() ? -1
                                                              : static_cast<int>(at - Bod.Tables.begin()));
        // With a single table or none there is nothing to choose.
        ComboBoxTable->setEnabled(Bod.Tables.size() > 1);
    }
    JmPolX->setText(QStr(Bod.S.FileX));
    JmPolY->setText(QStr(Bod.S.FileY));
    JmMsl->setText(QStr(Bod.S.FileLink));
    ComboBox1->clear();
    if (open)
        for (int32_t f = 0; f < Bod.Data->FieldCount(); ++f)
            ComboBox1->addItem(QStr(Bod.Data->Field(f).Name));
    ComboBox1->addItems({"$EN_PARC", "$RADNI_PARC ", ""});
    // The combo is editable, so a name that is not among the items is shown too. Bod.S.FileText
    // has survived the clearing above only thanks to FShowing.
    ComboBox1->setCurrentText(QStr(Bod.S.FileText));
    DivXY->setText(QString::number(Bod.S.DivXY, 'f', 4));
    TxScale->setText(QString::number(Bod.S.TextScale));
    TxHeight->setText(QString::number(Bod.S.TextHeight, 'f', 2));
    ParseFiltr->setText(QStr(Bod.S.TextParse));
    for (QGroupBox* g : {GbCentroid, GbPopis, GbLink})
        g->setEnabled(open);
    // Cleared before UpdateButtons, which would otherwise return at once and leave the buttons in
    // their old state.
    FShowing = false;
    ShowRecord(FRecord);
    UpdateButtons();
}

// Shows one record as a list of fields and remembers its number. With nothing open the list is
// just left empty and FRecord keeps its value.
void TFDbBodCreBase::ShowRecord(int Record) {
    Lst1->setRowCount(0);
    if (!Bod.IsOpen())
        return;
    const platform::TDataSet& d = *Bod.Data;
    // With 10 records, going on from 9 asks for 10 and gets 9, and going back from 0 asks for -1
    // and gets 0. For an empty table the inner max raises the upper limit from -1 to 0, since
    // clamp requires it not to be below the lower one.
    FRecord = std::clamp(Record, 0, std::max(d.RecordCount() - 1, 0));
    ShowFieldRecord(Lst1, d, FRecord);
}

// Runs after a change in the connected edits and check boxes and at the end of ShowTable. The
// settings are read first because Bod.OkEnabled judges Bod and not the controls.
void TFDbBodCreBase::UpdateButtons() {
    if (FShowing)
        return;
    ReadSettings();
    CenColBtn->setEnabled(CBxCent->isChecked());
    CBxVypln->setEnabled(CBxCent->isChecked());
    // The fill colour needs both the centroid and its fill switched on, whereas the outline colour
    // needs only the centroid.
    CenFilBtn->setEnabled(CBxCent->isChecked() && CBxVypln->isChecked());
    TxColBtn->setEnabled(CBxText->isChecked());
    RgTxCentr->setEnabled(CBxText->isChecked());
    ParseFiltr->setEnabled(CBxText->isChecked());
    BtnOK->setEnabled(Bod.OkEnabled());
    // The link column can be created only in an open table, and only under a name that is not a
    // column yet. Once it has been added this condition turns false by itself.
    BtnMsl->setEnabled(Bod.IsOpen() && Bod.Kind != 4 && !JmMsl->text().isEmpty() &&
                       !Bod.HasColumn(StdStr(JmMsl->text())));
    // Always available in the dBASE variant. In the ADO variant it takes kind 3, or kind 2 while
    // no table is open, the state left by entering the name of a dBASE file that does not exist.
    BtnZaloz->setEnabled(!Bod.Ado || Bod.Kind == 3 || (Bod.Kind == 2 && !Bod.IsOpen()));
}

void TFDbBodCreBase::ReadSettings() {
    TDbBodSettings& s = Bod.S;
    s.FileX = StdStr(JmPolX->text());
    s.FileY = StdStr(JmPolY->text());
    s.FileLink = StdStr(JmMsl->text());
    s.FileText = StdStr(ComboBox1->currentText());
    s.DivXY = EditNumber(DivXY, 0);
    s.DgnXY = JeDgnXY->isChecked();
    s.TextParse = StdStr(ParseFiltr->text());
    s.LinkTest0 = CBxTestLink->isChecked();
    s.CentrShow = CBxCent->isChecked();
    s.CentrFill = CBxVypln->isChecked();
    s.TextShow = CBxText->isChecked();
    // The index of the checked button is the stored value: the middle of the square gives 4. If no
    // button were checked, TextCentr would keep its previous value.
    for (size_t i = 0; i < RbCentr.size(); ++i)
        if (RbCentr[i]->isChecked())
            s.TextCentr = static_cast<int32_t>(i);
    s.TextColor = ColourOf(TxColBtn);
    s.CentrColor = ColourOf(CenColBtn);
    s.CentrFillColor = ColourOf(CenFilBtn);
    s.TextScale = EditNumber(TxScale, 1000);
    s.TextHeight = EditNumber(TxHeight, 1.70);
    s.MinScale = EditNumber(edMinScale, 0);
}

void TFDbBodCreBase::BtnOKClick() {
    // Read once more because the colours, text height, text scale, minimum scale and some other
    // controls are not connected to UpdateButtons. Their last changes may not be in Bod.S yet.
    ReadSettings();
    if (!Bod.OkEnabled())
        return;
    // Suggests the table's name with the new extension in the folder of the database, so a table
    // "BODY.DBF" is offered as "BODY.DBP".
    const auto name = ShellDialogs().SaveFileName({"Bodová databáze", QtFilter("Bodová databáze (DBP)|*.DBP"),
                                                   platform::ExtractFilePath(Bod.FileName),
                                                   platform::ChangeFileExt(Bod.Table, ".DBP"), "dbp"});
    if (!name)
        return;
    try {
        // Lives only inside the try block, so it is already gone when Fail shows a message.
        const THourGlass wait;
        // The indexes come before the DBP file: if preparing them throws, WriteDbp is not reached
        // and the dialog stays open.
        if (!Bod.Ado)
            Bod.PrepareIndexes();
        Bod.WriteDbp(*name);
    } catch (const std::exception& e) {
        Fail(e);
        return;
    }
    accept();
}

// Goes one of two ways. For dBASE the editor writes the file itself and the result is opened by
// name; for the other kinds the editor only collects a definition, from which Bod then creates the
// table.
void TFDbBodCreBase::BtnZalozClick() {
    if (!Bod.Ado || Bod.Kind == 2) {
        TFDb4Create editor(this);
        // Must come before the editor is shown, because its showEvent appends an empty row after
        // the rows prepared here.
        TDbBodCre::PrefillDb4(editor.Db);
        if (ExecDialog(editor) != QDialog::Accepted || editor.FileName.empty())
            return;
        // Goes through the same opening path as a chosen file, which also resets the record number
        // and redraws the controls.
        FilenameEdit1->setText(QStr(editor.FileName));
        FilenameEdit1Change();
        return;
    }
    if (Bod.Kind == 4) {
        ShellDialogs().ShowMessage("Není podporováno");
        return;
    }
    TFSqlTableCreate editor(this);
    TDbBodCre::PrefillSql(editor.Db);
    if (ExecDialog(editor) != QDialog::Accepted || editor.Db.jmtab.empty())
        return;
    try {
        std::string message;
        // There are two ways to fail: a false result brings its reason in message and leaves the
        // controls as they are, while an exception goes through Fail and redraws them.
        if (!Bod.CreateSqlTable(editor.Db, message)) {
            ShellDialogs().ShowMessage(message);
            return;
        }
        FRecord = 0;
        ShowTable();
    } catch (const std::exception& e) {
        Fail(e);
    }
}

void TFDbBodCreBase::BtnMslClick() {
    // Disabled for the duration of the work. Either way out leads to ShowTable, whose
    // UpdateButtons decides again: after success the column exists and the button stays off, after
    // a failure it can come back for another try.
    BtnMsl->setEnabled(false);
    try {
        const THourGlass wait;
        Bod.AddMslink(StdStr(JmMsl->text()));
    } catch (const std::exception& e) {
        Fail(e);
        return;
    }
    // The table has just been altered, so the display starts again from its first record.
    FRecord = 0;
    ShowTable();
}

void TFDbBodCreBase::ZalozDatabazi() {
    const auto name = ShellDialogs().SaveFileName(
        {"Založení databáze", QtFilter("Databáze (*.sqlite)|*.sqlite"), {}, {}, "sqlite"});
    // Cancelling returns before Close, so the database that is open stays open.
    if (!name)
        return;
    try {
        Bod.Close(); // the file made anew may be the one open
        // Passes true as the last argument, unlike the call in FilenameEdit1Change, which is
        // reached only for a file that does not exist. Here the user may have picked an existing
        // one.
        platform::CreateJetDatabase(*name, platform::JetEngineType4, true);
    } catch (const std::exception& e) {
        Fail(e);
        return;
    }
    FilenameEdit1->setText(QStr(*name));
    // The file exists by now, so this goes straight to opening it and does not create it a second
    // time.
    FilenameEdit1Change();
}

// Both variants are local objects that run modally and are destroyed on return. Nothing is
// reported back to the caller; what remains is the files the user had written.
void ShowDbBodCre(bool Ado, QWidget* Owner) {
    if (Ado) {
        TFDbBodCreA w(Owner);
        ExecDialog(w);
    } else {
        TFDbBodCre w(Owner);
        ExecDialog(w);
    }
}

} // namespace tarvo
