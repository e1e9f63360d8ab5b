// The area adjustment "Úprava plochy objektu" (command 201): a click on a listed vertex takes the closed
// areas that meet there, each shown in a colour of its own; moving the vertex (by the offsets or the
// mouse) shows their new areas beside the old and the registered ones, and OK moves the point in the
// coordinate list and in the drawing and writes the protocol.
#pragma once

#include "foundation/DSysUtil_Palette.h" // TColorTable256
#include "foundation/DSysUtil_Parcels.h" // TKK2Rec, TNParCisRec
#include "foundation/DSysUtil_Select.h" // TObjSelect
#include "foundation/SIGLIB.h"
#include "pointlists/SezXYZ0.h" // TDSezRec_2
#include "tools/VlozXXX_.h"

#include <QColor>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QCheckBox;
class QDoubleSpinBox;
class QLabel;
class QPushButton;

namespace tarvo {

class TArealObj;
class TElemObj;
class TDrawJxGrid;
class TGDSource;
struct TEventRec;

// One area that meets at the vertex.
struct TUpraPloMRec {
    double Pl0 = 0;
    double Pl = 0;
    double Dp = 0;
    uint32_t Pm0 = 0;
    uint32_t Pm = 0;
    uint8_t ColIdx = 0;
    QColor col;
    std::string cp;
    TDPoint def;
    int32_t P_DB = -1;
    int32_t P_od = -1;
    TKK2Rec mkk;                    // the highest quality codes of its vertices
    std::optional<TNParCisRec> Par; // the parcel of its label
    std::unique_ptr<TElemObj> El;   // the area, moved with the vertex
    std::vector<int32_t> Verts;     // its vertices on the point
    TElemObj* Copy = nullptr;       // its coloured temporary copy
};

// The palette indexes of n areas: 14, 11, 13, 66 and 151 for the first five, then 16, 17, 18 … skipping
// those whose colour equals an earlier area's or the background (index 255 of the table).
std::vector<uint8_t> BarvyPloch(size_t n, const TColorTable256& palette);
// Whole square metres, ties to even.
uint32_t RoundM2(double pl);

// The registered area of a parcel of the drawing, read through the drawing's cadastral database; false when
// the database does not know it. Bound at start-up by the cadastral data.
using TEvidovanaVymera = std::function<bool(TGDSource& gds, const TNParCisRec& parcel, int32_t& vymera)>;
TEvidovanaVymera& EvidovanaVymeraHook();
// The limit deviation of a registered area, whole square metres: by quality code 3 for an area of position
// coordinates, else by the highest code of its vertices.
int32_t MezniOdchylkaPlochy(const TUpraPloMRec& area, int32_t vymera);

class TFUpravPlo : public TFVlozXXX_ {
public:
    TFUpravPlo();
    ~TFUpravPlo() override;

    void SetGDS(TGdsPoly* Value) override;
    void CmdEvent(TEventRec& e) override { UpravPlochu(e); }
    // Every event of command 201; nothing leaves it.
    void UpravPlochu(TEventRec& e) noexcept;
    // The vertex moved to P; the areas and the grid follow.
    void Posun(const TDPoint& p);
    void OkClick();
    void StornoClick();
    void Reset();
    bool TypPlochClick();

    TDSezRec_2 AFBod;
    TDPoint Ve0;  // the vertex where it started
    TDPoint LX;   // where it is now
    std::vector<TUpraPloMRec> UPl;
    int32_t TypPloch = 0;
    int32_t DesMist = 2;
    bool FJeDb = false;
    bool Posouvam = false;
    TObjSelect Selo;
    std::unique_ptr<TArealObj> PloX;

    QPushButton* BtnTypPloch = nullptr;
    QLabel* LabCb = nullptr;
    QLabel* LabY = nullptr;
    QLabel* LabX = nullptr;
    QDoubleSpinBox* edY = nullptr;
    QDoubleSpinBox* edX = nullptr;
    QCheckBox* CbxMys = nullptr; // "Posun myší"
    QCheckBox* CbxProtokol = nullptr;
    TDrawJxGrid* LstH = nullptr; // a header row, then one row per area
    QPushButton* OkBtn = nullptr;
    QPushButton* StornoBtn = nullptr;

    // The text and the own background (invalid: the grid's) of column c of area k's row.
    std::string Bunka(size_t k, int c) const;
    QColor Pozadi(size_t k, int c) const;

protected:
    void HandleMessage(platform::TMessage& m) override;
    void FormShow() override;
    void FormHide() override;

private:
    void Run(TEventRec& e);
    void Vyber();
    void Nacti(TElemObj& el, int32_t iVert);
    void Evidovana(TUpraPloMRec& a);
    void Ukaz();
    void Mrizka();
    void KresliBunku(int32_t col, int32_t row, const QRect& r);
    void DropCopies();
    void Spin();
    std::string Text(double v) const;
};

} // namespace tarvo
