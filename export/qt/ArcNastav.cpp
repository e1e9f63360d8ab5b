/*
 * Runs two modal dialogs: one for the theme of a shapefile layer, one for the symbol of a single
 * row in it. The theme dialog edits a private copy of the layer's theme, Fea. Load fills the
 * controls from it while FLoading mutes their handlers; later changes go through UniqueValues or
 * Classes, which rebuild rows in the copy and then redraw the lists. A click on a row's preview
 * opens the symbol dialog on a copy of that row's display header. Ok carries the result to the
 * layer and marks the theme for saving, so cancelling drops the edits.
 */
#include "export/qt/ArcNastav.h"

#include "appearance/pickers/Jxbutt.h" // TColButton, TFillButton
#include "display/DgData.h"            // DrawPunktSymbol
#include "display/SelFont.h"           // SelFontHooks, FcOfJustification
#include "export/layer/ArcInfGds.h"
#include "export/shp/EsriFea.h"
#include "export/shp/EsriObj.h"
#include "export/shp/EsriShape.h" // ShapeTypeName
#include "foundation/DClasses.h"  // TGradient2Color
#include "foundation/DLibType_Colors.h"
#include "foundation/DMemRec.h"
#include "foundation/DSysUtil_Palette.h"
#include "foundation/SIGLIB_CodePage.h" // Utf8ToAnsi
#include "foundation/qt/LsCombo.h"
#include "foundation/qt/QtForms.h" // MainWindowWidget, PlaceBelow
#include "foundation/qt/QtLoops.h" // ExecDialog
#include "platform/Bitmap.h"
#include "platform/Canvas_Image.h" // BitmapImage
#include "platform/Dbf.h"
#include "platform/Format.h"
#include "platform/Path.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <random>

namespace tarvo {

namespace {

// A choice in the symbol lists. Code goes into the low byte of TDispHdr::PenS, where the dialogs
// set 0x100 beside it: code 2 is stored as 258.
struct TSymbol {
    const char* Name;
    uint8_t Code;
};
// "Písmeno" (a character of a font) only for the one-symbol rendering.
constexpr TSymbol Symbols[] = {{"Kruh", 2},          {"Čtverec", 4}, {"Trojúhelnik", 3}, {"Křížek", 5},
                               {"Ležatý křížek", 12}, {"Hvězda", 7},  {"Písmeno", 255}};
// Must match the code of the table's letter entry: FillSymbols leaves that entry out by this
// value, and the font and character boxes are enabled by it.
constexpr uint8_t SymbolLetter = 255;
constexpr int PreviewColumn = 21; // a click left of it edits the row's symbol

// Halves to even.
int32_t Round(double v) {
    // Relies on the default rounding mode: 2.5 gives 2 and 3.5 gives 4.
    return int32_t(std::nearbyint(v));
}

// The stored length is capped at the array size, so a length byte larger than N can't read past
// the text. The bytes stay in the ANSI code page; callers convert them for Qt.
template <size_t N> std::string Text(const TShStr<N>& s) {
    return std::string(s.Text, std::min<size_t>(s.Len, N));
}

// At most max bytes of the text (in the program's ANSI code page).
template <size_t N> void SetText(TShStr<N>& s, const std::string& utf8, size_t max) {
    // Converted before the cut, so max counts ANSI bytes and an accented letter is not split in
    // the middle of its UTF-8 sequence.
    const std::string a = Utf8ToAnsi(utf8);
    // Clears the old text first, so that no tail of a longer one stays behind the new length.
    s = {};
    s.Len = uint8_t(std::min({a.size(), max, N}));
    std::memcpy(s.Text, a.data(), s.Len);
}

// Display headers hold palette indexes, not colours; this turns one into the colour currently in
// the shared palette.
platform::TColor MapColor(uint8_t index) {
    return PaletteCtx().MapColors[index];
}

// A 16-pixel preview of a display header: the point symbol, a short zig-zag line, or a filled rectangle.
QIcon Preview(int32_t shType, const TDispHdr& dh, bool remout) {
    platform::TBitmap b;
    b.SetSize(16, 16);
    b.FillRect({0, 0, 16, 16}, platform::clWhite);
    platform::TCanvas& c = b.Canvas();
    const auto polyline = [&c](std::initializer_list<platform::TPoint> points) {
        c.MoveTo(points.begin()->X, points.begin()->Y);
        for (const platform::TPoint& p : points)
            c.LineTo(p.X, p.Y);
    };
    // Shape types here: 1 is points, 2 is lines, and the rest are drawn as areas.
    if (shType == 1) {
        // The mask drops the 0x100 bit, so 258 draws symbol 2. Pen index 15 is forced to black and
        // fill index 0 to white, whatever the palette holds, to suit the white ground.
        DrawPunktSymbol(c, uint8_t(dh.PenS & 0xFF), {8, 8}, 4, dh.BruC == 0 ? platform::clWhite : MapColor(dh.BruC),
                        dh.PenC == 15 ? platform::clBlack : MapColor(dh.PenC));
    } else if (shType == 2) {
        c.Pen.Color = MapColor(dh.PenC);
        polyline({{1, 12}, {5, 3}, {10, 12}, {15, 3}});
    } else {
        // Pattern 1 means no fill: the inside stays white and just the border is drawn.
        if (dh.BruS != 1)
            b.FillRect({1, 1, 15, 15}, MapColor(dh.BruC));
        // With the border removed, the outline takes the fill's colour and merges with it.
        c.Pen.Color = MapColor(remout ? dh.BruC : dh.PenC);
        polyline({{1, 1}, {14, 1}, {14, 14}, {1, 14}, {1, 1}});
    }
    return QIcon(QPixmap::fromImage(platform::BitmapImage(b)));
}

// Each item carries its symbol code as data, because the position in the list differs from the
// code: "Kruh" is row 0 but code 2. Read the choice with SymbolCode, not by index.
void FillSymbols(QComboBox& box, bool letter) {
    box.clear();
    for (const TSymbol& s : Symbols) {
        if (s.Code == SymbolLetter && !letter)
            continue;
        TDispHdr dh;
        dh.PenS = s.Code;
        dh.PenC = 15;
        box.addItem(Preview(1, dh, false), QString::fromUtf8(s.Name), int(s.Code));
    }
}

// With nothing selected the item data is invalid and the code comes out as 0.
uint8_t SymbolCode(const QComboBox& box) {
    return uint8_t(box.currentData().toInt());
}

// The entry of the code; the first when the list has none.
void ShowSymbol(QComboBox& box, int32_t code) {
    // findData gives -1 for a code not in the list, such as 255 in a list filled without the
    // letter.
    box.setCurrentIndex(std::max(0, box.findData(code)));
}

// The row index equals the width, so callers store currentIndex directly and must cap a stored
// width at 15 before selecting it.
QComboBox* Widths(QWidget* parent) {
    auto* c = new QComboBox(parent);
    for (int i = 0; i <= 15; ++i)
        c->addItem(QString::number(i));
    return c;
}

QDoubleSpinBox* SizeBox(QWidget* parent, double lo, double hi, int decimals, double step) {
    auto* e = new QDoubleSpinBox(parent);
    e->setRange(lo, hi);
    e->setDecimals(decimals);
    e->setSingleStep(step);
    return e;
}

TColButton* ColourButton(QWidget* parent) {
    auto* b = new TColButton(parent);
    // The button works on the shared palette itself, so its colour index means the same as the
    // indexes in the display headers.
    b->SetColPtr(&PaletteCtx().MapColors);
    return b;
}

// Decides which columns can be split into classes and which are sorted as numbers; text, dates and
// logical values don't count.
bool Numeric(const platform::TDbfField& f) {
    const platform::TFieldType t = platform::DbfFieldDataType(f);
    return t == platform::TFieldType::ftInteger || t == platform::TFieldType::ftFloat;
}

// Clicks left of the preview column of a list's rows.
class TPreviewClick : public QObject {
public:
    // The list is the filter's parent and deletes it, so the reference to the list stays valid as
    // long as the filter lives.
    TPreviewClick(QListWidget& list, std::function<void(int32_t)> click)
        : QObject(&list), FList(list), FClick(std::move(click)) {
        // Installed on the viewport because that is where a list view gets its mouse presses; the
        // positions then fit itemAt without conversion.
        list.viewport()->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() != QEvent::MouseButtonPress)
            return false;
        const QPoint at = static_cast<QMouseEvent*>(e)->position().toPoint();
        // A press further right or below the last row yields no item and goes on to the list,
        // which selects as usual.
        QListWidgetItem* item = at.x() <= PreviewColumn ? FList.itemAt(at) : nullptr;
        if (!item)
            return false;
        // The row number is taken before the call, since the handler may clear the list and delete
        // the item.
        FClick(FList.row(item));
        return true; // the click rebuilt the list: the press must not reach it
    }

private:
    QListWidget& FList;
    std::function<void(int32_t)> FClick;
};

} // namespace

