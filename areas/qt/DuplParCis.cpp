/*
 * Lists the centroids that share a parcel number and takes the user from a row to its place in the
 * map. Testuj binds the drawing and fills CentrId and the list box side by side, and a change of
 * the current row leads through Klik to the map and, when it is open, to the object information.
 * While the window exists the command table is restricted; closing it ends the command, gives the
 * commands back and frees the window, in that order.
 */
#include "areas/qt/DuplParCis.h"

#include "areas/DuplParCis.h"
#include "areas/qt/UkazPrvek.h"
#include "display/DGBroker_Blizke.h" // PisBlizke
#include "display/DgContext.h"
#include "platform/Format.h"
#include "platform/Messages.h"
#include "shell/ShellContext.h" // CmdLstPtr
#include "shell/UActLst.h"      // TCmdStateGuard
#include "store/DWorkObj.h"
#include "store/DWorkObj_Repos.h"
#include "workdrawing/DWorkGds.h"
#include "workdrawing/DWorkGds_Msg.h" // GDM_ENDCMD

#include <QAction>
#include <QCloseEvent>
#include <QFontDatabase>
#include <QLabel>
#include <QListWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace tarvo {

namespace {

// What stays usable while the window is open: the centroid commands and the views.
const std::vector<uint16_t> DuplCmds = {36, 76, 3, 24, 117, 127, 70, 152, 94, 95};

} // namespace

TFDuplParCis::TFDuplParCis(std::function<QAction*(TCmd)> CmdAction)
    : QWidget(nullptr, Qt::Tool), FCmdAction(std::move(CmdAction)) {
    setObjectName("FDuplParCis");
    setWindowTitle(QString::fromUtf8("Duplicity parcelních čísel"));
    auto* lay = new QVBoxLayout(this);
    Lista = new QToolBar(this);
    lay->addWidget(Lista);
    auto* hlavicka = new QLabel("KU     SK  Číslo ", this);
    const QFont pevne = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    hlavicka->setFont(pevne);
    lay->addWidget(hlavicka);
    VListBox = new QListWidget(this);
    VListBox->setFont(pevne);
    lay->addWidget(VListBox);
    Panel = new QLabel(this);
    lay->addWidget(Panel);
    OldECmd = std::make_unique<TCmdStateGuard>(DuplCmds, false);
    if (TFCmdLst* table = CmdLstPtr())
        table->AllFnDisabled = true;
    PisListu(true);
    connect(VListBox, &QListWidget::currentRowChanged, this, [this](int row) { Klik(row); });
}

TFDuplParCis::~TFDuplParCis() = default;

void TFDuplParCis::Testuj(TGdsPoly* AVkd) {
    Gds = AVkd;
    // Emptied before the list box, so that a row signal raised while the list clears finds no
    // centroid and Klik returns at once.
    CentrId.clear();
    VListBox->clear();
    TAbstractRepos* r = AVkd ? AVkd->Repos() : nullptr;
    if (r) {
        // A drawing numbering its parcels by texts has no centroids to insert or edit.
        PisListu(r->CetntrTyp == 0);
        CentrId = NajdiDuplParCis(*r);
    }
    // Rows are added in the order of CentrId: Klik uses the row number directly as the index, so
    // the list box must not be sorted or filtered on its own.
    for (const TCentrIndex2& c : CentrId)
        VListBox->addItem(QString::fromStdString(DuplParCisRadek(c)));
    Panel->setText(QString::fromStdString(platform::Format(" Duplicit: %d", {int32_t(CentrId.size())})));
}

void TFDuplParCis::PisListu(bool Centroidy) {
    Lista->clear();
    if (!FCmdAction)
        return;
    // Without centroids only the delete and undelete buttons remain. A command for which no action
    // is supplied gets no button.
    for (const TCmd c : {TCmd::fnLyxVlozCentr, TCmd::fnLyxEditCentr, TCmd::fnLyxDelElem, TCmd::fnLyxUnDel})
        if (Centroidy || (c != TCmd::fnLyxVlozCentr && c != TCmd::fnLyxEditCentr))
            if (QAction* a = FCmdAction(c))
                Lista->addAction(a);
}

void TFDuplParCis::Show() {
    show();
    raise();
}

void TFDuplParCis::Klik(int32_t Row) {
    // The row is -1 when the list has no current row.
    if (!Gds || Row < 0 || Row >= int32_t(CentrId.size()))
        return;
    const std::optional<TObjSelect> Selo = UkazPrvek(*Gds, CentrId[size_t(Row)].ind);
    if (!Selo)
        return;
    TDisplayContext& d = Disp();
    // The nearby objects are replaced only for an open information window; otherwise they stay as
    // they were.
    if (d.InfObjWindow && d.InfObjWindow->FShowing() && d.BlizkeGlob) {
        d.BlizkeGlob->Clear();
        THledRec hl;
        ClearHledRec(hl);
        d.BlizkeGlob->AddBlizObj({*Selo, 0, 0}, hl);
        PisBlizke();
    }
}

void TFDuplParCis::closeEvent(QCloseEvent* e) {
    QWidget::closeEvent(e);
    // Posted, not sent, so that the message is handled after this close event has returned.
    platform::MessageBus().Post(platform::MessageBus().MainWindow(), GDM_ENDCMD, 0, int64_t{0});
    // The enabled commands come back as they were when the window was opened.
    OldECmd.reset();
    ShellWindows().FreeWindow(TWinClass::TFDuplParCis);
}

} // namespace tarvo
