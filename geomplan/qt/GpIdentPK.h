// The window "Identifikace PK" of an easement plan: the old KN parcels without a title deed one after
// another, each answered by checking the PK parcels that lie under it. The statement window waits, disabled,
// until it is gone.
#pragma once

#include "platform/Messages.h" // TReceiverId

#include <QDialog>

#include <cstdint>
#include <memory>
#include <vector>

class QLabel;
class QListWidget;
class QPushButton;
class QSplitter;

namespace tarvo {

class TFTvorGP1;
class TGpIdentPK;
class TUGpDataObj;

// The row of the list's item whose object (Qt::UserRole) is obj: an area or a centroid entry; -1 for none.
int32_t RadekObjektu(const QListWidget& list, int32_t obj);

class TFGpIdentPK : public QDialog {
public:
    TFGpIdentPK(TFTvorGP1& own, TUGpDataObj& data);
    ~TFGpIdentPK() override;
    platform::TReceiverId Receiver() const { return FReceiver; }
    // Ends the walk: hidden, the statement window working again.
    void Zavri();

    QListWidget* ChkListPK;
    QListWidget* ListSelPK;
    QLabel* Panel1; // "Vybráno: %d"
    QPushButton* BnDalsiKn;
    QSplitter* Splitter1;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void OnMessage(platform::TMessage& m);
    void Ukaz();
    void Predstav();
    void Vybrane();
    void DalsiKn();
    void UkazParcelu(int32_t entry);

    TFTvorGP1& FOwn;
    TUGpDataObj& D;
    std::unique_ptr<TGpIdentPK> FWalk;
    platform::TReceiverId FReceiver = 0;
    bool FKonec = false;
};

// Reuses the plan's stored parts when they still stand; otherwise opens the window (the statement window
// disabled and its JedePkKn set until the window ends). Null when no window is needed.
std::unique_ptr<TFGpIdentPK> SpustIdentPK(TFTvorGP1& own, TUGpDataObj& data);

} // namespace tarvo
