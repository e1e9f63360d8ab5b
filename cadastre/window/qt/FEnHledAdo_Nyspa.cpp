// The cadastral window's batch tools beside the query tools: the register-style parcel tables of every
// area ("NYSPA", "+Par_ID") and its definition points as own-format or DGN drawings ("Def.body", "do
// DGN", "Bez DKM").
#include "cadastre/window/qt/FEnHledAdo.h"

#include "cadastre/db/DmKnA.h"
#include "cadastre/window/EnHledAdo_DefBod.h"
#include "cadastre/window/EnHledAdo_Nyspa.h"
#include "platform/Path.h"
#include "store/FeatObj.h" // TFeatureDgn

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QToolButton>

#include <functional>

namespace tarvo {

// Puts the buttons and check boxes of two batch exports on the selection toolbar and runs them.
// Each click handler first makes sure that a database file is known and that the host can ask for
// a folder, then hands its writing step to ProVsechnaKU. That method asks for the folder, blocks
// the window while the step runs and turns an exception into a message. The handlers return true
// when the writing step ended without an exception; a cancelled folder and a failure both give
// false. PanVyber must already exist, as it is the parent of these tools.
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
    for (QWidget* w : std::initializer_list<QWidget*>{BtnNyspa, CbxParId, ButDefBod, CbxDoDgn, CbxBezDkm})
        bar->addWidget(w);
    connect(BtnNyspa, &QToolButton::clicked, this, [this] { BtnNyspaClick(); });
    connect(ButDefBod, &QToolButton::clicked, this, [this] { ButDefBodClick(); });
}

bool TFEnHledAdo::ProVsechnaKU(const char* title, const std::string& start,
                               const std::function<void(const std::string& folder)>& run) {
    // ChooseFolder is called unchecked and outside the try block, so a caller must test it first,
    // as both click handlers do; an empty std::function would throw here.
    const std::optional<std::string> folder = FHost.ChooseFolder(title, start);
    if (!folder)
        return false;
    // The window waits, also after a failure.
    struct TBusy {
        QWidget& W;
        explicit TBusy(QWidget& w) : W(w) {
            W.setEnabled(false);
            QApplication::setOverrideCursor(Qt::WaitCursor);
        }
        // Undoes the constructor's steps in reverse order.
        ~TBusy() {
            QApplication::restoreOverrideCursor();
            W.setEnabled(true);
        }
    };
    try {
        // The guard lives inside the try block, so unwinding destroys it before the handler runs:
        // the message appears with the normal cursor and an enabled window.
        const TBusy busy(*this);
        run(*folder);
    } catch (const std::exception& e) {
        if (FHost.Message)
            FHost.Message(e.what());
        return false;
    }
    return true;
}

bool TFEnHledAdo::BtnNyspaClick() {
    if (!FDm1 || FDm1->FileName().empty() || !FHost.ChooseFolder)
        return false;
    // Without a drawing (FNeniQYD) the dialog starts in the database's own folder, otherwise in
    // the host's data folder.
    const std::string start = FNeniQYD ? platform::ExtractFilePath(FDm1->FileName()) : FHost.DataPath;
    return ProVsechnaKU("Vyberte cílový adresář pro NYSPA", start, [this](const std::string& folder) {
        ZapisNyspa(FDm1->FileName(), folder, CbxParId->isChecked());
    });
}

bool TFEnHledAdo::ButDefBodClick() {
    if (!FDm1 || FDm1->FileName().empty() || !FHost.ChooseFolder)
        return false;
    // The conversion table and its seed are checked before the folder is asked for.
    std::unique_ptr<TFeatureDgn> prevod;
    // prevod also carries the choice of format: it stays null unless "do DGN" is ticked, and the
    // writing step tests the pointer rather than the box.
    if (CbxDoDgn->isChecked()) {
        try {
            prevod = DefBodPrevod();
        } catch (const std::exception& e) {
            if (FHost.Message)
                FHost.Message(e.what());
            return false;
        }
    }
    // Capturing by reference works because ProVsechnaKU calls the step before it returns, while
    // prevod is still alive.
    return ProVsechnaKU("Vyberte cílový adresář definičních bodů",
                        platform::ExtractFilePath(FDm1->FileName()), [&](const std::string& folder) {
                            if (prevod)
                                ZapisDefBodDgn(FDm1->FileName(), folder, CbxBezDkm->isChecked(), *prevod);
                            else
                                ZapisDefBod(FDm1->FileName(), folder, CbxBezDkm->isChecked());
                        });
}

} // namespace tarvo
