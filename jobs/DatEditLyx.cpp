/*
 * Runs a plain-text editor window around one editor widget and one current file. Opening, closing
 * and leaving go through DotazUlozit, which asks about unsaved changes and then empties the text,
 * before Otevri loads the next one. The decoded file, with its encoding and line breaks, stays in
 * FSoubor and is refreshed from the editor just before a write. EditorBusy silences the editor's
 * callbacks while the text or the window is rebuilt; PisStatus and ActionListUpdate bring panels
 * and commands up to date. Printing advances by a page per timer tick, so the window keeps
 * responding.
 */
#include "jobs/DatEditLyx.h"

#include "foundation/DSysUtil_Files.h" // IniFileNameN
#include "foundation/qt/QtFilter.h"
#include "foundation/qt/QtForms.h" // ReadWindowPlacement
#include "foundation/qt/QtLoops.h"
#include "jobs/EdDialogs.h"
#include "jobs/EdDocumentBuffer.h"
#include "jobs/EdHighlighters.h"
#include "jobs/FrDatEdi.h"
#include "jobs/TextEditor.h"
#include "platform/Exception.h"
#include "platform/Files.h"
#include "platform/Format.h"
#include "platform/IniFile.h"
#include "platform/Path.h"
#include "platform/Print.h"
#include "platform/qtprint/QtPrinter.h" // NewJobPrinter

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDate>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QPainter>
#include <QStatusBar>
#include <QToolBar>
#include <QStatusTipEvent>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <cmath>
#include <exception>
#include <sstream>
#include <utility>