// The theme dialog

TFArcNastav::TFArcNastav(TArcInfGds& gds, TGdsVParam* param, QWidget* parent)
    : QDialog(parent), FGds(gds), VParam(param), FTable(gds.Obj().CurrentTable()) {
    // Starting values for the font window. BtnFontDClick replaces the size and pen colour in a
    // copy of them with those of the labels.
    FTxtPar.mx = FTxtPar.my = 1.7;
    FTxtPar.dhdr.PenC = 15;
    FTxtPar.dhdr.BruS = 1;
    // Controls and their signals come first, then the values. Load sets FLoading before it touches
    // a control, so filling them doesn't recompute any rows.
    BuildControls();
    Load();
}

TFArcNastav::~TFArcNastav() = default;

// Reads the working copy, which Load creates; it must not be called from BuildControls.
int32_t TFArcNastav::ShType() const {
    return Fea->cvr.ShType;
}

// Builds the same controls for every shape type, as the type is not known until Load, which then
// hides or disables those that don't apply. Signals are connected at the end, after the lists have
// got their fixed entries.
void TFArcNastav::BuildControls() {
    auto* top = new QVBoxLayout(this);
    LabInfo = new QLabel(this);
    top->addWidget(LabInfo);
    PgRender = new QTabWidget(this);
    top->addWidget(PgRender);

    auto* one = new QWidget(PgRender);
    auto* f1 = new QFormLayout(one);
    BtnLineColor = ColourButton(one);
    f1->addRow("Barva čáry", BtnLineColor);
    BtnSymbColor = ColourButton(one);
    f1->addRow("Barva symbolu", BtnSymbColor);
    CbSymbol = new QComboBox(one);
    FillSymbols(*CbSymbol, true);
    f1->addRow("Symbol", CbSymbol);
    // Sizes are stored as tenths in one byte, hence the limit: 25.5 becomes 255.
    EdVelSymb = SizeBox(one, 0.1, 25.5, 1, 0.1);
    f1->addRow("Velik.", EdVelSymb);
    CbFont = new QComboBox(one);
    CbFont->addItem("Arial");
    CbFont->setEditable(true);
    f1->addRow("Font", CbFont);
    EdChar = new QLineEdit(one);
    // The theme keeps a single byte for the character.
    EdChar->setMaxLength(1);
    f1->addRow("Znak", EdChar);
    CbLineStyle = new TLsComboBox(one);
    f1->addRow("Styl čáry", CbLineStyle);
    CbWidth = Widths(one);
    f1->addRow("Tloušťka", CbWidth);
    BtnFill = new TFillButton(one);
    BtnFill->SetColPtr(&PaletteCtx().MapColors);
    f1->addRow("Výplň", BtnFill);
    CbxRemout = new QCheckBox("Odstanit hranici", one);
    f1->addRow(CbxRemout);
    PgRender->addTab(one, "Jeden symbol");

    auto* uniq = new QWidget(PgRender);
    auto* f2 = new QFormLayout(uniq);
    CbField = new QComboBox(uniq);
    f2->addRow("Pole", CbField);
    CbSymbol2 = new QComboBox(uniq);
    // The letter is left out, as a row has no font or character of its own.
    FillSymbols(*CbSymbol2, false);
    f2->addRow("Symbol", CbSymbol2);
    EdVelSymb2 = SizeBox(uniq, 0.1, 25.5, 1, 0.1);
    f2->addRow("Velik.", EdVelSymb2);
    LstValues = new QListWidget(uniq);
    f2->addRow(LstValues);
    PgRender->addTab(uniq, "Jedinečné hodnoty");

    auto* grad = new QWidget(PgRender);
    auto* f3 = new QFormLayout(grad);
    CbNumField = new QComboBox(grad);
    f3->addRow("Pole", CbNumField);
    EdTridy = new QSpinBox(grad);
    // At least one class is needed because Classes divides the range of values by this number.
    EdTridy->setRange(1, 20);
    f3->addRow("Počet tříd", EdTridy);
    BtnBegColor = ColourButton(grad);
    f3->addRow("Barva od", BtnBegColor);
    BtnEndColor = ColourButton(grad);
    f3->addRow("Barva do", BtnEndColor);
    EdMin = SizeBox(grad, 0.1, 25.5, 1, 0.1);
    f3->addRow("Začátek:", EdMin);
    EdMax = SizeBox(grad, 0.1, 25.5, 1, 0.1);
    f3->addRow("Konec:", EdMax);
    LstClasses = new QListWidget(grad);
    f3->addRow(LstClasses);
    PgRender->addTab(grad, "Třídy");

    auto* labels = new QGroupBox(this);
    auto* f4 = new QGridLayout(labels);
    CbxPopisy = new QCheckBox("Kreslit popisy", labels);
    f4->addWidget(CbxPopisy, 0, 0);
    CbTxtField = new QComboBox(labels);
    f4->addWidget(CbTxtField, 0, 1);
    CbxElementy = new QCheckBox("Kreslit elementy", labels);
    f4->addWidget(CbxElementy, 1, 0);
    CbxDuplicity = new QCheckBox("Povolit duplicity", labels);
    f4->addWidget(CbxDuplicity, 1, 1);
    CbxPozadi = new QCheckBox("Pozadí popisu", labels);
    f4->addWidget(CbxPozadi, 2, 0);
    BtnMaskColor = ColourButton(labels);
    f4->addWidget(BtnMaskColor, 2, 1);
    BtnFontColor = ColourButton(labels);
    f4->addWidget(new QLabel("Barva popisu", labels), 3, 0);
    f4->addWidget(BtnFontColor, 3, 1);
    auto* font = new QPushButton("&Font", labels);
    f4->addWidget(font, 4, 0);
    LabFont = new QLabel(labels);
    f4->addWidget(LabFont, 4, 1);
    EdVelTx = SizeBox(labels, 0.1, 100, 2, 0.1);
    f4->addWidget(new QLabel("Velikost", labels), 5, 0);
    f4->addWidget(EdVelTx, 5, 1);
    EdPosunTx = SizeBox(labels, -1000, 1000, 2, 0.1);
    f4->addWidget(new QLabel("Posun", labels), 6, 0);
    f4->addWidget(EdPosunTx, 6, 1);
    top->addWidget(labels);

    auto* scales = new QFormLayout;
    EdMapScale = new QSpinBox(this);
    EdMapScale->setRange(1, INT_MAX);
    scales->addRow("Referenční měřítko 1 :", EdMapScale);
    CbxVmeritku = new QCheckBox("Zobrazit pouze v určitém rozsahu měřítek", this);
    scales->addRow(CbxVmeritku);
    EdMaxScale = new QSpinBox(this);
    EdMaxScale->setRange(0, INT_MAX);
    scales->addRow("Max. měřítko 1 :", EdMaxScale);
    EdMinScale = new QSpinBox(this);
    EdMinScale->setRange(0, INT_MAX);
    scales->addRow("Min. měřítko 1 :", EdMinScale);
    CbAxes = new QComboBox(this);
    // The position is the stored code: Load selects by TypKrovak and Ok passes the index to
    // SetTypKrovak. Reordering the entries would change the meaning of saved layers.
    CbAxes->addItems({"X.K = X   Y.K =  Y", "X.K =-Y   Y.K = -X", "X.K = Y   Y.K =  X", "X.K =-X   Y.K = -Y"});
    scales->addRow("Osy", CbAxes);
    top->addLayout(scales);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Cancel)->setText("Storno");
    top->addWidget(buttons);
    // The values are written to the layer before the dialog closes with the accepted result.
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        Ok();
        accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(font, &QPushButton::clicked, this, [this] { BtnFontDClick(); });

    // The kind tells UniqueValues what changed: 0 the column, 1 the line style, 2 the symbol, 3
    // the size. Column changes rebuild the rows; the others try to keep them.
    const auto unique = [this](int32_t kind) {
        if (!FLoading)
            UniqueValues(kind);
    };
    // Every control of the classes page leads to a full recomputation, as limits, colours and
    // sizes all depend on each other's inputs.
    const auto classes = [this] {
        if (!FLoading)
            Classes();
    };
    connect(CbField, &QComboBox::currentIndexChanged, this, [unique] { unique(0); });
    CbLineStyle->OnChange = [unique](TLsComboBox&) { unique(1); };
    connect(CbSymbol2, &QComboBox::currentIndexChanged, this, [unique] { unique(2); });
    connect(EdVelSymb2, &QDoubleSpinBox::valueChanged, this, [unique] { unique(3); });
    connect(CbNumField, &QComboBox::currentIndexChanged, this, classes);
    connect(EdTridy, &QSpinBox::valueChanged, this, classes);
    BtnBegColor->OnChange = classes;
    BtnEndColor->OnChange = classes;
    connect(EdMin, &QDoubleSpinBox::valueChanged, this, classes);
    connect(EdMax, &QDoubleSpinBox::valueChanged, this, classes);
    connect(CbxPozadi, &QCheckBox::toggled, BtnMaskColor, &QWidget::setEnabled);
    connect(CbxVmeritku, &QCheckBox::toggled, this, [this](bool on) {
        EdMaxScale->setEnabled(on);
        EdMinScale->setEnabled(on);
    });
    // Has no FLoading check: it only switches the font and character boxes, which is harmless
    // while loading, and Load sets their final state afterwards.
    connect(CbSymbol, &QComboBox::currentIndexChanged, this, [this] {
        const bool letter = SymbolCode(*CbSymbol) == SymbolLetter;
        CbFont->setEnabled(letter);
        EdChar->setEnabled(letter);
    });
    // Both filters belong to their lists. The row passed on is also the index into the row table
    // or the class array, because the lists are filled in that order.
    new TPreviewClick(*LstValues, [this](int32_t row) { EditRow(*LstValues, row); });
    new TPreviewClick(*LstClasses, [this](int32_t row) { EditRow(*LstClasses, row); });
}

