/*
 * Runs a three-page wizard that turns a text file of points into a map layer. OpenWSez indexes the
 * lines and guesses the separators, the first page lets the user correct them and choose the
 * column order, and entering the second page parses the file into xx by these choices. On the last
 * page Otevrit writes the descriptor if asked and hands the list to the broker. The table models
 * only borrow the list and the line index, so they are detached before either is replaced, moved
 * or freed.
 */
#include "formats/txx/qt/LoadTxtSez.h"

#include "appearance/pickers/Jxbutt.h" // TColButton
#include "display/DGBroker.h"
#include "display/DgContext.h"            // Disp
#include "formats/txx/qt/TxtSezModel.h"
#include "foundation/DStream.h"           // TEFileStream
#include "foundation/DStream_TxFile.h"    // TLstTxtStream
#include "foundation/DSysUtil_Palette.h"  // PaletteCtx
#include "foundation/SIGLIB_CodePage.h"   // Utf8ToAnsi
#include "foundation/qt/QtLoops.h"
#include "platform/Format.h"
#include "platform/Messages.h"
#include "platform/Path.h"
#include "shell/DMainPom.h"
#include "shell/ShellContext.h" // MainPomPtr
#include "shell/ShellDialogs.h"
#include "shell/ShellWindows.h"
#include "workdrawing/DWorkGds_Msg.h" // GDM_QYDOPENED

#include <QAbstractTableModel>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTableView>
#include <QVBoxLayout>

#include <cmath>

namespace tarvo {

namespace {

// Limits both the lines OpenWSez collects and the lines with content that the guess counts.
constexpr int32_t GuessLines = 100;
constexpr int32_t DefaultPoradi = 2;
constexpr uint8_t DefaultCenPenC = 12, DefaultTxtPenC = 15;
// A mark in the byte above the colour, left out of comparisons by the mask 0xFFFFFF.
constexpr platform::TColor PaletteRelative = 0x02000000;

// One column order: its caption, the number of columns and their codes in file order. Items in
// braces in the caption have negative codes, which makes them optional to the reader.
struct TPoradi {
    const char* Caption;
    int8_t Count;
    int8_t Codes[5];
};
// The position is also the radio button's id and the argument of TxtSezPoradi, so a caption and
// its codes must move together.
constexpr TPoradi PoradiItems[8] = {
    {"Y X  {Z} {KK} {...}", 4, {3, 2, -4, -5}},       {"Y X {KK} {Z} {...}", 4, {3, 2, -5, -4}},
    {"CB Y X  {Z} {KK} {...}", 5, {1, 3, 2, -4, -5}}, {"CB Y X {KK} {Z} {...}", 5, {1, 3, 2, -5, -4}},
    {"X Y {Z} {KK} {...}", 4, {2, 3, -4, -5}},        {"X Y {KK} {Z} {...}", 4, {2, 3, -5, -4}},
    {"CB X Y {Z} {KK} {...}", 5, {1, 2, 3, -4, -5}},  {"CB X Y {KK} {Z} {...}", 5, {1, 2, 3, -5, -4}},
};

QString U(const char* s) {
    return QString::fromUtf8(s);
}

// The file's lines, a tab shown as "<tab>".
class TLinesModel : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;
    // The model does not own the stream. The reset makes the view drop what it knew about the
    // former lines; null empties it.
    void SetLines(TLstTxtStream* s) {
        beginResetModel();
        FLines = s;
        endResetModel();
    }
    int rowCount(const QModelIndex& p = {}) const override { return p.isValid() || !FLines ? 0 : FLines->Count(); }
    int columnCount(const QModelIndex& p = {}) const override { return p.isValid() ? 0 : 1; }
    QVariant data(const QModelIndex& i, int role) const override {
        if (role != Qt::DisplayRole || !FLines || !i.isValid())
            return {};
        return QString::fromStdString(FLines->GetLine(i.row() + 1)).replace('\t', "<tab>");
    }

private:
    TLstTxtStream* FLines = nullptr;
};

bool Blank(char c) {
    return c == '\t' || c == ' ';
}

// The colour buttons' table on the map background: entry 255 becomes the background, and the entries
// that showed as the old entry 255 or as the background swap places.
void AdjustToBackground(std::array<platform::TColor, 256>& t, bool black) {
    const platform::TColor bg = PaletteRelative | (black ? platform::clBlack : platform::clWhite);
    const platform::TColor old = t[255];
    auto rgb = [](platform::TColor c) { return c & 0xFFFFFF; };
    if (rgb(old) == rgb(bg))
        return;
    // Entry 255 is left out of the loop and set last. With a white entry 255 and a black
    // background, white entries turn black and black ones white, so what stood out from the old
    // background stands out from the new one.
    for (size_t i = 0; i < 255; ++i) {
        if (rgb(t[i]) == rgb(old))
            t[i] = bg;
        else if (rgb(t[i]) == rgb(bg))
            t[i] = old;
    }
    t[255] = bg;
}

} // namespace

