// The dialog that stores a raster's current transformation as a new named key in its key file: the
// key's ID, a name that no key of the file has yet (at most 15 characters) and a note.
#pragma once

#include "foundation/SIGLIB_Transf.h"
#include "platform/Messages.h"
#include "raster/TraRast.h"

#include <QDialog>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;

namespace tarvo {

class IRasterOwner;

// The data block of the window that computed the key (a 64-byte head, then the window's body); none
// when it has none.
using TGetSaveData = std::function<std::vector<uint8_t>()>;

class TFUlRasKlic : public QDialog {
public:
    TFUlRasKlic(IRasterOwner* Own, const TGetSaveData& GetSaveData, const T2DTransf& Klic0,
                const TDscTransf2D& Dst0, QWidget* Parent = nullptr);
    ~TFUlRasKlic() override;

    QLabel* LabelId = nullptr;
    QLineEdit* EditName = nullptr;
    QLineEdit* EditNote = nullptr;
    QPushButton* BtnOK = nullptr;
    QPushButton* BtnStorno = nullptr;
    // The stored key's ID, -1 while none is stored.
    int32_t Result = -1;

protected:
    void showEvent(QShowEvent* Event) override;
    bool eventFilter(QObject* Object, QEvent* Event) override;

private:
    void NameEdited();
    void Store();
    bool NameOk() const;

    IRasterOwner* FOwn;
    TGetSaveData FGetSaveData;
    T2DTransf FKlic0;
    TDscTransf2D FDst0;
    std::unique_ptr<TRasTransfList> FList;
    TRasTransfObj FKey;
    platform::TReceiverId FReceiver = 0;
};

// Shows the dialog 30 pixels right of and 20 below the calling form's corner; the ID of the key stored,
// -1 when none was.
int32_t ShowUlRasKlic(IRasterOwner* Own, QWidget* Caller, const TGetSaveData& GetSaveData,
                      const T2DTransf& Klic0, std::string& Note, std::string& Name, const TDscTransf2D& Dst0);

} // namespace tarvo