// Copies the layer's theme and shows it. The order matters: ranges are adapted to the shape type
// before values are set, and the column lists are filled before the stored names are looked up in
// them.
void TFArcNastav::Load() {
    FLoading = true;
    TEsriObj& o = FGds.Obj();
    const TEsriFeatObj& layer = *o.Feat();
    Fea = std::make_unique<TEsriFeatObj>(uint8_t(o.ShapeType()));
    Fea->AssignFrom(&layer);
    // An empty name tells Ok that no classes were computed. The stored name comes back at the end
    // of this method.
    Fea->cvrEx.NumField = {};
    UpdateMapColors();
    setWindowTitle(QString::fromStdString("Charakteristiky tématu - " + platform::ExtractFileName(o.GetOrigFileName())));
    LabInfo->setText(QString::fromStdString(
        platform::Format("Typ=%s  %d objektů", {ShapeTypeName(o.ShapeType()), o.Count()})));

    // Row 1 is a placeholder; for a point layer both choices are replaced by the stored symbols
    // below.
    CbSymbol->setCurrentIndex(1);
    CbSymbol2->setCurrentIndex(1);
    const TCoverTxtRec& t = Fea->txtDsc;
    // Flag bits: 0x01 draws the shapes under the labels, 0x02 allows duplicates, 0x40 paints a
    // background. Ok packs the same three.
    CbxElementy->setChecked(t.Flag & 0x01);
    CbxDuplicity->setChecked(t.Flag & 0x02);
    CbxPozadi->setChecked(t.Flag & 0x40);
    // Set by hand, since toggled isn't sent when the box already had the stored state.
    BtnMaskColor->setEnabled(CbxPozadi->isChecked());
    BtnMaskColor->SetColorIndex(t.MaskColor);
    BtnFontColor->SetColorIndex(t.FontColor);
    EdVelTx->setValue(t.VelScaled);
    EdPosunTx->setValue(t.PosunTx);
    LabFont->setText(QString::number(t.Font));

    const TDispHdr dh = Fea->cvr.FDh;
    const TCoverRecEx& ex = Fea->cvrEx;
    BtnLineColor->SetColorIndex(dh.PenC);
    const bool points = ShType() == 1;
    if (points) {
        // Point sizes are kept in tenths: a stored 25 shows as 2.5.
        EdVelSymb->setValue(dh.xxxx * 0.1);
        BtnSymbColor->SetColorIndex(dh.BruC);
        ShowSymbol(*CbSymbol, dh.PenS & 0xFF);
        ShowSymbol(*CbSymbol2, ex.SymbJed);
        CbFont->setCurrentText(QString::fromStdString(AnsiToUtf8(Text(ex.SymbFontName))));
        // Zero means no character is stored; it must not become a text holding a null.
        EdChar->setText(ex.SymbChar ? QString::fromStdString(AnsiToUtf8(std::string(1, char(ex.SymbChar)))) : QString());
        EdMin->setValue(ex.BegSize * 0.1);
        EdMax->setValue(ex.EndSize * 0.1);
    } else {
        CbLineStyle->SetTypcary(dh.PenS);
        CbWidth->setCurrentIndex(std::min<int>(dh.PenW, 15));
        // For lines and areas these boxes hold pen widths rather than tenths. Changing range or
        // decimals can alter the value and send valueChanged, which FLoading keeps from starting
        // Classes.
        EdMin->setRange(0, 16);
        EdMin->setDecimals(0);
        EdMax->setRange(0, 16);
        EdMax->setDecimals(1);
        EdMin->setValue(ex.BegSize);
        EdMax->setValue(ex.EndSize);
        EdVelSymb2->setRange(0, 16);
        EdVelSymb2->setDecimals(0);
        EdVelSymb2->setSingleStep(1);
        BtnFill->SetColorIndex(dh.BruC);
        BtnFill->SetFillIndex(dh.BruS & 0xFF);
        BtnFill->setEnabled(ShType() == 3);
    }
    // These need a point layer; the font and character also need the letter chosen. A point layer
    // with "Kruh" thus has the symbol and size enabled but not the font.
    for (QWidget* w : std::initializer_list<QWidget*>{BtnSymbColor, CbSymbol, EdVelSymb, CbFont, EdChar})
        w->setEnabled(points && (w != CbFont && w != EdChar ? true : SymbolCode(*CbSymbol) == SymbolLetter));
    for (QWidget* w : std::initializer_list<QWidget*>{CbLineStyle, CbWidth, BtnFill})
        w->setVisible(!points);
    CbxRemout->setChecked(Fea->cvr.RemoutLine);
    CbAxes->setEnabled(!o.TstWGSKrov());
    CbAxes->setCurrentIndex(o.TypKrovak());

    // Without a table the column lists stay empty, FieldIndex answers -1, and the recomputing
    // methods return at once.
    if (const platform::TDbfTable* dbf = FTable.get())
        for (const platform::TDbfField& f : dbf->Fields()) {
            // Memo columns are skipped, so a position in the list is not the column's number in
            // the table; FieldIndex therefore goes by name.
            if (f.IsMemo())
                continue;
            CbField->addItem(QString::fromStdString(f.Name));
            CbTxtField->addItem(QString::fromStdString(f.Name));
            if (Numeric(f))
                CbNumField->addItem(QString::fromStdString(f.Name));
        }
    CbNumField->setCurrentIndex(-1); // no column chosen: the classes wait for one
    // MatchFixedString ignores case. A column that is no longer in the table gives -1, which
    // leaves the list without a choice.
    CbField->setCurrentIndex(CbField->findText(QString::fromStdString(AnsiToUtf8(Text(Fea->cvr.RenderField))), Qt::MatchFixedString));
    ColName = CbField->currentText().toStdString();
    CbTxtField->setCurrentIndex(CbTxtField->findText(QString::fromStdString(AnsiToUtf8(Text(t.TxtField))), Qt::MatchFixedString));
    // The low four bits choose the page and the high ones switch the labels: 0x21 opens page 1
    // with labels on. Larger values fall to the last page.
    PgRender->setCurrentIndex(std::min(Fea->cvr.RenderTyp & 15, 2));
    // A theme without classes stores 0, which the box can't show.
    EdTridy->setValue(std::max<int>(1, ex.nTrid));
    BtnBegColor->SetColor(ex.BegColor);
    BtnEndColor->SetColor(ex.EndColor);
    // Labels whose column can't be found are turned off in the copy, and the box stays unchecked.
    if ((Fea->cvr.RenderTyp & 0xF0) == 0x20) {
        if (CbTxtField->currentIndex() < 0)
            Fea->cvr.RenderTyp &= 0x0F;
        else
            CbxPopisy->setChecked(true);
    }
    EdMapScale->setValue(std::max<int32_t>(1, int32_t(Fea->cvr.MapScale)));
    CbxVmeritku->setChecked(ex.Vmeritku);
    EdMaxScale->setValue(ex.MaxScale);
    EdMinScale->setValue(ex.MinScale);
    EdMaxScale->setEnabled(ex.Vmeritku);
    EdMinScale->setEnabled(ex.Vmeritku);
    EdVelSymb2->setValue(ex.VelJed * 0.1);
    // Shows the stored rows as they are. Going through UniqueValues here would give them new
    // random colours.
    ShowValues();
    FLoading = false;
    // The column is selected with the handler muted, then Classes is called once by hand, so the
    // classes reflect the table's present values.
    if (layer.cvrEx.NumField.Len > 0) {
        Fea->cvrEx.NumField = layer.cvrEx.NumField;
        FLoading = true;
        CbNumField->setCurrentIndex(
            CbNumField->findText(QString::fromStdString(AnsiToUtf8(Text(layer.cvrEx.NumField))), Qt::MatchFixedString));
        FLoading = false;
        Classes();
    }
}

