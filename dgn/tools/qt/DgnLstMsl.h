// "Přehled MSLINKu": the overview of the database links of a DGN drawing, its groups in one list and the
// chosen group's members in another; a click on a member centres the active view on its element and
// draws it highlighted.
#pragma once

#include "dgn/tools/DgnLstMsl.h"

#include <QWidget>

class QLabel;
class QListView;
class QListWidget;

namespace tarvo {

class TGdsDgn;

class TFLstMslink : public QWidget {
public:
    explicit TFLstMslink(TGdsDgn& Dgn);
    ~TFLstMslink() override;

    TGdsDgn* Dgn() const { return FDgn; }
    // The groups read anew, the first one shown.
    void Rebuild();
    void ShowGroup(int32_t g);
    // A click on member m of the group shown.
    void MemberClick(int32_t m);

    TDgnLstMsl Lst;
    int32_t ActDbLnk0 = -1;
    QLabel* LabDgn = nullptr;
    QListWidget* LstGroups = nullptr;
    QListView* LstMembers = nullptr;

protected:
    void showEvent(QShowEvent* e) override;

private:
    class TModel;
    TGdsDgn* FDgn;
    TModel* FModel = nullptr;
    uint32_t FReceiver = 0;
};

// Opens the overview for the drawing; an open one is left as it is (also for another drawing).
void ShowLstMslink(TGdsDgn* Dgn);
// The open overview; null when none.
TFLstMslink* OpenLstMslink();

} // namespace tarvo
