/*
 * A dialog that edits a paragraph's tab stops on a working copy. LoadTabs fills FTabs, the set and
 * clear actions change it, and StoreTabs writes it back after confirmation. Entry i of TabList
 * shows FTabs[i], so each change must be made to both in the same order. Selecting an entry leads
 * through ShowTab, which fills the position box and the radio buttons. Positions are kept in whole
 * points and converted to the chosen unit only for display and input.
 */
#include "printing/qt/TabsFormU.h"

#include "foundation/DSysUtil_Records.h" // RecordsCtx
#include "foundation/DSysUtil_Text.h"    // TrimA
#include "foundation/qt/QtLoops.h"
#include "platform/Format.h"
#include "platform/Utf8.h"
#include "shell/ShellDialogs.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace tarvo {

namespace {

// The list's entries are drawn by the dialog: the stop's text 2 pixels in from the entry's left and top.
class TTabStopDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyleOptionViewItem o = option;
        initStyleOption(&o, index);
        // The text is taken out of the option first, so the style draws just the background and
        // selection and the text is not drawn twice.
        const QString text = o.text;
        o.text.clear();
        const QWidget* w = o.widget;
        (w ? w->style() : QApplication::style())->drawControl(QStyle::CE_ItemViewItem, &o, painter, w);
        painter->save();
        painter->setFont(o.font);
        painter->setPen(
            o.palette.color(o.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
        painter->drawText(o.rect.adjusted(2, 2, 0, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                          text);
        painter->restore();
    }
};

struct TUnitRow {
    TMeasurementUnit Unit;
    const char* Abbreviation;
    const char* Name;
    double PointsPerUnit;
};

// Points per unit follow from 72 points to the inch, for example 72 / 2.54 = 28.3464567 for a
// centimetre. ParseTabStop compares lowercased input with the abbreviations, so they must stay two
// lowercase letters.
const TUnitRow Units[] = {
    {TMeasurementUnit::mtInches, "in", "Inches", 72},
    {TMeasurementUnit::mtCentimeters, "cm", "Centimeters", 28.3464567},
    {TMeasurementUnit::mtMillimeters, "mm", "Millimeters", 2.83464567},
    {TMeasurementUnit::mtPoints, "pt", "Points", 1},
    {TMeasurementUnit::mtPicas, "pi", "Picas", 12},
};

// Searches by value instead of indexing, so the order of Units is free; a value outside the enum
// raises.
const TUnitRow& UnitRow(TMeasurementUnit unit) {
    for (const TUnitRow& row : Units)
        if (row.Unit == unit)
            return row;
    throw ETabStopError("Invalid measurement unit");
}

// The leader of each leader button; the thick leader has none.
const TRtfTabLeader ButtonLeaders[] = {TRtfTabLeader::None, TRtfTabLeader::Dotted, TRtfTabLeader::Dashed,
                                       TRtfTabLeader::Underline, TRtfTabLeader::Double};

// The separator may take several bytes in UTF-8, which is why callers work with a string and its
// size.
std::string DecimalSeparatorText() {
    std::string s;
    platform::AppendUtf8(s, RecordsCtx().UserFormatSettings.DecimalSeparator);
    return s;
}

// A number written with the user's decimal separator and nothing else.
bool ReadNumber(std::string text, double& value) {
    const std::string sep = DecimalSeparatorText();
    // With "," as separator "2.5" is refused here, since after the replacement below it could not
    // be told from "2,5".
    if (text.find('.') != std::string::npos && sep != ".")
        return false;
    if (const size_t at = text.find(sep); at != std::string::npos)
        text.replace(at, sep.size(), ".");
    const char* end = text.data() + text.size();
    // from_chars ignores the locale and knows only the point as separator.
    const auto [stop, ec] = std::from_chars(text.data(), end, value, std::chars_format::fixed);
    // The number must use up the whole text: "1,2,3" becomes "1.2,3" and stops at the comma, and
    // "1e3" stops at the "e". from_chars also accepts "inf" and "nan", which isfinite turns away.
    return ec == std::errc() && stop == end && !text.empty() && std::isfinite(value);
}

// The id must equal the button's index in its vector, because the checked choice is read back
// through checkedId.
QRadioButton* AddRadio(QButtonGroup& group, QVBoxLayout& box, const char* caption, int id) {
    auto* b = new QRadioButton(QString::fromUtf8(caption));
    group.addButton(b, id);
    box.addWidget(b);
    return b;
}

} // namespace

const char* UnitAbbreviation(TMeasurementUnit unit) {
    return UnitRow(unit).Abbreviation;
}

const char* UnitName(TMeasurementUnit unit) {
    return UnitRow(unit).Name;
}

// 2.5 cm gives 70.87 and so 71 points; 2.5 points give 2.
int32_t UnitsToPoints(double value, TMeasurementUnit unit) {
    return static_cast<int32_t>(std::nearbyint(value * UnitRow(unit).PointsPerUnit));
}

double PointsToUnits(double points, TMeasurementUnit unit) {
    return points / UnitRow(unit).PointsPerUnit;
}

std::string FormatTabStop(int32_t points, TMeasurementUnit unit) {
    const double v = PointsToUnits(points, unit);
    // The shown value is off by at most 0.005 of a unit, 0.36 points for inches, so it reads back
    // as the same whole point. In centimetres 85 points (2.9986) show as 3, 71 (2.5047) as 2.5 and
    // 72 as 2.54.
    const int decimals = std::abs(v - std::nearbyint(v)) < 0.005            ? 0
                         : std::abs(10 * v - std::nearbyint(10 * v)) < 0.05 ? 1
                                                                            : 2;
    std::string text = platform::Format("%.*f %s", {decimals, v, UnitAbbreviation(unit)});
    if (const size_t at = text.find('.'); at != std::string::npos)
        text.replace(at, 1, DecimalSeparatorText());
    return text;
}

int32_t ParseTabStop(const std::string& text, TMeasurementUnit unit) {
    std::string number = TrimA(text);
    if (number.size() >= 2) {
        // A unit typed after the number wins over the one passed in: "1 IN" gives 72 points even
        // in centimetres. An unknown ending such as "ft" stays in the text and makes ReadNumber
        // fail.
        std::string tail = number.substr(number.size() - 2);
        std::transform(tail.begin(), tail.end(), tail.begin(),
                       [](char c) { return char(std::tolower(static_cast<unsigned char>(c))); });
        for (const TUnitRow& row : Units)
            if (tail == row.Abbreviation) {
                unit = row.Unit;
                // Trimmed again for the blank between number and unit.
                number = TrimA(number.substr(0, number.size() - 2));
                break;
            }
    }
    double value = 0;
    if (!ReadNumber(number, value))
        throw ETabStopError("This is not a valid tab stop.");
    return UnitsToPoints(value, unit);
}

TTabsForm::TTabsForm(QWidget* parent) : QDialog(parent) {
    setWindowTitle("Tabs");
    PositionEdit = new QLineEdit;
    // Lets eventFilter handle Enter and the arrow keys while the cursor is in the position box.
    PositionEdit->installEventFilter(this);
    TabList = new QListWidget;
    TabList->setFocusPolicy(Qt::NoFocus); // the position box keeps the focus
    // The view does not take ownership of a delegate, so the list is made its parent.
    TabList->setItemDelegate(new TTabStopDelegate(TabList));
    auto* leaders = new QGroupBox("Leader");
    auto* leaderBox = new QVBoxLayout(leaders);
    auto* leaderGroup = new QButtonGroup(this);
    const char* const leaderCaptions[] = {"&1 None", "&2 .......", "&3 -------", "&4 ____", "&5 ===="};
    for (int i = 0; i < 5; ++i)
        LeaderButtons.push_back(AddRadio(*leaderGroup, *leaderBox, leaderCaptions[i], i));
    auto* alignments = new QGroupBox("Alignment");
    auto* alignmentBox = new QVBoxLayout(alignments);
    auto* alignmentGroup = new QButtonGroup(this);
    // The index becomes a TRtfTabKind by a cast, so the captions must keep the order of that enum.
    const char* const alignmentCaptions[] = {"&Left", "&Center", "&Right", "&Decimal", "&Bar"};
    for (int i = 0; i < 5; ++i)
        AlignmentButtons.push_back(AddRadio(*alignmentGroup, *alignmentBox, alignmentCaptions[i], i));
    UnitCombo = new QComboBox;
    std::vector<const TUnitRow*> sorted;
    for (const TUnitRow& row : Units)
        sorted.push_back(&row);
    // Sorted by name, an entry's index no longer matches the enum, so the unit itself travels as
    // the entry's data.
    std::sort(sorted.begin(), sorted.end(), [](auto* a, auto* b) { return std::string(a->Name) < b->Name; });
    for (const TUnitRow* row : sorted)
        UnitCombo->addItem(row->Name, static_cast<int>(row->Unit));
    SetButton = new QPushButton("&Set");
    ClearButton = new QPushButton("Cl&ear");
    ClearAllButton = new QPushButton("Clear &All");
    OkButton = new QPushButton("OK");
    CancelButton = new QPushButton("Cancel");
    // Without this, Enter elsewhere in the dialog could press one of these buttons.
    for (QPushButton* b : {SetButton, ClearButton, ClearAllButton, OkButton, CancelButton})
        b->setAutoDefault(false);

    auto* grid = new QGridLayout(this);
    grid->addWidget(PositionEdit, 0, 0);
    grid->addWidget(TabList, 1, 0, 4, 1);
    grid->addWidget(leaders, 0, 1, 3, 1);
    grid->addWidget(alignments, 0, 2, 3, 1);
    grid->addWidget(UnitCombo, 3, 1, 1, 2);
    auto* buttons = new QVBoxLayout;
    for (QPushButton* b : {SetButton, ClearButton, ClearAllButton, OkButton, CancelButton})
        buttons->addWidget(b);
    buttons->addStretch();
    grid->addLayout(buttons, 0, 3, 5, 1);

    connect(PositionEdit, &QLineEdit::textChanged, this, [this] { UpdateButtons(); });
    connect(TabList, &QListWidget::currentRowChanged, this, [this](int row) { ShowTab(row); });
    connect(alignmentGroup, &QButtonGroup::idToggled, this, [this] { UpdateLeaderButtons(); });
    // Connected after the entries are added, so that filling the box does not call SetUnit.
    connect(UnitCombo, &QComboBox::currentIndexChanged, this,
            [this] { SetUnit(static_cast<TMeasurementUnit>(UnitCombo->currentData().toInt())); });
    connect(SetButton, &QPushButton::clicked, this, [this] { SetClick(); });
    connect(ClearButton, &QPushButton::clicked, this, [this] { ClearClick(); });
    connect(ClearAllButton, &QPushButton::clicked, this, [this] { ClearAllClick(); });
    connect(OkButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    // Centimeters sorts first and is also FUnit's initial value, so the box already stands there;
    // another starting unit set here would reach FUnit through the signal.
    UnitCombo->setCurrentText(UnitName(TMeasurementUnit::mtCentimeters));
    // The position box has not changed yet, so no signal has disabled the Set and Clear buttons.
    UpdateButtons();
}

void TTabsForm::LoadTabs(const TParaAttributes& para) {
    // Below version 3 only left alignment can be chosen, though a loaded stop of another kind
    // still gets its button checked.
    const bool full = RichEditCtx().Version >= 3;
    for (size_t i = 1; i < AlignmentButtons.size(); ++i)
        AlignmentButtons[i]->setEnabled(full);
    // Sorted and one per position: a text may give its stops in any order, and two may round to one point.
    FTabs.clear();
    TabList->clear();
    for (const TParaTab& t : para.Tabs)
        FTabs.push_back({t.Position, t.Alignment, t.Leader});
    // The stable sort keeps equal positions in their given order and unique keeps the first: 72
    // right, 36, 72 left becomes 36, 72 right.
    std::stable_sort(FTabs.begin(), FTabs.end(),
                     [](const TTabObj& a, const TTabObj& b) { return a.FPosition < b.FPosition; });
    FTabs.erase(std::unique(FTabs.begin(), FTabs.end(),
                            [](const TTabObj& a, const TTabObj& b) { return a.FPosition == b.FPosition; }),
                FTabs.end());
    for (const TTabObj& t : FTabs)
        TabList->addItem(QString::fromStdString(FormatTabStop(t.FPosition, FUnit)));
    if (!FTabs.empty()) {
        SelectTab(0);
        return;
    }
    // With no stop to show, the controls would otherwise keep the values of an earlier load.
    PositionEdit->clear();
    CheckLeader(TRtfTabLeader::None);
    CheckAlignment(TRtfTabKind::Left);
}

void TTabsForm::StoreTabs(TParaAttributes& para) const {
    para.Tabs.clear();
    for (const TTabObj& t : FTabs)
        para.Tabs.push_back({t.FPosition, t.FAlignment, t.FLeader});
}

// Adds a stop, or changes the one already at that position; input that cannot be read leaves both
// lists and the typed text as they are.
void TTabsForm::SetClick() {
    int32_t position = 0;
    try {
        position = ParseTabStop(PositionEdit->text().toStdString(), FUnit);
    } catch (const ETabStopError& e) {
        ShellDialogs().ShowMessage(e.Message());
        PositionEdit->setFocus();
        return;
    }
    // Needs FTabs sorted. With stops at 36, 72 and 108, typing 80 gives index 2 and inserts there,
    // while 72 gives index 1 and changes that stop in place.
    const auto at = std::lower_bound(FTabs.begin(), FTabs.end(), position,
                                     [](const TTabObj& t, int32_t p) { return t.FPosition < p; });
    // Taken before the insertion, which invalidates the iterator.
    const int index = static_cast<int>(at - FTabs.begin());
    if (at != FTabs.end() && at->FPosition == position) {
        at->FAlignment = CheckedAlignment();
        at->FLeader = CheckedLeader();
    } else {
        FTabs.insert(at, {position, CheckedAlignment(), CheckedLeader()});
        TabList->insertItem(index, QString::fromStdString(FormatTabStop(position, FUnit)));
    }
    // Also rewrites the typed text in the current unit: "1 in" turns into 2.54 cm.
    SelectTab(index);
}

// Removes the selected stop, whatever is typed in the position box.
void TTabsForm::ClearClick() {
    const int row = TabList->currentRow();
    if (row < 0)
        return;
    FTabs.erase(FTabs.begin() + row);
    // takeItem hands the entry over to the caller, hence the delete. It may also move the current
    // row and call ShowTab midway, so SelectTab afterwards settles what is shown.
    delete TabList->takeItem(row);
    // Selects the stop that followed, or the new last one: clearing row 2 of three gives min(2, 1)
    // = 1.
    if (!FTabs.empty())
        SelectTab(std::min(row, static_cast<int>(FTabs.size()) - 1));
}

void TTabsForm::ClearAllClick() {
    FTabs.clear();
    TabList->clear();
}

// The stops stay in points, so switching units back and forth loses nothing.
void TTabsForm::SetUnit(TMeasurementUnit unit) {
    FUnit = unit;
    ShowPositions();
}

bool TTabsForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched != PositionEdit || event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    // Reported as handled, so Enter sets the stop and does not go on to the dialog.
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        SetClick();
        return true;
    }
    const bool up = key->key() == Qt::Key_Up, down = key->key() == Qt::Key_Down;
    // Alt with an arrow, and arrows with no stops, are passed on; the clamp below also needs at
    // least one stop.
    if ((!up && !down) || key->modifiers().testFlag(Qt::AltModifier) || FTabs.empty())
        return QDialog::eventFilter(watched, event);
    const int row = TabList->currentRow();
    // With nothing selected the row is -1, and either arrow leads to the first stop.
    SelectTab(std::clamp(row + (down ? 1 : -1), 0, static_cast<int>(FTabs.size()) - 1));
    return true;
}

