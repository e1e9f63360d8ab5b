// The cadastral window's batch tools beside the query tools: the register-style parcel tables of every
// area ("NYSPA", "+Par_ID"); the definition points ("Def.body", "do DGN", "Bez DKM") are not written by
// this program and stay disabled.
#include "cadastre/window/qt/FEnHledAdo.h"

#include "cadastre/db/DmKnA.h"
#include "cadastre/window/EnHledAdo_Nyspa.h"
#include "platform/Path.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QToolButton>

namespace tarvo {

void TFEnHledAdo::BuildNyspaTools(QHBoxLayout* bar) {
    BtnNyspa = new QToolButton(PanVyber);
    BtnNyspa->setObjectName("BtnNyspa");
    BtnNyspa->setText("NYSPA");
    BtnNyspa->setToolTip(QString::fromUtf8("Vytvoření obdoby tabulek NYSPAXXX.DBF "));
    CbxParId = new QCheckBox("+Par_ID", PanVyber);
    CbxParId->setObjectName("CbxParId");
    CbxParId->setToolTip(QString::fromUtf8("Rozšířená NYSPA"));
    ButDefBod = new QToolButton(PanVyber);
    ButDefBod->setObjectName("ButDefBod");
    ButDefBod->setText("Def.body");
    CbxDoDgn = new QCheckBox("do DGN", PanVyber);
    CbxDoDgn->setObjectName("CbxDoDgn");
    CbxBezDkm = new QCheckBox("Bez DKM", PanVyber);
    CbxBezDkm->setObjectName("CbxBezDkm");
    CbxBezDkm->setToolTip(QString::fromUtf8("Negenerovat pro parcely s popisem v DKM,KMD "));
    for (QWidget* w : std::initializer_list<QWidget*>{ButDefBod, CbxDoDgn, CbxBezDkm})
        w->setEnabled(false);
    for (QWidget* w : std::initializer_list<QWidget*>{BtnNyspa, CbxParId, ButDefBod, CbxDoDgn, CbxBezDkm})
        bar->addWidget(w);
    connect(BtnNyspa, &QToolButton::clicked, this, [this] { BtnNyspaClick(); });
}

bool TFEnHledAdo::BtnNyspaClick() {
    if (!FDm1 || FDm1->FileName().empty() || !FHost.ChooseFolder)
        return false;
    const std::string start = FNeniQYD ? platform::ExtractFilePath(FDm1->FileName()) : FHost.DataPath;
    const std::optional<std::string> folder = FHost.ChooseFolder("Vyberte cílový adresář pro NYSPA", start);
    if (!folder)
        return false;
    // The window waits, also after a failure.
    struct TBusy {
        QWidget& W;
        explicit TBusy(QWidget& w) : W(w) {
            W.setEnabled(false);
            QApplication::setOverrideCursor(Qt::WaitCursor);
        }
        ~TBusy() {
            QApplication::restoreOverrideCursor();
            W.setEnabled(true);
        }
    };
    try {
        const TBusy busy(*this);
        ZapisNyspa(FDm1->FileName(), *folder, CbxParId->isChecked());
    } catch (const std::exception& e) {
        if (FHost.Message)
            FHost.Message(e.what());
        return false;
    }
    return true;
}

} // namespace tarvo
