/*
 * Runs the dialog that takes a picture from a file or the clipboard, shows it, and works out the
 * size it is printed at. A loaded picture is put in BMP; Dopocitej derives its sizes and the
 * playable copy MF, and Dopocti2, which must follow it, fills the labels, the size boxes and the
 * quick preview. Scale governs the view and PrintScale the printed size, independently of each
 * other. Painting plays MF, or stretches the preview while repaint requests pile up, until the
 * timer asks for the full picture. The same timer opens the start-up choice for a new object.
 */
#include "printing/qt/OLEEd.h"

#include "foundation/DSysUtil_Records.h" // WithUserDecimalSep
#include "foundation/JxDevInf.h"
#include "foundation/qt/ChoiFrmJx.h" // ZobrazVolbu
#include "foundation/qt/QtFilter.h"
#include "foundation/qt/QtForms.h" // EnterMovesFocus
#include "platform/Exception.h"
#include "platform/Files.h"
#include "platform/Format.h"
#include "platform/Path.h"
#include "platform/qtprint/PictureDevice.h"
#include "printing/OLEEd.h"
#include "shell/ShellDialogs.h"

#include <QApplication>
#include <QClipboard>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSvgRenderer>
#include <QTimer>
#include <QVBoxLayout>
#include <QXmlStreamReader>

#include <cmath>
#include <filesystem>