// Looks the chosen name up in the table; -1 stands for no table or no choice, and callers must
// test for it before using the table.
int32_t TFArcNastav::FieldIndex(const QComboBox& box) const {
    const platform::TDbfTable* dbf = FTable.get();
    return dbf && box.currentIndex() >= 0 ? dbf->FieldIndex(box.currentText().toStdString()) : -1;
}

// The text values of a column, sorted and without repeats, skipping deleted records. The caller
// must have checked that the table and the column exist.
std::vector<std::string> TFArcNastav::DistinctValues(int32_t field) const {
    const platform::TDbfTable& t = *FTable;
    const bool numeric = Numeric(t.Field(field));
    std::vector<std::pair<double, std::string>> v;
    for (uint32_t r = 0; r < t.RecordCount(); ++r) {
        if (t.Deleted(r))
            continue;
        double n = 0;
        const bool isNumber = numeric && t.AsNumber(r, field, n);
        // Empty values first, as a database orders its nulls.
        v.emplace_back(isNumber ? n : -HUGE_VAL, t.AsString(r, field));
    }
    // Numbers are ordered by value, so 9 comes before 10, where text order would put "10" first.
    // The text breaks ties, which keeps equal texts next to each other.
    std::sort(v.begin(), v.end(), [numeric](const auto& a, const auto& b) {
        return numeric ? a.first < b.first || (a.first == b.first && a.second < b.second) : a.second < b.second;
    });
    std::vector<std::string> out;
    // Comparing with the last one kept is enough because equal texts are adjacent after the sort.
    // Equal numbers with different texts remain separate rows.
    for (const auto& [n, s] : v)
        if (out.empty() || out.back() != s)
            out.push_back(s);
    return out;
}

