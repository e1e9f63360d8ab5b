/*
 * Shows a raster's properties in a dialog and lets its colours be changed. The constructor builds
 * every control once; Ukaz then reads the raster's state into Stav, hides the colour controls and
 * shows those that fit the raster's kind and bit depth. Palette edits, the colour of a one-bit
 * raster and the RGB map switch go to the raster at once, while the remaining settings are
 * collected in Stav and handed over by Ok. Setting a control from code can fire its handler, so
 * some handlers are taken off while values are loaded.
 */
#include "raster/qt/RgbMapU.h"

#include "appearance/pickers/Jxbutt.h"
#include "foundation/DSysUtil_Files.h" // IniFileName
#include "foundation/DSysUtil_Forms.h" // ReadFormPlacement, WriteFormPlacement
#include "foundation/DSysUtil_Palette.h"
#include "foundation/qt/QtForms.h" // TQtPlacementTarget
#include "foundation/qt/QtLoops.h"
#include "platform/Format.h"
#include "platform/IniFile.h"
#include "raster/LumoraObj.h"
#include "raster/RasTile_Bitmap.h"
#include "raster/qt/CTab256.h"
#include "raster/qt/JasPanel.h"
#include "raster/qt/PaletteCell.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include <functional>
#include <vector>

namespace tarvo {

using platform::Format;

namespace {

constexpr const char* RastrRSection = "RastrR\\";
constexpr int PalCell = 16;

QString Qs(const std::string& s) {
    return QString::fromStdString(s);
}

} // namespace

TRasPalGrid::TRasPalGrid(QWidget* parent) : QWidget(parent) {
    // Without tracking, move events come only while a button is held, and the index and RGB labels
    // would not follow the pointer.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    SetColours({});
}

void TRasPalGrid::SetColours(std::vector<QColor> colours) {
    Colours = std::move(colours);
    // Rounds up to full rows of 16 and keeps at least one: 17 colours give (17 + 15) / 16 = 2
    // rows, a grid of 256 by 32 pixels; no colours still give one empty row.
    const int rows = std::max<int>(1, int((Colours.size() + 15) / 16));
    setFixedSize(16 * PalCell, rows * PalCell);
    update();
}

// The point (40, 20) is row 1, column 2, so cell 18; with only 17 colours that is past the end and
// gives -1. The signs are tested on the point itself, because int() turns -0.5 into 0 and would
// accept a point just outside.
int TRasPalGrid::CellAt(const QPointF& p) const {
    const int i = int(p.y()) / PalCell * 16 + int(p.x()) / PalCell;
    return p.x() >= 0 && p.y() >= 0 && i < int(Colours.size()) ? i : -1;
}

void TRasPalGrid::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Button));
    for (size_t i = 0; i < Colours.size(); ++i) {
        const QRect q(int(i % 16) * PalCell, int(i / 16) * PalCell, PalCell, PalCell);
        PaintPaletteCell(p, q, Colours[i], palette());
        if (hasFocus() && int(i) == Focused) {
            p.setPen(QPen(Qt::black, 1, Qt::DotLine));
            p.drawRect(q.adjusted(1, 1, -2, -2));
        }
    }
}

void TRasPalGrid::mouseMoveEvent(QMouseEvent* e) {
    if (const int i = CellAt(e->position()); i >= 0 && OnPoint)
        OnPoint(i);
}

void TRasPalGrid::mousePressEvent(QMouseEvent* e) {
    // A press outside the colours keeps the earlier cell marked.
    if (const int i = CellAt(e->position()); i >= 0)
        Focused = i;
    update();
}

TRgbCurves::TRgbCurves(QWidget* parent) : QWidget(parent) {
    // The 256 values plus a one-pixel margin on each side.
    setFixedSize(258, 258);
}

void TRgbCurves::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    const std::pair<const std::array<uint8_t, 256>*, QColor> curves[] = {
        {&Map.R, Qt::red}, {&Map.G, Qt::green}, {&Map.B, Qt::blue}};
    for (const auto& [table, colour] : curves) {
        p.setPen(colour);
        // Y grows downwards on screen, so the value is subtracted: 0 is drawn at 256, the bottom,
        // and 255 at 1, the top.
        for (int i = 0; i < 256; ++i)
            p.drawPoint(i + 1, 256 - (*table)[size_t(i)]);
    }
}