// Counts the separators in the first lines, averages them per line and picks by precedence:
// semicolon, then comma when points occur as well, then blank or tab. For 1;100,5;200,5 the
// averages are 2 semicolons, 2 commas and no point, giving the semicolon with a decimal comma.
TTxtSezGuess GuessTxtSezSeparators(const std::vector<std::string>& Lines) {
    TTxtSezGuess g;
    int32_t counted = 0;
    int32_t n[5] = {}; // tab, blank, comma, point, semicolon
    for (const std::string& raw : Lines) {
        if (counted >= GuessLines)
            break;
        std::string_view s = raw;
        while (!s.empty() && uint8_t(s.front()) < 33)
            s.remove_prefix(1);
        while (!s.empty() && uint8_t(s.back()) < 33)
            s.remove_suffix(1);
        if (s.empty())
            continue;
        ++counted;
        for (size_t i = 0; i < s.size();) {
            while (i < s.size() && Blank(s[i]))
                ++i;
            while (i < s.size() && !Blank(s[i]) && s[i] != ',' && s[i] != '.' && s[i] != ';')
                ++i;
            if (i >= s.size())
                break;
            const char c = s[i++];
            ++n[c == '\t' ? 0 : c == ' ' ? 1 : c == ',' ? 2 : c == '.' ? 3 : 4];
        }
    }
    if (counted == 0)
        return g;
    // Rounding to whole numbers drops stray characters: 10 commas in 100 lines average 0 and have
    // no say.
    auto average = [counted](int32_t k) { return int32_t(std::nearbyint(double(k) / counted)); };
    g.Tabs = average(n[0]);
    g.Blanks = average(n[1]);
    g.Commas = average(n[2]);
    g.Points = average(n[3]);
    g.Semicolons = average(n[4]);
    g.DecComma = g.Commas > g.Points;
    if (g.Semicolons > 0)
        g.Sep = TTxtSezGuess::Strednik;
    else if (g.Commas * g.Points != 0) {
        g.Sep = TTxtSezGuess::Carka;
        g.DecComma = false;
    } else
        g.Sep = g.Blanks > g.Tabs ? TTxtSezGuess::Mezera : TTxtSezGuess::Tabulator;
    return g;
}

// Item 3 gives 5, 1, 3, 2, -5, -4, 0, 0. The last element, the sign switch, comes out as 0 here
// and is filled in by ReadPoints. An Item outside 0 to 7 takes the nearest order.
TTmpSezPolDscA TxtSezPoradi(int32_t Item) {
    TTmpSezPolDscA d{};
    const TPoradi& p = PoradiItems[std::clamp(Item, 0, 7)];
    d[0] = p.Count;
    for (int32_t k = 0; k < p.Count; ++k)
        d[size_t(k + 1)] = p.Codes[k];
    return d;
}

