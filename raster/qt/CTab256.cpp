/*
 * Edits a raster's colour table in a modal dialog that works on its own table, Tab, and writes the
 * caller's palette when Pouzit runs. A click in the grid reaches Vyber, which loads the entry into
 * the fields. Bars and fields then drive each other through EditChanged, with menimRGB and
 * menimHSL keeping the two colour models from converting back and forth. Zmenit stores the mixed
 * colour in Tab and posts a message to the dialog itself, and its handler, Obnoveno, brings the
 * panel, the button, the menu and the grid up to date.
 */
#include "raster/qt/CTab256.h"

#include "foundation/DLibType_Colors.h" // ColorToHls, HlsToColor, KontrastniBarva
#include "foundation/qt/QtFileDialog.h"
#include "foundation/qt/QtFilter.h"
#include "foundation/qt/QtLoops.h"
#include "platform/Color.h"
#include "platform/Path.h"
#include "raster/qt/PaletteCell.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QVBoxLayout>

#include <cmath>
#include <exception>

namespace tarvo {

namespace {

constexpr uint32_t MsgZmeneno = 3024; // a colour was written into the table
constexpr int TabCell = 16;
constexpr int TabFrame = 2;

QColor QcOf(uint32_t c) {
    return QColor(platform::ColorRed(c), platform::ColorGreen(c), platform::ColorBlue(c));
}

// Text and border of a colour shown on its own.
QColor Kontrast(uint32_t c) {
    return QcOf(KontrastniBarva(c));
}

// The two-argument arg() replaces both places of %2, so text and border share the contrast colour.
QString Css(uint32_t back) {
    return QString("background: %1; color: %2; border: 1px solid %2;")
        .arg(QcOf(back).name(), Kontrast(back).name());
}

// Returns an empty string when the dialog is cancelled, which the callers take as "do nothing".
std::string ChooseTbc(QWidget* parent, bool save, const std::string& proposed) {
    const char* title = save ? "Uložení tabulky barev" : "Načtení tabulky barev";
    const char* filter =
        save ? "*.TBC  Tabulka barev |*.TBC|*.TBL|*.TBL" : "*.TBC tabulka barev|*.TBC|*.TBL|*.TBL";
    TCzechFileDialog d(parent, QString::fromUtf8(title),
                       QString::fromStdString(platform::ExtractFilePath(proposed)),
                       QString::fromStdString(QtFilter(filter)));
    d.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Saving may name a file that does not exist yet, loading may not. The default suffix turns a
    // typed "map" into "map.TBC".
    d.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    d.setDefaultSuffix("TBC");
    // The pattern "*.TBC" may arrive as the proposed name when no table file was found. It sets
    // the folder but is not preselected as a file.
    if (const std::string name = platform::ExtractFileName(proposed); !name.empty() && name != "*.TBC")
        d.selectFile(QString::fromStdString(name));
    return ExecDialog(d) == QDialog::Accepted && !d.selectedFiles().isEmpty()
               ? d.selectedFiles().front().toStdString()
               : std::string();
}

} // namespace

// The 16 x 16 cells: palette colour r * 16 + c in row r, column c, each in a sunken frame.
class TCTab256Grid : public QWidget {
public:
    TCTab256Grid(const TCTab256& tab, QWidget* parent) : QWidget(parent), FTab(tab) {
        // 16 cells of 16 pixels and a 2-pixel frame on both sides make 260 pixels each way.
        setFixedSize(16 * TabCell + 2 * TabFrame, 16 * TabCell + 2 * TabFrame);
        // The grid takes the focus on a click, and paintEvent draws the dotted frame of the
        // selection just while it has it.
        setFocusPolicy(Qt::StrongFocus);
    }
    // Top left corner of a cell in grid coordinates: row 1, column 2 gives x = 2 + 32 = 34 and y =
    // 2 + 16 = 18.
    QPoint CellPos(int row, int col) const { return {TabFrame + col * TabCell, TabFrame + row * TabCell}; }
    int Sel = -1; // row * 16 + column
    std::function<void(int, int)> OnSelect;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), palette().color(QPalette::Button));
        for (int r = 0; r < 16; ++r)
            for (int c = 0; c < 16; ++c) {
                uint8_t red, green, blue;
                FTab.Rgb(TCTab256::EntryOf(r, c), red, green, blue);
                PaintPaletteCell(p, QRect(CellPos(r, c), QSize(TabCell, TabCell)), QColor(red, green, blue),
                                 palette());
            }
        if (Sel >= 0 && hasFocus()) {
            p.setPen(QPen(Qt::black, 1, Qt::DotLine));
            // drawRect with a one-pixel pen covers one pixel more than the given size, so 15 fills
            // the 16-pixel cell exactly.
            p.drawRect(QRect(CellPos(Sel / 16, Sel % 16), QSize(TabCell - 1, TabCell - 1)));
        }
    }
    void mousePressEvent(QMouseEvent* e) override {
        const int col = (int(e->position().x()) - TabFrame) / TabCell,
                  row = (int(e->position().y()) - TabFrame) / TabCell;
        // x = 258 gives 256 / 16 = 16, past the last column, so a press on the right or lower
        // frame is dropped and the selection stays.
        if (row < 0 || row > 15 || col < 0 || col > 15 || !OnSelect)
            return;
        Sel = row * 16 + col;
        OnSelect(row, col);
        update();
    }