namespace tarvo {
namespace {

constexpr const char* EditLyxSekce = "FEditLyx";
constexpr const char* OtevritFiltr =
    "Textové soubory|*.txt;*.asc;*.zap;*.pre;*.sou;*.dta;*.kod|Všechny soubory|*.*|";
constexpr const char* BezNazvu = "BEZNAZVU";

// A line's own break, kept with its block so that it moves with the line as lines are added and
// removed (the block's state is the highlighter's).
struct TZlom : QTextBlockUserData {
    explicit TZlom(std::string b) : Break(std::move(b)) {}
    std::string Break;
};

// Gives the blocks their breaks in order and stops at the shorter of the two lists. A block takes
// ownership of its user data and deletes what it held before, so nothing is freed here. Run it
// after SetText, since the data hangs on the blocks of the text being shown.
void PriradZlomy(QTextDocument& d, const std::vector<std::string>& breaks) {
    size_t i = 0;
    for (QTextBlock b = d.begin(); b.isValid() && i < breaks.size(); b = b.next(), ++i)
        b.setUserData(new TZlom(breaks[i]));
}

// Each line's break; a line added since takes the file's first one.
std::vector<std::string> ZlomyRadku(const QTextDocument& d, const std::string& first) {
    // One entry per block: a line typed between a CRLF line and an LF line, with CRLF as the first
    // break, gives CRLF, CRLF, LF.
    std::vector<std::string> breaks;
    for (QTextBlock b = d.begin(); b.isValid(); b = b.next()) {
        const auto* z = dynamic_cast<const TZlom*>(b.userData());
        breaks.push_back(z ? z->Break : first);
    }
    return breaks;
}

} // namespace

// The order of the steps matters. The commands come first because menus, toolbar and popup are
// filled from them. The options dialog follows the popup, so that the bookmark keys are in its
// command list. The emptying of the text comes late because it uses the highlighters, the title
// and the panels.
TFEditLyx::TFEditLyx(QWidget* parent) : QMainWindow(parent), Editor1(new TTextEditor(this)) {
    setObjectName("FEditLyx");
    setCentralWidget(Editor1);
    Editor1->SetOptions(eoAltSetsColumnMode | eoAutoIndent | eoDragDropEditing | eoGroupUndo | eoScrollPastEol |
                        eoShowScrollHint | eoSmartTabDelete | eoSmartTabs | eoTabsToSpaces | eoTrimTrailingSpaces);
    Ed_SynSt.FEditor = Editor1;
    fHighlighters = SeznamZvyraznovacu();
    FFiltr = OtevritFiltr + FiltrZvyraznovacu(fHighlighters);
    Editor1->OnPaintTransient = [this](QPainter& p) { Editor1PaintTransient(p); };

    VytvorAkce();
    VytvorTiskovyStav();
    VytvorNabidky();
    VytvorStavovyRadek();
    VytvorPopup();
    Editor1->OnGutterPress = [this](int x, int y) { GutterPress(x, y); };
    // The checks set here do not move the bars by themselves: these commands act on triggered,
    // which setChecked does not emit. ActionListUpdate shows or hides the bars, and ZacatekPrace
    // applies the stay-on-top check.
    ReadWindowPlacement(*this, EditLyxSekce, {fpState, fpSize, fpLocation}, [this](const platform::TMemIniFile& ini) {
        ViewStatusbar->setChecked(ini.ReadBool(EditLyxSekce, "ViewStatusbar", true));
        ViewToolbar->setChecked(ini.ReadBool(EditLyxSekce, "ViewToolbar", true));
        StayOnTop->setChecked(ini.ReadBool(EditLyxSekce, "StayOnTop", false));
        // Blank entries are skipped and the list stops at MruLimit, so "a.txt, ,b.txt" gives two
        // names.
        for (const QString& f : QString::fromStdString(ini.ReadString(EditLyxSekce, "MruOpen", "")).split(u','))
            if (!f.trimmed().isEmpty() && int(MruOpen.size()) < MruLimit)
                MruOpen.push_back(f.trimmed().toStdString());
    });
    NaplnHistorii();
    // Opened after the drop has returned: its questions and messages do not run inside the drag.
    Editor1->OnDropFiles = [this](const std::vector<std::string>& files) {
        QMetaObject::invokeMethod(this, [this, f = files.front()] { OtevriSoubor(f); }, Qt::QueuedConnection);
    };

    VytvorVolby();
    NastavAktualniRadek();
    VyprazdniEditor();
    ActionListUpdate();
}

void TFEditLyx::VytvorAkce() {
    FileNew = Akce("FileNew", "&Nový", "Nový soubor", "Ctrl+N");
    FileOpen = Akce("FileOpen", "&Otevřít...", "Otevřít", "Ctrl+O");
    FileSave = Akce("FileSave", "&Uložit", "Uložit", "Ctrl+S");
    FileSaveAs = Akce("FileSaveAs", "Ul&ožit jako...", "Uložit jako", "");
    FileClose = Akce("FileClose", "&Zavřít", "Uzavřít", "Ctrl+F4");
    Print = Akce("Print", "&Tisk", "Tisk", "Ctrl+P");
    PrintPreview = Akce("PrintPreview", "Ná&hled tisku", "Náhled tisku", "");
    PrintSetup = Akce("PrintSetup", "Nastavení Ti&skarny", "Nastavení tiskárny", "");
    Quit = Akce("Quit", "Kone&c", "Konec", "");
    EditUndo = Akce("EditUndo", "&Zpět", "Zpět", "Ctrl+Z");
    EditRedo = Akce("EditRedo", "&Odvolat zpět", "Odvolat zpět", "Ctrl+Shift+Z");
    EditCut = Akce("EditCut", "Vy&jmout", "Vyjmout", "Ctrl+X");
    EditCopy = Akce("EditCopy", "&Kopírovat", "Kopírovat", "Ctrl+C");
    EditPaste = Akce("EditPaste", "&Vložit", "Vložit", "Ctrl+V");
    EditSelectAll = Akce("EditSelectAll", "Vybrat &vše", "Vybrat vše", "Ctrl+A");
    EditFind = Akce("EditFind", "&Hledat...", "Hledat", "Ctrl+F");
    EditFindNext = Akce("EditFindNext", "Hladat &další", "Hledat další", "F3");
    EditReplace = Akce("EditReplace", "&Nahradit...", "Nahradit", "Ctrl+R");
    EditGotoLine = Akce("EditGotoLine", "&Skoč na řádek", "Skok na řádek", "Ctrl+G");
    NormalSelection = Akce("NormalSelection", "&Normální bloky", "Normální bloky", "Alt+N");
    LineSelection = Akce("LineSelection", "&Řádkové bloky", "Řádkové bloky", "Alt+L");
    ColumnSelection = Akce("ColumnSelection", "&Sloupcové bloky", "Sloupcové bloky", "Alt+C");
    mmFillBlock = Akce("mmFillBlock", "        Vyplň blok", "", "Ctrl+I");
    const std::pair<QAction*, TSelectionMode> modes[] = {{NormalSelection, TSelectionMode::smNormal},
                                                         {LineSelection, TSelectionMode::smLine},
                                                         {ColumnSelection, TSelectionMode::smColumn}};
    for (const auto& [a, mode] : modes) {
        a->setCheckable(true);
        // The mode is copied into the lambda, as the array ends with this method while the
        // connection lives on.
        connect(a, &QAction::triggered, this, [this, m = mode] { NastavRezim(m); });
    }
    connect(mmFillBlock, &QAction::triggered, this, [this] { VyplnBlok(); });
    SetOptions = Akce("SetOptions", "&Nastavení editoru", "Nastavení editoru", "");
    connect(SetOptions, &QAction::triggered, this, [this] { SetOptionsClick(); });
    EditReadOnly = Akce("EditReadOnly", "&Pouze číst", "Pouze číst", "");
    ShowLineNo = Akce("ShowLineNo", "Čí&sla řádků", "Zobrazit čísla řádků", "Ctrl+L");
    ViewToolbar = Akce("ViewToolbar", "&Hlavní panel nástrojů", "Zobrazit hlavní panel", "");
    ViewStatusbar = Akce("ViewStatusbar", "&Statvový řádek", "Zobrazit stavový panel", "");
    StayOnTop = Akce("StayOnTop", "&Vždy nahoře", "Vždy nahoře", "");
    for (QAction* a : {EditReadOnly, ShowLineNo, ViewToolbar, ViewStatusbar, StayOnTop})
        a->setCheckable(true);
    ViewToolbar->setChecked(true);
    ViewStatusbar->setChecked(true);
    // Connected to toggled, which setChecked emits too, so the editor follows the check however it
    // is changed. The commands below use triggered and answer the user alone.
    connect(EditReadOnly, &QAction::toggled, this, [this](bool on) { Editor1->SetReadOnly(on); });
    // The command and the options dialog's check box show one setting, so both are set. The dialog
    // is made later, in VytvorVolby, but before a user can trigger this.
    connect(ShowLineNo, &QAction::triggered, this, [this](bool on) {
        FOptions->cbShowLineNumbers->setChecked(on);
        Editor1->SetShowLineNumbers(on);
    });
    connect(ViewToolbar, &QAction::triggered, this, [this](bool on) { ToolBar->setVisible(on); });
    connect(ViewStatusbar, &QAction::triggered, this, [this](bool on) { statusBar()->setVisible(on); });
    connect(StayOnTop, &QAction::triggered, this, [this] { NastavNahore(); });

    connect(FileNew, &QAction::triggered, this, [this] { OpenFile(""); });
    connect(FileOpen, &QAction::triggered, this, [this] {
        if (DotazUlozit() == TOdpoved::Cancel)
            return;
        if (const std::string name = EdDialogs().OpenFileName(FFiltr); !name.empty())
            OtevriSoubor(name); // the text is emptied: nothing more is asked
    });
    connect(FileSave, &QAction::triggered, this, [this] { UlozSoubor(); });
    connect(FileSaveAs, &QAction::triggered, this, [this] { UlozJako(); });
    connect(FileClose, &QAction::triggered, this, [this] {
        // Otevri rather than OpenFile, since the question has just been asked.
        if (DotazUlozit() != TOdpoved::Cancel)
            Otevri("");
    });
    connect(Quit, &QAction::triggered, this, &QWidget::close);
    connect(Print, &QAction::triggered, this, [this] { Tisk(); });
    connect(PrintPreview, &QAction::triggered, this, [this] { NahledTisku(); });
    connect(PrintSetup, &QAction::triggered, this, [this] {
        if (OnPrintSetup)
            OnPrintSetup();
    });
    // Stays off until SetOnPrintSetup supplies something to call.
    PrintSetup->setEnabled(false);
    connect(EditUndo, &QAction::triggered, this, [this] { Editor1->Undo(); });
    connect(EditRedo, &QAction::triggered, this, [this] { Editor1->Redo(); });
    connect(EditCut, &QAction::triggered, this, [this] { Editor1->CutToClipboard(); });
    connect(EditCopy, &QAction::triggered, this, [this] { Editor1->CopyToClipboard(); });
    connect(EditPaste, &QAction::triggered, this, [this] { Editor1->PasteFromClipboard(); });
    connect(EditSelectAll, &QAction::triggered, this, [this] { Editor1->SelectAll(); });
    connect(EditFind, &QAction::triggered, this, [this] { Hledej(false); });
    connect(EditReplace, &QAction::triggered, this, [this] { Hledej(true); });
    connect(EditFindNext, &QAction::triggered, this, [this] { HledejDalsi(); });
    connect(EditGotoLine, &QAction::triggered, this, [this] { GotoLineAsked(*Editor1); });
}

// Tisk starts the timer with interval 0, which prints one page per pass of the event loop, so the
// button and Esc are handled between pages. Both lead to KonecTisku, which may be called with no
// print running.
void TFEditLyx::VytvorTiskovyStav() {
    FTiskTimer = new QTimer(this);
    connect(FTiskTimer, &QTimer::timeout, this, [this] { TiskKrok(); });
    PrintStatus = new QDialog(this, Qt::Dialog);
    PrintStatus->setWindowTitle(QString::fromUtf8("Tisk"));
    PrintStatusText = new QLabel(QString::fromUtf8("Strana: "), PrintStatus);
    auto* zrusit = new QPushButton(QString::fromUtf8("Zrušit"), PrintStatus);
    auto* statusLayout = new QVBoxLayout(PrintStatus);
    statusLayout->addWidget(PrintStatusText);
    statusLayout->addWidget(zrusit, 0, Qt::AlignHCenter);
    connect(zrusit, &QPushButton::clicked, this, [this] { KonecTisku(); });
    connect(PrintStatus, &QDialog::rejected, this, [this] { KonecTisku(); }); // Esc or its close
}

void TFEditLyx::VytvorNabidky() {
    // Made before the constructor calls NaplnHistorii, which clears and refills it.
    mnHistorie = new QMenu(QString::fromUtf8("&Historie souborů"), this);
    QMenu* soubor = menuBar()->addMenu(QString::fromUtf8("&Soubor"));
    soubor->addActions({FileNew, FileOpen});
    soubor->addMenu(mnHistorie);
    for (QAction* a : {FileSave, FileSaveAs, FileClose, Print, PrintPreview, PrintSetup, Quit})
        soubor->addAction(a);
    QMenu* upravy = menuBar()->addMenu(QString::fromUtf8("Úpra&vy"));
    for (QAction* a : {EditUndo, EditRedo, EditCut, EditCopy, EditPaste, EditFind, EditFindNext, EditReplace,
                       EditGotoLine, EditSelectAll, NormalSelection, LineSelection, ColumnSelection, mmFillBlock,
                       EditReadOnly})
        upravy->addAction(a);
    QMenu* nastaveni = menuBar()->addMenu(QString::fromUtf8("&Nastavení"));
    nastaveni->addActions({ViewToolbar, ViewStatusbar, SetOptions, ShowLineNo, StayOnTop});
    ToolBar = addToolBar(QString::fromUtf8("Hlavní panel nástrojů"));
    ToolBar->setObjectName("ToolBar");
    setContextMenuPolicy(Qt::PreventContextMenu); // the toolbar is switched by its command alone
    ToolBar->addActions({FileNew, FileOpen, FileSave, PrintPreview, EditUndo, EditRedo, EditCut, EditCopy, EditPaste,
                         EditFind, EditReplace, LineSelection, NormalSelection, ColumnSelection, ShowLineNo, StayOnTop,
                         SetOptions, Quit});
}

void TFEditLyx::VytvorStavovyRadek() {
    // One width per panel, in panel order: caret, modified mark, line count, insert mode,
    // selection mode, date and status tip. A new panel needs an entry here as well.
    const int widths[] = {68, 42, 60, 50, 50, 80, 50};
    for (size_t i = 0; i < StatusPanels.size(); ++i) {
        StatusPanels[i] = new QLabel(this);
        StatusPanels[i]->setMinimumWidth(widths[i]);
        // Permanent, so that a status tip does not hide them: tips go into the last panel.
        statusBar()->addPermanentWidget(StatusPanels[i], i + 1 == StatusPanels.size() ? 1 : 0);
    }
    Editor1->OnStatusChange = [this](TStatusChanges ch) {
        // Otevri sets EditorBusy while it swaps the text, and refreshes the panels and commands
        // itself at the end.
        if (!EditorBusy) {
            if (ch & (scCaretX | scCaretY | scSelection | scText))
                Editor1->TextArea()->update(); // the bracket pair moves with the caret
            PisStatus();
            ActionListUpdate();
        }
    };
}

// The options dialog over the window's state and commands, applied to the editor at once.
void TFEditLyx::VytvorVolby() {
    // Akce and VytvorPopup put the commands into the window's own action list, from which they are
    // collected here; a command added to the window after this point would not be in the dialog's
    // list.
    for (QAction* a : actions())
        if (!a->text().isEmpty())
            Ed_SynSt.Commands.push_back(a);
    // Read before the dialog's settings are applied, so that it holds the shortcuts given in the
    // code.
    Ed_SynSt.DefaultKeys = KeyBindingsOf(Ed_SynSt.Commands);
    // Writes the text under its current name with no backup options and reports a failure as false
    // instead of throwing. The text is taken over from the editor first, else the last loaded or
    // saved state would be written.
    Ed_SynSt.ZapisBezZalohy = [this] {
        PrevezmiText();
        try {
            UlozTextSoubor(Ed_SynSt.FileName, FSoubor, {});
        } catch (const std::exception&) {
            return false;
        }
        return true;
    };
    FOptions = new TdlgOption(this);
    FOptions->FEdSt = &Ed_SynSt;
    FOptions->edtCode = Ed_SynSt.DefaultKeys;
    FOptions->ApplyCurrentSettings();
}

// Status tips go to the last panel, and returning true stops QMainWindow from showing them as a
// temporary message. The empty tip sent when the pointer leaves a command clears the panel.
bool TFEditLyx::event(QEvent* e) {
    if (e->type() == QEvent::StatusTip) {
        StatusPanels[6]->setText(static_cast<QStatusTipEvent*>(e)->tip());
        return true;
    }
    return QMainWindow::event(e);
}

// A job and its painter, from the first page asked to the last.
struct TFEditLyx::TTiskBezi {
    std::unique_ptr<platform::TQtPrinterDevice> Device;
    std::unique_ptr<platform::TPrintJob> Job; // goes before its device
    // The next page to print and the last one. Page above To means that the whole range is
    // printed, which is how KonecTisku tells an end from a cancel.
    int Page = 1, To = 1;
};

// Defined here because deleting the running print needs the complete TTiskBezi.
TFEditLyx::~TFEditLyx() = default;

// An empty function switches the command off again.
void TFEditLyx::SetOnPrintSetup(std::function<void()> setup) {
    OnPrintSetup = std::move(setup);
    PrintSetup->setEnabled(bool(OnPrintSetup));
}

// Copies title, font and lines into the print object, so that edits made while pages are being
// printed do not reach them.
void TFEditLyx::PripravTisk() {
    SynEditPrint.Title = QString::fromStdString(
        Ed_SynSt.FileName.empty() ? std::string(BezNazvu) : platform::ExtractFileName(Ed_SynSt.FileName));
    SynEditPrint.Font = Editor1->EditorFont();
    SynEditPrint.Lines = QString::fromStdString(Editor1->Text()).split(u'\n');
}

// Through the program's print job: its pages are put aside until the end, so that a cancel or a
// failure reaches no printer and leaves no file.
void TFEditLyx::Tisk() {
    if (FTisk)
        return; // one print at a time
    PripravTisk();
    std::unique_ptr<QPrinter> printer = platform::NewJobPrinter();
    const int pages = SynEditPrint.PageCount(*printer);
    int from = 1, to = 0;
    if (!EdDialogs().PrintDialog(*printer, pages, from, to))
        return;
    const int now = SynEditPrint.PageCount(*printer); // the dialog may have chosen another paper
    auto tisk = std::make_unique<TTiskBezi>();
    // A last page of 0 or less means up to the end, and both values are clamped to the pages there
    // are: with 5 pages, 3 and 0 give 3 to 5, while 4 and 2 give page 4 alone. std::clamp needs at
    // least one page here.
    tisk->Page = std::clamp(from, 1, now);
    tisk->To = to <= 0 ? now : std::clamp(to, tisk->Page, now);
    // Read while the printer is still held here; the next line hands it over to the device.
    const int dpi = printer->resolution();
    tisk->Device = std::make_unique<platform::TQtPrinterDevice>(std::move(printer), dpi);
    tisk->Job = tisk->Device->BeginJob(SynEditPrint.Title.toStdString());
    // FTisk is still empty at this point, so a print that could not begin does not block the next
    // one.
    if (!tisk->Job) {
        EdDialogs().ShowMessageCentred("Tisk se nezdařil");
        return;
    }
    FTisk = std::move(tisk);
    PrintStatusText->setText(QString::fromUtf8("Strana: %1").arg(FTisk->Page));
    PrintStatus->show();
    FTiskTimer->start(0);
    ActionListUpdate();
}

// Prints one page and returns whether the print goes on. For pages 2 to 3 the first call prints 2,
// raises Page to 3 and opens a new page, the second prints 3 and raises Page to 4, and the third
// finds 4 above 3 and ends the job.
bool TFEditLyx::TiskKrok() {
    if (!FTisk)
        return false;
    if (FTisk->Page > FTisk->To) {
        KonecTisku();
        return false;
    }
    PrintStatusText->setText(QString::fromUtf8("Strana: %1").arg(FTisk->Page));
    try {
        SynEditPrint.PrintPage(FTisk->Job->Painter(), FTisk->Page);
        // A new page is opened just when another one follows, so no blank sheet ends the job. When
        // PrintPage or NewPage fails, Page is still not above To, and KonecTisku therefore aborts.
        if (++FTisk->Page <= FTisk->To && !FTisk->Job->NewPage())
            throw platform::Exception("Tisk se nezdařil");
    } catch (const std::exception& e) {
        // Ended before the message: if the message runs an event loop, a live timer would call the
        // next step from inside it.
        KonecTisku();
        EdDialogs().ShowMessageCentred(e.what());
        return false;
    }
    return true;
}

// The end of the print, or its cancel: a cancelled print prints nothing.
void TFEditLyx::KonecTisku() {
    FTiskTimer->stop();
    PrintStatus->hide();
    if (!FTisk)
        return;
    // Taken out of FTisk first, so that a repeated call finds nothing to do and ActionListUpdate
    // enables printing again.
    const std::unique_ptr<TTiskBezi> tisk = std::move(FTisk);
    ActionListUpdate();
    if (tisk->Page <= tisk->To) {
        tisk->Job->Abort();
        return;
    }
    bool ok = false;
    // An exception from End counts as a failed print and gives the same message as a false result.
    try {
        ok = tisk->Job->End();
    } catch (const std::exception&) {
    }
    if (!ok)
        EdDialogs().ShowMessageCentred("Tisk se nezdařil");
}

// The page count is taken from the printer handed to the callback, since its paper may differ from
// the one set at the start.
void TFEditLyx::NahledTisku() {
    PripravTisk();
    const std::unique_ptr<QPrinter> printer = platform::NewJobPrinter();
    EdDialogs().PrintPreview(*printer, [this](QPrinter& p) { SynEditPrint.Print(p, 1, SynEditPrint.PageCount(p)); });
}

// Makes a command and adds it to the window itself, so that its shortcut does not depend on a menu
// being open and VytvorVolby finds it in actions(). The hint is the status tip too and reaches the
// last panel through event(). An empty keys string leaves the command without a shortcut.
QAction* TFEditLyx::Akce(const char* name, const char* caption, const char* hint, const char* keys) {
    auto* a = new QAction(QString::fromUtf8(caption), this);
    a->setObjectName(name);
    a->setToolTip(QString::fromUtf8(hint));
    a->setStatusTip(QString::fromUtf8(hint));
    if (*keys)
        a->setShortcut(QKeySequence(QString::fromUtf8(keys)));
    addAction(a);
    return a;
}

TBufferCoord GutterPressAt(int x, int y, int gutterWidth, int charWidth, int lineHeight, int leftChar,
                           int topLine) {
    const double column = double(leftChar * charWidth + x - gutterWidth - 2) / std::max(1, charWidth);
    return {int(std::lround(column)), y / std::max(1, lineHeight) + topLine};
}

void TFEditLyx::VytvorPopup() {
    PopupMenu = new QMenu(this);
    PopupMenu->addActions({FileClose, EditCut, EditCopy, EditPaste, EditSelectAll});
    mnVytvorZalozku = PopupMenu->addMenu(QString::fromUtf8("Vy&tvoř záložku"));
    mnJdiNaZalozku = PopupMenu->addMenu(QString::fromUtf8("&Jdi na záložku"));
    for (int n = 0; n < 10; ++n) {
        const QString text = QString::fromUtf8("Záložka %1").arg(n);
        VytvorZalozku[n] = mnVytvorZalozku->addAction(text, this, [this, n] { PrepniZalozku(n); });
        VytvorZalozku[n]->setCheckable(true);
        JdiNaZalozku[n] = mnJdiNaZalozku->addAction(text, this, [this, n] {
            Editor1->GotoBookMark(n);
            PisStatus();
        });
    }
    VytvorZalozku[0]->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_0));
    JdiNaZalozku[0]->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_0));
    addActions({VytvorZalozku[0], JdiNaZalozku[0]}); // their keys work with the menu closed
    // The checks are refreshed as the submenu opens, because bookmarks also change through the
    // margin and OpenFilePos.
    connect(mnVytvorZalozku, &QMenu::aboutToShow, this, [this] {
        TBufferCoord at;
        for (int n = 0; n < 10; ++n)
            VytvorZalozku[n]->setChecked(Editor1->GetBookMark(n, at));
    });
    QWidget* view = Editor1->TextArea()->parentWidget();
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(view, &QWidget::customContextMenuRequested, this,
            [this, view](const QPoint& at) { PopupMenu->popup(view->mapToGlobal(at)); });
}

