/*
 * Runs the window that holds the user's list of texts and starts a picked or typed one as a new
 * text element under edit in the bound drawing. A click in the list, the insert button and Return
 * in the field all end in StartText, which puts the element at FLast, the last point handed in.
 * Drawing events come through CmdEvent and go on to VlozMenuText, which sees the window only as a
 * TMenuTextWindow. PostNext queues GDM_MENUTXTNEXT, whose handling starts the field's text again
 * while the window shows. The list, the mode and the remembered text live in one section of the
 * settings file.
 */
#include "tools/MenuTxt.h"

#include "foundation/DSysUtil_Files.h"  // IniFileName
#include "foundation/DSysUtil_Select.h" // TObjSelect
#include "platform/Format.h"
#include "platform/IniFile.h"
#include "platform/Messages.h"
#include "shell/DMainPom.h"
#include "shell/ShellContext.h"
#include "shell/commands/UActLst_Rows.h" // TCmd
#include "workdrawing/DWorkGds.h"
#include "workdrawing/DWorkGds_Msg.h"        // GDM_ENDCMD
#include "workdrawing/DWorkGds_ParamValue.h" // TTextLines

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace tarvo {

namespace {

constexpr const char* Storage = "MenuTxt";
constexpr uint8_t TextElem = 17;
constexpr uint8_t EditNew = 9; // the edit mode of a new text

QString QStr(const std::string& s) {
    return QString::fromStdString(s);
}

} // namespace

TFMenuTxt::TFMenuTxt() : TFVlozXXX_(0) {
    setObjectName("FMenuTxt");
    setWindowTitle("Spec. text");
    auto* layout = new QVBoxLayout(this);
    LstTexty = new QListWidget(this);
    LstTexty->setObjectName("LstTexty");
    LstTexty->setToolTip("Klepnutím na text jej vložíte do výkresu");
    layout->addWidget(LstTexty);
    EdText = new QLineEdit(this);
    EdText->setObjectName("EdText");
    layout->addWidget(EdText);
    auto* modeRow = new QHBoxLayout;
    modeRow->addWidget(new QLabel("Režim:", this));
    CbMode = new QComboBox(this);
    CbMode->setObjectName("CbMode");
    CbMode->addItems({"Opakovat text", "Opakovat a zapamatovat", "Číslovat +1", "Vložit jednou"});
    modeRow->addWidget(CbMode, 1);
    layout->addLayout(modeRow);
    auto* buttons = new QHBoxLayout;
    BtnVlozit = new QPushButton("Vložit", this);
    BtnPridat = new QPushButton("Přidat do seznamu", this);
    BtnOdebrat = new QPushButton("Odebrat", this);
    for (QPushButton* b : {BtnVlozit, BtnPridat, BtnOdebrat})
        buttons->addWidget(b);
    layout->addLayout(buttons);

    connect(LstTexty, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* i) { Pick(LstTexty->row(i)); });
    connect(BtnVlozit, &QPushButton::clicked, this, [this] { StartText(); });
    connect(EdText, &QLineEdit::returnPressed, this, [this] { StartText(); });
    // An empty text and an exact copy of an entry are not added.
    connect(BtnPridat, &QPushButton::clicked, this, [this] {
        const QString t = EdText->text();
        if (!t.isEmpty() && LstTexty->findItems(t, Qt::MatchExactly).isEmpty())
            LstTexty->addItem(t);
    });
    // takeItem hands over the ownership of the entry, so it is deleted here. With no current row
    // it gives null, and deleting null does nothing.
    connect(BtnOdebrat, &QPushButton::clicked, this,
            [this] { delete LstTexty->takeItem(LstTexty->currentRow()); });
}

std::string TFMenuTxt::Text() const {
    return EdText->text().toStdString();
}

void TFMenuTxt::SetText(const std::string& text) {
    EdText->setText(QStr(text));
}

// The modes count from 1 and the rows of the box from 0, so the third row gives mode 3.
int32_t TFMenuTxt::Mode() const {
    return CbMode->currentIndex() + 1;
}