namespace tarvo {

namespace {

// Compared with the size the image reader reports before decoding. The limit itself is still
// accepted: 10000 by 10000 points pass.
constexpr int64_t MaxPicturePixels = 100'000'000;
constexpr uintmax_t MaxPictureBytes = 256u * 1024 * 1024;
const char* const SvgMime = "image/svg+xml";

// Halves go to the even neighbour in the default rounding mode: 2.5 gives 2 and 3.5 gives 4.
int32_t RoundEven(double x) {
    return static_cast<int32_t>(std::nearbyint(x));
}

// Unlike RoundEven, halves go away from zero: 96.5 gives 97.
int32_t ScreenPpi(double ppi) {
    return static_cast<int32_t>(std::lround(ppi));
}

// An SVG's root width or height in millimetres; a plain number or "px" counts at 96 per inch.
std::optional<double> SvgLengthMM(QStringView text) {
    // Each unit here has two letters, which the chop(2) below relies on; a unit of another length
    // would need its own cut.
    static const std::pair<const char*, double> units[] = {
        {"mm", 1}, {"cm", 10}, {"in", 25.4}, {"pt", 25.4 / 72}, {"pc", 25.4 / 6}, {"px", 25.4 / 96}};
    double factor = 25.4 / 96;
    QStringView number = text.trimmed();
    for (const auto& [unit, f] : units)
        if (number.endsWith(QLatin1String(unit))) {
            number.chop(2);
            factor = f;
            break;
        }
    bool ok = false;
    const double v = number.toDouble(&ok);
    // "210mm" gives 210, "2in" 50.8, and "96" or "96px" 25.4. "100%" does not parse as a number,
    // and zero or a negative length is no size either; these give nullopt and the caller takes the
    // default size.
    return ok && std::isfinite(v) && v > 0 ? std::optional<double>(v * factor) : std::nullopt;
}

// An SVG as a picture at the printer's resolution, its frame the drawing's size.
TOlePicture SvgPicture(const QByteArray& bytes, int32_t dpi) {
    QSvgRenderer renderer(bytes);
    if (!renderer.isValid())
        throw platform::Exception("Soubor SVG nelze přečíst");
    QXmlStreamReader xml(bytes);
    std::optional<double> w, h;
    // Runs at most once: the first start element is the root, and only its width and height are
    // wanted.
    while (xml.readNextStartElement()) {
        w = SvgLengthMM(xml.attributes().value("width"));
        h = SvgLengthMM(xml.attributes().value("height"));
        break;
    }
    const QSize natural = renderer.defaultSize();
    // Each side falls back on its own: a root with a width but no height keeps that width and
    // takes the height from the renderer's default size at 96 per inch.
    const double wmm = w.value_or(natural.width() * 25.4 / 96);
    const double hmm = h.value_or(natural.height() * 25.4 / 96);
    constexpr double most = platform::TPictureDevice::MaxPaperMM;
    // The upper bound also keeps the sizes small enough for the whole numbers of the frame and the
    // page made from them below.
    if (!(wmm > 0 && hmm > 0 && wmm <= most && hmm <= most))
        throw platform::Exception("Výkres SVG nemá přípustnou velikost");
    TOlePicture p;
    p.Metafile = std::make_unique<platform::TPictureDevice>(wmm, hmm, dpi);
    // The drawing is rendered over the whole page, so its proportions follow the millimetre size
    // worked out above.
    const QRectF page(0, 0, p.Metafile->PageWidth(), p.Metafile->PageHeight());
    if (!p.Metafile->RecordPainting([&](QPainter& painter) { renderer.render(&painter, page); }))
        throw platform::Exception("Výkres SVG nelze převést");
    // The frame is in hundredths of a millimetre: a width of 210 mm gives 21000.
    p.Frame = {RoundEven(wmm * 100), RoundEven(hmm * 100)};
    return p;
}

// The bitmap kinds read: others are refused before anything is decoded.
bool IsBitmapFormat(const QByteArray& format) {
    // The reader's format is empty for content it does not recognise, so that is refused here as
    // well.
    for (const char* f : {"png", "gif", "jpeg", "jpg", "bmp", "ico"})
        if (format == f)
            return true;
    return false;
}

// The hourglass for a scope.
class TWaitCursor {
public:
    // Qt stacks override cursors, so each one set here needs the matching restore in the
    // destructor, also when a load throws.
    TWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TWaitCursor() { QApplication::restoreOverrideCursor(); }
};

} // namespace

TPrintQtContext& PrintQtCtx() {
    // Built at the first call and shared by all callers, who get a reference and not a copy.
    static TPrintQtContext context;
    return context;
}

TOlePicture TOlePicture::OfMetafile(std::unique_ptr<platform::TPictureDevice> picture) {
    TOlePicture p;
    // The size is read before the move below, which leaves the pointer empty.
    p.Frame = {RoundEven(picture->WidthMM() * 100), RoundEven(picture->HeightMM() * 100)};
    p.Metafile = std::move(picture);
    return p;
}

// A metafile's pixels are the screen's, as its natural-size rule expects.
platform::TPoint TOlePicture::Pixels() const {
    if (Metafile)
        return ScreenSize(Frame, ScreenPpi(DevInfCtx().ScreenPPIX), ScreenPpi(DevInfCtx().ScreenPPIY));
    return {Bitmap.width(), Bitmap.height()};
}

// The view: it paints the picture and hands its mouse to the dialog.
class TFLoadOLE::TView : public QWidget {
public:
    // Without tracking, moves arrive only while a button is held, so a press has stored MouseX and
    // MouseY before the first drag step uses them.
    TView(TFLoadOLE& owner) : QWidget(&owner), FOwner(owner) { setMouseTracking(false); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        FOwner.PaintView(painter);
    }
    void mousePressEvent(QMouseEvent* event) override { FOwner.ViewMouse(*event, true); }
    void mouseMoveEvent(QMouseEvent* event) override { FOwner.ViewMouse(*event, false); }
    void mouseDoubleClickEvent(QMouseEvent*) override { FOwner.FitView(); }

private:
    TFLoadOLE& FOwner;
};

TFLoadOLE::TFLoadOLE(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QString::fromUtf8("Vložení objektu do tisku"));
    // The callback returns the index of the chosen item, which StartupChoice reads as 0 for the
    // clipboard and 1 for a file.
    Choose = [](const std::string& text, const std::vector<std::string>& items) {
        return ZobrazVolbu(text, items, {}, 0, true);
    };
    LabW = new QLabel(QString::fromUtf8("Šířka: "));
    LabH = new QLabel(QString::fromUtf8("Výška: "));
    LabWmm = new QLabel;
    LabHmm = new QLabel;
    LabWpx = new QLabel;
    LabHpx = new QLabel;
    Result = new QLabel;
    EdWidth = new QLineEdit;
    EdHeight = new QLineEdit;
    EdScale = new QLineEdit("1");
    EdPrintScale = new QLineEdit("1");
    BtnApply = new QPushButton(QString::fromUtf8("Proveď"));
    BtnScale1 = new QPushButton("1");
    BtnPrintScale1 = new QPushButton("1");
    BtnFile = new QPushButton(QString::fromUtf8("Načti ze souboru"));
    BtnClipboard = new QPushButton(QString::fromUtf8("Ze schránky"));
    BtnSave = new QPushButton(QString::fromUtf8("Ulož jako metafile"));
    BtnCancel = new QPushButton("Storno");
    BtnOK = new QPushButton("OK");
    View = new TView(*this);
    View->setToolTip(QString::fromUtf8("Dvojklik - objekt se celý zobrazí v okně\n"
                                       "levé tlačítko myši - posun objektu\n"
                                       "pravé tlačítko myši - zvětšení a zmenšení"));
    View->setMinimumSize(200, 150);
    Timer = new QTimer(this);
    // One interval serves two uses: the pause before the full picture replaces the preview, and
    // the delay before the start-up choice.
    Timer->setInterval(250);