// Sets bookmark n at the caret, or clears it when it already stands on the caret's line. A
// bookmark on another line moves here; the column plays no part in the comparison.
void TFEditLyx::PrepniZalozku(int n) {
    const TBufferCoord caret = Editor1->CaretXY();
    TBufferCoord at;
    if (Editor1->GetBookMark(n, at) && at.Line == caret.Line)
        Editor1->ClearBookMark(n);
    else
        Editor1->SetBookMark(n, caret);
    ActionListUpdate();
}

// A press in the margin toggles bookmark 0 on its line, at the caret's column.
void TFEditLyx::GutterPress(int x, int y) {
    if (EditorBusy)
        return;
    const TBufferCoord press = GutterPressAt(x, y, Editor1->GutterWidth(), Editor1->CharWidth(),
                                             Editor1->LineHeight(), Editor1->LeftChar(), Editor1->TopLine());
    // Just a negative column counts as a margin press, and the area below the last line has no
    // line to mark.
    if (press.Char >= 0 || press.Line > Editor1->LineCount())
        return;
    TBufferCoord at;
    if (Editor1->GetBookMark(0, at) && at.Line == press.Line)
        Editor1->ClearBookMark(0);
    else
        Editor1->SetBookMark(0, {Editor1->CaretXY().Char, press.Line});
    ActionListUpdate();
}