void TTabsForm::ShowTab(int index) {
    // The list reports -1 when it loses its current row, for example on clearing; the controls
    // then stay as they are.
    if (index < 0 || index >= static_cast<int>(FTabs.size()))
        return;
    const TTabObj& t = FTabs[index];
    PositionEdit->setText(QString::fromStdString(FormatTabStop(t.FPosition, FUnit)));
    CheckAlignment(t.FAlignment);
    CheckLeader(t.FLeader);
    if (isVisible())
        PositionEdit->selectAll();
}

void TTabsForm::SelectTab(int index) {
    // Setting the row that is already current gives no signal, so the controls are refreshed
    // directly.
    if (TabList->currentRow() == index)
        ShowTab(index);
    else
        TabList->setCurrentRow(index);
}

// A leader without a button (the thick one) leaves all unchecked.
void TTabsForm::CheckLeader(TRtfTabLeader leader) {
    QButtonGroup& group = *LeaderButtons.front()->group();
    // An exclusive group does not let its checked button be unchecked, so exclusivity is lifted
    // while the buttons are set.
    group.setExclusive(false);
    for (size_t i = 0; i < LeaderButtons.size(); ++i)
        LeaderButtons[i]->setChecked(ButtonLeaders[i] == leader);
    group.setExclusive(true);
}