// Ras is kept by reference and must outlive the dialog. The handlers are bound before Ukaz runs,
// so values it loads may reach them.
TFRgbMap::TFRgbMap(TBaseBitmap& Ras, const TDRect& Lim, QWidget* Parent)
    : QDialog(Parent), FRas(Ras), FLim(Lim), Druh(RasDruh(Ras)) {
    setObjectName("FRgbMap");
    // The palette editor is held as a function, so it can be replaced after construction;
    // ZmenaBarev calls whatever is set.
    EditPalette = [](int32_t n, std::array<RGBQUAD, 256>& pal, const std::string& name) {
        return EditRasPalette(n, pal, name);
    };
    Tabs = new QTabWidget(this);
    TabRastr = new QWidget;
    auto* info = new QVBoxLayout(TabRastr);
    // The list holds the addresses of the label members, so the loop both creates the labels and
    // stores them. Their order here is their order on the tab.
    for (QLabel** l : {&LabSirka, &LabVyska, &LabBarvy, &LabUrovne, &LabLim[0], &LabLim[1], &LabLim[2],
                       &LabLim[3], &LabKomprese, &LabDalsi}) {
        *l = new QLabel(TabRastr);
        info->addWidget(*l);
    }
    info->addStretch();
    Tabs->addTab(TabRastr, "&Rastr");

    TabBarva = new QWidget;
    auto* g = new QGridLayout(TabBarva);
    BtnBarva = new TColButton(TabBarva);
    BtnBarva->setToolTip("Barva rastru");
    BtnBarva->setFixedSize(40, 24);
    BtnBarva->SetColPtr(&PaletteCtx().MapColors);
    CbInvert1 = new QCheckBox(QString::fromUtf8("Zobrazuj inverzně"), TabBarva);
    PalGrid = new TRasPalGrid(TabBarva);
    LabIndex = new QLabel(TabBarva);
    for (QLabel*& l : LabRgb)
        l = new QLabel(TabBarva);
    BtnZmenaBarev = new QPushButton(QString::fromUtf8("Změna barev"), TabBarva);
    BtnZmenaBarev->setToolTip(QString::fromUtf8("Změna barev"));
    Jas = new TJasPanel(TabBarva);
    CbInvert24 = new QCheckBox(QString::fromUtf8("Zobrazuj inverzně"), TabBarva);
    CbTransp = new QCheckBox(QString::fromUtf8("Transparentně"), TabBarva);
    BtnLine = new TColButton(TabBarva);
    BtnLine->setToolTip("Barva line");
    BtnLine->setFixedSize(40, 24);
    BtnLine->SetColPtr(&PaletteCtx().MapColors);
    LabOd = new QLabel("od : ", TabBarva);
    EdOd = new QSpinBox(TabBarva);
    // The box clamps what it is given: a stored value of 100 would show as 180, and Ok reads the
    // value back from the box.
    EdOd->setRange(180, 255);
    EdOd->setValue(200);
    CbZapnuto = new QCheckBox("Zapnuto", TabBarva);
    Curves = new TRgbCurves(TabBarva);
    g->addWidget(BtnBarva, 0, 0);
    g->addWidget(CbInvert1, 0, 1);
    g->addWidget(PalGrid, 1, 0, 5, 1);
    g->addWidget(LabIndex, 1, 1);
    for (int i = 0; i < 3; ++i)
        g->addWidget(LabRgb[size_t(i)], 2 + i, 1);
    g->addWidget(BtnZmenaBarev, 5, 1);
    g->addWidget(Jas, 6, 0, 1, 2);
    g->addWidget(CbInvert24, 7, 0);
    g->addWidget(CbTransp, 7, 1);
    g->addWidget(BtnLine, 8, 0);
    auto* od = new QHBoxLayout;
    od->addWidget(LabOd);
    od->addWidget(EdOd);
    g->addLayout(od, 8, 1);
    g->addWidget(CbZapnuto, 9, 0);
    g->addWidget(Curves, 10, 0, 1, 2);
    Tabs->addTab(TabBarva, QString());

    BtnOK = new QPushButton("OK", this);
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(Tabs);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BtnOK);
    lay->addLayout(buttons);

    connect(BtnOK, &QPushButton::clicked, this, [this] { Ok(); });
    connect(BtnZmenaBarev, &QPushButton::clicked, this, [this] { ZmenaBarev(); });
    // Takes effect on the raster immediately and does not wait for OK. Rasters that are not tiled
    // have no such switch and ignore it.
    connect(CbZapnuto, &QCheckBox::toggled, this, [this](bool on) {
        if (auto* t = dynamic_cast<TiledBitmap*>(&FRas))
            t->DoRgbMap = on;
    });
    BtnBarva->OnChange = [this] { BarvaRastru(); };
    BtnLine->OnChange = [this] { Stav.LineChanged = true; };
    PalGrid->OnPoint = [this](int i) {
        // The index needs no check: the grid calls OnPoint only with a cell that CellAt found
        // among its colours.
        const QColor c = PalGrid->Colours[size_t(i)];
        LabIndex->setText(Qs(Format("Index=%d", {i})));
        const int v[3] = {c.red(), c.green(), c.blue()};
        const char* f[3] = {"R=%3d", "G=%3d", "B=%3d"};
        for (int k = 0; k < 3; ++k)
            LabRgb[size_t(k)]->setText(Qs(Format(f[k], {v[k]})));
    };
    Ukaz();
    if (const std::string ini = IniFileName(); !ini.empty()) {
        TQtPlacementTarget target(this);
        ReadFormPlacement(target, platform::TMemIniFile(ini), RastrRSection, {fpState, fpLocation});
    }
}

