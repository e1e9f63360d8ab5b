// "Výběr parcel": the program's one list of selected parcels (the centroids of object drawings, with their
// areas), filled by a fence, a window, single picks, the drawings' own parcel selections and the partner
// program's parcel lists. Hidden, not freed, when closed; the list survives hiding.
#pragma once

#include "shell/PartnerParcels.h" // TQyoObjSelList
#include "shell/ShellWindows.h"
#include "workdrawing/DWorkGds_Okna.h" // TFQyoObjSelPort, TSelObjRecN

#include <QWidget>

#include <cstdint>
#include <functional>
#include <vector>

class QCheckBox;
class QLabel;
class QListView;
class QToolButton;

namespace tarvo {

constexpr uint32_t GDM_PARCELPICK = 1361;     // to the window: a single object was picked
constexpr uint32_t GDM_PICKCURSOR = 3025;     // to the window: the pick cursor once the queue is done
constexpr uint32_t GDM_PARCELSCLEARED = 1353; // to the main window: "Vyprázdni výběr"

class TFQyoObjSel : public QWidget, public TShellWindow, public TQyoObjSelList, public TFQyoObjSelPort {
public:
    TFQyoObjSel();
    ~TFQyoObjSel() override;

    void Show() override;
    void Hide() override;
    bool Showing() const override { return isVisible(); }
    platform::TReceiverId Receiver() const override { return FReceiver; }

    // The entries, by drawing, parcel number and centroid; with "Svázat s výb. objektů" their centroids and
    // areas are selected in their drawings as they come and go.
    void AddElement(const TSelObjRecN& el) override;
    bool DelElement(int32_t n);
    bool GetElement(int32_t n, TSelObjRecN& el) const override;
    int32_t PocElement() const override { return int32_t(FIdentObj.size()); }
    void NullElement() override;
    void DeselectGds(TGDSource* source) override;
    int32_t DuplLink(const TSelObjRecN& novy) const override;
    // Ends the fence, window and single-pick modes.
    void PrerusVse();
    // The single pick (1361): the parcel of the object found nearest goes in, or out when it is in.
    void VyberJeden();
    // "Vyprázdni výběr".
    void Vyprazdni();
    // A double click: the drawing shows the entry's centroid.
    void Ukaz(int32_t n);

    QToolButton *SbVybFence = nullptr, *SBVybJeden = nullptr, *SBVybOknem = nullptr, *SBDeselect = nullptr;
    QLabel* Label1 = nullptr;
    QCheckBox* CbxVyberObj = nullptr;
    QListView* ListBox1 = nullptr; // its lines made as they are shown

protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void HandleMessage(platform::TMessage& m);
    void FenceDone(bool rect);
    // The entries changed by change (none: as they are) and shown again.
    void Refresh(const std::function<void()>& change = {});
    void Zmeneno();
    void SelectInDrawing(const TSelObjRecN& el, bool select) const;
    // The first entry not less than the record by drawing and parcel number.
    std::vector<TSelObjRecN>::const_iterator Lower(const TSelObjRecN& el) const;

    std::vector<TSelObjRecN> FIdentObj;
    platform::TReceiverId FReceiver = 0;
    class TLines;
    TLines* FLines = nullptr;
};

} // namespace tarvo