void TTabsForm::CheckAlignment(TRtfTabKind kind) {
    AlignmentButtons[static_cast<size_t>(kind)]->setChecked(true);
    // Called explicitly because checking a button that is already checked gives no signal.
    UpdateLeaderButtons();
}

// No checked button stands for the thick leader, so a stop loaded with it keeps it when set again.
// A bar gives None even if a disabled leader button is still checked.
TRtfTabLeader TTabsForm::CheckedLeader() const {
    if (CheckedAlignment() == TRtfTabKind::Bar)
        return TRtfTabLeader::None;
    const int id = LeaderButtons.front()->group()->checkedId();
    return id < 0 ? TRtfTabLeader::Thick : ButtonLeaders[id];
}

TRtfTabKind TTabsForm::CheckedAlignment() const {
    const int id = AlignmentButtons.front()->group()->checkedId();
    return id < 0 ? TRtfTabKind::Left : static_cast<TRtfTabKind>(id);
}

// A bar tab has no leader; below version 3 only "None" is offered.
void TTabsForm::UpdateLeaderButtons() {
    // Only enables or disables; the checked leader stays and counts again once the alignment is no
    // longer a bar.
    const bool bar = CheckedAlignment() == TRtfTabKind::Bar;
    const bool full = RichEditCtx().Version >= 3;
    for (size_t i = 0; i < LeaderButtons.size(); ++i)
        LeaderButtons[i]->setEnabled(!bar && (i == 0 || full));
}

void TTabsForm::UpdateButtons() {
    // Looks just at whether there is text; whether it is a valid position shows only in SetClick.
    const bool typed = !PositionEdit->text().isEmpty();
    SetButton->setEnabled(typed);
    ClearButton->setEnabled(typed);
}

// Rewrites every entry in the current unit, then the position box if a stop is selected.
void TTabsForm::ShowPositions() {
    for (int i = 0; i < TabList->count(); ++i)
        TabList->item(i)->setText(QString::fromStdString(FormatTabStop(FTabs[i].FPosition, FUnit)));
    ShowTab(TabList->currentRow());
}

// The paragraph changes only on confirmation, and a position typed but not set is not stored.
bool EditParagraphTabs(TParaAttributes& para) {
    TTabsForm form;
    form.LoadTabs(para);
    if (ExecDialog(form) != QDialog::Accepted)
        return false;
    form.StoreTabs(para);
    return true;
}

} // namespace tarvo