double TFArcNastav::Size(const QDoubleSpinBox& box) const {
    return box.value();
}

// Rebuilds or adjusts the rows of the unique values in the copy, one for each distinct value of
// the column, then redraws them. With no column chosen the rows are left alone.
void TFArcNastav::UniqueValues(int32_t kind) {
    const int32_t field = FieldIndex(*CbField);
    if (field < 0)
        return;
    ColName = CbField->currentText().toStdString();
    SetText(Fea->cvr.RenderField, ColName, 11);
    const std::vector<std::string> values = DistinctValues(field);
    TMemRec& table = Fea->mDh();
    // A change of style, symbol or size keeps the existing rows, with their colours and values, if
    // their number still fits the column. A new column discards them even when the counts agree.
    const bool keep = kind != 0 && table.Count() == int32_t(values.size());
    if (!keep)
        table.Count0();
    // One generator for the whole run, seeded once, so reopening the dialog continues the
    // sequence.
    static std::mt19937 random{std::random_device{}()};
    std::uniform_int_distribution<int> colour(0, 220);
    const bool points = ShType() == 1;
    const double size = EdVelSymb2->value();
    for (size_t i = 0; i < values.size(); ++i) {
        TCoverItem it;
        if (keep) {
            table.ReadRec(&it, int32_t(i));
        } else {
            it.Cid = Fea->cvr.Cid;
            SetText(it.Value, values[i], 11);
            // The draw runs from 0 to 220, with 0 replaced by 15, so index 0 is not handed out.
            const int c = colour(random);
            it.Dh.PenC = it.Dh.BruC = uint8_t(c == 0 ? 15 : c);
            // Only an area row with a value gets pattern 0; lines, points and the empty value get
            // 1, which the preview leaves unfilled.
            it.Dh.BruS = ShType() != 3 || values[i].empty() ? 1 : 0;
        }
        // Skipped for a size change, so symbols set on single rows survive it. Adding 256 sets the
        // same bit as 0x100 elsewhere: 4 becomes 260.
        if (kind <= 2)
            it.Dh.PenS = points ? uint16_t(SymbolCode(*CbSymbol2) + 256) : uint16_t(CbLineStyle->Typcary());
        // Skipped for a change of style or symbol. A point's size goes to xxxx in tenths, 2.5 as
        // 25, with the pen width fixed at 1; otherwise the size is the pen width itself.
        if (kind == 0 || kind == 3) {
            it.Dh.PenW = points ? 1 : uint8_t(size);
            if (points)
                it.Dh.xxxx = uint8_t(Round(size * 10));
        }
        // ReadRec gave a copy, so a kept row has to be written back over its record.
        if (keep)
            std::memcpy(table.GetRecPtr(int32_t(i)), &it, sizeof it);
        else
            table.AppendRecord(&it);
    }
    ShowValues();
}