TFRgbMap::~TFRgbMap() {
    if (const std::string ini = IniFileName(); !ini.empty()) {
        // A destructor must not let an exception out, since that would end the program, so a
        // settings file that cannot be written is passed over.
        try {
            platform::TMemIniFile settings(ini);
            TQtPlacementTarget target(this);
            WriteFormPlacement(target, settings, RastrRSection);
            settings.UpdateFile();
        } catch (const std::exception&) {
            // the placement is only a convenience
        }
    }
}

void TFRgbMap::Ukaz() {
    Stav = RgbMapStav(FRas);
    Tabs->setCurrentIndex(0);
    // Everything is hidden first, so that the branch for the raster's kind only has to show what
    // it needs.
    for (QWidget* w : std::initializer_list<QWidget*>{BtnBarva, CbInvert1, PalGrid, LabIndex, LabRgb[0],
                                                      LabRgb[1], LabRgb[2], BtnZmenaBarev, Jas, CbInvert24,
                                                      CbTransp, BtnLine, LabOd, EdOd, CbZapnuto, Curves})
        w->hide();
    setWindowTitle(Qs(FRas.GetFileName()));
    const BITMAPINFOHEADER& b = FRas.HDR().bmih;
    LabSirka->setText(Qs(Format("Šířka :%d ", {int(b.biWidth)})));
    LabVyska->setText(Qs(Format("Výška :%d ", {int(b.biHeight)})));
    // The number of colours is 2 to the bit depth: 8 bits give 256, 24 bits give 16777216. From 31
    // bits up 0 is shown.
    LabBarvy->setText(
        Qs(Format("Barvy :%d ", {b.biBitCount < 31 ? int64_t(1) << b.biBitCount : int64_t(0)})));
    const auto* sid = dynamic_cast<const TLumoraObj*>(&FRas);
    LabUrovne->setText(QString::number(sid ? sid->NumLevels() : int(FRas.HDR().H)));
    const double lim[4] = {FLim.Y1, FLim.X1, FLim.Y2, FLim.X2};
    const char* fmt[4] = {"Y.min=%0.2f", "X.min=%0.2f", "Y.max=%0.2f", "X.max=%0.2f"};
    for (int i = 0; i < 4; ++i)
        LabLim[size_t(i)]->setText(Qs(Format(fmt[i], {lim[i]})));
    CbZapnuto->setChecked(Stav.JeRgbMap);
    switch (Druh) {
    case TRasDruh::Tiled:
        UkazTiled();
        break;
    case TRasDruh::Geo:
        UkazGeo();
        break;
    case TRasDruh::Sid:
        // No logo or maker: the format is named, and nothing more.
        LabKomprese->setText("SID");
        LabDalsi->clear();
        // Here the colour tab disappears altogether, while for other kinds without colour settings
        // it stays visible but disabled.
        Tabs->setTabVisible(1, false);
        break;
    case TRasDruh::Other:
        Tabs->setTabEnabled(1, false);
        break;
    }
}

void TFRgbMap::UkazTiled() {
    // The unchecked cast relies on Ukaz calling this only when Druh is Tiled.
    auto& t = static_cast<TiledBitmap&>(FRas);
    // Both boxes get the raster's state although at most one is shown, because Ok reads both; the
    // hidden one then returns the value unchanged.
    CbInvert1->setChecked(Stav.Invertuj0);
    CbInvert24->setChecked(Stav.Invertuj0);
    static const char* const codes[] = {"NO", "RL", "ZL", "G4", "JP"};
    const uint8_t c = t.MUrovne(0).Rec.Compress;
    // The code indexes a table of five names, so a larger one is shown as unknown instead of
    // reading past the end.
    LabKomprese->setText(c < 5 ? codes[c] : "??");
    switch (FRas.HDR().bmih.biBitCount) {
    case 1: {
        BtnBarva->show();
        CbInvert1->show();
        // The handler is taken off while the stored colour is loaded. Otherwise SetColor could run
        // BarvaRastru and write to the raster's palette with no choice by the user.
        std::function<void()> quiet = std::exchange(BtnBarva->OnChange, nullptr);
        BtnBarva->SetColor(Stav.OrigColor);
        BtnBarva->OnChange = std::move(quiet);
        Tabs->setTabText(1, "Barva rastru");
        break;
    }
    case 4:
    case 8:
        UkazPaletu();
        break;
    case 24: {
        for (QWidget* w : std::initializer_list<QWidget*>{Jas, CbInvert24, CbTransp, BtnLine, LabOd, EdOd,
                                                          CbZapnuto, Curves})
            w->show();
        CbTransp->setChecked(Stav.Transp0);
        // Taken off for the same reason: loading the colour must not set Stav.LineChanged, which
        // stands for a change made by the user.
        std::function<void()> quiet = std::exchange(BtnLine->OnChange, nullptr);
        BtnLine->SetColor(Stav.LineColor);
        BtnLine->OnChange = std::move(quiet);
        EdOd->setValue(Stav.Od0);
        Jas->SetValue(Stav.Jas);
        Curves->Map = t.FileHdr().MapRGB;
        Tabs->setTabText(1, "RGB mapa");
        break;
    }
    default:
        Tabs->setTabEnabled(1, false);
        break;
    }
}

