// "Značka do spojnic": the batch tool of command 249 splits lines of the work drawing at the positions
// of chosen point symbols. A symbol on an inner vertex of a line splits the line there; a symbol on a
// straight segment gets a vertex inserted at its foot point, where the line is split. The lines come
// from the object selection of the topology tools, the symbols from the check list of the symbol
// features present in the drawing.
#pragma once

#include "display/r_tree.h"
#include "foundation/DClasses.h" // TEBits
#include "shell/ShellWindows.h"
#include "store/DWorkObj_Prus.h" // TPrusSortRec
#include "workdrawing/DWorkGds_GpPorts.h"
#include "workdrawing/DWorkGds_Windows.h"

#include <QDialog>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QLabel;
class QListWidget;
class QPushButton;

namespace tarvo {

class TAbstractRepos;
class TElemObj;
struct TDefTopoRec;

constexpr uint32_t GDM_ZNTOLINERUN = 3025; // runs the work
constexpr int32_t LBod_Tol = 10;           // search tolerance in stored units

// The work without its window: the lines indexed, the symbols tested against them, the hits applied.
class TZnToLineWork {
public:
    explicit TZnToLineWork(TAbstractRepos& r) : R(r) {}

    // The lines of the topology pass into the R-tree; the stream of hits emptied.
    void Indexuj(const TDefTopoRec& topo);
    // The hits of every symbol of the features in ee; progress(visited, total) every 1000 symbols.
    void Hledej(const TEBits& ee, const std::function<void(int32_t, int32_t)>& progress = {});
    // Each line split at its hits, from its end towards its start; the number of splits.
    int32_t Aplikuj();
    // The hits of one symbol on one line, appended to ssm.
    void TestSpojnice(const TElemObj& symbol, const TElemObj& line);

    TAbstractRepos& R;
    TRTree tr;
    std::vector<TPrusSortRec> ssm;
    int64_t NKolize0 = 0; // candidate pairs
    int64_t NKolizeL = 0; // hits

private:
    void SplitAtVertex(TElemObj& line, const TPrusSortRec& hit);
    void SplitAtFoot(TElemObj& line, const TPrusSortRec& hit);
    void AddWork(int32_t oid, int32_t idv, const TLPoint& xy, bool bezCisel);
    void TailWork(const TElemObj& tail, int32_t oid, int32_t from, int32_t to);
    int32_t FSplits = 0;
};

// The symbol features present among the drawing's symbols, as the check list shows them: "name - hint"
// with the feature id, sorted by text.
std::vector<std::pair<std::string, uint16_t>> ZnackyVykresu(TAbstractRepos& r);

class TFZnToLine : public QDialog, public TShellWindow, public TGdsBoundWindow, public TModalWindow {
public:
    TFZnToLine();
    ~TFZnToLine() override;

    void SetGDS(TGdsPoly* drawing) override;
    bool ShowModal() override;
    void Show() override { ShowModal(); }
    void Hide() override { QDialog::hide(); }
    bool Showing() const override { return isVisible(); }
    platform::TReceiverId Receiver() const override { return FReceiver; }

    // "OK": the checked features into ee, and the work posted.
    void OkClick();
    // The work of message 3025.
    void Run();
    void CheckAll(bool on);

    TGdsPoly* FGDS = nullptr;
    std::unique_ptr<TEBits> ee;
    std::unique_ptr<TZnToLineWork> Work;
    QListWidget* List = nullptr;
    QPushButton* BtnOK = nullptr;
    QPushButton* BtnCnb = nullptr;
    int32_t Splits = 0;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    bool Prepare();
    void UpdateOk();
    platform::TReceiverId FReceiver = 0;
};

} // namespace tarvo