// Queued rather than called, so the next text starts from HandleMessage and not inside the
// caller's event.
void TFMenuTxt::PostNext(int32_t mode) {
    platform::MessageBus().Post(Receiver(), GDM_MENUTXTNEXT, mode);
}

void TFMenuTxt::Close() {
    close();
}

void TFMenuTxt::CmdEvent(TEventRec& e) {
    VlozMenuText(*this, e);
}

bool TFMenuTxt::StartText() {
    TGdsPoly* g = FGDS;
    const std::string text = Text();
    if (!g || !g->Repos() || text.empty())
        return false;
    TMainPom& pom = MainPom();
    if (pom.aC.Stat != 0) // a text picked before gives way
        g->Cancel();
    g->New_ElTyp = TextElem;
    TObjSelect at;
    at.Source = g->GdsHandle();
    at.Data.P[0] = FLast;
    if (!g->StartEditElem(at))
        return false;
    // Set once the edit has started, and before the text is handed to it.
    g->PosAtr1 = EditNew;
    g->TxtParamChange(1, TTextLines{{text}});
    pom.aC.Stat = 1;
    return true;
}

void TFMenuTxt::Pick(int row) {
    if (const QListWidgetItem* i = LstTexty->item(row)) {
        EdText->setText(i->text());
        StartText();
    }
}

void TFMenuTxt::HandleMessage(platform::TMessage& m) {
    if (m.Msg == GDM_MENUTXTNEXT) {
        // The placed text is followed by the field's text as it stands now (counted on in mode 3).
        if (Showing())
            StartText();
        return;
    }
    TFVlozXXX_::HandleMessage(m);
}

// The settings are read once only, because ReadSettings appends to the list and a second reading
// would double its entries. The remembered text fills the field only when it is empty.
void TFMenuTxt::FormShow() {
    if (!FRead)
        ReadSettings();
    FRead = true;
    if (EdText->text().isEmpty())
        EdText->setText(QStr(FRemembered));
}

void TFMenuTxt::FormHide() {
    WriteSettings();
}

void TFMenuTxt::closeEvent(QCloseEvent* e) {
    TFVlozXXX_::closeEvent(e);
    // At shutdown the main form may already be gone, and then there is no command to end.
    if (MainPomPtr())
        platform::MessageBus().Send(platform::MessageBus().MainWindow(), GDM_ENDCMD, 0,
                                    int64_t{CmdNo(TCmd::fnLyxSpecTxt)});
}

void TFMenuTxt::ReadSettings() {
    const std::string ini = IniFileName();
    if (ini.empty())
        return;
    const platform::TMemIniFile f(ini);
    const int32_t n = std::max(0, f.ReadInteger(Storage, "Pocet", 0));
    for (int32_t k = 1; k <= n; ++k)
        if (const std::string t = f.ReadString(Storage, platform::Format("Text%d", {k}), ""); !t.empty())
            LstTexty->addItem(QStr(t));
    // A mode outside 1 to 4 is pulled to the nearest end before it becomes a row: 9 gives mode 4,
    // row 3.
    CbMode->setCurrentIndex(std::clamp(f.ReadInteger(Storage, "Rezim", 1), 1, 4) - 1);
    FRemembered = f.ReadString(Storage, "Posledni", "");
}

void TFMenuTxt::WriteSettings() {
    const std::string ini = IniFileName();
    if (ini.empty())
        return;
    platform::TMemIniFile f(ini);
    // The section is emptied first, or the higher TextN keys of a longer earlier list would stay
    // behind.
    f.EraseSection(Storage);
    f.WriteInteger(Storage, "Pocet", LstTexty->count());
    for (int k = 0; k < LstTexty->count(); ++k)
        f.WriteString(Storage, platform::Format("Text%d", {k + 1}), LstTexty->item(k)->text().toStdString());
    f.WriteInteger(Storage, "Rezim", Mode());
    f.WriteString(Storage, "Posledni", FRemembered);
    f.UpdateFile();
}

} // namespace tarvo
