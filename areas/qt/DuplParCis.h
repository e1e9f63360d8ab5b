// The tool window "Duplicity parcelních čísel": the drawing's centroids that share their parcel number, to
// walk through and repair with the centroid commands, which alone stay enabled while it is open.
#pragma once

#include "foundation/DSysUtil_Parcels.h" // TCentrIndex2
#include "shell/ShellWindows.h"
#include "workdrawing/DWorkGds_Windows.h" // TDuplParCisWindow

#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QAction;
class QLabel;
class QListWidget;
class QToolBar;

namespace tarvo {

class TCmdStateGuard;
enum class TCmd : uint16_t;

class TFDuplParCis : public QWidget, public TShellWindow, public TDuplParCisWindow {
public:
    // CmdAction: the main window's shared action of a command, which the toolbar shows, enabled and
    // disabled with the command; none without a main window (no button).
    explicit TFDuplParCis(std::function<QAction*(TCmd)> CmdAction = {});
    ~TFDuplParCis() override;

    void Testuj(TGdsPoly* AVkd) override;
    void Show() override;
    void Hide() override { hide(); }
    bool Showing() const override { return isVisible(); }
    void Close() override { close(); }

    // The listed centroid of the row shown in the map (and in the object information when it is open).
    void Klik(int32_t Row);

    QListWidget* VListBox = nullptr;
    QLabel* Panel = nullptr;
    QToolBar* Lista = nullptr;
    std::vector<TCentrIndex2> CentrId;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    // The toolbar of the centroid commands; those inserting and editing centroids only where there are any.
    void PisListu(bool Centroidy);

    std::function<QAction*(TCmd)> FCmdAction;
    TGdsPoly* Gds = nullptr;
    std::unique_ptr<TCmdStateGuard> OldECmd;
};

} // namespace tarvo