void TFEditLyx::OpenFilePos(const std::string& fileName, int x, int y, std::bitset<10> bookmarks,
                            const std::string& positions) {
    // After a Cancel the old text is still shown and must not get the new file's caret and
    // bookmarks.
    if (!OpenFile(fileName))
        return;
    Editor1->SetCaretXY({bookmarks.none() ? x : Editor1->CaretXY().Char, y});
    std::istringstream in(positions);
    for (int n = 0; n < 10; ++n) {
        if (!bookmarks.test(n))
            continue;
        TBufferCoord at;
        // Also takes the comma between two pairs. After the last pair there is none, the stream
        // fails, and a further set bit ends the loop.
        char comma = ',';
        if (!(in >> at.Char) || !(in >> comma) || comma != ',' || !(in >> at.Line))
            break; // the positions run out: the rest are not placed
        in >> comma;
        Editor1->SetBookMark(n, at);
    }
    PisStatus();
    ActionListUpdate();
}

// An empty unnamed text in the legacy code page, as a new one.
void TFEditLyx::VyprazdniEditor() {
    Editor1->SetText("");
    // Cleared before the highlighter and the title are set, as both are chosen by the name.
    Ed_SynSt.FileName.clear();
    FSoubor = {};
    FSynEncoding = FSoubor.Encoding;
    NastavZvyrazneni();
    NastavTitulek();
    PisStatus();
}

