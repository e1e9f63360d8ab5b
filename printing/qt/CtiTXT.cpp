#include "printing/qt/CtiTXT.h"

#include "foundation/DStream.h"
#include "foundation/DStream_TxFile.h"
#include "foundation/SIGLIB_CodePage.h"
#include "foundation/qt/JxGrids.h"
#include "foundation/qt/QtFilter.h"
#include "foundation/qt/QtForms.h"
#include "foundation/qt/QtLoops.h"
#include "jobs/FindDialog.h"
#include "platform/Exception.h"
#include "platform/Files.h"
#include "platform/Format.h"
#include "platform/IniFile.h"
#include "foundation/JxDevInf.h"
#include "platform/Print.h"
#include "platform/Utf8.h"
#include "platform/qtprint/QtPrinter.h"
#include "shell/DMainPom.h"
#include "shell/ShellContext.h"
#include "shell/ShellDialogs.h"
#include "shell/ModalShellWindow.h"

#include <QActionGroup>
#include <QCheckBox>
#include <QClipboard>
#include <QDoubleSpinBox>
#include <QFontDatabase>
#include <QFontDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QMenuBar>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPageRanges>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QTabWidget>
#include <QTextCursor>
#include <QTextDocument>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace tarvo {

namespace {

constexpr const char* FormSection = "CtiTxtF";
constexpr const char* FontKey = "LstGrid.Font";
constexpr int MaxZahlavi = 800; // characters the header memo takes

// The font's character height in pixels at dpi (a font given in points).
int32_t FontHeight(const QFont& f, int32_t dpi) {
    return static_cast<int32_t>(std::nearbyint(f.pointSizeF() * dpi / 72.0));
}

int32_t ScreenDpi(const QWidget& w) {
    return w.logicalDpiY();
}

// The column width of the grid: the font's size in points times 128 pixels.
int32_t ColumnWidth(const QFont& f) {
    return static_cast<int32_t>(std::nearbyint(f.pointSizeF())) * 128;
}

int32_t Zaokrouhli(double x) {
    return static_cast<int32_t>(std::nearbyint(x));
}

// The line pitch of the font at dpi: the character height a (at least a pixel) and a third of it between lines.
struct TRadkovani {
    int32_t Vyska;
    int32_t Mezera;
    int32_t VyskaRad;
};
TRadkovani Radkovani(const QFont& f, int32_t dpi) {
    const int32_t a = std::max(FontHeight(f, dpi), 1);
    return {a, a / 3, a + a / 3};
}

} // namespace

TTiskVolba VolbaTisku(const QAbstractPrintDialog& d, const QPrinter& job) {
    TTiskVolba v;
    v.Vyber = d.printRange() == QAbstractPrintDialog::Selection;
    if (d.printRange() != QAbstractPrintDialog::PageRange)
        return v;
    const QList<QPageRanges::Range> ranges = job.pageRanges().toRangeList();
    if (ranges.size() > 1)
        throw platform::Exception("Stránky tisku zadejte jedním souvislým rozsahem (např. 2-5)");
    v.Rozsah = ranges.empty() ? TTxtRozsah{d.fromPage(), d.toPage()} : TTxtRozsah{ranges[0].from, ranges[0].to};
    return v;
}