    auto* top = new QGridLayout;
    top->addWidget(LabW, 0, 0);
    top->addWidget(LabWmm, 0, 1);
    top->addWidget(LabWpx, 0, 2);
    top->addWidget(EdWidth, 0, 3);
    top->addWidget(new QLabel(QString::fromUtf8("Měřítko:")), 0, 4);
    top->addWidget(EdScale, 0, 5);
    top->addWidget(BtnApply, 0, 6);
    top->addWidget(BtnScale1, 0, 7);
    top->addWidget(LabH, 1, 0);
    top->addWidget(LabHmm, 1, 1);
    top->addWidget(LabHpx, 1, 2);
    top->addWidget(EdHeight, 1, 3);
    top->addWidget(new QLabel(QString::fromUtf8("Měřítko pro tisk:")), 1, 4);
    top->addWidget(EdPrintScale, 1, 5);
    top->addWidget(BtnPrintScale1, 1, 6);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(Result, 1);
    for (QPushButton* b : {BtnFile, BtnClipboard, BtnSave, BtnCancel, BtnOK})
        bottom->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(View, 1);
    layout->addLayout(bottom);

    connect(BtnFile, &QPushButton::clicked, this, [this] { LoadFromFile(); });
    connect(BtnClipboard, &QPushButton::clicked, this, [this] { LoadFromClipboard(); });
    connect(BtnSave, &QPushButton::clicked, this, [this] {
        // Caught here, because an exception must not pass from a slot into Qt's event loop.
        try {
            SaveMetafile();
        } catch (const platform::Exception& e) {
            ShellDialogs().ShowError(e.Message());
        }
    });
    connect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(BtnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(BtnApply, &QPushButton::clicked, this, [this] { ApplyViewScale(); });
    connect(BtnScale1, &QPushButton::clicked, this, [this] {
        EdScale->setText("1");
        ApplyViewScale();
    });
    connect(BtnPrintScale1, &QPushButton::clicked, this, [this] { EdPrintScale->setText("1"); });
    // textChanged also comes when the program sets the text, so the "1" button above needs no call
    // of its own.
    connect(EdPrintScale, &QLineEdit::textChanged, this, [this] { PrintScaleChanged(); });
    // editingFinished comes on Enter or when the focus leaves, so a half-typed size is not turned
    // into a scale.
    connect(EdWidth, &QLineEdit::editingFinished, this, [this] { SizeBoxLeft(true); });
    connect(EdHeight, &QLineEdit::editingFinished, this, [this] { SizeBoxLeft(false); });
    connect(Timer, &QTimer::timeout, this, [this] { TimerTick(); });
    // The dialog sees the keys before its controls.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
    // The loop above finds the controls only because the layouts have already made them children
    // of the dialog. The dialog is not among its own children and is added here.
    installEventFilter(this);
    UpdateResultButtons();
}

TFLoadOLE::~TFLoadOLE() = default;

// The order matters: the pixel size comes first, the natural size in hundredths of a millimetre is
// made from it, and the size on the screen from that. BMP must already hold the new picture.
void TFLoadOLE::Dopocitej() {
    AdjustedSize = BMP.Pixels();
    const platform::TPoint dpi = PrinterResolution();
    ViewSize = BMP.IsMetafile() ? MetafileViewSize(BMP.Frame, AdjustedSize)
                                : BitmapViewSize(AdjustedSize, dpi.X, dpi.Y);
    AdjustedSizeScr =
        ScreenSize(ViewSize, ScreenPpi(DevInfCtx().ScreenPPIX), ScreenPpi(DevInfCtx().ScreenPPIY));
    MF.reset();
    if (BMP.IsMetafile()) {
        // MF is a copy of its own, so resetting it later leaves BMP whole.
        MF = BMP.Metafile->Copy();
        return;
    }
    // The page gets the image's size at the printer's resolution: 2400 points at 600 per inch make
    // 101.6 mm. Both resolutions are divisors here and must not be zero.
    MF = std::make_unique<platform::TPictureDevice>(AdjustedSize.X * 25.4 / dpi.X,
                                                    AdjustedSize.Y * 25.4 / dpi.Y, dpi.X);
    // One resolution per picture: the image fills its page whatever the printer's y resolution.
    MF->RecordPainting([&](QPainter& painter) {
        painter.drawImage(QRectF(0, 0, MF->PageWidth(), MF->PageHeight()), BMP.Bitmap);
    });
}

void TFLoadOLE::Dopocti2(const std::string& text) {
    // ViewSize is in hundredths of a millimetre, so 21000 is shown as 210.00 mm.
    LabWmm->setText(
        QString::fromStdString(WithUserDecimalSep(platform::Format("%8.2f mm", {ViewSize.X / 100.0}))));
    LabHmm->setText(
        QString::fromStdString(WithUserDecimalSep(platform::Format("%8.2f mm", {ViewSize.Y / 100.0}))));
    LabWpx->setText(QString::fromStdString(platform::Format("%8d px", {AdjustedSize.X})));
    LabHpx->setText(QString::fromStdString(platform::Format("%8d px", {AdjustedSize.Y})));
    EdPrintScale->setText("1");
    // Called explicitly, because setting "1" over "1" sends no textChanged, and the size boxes
    // would keep the previous picture's values.
    PrintScaleChanged();
    // The quick preview: twice the view along the object's longer side.
    const platform::TPoint s = AdjustedSizeScr;
    // A 1000 by 500 object in a view 400 wide gets a preview of 800 by 400. A zero side gives a
    // zero size instead of a division by zero; then no preview is made and PaintView plays MF.
    QSize size;
    if (s.X > s.Y)
        size = QSize(2 * View->width(), s.X > 0 ? RoundEven(2.0 * View->width() * s.Y / s.X) : 0);
    else
        size = QSize(s.Y > 0 ? RoundEven(2.0 * View->height() * s.X / s.Y) : 0, 2 * View->height());
    InternalBMP = QImage();
    if (MF && size.width() > 0 && size.height() > 0) {
        InternalBMP = QImage(size, QImage::Format_RGB32);
        // A new QImage has undefined contents and this format has no transparency, so the paper
        // has to be painted first.
        InternalBMP.fill(Qt::white);
        QPainter p(&InternalBMP);
        MF->Play(p, QRectF(QPointF(0, 0), size));
    }
    Result->setText(QString::fromStdString(text));
}

// PrintScale is written as text and then read back, so it ends as the value the box shows.
void TFLoadOLE::SetPrintScale() {
    EdPrintScale->setText(QString::fromStdString(PrintScaleText(PrintScale)));
    PrintScaleChanged();
}

void TFLoadOLE::PrintScaleChanged() {
    // Text that is no number, as while typing, changes nothing. With a natural width of 210 mm a
    // scale of 0.5 puts 105 mm in the width box.
    if (const auto scale = ReadScale(EdPrintScale->text().toStdString())) {
        PrintScale = *scale;
        EdWidth->setText(QString::fromStdString(SizeBoxText(ViewSize.X / 100.0 * PrintScale)));
        EdHeight->setText(QString::fromStdString(SizeBoxText(ViewSize.Y / 100.0 * PrintScale)));
    }
}

// A printed size typed in gives the print scale; both sizes then follow the print scale box.
void TFLoadOLE::SizeBoxLeft(bool width) {
    QLineEdit* box = width ? EdWidth : EdHeight;
    const double natural = (width ? ViewSize.X : ViewSize.Y) / 100.0;
    // A typed 105 mm over a natural 210 mm gives a print scale of 0.5. Without a natural size
    // there is nothing to divide by, and the scale stays.
    if (const auto mm = ReadScale(CleanSizeText(box->text().toStdString())); mm && *mm > 0 && natural > 0) {
        PrintScale = *mm / natural;
        EdPrintScale->setText(QString::fromStdString(PrintScaleText(PrintScale)));
    }
    // Needed also when the typed text was refused: it rewrites both boxes from the print scale and
    // so removes the bad entry.
    PrintScaleChanged();
}

void TFLoadOLE::ApplyViewScale() {
    if (const auto scale = ReadScale(EdScale->text().toStdString())) {
        Scale = *scale;
        View->update();
    }
}

void TFLoadOLE::SetViewScale(double scale, const std::string& text) {
    // The number is kept apart from its text, so rounding for the box does not change the scale in
    // use. The box is read back only by ApplyViewScale. The caller asks for the repaint.
    Scale = scale;
    EdScale->setText(QString::fromStdString(text));
}

void TFLoadOLE::UpdateResultButtons() {
    const bool has = MF && !MF->Empty();
    BtnOK->setEnabled(has);
    BtnSave->setEnabled(has);
}

void TFLoadOLE::RequestRepaint() {
    // Qt merges several updates into one paint, so the count grows when requests come faster than
    // the view is painted; PaintView decides by it.
    ++nreq;
    View->update();
}

// Returns 0, or -1 with the reason in err. BMP is replaced only by a picture that was read
// completely; after a failure it keeps the earlier one, but MF is empty, so OK and saving stay
// disabled.
int32_t TFLoadOLE::LoadPicture(const std::string& fileName) {
    MF.reset();
    try {
        std::error_code ec;
        // On failure file_size returns the largest value, which is over the limit, so the error
        // code is tested too. A file whose size cannot be read is thus not reported as too large
        // but left to the reading below.
        if (std::filesystem::file_size(fileName, ec) > MaxPictureBytes && !ec)
            throw platform::Exception(platform::Format("Soubor %s je větší než 256 MiB", {fileName}));
        std::string ext = platform::ExtractFileExt(fileName);
        // Extensions are compared in capitals. The unsigned char matters, since toupper is
        // undefined for negative values.
        std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::toupper(c); });
        if (ext == ".EMF" || ext == ".WMF") {
            const std::string bytes = platform::ReadWholeFile(fileName);
            auto picture = platform::TPictureDevice::FromEmf(reinterpret_cast<const uint8_t*>(bytes.data()),
                                                             bytes.size());
            if (!picture)
                throw platform::Exception("Soubor není metafile, který lze přečíst");
            BMP = TOlePicture::OfMetafile(std::move(picture));
        } else if (ext == ".SVG") {
            const std::string bytes = platform::ReadWholeFile(fileName);
            BMP = SvgPicture(QByteArray::fromStdString(bytes), PrinterResolution().X);
        } else {
            QImageReader reader(QString::fromStdString(fileName));
            // The content decides, not the name: a PNG file named .jpg is read as PNG.
            reader.setDecideFormatFromContent(true);
            if (!IsBitmapFormat(reader.format()))
                throw platform::Exception("Soubor není obrázek, který lze přečíst");
            const QSize size = reader.size();
            // Multiplied in 64 bits: 50000 by 50000 points would overflow a 32-bit product and
            // could slip under the limit.
            if (int64_t(size.width()) * size.height() > MaxPicturePixels)
                throw platform::Exception("Obrázek má víc než 100 milionů bodů");
            QImage image = reader.read();
            if (image.isNull())
                throw platform::Exception("Obrázek nelze přečíst");
            // The null metafile marks the picture as a bitmap; its frame is not used, since Pixels
            // takes the image's own size.
            BMP = TOlePicture{std::move(image), nullptr, {0, 0}};
        }
    } catch (const platform::Exception& e) {
        err = e.Message();
        return -1;
    }
    Dopocitej();
    return 0;
}

