// "Upřesněte": the list in which the user picks one of the objects lying on top of each other, while
// the map highlights the row's object. One resident window, shown modally for each choice.
#pragma once

#include "display/DGBroker.h" // TEventRec
#include "jobs/app/BlizObjU.h"

#include <QDialog>

#include <cstdint>
#include <vector>

class QListWidget;

namespace tarvo {

constexpr uint32_t GDM_TOTBODHILITE = 3025; // to the window: highlight the row wParam

class TTotBodF : public QDialog, public TBlizChoicePort {
public:
    explicit TTotBodF(QWidget* parent = nullptr);
    ~TTotBodF() override;

    int32_t VyberRadek(const TEventRec& Event, const std::vector<TBlizObj>& Offered) override;

    // The list filled, sized and placed for the candidates, the first row's highlight posted.
    void FormShow();
    // Row r highlighted in the map, the one before drawn normally again.
    void Hilite(int32_t r);
    void Accept();
    void Cancel();

    QListWidget* Lbx = nullptr;
    int32_t ai = -1000;
    bool FMaluji = false;
    std::vector<TBlizObj> pBl;
    TEventRec Event;
    int32_t index = -1;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    void reject() override;

private:
    void PostHilite(int32_t r);
    platform::TReceiverId FReceiver = 0;
};

} // namespace tarvo
