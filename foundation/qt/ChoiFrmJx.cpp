/*
 * Shows a small modal dialog with a column of radio buttons and a list of descriptions, and
 * returns the index of the chosen button. ZobrazVolbu creates the form, fills it through Setup and
 * runs it; Setup must come before showing, because it creates the buttons and fixes the size that
 * showEvent centres. The button ids equal the item indexes and are the only record of the choice.
 * A timer copies that choice to the highlighted row of the list.
 */
#include "foundation/qt/ChoiFrmJx.h"
#include "foundation/qt/QtLoops.h"
#include "platform/Messages.h"

#include "foundation/ChoiFrmJx_Layout.h"

#include <QButtonGroup>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace tarvo {

namespace {
QString Q(const std::string& s) {
    // The bytes are read as UTF-8, so texts in an 8-bit code page must be converted before they
    // get here.
    return QString::fromStdString(s);
}

QFont DialogFont() {
    QFont f("Tahoma", 8);
    f.setStyleHint(QFont::SansSerif); // the installed sans font where Tahoma is absent
    return f;
}
} // namespace

TFChoiceJx::TFChoiceJx(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QString::fromUtf8("Výběr"));
    // With CustomizeWindowHint only the listed decorations are requested, so there is no close
    // button. Escape still rejects the dialog, even when Storno is hidden.
    setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::CustomizeWindowHint);
    setFont(DialogFont());

    FText = new QLabel(this);
    FText->setTextFormat(Qt::PlainText);
    FText->setContentsMargins(8, 3, 8, 3);
    FRG = new QWidget(this);
    FRGLayout = new QVBoxLayout(FRG);
    FRGLayout->setContentsMargins(8, 0, 8, 0);
    FRGLayout->setSpacing(0);
    FButtons = new QButtonGroup(this);

    FLbox = new QListWidget(this);
    FLbox->setFrameShape(QFrame::NoFrame);
    // The list only illustrates the choice. A click may move its highlight, but the next timer
    // tick puts it back and the radio button stays as it was.
    FLbox->setFocusPolicy(Qt::NoFocus);
    FLbox->setSelectionMode(QAbstractItemView::SingleSelection);
    FLbox->setBackgroundRole(QPalette::Button);

    FBtnOK = new QPushButton("OK", this);
    FBtnCancel = new QPushButton("Storno", this);
    FBtnOK->setDefault(true);
    connect(FBtnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(FBtnCancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* panel = new QHBoxLayout;
    panel->addStretch();
    panel->addWidget(FBtnOK);
    panel->addWidget(FBtnCancel);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(FText);
    layout->addWidget(FRG);
    auto* listRow = new QHBoxLayout;
    listRow->setContentsMargins(5, 0, 5, 0);
    listRow->addWidget(FLbox);
    layout->addLayout(listRow);
    layout->addLayout(panel);

    FTimer = new QTimer(this);
    FTimer->setInterval(150);
    // The highlight is polled, so it follows the buttons whether the mouse, the keyboard or Setup
    // changed them.
    connect(FTimer, &QTimer::timeout, this, &TFChoiceJx::TimerTick);
}

void TFChoiceJx::Setup(const std::string& text, const std::vector<std::string>& items,
                       const std::vector<std::string>& descriptions, int32_t itemIndex, bool showCancel) {
    setWindowTitle(Q(text));
    FText->setText(Q(text));
    QFontMetrics windowFont(font());
    QFontMetrics listFont(FLbox->font());
    TChoiceLayoutIn in;
    // The 6 pixels match the top and bottom margins of 3 set on FText in the constructor.
    in.TextHeight = windowFont.height() + 6;
    FText->setFixedHeight(in.TextHeight);
    QScreen* screen = QGuiApplication::primaryScreen();
    in.PixelsPerInch = screen ? static_cast<int32_t>(screen->logicalDotsPerInch()) : 96;
    in.CaptionWidth = windowFont.horizontalAdvance(Q(text));

    // Buttons of an earlier call are deleted at once, which also takes them out of the layout and
    // frees their ids for the new ones. The loop runs over a list returned by value, so removing
    // from the group does not disturb it.
    for (QAbstractButton* b : FButtons->buttons()) {
        FButtons->removeButton(b);
        delete b;
    }
    FLbox->clear();
    for (size_t i = 0; i < items.size(); ++i) {
        auto* radio = new QRadioButton(Q(items[i]), FRG);
        FButtons->addButton(radio, static_cast<int>(i));
        FRGLayout->addWidget(radio);
        // Items are measured in the dialog's font and descriptions in the list's own, since the
        // two may differ.
        in.ItemWidths.push_back(windowFont.horizontalAdvance(Q(items[i])));
    }
    for (const std::string& line : descriptions) {
        FLbox->addItem(Q(line));
        in.DescriptionWidths.push_back(listFont.horizontalAdvance(Q(line)));
    }

    TChoiceLayout l = ChoiceLayout(in);
    FRG->setFixedHeight(l.ChoicesHeight);
    FLbox->setFixedHeight(l.ListHeight);
    FLbox->setVisible(l.ListHeight > 0);
    resize(l.ClientWidth, l.ClientHeight);
    FBtnCancel->setVisible(showCancel);

    // Below 0 selects the first choice, past the end the last, as the radio group does.
    int32_t selected = std::clamp(itemIndex, 0, std::max(static_cast<int32_t>(items.size()) - 1, 0));
    // With three items, index 7 selects 2 and -1 selects 0. With no items the upper bound is held
    // at 0, as clamp needs, and button(0) is null, so nothing is checked.
    if (QAbstractButton* b = FButtons->button(selected))
        b->setChecked(true);
}

int32_t TFChoiceJx::SelectedIndex() const {
    // The id is -1 when no button is checked.
    return FButtons->checkedId();
}

void TFChoiceJx::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Setup has already resized the form, so half its size can be subtracted from the screen
    // centre.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    raise();
    activateWindow();
    FTimer->start();
}

// Keeps the description of the current choice highlighted.
void TFChoiceJx::TimerTick() {
    int32_t i = SelectedIndex();
    // There may be fewer descriptions than choices; a choice without one leaves the highlight
    // where it was.
    if (i >= 0 && i < FLbox->count())
        FLbox->setCurrentRow(i);
}

int32_t ZobrazVolbu(const std::string& text, const std::vector<std::string>& items,
                    const std::vector<std::string>& descriptions, int32_t itemIndex, bool showCancel) {
    TFChoiceJx form;
    form.Setup(text, items, descriptions, itemIndex, showCancel);
    // The index is read while the form still exists. A result of -1 means the dialog was not
    // accepted, or that there was nothing to choose from.
    return ExecDialog(form) == QDialog::Accepted ? form.SelectedIndex() : -1;
}

} // namespace tarvo
