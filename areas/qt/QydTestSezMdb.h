// The window "Porovnání  bodů s MDB": the points of a work drawing's list that differ from the drawing's
// VFK work database, with the database's values; a double click marks the database point in the map. Its
// engine is areas/QydTestSezMdb.
#pragma once

#include "areas/QydTestSezMdb.h"
#include "shell/ShellWindows.h"
#include "workdrawing/DWorkGds_GpPorts.h" // TSezTestMdbWindow
#include "workdrawing/DWorkGds_Windows.h" // TGdsBoundWindow

#include <QWidget>

#include <memory>

class QPushButton;
class QTableWidget;

namespace tarvo {

class TFQydTestSezMdb : public QWidget,
                        public TShellWindow,
                        public TGdsBoundWindow,
                        public TSezTestMdbWindow {
public:
    TFQydTestSezMdb();
    ~TFQydTestSezMdb() override;

    void SetGDS(TGdsPoly* drawing) override;
    void ReleaseGds(TGdsPoly* drawing) override;
    // The comparison (once per window), then shown with Zobraz; raises what the engine raises.
    void TestMdb(bool Zobraz) override;
    void Show() override;
    void Hide() override { hide(); }
    bool Showing() const override { return isVisible(); }
    void Close() override { close(); }
    // The database point of the row (0 the first) becomes the program's point to show, marked in the map.
    void OznacRadek(int32_t Row);

    QTableWidget* SMDBGrid1 = nullptr;
    QPushButton* BitBtn2 = nullptr;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    // After the comparison: the close or the drawing that came meanwhile; true when its result is no longer
    // the window's to show.
    bool Dobehl();

    TGdsPoly* FGds = nullptr;
    std::unique_ptr<TQydTestSezMdb> FTest;
    bool FBezi = false;
    bool FZavrit = false;
    bool FCeka = false;
    TGdsPoly* FCekaGds = nullptr;
};

} // namespace tarvo
