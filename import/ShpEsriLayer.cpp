/*
 * Adapts a TEsriObj to the import's IShapeLayer port. Most calls are simply forwarded, but the
 * walk keeps state here: StartObjekty hands over the port's flags, and each successful NextObj
 * copies the current shape into FShape. wobj returns a reference to that one buffer, so its
 * contents change with the next step.
 */
#include "import/ShpEsriLayer.h"

#include "export/shp/EsriObj.h"
#include "platform/Dbf.h"
#include "platform/Exception.h"

namespace tarvo {

namespace {

class TShpEsriLayer final : public IShapeLayer {
public:
    TShpEsriLayer(const std::string& fileName, int32_t mode)
        : FName(fileName), FObj(fileName, uint32_t(mode)) {}

    const std::string& FileName() const override { return FName; }
    // Only the last decimal digit of the stored type counts, so 5, 15 and 25 all give 3.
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
    int32_t InitPopisJm(const std::string& PolName, bool Nedupl) override {
        return FObj.InitPopisJm(PolName, Nedupl);
    }
    const TShpLabel* Popis(int32_t elInd) const override { return FObj.Popis(elInd); }
    std::string DbfAddMsLink(int32_t Mode, const std::string& FileName) override {
        return FObj.DbfAddMsLink(Mode, FileName);
    }
    void StartObjekty(const TDRect& Lim) override {
        // The flags are plain fields of the port; a change made during a walk does not reach FObj
        // until the next start.
        FObj.Cti_Bez_Limit = Cti_Bez_Limit;
        FObj.FDisabledDbf = FDisabledDbf;
        FObj.StartObjekty(Lim);
    }
    bool NextObj() override;
    const TShpShape& wobj() const override { return FShape; }
    bool DefBod(TDPoint& P) const override {
        if (FShape.Points.empty())
            return false;
        // The shape's own point is turned back by FromKrovak, as the port promises layer
        // coordinates.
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
    TShpShape FShape;
};

bool TShpEsriLayer::NextObj() {
    if (!FObj.NextObj())
        return false;
    const TEsriShape& s = FObj.wobj();
    FShape.ShpType = s.ElTyp();
    FShape.ElInd = s.FElInd;
    const int32_t t = s.ElTyp();
    // A point type counts as one vertex whatever nVertex says; a negative count becomes 0, so the
    // copied range never ends before it begins.
    const int32_t n = IsPointType(t) ? 1 : std::max(s.nVertex(), 0);
    FShape.Points.assign(s.FPPoints.begin(), s.FPPoints.begin() + n);
    FShape.Parts.assign(s.FPParts.begin(), s.FPParts.begin() + std::max(s.NumParts(), 0));
    // FShape is reused, so the previous shape's heights must be cleared when this one takes none.
    if (TypeHasZ(t) && t != 31)
        FShape.Z.assign(s.FPZ.begin(), s.FPZ.begin() + n);
    else
        FShape.Z.clear();
    return true;
}

} // namespace

// Puts the file name before the reason; exceptions of other types pass through unchanged.
std::unique_ptr<IShapeLayer> OpenShpEsriLayer(const std::string& fileName, int32_t mode) {
    try {
        return std::make_unique<TShpEsriLayer>(fileName, mode);
    } catch (const platform::Exception& e) {
        throw platform::Exception("SHP nelze vytvořit\nSoubor " + fileName + ": " + e.what());
    }
}

} // namespace tarvo