private:
    // A reference to the dialog's Tab, so a changed entry shows at the next repaint with nothing
    // copied here.
    const TCTab256& FTab;
};

// Pal is kept by reference for Pouzit, so the caller's array must outlive the dialog.
TFcol256::TFcol256(int32_t NColor, std::array<RGBQUAD, 256>& Pal, const std::string& RasName, QWidget* Parent)
    : QDialog(Parent), Pal0(Pal) {
    setObjectName("Fcol256");
    setWindowTitle("Tabulka barev");
    Tab.FromPalette(Pal, NColor);
    if (!platform::ExtractFileExt(RasName).empty()) {
        // For "a/map.ras" both names become "a/map.TBC". If that file does not exist, loading
        // starts from the pattern "*.TBC" in the same folder, while saving still proposes
        // "map.TBC".
        FOpenName = FSaveName = platform::ChangeFileExt(RasName, ".TBC");
        if (!platform::FileExists(FOpenName))
            FOpenName = platform::ExtractFilePath(RasName) + "*.TBC";
    } else {
        FOpenName = FSaveName = platform::ExtractFilePath(RasName);
    }
    // The choosers and Message are replaceable members, so the loading and saving code runs
    // without a real dialog when a caller sets its own functions.
    ChooseOpen = [this](const std::string& p) { return ChooseTbc(this, false, p); };
    ChooseSave = [this](const std::string& p) { return ChooseTbc(this, true, p); };
    Message = [this](const std::string& text) {
        ExecWarning(this, QString::fromStdString(text));
    };

    auto* menu = new QMenuBar(this);
    QMenu* soubor = menu->addMenu("Soubor");
    ActNacist = soubor->addAction(QString::fromUtf8("Načíst"), this, [this] { Nacist(); });
    ActUlozit = soubor->addAction(QString::fromUtf8("Uložit"), this, [this] { Ulozit(); });
    ActObnovit = soubor->addAction("Obnovit", this, [this] { Obnovit(); });
    ActZalozit = soubor->addAction(QString::fromUtf8("Založit"), this, [this] { Zalozit(); });
    ActObnovit->setEnabled(false);

    Grid = new TCTab256Grid(Tab, this);
    Grid->OnSelect = [this](int r, int c) { Vyber(r, c); };
    // A child of the grid, so its position is in the same coordinates as CellPos.
    LabPanel = new QLabel(Grid);
    LabPanel->setAlignment(Qt::AlignCenter);
    LabPanel->setFixedSize(TabCell + 14, TabCell + 6);
    LabPanel->hide();
    LabPanel->installEventFilter(this);

    GbBarva = new QGroupBox(QString::fromUtf8("Barva číslo "), this);
    auto* g = new QGridLayout(GbBarva);
    const char* names[6] = {"R", "G", "B", "H", "S", "L"};
    for (int i = 0; i < 6; ++i) {
        Bars[i] = new QScrollBar(Qt::Horizontal, GbBarva);
        Edits[i] = new QSpinBox(GbBarva);
        // H, S and L are whole numbers from 0 to 999 that stand for fractions from 0 to 1;
        // EditChanged divides them by 999.
        const int top = i < 3 ? 255 : 999;
        Bars[i]->setRange(0, top);
        Edits[i]->setRange(0, top);
        g->addWidget(new QLabel(names[i], GbBarva), i, 0);
        g->addWidget(Bars[i], i, 1);
        g->addWidget(Edits[i], i, 2);
        connect(Bars[i], &QScrollBar::valueChanged, this, [this, i](int v) { BarChanged(i, v); });
        connect(Edits[i], &QSpinBox::valueChanged, this, [this, i](int v) { EditChanged(i, v); });
    }
    BtnZmenit = new QPushButton(QString::fromUtf8("Změnit"), GbBarva);
    g->addWidget(BtnZmenit, 6, 0, 1, 3);
    connect(BtnZmenit, &QPushButton::clicked, this, [this] { Zmenit(); });

    BtnPouzit = new QPushButton(QString::fromUtf8("Použít"), this);
    BtnStorno = new QPushButton("Storno", this);
    connect(BtnPouzit, &QPushButton::clicked, this, [this] { Pouzit(); });
    // 2 differs from QDialog::Rejected, so done passes it on unchanged.
    connect(BtnStorno, &QPushButton::clicked, this, [this] {
        navrat = 2;
        done(navrat);
    });

    auto* lay = new QGridLayout(this);
    lay->setMenuBar(menu);
    lay->addWidget(Grid, 0, 0, 3, 1, Qt::AlignTop);
    lay->addWidget(BtnPouzit, 0, 1);
    lay->addWidget(BtnStorno, 1, 1);
    lay->addWidget(GbBarva, 3, 0, 1, 2);
    lay->setSizeConstraint(QLayout::SetFixedSize); // the window grows and shrinks with the group
    GbBarva->hide();

    // The handler holds this, so the destructor has to unregister it before the dialog is gone.
    FReceiver = platform::MessageBus().Register([this](platform::TMessage& m) {
        if (m.Msg == MsgZmeneno)
            Obnoveno();
    });
}