// The two vectors run in parallel and must have equal length. The texts are in the ANSI code page
// and are converted here.
void TFArcNastav::FillRows(QListWidget& list, const std::vector<TDispHdr>& dh, const std::vector<std::string>& texts) {
    list.clear();
    for (size_t i = 0; i < dh.size(); ++i)
        list.addItem(new QListWidgetItem(Preview(ShType(), dh[i], CbxRemout->isChecked()),
                                         QString::fromStdString(AnsiToUtf8(texts[i]))));
}

// Redraws the list from the working copy, one list row per record in the same order, which lets
// EditRow use the list's row as the record number.
void TFArcNastav::ShowValues() {
    TMemRec& table = Fea->mDh();
    std::vector<TDispHdr> dh;
    std::vector<std::string> texts;
    for (int32_t i = 0; i < table.Count(); ++i) {
        TCoverItem it;
        table.ReadRec(&it, i);
        dh.push_back(it.Dh);
        texts.push_back(Text(it.Value));
    }
    FillRows(*LstValues, dh, texts);
}

void TFArcNastav::ShowClasses() {
    std::vector<TDispHdr> dh;
    std::vector<std::string> texts;
    for (int32_t a = 0; a < Fea->cvrEx.nTrid; ++a) {
        dh.push_back(Fea->cvrEx.tridy[a].Dh);
        texts.push_back(Text(Fea->cvrEx.tridy[a].Value));
    }
    FillRows(*LstClasses, dh, texts);
}

