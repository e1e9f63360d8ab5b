// "Mslinky": the user chooses a database kind and an entity number, then clicks elements of a DGN
// drawing; each clicked element gets (or has replaced) a database linkage whose link number counts up,
// or loses its linkage of that entity.
#pragma once

#include "dgn/source/DgnEdLnk.h"
#include "display/DGBroker_Blizke.h" // TBlizObj
#include "platform/Messages.h"

#include <QWidget>

#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QSpinBox;
class QStackedWidget;

namespace tarvo {

class TGdsDgn;
struct TEventRec;

class TFDgnEdLnk : public QWidget {
public:
    explicit TFDgnEdLnk(QWidget* Owner = nullptr);
    ~TFDgnEdLnk() override;

    void SetDgn(TGdsDgn* Dgn);
    TGdsDgn* Dgn() const { return FDgn; }

    void FiltrClick();
    void DalsiClick();
    // "Vložit" / "Přepsat": the pending pick written.
    void VlozitClick();
    void SmazatClick();
    void ResetPick();
    // The listed linkages of the picked element.
    const std::vector<TDbLinkList>& LnkA() const { return FLnkA; }
    bool PickPending() const { return FPending; }

    uint16_t DbTyp = 6513;
    uint16_t Enum = 1;
    int32_t Mslink = 0; // the link number used last

    QStackedWidget* Pages = nullptr;
    QComboBox* ComboBox1 = nullptr;
    QSpinBox* edEnum = nullptr;
    QPushButton* BtnFiltr = nullptr;
    QPushButton* BtnDalsi = nullptr;
    QLabel* LabDruh = nullptr;
    QLabel* LabPrompt = nullptr;
    QLabel* LabInfo = nullptr; // the picked element's description
    QListWidget* ListLnk = nullptr;
    QSpinBox* edMslink = nullptr;
    QCheckBox* CbHex = nullptr;
    QPushButton* BtnVlozit = nullptr;
    QPushButton* BtnSmazat = nullptr;
    QPushButton* BtnStorno = nullptr;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void HandleMessage(platform::TMessage& m);
    void ViewEvent(const TEventRec& e);
    void Pick();
    void ShowList();
    void Odpoj();

    TGdsDgn* FDgn = nullptr;
    TBlizObj os;          // the picked element
    int64_t FApplied = 0; // the element written last, whose stale hit is not picked again
    bool FPending = false;
    std::vector<TDbLinkList> FLnkA;
    platform::TReceiverId FReceiver = 0;
};

// The one linkage editor of the program, none when closed.
TFDgnEdLnk* DgnEdLnk();
// Creates the editor once for the drawing and shows it; afterwards only shows it again.
void ShowDgnEdLnk(TGdsDgn* Dgn, QWidget* Owner);

} // namespace tarvo
