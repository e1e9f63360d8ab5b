/*
 * A row of labels forms the status bar, and Arrange lays them out again on each resize, with panel
 * 0 taking the spare width. Mouse presses on the labels reach the bar through an event filter,
 * which hands the panel number and a screen position to OnPanelClick. The coordinate system menu
 * is built from one table whose order fixes the tags 1 to 6; choosing an entry updates both the
 * helper and panel 4.
 */
#include "shell/app/MpMain_StatBar.h"

#include "shell/DMainPom.h"
#include "shell/ShellContext.h"

#include <QEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QProgressBar>


namespace tarvo {

namespace {

// The sum, 306, must equal the Widths of the panels after panel 0, or the last panel ends short of
// the bar's edge or beyond it.
constexpr int FixedWidth = 22 + 22 + 22 + 50 + 190;

struct TSystemItem {
    const char* Caption;
    const char* Hint;
};
// The position is the tag less 1, so reordering the rows would change what a tag stored in
// FTypPisSour means.
const TSystemItem SystemItems[6] = {
    {"JTSK", "Souřadnice S-JTSK"},
    {"S42- XY", "Pravoúhlé souřadnice S-42"},
    {"S42-BL", "Zeměpisné souřadnice S-42"},
    {"WGS", "Zeměpisné souřadnice WGS-84 (ETRS89)"},
    {"UTM", "Souřadnice UTM, pás 33"},
    {"JEDU", "Souřadnice S-JTSK jako JEDU (X = -Y, Y = X)"},
};

} // namespace

TStatBar::TStatBar(QWidget* parent)
    : QWidget(parent), FLabProgress(new QLabel(this)), FPanCekejte(new QLabel("Čekejte na dokončení operace", this)),
      FGauge1(new QProgressBar(FPanCekejte)) {
    setObjectName("StatBar");
    for (int i = 0; i < PanelCount; ++i) {
        auto* p = new QLabel(this);
        p->setFrameShape(i == 2 ? QFrame::NoFrame : QFrame::Panel);
        p->setFrameShadow(i == 3 ? QFrame::Raised : QFrame::Sunken);
        if (i >= 2 && i <= 4)
            p->setAlignment(Qt::AlignCenter);
        if (i >= 1 && i <= 4) {
            p->setCursor(Qt::PointingHandCursor);
            // The labels receive the mouse presses themselves; the filter brings them to the bar.
            p->installEventFilter(this);
        }
        FPanels[i] = p;
    }
    FPanels[4]->setText("SJTSK");
    auto* pan = static_cast<QLabel*>(FPanCekejte);
    pan->setObjectName("PanCekejte");
    pan->setFrameShape(QFrame::Box);
    pan->setAutoFillBackground(true);
    pan->setStyleSheet("background: #c0dcc0"); // money green
    FGauge1->setRange(0, 100);
    FGauge1->setStyleSheet("QProgressBar::chunk { background: blue; }");
    // Hidden in its own right, so SetBusy brings up the waiting panel without the gauge.
    FGauge1->setVisible(false);
    FPanCekejte->setVisible(false);
    FLabProgress->setVisible(false);
    setMinimumHeight(22);
    Arrange();
}

int TStatBar::PanelWidth(int i) const {
    return FPanels[i]->width();
}

void TStatBar::SetText(int panel, const std::string& text) {
    FPanels[panel]->setText(QString::fromStdString(text));
}

void TStatBar::SetBusy(bool busy) {
    FLabProgress->setVisible(busy);
    FPanCekejte->setVisible(busy);
    if (busy) {
        // Both were created before the panels and so lie beneath them until raised.
        FPanCekejte->raise();
        FLabProgress->raise();
    }
}

void TStatBar::SetLupa(bool on) {
    FPanels[3]->setFrameShadow(on ? QFrame::Sunken : QFrame::Raised);
}

void TStatBar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    Arrange();
}

// Panel 0 takes what the fixed panels leave; the progress text lies over it, the busy panel over the rest.
void TStatBar::Arrange() {
    const int h = height();
    // A bar 1000 wide gives panel 0 694 pixels; below 306 it gets none and the fixed panels run
    // past the edge.
    const int w0 = std::max(width() - FixedWidth, 0);
    int x = 0;
    for (int i = 0; i < PanelCount; ++i) {
        const int w = i == 0 ? w0 : Widths[i];
        FPanels[i]->setGeometry(x, 0, w, h);
        x += w;
    }
    FLabProgress->setGeometry(1, 1, std::max(w0 - 2, 0), h - 2);
    const int left = w0 + 2;
    // At a width of 1000 this starts at 696 and is 288 wide, which leaves 16 pixels free on the
    // right.
    FPanCekejte->setGeometry(left, 0, std::max(width() - left - 16, 0), h);
    FGauge1->setGeometry(FPanCekejte->rect().adjusted(2, 2, -2, -2));
}

bool TStatBar::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress && OnPanelClick) {
        // Panels 3 and 4 share one position, the left edge of panel 3. Other presses go on to the
        // base class.
        for (int i : {1, 3, 4}) {
            if (watched != FPanels[i])
                continue;
            // The menus open at the bar's top edge: the snap menu at panel 1, the system menu at panel 3.
            const int x = i == 1 ? PanelWidth(0) : PanelWidth(0) + PanelWidth(1) + PanelWidth(2);
            OnPanelClick(i, mapToGlobal(QPoint(x, 0)));
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

QMenu* CreatePopupSyst(QWidget* owner, TStatBar& bar) {
    auto* menu = new QMenu(owner);
    menu->setObjectName("PopupSyst");
    for (int tag = 1; tag <= 6; ++tag) {
        QAction* a = menu->addAction(SystemItems[tag - 1].Caption);
        a->setData(tag);
        a->setStatusTip(SystemItems[tag - 1].Hint);
        // The bar is captured by reference and must outlive the menu's use; the tag is copied.
        QObject::connect(a, &QAction::triggered, menu, [&bar, tag] { ChoosePopupSyst(bar, tag); });
    }
    return menu;
}

void UpdatePopupSyst(QMenu& menu, const TMainPom& pom) {
    for (QAction* a : menu.actions())
        a->setEnabled(pom.SystemAvailable(a->data().toInt()));
}

void ChoosePopupSyst(TStatBar& bar, int tag) {
    TMainPom* pom = MainPomPtr();
    // The range test protects the table index, and availability is asked again because the menu's
    // enabled state dates from the last UpdatePopupSyst.
    if (!pom || tag < 1 || tag > 6 || !pom->SystemAvailable(tag))
        return;
    pom->FTypPisSourName = SystemItems[tag - 1].Caption;
    bar.SetText(4, pom->FTypPisSourName);
    bar.Panel(4)->setToolTip(SystemItems[tag - 1].Hint);
    pom->FTypPisSour = tag;
}

} // namespace tarvo
