#include "import/ShpEsriLayer.h"

#include "export/shp/EsriObj.h"
#include "foundation/DSysUtil_Catalog.h" // TMapJmDbPolObj
#include "foundation/DbfUtil.h"          // TestPolozekDbf
#include "platform/Dbf.h"
#include "platform/Exception.h"

#include <set>

namespace tarvo {

namespace {

class TShpEsriLayer final : public IShapeLayer {
public:
    TShpEsriLayer(const std::string& fileName, int32_t mode)
        : FName(fileName), FObj(fileName, uint32_t(mode)) {}

    const std::string& FileName() const override { return FName; }
    int32_t FShType() const override {
        switch (FObj.ShapeType() % 10) {
        case 1:
            return 1;
        case 3:
            return 2;
        case 5:
            return 3;
        case 8:
            return 4;
        default:
            return 0;
        }
    }
    const platform::TDbfTable* FDbf() const override { return FObj.FDbf(); }
    std::string DbfWorkCopy() override { return FObj.CopyDbfToTemp(); }
    int32_t InitPopisJm(const std::string& PolName, bool Nedupl) override;
    const TShpLabel* Popis(int32_t elInd) const override {
        return elInd >= 1 && size_t(elInd) <= FLabels.size() ? &FLabels[size_t(elInd - 1)] : nullptr;
    }
    std::string DbfAddMsLink(int32_t, const std::string&) override { return {}; }
    void StartObjekty(const TDRect& Lim) override {
        FObj.Cti_Bez_Limit = Cti_Bez_Limit;
        FObj.FDisabledDbf = FDisabledDbf;
        FObj.StartObjekty(Lim);
    }
    bool NextObj() override;
    const TShpShape& wobj() const override { return FShape; }
    bool DefBod(TDPoint& P) const override {
        if (FShape.Points.empty())
            return false;
        P = FObj.FromKrovak(FObj.wobj().DefBod());
        return true;
    }
    bool TstWGSKrov() const override { return FObj.TstWGSKrov(); }
    void SetTrWgs(TEtrfKro2000* T) override { FObj.SetTrWgs(T); }
    TDPoint ToKrovak(const TDPoint& P) const override { return FObj.ToKrovak(P); }
    int32_t Refused() const override { return FObj.Refused(); }

private:
    std::string FName;
    TEsriObj FObj;
    std::vector<TShpLabel> FLabels;
    TShpShape FShape;
};

bool TShpEsriLayer::NextObj() {
    if (!FObj.NextObj())
        return false;
    const TEsriShape& s = FObj.wobj();
    FShape.ShpType = s.ElTyp();
    FShape.ElInd = s.FElInd;
    const int32_t t = s.ElTyp();
    const int32_t n = IsPointType(t) ? 1 : std::max(s.nVertex(), 0);
    FShape.Points.assign(s.FPPoints.begin(), s.FPPoints.begin() + n);
    FShape.Parts.assign(s.FPParts.begin(), s.FPParts.begin() + std::max(s.NumParts(), 0));
    if (TypeHasZ(t) && t != 31)
        FShape.Z.assign(s.FPZ.begin(), s.FPZ.begin() + n);
    else
        FShape.Z.clear();
    return true;
}

int32_t TShpEsriLayer::InitPopisJm(const std::string& PolName, bool Nedupl) {
    const platform::TDbfTable* t = FObj.FDbf();
    if (!t)
        return 0;
    const uint32_t n = t->RecordCount();
    if (PolName == ShpParcelColumn) {
        FLabels.clear();
        TMapJmDbPolObj map;
        TestPolozekDbf(map, t->FileName());
        auto value = [&](uint32_t r, TMapJmDbPar p) {
            return map.pset[p] ? int32_t(t->AsInteger(r, map.iPol[p])) : 0;
        };
        for (uint32_t r = 0; r < n; ++r) {
            TShpLabel l;
            l.Parc = MakeParCisVfkA(0, value(r, mp_KATUZE), uint8_t(value(r, mp_ZDPAZE)),
                                    value(r, mp_KATUZE_PUV), uint8_t(value(r, mp_PARDIL)),
                                    value(r, mp_PARPOD), value(r, mp_PARCIS), uint8_t(value(r, mp_SK12)));
            l.DruhPoz = value(r, mp_DRUHPOZ);
            FLabels.push_back(l);
        }
        return 1;
    }
    const int32_t field = t->FieldIndex(PolName);
    if (field < 0)
        return 0;
    FLabels.clear();
    std::set<std::string> seen;
    for (uint32_t r = 0; r < n; ++r) {
        std::string text = t->AsString(r, field);
        // With Nedupl each distinct text labels its first row only.
        if (Nedupl && !seen.insert(text).second)
            text.clear();
        FLabels.push_back({std::move(text), {}, 0});
    }
    return 0;
}

} // namespace

std::unique_ptr<IShapeLayer> OpenShpEsriLayer(const std::string& fileName, int32_t mode) {
    try {
        return std::make_unique<TShpEsriLayer>(fileName, mode);
    } catch (const platform::Exception& e) {
        throw platform::Exception("SHP nelze vytvořit\nSoubor " + fileName + ": " + e.what());
    }
}

} // namespace tarvo