// What is shown and enabled afterwards follows whatever the load got to.
void TFLoadOLE::LoadFromFile() {
    TFileDialogSpec spec;
    spec.Filter = QtFilter(OlePictureFilter);
    const auto name = ShellDialogs().OpenFileName(spec);
    // Cancelling, or naming a file that does not exist, returns before anything is changed, so the
    // earlier picture stays.
    if (!name || !platform::FileExists(*name))
        return;
    BtnOK->setEnabled(false);
    const TWaitCursor wait;
    // The destructor does the closing steps on every way out from here, an exception included. It
    // is declared after the wait cursor and so runs before the cursor is restored.
    struct TAfter {
        TFLoadOLE& f;
        ~TAfter() {
            f.XOfset = f.YOfset = 0;
            f.RequestRepaint();
            f.UpdateResultButtons();
        }
    } after{*this};
    EdScale->setText("1");
    ApplyViewScale();
    // Kept even when the load fails; SaveMetafile takes its proposed folder and name from it.
    FLastFile = *name;
    err.clear();
    // No object embedding here: a file that is no picture has no view.
    int32_t code = -2;
    // The result code is 0 for a loaded picture, -1 when reading failed, with the reason in err,
    // and -2 for a file of another kind, for which err stays empty.
    if (IsPictureFile(*name) || IsSvgFile(*name))
        code = LoadPicture(*name);
    else
        MF.reset();
    if (code < 0)
        Result->setText(
            QString::fromStdString(platform::Format("(%d %s) Soubor nezaveden: %s", {code, err, *name})));
    else
        Dopocti2(platform::Format("(%d) Soubor uspesne zaveden: %s", {code, *name}));
}

