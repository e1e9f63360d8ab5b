// The feature-type window "Vlastnosti čáry" of a work drawing: the pages of its state (appearance/LyxFeat1)
// as tabs, radio groups, check boxes and lists; each choice makes the feature the store's active one and
// tells the tool window that works with it (1246, wParam 0, lParam the boundary line type).
#pragma once

#include "appearance/LyxFeat1.h"
#include "appearance/qt/BoundaryPanel.h"
#include "shell/ShellWindows.h"
#include "tools/LyxFeat.h"
#include "workdrawing/DWorkGds_Windows.h" // TFeatureWindow

#include <QWidget>

#include <array>

class QListWidget;
class QTabWidget;

namespace tarvo {

class TFLyxFeat : public QWidget, public TShellWindow, public TFeatureWindow, public TLyxFeatWindow {
public:
    TFLyxFeat();
    ~TFLyxFeat() override;

    void Show() override;
    void Hide() override;
    bool Showing() const override { return isVisible(); }

    void SetFeaM(TFeatureQYD* feaM) override;
    void SetEditForm(TFVlozXXX_* form) override { FForm = form; }
    uint16_t SelectIdf(uint16_t idf) override;
    void SetActLs(int32_t item) override;
    void NormActLs(int32_t lineType) override;
    uint16_t FindMask(uint32_t msk) const override;
    uint16_t LastLineIdf() const override { return FLastLineIdf; }
    void SetLastLineIdf(uint16_t idf) override { FLastLineIdf = idf; }
    void Open(uint16_t idf) override;

    TLyxFeatModel& Model() { return FModel; }
    // The controls, for the tests.
    QTabWidget* Pages() const { return FPages; }
    TBoundaryPanel* Parcely() const { return FParcely; }
    QListWidget* List(int32_t page) const { return FLists[size_t(page)]; }

protected:
    void hideEvent(QHideEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildParcely();
    void BuildList(int32_t page, const char* header);
    void FillLists();
    // The controls as the state has them.
    void Sync();
    // The store's active feature, the caption and the tool's notice.
    void FeatChosen();

    TLyxFeatModel FModel;
    TFVlozXXX_* FForm = nullptr;
    uint16_t FLastLineIdf = 0;
    bool FSyncing = false;
    QTabWidget* FPages = nullptr;
    TBoundaryPanel* FParcely = nullptr;
    std::array<QListWidget*, LyxFeatPageCount> FLists{};
};

// Registers the appearance editors' windows with the shell, the feature chooser as the shapefile import's,
// and the layer-colour and drawing-properties dialogs as the layers' editors.
void BindAppearanceWindows();

} // namespace tarvo