TFcol256::~TFcol256() {
    platform::MessageBus().Unregister(FReceiver);
}

// A click on the label panel puts the editing away.
bool TFcol256::eventFilter(QObject* Object, QEvent* Event) {
    if (Object == LabPanel && Event->type() == QEvent::MouseButtonPress)
        GbBarva->hide();
    return QDialog::eventFilter(Object, Event);
}

// Escape and the window's close button arrive as Rejected, which is 0. They are turned into
// navrat, 2 by default, so the caller gets the same result as from Storno.
void TFcol256::done(int r) {
    QDialog::done(r == QDialog::Rejected ? navrat : r);
}

uint32_t TFcol256::Barva() const {
    return platform::MakeColor(uint8_t(Edits[0]->value()), uint8_t(Edits[1]->value()),
                               uint8_t(Edits[2]->value()));
}

// Makes a cell's entry the edited one. iActCol is set first because UkazPanel and UkazZmenit read
// it.
void TFcol256::Vyber(int32_t Row, int32_t Col) {
    iActCol = TCTab256::EntryOf(Row, Col);
    Grid->Sel = Row * 16 + Col;
    uint8_t r, g, b;
    Tab.Rgb(iActCol, r, g, b);
    // Both flags are up while the six fields are filled. Otherwise each field would convert a
    // half-loaded colour, and the rounded H, S and L could come back as a slightly different RGB.
    menimRGB = menimHSL = true;
    SetRgb(r, g, b);
    double h = 0, s = 0, l = 0;
    // The colour is packed here with red in bits 16 to 23, unlike the result of Barva, which has
    // red lowest.
    ColorToHls(uint32_t(r) << 16 | uint32_t(g) << 8 | b, h, s, l);
    SetHsl(int(std::nearbyint(h * 999)), int(std::nearbyint(s * 999)), int(std::nearbyint(l * 999)));
    menimRGB = menimHSL = false;
    UkazPanel();
    UkazZmenit();
    GbBarva->show();
    Grid->update();
}

