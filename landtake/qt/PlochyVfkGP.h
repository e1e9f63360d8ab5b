// "Plochy parcel nového stavu z VFK pro GP": the parcels of the new state that the VFK files of geometric
// plans give, with their land kind and area, gathered in the project's area file and shown in a grid. One
// window at a time, modal; the area file is written again when the window goes.
#pragma once

#include <QDialog>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class QLabel;
class QPushButton;

namespace tarvo {

class TKGrid;
class TPlochyVfkGpObj;

class TPlochyVfkGP : public QDialog {
public:
    explicit TPlochyVfkGP(QWidget* parent = nullptr);
    ~TPlochyVfkGP() override;

    // The area file Jm, or "ZaborPlochyVfkGP.csv" of a folder (a name ending with a delimiter); 0 for no
    // name. The number of records.
    int32_t LoadPlochy(const std::string& Jm);
    // The new-state parcels of one VFK file added; the number added.
    int32_t LoadFromVfk(const std::string& Jm);
    // "Načti soubory vfk": the files chosen, then NactiSoubory.
    void BtnOpenVfkClick();
    void NactiSoubory(const std::vector<std::string>& files);
    void PisStatus();
    int32_t Pocet() const;

    TKGrid* Lst1 = nullptr;
    QLabel* PanStat = nullptr;
    QWidget* Panel1 = nullptr;
    QPushButton* BtnOpenVfk = nullptr;

    // Closing writes the area file; a failure is shown.
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Obnov();
    std::unique_ptr<TPlochyVfkGpObj> wplo;
};

// The window on the area file Jm, modal; the file written again when it closes.
void OtevriPlochyVfkGP(const std::string& Jm, QWidget* parent = nullptr);
// The window while it shows; none otherwise.
TPlochyVfkGP* PlochyVfkGP();

} // namespace tarvo
