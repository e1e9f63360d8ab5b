/*
 * Shows a map view's bitmap stretched into a dialog and turns the pointer's place on it into a map
 * point and a sheet name. The picture box forwards moves and left presses to the form, which
 * scales the position back to bitmap pixels, takes it through the view's transform and asks the
 * sheet callback. A move rewrites the panel, a press also the edit, and the edit's text decides
 * whether OK can be pressed. The form keeps a reference to the view and the box a pointer to its
 * bitmap, so both must outlive the dialog.
 */
#include "geomplan/qt/SelMLForm.h"

#include "display/DGBroker_View.h"    // CBMP, CanToWorld
#include "foundation/SIGLIB_Transf.h" // TransformDP
#include "platform/Canvas_Image.h"    // BitmapImage

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace tarvo {

namespace {

// The view's picture stretched over the box; the pointer's moves and presses go to the form.
class TPictureBox : public QWidget {
public:
    TPictureBox(TSelMLForm& form, const platform::TBitmap* bmp) : QWidget(&form), FForm(form), FBmp(bmp) {
        // Without tracking, Qt sends moves only while a button is held, and the panel would not
        // follow a free pointer.
        setMouseTracking(true);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        if (FBmp) {
            QPainter p(this);
            p.drawImage(rect(), BitmapImage(*FBmp));
        }
    }
    void mouseMoveEvent(QMouseEvent* e) override { FForm.Pohyb(e->position().toPoint()); }
    void mousePressEvent(QMouseEvent* e) override {
        if (e->button() == Qt::LeftButton)
            FForm.Stisk(e->position().toPoint());
    }

private:
    TSelMLForm& FForm;
    const platform::TBitmap* FBmp;
};

} // namespace

TSelMLForm::TSelMLForm(const TGDView& view, std::function<std::string(const TDPoint&)> sheetOf,
                       QWidget* parent)
    : QDialog(parent), FView(view), FSheetOf(std::move(sheetOf)) {
    setObjectName("SelMLForm");
    setWindowTitle(QString::fromUtf8("Výběr mapového listu pro popisku GP"));
    const platform::TBitmap* bmp = view.CBMP();
    // A view without a bitmap gives 0 here, which keeps the box at 480 x 480 and skips the
    // divisions by GW and GH below.
    GH = bmp ? bmp->Height() : 0;
    GW = bmp ? bmp->Width() : 0;
    // Two thirds of the screen along the picture's longer side, at least 480 pixels wide.
    const QSize screen =
        QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->size() : QSize(1024, 768);
    int w = 480, h = 480;
    if (GW > 0 && GH > 0) {
        // On a 1920 x 1080 screen a 1200 x 800 picture gets w = 1280 and h = 1280 * 800 / 1200 =
        // 853. A 400 x 800 one gets h = 720 and w = 360, so w is raised to 480 and h follows as
        // 960.
        if (GW > GH) {
            w = screen.width() * 2 / 3;
            h = w * GH / GW;
        } else {
            h = screen.height() * 2 / 3;
            w = h * GW / GH;
            if (w < 480) {
                w = 480;
                h = w * GH / GW;
            }
        }
    }
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(5, 5, 5, 5);
    PaintBox1 = new TPictureBox(*this, bmp);
    PaintBox1->setObjectName("PaintBox1");
    PaintBox1->setFixedSize(w, h);
    layout->addWidget(PaintBox1);
    Panel1 = new QLabel(this);
    Panel1->setObjectName("Panel1");
    layout->addWidget(Panel1);
    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(0, 0, 20, 0);
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName("Edit1");
    // Typing is shut out, so the text comes from Stisk; setText still emits textChanged on a
    // disabled edit.
    Edit1->setEnabled(false);
    bar->addWidget(Edit1, 1);
    btnOK = new QPushButton("OK", this);
    btnOK->setObjectName("btnOK");
    btnOK->setEnabled(false);
    bar->addWidget(btnOK);
    layout->addLayout(bar);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(Edit1, &QLineEdit::textChanged, this,
            [this](const QString& t) { btnOK->setEnabled(!t.trimmed().isEmpty()); });
}

// The box is scaled, so the position is first brought to bitmap pixels: a bitmap 1200 wide in a
// box of 1280 gives sx = 0.9375, and x = 640 becomes 600.
TDPoint TSelMLForm::PointAt(const QPoint& pos) const {
    const double sx = PaintBox1->width() > 0 ? double(GW) / PaintBox1->width() : 1;
    const double sy = PaintBox1->height() > 0 ? double(GH) / PaintBox1->height() : 1;
    return TransformDP(FView.CanToWorld, {pos.x() * sx, pos.y() * sy});
}

void TSelMLForm::Pohyb(const QPoint& pos) {
    const TDPoint p = PointAt(pos);
    Panel1->setText(QString::asprintf("Y=%0.0f X=%0.0f (%s)", p.Y, p.X, FSheetOf(p).c_str()));
}

void TSelMLForm::Stisk(const QPoint& pos) {
    // The panel is brought to the pressed point first, so that it and the edit name the same
    // place. An empty sheet name clears the edit and thereby disables OK again.
    Pohyb(pos);
    Edit1->setText(QString::fromStdString(FSheetOf(PointAt(pos))));
}

} // namespace tarvo