TFLoadTxtSez::TFLoadTxtSez(QWidget* Parent) : QDialog(Parent) {
    setObjectName("FLoadTxtSez");
    auto* layout = new QVBoxLayout(this);
    Notebook = new QStackedWidget(this);
    // The order of adding gives the page numbers 0 to 2 that GoToPage works with.
    Notebook->addWidget(BuildDefault());
    Notebook->addWidget(BuildSeznam());
    Notebook->addWidget(BuildUloz());
    layout->addWidget(Notebook);
    auto* nav = new QHBoxLayout;
    layout->addLayout(nav);
    nav->addStretch();
    BtnZpet = new QPushButton(U("< Zpět"), this);
    BtnVpred = new QPushButton(U("Pokračuj >"), this);
    nav->addWidget(BtnZpet);
    nav->addWidget(BtnVpred);
    connect(BtnZpet, &QPushButton::clicked, this, [this] { GoToPage(Page() - 1); });
    connect(BtnVpred, &QPushButton::clicked, this, [this] { Vpred(); });
    if (Disp().ShellSettings.English)
        SetEnglish();
    Poradi[DefaultPoradi]->setChecked(true);
    // setChecked does not emit a click, so the column codes are set by a direct call.
    PoradiClick(DefaultPoradi);
    resize(560, 460);
}

TFLoadTxtSez::~TFLoadTxtSez() {
    // The models let go of what goes first.
    FPoints->SetList(nullptr);
    static_cast<TLinesModel*>(FLines)->SetLines(nullptr);
}

QWidget* TFLoadTxtSez::BuildDefault() {
    auto* page = new QWidget(this);
    page->setObjectName("Default");
    auto* layout = new QHBoxLayout(page);
    auto* left = new QVBoxLayout;
    layout->addLayout(left, 1);
    FLines = new TLinesModel(this);
    LstGrid = new QTableView(page);
    LstGrid->setObjectName("LstGrid");
    LstGrid->setModel(FLines);
    LstGrid->horizontalHeader()->hide();
    LstGrid->verticalHeader()->hide();
    LstGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    LstGrid->setShowGrid(false);
    LstGrid->horizontalHeader()->setDefaultSectionSize(128 * std::max(font().pointSize(), 1));
    LstGrid->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 2);
    left->addWidget(LstGrid);
    LabCount1 = new QLabel(page);
    left->addWidget(LabCount1);

    auto* right = new QVBoxLayout;
    layout->addLayout(right);
    auto* sep = new QGroupBox(U("Oddělovač položek"), page);
    sep->setObjectName("GbSep");
    auto* sl = new QVBoxLayout(sep);
    rbMezera = new QRadioButton(U("Mezera"), sep);
    rbCarka = new QRadioButton(U("Čárka"), sep);
    rbStrednik = new QRadioButton(U("Středník"), sep);
    RbTabelator = new QRadioButton(U("Tabulátor"), sep);
    rbJiny = new QRadioButton(U("Jiný"), sep);
    eSeparator = new QLineEdit(sep);
    eSeparator->setMaxLength(1);
    eSeparator->setMaximumWidth(30);
    for (QRadioButton* b : {rbMezera, rbCarka, rbStrednik, RbTabelator})
        sl->addWidget(b);
    auto* other = new QHBoxLayout;
    other->addWidget(rbJiny);
    other->addWidget(eSeparator);
    sl->addLayout(other);
    rbMezera->setChecked(true);
    eSeparator->setVisible(false);
    connect(rbJiny, &QRadioButton::toggled, eSeparator, &QWidget::setVisible);
    // clicked answers the user alone, so the decimal sign set by ApplyGuess is not overridden;
    // toggled on the line above also follows changes made from code.
    connect(rbCarka, &QRadioButton::clicked, this, [this] { RbDesTec->setChecked(true); });
    right->addWidget(sep);

    auto* dec = new QGroupBox(U("Desetinný znak"), page);
    dec->setObjectName("GbDec");
    auto* dl = new QVBoxLayout(dec);
    RbDesCar = new QRadioButton(U(", Čárka"), dec);
    RbDesTec = new QRadioButton(U(". Tečka"), dec);
    dl->addWidget(RbDesCar);
    dl->addWidget(RbDesTec);
    RbDesTec->setChecked(true);
    right->addWidget(dec);

    RgPoradi = new QGroupBox(U("Pořadí položek vstupního souboru "), page);
    auto* pl = new QGridLayout(RgPoradi);
    auto* group = new QButtonGroup(RgPoradi);
    for (int32_t i = 0; i < 8; ++i) {
        Poradi[size_t(i)] = new QRadioButton(U(PoradiItems[i].Caption), RgPoradi);
        group->addButton(Poradi[size_t(i)], i);
        pl->addWidget(Poradi[size_t(i)], i % 4, i / 4);
    }
    connect(group, &QButtonGroup::idClicked, this, [this](int id) { PoradiClick(id); });
    left->addWidget(RgPoradi);
    auto* kk = new QLabel(U("KK=kód kvality"), page);
    kk->setObjectName("LabKK");
    auto* cb = new QLabel(U("CB=označení bodu(max.15 znaků)"), page);
    cb->setObjectName("LabCB");
    left->addWidget(kk);
    left->addWidget(cb);
    CBxMinusXY = new QCheckBox(U("X= - X  Y= - Y"), page);
    right->addWidget(CBxMinusXY);
    right->addStretch();
    return page;
}

