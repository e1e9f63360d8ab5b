// "Texty": the text features of the work drawing's catalogue on two pages, "Popis KN" (cadastral
// labels) and "Popis další" (other labels), whose choice the text tool that is editing takes.
#pragma once

#include "foundation/DLibType_Records.h" // TGdsTxParam
#include "shell/ShellWindows.h"
#include "tools/LyxFeaChooser.h"
#include "workdrawing/DWorkGds_Windows.h" // TFeatureWindow

#include <QWidget>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class QListWidget;
class QTabWidget;

namespace tarvo {

class TFeatureQYD;
struct TFeaAction;

class TFLyxFeaTx : public QWidget, public TShellWindow, public TFeatureWindow, public TFeaChooserWindow {
public:
    explicit TFLyxFeaTx(QWidget* parent = nullptr);
    ~TFLyxFeaTx() override;

    void Show() override;
    void Hide() override;
    bool Showing() const override { return isVisible(); }

    // Attaches the catalogue and lists its text features: topology kinds 11 then 10 on the first page,
    // 25 on the second, each sorted by name, without the store's parcel-block label feature. With the
    // catalogue already attached only a current feature is chosen again.
    void SetFeaM(TFeatureQYD* feaM) override;
    TFeatureQYD* FeaM() const { return FFeaM; }
    void SetEditForm(TFVlozXXX_* form) override { EditForm = form; }
    TFVlozXXX_* GetEditForm() const { return EditForm; }
    // Shows the page that lists the feature and selects it: 10000 × (page + 1) + its position, -1 when
    // neither page lists it.
    int32_t SetToIDF(uint16_t idf) override;
    // The current feature becomes the catalogue's; its lettering goes to the edit form (1245, wParam -1
    // when the user chose it, else 0).
    void SetActFeat(bool inter) override;
    uint16_t CurrentIdf() const override { return ActIDF; }
    void Open() override { Show(); }

    // A click in the active page's list (or a change of page): its selected feature, 0 none.
    void ListClick();
    // The feature's name, empty for none.
    std::string FeatureName() const;

    const std::vector<std::pair<std::string, uint16_t>>& PopList() const { return FPop; }
    const std::vector<std::pair<std::string, uint16_t>>& PopDal() const { return FDal; }
    QTabWidget* Pages() const { return FPages; }
    QListWidget* VlbPop() const { return FVlbPop; }
    QListWidget* VlbDal() const { return FVlbDal; }
    const TGdsTxParam& ATxPar() const { return FATxPar; }
    uint16_t ActIDF = 0;

private:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void FillList(QListWidget* box, const std::vector<std::pair<std::string, uint16_t>>& items);

    TFeatureQYD* FFeaM = nullptr;
    std::vector<std::pair<std::string, uint16_t>> FPop, FDal;
    TFVlozXXX_* EditForm = nullptr;
    TGdsTxParam FATxPar;
    QTabWidget* FPages;
    QListWidget* FVlbPop;
    QListWidget* FVlbDal;
};

std::unique_ptr<TShellWindow> CreateLyxFeaTx();
// The feature actions of a land-block project: no operation fills them, so there is no project.
const std::vector<TFeaAction>* LyxFeaActions();

} // namespace tarvo
