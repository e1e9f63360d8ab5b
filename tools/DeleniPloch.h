// The area division "Rozdělení plochy" (command 153): a five-page wizard that picks a closed area, takes
// a dividing line and a direction, the parts (equal or claimed), divides the area and writes one line
// element per cut into the drawing.
#pragma once

#include "tools/DeleniSolver.h"
#include "tools/VlozXXX_.h"

#include <memory>
#include <string>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QStackedWidget;
class QTabBar;
class QTableWidget;
class QListWidget;

namespace tarvo {

class TElemObj;

// Equal parts of an area, with the rounding correction that makes the parts rounded to whole square
// metres add up to the rounded total; the four summary lines.
struct TRovnomerne {
    std::vector<double> Dily;
    std::vector<std::string> Souhrn;
};
TRovnomerne RovnomerneDily(double plocha, int32_t pocet, bool korekce);

// The claims list: every claim cut off the area in turn, the remainder the rest.
class TNaroky {
public:
    double Plocha = 0;  // the area to divide
    double PlochaV = 0; // the sum of the claims
    std::vector<TDilRec> Dily;

    double Zbytek() const { return Plocha - PlochaV; }
    void Nuluj(double plocha);
    void Oddelit(double narok);
    // A claim raised by more than the remainder is refused (false) and keeps its value.
    bool Oprav(int32_t row, double narok);
    void Zrus(int32_t row);
    void Prohod(int32_t a, int32_t b);
    // Leaving for the division: no remainder passes, one below 0.5 m² joins the last claim; otherwise the
    // user chooses what becomes of it.
    bool Pokracuj();
    void PridejDalsi();
    void UmernePoctu();
    void UmernePlose();
};

// One line element per cut from the new points (index NoveDsc[k] to NoveDsc[k + 1] - 1) with the active
// feature and line attributes, quality code 3, point kind 4, geometry 0 on the first vertex and 1 on the
// rest; the number of elements written.
int32_t UlozRezy(TAbstractRepos& r, const std::vector<TDPoint>& nove, const std::vector<uint32_t>& dsc);

class TFDeleniPloch : public TFVlozXXX_ {
public:
    TFDeleniPloch();
    ~TFDeleniPloch() override;

    void SetGDS(TGdsPoly* Value) override;
    void CmdEvent(TEventRec& e) override { Del_Ploch(e); }
    void PisCaption() override;
    int32_t EditFormMsg(int32_t wp, int32_t lp) override;
    // Every event of command 153, by the page; nothing leaves it.
    void Del_Ploch(TEventRec& e) noexcept;

    void SetPage(int32_t page);
    void Dalsi();
    void Zpet();
    void TypPlochClick();
    void JinaLinie();
    void ZmenSmer();
    void Oddelit();
    void Uloz();
    // The equal parts for the current count and correction.
    void Rovnomerne();

    int32_t Page = 0;
    double Plocha = 0;
    int32_t PocDirek = 0;
    int32_t DesM = 2;
    int32_t TypPloch = 0;
    bool DelLin = true;
    TDPoint DefBPl;
    TDPoint SmerDel[2];
    bool MaSmer = false;
    std::vector<TDPoint> Obvod; // the area's outer ring, without its closing vertex
    std::vector<TDPoint> Linie; // the dividing line
    std::vector<TDilRec> NarokyF;
    TNaroky NarokyV;
    TDeleniVysledek Vysledek;

    QLabel* Header = nullptr;
    QStackedWidget* Pages = nullptr;
    QPushButton* BtnZpet = nullptr;
    QPushButton* BtnDalsi = nullptr;
    QPushButton* BtnTypPloch = nullptr;
    QCheckBox* CBxVnitro = nullptr;
    QTableWidget* TblDelena1 = nullptr;
    QLabel* LabVrcholu = nullptr;
    QLabel* LabSmer = nullptr;
    QPushButton* BtnJinaLinie = nullptr;
    QPushButton* BtnZmenSmer = nullptr;
    QTabBar* TabDeleni = nullptr;
    QSpinBox* edPocet = nullptr;
    QCheckBox* CbxKorekce = nullptr;
    QListWidget* LstSouhrn = nullptr;
    QLineEdit* edDil = nullptr;
    QPushButton* BtnOddelit = nullptr;
    QLabel* LabZbytek = nullptr;
    QTableWidget* TabNaro = nullptr;
    QTableWidget* TabVysl1 = nullptr;
    QPushButton* BtnTypCary = nullptr;
    QPushButton* BtnUlozit = nullptr;

protected:
    void FormShow() override;
    void HandleMessage(platform::TMessage& m) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void BuildControls();
    void Run(TEventRec& e);
    void PickArea(TEventRec& e);
    void LineInput(TEventRec& e);
    void SmerInput(TEventRec& e);
    void StartLinie();
    void KonecLinie();
    void StartSmer();
    void Nuluj();
    void Docasny(std::unique_ptr<TElemObj>& slot, std::unique_ptr<TElemObj> el);
    void Uklid();
    std::vector<TDilRec>& Naroky();
    void UkazNaroky();
    void Rozdel();
    void ZbytekMenu();
    std::unique_ptr<TElemObj> Carou(const std::vector<TDPoint>& pts, uint8_t col, bool closed) const;

    TElemObj* DelenyObj = nullptr;
    TElemObj* DeliciObj = nullptr;
    TElemObj* SmerObj = nullptr;
    std::vector<TElemObj*> SubPoly;
    bool FClosing = false;
};

} // namespace tarvo