void TFEditLyx::NastavZvyrazneni() {
    FZvyrazneni = Ed_SynSt.FileName.empty() ? ObecneZvyrazneni(fHighlighters)
                                            : ZvyrazneniProPriponu(fHighlighters, Ed_SynSt.FileName);
    // A highlighter left on the document would go on formatting beside the chosen one, so the
    // others are detached first.
    for (const auto& h : fHighlighters)
        if (h.get() != FZvyrazneni)
            h->setDocument(nullptr);
    if (FZvyrazneni && FZvyrazneni->document() != Editor1->Document()) {
        FZvyrazneni->setDocument(Editor1->Document());
        FZvyrazneni->rehighlight(); // at once, so that the kinds of lines that follow are known
    }
}

// Paints the bracket at the caret and its partner over the drawn text. The character after the
// caret is tried first, then the one before it, so in "a()" with the caret between the brackets
// the closing one is taken.
void TFEditLyx::Editor1PaintTransient(QPainter& p) {
    if (EditorBusy || !Ed_SynSt.CheckBracket || !FZvyrazneni || Editor1->SelAvail())
        return;
    const QTextCursor caret = Editor1->TextCursor();
    const QTextBlock block = caret.block();
    const QString line = block.text();
    const QString brackets = QStringLiteral("()<>[]{}");
    const auto bracketAt = [&](int i) { return i >= 0 && i < line.size() && brackets.contains(line[i]); };
    int at = caret.positionInBlock();
    if (!bracketAt(at) && !bracketAt(--at))
        return;
    // A bracket that the highlighter takes for something other than a symbol, as in a comment, is
    // neither matched here nor counted below.
    if (FZvyrazneni->TokenAt(block, at) != TEdToken::Symbol)
        return;
    const QChar ch = line[at];
    QStringList pairs = {QStringLiteral("{}"), QStringLiteral("[]"), QStringLiteral("()")};
    // Elsewhere an angle bracket finds no pair in the list, so nothing is drawn for it.
    if (FZvyrazneni->AngleBrackets())
        pairs.append(QStringLiteral("<>"));
    QFont font = Editor1->EditorFont();
    const QFontMetrics metrics(font);
    const auto draw = [&](int position, QChar c) {
        const QRect r = Editor1->CharRect(position);
        p.fillRect(r, Ed_SynSt.FBracketBG);
        p.setPen(Ed_SynSt.FBracketFG);
        p.setFont(font);
        p.drawText(r.left(), r.top() + metrics.ascent(), QString(c));
    };
    for (const QString& pair : pairs) {
        if (!pair.contains(ch))
            continue;
        draw(block.position() + at, ch);
        // The partner: the same pair's brackets of the language counted outwards from here.
        const bool forward = ch == pair[0];
        const QChar other = forward ? pair[1] : pair[0];
        int depth = 0;
        // Walks away from the bracket, into further blocks if its own line holds no partner. In
        // "(a(b)c)" from index 0, the bracket at 2 raises depth to 1, the one at 4 lowers it to 0,
        // and the one at 6 is met at depth 0 and is the partner.
        for (QTextBlock b = block; b.isValid(); b = forward ? b.next() : b.previous()) {
            const QString text = b.text();
            const std::vector<TEdToken> kinds = FZvyrazneni->BlockTokens(b);
            // The starting bracket itself is skipped, and a further block is entered at its near
            // end. Going back into an empty line gives -1, which ends the inner loop at once.
            int i = b == block ? at + (forward ? 1 : -1) : (forward ? 0 : int(text.size()) - 1);
            for (; i >= 0 && i < text.size(); i += forward ? 1 : -1) {
                if ((text[i] != ch && text[i] != other) || kinds[size_t(i)] != TEdToken::Symbol)
                    continue;
                if (text[i] == ch)
                    ++depth;
                else if (depth-- == 0) {
                    if (Editor1->CharRect(b.position() + i).left() >= 0)
                        draw(b.position() + i, other);
                    return;
                }
            }
        }
    }
}