void TFLoadOLE::LoadFromClipboard() {
    std::string description;
    try {
        const QMimeData* data = QApplication::clipboard()->mimeData();
        // SVG is asked for first: when the clipboard offers both, the drawing is taken rather than
        // its bitmap.
        if (data && data->hasFormat(SvgMime)) {
            // Built apart from BMP, so a drawing that cannot be converted leaves the earlier
            // picture in place.
            TOlePicture p = SvgPicture(data->data(SvgMime), PrinterResolution().X);
            description = platform::Format(" Metafiele [%d,%d]", {p.Frame.X, p.Frame.Y});
            BMP = std::move(p);
        } else if (data && data->hasImage()) {
            QImage image = qvariant_cast<QImage>(data->imageData());
            if (image.isNull())
                throw platform::Exception("Unsupported clipboard image");
            BMP = TOlePicture{std::move(image), nullptr, {0, 0}};
            description = "Bitmap";
        } else {
            throw platform::Exception("Unsupported clipboard format");
        }
        // Reached only with a picture in hand; after a failed paste the earlier picture and its
        // view scale remain.
        EdScale->setText("1");
        ApplyViewScale();
        Dopocitej();
        Dopocti2("(0) Objekt ze schránky úspěšně zaveden: " + description);
    } catch (const platform::Exception& e) {
        err = e.Message();
        // The English messages thrown above serve as a mark and are replaced by one Czech text;
        // the messages from SvgPicture are shown as they are.
        if (err.find("Unsupported") != std::string::npos)
            err = "Nepodporovaný formát schránky";
        Result->setText(QString::fromStdString(
            platform::Format("(-3) Obsah schránky nezaveden: (%s)", {err}) + description));
    }
    UpdateResultButtons();
}

