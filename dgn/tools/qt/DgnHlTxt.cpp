/*
 * Searches a drawing for texts and shows the hits, with the links of the chosen hit below them.
 * NajdiClick fills FNalezy and ListTxt in the same order, and RadekClick uses the row as an index
 * into FNalezy. The window lives on its own beside the drawing, so it listens on the message bus
 * and closes itself when its drawing is closed.
 */
#include "dgn/tools/qt/DgnHlTxt.h"

#include "dgn/model/DgnObjN.h"
#include "dgn/source/DgnGds.h"
#include "dgn/tools/qt/ToolSelW.h"
#include "display/DgData_SelDef.h"
#include "display/DgData.h"        // GDM_GDSCLOSED
#include "foundation/qt/QtForms.h" // window placement
#include "shell/DMainPom.h"
#include "shell/ShellContext.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <any>

namespace tarvo {

namespace {

// A QPointer becomes null by itself when the window is deleted, so the destructor need not reset
// it.
QPointer<TFDgnHlTxt> GHlTxt;

} // namespace

TFDgnHlTxt* DgnHlTxtOkno() {
    return GHlTxt.data();
}

TFDgnHlTxt::TFDgnHlTxt(TGdsDgn& Dgn, QWidget* Owner) : QWidget(Owner, Qt::Tool), FDgn(&Dgn) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle("Vyhledání textu");
    auto* lay = new QVBoxLayout(this);
    Vyber = new TDgnToolSelW(this);
    Vyber->SetDgn(Dgn.DgnF());
    lay->addWidget(Vyber);
    auto* hl = new QHBoxLayout;
    auto* lab = new QLabel("&Text:", this);
    EdText = new QLineEdit(this);
    lab->setBuddy(EdText);
    BtnNajdi = new QPushButton("najdi text", this);
    hl->addWidget(lab);
    hl->addWidget(EdText);
    hl->addWidget(BtnNajdi);
    lay->addLayout(hl);
    ListTxt = new QListWidget(this);
    ListTxt->setFont(QFont("Monospace"));
    ListLnk = new QListWidget(this);
    lay->addWidget(ListTxt, 3);
    lay->addWidget(ListLnk, 1);
    connect(EdText, &QLineEdit::returnPressed, BtnNajdi, &QPushButton::click);
    connect(BtnNajdi, &QPushButton::clicked, this, [this] { NajdiClick(); });
    connect(ListTxt, &QListWidget::currentRowChanged, this, [this](int row) { RadekClick(row); });
    // The handler captures this, so the registration must end with the window; the destructor sees
    // to that.
    FReceiver = platform::MessageBus().Register([this](platform::TMessage& m) { HandleMessage(m); });
    ReadWindowPlacement(*this, "DgnHlTxt", {fpLocation, fpSize});
}

void TFDgnHlTxt::closeEvent(QCloseEvent* e) {
    WriteWindowPlacement(*this, "DgnHlTxt");
    QWidget::closeEvent(e);
}

TFDgnHlTxt::~TFDgnHlTxt() {
    platform::MessageBus().Unregister(FReceiver);
}

void TFDgnHlTxt::NajdiClick() {
    ListTxt->clear();
    ListLnk->clear();
    FNalezy.clear();
    if (!FDgn)
        return;
    // HledejTexty is given only the drawing and the mask. The levels and properties chosen in
    // Vyber are therefore put into the shared selection definition before it is called.
    if (TSelDefParam* def = SharedDefD())
        SestavToolSelDef(Vyber->Volba(), "Text", *def);
    BtnNajdi->hide();
    FNalezy = HledejTexty(FDgn->DgnF(), EdText->text().toStdString());
    for (const TDgnHlTxtNalez& n : FNalezy)
        ListTxt->addItem(QString::fromStdString(HlTxtRadek(n)));
    BtnNajdi->show();
}

void TFDgnHlTxt::RadekClick(int Row) {
    ListLnk->clear();
    // Qt reports row -1 when the list has no current row, as after it is cleared.
    if (!FDgn || Row < 0 || Row >= static_cast<int>(FNalezy.size()))
        return;
    const TDgnHlTxtNalez& n = FNalezy[static_cast<size_t>(Row)];
    if (TMainPom* pom = MainPomPtr())
        pom->NaznacAktBod({n.X, n.Y});
    // The origin is marked even if the element can no longer be read; the link list then stays
    // empty.
    TDgnElement el;
    if (FDgn->DgnF().GetElement(n.Index, el))
        for (const std::string& l : HlTxtLinky(el))
            ListLnk->addItem(QString::fromStdString(l));
}

void TFDgnHlTxt::HandleMessage(platform::TMessage& m) {
    if (m.Msg != GDM_GDSCLOSED)
        return;
    // The pointer form of any_cast gives null for a message that carries another type, instead of
    // throwing. FDgn is reset before close because Qt deletes the window later, and a slot called
    // until then must find no drawing.
    if (const auto* g = std::any_cast<TGDSource*>(&m.LParam); g && FDgn && *g == FDgn) {
        FDgn = nullptr; // its model is freed with it
        close();
    }
}

void ShowDgnHlTxt(TGdsDgn* Dgn, QWidget* Owner) {
    // An open window is neither raised nor switched to another drawing.
    if (GHlTxt || !Dgn)
        return;
    GHlTxt = new TFDgnHlTxt(*Dgn, Owner);
    GHlTxt->show();
}

} // namespace tarvo