void TFRgbMap::UkazGeo() {
    // Shown for every depth, but the tab it sits on is enabled only for the palette depths of 4
    // and 8 bits.
    CbTransp->show();
    CbTransp->setChecked(Stav.Transp0);
    switch (FRas.HDR().bmih.biBitCount) {
    case 1:
        Tabs->setTabText(1, "Barva rastru");
        Tabs->setTabEnabled(1, false);
        break;
    case 4:
    case 8:
        UkazPaletu();
        break;
    default:
        Tabs->setTabEnabled(1, false);
        break;
    }
}

// The header's own colours: this platform has no hardware palette to show instead.
void TFRgbMap::UkazPaletu() {
    // Called while the dialog is being filled and again after a palette edit, so the grid always
    // takes its colours afresh from the header.
    std::vector<QColor> colours;
    const int32_t n = PaletteCount(FRas);
    for (int32_t i = 0; i < n; ++i) {
        const RGBQUAD q = FRas.HDR().Palette[size_t(i)];
        colours.emplace_back(q.Red, q.Green, q.Blue);
    }
    PalGrid->SetColours(std::move(colours));
    for (QWidget* w :
         std::initializer_list<QWidget*>{PalGrid, LabIndex, LabRgb[0], LabRgb[1], LabRgb[2], BtnZmenaBarev})
        w->show();
    Tabs->setTabText(1, "Paleta");
    Tabs->setTabEnabled(1, true);
}

// The raster colour at once into palette colour 1.
void TFRgbMap::BarvaRastru() {
    const TColor c = BtnBarva->Color();
    RGBQUAD& q = FRas.HDR().Palette[1];
    q.Red = platform::ColorRed(c), q.Green = platform::ColorGreen(c), q.Blue = platform::ColorBlue(c);
    // The raster keeps its drawing colours apart from the header palette, so entry 1 is written in
    // both.
    FRas.DrawColors[1] = q;
}

void TFRgbMap::ZmenaBarev() {
    // The editor works on a copy, so a cancelled edit leaves the raster's palette as it was.
    fpal = FRas.HDR().Palette;
    if (!EditPalette(PaletteCount(FRas), fpal, FRas.GetFileName()))
        return;
    // Records the palette change in Stav, which Ok passes on to RgbMapOK.
    Stav.maluj = true;
    // A tiled raster takes the palette through its own method; for the other kinds it is assigned
    // to the header.
    if (auto* t = dynamic_cast<TiledBitmap*>(&FRas))
        t->NastavPaletu(fpal);
    else
        FRas.HDR().Palette = fpal;
    UkazPaletu();
}

// Reads the controls whether or not they are shown, and lets RgbMapOK decide from the whole state
// whether anything changed. Its answer becomes the dialog's result.
void TFRgbMap::Ok() {
    Stav.Invert1 = CbInvert1->isChecked();
    Stav.Invert24 = CbInvert24->isChecked();
    Stav.Jas = Jas->Value();
    Stav.Transp = CbTransp->isChecked();
    Stav.LineColor = BtnLine->Color();
    Stav.Od = EdOd->value();
    done(RgbMapOK(FRas, Stav) ? Zmeneno : Nezmeneno);
}

bool EditRasInfo(TBaseBitmap& Ras, const TDRect& Lim) {
    // The dialog lives on the stack, so its destructor saves the placement before this function
    // returns. With no active window the parent is null and the dialog stands alone.
    TFRgbMap w(Ras, Lim, QApplication::activeWindow());
    // True only when OK reported a change; closing the dialog in another way gives false.
    return ExecDialog(w) == TFRgbMap::Zmeneno;
}

} // namespace tarvo