// As SVG, the program's metafile file, beside the last picture file and named like it.
void TFLoadOLE::SaveMetafile() {
    if (!MF || MF->Empty())
        return;
    TFileDialogSpec spec;
    spec.Title = "Jméno ukládaného metafajlu";
    spec.Filter = QtFilter("Soubor SVG|*.SVG");
    spec.DefaultExt = "SVG";
    // With plan.jpg loaded last, plan.SVG in the same folder is proposed. If no file has been
    // chosen yet, the dialog gets no proposal.
    if (!FLastFile.empty()) {
        spec.InitialDir = platform::ExtractFilePath(FLastFile);
        spec.FileName = platform::ChangeFileExt(platform::ExtractFileName(FLastFile), ".SVG");
    }
    // MF is written at its own size; neither the view scale nor the print scale is applied.
    if (const auto name = ShellDialogs().SaveFileName(spec))
        MF->SaveToFile(*name);
}

void TFLoadOLE::FitView() {
    if (AdjustedSizeScr.X <= 0 || AdjustedSizeScr.Y <= 0)
        return;
    // The smaller ratio lets both sides fit: an 800 by 400 object in a 400 by 300 view has 0.5
    // across and 0.75 down, so 0.5 is taken and 400 by 200 is drawn.
    SetViewScale(
        std::min(double(View->height()) / AdjustedSizeScr.Y, double(View->width()) / AdjustedSizeScr.X), "");
    // Written after Scale is set, as it is formatted from it. The box shows four decimals while
    // Scale keeps the exact ratio.
    EdScale->setText(QString::fromStdString(WithUserDecimalSep(platform::FloatToFixed(Scale, 4))));
    XOfset = YOfset = 0;
    RequestRepaint();
    View->repaint();
}

