// "ČÚZK WMS mapový list": the cadastral office's WMS maps of one S-JTSK map sheet downloaded in four
// quarters as tiled rasters and opened read-only in the map; closing the window can merge the pieces of
// each map kind into one tiled raster. The sheet is chosen by its base sheet and designation or by a
// click in the map, and every map window shows the sheet grid of its scale meanwhile.
#pragma once

#include "foundation/SIGLIB.h"        // TDPoint, TDRect
#include "foundation/SIGLIB_Transf.h" // T2DTransf
#include "platform/Messages.h"        // TReceiverId
#include "transform/ListJTSK.h"

#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QToolButton;

namespace tarvo {

class TGDBroker;
class TGDSource;
class TWmsData;
class TWmsImageRequests;
class TWmsLayerData;

// The chosen sheet: its scale, minimum corner and extent.
struct TListSJTSK {
    int32_t Mer = 50000;
    double LHX = 0, LHY = 0; // minimum corner
    double dXl = 20000, dYl = 25000;
    std::string FListName; // "LOBE_35123"
    TDRect LimList{};
    // The corners as the list shows them, (Y, X): north-east, ..., in the window's order.
    std::array<TDPoint, 4> Corners() const;
    std::string Size; // "500 x 400 mm : 2500 x 2000 m"
};

// The sheet of the designation "c-r\ddd" within the base sheet (its abbreviation, column and row).
TListSJTSK ListFromDesignation(const std::string& abbrev, uint16_t iy50, uint16_t ix50,
                               const std::string& text);
// The designation rewritten for the scale: finer levels get the quadrant 1, coarser drop their digits.
std::string DesignationForScale(const std::string& text, int32_t mer);

class TFWmsListSJTSK : public QWidget {
public:
    // Raises "WMS nepodporuje SJTSK" for a server without S-JTSK; folder: where the pieces go first.
    TFWmsListSJTSK(TGDBroker& broker, const std::string& folder, QWidget* Parent = nullptr);
    // Merges the pieces when asked to, hides the sheet grid and ends the command.
    ~TFWmsListSJTSK() override;

    void CbxJm50Change();
    void meListChange();
    void CBoxMerChange();
    void GotoXY(const TDPoint& p);
    void ListBox3Click(int row);
    void UpdateStart();
    // Asks for the four quarters; each is saved and opened as it comes.
    void BtnStartClick();
    // A download under way (Start stays disabled meanwhile).
    bool Downloading() const;
    void SetOutDir(const std::string& folder);
    // The pieces of each kind merged into "KN_n.tbm" / "PK_n.tbm", the pieces deleted.
    void Merge();

    // The folder dialog; tests replace it.
    std::function<std::string(const std::string& start)> ChooseFolder;
    // The window closed: the shell ends its command.
    std::function<void()> OnClosed;

    TListSJTSK List;
    uint16_t iy50 = 0, ix50 = 0; // the chosen base sheet
    std::string F50TxID;
    std::string FOutDir;
    int32_t FCast = 0;
    TDRect LimRas{};
    std::vector<std::string> knlist, pklist;
    bool FNamaluj = false;

    QComboBox* CbxJm50 = nullptr;
    QLineEdit* meList = nullptr;
    QComboBox* CBoxMer = nullptr;
    QLabel* lbMer = nullptr;
    QListWidget* ListBox3 = nullptr;
    QCheckBox* ChBxStSt = nullptr;
    QCheckBox* ChBxKN = nullptr;
    QCheckBox* ChBxPK = nullptr;
    QCheckBox* ChBxSluc = nullptr;
    QLabel* StDirOut = nullptr;
    QToolButton* SpeedButton1 = nullptr;
    QPushButton* BtnStart = nullptr;

protected:
    bool eventFilter(QObject* Object, QEvent* Event) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void HandleMessage(platform::TMessage& m);
    // Asks for the entry's image, which SavePiece converts into Target when it has come.
    void ImageCallBack(TWmsLayerData& Sender, int32_t& Width, int32_t& Height);
    void SavePiece(const TWmsLayerData& Sender, const std::string& Target, int32_t Ext, const T2DTransf& Key,
                   const std::string& Data);
    // Every quarter asked for has come: the map redraws with the pieces and Start is offered again.
    void DownloadDone();
    TGDSource* OpenLayer(const std::string& file) const;
    void CloseLayer(const std::string& file) const;
    void MergeKind(std::vector<std::string>& files, const char* prefix);

    TGDBroker& FBroker;
    std::unique_ptr<TWmsData> FWMS;
    int32_t IndexKN1 = -1, IndexPK = -1, iJtsk = 0;
    int32_t FGridMer = 0;
    platform::TReceiverId FReceiver = 0;
    std::unique_ptr<TWmsImageRequests> FRequests;
};

} // namespace tarvo
