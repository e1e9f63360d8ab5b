// "Značky": the point-symbol features of the drawing's catalogue on four pages (land uses, cadastral symbols,
// point symbols, line symbols), the chosen feature's map symbol drawn in a preview, and the tool that works
// with the window told of the choice (1247).
#pragma once

#include "display/GdsResFont.h" // TGdsSymParam1, TGdsSymRec
#include "foundation/qt/QtHelp.h"
#include "shell/ShellWindows.h"
#include "tools/LyxFeaChooser.h"
#include "workdrawing/DWorkGds_Windows.h" // TFeatureWindow

#include <QWidget>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class QListWidget;
class QPushButton;
class QTabWidget;

namespace tarvo {

class TFeatureQYD;
class TGDBroker;
class TGDView;
class TQtViewControl;

class TFLyxFeaZb : public QWidget, public TShellWindow, public TFeatureWindow, public TFeaChooserWindow {
public:
    explicit TFLyxFeaZb(QWidget* parent = nullptr);
    ~TFLyxFeaZb() override;

    void Show() override;
    void Hide() override;
    bool Showing() const override { return isVisible(); }

    // Attaches the catalogue and sorts its point features onto the pages by their group codes; with the
    // catalogue already attached only the chosen feature is chosen again.
    void SetFeaM(TFeatureQYD* feaM) override;
    void ForgetFeaM(const TFeatureQYD* feaM) override;
    TFeatureQYD* AFeaM() const { return FeaM; }
    void SetEditForm(TFVlozXXX_* form) override { EditForm = form; }
    // Shows the page that lists the feature and selects it: (page + 1) × 10000 + its row, -1 when no page
    // lists it.
    int32_t SetToIDF(uint16_t idf) override;
    // The chosen feature becomes the catalogue's current one, its symbol is drawn in the preview and the
    // tool gets its symbol parameters.
    void SetActFeat(bool inter) override;
    uint16_t CurrentIdf() const override { return ActIDF; }
    void Open() override { Show(); }
    int32_t HelpContext() const { return 117; }
    // F1 asks for the topic (AskHelp).
    bool HelpRequest(int32_t topic) const { return AskHelp(topic); }
    // A click on the current row of the page's list; a change of page clicks the new page's row.
    void ListClick(int32_t page);

    // The pages' features (name, feature number), sorted by name: land uses, cadastral symbols, point
    // symbols, line symbols.
    using TSeznam = TFeaNames;
    std::array<TSeznam, 4> Seznamy;
    QTabWidget* Pages;
    std::array<QListWidget*, 4> Vlb{};
    // "OK" and "Cancel" of a modal choice, hidden unless a caller shows them.
    QWidget* PanOK;
    QPushButton *BtnOK, *BtnCancel;
    bool JeOK = false;
    TQtViewControl* Nahled;

    uint16_t ActIDF = 0;
    TGdsSymParam1 aSypar{};
    TGdsSymRec SymPar{};
    TFVlozXXX_* EditForm = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ResetSymbol();
    void Prekresli();
    TFeatureQYD* FeaM = nullptr;
    std::unique_ptr<TGDBroker> XGDB;
    std::unique_ptr<TGDView> XGDV;
};

// The catalogue's point features of the four pages, each sorted by name: land uses (without "4.04 SPI" and
// "4.05 SPI"), cadastral symbols, point symbols, line symbols.
std::array<TFeaNames, 4> ZbFeaPages(const TFeatureQYD& feaM);

std::unique_ptr<TShellWindow> CreateLyxFeaZb();

} // namespace tarvo