void TFLoadOLE::PaintView(QPainter& painter) {
    if (!MF)
        return;
    // Each paint settles one request. With one pending, none is left and MF is played; with three
    // pending, two are left and the preview is drawn.
    if (nreq > 0)
        --nreq;
    const QRectF target(XOfset, YOfset, RoundEven(AdjustedSizeScr.X * Scale),
                        RoundEven(AdjustedSizeScr.Y * Scale));
    if (nreq >= 2 && !InternalBMP.isNull()) {
        painter.drawImage(target, InternalBMP);
        // Starting a running timer restarts it, so the full picture comes 250 ms after the last
        // quick paint and not in the middle of a drag.
        Timer->start();
    } else {
        MF->Play(painter, target);
    }
}

void TFLoadOLE::ViewMouse(QMouseEvent& event, bool press) {
    const QPoint at = event.position().toPoint();
    // With both buttons held the left one wins, and the picture is moved, not zoomed.
    if (!press && (event.buttons() & Qt::LeftButton)) {
        const int32_t x =
            PanOffset(XOfset, at.x() - MouseX, RoundEven(Scale * AdjustedSizeScr.X), View->width());
        const int32_t y =
            PanOffset(YOfset, at.y() - MouseY, RoundEven(Scale * AdjustedSizeScr.Y), View->height());
        // An offset that did not change asks for no paint, so dragging on without effect does not
        // raise the request count.
        if (x != XOfset || y != YOfset) {
            XOfset = x;
            YOfset = y;
            RequestRepaint();
        }
    } else if (!press && (event.buttons() & Qt::RightButton)) {
        // Both directions add up: 10 points right and 4 up count as 6. When DragZoom gives no
        // value the scale stays.
        if (const auto scale = DragZoom(Scale, (at.x() - MouseX) + (at.y() - MouseY))) {
            SetViewScale(*scale, DragScaleText(*scale));
            RequestRepaint();
        }
    }
    // Stored on presses and moves alike, so each move is measured from the event before it and not
    // from the start of the drag.
    MouseX = at.x();
    MouseY = at.y();
}