// Each setValue that changes a field runs EditChanged at once. A caller that wants no conversion
// to H, S and L must raise menimRGB first.
void TFcol256::SetRgb(int R, int G, int B) {
    const int v[3] = {R, G, B};
    for (int i = 0; i < 3; ++i)
        Edits[i]->setValue(v[i]);
}

void TFcol256::SetHsl(int H, int S, int L) {
    const int v[3] = {H, S, L};
    for (int i = 0; i < 3; ++i)
        Edits[3 + i]->setValue(v[i]);
}

// A scroll bar writes its field unless the user is typing there; the field does the rest.
void TFcol256::BarChanged(int i, int v) {
    if (!Edits[i]->hasFocus())
        Edits[i]->setValue(v);
    else
        EditChanged(i, v);
}

// The centre of the editing: moves the bar, converts to the other colour model and refreshes the
// button.
void TFcol256::EditChanged(int i, int v) {
    // The bar answers through BarChanged, but setValue with an unchanged value sends no signal, so
    // the exchange between bar and field ends by itself.
    Bars[i]->setValue(v);
    if (i < 3 && !menimRGB) {
        menimRGB = true;
        double h = 0, s = 0, l = 0;
        ColorToHls(uint32_t(Edits[0]->value()) << 16 | uint32_t(Edits[1]->value()) << 8 | Edits[2]->value(),
                   h, s, l);
        const bool hsl = menimHSL;
        // With menimHSL up, the H, S and L fields move their bars but do not convert back. A typed
        // R of 200 therefore stays 200 whatever the rounding to 999 steps does. The flag's earlier
        // value is put back afterwards.
        menimHSL = true;
        SetHsl(int(std::nearbyint(h * 999)), int(std::nearbyint(s * 999)), int(std::nearbyint(l * 999)));
        menimHSL = hsl;
        menimRGB = false;
    } else if (i >= 3 && !menimHSL) {
        menimHSL = true;
        const uint32_t c =
            HlsToColor(Edits[3]->value() / 999.0, Edits[5]->value() / 999.0, Edits[4]->value() / 999.0);
        // The mirror of the branch above: R, G and B follow the H, S and L fields without
        // rewriting them.
        const bool rgb = menimRGB;
        menimRGB = true;
        SetRgb(int(c >> 16 & 0xFF), int(c >> 8 & 0xFF), int(c & 0xFF));
        menimRGB = rgb;
        menimHSL = false;
    }
    UkazZmenit();
}

// Compares the fields with the stored entry. When they match, the button shows "=" and is
// disabled, as there is nothing to write; its background previews the mixed colour in either case.
void TFcol256::UkazZmenit() {
    uint8_t r, g, b;
    Tab.Rgb(iActCol, r, g, b);
    const uint32_t c = Barva();
    const bool same = c == platform::MakeColor(r, g, b);
    BtnZmenit->setText(same ? "=" : QString::fromUtf8("Změnit"));
    BtnZmenit->setEnabled(!same);
    BtnZmenit->setStyleSheet(
        QString("QPushButton { background: %1; color: %2; }").arg(QcOf(c).name(), Kontrast(c).name()));
}