QWidget* TFLoadTxtSez::BuildSeznam() {
    auto* page = new QWidget(this);
    page->setObjectName("Seznam");
    auto* layout = new QVBoxLayout(page);
    FPoints = new TTxtSezModel(true, this);
    Lst1 = new QTableView(page);
    Lst1->setObjectName("Lst1");
    Lst1->setModel(FPoints);
    Lst1->verticalHeader()->hide();
    Lst1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout->addWidget(Lst1);
    Panel4 = new QLabel(page);
    layout->addWidget(Panel4);
    return page;
}

QWidget* TFLoadTxtSez::BuildUloz() {
    auto* page = new QWidget(this);
    page->setObjectName("uloz");
    auto* layout = new QVBoxLayout(page);
    ChBxUloz = new QCheckBox(U("Uložit popisovač seznamu (*.TXX) "), page);
    ChBxUloz->setToolTip(U("Popisovač pro opakované otvírání seznamu"));
    ChBxUloz->setChecked(true);
    layout->addWidget(ChBxUloz);
    GbDisplay = new QGroupBox(U(" Vlastnosti zobrazování seznamu "), page);
    auto* gl = new QVBoxLayout(GbDisplay);
    // The wizard starts with its own look, marker colour 12 and label height 1.7 where the
    // structure has 1 and 1.5.
    TTxtSezParLvl defaults;
    defaults.CenPenC = DefaultCenPenC;
    defaults.TxtPenC = DefaultTxtPenC;
    defaults.TxtHeight = 1.7f;
    BuildDisplayControls(GbDisplay, gl, defaults);
    layout->addWidget(GbDisplay);
    auto* buttons = new QHBoxLayout;
    layout->addLayout(buttons);
    buttons->addStretch();
    BtnOK = new QPushButton(U("Otevřít"), page);
    Storno = new QPushButton(U("Storno"), page);
    buttons->addWidget(BtnOK);
    buttons->addWidget(Storno);
    connect(BtnOK, &QPushButton::clicked, this, [this] { Otevrit(); });
    connect(Storno, &QPushButton::clicked, this, &QDialog::reject);
    return page;
}