TCtiTxtF::TCtiTxtF(QWidget* owner)
    : QDialog(owner), ntb(new QTabWidget(this)), tsData(new QWidget), Panel2(new QLabel(this)),
      Panel3(new QLabel(this)), LstGrid(new TDrawJxGrid(tsData)) {
    setObjectName(FormSection);
    setWindowTitle("Tisk souboru");
    setSizeGripEnabled(true);

    LstGrid->setObjectName("LstGrid");
    LstGrid->SetColCount(1);
    LstGrid->SetFixedCols(0);
    LstGrid->SetFixedRows(0);
    LstGrid->SetOptions(LstGrid->Options().Include(goRowSelect));
    LstGrid->SetMultiSelect(true);
    LstGrid->SetSelectedColor(Qt::yellow);
    LstGrid->SetSelectedTextColor(Qt::black);
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSize(10);
    LstGrid->setFont(font);
    LstGrid->OnDrawCell = [this](TDrawJxGrid& g, int32_t, int32_t row, const QRect& r, TGridDrawState) {
        if (ss)
            g.Canvas()->drawText(r.adjusted(2, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft | Qt::TextDontClip,
                                 QString::fromStdString(ss->GetLine(row + 1)));
    };
    LstGrid->OnSelectCell = [this](TDrawJxGrid&, int32_t, int32_t row, bool&) { UkazStav(row); };
    LstGrid->OnChangeSelCount = [this](TCustomJxGrid& g, int32_t) { UkazStav(g.Selection().Top); };
    auto* dataLayout = new QVBoxLayout(tsData);
    dataLayout->setContentsMargins(0, 0, 0, 0);
    dataLayout->addWidget(LstGrid);
    ntb->setObjectName("ntb");
    ntb->addTab(tsData, "Data");
    ntb->addTab(BuildNastaveni(), " Nastavení tisku");
    connect(ntb, &QTabWidget::currentChanged, this, [this] { ZmenaStranky(); });

    auto* status = new QStatusBar(this);
    status->setSizeGripEnabled(false);
    Panel2->setObjectName("Panel2");
    Panel3->setObjectName("Panel3");
    status->addWidget(Panel2);
    status->addWidget(Panel3, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    BuildMenu();
    layout->addWidget(ntb, 1);
    layout->addWidget(status);
    resize(640, 480);

    ChooseFont = [this](const QFont& current, bool fixedPitch) -> std::optional<QFont> {
        QFontDialog d(current, this);
        if (fixedPitch)
            d.setOptions(QFontDialog::MonospacedFonts);
        if (ExecDialog(d) != QDialog::Accepted)
            return std::nullopt;
        return d.selectedFont();
    };
    PrintDialog = [this](QPrinter& job, int32_t lastPage) -> std::optional<TTiskVolba> {
        QPrintDialog d(&job, this);
        d.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintPageRange |
                     QAbstractPrintDialog::PrintSelection);
        d.setMinMax(1, lastPage);
        d.setPrintRange(QAbstractPrintDialog::AllPages);
        if (ExecDialog(d) != QDialog::Accepted)
            return std::nullopt;
        return VolbaTisku(d, job);
    };

    ReadWindowPlacement(*this, FormSection, {fpState, fpSize, fpLocation}, [this](const platform::TMemIniFile& ini) {
        QFont f;
        if (const std::string s = ini.ReadString(FormSection, FontKey, ""); !s.empty() && f.fromString(QString::fromStdString(s)))
            LstGrid->setFont(f);
        for (QAction* a : {Cestina1, Cestina2, Cestina3, Diakritika1})
            a->setChecked(ini.ReadBool(FormSection, a->objectName().toStdString() + ".Checked", a->isChecked()));
    });
    VycistiSoubor();
}

TCtiTxtF::~TCtiTxtF() {
    ss.reset(); // it reads from fs
}

void TCtiTxtF::BuildMenu() {
    auto* bar = new QMenuBar(this);
    layout()->setMenuBar(bar);
    const auto item = [this](QMenu* m, const char* name, const char* text) {
        QAction* a = m->addAction(QString::fromUtf8(text));
        a->setObjectName(name);
        return a;
    };
    QMenu* soubor = bar->addMenu("Soubor");
    Otevrit1 = item(soubor, "Otevrit1", "&Otevřít");
    VlozDoSchranky1 = item(soubor, "VlozDoSchranky1", "&Vlož do schránky");
    Hledej1 = item(soubor, "Hledej1", "&Hledej");
    Hledej1->setShortcut(Qt::Key_F3);
    Konec1 = item(soubor, "Konec1", "&Konec");
    connect(Otevrit1, &QAction::triggered, this, [this] { Otevrit(); });
    connect(VlozDoSchranky1, &QAction::triggered, this,
            [this] { QGuiApplication::clipboard()->setText(QString::fromStdString(VybraneRadky())); });
    connect(Hledej1, &QAction::triggered, this, [this] { Hledej(); });
    connect(Konec1, &QAction::triggered, this, &QWidget::close);

    Diakritika = bar->addMenu("Diakritika");
    auto* kodovani = new QActionGroup(this);
    Cestina1 = item(Diakritika, "Cestina1", "Windows (CP1250)");
    Cestina2 = item(Diakritika, "Cestina2", "Dos  (CP852)");
    Cestina3 = item(Diakritika, "Cestina3", "Dos (Kameničtí)");
    for (QAction* a : {Cestina1, Cestina2, Cestina3}) {
        a->setCheckable(true);
        kodovani->addAction(a);
        connect(a, &QAction::triggered, this, [this, a] { NastavKodovani(a); });
    }
    Cestina1->setChecked(true);
    Diakritika->addSeparator();
    Diakritika1 = item(Diakritika, "Diakritika1", "Vypnuta");
    Diakritika1->setCheckable(true);
    connect(Diakritika1, &QAction::triggered, this, [this](bool checked) {
        if (ss)
            ss->odhackuj = checked;
        LstGrid->viewport()->update();
    });

    Fonty = bar->addMenu("Fonty");
    Neproporcionalni1 = item(Fonty, "Neproporcionalni1", "Neproporcionální fonty");
    VsechnyFonty1 = item(Fonty, "VsechnyFonty1", "Všechny fonty");
    connect(Neproporcionalni1, &QAction::triggered, this, [this] { VyberFont(true); });
    connect(VsechnyFonty1, &QAction::triggered, this, [this] { VyberFont(false); });

    ZahlaviStranky1 = bar->addMenu("Záhlaví stránky");
    Nacist1 = item(ZahlaviStranky1, "Nacist1", "Načíst");
    Ulozit1 = item(ZahlaviStranky1, "Ulozit1", "Uložit");
    connect(Nacist1, &QAction::triggered, this, [this] { NactiZahlavi(); });
    connect(Ulozit1, &QAction::triggered, this, [this] { UlozZahlavi(); });
}

QWidget* TCtiTxtF::BuildNastaveni() {
    tsNastaveni = new QWidget;
    QWidget* page = tsNastaveni;
    auto* zahlavi = new QGroupBox("Zahlaví stránky", page);
    MeZahlavi = new QPlainTextEdit(zahlavi);
    MeZahlavi->setObjectName("MeZahlavi");
    MeZahlavi->setLineWrapMode(QPlainTextEdit::NoWrap);
    MeZahlavi->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    MeZahlavi->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    paVzor = new QLabel(zahlavi);
    paVzor->setObjectName("paVzor");
    paVzor->setAutoFillBackground(true);
    paVzor->setFrameShape(QFrame::Panel);
    auto* zl = new QVBoxLayout(zahlavi);
    zl->addWidget(MeZahlavi, 1);
    zl->addWidget(paVzor);

    CbZahlavi = new QCheckBox("Záhlaví stránky.", page);
    SePocCis = new QSpinBox(page);
    SePocCis->setObjectName("SePocCis");
    SePocCis->setRange(-999999, 999999);
    auto* cisla = new QHBoxLayout;
    cisla->addWidget(new QLabel("#", page));
    cisla->addWidget(new QLabel("v textu záhlaví budou nahrazeny", page));
    cisla->addWidget(new QLabel("číslem stránky. ", page));
    cisla->addWidget(new QLabel("Počátek:", page));
    cisla->addWidget(SePocCis);
    cisla->addStretch(1);

    auto* okraje = new QGroupBox("Okraje tisku v mm", page);
    auto* ol = new QGridLayout(okraje);
    const auto okraj = [&](const char* name, const char* label, double value, int column) {
        auto* e = new QDoubleSpinBox(okraje);
        e->setObjectName(name);
        e->setDecimals(1);
        e->setRange(0, 1000);
        e->setValue(value);
        ol->addWidget(new QLabel(QString::fromUtf8(label), okraje), 0, column);
        ol->addWidget(e, 1, column);
        return e;
    };
    SeHor = okraj("SeHor", "Horní", 15, 0);
    SeDol = okraj("SeDol", "Dolní", 5, 1);
    SeLev = okraj("SeLev", "Levý", 20, 2);
    SePra = okraj("SePra", "Pravý", 0, 3);

    lbRadku = new QLabel(page);
    lbRadku->setObjectName("lbRadku");
    SeRadku = new QSpinBox(page);
    SeRadku->setObjectName("SeRadku");
    SeRadku->setMinimum(1); // a page count never divides by zero
    auto* stranek = new QGroupBox("Stránek tisku", page);
    lbVsechny = new QLabel(stranek);
    lbVsechny->setObjectName("lbVsechny");
    lbOznacene = new QLabel(stranek);
    lbOznacene->setObjectName("lbOznacene");
    auto* sl = new QVBoxLayout(stranek);
    sl->addWidget(lbVsechny);
    sl->addWidget(lbOznacene);
    BtnTiskarna = new QPushButton("Tiskárna", page);
    BtnTisk = new QPushButton("Tisk", page);

    auto* vpravo = new QVBoxLayout;
    vpravo->addWidget(CbZahlavi);
    vpravo->addLayout(cisla);
    vpravo->addWidget(okraje);
    vpravo->addWidget(lbRadku);
    vpravo->addWidget(SeRadku);
    vpravo->addWidget(stranek);
    vpravo->addWidget(BtnTiskarna);
    vpravo->addWidget(BtnTisk);
    vpravo->addStretch(1);
    auto* l = new QHBoxLayout(page);
    l->addWidget(zahlavi, 1);
    l->addLayout(vpravo);

    connect(CbZahlavi, &QCheckBox::clicked, this, [this] { ZahlaviKlik(); });
    connect(MeZahlavi->document(), &QTextDocument::contentsChange, this,
            [this](int at, int, int added) { OmezZahlavi(at, added); });
    connect(MeZahlavi, &QPlainTextEdit::textChanged, this, [this] { Spocitej(); });
    connect(SeLev, &QDoubleSpinBox::valueChanged, this, [this] {
        try {
            SpocitejStranku();
        } catch (const std::exception&) {
            // as a change of the left margin always did: the layout stays as it was
        }
    });
    connect(SeRadku, &QSpinBox::valueChanged, this, [this] { PopisStranek(); });
    connect(BtnTisk, &QPushButton::clicked, this, [this] { Tisk(); });
    connect(BtnTiskarna, &QPushButton::clicked, this, [this] {
        MainPom().PrinterSetupDialog();
        Spocitej();
    });
    return page;
}

void TCtiTxtF::VycistiSoubor() {
    ss.reset();
    fs.reset();
    FindLine = 0;
    ntb->hide();
    LstGrid->SetRowCount(1);
    LstGrid->DeSelectAll();
    NastavTitulek();
    Panel2->setText(QString::fromStdString(platform::Format(" Řádků: %d", {0})));
    UkazStav(0);
    VlozDoSchranky1->setEnabled(false);
    Hledej1->setEnabled(false);
    Fonty->menuAction()->setVisible(false);
    ZahlaviStranky1->menuAction()->setVisible(false);
    CbZahlavi->setChecked(false);
}

void TCtiTxtF::Otevrit() {
    VycistiSoubor();
    TFileDialogSpec spec;
    spec.Title = "Soubor pro tisk";
    spec.Filter = QtFilter("*.TXT,*.ASC|*.txt;*.ASC|*.PRN,*.LST|*.PRN;*.LST|*.SOK,*.SOU|*.SOU;*.SOK|*.*|*.*");
    const std::optional<std::string> name = ShellDialogs().OpenFileName(spec);
    if (!name) {
        close();
        return;
    }
    NactiSoubor(*name);
}

void TCtiTxtF::NactiSoubor(const std::string& fileName) {
    try {
        fs = std::make_unique<TEFileStream>(fileName, platform::fmOpenRead | platform::fmShareDenyNone);
    } catch (const std::exception& e) {
        ShellDialogs().ShowError(e.what());
        return;
    }
    ntb->setCurrentWidget(tsData);
    ss = std::make_unique<TLstTxtStream>(*fs);
    ss->NaplnLPtr();
    ss->odhackuj = Diakritika1->isChecked();
    FileName = fileName;

    Fonty->menuAction()->setVisible(true);
    ZahlaviStranky1->menuAction()->setVisible(true);
    ZahlaviStranky1->menuAction()->setEnabled(false);
    VlozDoSchranky1->setEnabled(true);
    Hledej1->setEnabled(true);
    Panel2->setText(QString::fromStdString(platform::Format(" Řádků: %d", {ss->Count()})));
    LstGrid->SetRowCount(ss->Count());
    NastavTitulek();
    const QFont& f = LstGrid->font();
    LstGrid->SetDefaultColWidth(ColumnWidth(f));
    LstGrid->SetDefaultRowHeight(FontHeight(f, ScreenDpi(*this)) + 2);

    LstGrid->DeSelectAll();
    UkazStav(LstGrid->Selection().Top);
    LstGrid->DeSelectAll();
    ntb->show();
}

void TCtiTxtF::UkazStav(int32_t row) {
    if (!ss) {
        Panel3->setText("Vyberte soubor");
        return;
    }
    FindLine = row + 1;
    Panel3->setText(QString::fromStdString(platform::Format(" %6d  Označeno %d ", {FindLine, LstGrid->SelCount()})));
}

void TCtiTxtF::VyberRadek(int32_t row) {
    LstGrid->SetSelection({0, row, LstGrid->ColCount() - 1, row});
    if (LstGrid->TopRow() != 0 || row >= LstGrid->VisibleRowCount())
        LstGrid->SetTopRow(std::max(0, row - LstGrid->VisibleRowCount() / 2));
    UkazStav(row);
}

void TCtiTxtF::Hledej() {
    FindLine = 0;
    OpenFindNext(this, [this](const std::string& text) { HledejDalsi(text); });
}

void TCtiTxtF::HledejDalsi(const std::string& text) {
    if (!ss)
        return;
    const std::string hledany = platform::UpperCaseUtf8(text);
    for (int32_t i = FindLine + 1; !hledany.empty() && i <= ss->Count(); ++i) {
        if (platform::UpperCaseUtf8(ss->GetLine(i)).find(hledany) != std::string::npos) {
            FindLine = i;
            VyberRadek(i - 1);
            return;
        }
    }
    ShellDialogs().ShowMessage(text + "\n" + "Další nenalezen");
    FindLine = 0;
}

std::string TCtiTxtF::VybraneRadky() const {
    std::string text;
    if (!ss)
        return text;
    for (int32_t row = 0; row < LstGrid->RowCount(); ++row)
        if (LstGrid->GetSelectRow(row))
            text += ss->GetLine(row + 1) + "\r\n";
    return text;
}

void TCtiTxtF::NastavKodovani(QAction* item) {
    TxFileCtx().LstTxtRecodeTable = item == Cestina2   ? &Tab8521250()
                                    : item == Cestina3 ? &TabKam1250
                                                       : nullptr;
    LstGrid->viewport()->update();
}

void TCtiTxtF::VyberFont(bool fixedPitch) {
    std::optional<QFont> f = ChooseFont(LstGrid->font(), fixedPitch);
    if (!f)
        return;
    f->setFixedPitch(fixedPitch);
    LstGrid->setFont(*f);
    VelikostPodleFontu();
    Spocitej();
}

void TCtiTxtF::VelikostPodleFontu() {
    const QFont& f = LstGrid->font();
    const int32_t vyska = Radkovani(f, ScreenDpi(*this)).VyskaRad;
    LstGrid->SetDefaultColWidth(ColumnWidth(f));
    LstGrid->SetDefaultRowHeight(vyska);
    paVzor->setFont(f);
    paVzor->setFixedHeight(vyska + 2);
}

// The caption of a page: the file name on "Data" (empty without a file), the printer's name on the print
// settings.
void TCtiTxtF::NastavTitulek() {
    if (ntb->currentWidget() == tsNastaveni)
        setWindowTitle(QString::fromStdString(Prn_Name));
    else
        setWindowTitle(ss ? QString::fromStdString(FileName) : QString());
}

void TCtiTxtF::ZmenaStranky() {
    NastavTitulek();
    if (ntb->currentWidget() != tsNastaveni)
        return;
    ZahlaviKlik();
    Spocitej();
}

void TCtiTxtF::ZahlaviKlik() {
    const bool on = CbZahlavi->isChecked();
    MeZahlavi->setEnabled(on);
    SePocCis->setEnabled(on);
    ZahlaviStranky1->menuAction()->setEnabled(on);
    const QColor barva = palette().color(on ? QPalette::Base : QPalette::Button);
    for (QWidget* w : {static_cast<QWidget*>(MeZahlavi), static_cast<QWidget*>(SePocCis)}) {
        QPalette p = w->palette();
        p.setColor(QPalette::Base, barva);
        w->setPalette(p);
    }
    QPalette p = paVzor->palette();
    p.setColor(QPalette::Window, barva);
    paVzor->setPalette(p);
}

void TCtiTxtF::NactiTiskarnu() {
    if (!PrnHandlesAsked) {
        PrnHandlesAsked = true;
        GetPrinterHandles(DevMode, DevNames);
    }
    platform::TPrintDevice* prn = platform::Printer();
    const TDeviceParam1 p = PrinterDeviceParam1();
    Prn_lx = p.XPixelsPerInchNom;
    Prn_ly = p.YPixelsPerInchNom;
    Prn_rx = p.PageWidth;
    Prn_ry = p.PageHeight;
    auto* qt = dynamic_cast<platform::TQtPrinterDevice*>(prn);
    Prn_Name = qt && qt->QtPrinter().outputFormat() == QPrinter::NativeFormat
                   ? qt->QtPrinter().printerName().toStdString()
                   : "PDF";
    Prn_Ori = qt && qt->QtPrinter().pageLayout().orientation() == QPageLayout::Landscape;
    PrnPixelSizeX = 25.4f / static_cast<float>(Prn_lx);
    PrnPixelSizeY = 25.4f / static_cast<float>(Prn_ly);
    PapHor = static_cast<float>(Prn_rx) * PrnPixelSizeX;
    PapVer = static_cast<float>(Prn_ry) * PrnPixelSizeY;
    setWindowTitle(QString::fromStdString(Prn_Name));
}

std::vector<std::string> TCtiTxtF::RadkyZahlavi() const {
    std::vector<std::string> lines;
    const std::string text = MeZahlavi->toPlainText().toStdString();
    size_t from = 0;
    while (from < text.size()) {
        const size_t end = std::min(text.find('\n', from), text.size());
        lines.push_back(text.substr(from, end - from));
        from = end + 1;
    }
    return lines;
}

int32_t TCtiTxtF::PocetRadkuZahlavi() const {
    return tarvo::PocetRadkuZahlavi(static_cast<int32_t>(RadkyZahlavi().size()), SeRadku->value());
}

void TCtiTxtF::SpocitejStranku() {
    MeZahlavi->setFont(LstGrid->font());
    NactiTiskarnu();
    const TRadkovani r = Radkovani(LstGrid->font(), Prn_ly);
    MezRad = r.Mezera;
    VyskaRad = r.VyskaRad;
    MaxRad = SpocitejMaxRad(Prn_ry, SeHor->value(), SeDol->value(), PrnPixelSizeY, VyskaRad,
                            CbZahlavi->isChecked() ? PocetRadkuZahlavi() : 0);
    SeRadku->setMaximum(MaxRad);
    SeRadku->setValue(MaxRad);
    lbRadku->setText(QString::fromStdString(platform::Format("Řádků na stránce (max %d)", {MaxRad})));
    PopisStranek();
    paVzor->setText(ss ? QString::fromStdString(ss->GetLine(LstGrid->Selection().Top + 1)) : QString());
}

void TCtiTxtF::Spocitej() {
    try {
        SpocitejStranku();
    } catch (const std::exception& e) {
        ShellDialogs().ShowError(e.what());
    }
}

void TCtiTxtF::PopisStranek() {
    const int32_t r = SeRadku->value();
    lbVsechny->setText(
        QString::fromStdString(platform::Format("Vše    %d", {PocetStranek(r, ss ? ss->Count() : 0)})));
    lbOznacene->setText(
        QString::fromStdString(platform::Format("Výběr  %d", {PocetStranek(r, LstGrid->SelCount())})));
}

// Typing takes no more than the memo's limit: of the characters just inserted at `at`, those over it are
// refused; text already there stays.
void TCtiTxtF::OmezZahlavi(int at, int added) {
    const int navic = MeZahlavi->document()->characterCount() - 1 - MaxZahlavi;
    if (!Napsano || added <= 0 || navic <= 0)
        return;
    const int pryc = std::min(navic, added);
    QTextCursor c(MeZahlavi->document());
    c.setPosition(at + added - pryc);
    c.setPosition(at + added, QTextCursor::KeepAnchor);
    c.removeSelectedText();
}

void TCtiTxtF::NactiZahlavi() {
    TFileDialogSpec spec;
    spec.Title = "Záhlaví tiskové stránky";
    spec.Filter = QtFilter("Záhlaví  (*.zah)|*.ZAH|Vše (*.*)|*.*");
    spec.DefaultExt = "ZAH";
    spec.FileName = "*.ZAH";
    const std::optional<std::string> name = ShellDialogs().OpenFileName(spec);
    if (!name)
        return;
    try {
        const std::unique_ptr<TxFile> f = TxFile::openR(*name);
        // Every line with its end, as RadkyZahlavi reads the memo back: a last blank line stays a line.
        std::string text;
        while (!f->eof()) {
            std::string line = f->Readln();
            if (!f->eof() || !line.empty())
                text += line + '\n';
        }
        const bool typed = Napsano;
        Napsano = false; // the limit is the typing's; a file comes whole
        MeZahlavi->setPlainText(QString::fromStdString(text));
        Napsano = typed;
    } catch (const std::exception& e) {
        ShellDialogs().ShowError(e.what());
    }
}

// The lines in the ANSI code page with CR LF; a header the code page cannot hold is written as UTF-8 after
// its byte-order mark, which reading recognises, so that no letter is lost.
void TCtiTxtF::UlozZahlavi() {
    TFileDialogSpec spec;
    spec.Title = "Uložit";
    spec.Filter = QtFilter("Záhlaví (*.ZAH)|*.ZAH");
    spec.DefaultExt = "ZAH";
    spec.FileName = "*.ZAH";
    const std::optional<std::string> name = ShellDialogs().SaveFileName(spec);
    if (!name)
        return;
    const std::vector<std::string> lines = RadkyZahlavi();
    const bool ansi = std::all_of(lines.begin(), lines.end(),
                                  [](const std::string& l) { return AnsiToUtf8(Utf8ToAnsi(l)) == l; });
    try {
        static const TUTF8Encoding utf8;
        WriteTextFile(*name, [&](TxFile& out) {
            if (!ansi)
                out.SetEncoding(&utf8);
            for (const std::string& l : lines)
                out.Writeln(l);
        });
    } catch (const std::exception& e) {
        ShellDialogs().ShowError(e.what());
    }
}

TTiskMira TCtiTxtF::MiraTisku(const platform::TDeviceCaps& caps) const {
    const TDeviceParam1 p = GetDeviceParam1(&caps);
    TTiskMira m;
    m.Top = Zaokrouhli(SeHor->value() * p.YPixelsPerInchNom / 25.4);
    m.Left = Zaokrouhli(SeLev->value() * p.XPixelsPerInchNom / 25.4);
    const TRadkovani r = Radkovani(LstGrid->font(), p.YPixelsPerInchNom);
    m.VyskaRad = r.VyskaRad;
    m.Font = LstGrid->font();
    m.Font.setPixelSize(r.Vyska);
    return m;
}

void TCtiTxtF::KresliList(QPainter& p, const TTxtList& list, const TTiskMira& m) const {
    p.setClipping(false);
    p.setFont(m.Font);
    p.setPen(Qt::black);
    const int ascent = p.fontMetrics().ascent();
    int32_t y = m.Top;
    const auto radek = [&](const std::string& text) {
        p.drawText(QPoint(m.Left, y + ascent), QString::fromStdString(text));
        y += m.VyskaRad;
    };
    for (const std::string& z : list.Zahlavi)
        radek(z);
    for (const int32_t line : list.Radky)
        radek(ss->GetLine(line));
}

void TCtiTxtF::Tisk() {
    if (!ss)
        return;
    TTxtTiskVolby v;
    v.PocetRadku = ss->Count();
    if (CbZahlavi->isChecked()) {
        v.Zahlavi = RadkyZahlavi();
        v.PocCis = SePocCis->value();
    }
    v.Radku = SeRadku->value();
    std::string chyba;
    try {
        std::unique_ptr<QPrinter> job = platform::NewJobPrinter();
        const std::optional<TTiskVolba> volba = PrintDialog(*job, PosledniStranka(v.Radku, v.PocetRadku));
        if (!volba)
            return;
        if (volba->Vyber)
            v.Vybrano = [this](int32_t line) { return LstGrid->GetSelectRow(line - 1); };
        v.Rozsah = volba->Rozsah;
        const std::vector<TTxtList> listy = RozvrhTisku(v);
        if (listy.empty())
            return;
        // The printer chosen in the dialog may have a resolution of its own: the layout follows it.
        platform::TQtPrinterDevice prn(std::move(job), Prn_ly);
        const TTiskMira m = MiraTisku(prn.Caps());
        if (!prn.PaintPages(static_cast<int32_t>(listy.size()),
                            [&](int32_t i, QPainter& p) { KresliList(p, listy[size_t(i)], m); }))
            chyba = "Tisk se nezdařil";
    } catch (const std::exception& e) {
        chyba = e.what();
    }
    // Shown once the job is gone: the message box runs a loop.
    if (!chyba.empty())
        ShellDialogs().ShowError(chyba);
}

bool TCtiTxtF::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate) {
        try {
            NactiTiskarnu();
        } catch (const std::exception& e) {
            ShellDialogs().ShowError(e.what());
        }
    }
    return QDialog::event(event);
}

void TCtiTxtF::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    ntb->setCurrentWidget(tsData);
    VelikostPodleFontu();
}

void TCtiTxtF::done(int result) {
    WriteWindowPlacement(*this, FormSection, [this](platform::TMemIniFile& ini) {
        ini.WriteString(FormSection, FontKey, LstGrid->font().toString().toStdString());
        for (QAction* a : {Cestina1, Cestina2, Cestina3, Diakritika1})
            ini.WriteBool(FormSection, a->objectName().toStdString() + ".Checked", a->isChecked());
    });
    QDialog::done(result);
}

namespace {

class TCtiTxtShellWindow : public TModalShellWindow<TCtiTxtF> {
public:
    void Show() override { RunModal({}); }
};

} // namespace

void RegisterCtiTxtWindow(TShellWindows& windows) {
    windows.Register(TWinClass::TFTiskSoubor, [] { return std::make_unique<TCtiTxtShellWindow>(); });
}

} // namespace tarvo