void TFEditLyx::NastavTitulek() {
    const std::string name =
        Ed_SynSt.FileName.empty() ? std::string(BezNazvu) : platform::ExtractFileName(Ed_SynSt.FileName);
    setWindowTitle(QString::fromStdString(name + EncodingTag(FSynEncoding)));
}

// Asks about the current text, then loads the file, or an empty text for an empty name. False
// means that the change was cancelled; a read failure leaves as an exception from Otevri.
bool TFEditLyx::OpenFile(const std::string& fileName) {
    if (DotazUlozit() == TOdpoved::Cancel)
        return false;
    Otevri(fileName);
    return true;
}

void TFEditLyx::Otevri(const std::string& fileName) {
    // The window shows what it holds however the read ends: a file that cannot be read leaves an
    // empty unnamed text, so that saving cannot write it over the file.
    const auto zobraz = [this] {
        FSynEncoding = FSoubor.Encoding;
        NastavZvyrazneni();
        NastavTitulek();
        // The freshly loaded text must not count as an edit, and without clearing the history Undo
        // could lead back into the previous file's text.
        Editor1->SetModified(false);
        Ulozil = false;
        Editor1->Document()->clearUndoRedoStacks();
        ApplyKeyBindings(Ed_SynSt.Commands, Ed_SynSt.DefaultKeys);
        EditorBusy = false;
        PisStatus();
        ActionListUpdate();
    };
    EditorBusy = true;
    FSoubor = {};
    try {
        if (fileName.empty())
            VyprazdniEditor();
        else {
            // A file that does not exist is reported, yet its name is kept with an empty text and
            // default settings, so that a save creates it.
            if (platform::FileExists(fileName))
                FSoubor = DecodeTextFile(platform::ReadWholeFile(fileName));
            else
                EdDialogs().ShowMessageCentred(platform::Format("Soubor %s nenalezen !", {fileName}));
            Ed_SynSt.FileName = fileName;
            Editor1->SetText(FSoubor.Text);
            // Follows SetText, because the breaks are attached to the new text's blocks.
            PriradZlomy(*Editor1->Document(), FSoubor.Breaks);
        }
    } catch (...) {
        VyprazdniEditor();
        zobraz();
        throw;
    }
    zobraz();
    // Local editing takes no focus and leaves no entry in the history.
    if (FLokalEdit)
        return;
    Editor1->setFocus();
    if (!fileName.empty())
        PridejDoHistorie(fileName);
}

// Has to run before FSoubor is written, because its text and breaks are out of date after the
// first edit. The encoding stays as it was read.
void TFEditLyx::PrevezmiText() {
    FSoubor.Text = Editor1->Text();
    FSoubor.Breaks = ZlomyRadku(*Editor1->Document(), FSoubor.LineBreak);
}

// For callers run by Qt's event loop, which an exception must not pass through: a failed read ends
// as a message here.
void TFEditLyx::OtevriSoubor(const std::string& fileName) {
    try {
        OpenFile(fileName);
    } catch (const std::exception& e) {
        EdDialogs().ShowMessageCentred(e.what());
    }
}

void TFEditLyx::PridejDoHistorie(const std::string& fileName) {
    if (FLokalEdit || fileName.empty())
        return;
    // Erasing first moves a known name to the top instead of doubling it. With a limit of 3,
    // reopening C in A, B, C gives C, A, B; opening D instead gives D, A, B.
    std::erase(MruOpen, fileName);
    MruOpen.insert(MruOpen.begin(), fileName);
    if (int(MruOpen.size()) > MruLimit)
        MruOpen.resize(size_t(MruLimit));
    NaplnHistorii();
}

// Rebuilds the submenu from MruOpen. Clearing deletes its actions, and opening a file leads back
// here, so a direct call would delete the action being triggered. The lambda holds a copy of the
// name, as the list changes on the way. A doubled & shows as itself instead of marking an access
// key.
void TFEditLyx::NaplnHistorii() {
    mnHistorie->clear();
    for (const std::string& f : MruOpen)
        // Opened once the menu has closed.
        mnHistorie->addAction(QString::fromStdString(f).replace(u'&', QStringLiteral("&&")), this, [this, f] {
            QMetaObject::invokeMethod(this, [this, f] { MruOpenClick(f); }, Qt::QueuedConnection);
        });
    mnHistorie->menuAction()->setEnabled(!MruOpen.empty());
}

void TFEditLyx::MruOpenClick(const std::string& fileName) {
    if (platform::FileExists(fileName)) {
        OtevriSoubor(fileName);
        return;
    }
    EdDialogs().InformationBeep();
    EdDialogs().ShowMessageCentred(fileName + "\nSoubor nenalezen !");
    // fileName must not refer to an element of MruOpen, since that list is being changed;
    // NaplnHistorii passes a copy.
    std::erase(MruOpen, fileName);
    NaplnHistorii();
}

// A text opened or typed before the window came up is kept.
void TFEditLyx::ZacatekPrace() {
    // The check was read from the ini file in the constructor, but the window flag is first set
    // here.
    NastavNahore();
    if (Ed_SynSt.FileName.empty() && !Editor1->Modified())
        Otevri("");
    PisStatus();
    ActionListUpdate();
}

void TFEditLyx::NastavNahore() {
    // Changing the flag hides the window, so nothing is done when it already matches the check.
    if (bool(windowFlags() & Qt::WindowStaysOnTopHint) == StayOnTop->isChecked())
        return;
    // Keeps showEvent from taking the show below for the first one, and the status callback from
    // acting meanwhile.
    EditorBusy = true;
    const bool shown = isVisible();
    setWindowFlag(Qt::WindowStaysOnTopHint, StayOnTop->isChecked());
    if (shown)
        show(); // a changed flag hides the window
    EditorBusy = false;
}