void TFLoadOLE::TimerTick() {
    if (FStartup) {
        StartupChoice();
        return;
    }
    // Set to 1 whatever had piled up: the next paint counts it down to 0 and so plays MF instead
    // of the preview.
    nreq = 1;
    View->update();
    Timer->stop();
}

// Once after showing for a new object: the clipboard's picture, or a file.
void TFLoadOLE::StartupChoice() {
    // Stopped and cleared before the choice is shown, so that a tick arriving while it is open
    // does not start a second one.
    Timer->stop();
    FStartup = false;
    const QMimeData* data = QApplication::clipboard()->mimeData();
    // With no picture in the clipboard nothing is asked and the file dialog opens at once.
    int32_t answer = 1;
    if (data && (data->hasImage() || data->hasFormat(SvgMime)))
        answer = Choose("Ve schránce je grafický objekt.",
                        {"Vložit objekt ze schránky", "Načíst objekt ze souboru"});
    BtnFile->setEnabled(true);
    BtnClipboard->setEnabled(true);
    // Any other answer loads nothing; the two load buttons are enabled by then.
    if (answer == 0)
        LoadFromClipboard();
    else if (answer == 1)
        LoadFromFile();
}

void TFLoadOLE::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // DoOpen is used up by the first showing. The choice waits for the timer, so this event can
    // finish first, and both load buttons stay disabled until then.
    if (DoOpen) {
        MF.reset();
        BtnFile->setEnabled(false);
        BtnClipboard->setEnabled(false);
        DoOpen = false;
        FStartup = true;
        Timer->start();
    }
    UpdateResultButtons();
}

// Closed before the start-up choice came: there is none.
void TFLoadOLE::hideEvent(QHideEvent* event) {
    QDialog::hideEvent(event);
    // A spontaneous hide comes from the window system, as when the window is minimised; the
    // pending choice is then kept.
    if (event->spontaneous() || !FStartup)
        return;
    Timer->stop();
    FStartup = false;
    BtnFile->setEnabled(true);
    BtnClipboard->setEnabled(true);
}

bool TFLoadOLE::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    // Caught before the text boxes, so the keypad's plus and minus zoom even while a box is being
    // edited. The same signs on the main keyboard lack the keypad modifier and can still be typed.
    if (key->modifiers() & Qt::KeypadModifier &&
        (key->key() == Qt::Key_Plus || key->key() == Qt::Key_Minus)) {
        // Each key press doubles or halves: from 1, plus gives 2 and minus 0.5.
        const double scale = key->key() == Qt::Key_Plus ? Scale * 2 : Scale / 2;
        SetViewScale(scale, KeyScaleText(scale));
        View->update();
        return true;
    }
    auto* edit = qobject_cast<QLineEdit*>(watched);
    // The keypad's Enter carries the keypad modifier, so that one is masked out; with Ctrl, Shift
    // or Alt held the key is not taken here.
    if (edit && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier && EnterMovesFocus(watched, event))
        return true;
    // Inside a text box the paste keys keep their usual meaning; elsewhere in the dialog they load
    // the clipboard's picture.
    if (!edit && key->matches(QKeySequence::Paste)) {
        LoadFromClipboard();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace tarvo
