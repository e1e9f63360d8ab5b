// The shared-cell definitions of a design file, collected by the model's element scan: one map record
// per definition, sorted by name, and the components of all definitions in one body store (each its
// 28-byte header followed by its other bytes). Drawing a shared cell needs no file access.
#pragma once

#include "display/DgData_D.h" // TShrCellObj, TShrCellMrec1

#include <cstdint>
#include <memory>
#include <vector>

namespace tarvo {

class TMemRec;

class TDgnShrCellObj : public TShrCellObj {
public:
    // Becomes GDS's store when GDS is given; map records are the 18-byte form.
    TDgnShrCellObj(TGDSourceD* GDS, int32_t Dimenze);
    ~TDgnShrCellObj() override;

    int32_t Count() const;
    bool FindDef(uint32_t Key, TShrCellMrec1& Def) override;
    int64_t BodyPosition() override { return FPos; }
    void SetBodyPosition(int64_t Pos) override { FPos = Pos; }
    // The next component: its header decoded, fill, linkages and spacing cleared, ElSelect copied, the
    // body through the source's DoElemTelo. False when no whole element remains.
    bool GetCellElem(TDgnElement& Elem) override;

    // Building, by the model's scan: a definition opens, takes its components, and closes; Sort at the
    // end of the scan.
    void StartDef(const std::array<uint16_t, 2>& ID, uint8_t typ, uint16_t TotL, uint32_t adrD);
    void AddComponent(const uint8_t* Bytes, int32_t Len);
    void CloseDef();
    bool DefOpen() const { return FOpen; }
    void Sort();

    std::unique_ptr<TMemRec> ShrCelMap; // TShrCellMrec1 by ID
    std::vector<uint8_t> ShrCelBody;
    int32_t FDimenze = 2;
    TGDSourceD* FGDS_ = nullptr; // not owned
    int32_t StartKomlTyp = 0;
    int32_t StartKomlInd = 0;

private:
    int64_t FPos = 0;
    bool FOpen = false;
    TShrCellMrec1 FDef;
    std::vector<TShrCellMrec1> FDefs; // while the scan runs
};

} // namespace tarvo