void TFEditLyx::NastavRezim(TSelectionMode mode) {
    Editor1->SetSelectionMode(mode);
    // Column blocks force half-page scrolling. In the other modes the option decides, so leaving
    // column mode brings the user's choice back.
    const bool half = mode == TSelectionMode::smColumn || FOptions->cbHalfPageScroll->isChecked();
    Editor1->SetOptions(half ? Editor1->Options() | eoHalfPageScroll : Editor1->Options() & ~eoHalfPageScroll);
    ActionListUpdate();
}

// Hides the commands that lead to another file or name, the history through its menu's action.
// showEvent tests the flag at the first show, so it has to be set before then to keep ZacatekPrace
// from running.
void TFEditLyx::SetLokalEdit(bool on) {
    FLokalEdit = on;
    for (QAction* a : {FileNew, FileOpen, FileSaveAs, mnHistorie->menuAction()})
        a->setVisible(!on);
}

// The first show outside local editing starts an empty text once the window is up.
void TFEditLyx::showEvent(QShowEvent* e) {
    QMainWindow::showEvent(e);
    if (EditorBusy || JeStart)
        return;
    JeStart = true;
    if (!FLokalEdit)
        QMetaObject::invokeMethod(this, [this] { ZacatekPrace(); }, Qt::QueuedConnection);
}

// Empties the editor unless it returns Cancel, so a caller may load the next text without a second
// question. An unmodified text is emptied unasked and gives No.
TFEditLyx::TOdpoved TFEditLyx::DotazUlozit() {
    if (!Editor1->Modified()) {
        VyprazdniEditor();
        return TOdpoved::No;
    }
    const std::string name = Ed_SynSt.FileName.empty() ? std::string(BezNazvu) : Ed_SynSt.FileName;
    const TEdAnswer a = EdDialogs().YesNoCancel("Dotaz", "Uložit soubor:\n" + name);
    if (a == TEdAnswer::Cancel)
        return TOdpoved::Cancel;
    // A text whose save did not happen is kept, as after Cancel.
    if (a == TEdAnswer::Yes && !UlozSoubor())
        return TOdpoved::Cancel;
    // Comes before VyprazdniEditor, which clears the name. For an unnamed text the empty name is
    // ignored.
    PridejDoHistorie(Ed_SynSt.FileName);
    VyprazdniEditor();
    return a == TEdAnswer::Yes ? TOdpoved::Yes : TOdpoved::No;
}

// Returns whether the text reached its file. An unnamed text goes to UlozJako, which sets a name
// and calls back here, so the two do not call each other without end.
bool TFEditLyx::UlozSoubor() {
    if (Ed_SynSt.FileName.empty())
        return UlozJako();
    PrevezmiText();
    try {
        UlozTextSoubor(Ed_SynSt.FileName, FSoubor,
                       {FOptions->chkBackupFile->isChecked(), FOptions->chkOverwriteBackup->isChecked()});
    } catch (const std::exception& e) {
        EdDialogs().ShowMessageCentred(e.what());
        return false;
    }
    // Cleared once the write has succeeded; after a failure the text still counts as unsaved and
    // closing asks again.
    Editor1->SetModified(false);
    Ulozil = true;
    if (!FOptions->chkUndoAfterSave->isChecked())
        Editor1->Document()->clearUndoRedoStacks();
    PisStatus();
    ActionListUpdate();
    return true;
}

bool TFEditLyx::UlozJako() {
    // No to overwriting asks for another name, while Cancel or an empty name gives up.
    for (;;) {
        const std::string name = EdDialogs().SaveFileName("txt", FFiltr);
        if (name.empty())
            return false;
        if (platform::FileExists(name)) {
            const TEdAnswer a = EdDialogs().YesNoCancel(
                "Dotaz", platform::Format("Soubor %s již existuje! Chcete ho přepsat?", {name}));
            if (a == TEdAnswer::No)
                continue;
            if (a == TEdAnswer::Cancel)
                return false;
        }
        // A failed write keeps the text tied to the file it came from.
        const std::string dosavadni = Ed_SynSt.FileName;
        // UlozSoubor writes to this name, so the new one has to be in place before the call.
        Ed_SynSt.FileName = name;
        const bool ulozeno = UlozSoubor();
        if (!ulozeno)
            Ed_SynSt.FileName = dosavadni;
        NastavTitulek();
        return ulozeno;
    }
}

void TFEditLyx::PisStatus() {
    const TBufferCoord c = Editor1->CaretXY();
    StatusPanels[0]->setText(QString::fromStdString(platform::Format("%6d:%3d", {c.Line, c.Char})));
    StatusPanels[1]->setText(Editor1->Modified() ? QString::fromUtf8("Změna") : QString());
    StatusPanels[2]->setText(QString::fromStdString(platform::Format("%6d", {Editor1->LineCount()})));
    StatusPanels[3]->setText(QString::fromUtf8(Editor1->InsertMode() ? "Vkládat" : "Přepisovat"));
    // Indexed by the mode's number, so the order has to be that of TSelectionMode.
    const char* rezimy[] = {"Normálně", "Řádky", "Sloupce"};
    StatusPanels[4]->setText(QString::fromUtf8(rezimy[int(Editor1->SelectionMode())]));
    StatusPanels[5]->setText(QDate::currentDate().toString("dd.MM.yyyy"));
}

// Works out the commands' state anew from the editor, so call it after a change of selection,
// bookmarks, mode or print. Checking a command here does not run those connected to triggered.
void TFEditLyx::ActionListUpdate() {
    const bool sel = Editor1->SelAvail();
    EditCut->setEnabled(sel);
    EditCopy->setEnabled(sel);
    // HledejDalsi takes the selection as its search text, hence the need for one.
    EditFindNext->setEnabled(sel);
    EditPaste->setEnabled(Editor1->CanPaste());
    EditUndo->setEnabled(Editor1->CanUndo());
    EditRedo->setEnabled(Editor1->CanRedo());
    const TSelectionMode mode = Editor1->SelectionMode();
    NormalSelection->setChecked(mode == TSelectionMode::smNormal);
    LineSelection->setChecked(mode == TSelectionMode::smLine);
    ColumnSelection->setChecked(mode == TSelectionMode::smColumn);
    mmFillBlock->setEnabled(mode == TSelectionMode::smColumn);
    bool any = false;
    TBufferCoord at;
    for (int n = 0; n < 10; ++n) {
        const bool set = Editor1->GetBookMark(n, at);
        JdiNaZalozku[n]->setVisible(set);
        any = any || set;
    }
    mnJdiNaZalozku->menuAction()->setEnabled(any);
    mnHistorie->menuAction()->setEnabled(!MruOpen.empty());
    Print->setEnabled(!FTisk); // the print object is the running print's
    PrintPreview->setEnabled(!FTisk);
    ShowLineNo->setChecked(Editor1->GutterWidth() > 0 && Editor1->ShowLineNumbers());
    EditReadOnly->setChecked(Editor1->ReadOnly());
    ToolBar->setVisible(ViewToolbar->isChecked());
    statusBar()->setVisible(ViewStatusbar->isChecked());
}