// Relies on the object names given in the Build methods to find some of the widgets, so a name
// changed there must be changed here too.
void TFLoadTxtSez::SetEnglish() {
    findChild<QGroupBox*>("GbSep")->setTitle("List separator");
    rbMezera->setText("Space");
    rbStrednik->setText("Semicolon");
    rbCarka->setText("Comma");
    rbJiny->setText("Other");
    findChild<QGroupBox*>("GbDec")->setTitle("Decimal separator");
    RbDesCar->setText("Comma");
    RbDesTec->setText("Point");
    RgPoradi->setTitle("Order of data items");
    findChild<QLabel*>("LabKK")->setText("KK=Data quality");
    findChild<QLabel*>("LabCB")->setText("CB=Point name (max.15 char)");
    BtnVpred->setText("Next >");
    BtnZpet->setText("< Back");
    GbDisplay->setTitle("Display format");
    // The labels of form rows are reached through their fields; the cast relies on each being a
    // QLabel.
    if (QWidget* l = Form->labelForField(CenColBtn))
        static_cast<QLabel*>(l)->setText("Points color");
    CBxTxt->setText("Numbering");
    if (QWidget* l = Form->labelForField(edZnaku))
        static_cast<QLabel*>(l)->setText("Num.chars");
    if (QWidget* l = Form->labelForField(TxHeight))
        static_cast<QLabel*>(l)->setText("Font size");
    if (QWidget* l = Form->labelForField(eTxtMer))
        static_cast<QLabel*>(l)->setText("Scale of numb.");
    BtnOK->setText("Open");
    Storno->setText("Cancel");
    ChBxUloz->setText("Save data descriptor (*.txx)");
}

void TFLoadTxtSez::OpenWSez(const std::string& FileName, bool) {
    // Both objects are made before anything in the dialog changes, so a file that cannot be opened
    // leaves the former state. The index refers to the stream object, which keeps its address when
    // the pointer to it is moved.
    auto stream = std::make_unique<TEFileStream>(FileName, fmOpenRead | fmShareDenyNone);
    auto lines = std::make_unique<TLstTxtStream>(*stream);
    static_cast<TLinesModel*>(FLines)->SetLines(nullptr);
    FFileName = FileName;
    fs = std::move(stream);
    ss = std::move(lines);
    setWindowTitle(QString::fromStdString(FileName));
    static_cast<TLinesModel*>(FLines)->SetLines(ss.get());
    LabCount1->setText(QString::fromStdString(
        platform::Format(Disp().ShellSettings.English ? "Lines:%d" : "Řádku:%d", {ss->Count()})));
    // A file of LF line ends comes as one line of the index: its lines are split here.
    std::vector<std::string> first;
    for (int32_t i = 1; i <= ss->Count() && int32_t(first.size()) < GuessLines; ++i) {
        const std::string l = Utf8ToAnsi(ss->GetLine(i));
        // Stops at 100 pieces, which also keeps a large file held as one single index line from
        // being split to its end.
        for (size_t at = 0; at <= l.size() && int32_t(first.size()) < GuessLines;) {
            const size_t end = std::min(l.find('\n', at), l.size());
            first.push_back(l.substr(at, end - at));
            at = end + 1;
        }
    }
    ApplyGuess(GuessTxtSezSeparators(first));
}

void TFLoadTxtSez::ApplyGuess(const TTxtSezGuess& g) {
    // Sep is the position in this array, so its order must follow the values in TTxtSezGuess.
    QRadioButton* seps[4] = {rbMezera, rbCarka, rbStrednik, RbTabelator};
    seps[g.Sep]->setChecked(true);
    (g.DecComma ? RbDesCar : RbDesTec)->setChecked(true);
}

// Each showing starts over at the first page with the default column order and a fresh copy of the
// map colours. The separators found by OpenWSez are kept.
void TFLoadTxtSez::showEvent(QShowEvent* e) {
    Colors = PaletteCtx().MapColors;
    const TMainPom* pom = MainPomPtr();
    AdjustToBackground(Colors, pom && pom->GDB && pom->GDB->CerneOkno);
    TxColBtn->SetColorIndex(DefaultTxtPenC);
    CenColBtn->update(); // its face from the adjusted table
    GoToPage(0);
    Poradi[DefaultPoradi]->setChecked(true);
    PoradiClick(DefaultPoradi);
    QDialog::showEvent(e);
}

void TFLoadTxtSez::PoradiClick(int32_t Item) {
    TxxDsc.PolDsc = TxtSezPoradi(Item);
}

int32_t TFLoadTxtSez::Page() const {
    return Notebook->currentIndex();
}

void TFLoadTxtSez::Vpred() {
    // Checked on leaving the first page, where the separator is entered; ReadPoints would fall
    // back to a blank.
    if (Page() == 0 && rbJiny->isChecked() && eSeparator->text().isEmpty()) {
        ShellDialogs().ShowMessage("Jiný oddělovač není naplněn!");
        return;
    }
    GoToPage(Page() + 1);
}