void TFcol256::UkazPanel() {
    uint8_t r, g, b;
    Tab.Rgb(iActCol, r, g, b);
    const std::string label = TCTab256::LabelOf(iActCol);
    LabPanel->setText(QString::fromStdString(label));
    LabPanel->setStyleSheet(Css(platform::MakeColor(r, g, b)));
    // Entries 1 to 255 take cells 0 to 254 and entry 0 the last cell: entry 18 goes to cell 17,
    // which is row 1, column 1.
    const int cell = iActCol == 0 ? 255 : iActCol - 1;
    // The panel is 30 x 22 pixels, so moving it 4 pixels up and left lets it cover the 16-pixel
    // cell with a margin all round.
    LabPanel->move(Grid->CellPos(cell / 16, cell % 16) - QPoint(4, 4));
    LabPanel->show();
    LabPanel->raise();
    GbBarva->setTitle(QString::fromUtf8("Barva číslo ") + QString::fromStdString(label));
}

// The table changes at once, while the display follows when the posted message reaches Obnoveno.
// The caller's palette is not touched yet.
void TFcol256::Zmenit() {
    const uint32_t c = Barva();
    Tab.SetRgb(iActCol, platform::ColorRed(c), platform::ColorGreen(c), platform::ColorBlue(c));
    BtnPouzit->setEnabled(true);
    platform::MessageBus().Post(FReceiver, MsgZmeneno);
}

void TFcol256::Obnoveno() {
    UkazPanel();
    UkazZmenit();
    ActObnovit->setEnabled(Tab.Differs());
    Grid->update();
}

// Called before the whole table changes, because the fields and the label would go on showing the
// old colour of the chosen entry.
void TFcol256::SkryjBarvu() {
    GbBarva->hide();
    LabPanel->hide();
}

void TFcol256::Nacist() {
    const std::string name = ChooseOpen(FOpenName);
    if (name.empty())
        return;
    FOpenName = name;
    SkryjBarvu();
    // Failures become a message here, since Qt does not support exceptions leaving a slot.
    try {
        Tab.Load(name);
    } catch (const std::exception& e) {
        Message(e.what());
    }
    ActObnovit->setEnabled(false);
    BtnPouzit->setEnabled(true);
    Grid->update();
}

void TFcol256::Ulozit() {
    // A table opened earlier becomes the proposed name for saving. While FOpenName is still the
    // pattern or empty, the name set by the constructor stands.
    if (platform::ExtractFileName(FOpenName) != "*.TBC" && !FOpenName.empty())
        FSaveName = FOpenName;
    const std::string name = ChooseSave(FSaveName);
    if (name.empty())
        return;
    try {
        Tab.Save(name);
    } catch (const std::exception& e) {
        Message(e.what());
    }
}

void TFcol256::Obnovit() {
    SkryjBarvu();
    Tab.Obnov();
    // No message is posted here, so Obnoveno does not run and the menu item and the grid are
    // updated directly.
    ActObnovit->setEnabled(false);
    Grid->update();
}

void TFcol256::Zalozit() {
    SkryjBarvu();
    Tab.Zaloz();
    ActObnovit->setEnabled(false);
    Grid->update();
}

void TFcol256::Pouzit() {
    // The one place that writes the caller's palette. It comes before done, so the colours are in
    // place when the modal call returns.
    Tab.ToPalette(Pal0);
    navrat = 1;
    done(navrat);
}

bool EditRasPalette(int32_t NColor, std::array<RGBQUAD, 256>& Pal, const std::string& RasName) {
    TFcol256 w(NColor, Pal, RasName, QApplication::activeWindow());
    // Storno, Escape and closing the window all give 2, so they return false and leave Pal as it
    // was.
    return ExecDialog(w) == 1;
}

} // namespace tarvo
