/*
 * Holds the settings of a text editor in the controls of a dialog and moves them between the
 * settings file, the controls and the live editor. The constructor loads the file; showing the
 * dialog then replaces many of the values with those of the editor reached through FEdSt. Closing
 * writes the file, and on OK also applies the controls to the editor. The object also owns the
 * autosave timer, which runs while the dialog is hidden, so it has to live as long as autosaving
 * is wanted.
 */
#include "jobs/OptionsDialog.h"

#include "foundation/DIniFile.h"       // ColorToString, StringToColor
#include "foundation/DSysUtil_Files.h" // IniFileNameN
#include "jobs/KeyBindingDialog.h"
#include "jobs/TextEditor.h"
#include "platform/IniFile.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <exception>
#include <memory>

namespace tarvo {
namespace {

// Section names in the settings file; Gutter holds the line numbers and the strip width, Editor
// the rest.
constexpr const char* Editor = "Ed_Editor";
constexpr const char* Gutter = "Ed_Gutter";
// Suggestions only: the box is editable and takes other widths too. A width of 0 stands for a
// hidden strip.
constexpr const char* GutterSizes[] = {"0", "10", "20", "30", "40", "50", "60"};
// The named colours of the colour boxes.
constexpr TColor Colors[] = {0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080, 0x808000, 0x808080,
                             0xC0C0C0, 0x0000FF, 0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF};

QColor ToQt(TColor c) {
    return QColor(platform::ColorRed(c), platform::ColorGreen(c), platform::ColorBlue(c));
}

// Takes the three colour channels and drops alpha.
TColor FromQt(const QColor& c) {
    return platform::MakeColor(uint8_t(c.red()), uint8_t(c.green()), uint8_t(c.blue()));
}

void AddColor(QComboBox* box, TColor c) {
    QPixmap swatch(16, 12);
    swatch.fill(ToQt(c));
    // mid(2) cuts the first two characters of the text, the "cl" in a name such as clNone. The
    // item data is a QColor, which both SetColor and Color depend on.
    box->addItem(QIcon(swatch), QString::fromStdString(ColorToString(c)).mid(2), QVariant::fromValue(ToQt(c)));
}

QComboBox* ColorBox(QWidget* owner) {
    auto* box = new QComboBox(owner);
    for (TColor c : Colors)
        AddColor(box, c);
    return box;
}

// A colour not among the named ones joins the box.
void SetColor(QComboBox* box, const QColor& c) {
    // findData gives -1 for a colour not in the box. Once added, the same colour is found the next
    // time, so repeated loading adds no second copy.
    int i = box->findData(QVariant::fromValue(c));
    if (i < 0) {
        AddColor(box, FromQt(c));
        i = box->count() - 1;
    }
    box->setCurrentIndex(i);
}

// A system colour, clNone or clDefault names no colour of its own here: the default then, as for a
// text that is no colour.
QColor ReadColor(const platform::TMemIniFile& ini, const char* key, TColor def) {
    try {
        const TColor c = StringToColor(ini.ReadString(Editor, key, ColorToString(def)));
        // A plain colour has a zero top byte: 0x00C0C0C0 passes, while a value with any bit set
        // there is replaced by def.
        return ToQt(c & 0xFF000000 ? def : c);
    } catch (const std::exception&) {
        return ToQt(def);
    }
}

// The editor settings file; null when there is none to name or it cannot be read (its other
// sections must not be written over then).
std::unique_ptr<platform::TMemIniFile> OtevriNastaveni() {
    const std::string name = IniFileNameN();
    if (name.empty())
        return nullptr;
    try {
        // A new object for each call, so a save starts from the file as it is at that moment and
        // not from what was loaded when the dialog was built.
        return std::make_unique<platform::TMemIniFile>(name);
    } catch (const std::exception&) {
        return nullptr;
    }
}

QSpinBox* Spin(QWidget* owner, int min, int max) {
    auto* s = new QSpinBox(owner);
    // The range also guards against odd values from the file, since setValue clamps: a font size
    // of 500 in a box of 1 to 200 becomes 200.
    s->setRange(min, max);
    return s;
}

QCheckBox* Check(QWidget* owner, const char* caption, const char* hint = "") {
    auto* c = new QCheckBox(QString::fromUtf8(caption), owner);
    // An empty hint means no tooltip; a null pointer is not allowed.
    if (*hint)
        c->setToolTip(QString::fromUtf8(hint));
    return c;
}

// A gutter size that is not a whole number of pixels (0 or more) is the default.
int GutterSizeOf(const QString& text) {
    bool whole = false;
    // " 25 " gives 25 and "0" gives 0, while "abc", "2.5" and "-5" give 30.
    const int size = text.trimmed().toInt(&whole);
    return whole && size >= 0 ? size : 30;
}

QLabel* Label(QWidget* owner, const char* text) {
    return new QLabel(QString::fromUtf8(text), owner);
}

// Rows of a label and its control; a row without a label is the control alone.
QWidget* Page(std::initializer_list<std::pair<QWidget*, QWidget*>> rows) {
    // The page starts without a parent and gets one when it is added to the tabs. Adding the
    // controls to its grid makes them children of the page, although they were created with the
    // dialog as parent.
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    int row = 0;
    for (const auto& [label, control] : rows) {
        if (label)
            grid->addWidget(label, row, 0);
        // With a label the control takes column 1; without one it starts in column 0 and spans
        // both.
        grid->addWidget(control, row, label ? 1 : 0, 1, label ? 1 : 2);
        ++row;
    }
    // The empty row after the last one takes the spare height, so a short page keeps its rows
    // together at the top.
    grid->setRowStretch(row, 1);
    return page;
}

} // namespace

// The check boxes of the editor page and the editor options they stand for.
constexpr std::pair<QCheckBox* TdlgOption::*, TEditorOption> EditorOptionBoxes[] = {
    {&TdlgOption::cbAutoIndent, eoAutoIndent},       {&TdlgOption::cbDragDropEditing, eoDragDropEditing},
    {&TdlgOption::cbDropFiles, eoDropFiles},         {&TdlgOption::cbHalfPageScroll, eoHalfPageScroll},
    {&TdlgOption::cbScrollPastEol, eoScrollPastEol}, {&TdlgOption::cbTabsToSpaces, eoTabsToSpaces},
    {&TdlgOption::cbSmartTabs, eoSmartTabs},         {&TdlgOption::cbSpcialChars, eoShowSpecialChars}};

TEdKeyBindings KeyBindingsOf(const std::vector<QAction*>& commands) {
    TEdKeyBindings keys;
    for (QAction* a : commands) {
        const QList<QKeySequence> shortcuts = a->shortcuts();
        // A command without a shortcut still gets one entry with an empty key, so that it appears
        // in the key list and can be given one. A command with two shortcuts gets two entries.
        if (shortcuts.isEmpty())
            keys.push_back({a, {}});
        for (const QKeySequence& k : shortcuts)
            keys.push_back({a, k});
    }
    return keys;
}

void ApplyKeyBindings(const std::vector<QAction*>& commands, const TEdKeyBindings& keys) {
    for (QAction* a : commands) {
        // Starts empty for each command, so one that has no entry in keys, or just an empty key,
        // loses its shortcuts. The caller therefore has to pass the complete set, as KeyBindingsOf
        // builds it.
        QList<QKeySequence> shortcuts;
        for (const TEdKeyBinding& k : keys)
            if (k.Command == a && !k.Key.isEmpty())
                shortcuts.append(k.Key);
        a->setShortcuts(shortcuts);
    }
}

// Creates the controls, lays them out on three tabs, connects the signals and only then loads the
// settings. The controls that depend on others are brought into line at the end.
TdlgOption::TdlgOption(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint), edtUndoCount(Spin(this, 0, 1000000)),
      chkAutosave(Check(this, "&Automaticky ukládat")), edtSaveSeconds(Spin(this, 1, 86400)),
      chkUndoAfterSave(Check(this, "Zpět p&o uložení ")), chkBackupFile(Check(this, "Vytváře&t záložní soubory")),
      chkOverwriteBackup(Check(this, "&Přepisovat záložní soubory")),
      chkShowCurrentLine(Check(this, "Po&dbarovat aktuální řádek:")), cboCurrentLineColor(ColorBox(this)),
      chkZavorky(Check(this, "Zvýrazňovat související závorky")), LabBracket(new QLabel("Barva pozadí", this)),
      cboBracketFG(ColorBox(this)), cboBracketBG(ColorBox(this)), edtMRUCount(Spin(this, 1, 100)),
      cbAutoIndent(Check(this, "&Automaticky zarovnávat")), cbDragDropEditing(Check(this, "DragDrop pro editace")),
      cbDropFiles(Check(this, "DragDrop pro soubory")),
      cbHalfPageScroll(Check(this, "&Rolování po půl stránkách", "Half Page Scrolll")),
      cbScrollPastEol(Check(this, "&Vstup za konec řádku", "Umožní volný pohyb kurzoru i za koncem řádku")),
      cbTabsToSpaces(Check(this, "TAB zaměnit za mezery")),
      cbSmartTabs(Check(this, "\"Chytré\" TAB", "Po Tab se zarovná se začátkem slova v minulém řádku ")),
      cbSpcialChars(Check(this, "Zobrazovat speciální znaky")), cbShowLineNumbers(Check(this, "Čí&slovat řádky")),
      cbGutterVisible(Check(this, "Zobrazovat proužek")), edtSpaces(Spin(this, 1, 64)),
      cboFontName(new QFontComboBox(this)), edtFontSize(Spin(this, 1, 200)), cboFontColor(ColorBox(this)),
      cboBackColor(ColorBox(this)), cbxGutterSize(new QComboBox(this)), KeyCmdList(new QTreeWidget(this)),
      TimerAutoSave(new QTimer(this)) {
    setObjectName("dlgOption");
    setWindowTitle(QString::fromUtf8("Nastavení editoru"));
    edtSpaces->setToolTip("How many spaces per TAB ?");
    cbxGutterSize->setEditable(true);
    for (const char* s : GutterSizes)
        cbxGutterSize->addItem(s);

    auto* tabs = new QTabWidget(this);
    // Page takes one control per row, so the spin box and its unit are wrapped in a widget of
    // their own.
    auto* seconds = new QWidget(this);
    auto* secondsRow = new QHBoxLayout(seconds);
    secondsRow->setContentsMargins(0, 0, 0, 0);
    secondsRow->addWidget(edtSaveSeconds);
    secondsRow->addWidget(new QLabel(QString::fromUtf8("vteřin"), seconds));
    tabs->addTab(Page({{Label(this, "Max. počet operací &Zpět"), edtUndoCount},
                       {nullptr, chkAutosave},
                       {nullptr, seconds},
                       {nullptr, chkUndoAfterSave},
                       {nullptr, chkBackupFile},
                       {nullptr, chkOverwriteBackup},
                       {nullptr, chkShowCurrentLine},
                       {nullptr, cboCurrentLineColor},
                       {nullptr, chkZavorky},
                       {nullptr, cboBracketFG},
                       {LabBracket, cboBracketBG},
                       {Label(this, "&Velikos historie souborů:"), edtMRUCount}}),
                 QString::fromUtf8("&Všeobecná nastavení"));
    tabs->addTab(Page({{nullptr, cbAutoIndent},
                       {nullptr, cbDragDropEditing},
                       {nullptr, cbDropFiles},
                       {nullptr, cbHalfPageScroll},
                       {nullptr, cbScrollPastEol},
                       {nullptr, cbTabsToSpaces},
                       {nullptr, edtSpaces},
                       {nullptr, cbSmartTabs},
                       {nullptr, cbSpcialChars},
                       {Label(this, "&Font:"), cboFontName},
                       {Label(this, "&Velikost:"), edtFontSize},
                       {Label(this, "Barva &textu:"), cboFontColor},
                       {Label(this, "&Barva pozadí:"), cboBackColor},
                       {nullptr, cbGutterVisible},
                       {nullptr, cbShowLineNumbers},
                       {Label(this, "Šířka proužku:"), cbxGutterSize}}),
                 QString::fromUtf8("Vlastnosti &editoru"));
    KeyCmdList->setHeaderLabels({QString::fromUtf8("Příkaz"), QString::fromUtf8("Klávesová zkratka")});
    KeyCmdList->setRootIsDecorated(false);
    KeyCmdList->setSelectionBehavior(QAbstractItemView::SelectRows);
    KeyCmdList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The tree sorts rows by command name as they are added, so a row number says nothing about
    // the position in edtCode.
    KeyCmdList->setSortingEnabled(true);
    KeyCmdList->sortByColumn(0, Qt::AscendingOrder);
    auto* btnKeyEdit = new QPushButton(QString::fromUtf8("&Editovat"), this);
    connect(btnKeyEdit, &QPushButton::clicked, this, [this] { btnKeyEditClick(); });
    auto* keyPage = new QWidget;
    auto* keyLayout = new QVBoxLayout(keyPage);
    keyLayout->addWidget(KeyCmdList);
    keyLayout->addWidget(btnKeyEdit, 0, Qt::AlignRight);
    tabs->addTab(keyPage, QString::fromUtf8("&Horké klávesy"));

    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QString::fromUtf8("&OK"), QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton(QString::fromUtf8("&Cancel"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // toggled also fires when a box is set from code, so loading a file or reading the editor
    // updates the dependent controls too.
    for (QCheckBox* c : {cbTabsToSpaces, chkBackupFile, chkShowCurrentLine, chkZavorky})
        connect(c, &QCheckBox::toggled, this, [this] { ZavisleVolby(); });
    connect(chkAutosave, &QCheckBox::toggled, this, [this] { chkAutosaveClick(); });
    // clicked, unlike toggled, fires for the user's action and not for setChecked; the click
    // restarts the autosave interval.
    connect(chkUndoAfterSave, &QCheckBox::clicked, this, [this] { chkAutosaveClick(); });
    // A new interval counts from the moment of the change.
    connect(edtSaveSeconds, &QSpinBox::valueChanged, this, [this] { chkAutosaveClick(); });
    connect(TimerAutoSave, &QTimer::timeout, this, [this] { TimerAutoSaveTimer(); });

    // Setting a control to the value it already has emits no signal, so the two calls after the
    // loading are needed to bring the enabled states and the timer in line with the boxes.
    NactiNastaveni();
    ZavisleVolby();
    chkAutosaveClick();
}

// Saves the state of the controls even if the dialog was never shown. The child controls still
// exist here, as the base class deletes them after this body.
TdlgOption::~TdlgOption() {
    UlozNastaveni();
}

QColor TdlgOption::Color(const QComboBox* combo) {
    // Relies on the QColor stored by AddColor. A box without a current item would give an invalid
    // colour.
    return combo->currentData().value<QColor>();
}

void TdlgOption::NactiNastaveni() {
    // file owns the object that ini refers to, so it has to stay in scope to the end. When it is
    // null, none takes its place and the reads below need no check of their own.
    std::unique_ptr<platform::TMemIniFile> file = OtevriNastaveni();
    const platform::TMemIniFile none("");
    const platform::TMemIniFile& ini = file ? *file : none;
    edtUndoCount->setValue(ini.ReadInteger(Editor, "MaxUndo", 1024));
    // This may start the timer with the interval still in the box; loading another interval on the
    // next line restarts it.
    chkAutosave->setChecked(ini.ReadBool(Editor, "AutoSave", false));
    edtSaveSeconds->setValue(ini.ReadInteger(Editor, "AutoSaveInterval", 60));
    chkUndoAfterSave->setChecked(ini.ReadBool(Editor, "UndoAfterSaved", false));
    chkBackupFile->setChecked(ini.ReadBool(Editor, "AutoBackup", true));
    chkOverwriteBackup->setChecked(ini.ReadBool(Editor, "OverwriteBackup", true));
    chkShowCurrentLine->setChecked(ini.ReadBool(Editor, "ShowCurrentLine", true));
    SetColor(cboCurrentLineColor, ReadColor(ini, "CurrentLineColor", 0x00FFFF));
    chkZavorky->setChecked(ini.ReadBool(Editor, "ShowBracket", true));
    SetColor(cboBracketFG, ReadColor(ini, "BracketFGColor", 0x0000FF));
    SetColor(cboBracketBG, ReadColor(ini, "BracketBGColor", 0xC0C0C0));
    cbAutoIndent->setChecked(ini.ReadBool(Editor, "AutoIndent", true));
    cbDragDropEditing->setChecked(ini.ReadBool(Editor, "DragDropEditing", true));
    cbDropFiles->setChecked(ini.ReadBool(Editor, "DropFiles", true));
    cbHalfPageScroll->setChecked(ini.ReadBool(Editor, "HalfPageScroll", false));
    cbScrollPastEol->setChecked(ini.ReadBool(Editor, "ScrollPastEol", true));
    cbTabsToSpaces->setChecked(ini.ReadBool(Editor, "TabsToSpaces", true));
    edtSpaces->setValue(ini.ReadInteger(Editor, "TabSpaces", 2));
    cbSmartTabs->setChecked(ini.ReadBool(Editor, "SmartTabs", true));
    cbSpcialChars->setChecked(ini.ReadBool(Editor, "ShowSpecChars", false));
    // The name as stored, also of a font this desktop lacks (Qt then draws a similar one).
    cboFontName->setEditable(true);
    cboFontName->setCurrentText(QString::fromStdString(ini.ReadString(Editor, "FontName", "Courier New")));
    edtFontSize->setValue(ini.ReadInteger(Editor, "FontSize", 9));
    SetColor(cboFontColor, ReadColor(ini, "FontColor", 0x000000));
    SetColor(cboBackColor, ReadColor(ini, "BackColor", 0xFFFFFF));
    cbShowLineNumbers->setChecked(ini.ReadBool(Gutter, "ShowLineNumbers", false));
    // Goes through GutterSizeOf so that the box shows a plain number: a stored "00" appears as "0"
    // and an unreadable text as "30".
    cbxGutterSize->setCurrentText(
        QString::number(GutterSizeOf(QString::fromStdString(ini.ReadString(Gutter, "GutterSize", "30")))));
    // The visibility has no key of its own and follows from the width. The comparison with "0"
    // works because the text was normalised just above.
    cbGutterVisible->setChecked(cbxGutterSize->currentText() != "0");
    // Not read from the file; GetCurrentSettings replaces it with MruOpenMax when the dialog is
    // shown with an editor.
    edtMRUCount->setValue(10);
}

// Writes the controls over their keys in a freshly opened ini and leaves its other sections as
// they were read. The keys have to match those in NactiNastaveni.
void TdlgOption::UlozNastaveni() {
    std::unique_ptr<platform::TMemIniFile> file = OtevriNastaveni();
    if (!file)
        return;
    platform::TMemIniFile& ini = *file;
    // Stores a colour in the text form of ColorToString, which ReadColor turns back with
    // StringToColor.
    const auto color = [&](const char* key, const QComboBox* box) {
        ini.WriteString(Editor, key, ColorToString(FromQt(Color(box))));
    };
    ini.WriteInteger(Editor, "MaxUndo", edtUndoCount->value());
    ini.WriteBool(Editor, "AutoSave", chkAutosave->isChecked());
    ini.WriteInteger(Editor, "AutoSaveInterval", edtSaveSeconds->value());
    ini.WriteBool(Editor, "UndoAfterSaved", chkUndoAfterSave->isChecked());
    ini.WriteBool(Editor, "AutoBackup", chkBackupFile->isChecked());
    ini.WriteBool(Editor, "OverwriteBackup", chkOverwriteBackup->isChecked());
    ini.WriteBool(Editor, "ShowCurrentLine", chkShowCurrentLine->isChecked());
    color("CurrentLineColor", cboCurrentLineColor);
    ini.WriteBool(Editor, "ShowBracket", chkZavorky->isChecked());
    color("BracketFGColor", cboBracketFG);
    color("BracketBGColor", cboBracketBG);
    ini.WriteBool(Editor, "AutoIndent", cbAutoIndent->isChecked());
    ini.WriteBool(Editor, "DragDropEditing", cbDragDropEditing->isChecked());
    ini.WriteBool(Editor, "DropFiles", cbDropFiles->isChecked());
    ini.WriteBool(Editor, "HalfPageScroll", cbHalfPageScroll->isChecked());
    ini.WriteBool(Editor, "ScrollPastEol", cbScrollPastEol->isChecked());
    ini.WriteBool(Editor, "TabsToSpaces", cbTabsToSpaces->isChecked());
    ini.WriteInteger(Editor, "TabSpaces", edtSpaces->value());
    ini.WriteBool(Editor, "SmartTabs", cbSmartTabs->isChecked());
    ini.WriteBool(Editor, "ShowSpecChars", cbSpcialChars->isChecked());
    ini.WriteString(Editor, "FontName", cboFontName->currentText().toStdString());
    ini.WriteInteger(Editor, "FontSize", edtFontSize->value());
    color("FontColor", cboFontColor);
    color("BackColor", cboBackColor);
    ini.WriteBool(Gutter, "ShowLineNumbers", cbShowLineNumbers->isChecked());
    // Stored as typed apart from outer blanks; the check for a valid number happens on loading,
    // where "abc" becomes 30.
    ini.WriteString(Gutter, "GutterSize", cbxGutterSize->currentText().trimmed().toStdString());
    try {
        // The writes above change the object in memory; this call is what puts them on disk.
        ini.UpdateFile();
    } catch (const std::exception&) {
        // The options stay in force for this run; a settings file that cannot be written is not an
        // error of the editor.
    }
}

// Changes just the enabled states. A disabled control keeps its value, which is still saved, so
// ticking the main box again brings the earlier choice back.
void TdlgOption::ZavisleVolby() {
    edtSpaces->setEnabled(cbTabsToSpaces->isChecked());
    chkOverwriteBackup->setEnabled(chkBackupFile->isChecked());
    cboCurrentLineColor->setEnabled(chkShowCurrentLine->isChecked());
    // The element type is spelled out because the list mixes combo boxes and a label, from which
    // no common type could be deduced.
    for (QWidget* c : std::initializer_list<QWidget*>{cboBracketFG, cboBracketBG, LabBracket})
        c->setEnabled(chkZavorky->isChecked());
}

void TdlgOption::chkAutosaveClick() {
    // Stopped first in any case, so unticking ends autosaving and another change begins a full new
    // interval.
    TimerAutoSave->stop();
    edtSaveSeconds->setEnabled(chkAutosave->isChecked());
    if (chkAutosave->isChecked()) {
        // Seconds to milliseconds: the largest value, 86400, gives 86,400,000 and still fits a
        // 32-bit int.
        TimerAutoSave->setInterval(edtSaveSeconds->value() * 1000);
        TimerAutoSave->start();
    }
}

// One autosave attempt. It needs an attached editor with modified text, a file name and a
// ZapisBezZalohy that is set; the pointers are tested before they are followed. After a failed
// write the text stays modified, so the next timeout tries again.
void TdlgOption::TimerAutoSaveTimer() {
    // While a question or a file dialog is open (the save question among them) the text is left alone:
    // writing it then would put it into the file even when the answer is not to save.
    if (!FEdSt || !FEdSt->FEditor || !FEdSt->FEditor->Modified() || FEdSt->FileName.empty() ||
        !FEdSt->ZapisBezZalohy || QApplication::activeModalWidget())
        return;
    // A write that failed leaves the text modified, so that the user's own save tells why.
    if (FEdSt->ZapisBezZalohy())
        FEdSt->FEditor->SetModified(false);
}

// Hands the accepted values to FEdSt, also when it has no editor at the moment; the editor's own
// options follow only if there is one.
void TdlgOption::ApplyCurrentSettings() {
    if (!FEdSt)
        return;
    FEdSt->CheckBracket = chkZavorky->isChecked();
    FEdSt->FBracketFG = Color(cboBracketFG);
    FEdSt->FBracketBG = Color(cboBracketBG);
    FEdSt->MruOpenMax = edtMRUCount->value();
    if (FEdSt->FEditor)
        AssignOptions(*FEdSt->FEditor);
}

// Carries the controls over to the given editor, which need not be the one attached to FEdSt.
void TdlgOption::AssignOptions(TTextEditor& editor) {
    editor.SetMaxUndo(edtUndoCount->value());
    QFont font(cboFontName->currentText());
    font.setPointSize(edtFontSize->value());
    editor.SetEditorFont(font);
    editor.SetColors(Color(cboFontColor), Color(cboBackColor));
    // The commands belong to FEdSt, so the shortcuts are set just for its own editor. edtCode has
    // to be filled by then, which showing the dialog does, because ApplyKeyBindings clears
    // commands that have no entry.
    if (FEdSt && &editor == FEdSt->FEditor)
        ApplyKeyBindings(FEdSt->Commands, edtCode);
    // Starts from the options the editor has and changes the bits listed in EditorOptionBoxes;
    // other bits pass through untouched.
    TEditorOptions o = editor.Options();
    for (const auto& [box, option] : EditorOptionBoxes)
        o = (this->*box)->isChecked() ? o | option : o & ~option;
    editor.SetOptions(o);
    // With the box unticked the editor keeps the tab width it has.
    if (cbTabsToSpaces->isChecked())
        editor.SetTabWidth(edtSpaces->value());
    // A hidden strip is a width of 0; the line number setting of the editor then stays as it was.
    if (cbGutterVisible->isChecked()) {
        editor.SetShowLineNumbers(cbShowLineNumbers->isChecked());
        editor.SetGutterWidth(GutterSizeOf(cbxGutterSize->currentText()));
    } else
        editor.SetGutterWidth(0);
}

// The opposite direction of ApplyCurrentSettings. Without an editor the controls keep what the
// file gave them. The autosave, backup, current line and tab width controls are not read back from
// the editor and also keep their values.
void TdlgOption::GetCurrentSettings() {
    if (!FEdSt || !FEdSt->FEditor)
        return;
    TTextEditor& e = *FEdSt->FEditor;
    edtMRUCount->setValue(FEdSt->MruOpenMax);
    chkZavorky->setChecked(FEdSt->CheckBracket);
    SetColor(cboBracketFG, FEdSt->FBracketFG);
    SetColor(cboBracketBG, FEdSt->FBracketBG);
    // Taken from the actions themselves, so key changes that were edited but not confirmed with OK
    // are dropped at the next showing.
    edtCode = KeyBindingsOf(FEdSt->Commands);
    NaplnSeznamKlaves();
    edtUndoCount->setValue(e.MaxUndo());
    SetColor(cboBackColor, e.BackColor());
    SetColor(cboFontColor, e.FontColor());
    cboFontName->setCurrentText(e.EditorFont().family());
    edtFontSize->setValue(e.EditorFont().pointSize());
    const TEditorOptions o = e.Options();
    for (const auto& [box, option] : EditorOptionBoxes)
        (this->*box)->setChecked(o & option);
    cbGutterVisible->setChecked(e.GutterWidth() > 0);
    cbShowLineNumbers->setChecked(e.ShowLineNumbers());
    // For a hidden strip the box keeps its last width, so ticking the strip again offers that
    // width and not 0.
    if (e.GutterWidth() > 0)
        cbxGutterSize->setCurrentText(QString::number(e.GutterWidth()));
}

void TdlgOption::NaplnSeznamKlaves() {
    // The tree owns its rows, so clear deletes them. The list is rebuilt with one row per binding,
    // and a command with two keys appears twice.
    KeyCmdList->clear();
    for (const TEdKeyBinding& k : edtCode)
        new QTreeWidgetItem(KeyCmdList, {KeyCommandName(k.Command), KeyText(k.Key)});
}

void TdlgOption::btnKeyEditClick() {
    // A copy is edited, so a cancelled key dialog leaves edtCode alone. Confirmed keys change just
    // edtCode and the list; the actions get them once this dialog is accepted.
    TEdKeyBindings keys = edtCode;
    if (!EditKeyBindings(this, keys, FEdSt ? FEdSt->DefaultKeys : TEdKeyBindings{}))
        return;
    edtCode = std::move(keys);
    NaplnSeznamKlaves();
}

void TdlgOption::showEvent(QShowEvent* e) {
    // Done before the base class call so that the dialog appears with the editor's present values.
    GetCurrentSettings();
    QDialog::showEvent(e);
}

// QDialog sends both accept and reject through here, so the settings file is written with either
// result, while the editor is changed only on Accepted. The base class call comes last because it
// hides the dialog and emits the result signals; their receivers then find the editor already
// updated.
void TdlgOption::done(int result) {
    UlozNastaveni();
    if (result == Accepted)
        ApplyCurrentSettings();
    QDialog::done(result);
}

} // namespace tarvo
