// Cadastral drawing set: a set file (.VRG) of the map sheets of a cadastral database in up to three levels,
// with the database folder, the entity of its links and an optional user feature file, shown as one map
// layer like a drawing register. The set makes its own database link and keeps the level colours (OBR
// sheets) or the DGN level settings (DGN sheets) of all its sheets per view.
#pragma once

#include "dgn/source/DgnGds.h" // TDgnParLvl
#include "display/DgLayerViews.h"
#include "formats/rgt/RegvGds.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tarvo {

class TGDSKn;
class TMemRec;

// The bytes of a record written as hexadecimal text, two digits a byte, the low digit first; a byte
// without a complete pair of digits (the text ends, or a character is not a digit) is 0.
void HexToRec(std::string_view Text, void* Rec, size_t Len);

// One level of a set.
class TVykLvl_ {
public:
    TVykLvl_(TGDSKn* aOwn, const TKnRegVykLvl& aLvl, std::vector<TKnRegVykM> aVyk)
        : Own(aOwn), VykLvl(aLvl), Count(int32_t(aVyk.size())), VykA(std::move(aVyk)) {}

    TGDSKn* Own;
    TKnRegVykLvl VykLvl;
    int32_t Count;
    std::vector<TKnRegVykM> VykA;
};

class TGDSKn : public TRegVykGds {
public:
    // Reads the set and makes its link; a missing required key raises with its message and no layer is
    // made.
    static std::unique_ptr<TGDSKn> CreateObj(TGDBroker* aOwner, const std::string& aFileName, int32_t mode);
    explicit TGDSKn(const std::string& aFileName);
    ~TGDSKn() override;

    int32_t LvlCount() const override { return int32_t(LvlList.size()); }
    int32_t LvlMaxMer(int32_t Lvl) const override { return LvlList[size_t(Lvl)]->VykLvl.MaxMer; }
    std::vector<TKnRegVykM>& LvlVyk(int32_t Lvl) override { return LvlList[size_t(Lvl)]->VykA; }
    std::string VykPath(int32_t Lvl, const TKnRegVykM& V) const override;
    bool Otevira(int32_t Typ) const override { return Typ >= VykObr && Typ <= VykDgn; }

    // "%d %s %-3.3d:%s": the register group, the parcel number, the territory and its sheet's title.
    std::string SelObjInfo(const TObjSelect& oi) override;
    void SelObjList(const TObjSelect& oi, std::vector<std::string>& ss) override;
    uint16_t GetVaha1() override { return 10; }
    void SetVarDraw(TGDView* V) override;
    bool TestSourceName(const std::string& jm) override;
    TDRect GetExtents() override;

    // The level data of a view parameter (by the kind of the set's sheets); none without.
    TObrLvlBlock* ObrBlock(const TGdsVParam* Par) const { return FObrLvl.Of(Par); }
    TDgnParLvl* DgnBlock(const TGdsVParam* Par) const { return FDgnLvl.Of(Par); }

    std::string DbDir;
    uint16_t VykLvl = 0;
    std::vector<std::unique_ptr<TVykLvl_>> LvlList;
    TDgnParLvl DgnLvl0;
    TColorTable256 DgnMapCol{};
    std::array<int32_t, 64> LvlArr0{};
    std::unique_ptr<TMemRec> UFeat;
    std::string VykDir;
    std::string JmUFeat;
    int32_t VykTyp0 = VykNic;

protected:
    void LevelZeroSheet(TGDSource& Layer, TGdsVParam& Par) override;
    void AfterShow() override;

private:
    void CtiVrg(const std::string& FileName);
    void FeatProc(TGdsVParam* Par, int32_t Typ);
    void InitObrBlock(TObrLvlBlock& B) const;
    void InitDgnBlock(TDgnParLvl& B);
    void EditLevels(TGdsVParam& Par);
    // The title of the first level's sheet of the territory; "????" when none has it.
    std::string NazevKU(int32_t PorCis) const;

    std::string FFileName; // the set file as named
    TViewParBlocks<TObrLvlBlock> FObrLvl;
    TViewParBlocks<TDgnParLvl> FDgnLvl;
};

} // namespace tarvo
