// Label rotation: the window "Rotace popisu a značek kultur" of command 232 turns the texts, labels,
// centroids and land-use symbols of the checked features in bulk, or selects them by their rotation and
// size.
#pragma once

#include "tools/VlozXXX_.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStandardItemModel;
class QTabWidget;
class QTreeView;

namespace tarvo {

class TElemObj;
class TTextTool;

// The bulk runs over the elements of a set of features.
namespace rotace {

// An element that takes part: live texts, labels and centroids, and the land-use symbols.
bool Bere(const TElemObj& el);
// A land-use symbol number.
bool ZnackaKultury(uint16_t symb);

struct TFeature {
    uint16_t IDF = 0;
    std::string Name;
};
// The features of the taking elements by feature kind (1 to 10).
std::map<int32_t, std::vector<TFeature>> Features(TAbstractRepos& r);

struct TNastav {
    double Rota = 0;           // radians
    bool Pricist = true;       // "Rotace=Rotace+Stočení ", else "Rotace=Stočení"
    bool JenVybrane = false;   // "Jen vybrané elementy"
    std::optional<double> JenRotace; // "Pouze je-li rotace=", radians
};
// The changed elements.
int32_t Nastav(TAbstractRepos& r, const std::set<uint16_t>& idf, const TNastav& v);

struct TVyber {
    bool Rotace = true;  // "Rotace"
    bool Stocene = true; // "Stočené elementy", else "Nestočené elementy"
    enum TVel : uint8_t { Zadna, Relativni, Absolutni };
    TVel Velikost = Zadna;
    enum TRel : uint8_t { Rovno1, Vetsi1, Mensi1 };
    TRel Rel = Rovno1;
    std::optional<double> Rovno, VetsiRovno, MensiRovno; // "Absolutní": the checked height boxes
};
// The selected elements; every other examined element is deselected.
int32_t Vyber(TAbstractRepos& r, const std::set<uint16_t>& idf, const TVyber& v);

} // namespace rotace

class TFRotacePopisu : public TFVlozXXX_ {
public:
    TFRotacePopisu();
    ~TFRotacePopisu() override;

    void SetGDS(TGdsPoly* Value) override;
    void CmdEvent(TEventRec& e) override { RotPopis(e); }
    void RotPopis(TEventRec& e) noexcept;

    // The checked features of the tree.
    std::set<uint16_t> Checked() const;
    void CheckAll(bool on);
    void OkClick();

    QTreeView* VT = nullptr;
    QStandardItemModel* Model = nullptr;
    QTabWidget* Pages = nullptr;
    QRadioButton* RbPricist = nullptr;
    QRadioButton* RbNahradit = nullptr;
    QCheckBox* cbxJenVybrane = nullptr;
    QCheckBox* CheckBox1 = nullptr;
    QLineEdit* edTestRot = nullptr;
    QCheckBox* ChBxRotace = nullptr;
    QRadioButton* RbStocene = nullptr;
    QRadioButton* RbNestocene = nullptr;
    QCheckBox* ChBxVelikost = nullptr;
    QTabWidget* VelPages = nullptr;
    QButtonGroup* RgVelikost = nullptr;
    QCheckBox* CbRovno = nullptr;
    QCheckBox* CbVetsi = nullptr;
    QCheckBox* CbMensi = nullptr;
    QLineEdit* edRovno = nullptr;
    QLineEdit* edVetsi = nullptr;
    QLineEdit* edMensi = nullptr;
    QPushButton* sbZrusSel = nullptr;
    QLabel* LabSel = nullptr;
    QPushButton* BtnProjdi = nullptr;
    QLabel* LabRotace = nullptr;
    QLineEdit* edRotace = nullptr;
    QWidget* SmerButtons = nullptr;
    QPushButton* BtnOK = nullptr;
    QPushButton* BitBtn2 = nullptr;
    int32_t nSelType = 0;

protected:
    void HandleMessage(platform::TMessage& m) override;
    void FormShow() override;
    void FormHide() override;
    void closeEvent(QCloseEvent* e) override;

private:
    void BuildControls();
    void PageChanged();
    void RefreshSel();
    // The selected elements into the element list, which steps through them.
    void ProjdiSel();
    double FRota = 0;
    std::unique_ptr<TTextTool> FTxt; // the direction pick of the text tool
};

} // namespace tarvo