void TFLoadTxtSez::GoToPage(int32_t Page) {
    Page = std::clamp(Page, 0, 2);
    // Read on each entry, also when coming back from the last page, so the list on the last page
    // matches the choices made on the first.
    if (Page == 1)
        ReadPoints();
    Notebook->setCurrentIndex(Page);
    BtnVpred->setVisible(Page < 2);
    BtnZpet->setVisible(Page > 0);
    const bool any = xx && xx->Count() > 0;
    ChBxUloz->setEnabled(Page == 2 && any);
    GbDisplay->setEnabled(Page == 2 && any);
    BtnOK->setEnabled(Page == 2 && any);
}

void TFLoadTxtSez::ReadPoints() {
    // The model must let go before the list it shows is freed.
    FPoints->SetList(nullptr);
    xx.reset();
    if (FFileName.empty())
        return;
    TxxDsc.DecSep = RbDesTec->isChecked() ? '.' : ',';
    // Written at each reading, because choosing a column order resets this element to 0.
    TxxDsc.PolDsc[7] = CBxMinusXY->isChecked() ? 1 : 0;
    if (rbJiny->isChecked()) {
        // The list reader compares single bytes of the file, so the separator is converted to the
        // ANSI code page before its first byte is taken.
        const std::string s = Utf8ToAnsi(eSeparator->text().toStdString());
        TxxDsc.Sep = s.empty() ? ' ' : s[0];
    } else
        TxxDsc.Sep = rbMezera->isChecked() ? ' ' : RbTabelator->isChecked() ? '\t' : rbStrednik->isChecked() ? ';' : ',';
    xx = std::make_unique<TTmpSezObj>(FFileName, TxxDsc);
    FPoints->SetList(xx.get());
    Panel4->setText(QString::fromStdString(platform::Format(" Bodů: %d", {xx->Count()})));
}

void TFLoadTxtSez::Otevrit() {
    TTxtSezParLvl par;
    ReadDisplayControls(par);
    par.xxxx = 0;
    par.SezMer = 1000;
    // The descriptor is written even when the file is already open as a layer and nothing is
    // inserted below.
    if (ChBxUloz->isChecked())
        WriteTxxDescriptor(platform::ChangeFileExt(FFileName, ".txx"), platform::ExtractFileName(FFileName), TxxDsc,
                           par);
    TMainPom* pom = MainPomPtr();
    // A negative result means that no source of this name is open yet. The layer takes the text
    // file as its source name, so the same name is looked up here.
    if (xx && pom && pom->GDB && pom->GDB->FindSourceName(FFileName) < 0) {
        // Detached first, since the list goes over to the new layer, and with it to the broker.
        FPoints->SetList(nullptr);
        pom->GDB->InsertComponent(TGdsTxtSez::CreateTxx(pom->GDB.get(), std::move(xx), par, TxxDsc));
        platform::MessageBus().Post(platform::MessageBus().MainWindow(), GDM_QYDOPENED);
    }
    accept();
}

namespace {

// The registry's window of the reader: the wizard made for each file and freed after it.
class TLoadTxtSezShellWindow : public TTxtSezReaderWindow {
public:
    // There is no lasting window to show or hide; the wizard exists just inside LoadTxtSez.
    void Show() override {}
    void Hide() override {}
    bool Showing() const override { return false; }
    void LoadTxtSez(const std::string& FileName, bool RO) override {
        TFLoadTxtSez w;
        // Runs before the dialog, as the guessed separators must be set by the time the pages
        // show; an error on opening ends the call without a dialog.
        w.OpenWSez(FileName, RO);
        ExecDialog(w);
    }
};

} // namespace

void BindLoadTxtSezWindow() {
    ShellWindows().Register(TWinClass::TFLoadTxtSez, [] { return std::make_unique<TLoadTxtSezShellWindow>(); });
}

} // namespace tarvo