// Overwrites the column block with the answer, cut or padded with blanks to the block's width.
// Columns count from 1 and the end column lies just behind the block: columns 3 to 7 give w = 4,
// and "ab" goes in at string index 2, followed by two blanks.
void TFEditLyx::VyplnBlok() {
    if (Editor1->SelectionMode() != TSelectionMode::smColumn)
        return;
    TBufferCoord b = Editor1->BlockBegin(), e = Editor1->BlockEnd();
    // A block drawn down and to the left has its end column before its begin column.
    if (e.Char < b.Char)
        std::swap(b.Char, e.Char);
    const int w = e.Char - b.Char;
    std::string answer;
    // No answer, or an empty one, fills the block with blanks.
    if (!EdDialogs().InputQuery("Vyplnění bloku", "Výplň:", answer))
        answer.clear();
    const QString fill = QString::fromStdString(answer).left(w).leftJustified(w, ' ');
    const TBufferCoord caret = Editor1->CaretXY();
    Editor1->SetSelectionMode(TSelectionMode::smNormal);
    Editor1->SetSelection(b, b);
    // Grouped so that one Undo takes back the fill in its whole height.
    Editor1->BeginUndoBlock();
    for (int line = b.Line; line <= e.Line && line <= Editor1->LineCount(); ++line) {
        QString text = QString::fromStdString(Editor1->Line(line));
        // Short lines are lengthened first, so that the block's columns exist in them: with an end
        // column of 7, a line of 2 characters grows to 7.
        if (text.size() < e.Char)
            text = text.leftJustified(e.Char, ' ');
        text.replace(b.Char - 1, w, fill);
        // Blocks are numbered from 0, lines from 1. The selection stops at the end of the block,
        // so the line's break is not replaced.
        QTextCursor c(Editor1->Document()->findBlockByNumber(line - 1));
        c.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        c.insertText(text);
    }
    Editor1->EndUndoBlock();
    Editor1->SetCaretXY(caret);
    ActionListUpdate();
}

void TFEditLyx::Hledej(bool replace) {
    if (!replace)
        Editor1->SetSelectionMode(TSelectionMode::smNormal);
    TEdSearchRequest r;
    r.FindText = SearchProposal(*Editor1);
    // A cancel is 0 from one dialog and false from the other. The fields below are set after a
    // confirmed dialog, so a cancelled one leaves the previous search for HledejDalsi.
    if (replace ? EdDialogs().ReplaceDialog(r, false) == 0 : !EdDialogs().FindDialog(r, false))
        return;
    FFindStr = r.FindText;
    FReplaceStr = r.ReplaceText;
    RegularExpr = r.RegularExpr;
    SearchOptions = r.Options;
    ProvedHledani();
}

// A regular expression stays the search text although its match is selected.
void TFEditLyx::HledejDalsi() {
    Editor1->SetSelectionMode(TSelectionMode::smNormal);
    // With the entire scope still set the search would not go on from the caret, and the replace
    // flags would turn a repeated search into a replacement.
    SearchOptions &= ~(ssoEntireScope | ssoReplace | ssoReplaceAll);
    if (!RegularExpr && Editor1->SelAvail())
        FFindStr = Editor1->SelText();
    ProvedHledani();
}

// The search moves a caret of its own in buf, so the editor's cursor is set from it at the end and
// before a question about a replacement.
void TFEditLyx::ProvedHledani() {
    TEdDocumentBuffer buf(*Editor1->Document(), Editor1->TextCursor());
    const auto prompt = [&](const std::string& found, const std::string& with) {
        Editor1->SetTextCursor(buf.Caret()); // the occurrence shown while asked
        return EdDialogs().ReplacePrompt(found, with);
    };
    TEdSearchResult r;
    try {
        r = RegularExpr ? EdSearchRegex(buf, FFindStr, FReplaceStr, SearchOptions, prompt)
                        : EdSearchPlain(buf, FFindStr, FReplaceStr, SearchOptions, prompt);
    } catch (const std::exception& e) {
        EdDialogs().NotFound(FFindStr + "\n" + e.what()); // raised before anything was searched
        return;
    }
    Editor1->SetTextCursor(buf.Caret());
    if (r.Found == 0 && r.Replaced == 0) {
        EdDialogs().NotFound(FFindStr);
        CollapseSelection(*Editor1, SearchOptions & ssoBackwards);
    }
    Editor1->setFocus();
}

void TFEditLyx::SetOptionsClick() {
    if (ExecDialog(*FOptions) == QDialog::Accepted) {
        // The history keeps room for at least one name; a lower limit drops the oldest ones.
        MruLimit = std::max(1, Ed_SynSt.MruOpenMax);
        if (int(MruOpen.size()) > MruLimit)
            MruOpen.resize(size_t(MruLimit));
        NaplnHistorii();
    }
    NastavAktualniRadek();
    Editor1->update();
    ActionListUpdate();
}

// QColor() is an invalid colour and stands for the option being off.
void TFEditLyx::NastavAktualniRadek() {
    Editor1->SetActiveLineColor(FOptions->chkShowCurrentLine->isChecked()
                                    ? TdlgOption::Color(FOptions->cboCurrentLineColor)
                                    : QColor());
}

// Cancel keeps the window open. Otherwise it is left with an empty text, and the history and view
// switches are written under the same keys that the constructor reads.
void TFEditLyx::closeEvent(QCloseEvent* e) {
    if (DotazUlozit() == TOdpoved::Cancel) {
        e->ignore();
        return;
    }
    Otevri("");
    WriteWindowPlacement(*this, EditLyxSekce, [this](platform::TMemIniFile& ini) {
        std::string list;
        for (const std::string& f : MruOpen)
            list += (list.empty() ? "" : ",") + f;
        ini.WriteString(EditLyxSekce, "MruOpen", list);
        ini.WriteBool(EditLyxSekce, "ViewStatusbar", ViewStatusbar->isChecked());
        ini.WriteBool(EditLyxSekce, "ViewToolbar", ViewToolbar->isChecked());
        ini.WriteBool(EditLyxSekce, "StayOnTop", StayOnTop->isChecked());
    });
    QMainWindow::closeEvent(e);
}

} // namespace tarvo
