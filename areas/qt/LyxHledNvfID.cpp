#include "areas/qt/LyxHledNvfID.h"

#include "areas/LyxHledNvfID.h"
#include "cadastre/db/AdoEnLnk.h" // TAdoEnLink
#include "display/DGBroker.h"
#include "display/DGBroker_View.h" // FitPunkt
#include "display/DisplayMsg.h"    // GDM_POINTAT
#include "foundation/DSysUtil_Select.h"
#include "platform/Messages.h"
#include "platform/Sound.h"
#include "shell/ShellContext.h" // ShellWindows
#include "store/DWorkObj.h"
#include "store/DWorkObj_Records.h" // TypeCode
#include "store/DWorkObj_Repos.h"
#include "workdrawing/DWorkGds.h"
#include "workdrawing/DWorkGds_Ports.h" // WorkGdsPorts

#include <QCloseEvent>
#include <QListWidget>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <QVBoxLayout>

namespace tarvo {

TFLyxHledNvfID::TFLyxHledNvfID() : QWidget(nullptr, Qt::Tool) {
    setObjectName("FLyxHledNvfID");
    setWindowTitle(QString::fromUtf8("Hledání dle NVF ID"));
    auto* lay = new QVBoxLayout(this);
    edID = new QLineEdit(this);
    edID->setObjectName("edID");
    edID->setMaxLength(28);
    edID->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), edID));
    lay->addWidget(edID);
    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName("ListBox1");
    lay->addWidget(ListBox1);
    connect(edID, &QLineEdit::returnPressed, this, [this] { Hledej(); });
    connect(ListBox1, &QListWidget::currentRowChanged, this, [this](int row) { Ukaz(row); });
}

TFLyxHledNvfID::~TFLyxHledNvfID() = default;

void TFLyxHledNvfID::SetGDS(TGdsPoly* drawing) {
    FGDS = drawing;
    FAdoLnk = drawing && dynamic_cast<TAdoEnLink*>(drawing->DbLink()) != nullptr;
}

void TFLyxHledNvfID::ReleaseGds(TGdsPoly* drawing) {
    if (drawing == FGDS)
        close();
}

void TFLyxHledNvfID::Show() {
    show();
    raise();
}

bool TFLyxHledNvfID::event(QEvent* e) {
    if (e->type() == QEvent::WindowActivate || (e->type() == QEvent::Show && !BylStart)) {
        if (!BylStart) {
            BylStart = true;
            if (!FAdoLnk) {
                if (TWorkGdsDialogs* d = WorkGdsPorts().Dialogs)
                    d->ShowMessage("Není připojena databáze ISKN");
                QTimer::singleShot(0, this, [this] { close(); });
            }
        }
    }
    return QWidget::event(e);
}

void TFLyxHledNvfID::Hledej() {
    ListBox1->clear();
    TAbstractRepos* r = FGDS ? FGDS->Repos() : nullptr;
    const std::optional<int64_t> id = NvfID(edID->text().toStdString());
    if (!r || !id) {
        platform::Beep();
        return;
    }
    const QSignalBlocker block(ListBox1);
    for (const TNvfNalez& n : HledejNvfID(*r, *id)) {
        auto* item = new QListWidgetItem(QString::fromStdString(n.Text), ListBox1);
        item->setData(Qt::UserRole, n.ElInd);
    }
}

void TFLyxHledNvfID::Ukaz(int row) {
    TAbstractRepos* r = FGDS ? FGDS->Repos() : nullptr;
    const QListWidgetItem* item = ListBox1->item(row);
    if (!r || !item || !r->GotoObj_(r->wSt, item->data(Qt::UserRole).toInt()))
        return;
    TElemObj& el = *r->wSt.ActObj;
    const TDRect box = el.GetLimits();
    if (TGDBroker* b = FGDS->BRO(); b && !b->GDV.empty())
        b->GDV.front()->FitPunkt(DRectCenter(box), NvfPolomer(box));
    TObjSelect selo;
    selo.Source = FGDS->GdsHandle();
    selo.Data.IDO4 = int32_t(el.ElInd);
    const uint8_t typ = TypeCode(el.TypEl()); // 's' a line, 'y' a point
    if (typ == 's' || typ == 'y') {
        selo.Data.P[0] = el.GetXY(0);
        selo.Data.P[1] = typ == 's' ? el.GetXYpol(0) : UndefDPoint;
        selo.Data.KK = el.GetVeKKop(0);
    } else {
        selo.Data.P[0] = DRectCenter(box);
        selo.Data.P[1] = UndefDPoint;
        selo.Data.KK = {8, 0};
    }
    platform::TMessageBus& bus = platform::MessageBus();
    if (bus.MainWindow())
        bus.Send(bus.MainWindow(), GDM_POINTAT, 0, selo);
}

void TFLyxHledNvfID::closeEvent(QCloseEvent* e) {
    QWidget::closeEvent(e);
    FGDS = nullptr;
    ShellWindows().FreeWindow(TWinClass::TFLyxHledNvfID);
}

} // namespace tarvo
