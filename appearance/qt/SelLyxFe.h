// The feature chooser by kind "QYD Feat DKM" (Qt Widgets): the pages of its state (appearance/SelLyxFe) with
// the name of the chosen feature below; the name and the rows can be dragged out. The shapefile import asks
// it through its port.
#pragma once

#include "appearance/SelLyxFe.h"
#include "shell/ShellWindows.h"

#include <QWidget>

#include <array>
#include <functional>

class QLineEdit;
class QListWidget;
class QTabWidget;

namespace tarvo {

class TBoundaryPanel;

// The MIME type of a dragged feature: "FSelLyxFeat", a line feed, the dragged text.
constexpr const char* FeatureMimeType = "application/x-tarvo-feature";

class TFSelLyxFeat : public QWidget, public TShellWindow {
public:
    TFSelLyxFeat();
    ~TFSelLyxFeat() override;

    void Show() override;
    void Hide() override { hide(); }
    bool Showing() const override { return isVisible(); }

    // One import's choice: the catalogue, the object kind, the preselection; Chosen hears of each choice.
    void Start(TFeatureQYD* feaM, int32_t kind, uint16_t preselected, std::function<void(uint16_t)> Chosen);
    // The import's choice ends: the window hides, forgets the catalogue and tells nothing more.
    void End();

    TSelLyxFeatModel& Model() { return FModel; }
    QTabWidget* Pages() const { return FPages; }
    QListWidget* List(int32_t page) const { return FLists[size_t(page)]; }
    QLineEdit* Edit() const { return FEdit; }
    TBoundaryPanel* Parcely() const { return FParcely; }

protected:
    void hideEvent(QHideEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FillLists();
    void Sync();

    TSelLyxFeatModel FModel;
    bool FSyncing = false;
    QPoint FPressAt;
    QTabWidget* FPages = nullptr;
    TBoundaryPanel* FParcely = nullptr;
    QLineEdit* FEdit = nullptr;
    std::array<QListWidget*, SelLyxFeatPageCount> FLists{};
};

} // namespace tarvo