// Splits the column's range into equal classes, each with an upper limit, a gradient colour and a
// size. From 0 to 100 with 4 classes the step is 25, and the loop writes the limits 100, 75, 50
// and 25 from the last class down to the first.
void TFArcNastav::Classes() {
    const int32_t field = FieldIndex(*CbNumField);
    if (field < 0)
        return;
    const platform::TDbfTable& t = *FTable;
    // Reversed infinities let the first number set both bounds, and show afterwards whether there
    // was one at all.
    double lo = HUGE_VAL, hi = -HUGE_VAL;
    for (uint32_t r = 0; r < t.RecordCount(); ++r)
        if (double v = 0; !t.Deleted(r) && t.AsNumber(r, field, v)) {
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
    // A column with no numbers leaves the bounds crossed; every class then ends at 0 instead of at
    // an infinity.
    if (lo > hi)
        lo = hi = 0;
    TCoverRecEx& ex = Fea->cvrEx;
    const int32_t n = EdTridy->value();
    const double step = (hi - lo) / n;
    // From here on the name isn't empty, so Ok accepts the classes page as computed.
    SetText(ex.NumField, CbNumField->currentText().toStdString(), 11);
    ex.nTrid = uint8_t(n);
    ex.BegColor = int32_t(BtnBegColor->Color());
    ex.EndColor = int32_t(BtnEndColor->Color());
    const bool points = ShType() == 1;
    // Point sizes are stored in tenths, widths as whole numbers; the same factor applies to both
    // ends.
    const double scale = points ? 10 : 1;
    ex.BegSize = uint8_t(Round(EdMin->value() * scale));
    ex.EndSize = uint8_t(Round(EdMax->value() * scale));
    const TGradient2Color gradient(platform::TColor(ex.BegColor), uint8_t(n), platform::TColor(ex.EndColor));
    double upper = hi, size = ex.EndSize;
    for (int32_t a = n - 1; a >= 0; --a) {
        ex.Meze[a] = upper;
        TCoverItem& c = ex.tridy[a];
        c.Cid = a;
        int32_t dist = 0;
        // A header holds a palette index, so the gradient's colour is replaced by a near one from
        // the palette. A negative answer becomes 0 before the cast to a byte.
        const int32_t nearest =
            NejblizsiBarvaRozsah(PaletteCtx().MapColors, gradient.GetColor(uint8_t(a)), 1, 254, dist);
        c.Dh.PenC = c.Dh.BruC = uint8_t(std::max(nearest, 0));
        c.Dh.BruS = points ? 0 : 1;
        if (points) {
            // A value under 256 means no symbol has been set yet, and the class gets 258, "Kruh".
            // One picked earlier for this class is kept when the classes are recomputed.
            if (c.Dh.PenS < 256)
                c.Dh.PenS = 258;
            c.Dh.PenW = 1;
            c.Dh.xxxx = uint8_t(Round(size));
        } else {
            c.Dh.PenS = 0;
            c.Dh.PenW = uint8_t(Round(size));
        }
        // Cut to 13 bytes: a limit of 25 gives "<=25.0", while a very long number loses its last
        // characters.
        SetText(c.Value, platform::Format("<=%0.1f", {upper}), 13);
        // The difference is signed, so a start larger than the end makes the sizes grow towards
        // the lower classes. From 10 to 40 in 4 classes the size falls by 7.5 each time: 40, 32.5,
        // 25, 17.5, rounded when stored.
        size -= double(ex.EndSize - ex.BegSize) / n;
        upper -= step;
    }
    ShowClasses();
}

void TFArcNastav::EditRow(QListWidget& list, int32_t row) {
    // The rows are packed: their headers are copied out and back.
    TCoverItem item;
    // Both lists share this method; the address of the list tells whether the row lives in the
    // record table or in the class array.
    const bool values = &list == LstValues;
    if (values ? !Fea->mDh().ReadRec(&item, row) : row < 0 || row >= Fea->cvrEx.nTrid)
        return;
    if (!values)
        item = Fea->cvrEx.tridy[row];
    TDispHdr dh = item.Dh;
    // Cancelling the symbol dialog leaves the row and the list as they were.
    if (!EditClassSymbol(this, ShType(), dh))
        return;
    item.Dh = dh;
    if (ShType() == 1)
        ShowSymbol(*CbSymbol, dh.PenS & 0xFF);
    if (values) {
        std::memcpy(Fea->mDh().GetRecPtr(row), &item, sizeof item);
        // Refilling deletes the items of the list that was clicked, which is why the click filter
        // doesn't pass the press on.
        ShowValues();
    } else {
        Fea->cvrEx.tridy[row] = item;
        ShowClasses();
    }
}

// Opens the program's font window on the label settings; without a registered window the button
// does nothing.
void TFArcNastav::BtnFontDClick() {
    TSelFontForm* w = SelFontHooks().Window ? SelFontHooks().Window() : nullptr;
    if (!w)
        return;
    TCoverTxtRec& t = Fea->txtDsc;
    TGdsTxParam p = FTxtPar;
    p.fn = t.Font;
    // The labels' vertical alignment counts from the bottom, the dialog's rows from the top.
    p.fc = FcOfJustification(t.HorAlig, 2 - std::min<int>(t.VerAlig, 2));
    p.mx = p.my = t.VelScaled;
    p.dhdr.PenC = t.FontColor;
    w->SetTxtPar(p);
    if (!w->ShowModal())
        return;
    // The answer goes to the working copy and its controls, not yet to the layer. Ok later takes
    // font and alignment from the copy, but size and colour from the controls, so both have to be
    // updated.
    const TGdsTxParam& r = w->TxtPar();
    t.Font = uint8_t(r.fn);
    LabFont->setText(QString::number(r.fn));
    int32_t h = 0, v = 0;
    JustificationOfFc(r.fc, h, v);
    t.HorAlig = uint8_t(h);
    t.VerAlig = uint8_t(2 - v);
    t.VelScaled = float(r.my);
    EdVelTx->setValue(r.my);
    t.FontColor = r.dhdr.PenC;
    BtnFontColor->SetColorIndex(r.dhdr.PenC);
}

// Writes the dialog's state to the layer's theme. Rows and classes come from the working copy,
// single values from the controls.
void TFArcNastav::Ok() {
    TEsriObj& o = FGds.Obj();
    TEsriFeatObj& f = *o.Feat();
    int32_t render = PgRender->currentIndex();
    // If the layer already used classes but their column was not restored, it falls back to one
    // symbol.
    if (render == 2 && Fea->cvrEx.NumField.Len == 0) // classes never computed: the rendering stays
        render = (f.cvr.RenderTyp & 15) == 2 ? 0 : f.cvr.RenderTyp & 15;
    // Replaces the whole byte, which also turns the labels off; the bit 0x20 is set again below if
    // they are wanted.
    f.cvr.RenderTyp = uint8_t(render);
    TDispHdr dh = f.cvr.FDh;
    dh.PenC = BtnLineColor->ColorIndex();
    f.cvr.RemoutLine = CbxRemout->isChecked();
    f.cvr.MapScale = EdMapScale->value();
    // Must precede the single assignments to cvrEx that follow, or the copy would overwrite them
    // with the old values.
    f.cvrEx = Fea->cvrEx;
    f.cvrEx.Vmeritku = CbxVmeritku->isChecked();
    f.cvrEx.MinScale = EdMinScale->value();
    f.cvrEx.MaxScale = EdMaxScale->value();
    if (ShType() == 1) {
        dh.BruC = BtnSymbColor->ColorIndex();
        const uint8_t symbol = SymbolCode(*CbSymbol);
        // The bit 0x100 marks a point symbol; Load and Preview mask it off again.
        dh.PenS = uint16_t(symbol | 0x100);
        dh.xxxx = uint8_t(Round(EdVelSymb->value() * 10));
        f.cvrEx.SymbJed = SymbolCode(*CbSymbol2);
        f.cvrEx.VelJed = uint8_t(Round(EdVelSymb2->value() * 10));
        // For other symbols the font and character keep the values from the copy. An empty
        // character box stores a question mark.
        if (symbol == SymbolLetter) {
            SetText(f.cvrEx.SymbFontName, CbFont->currentText().toStdString(), 33);
            const std::string c = Utf8ToAnsi(EdChar->text().toStdString());
            f.cvrEx.SymbChar = c.empty() ? uint8_t('?') : uint8_t(c[0]);
        }
    } else {
        dh.PenS = uint16_t(CbLineStyle->Typcary());
        dh.PenW = uint8_t(CbWidth->currentIndex());
        if (ShType() == 3) {
            dh.BruC = BtnFill->ColorIndex();
            dh.BruS = BtnFill->FillIndex();
        }
    }
    f.cvr.FDh = dh;
    // The rows are handed over only when their page is the one in use; otherwise the layer keeps
    // its former rows and column.
    if (render == 1) {
        f.mDh().AsignFrom(Fea->mDh());
        f.cvr.RenderField = Fea->cvr.RenderField;
    }
    o.FidFromDBF1();
    if (CbxPopisy->isChecked()) {
        f.cvr.RenderTyp |= 0x20;
        TCoverTxtRec& t = f.txtDsc;
        // 0x43 covers exactly the three bits shown here, 0x01, 0x02 and 0x40; other bits of the
        // flag are carried over.
        t.Flag = uint8_t((t.Flag & ~0x43) | (CbxElementy->isChecked() ? 0x01 : 0) |
                         (CbxDuplicity->isChecked() ? 0x02 : 0) | (CbxPozadi->isChecked() ? 0x40 : 0));
        t.Font = Fea->txtDsc.Font;
        t.HorAlig = Fea->txtDsc.HorAlig;
        t.VerAlig = Fea->txtDsc.VerAlig;
        t.MaskColor = BtnMaskColor->ColorIndex();
        t.FontColor = BtnFontColor->ColorIndex();
        t.VelScaled = float(EdVelTx->value());
        t.PosunTx = float(EdPosunTx->value());
        SetText(t.TxtField, CbTxtField->currentText().toStdString(), 11);
        // Comes after the column name is set, because the label texts are taken from that column.
        o.InitPopisD();
    }
    // Makes the layer write its theme file when it is closed.
    f.Ulozit = true;
    o.SetTypKrovak(uint8_t(CbAxes->currentIndex()));
}

// Runs the dialog and returns true only if it was accepted; a layer without a theme object gets
// false and no dialog.
bool EditThemeSettings(TArcInfGds& gds, TGdsVParam* param) {
    if (!gds.Obj().Feat())
        return false;
    QWidget* main = MainWindowWidget();
    TFArcNastav d(gds, param, main);
    PlaceBelow(d, main);
    return ExecDialog(d) == QDialog::Accepted;
}

// The symbol dialog

TFArcNastSym::TFArcNastSym(QWidget* owner, int32_t shType, const TDispHdr& dh)
    : QDialog(owner), FShType(shType), FDh(dh) {
    // Shows a copy of the header passed in. The controls mirror the one-symbol page, less the
    // letter with its font and character and the border switch.
    auto* f = new QFormLayout(this);
    BtnLineColor = ColourButton(this);
    f->addRow("Barva čáry", BtnLineColor);
    BtnSymbColor = ColourButton(this);
    f->addRow("Barva symbolu", BtnSymbColor);
    CbSymbol = new QComboBox(this);
    FillSymbols(*CbSymbol, false);
    // A default that stays only if the shapes aren't points; the list is hidden then.
    CbSymbol->setCurrentIndex(2);
    f->addRow("Symbol", CbSymbol);
    EdVelSymb = SizeBox(this, 0.1, 25.5, 1, 0.1);
    f->addRow("Velik.", EdVelSymb);
    CbLineStyle = new TLsComboBox(this);
    f->addRow("Styl čáry", CbLineStyle);
    CbWidth = Widths(this);
    f->addRow("Tloušťka", CbWidth);
    BtnFill = new TFillButton(this);
    BtnFill->SetColPtr(&PaletteCtx().MapColors);
    f->addRow("Výplň", BtnFill);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Cancel)->setText("Storno");
    f->addRow(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        Ok();
        accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    const TDispHdr h = FDh;
    BtnLineColor->SetColorIndex(h.PenC);
    const bool points = shType == 1;
    if (points) {
        BtnSymbColor->SetColorIndex(h.BruC);
        ShowSymbol(*CbSymbol, h.PenS & 0xFF);
        EdVelSymb->setValue(h.xxxx * 0.1);
    } else {
        CbLineStyle->SetTypcary(h.PenS);
        // Wider pens than the list offers show as 15, and accepting the dialog then stores 15.
        CbWidth->setCurrentIndex(std::min<int>(h.PenW, 15));
        BtnFill->SetColorIndex(h.BruC);
        BtnFill->SetFillIndex(h.BruS & 0xFF);
        BtnFill->setEnabled(shType == 3);
    }
    // Points show symbol, fill colour and size; lines and areas show style, width and fill, the
    // last enabled for areas alone. The line colour is common to both.
    for (QWidget* w : std::initializer_list<QWidget*>{BtnSymbColor, CbSymbol, EdVelSymb})
        w->setVisible(points);
    for (QWidget* w : std::initializer_list<QWidget*>{CbLineStyle, CbWidth, BtnFill})
        w->setVisible(!points);
}

// Starts from the old header and changes just the fields this shape type uses, so a line keeps its
// fill values untouched.
void TFArcNastSym::Ok() {
    TDispHdr h = FDh;
    h.PenC = BtnLineColor->ColorIndex();
    if (FShType == 1) {
        h.BruC = BtnSymbColor->ColorIndex();
        h.PenS = uint16_t(SymbolCode(*CbSymbol) | 0x100);
        h.xxxx = uint8_t(Round(EdVelSymb->value() * 10));
    } else {
        h.PenS = uint16_t(CbLineStyle->Typcary());
        h.PenW = uint8_t(CbWidth->currentIndex());
        if (FShType == 3) {
            h.BruC = BtnFill->ColorIndex();
            h.BruS = BtnFill->FillIndex();
        }
    }
    FDh = h;
}

// The caller's header is written only on acceptance; on false it is unchanged and the caller can
// simply return.
bool EditClassSymbol(QWidget* owner, int32_t shType, TDispHdr& dh) {
    TFArcNastSym d(owner, shType, dh);
    PlaceBelow(d, owner);
    if (ExecDialog(d) != QDialog::Accepted)
        return false;
    dh = d.Dh();
    return true;
}

} // namespace tarvo
