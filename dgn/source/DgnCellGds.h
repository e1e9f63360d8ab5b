// The cell preview sources: one cell of a DGN cell library at a time, drawn in the private view of
// the cell picker. They are not map layers: nothing in them can be selected, searched or snapped to.
// Design coordinates are library units, 1000 to the world unit, with the surveying axes.
#pragma once

#include "display/DgData_D.h"

#include <cstdint>
#include <memory>
#include <string>

namespace tarvo {

class TDgnCells;
namespace platform {
class TDataSet;
}

// The characters of a 2D text element (count at byte 58, from byte 60) as stored; empty for other
// types.
std::string DgnTextChars(const TDgnElement& El);

// What every preview source shares: the unit conversion, the pens and brushes of an element and the
// inert selection and search.
class TGDSCelZnb_ : public TGDSourceD {
public:
    explicit TGDSCelZnb_(std::string aSourceType);
    ~TGDSCelZnb_() override;

    using TGDSourceD::SetDhdr;
    bool SetDhdr(TDgnElement* El, bool Plosny) override;
    TEntita* GetNextElemPrim() override;
    TEntita* GetSelObj(const TObjSelect& oi) override;
    int32_t CompSelObj(const TObjSelect& o1, const TObjSelect& o2) override;
    int32_t FindNearest(const TDPoint& P, uint16_t aPar, double aDist, const TShiftState& esh) override;
    using TGDSourceD::FObjGetElemText;
    // DgnTextChars.
    std::string FObjGetElemText(TDgnElement* El) override;
    void InPolyl_ID(int32_t IdEl, THledRec& X, TBlizObj& Bl, TBlizkeGds* aBlObj,
                    const TShiftState& esh) override;
    void RedrawElemMode_ID(int32_t ID, uint16_t mode, bool doBMP) override;
    // The fixed box (-100, -100) to (100, 100), whatever cell is shown.
    TDRect GetExtents() override;

    // The next component of the shown cell into El; false when none is left.
    virtual bool NextCellElem(TDgnElement& El) = 0;
    // Makes cell Index the shown one and gives its range as a world box; a cell without a range
    // leaves Box as it was.
    virtual void GetCellData(int32_t Index, TDRect& Box) = 0;
    // The cells as rows Index, Name, Popis, Typ of a new dataset.
    virtual void InitDbCellView(platform::TDataSet& Ds) = 0;

    TDgnElement Elem; // the cell header, then each component

private:
    std::unique_ptr<TDataTransfObj> FTransf; // FTrObj
};

// The cells of an open cell library, which the source owns.
class TGDSCell : public TGDSCelZnb_ {
public:
    TGDSCell();
    ~TGDSCell() override;

    // Draws the whole shown cell; nothing more is asked of the walk.
    TEntita* GetFirstElemPrim() override;
    bool NextCellElem(TDgnElement& El) override;
    void GetCellData(int32_t Index, TDRect& Box) override;
    void InitDbCellView(platform::TDataSet& Ds) override;

    std::unique_ptr<TDgnCells> FCelLib;
};

} // namespace tarvo
