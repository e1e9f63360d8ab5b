/*
 * Serves a whole shapefile from memory to the project layer and builds projects from test code.
 * The constructor reads the records once, in record order, and keeps a box in map coordinates
 * beside each, so FShapes and FBoxes share their index. StartObjekty sets a window, and NextObj
 * then steps through FShapes with FNext, handing out copies through GotoObj. The attribute table
 * is opened at the first DbfRecord call. TTestProjectFactory replaces the registered reader
 * factory for its own lifetime, and ReadProject calls the test's build function to fill Layers.
 */
#include "formats/aep/testsupport/ShpTestReader.h"

#include "formats/shp/testsupport/ShpTestFile.h"
#include "platform/Dbf.h"
#include "platform/Exception.h"

#include <filesystem>

namespace tarvo::aep::test {

namespace {

[[noreturn]] void Refuse(const std::string& File, const std::string& Why) {
    throw platform::Exception("Shapefile nelze číst: " + File + " (" + Why + ")");
}

// The shape kind of a layer of the shape type: 1 point, 2 line, 3 polygon, 0 other.
int32_t LayerKind(int32_t Type) {
    switch (ShapeBaseType(Type)) {
    case ShpPoint:
    case ShpMultiPoint:
        return 1;
    case ShpPolyLine:
        return 2;
    case ShpPolygon:
        return 3;
    default:
        return 0;
    }
}

} // namespace

TShpTestLayer::TShpTestLayer(const std::string& Shp, const TTestMap& Map) : FFileName(Shp), FMap(Map) {
    try {
        const shptest::TShpTestFile file(Shp, {});
        FShType = LayerKind(file.Type());
        FBox = file.Box();
        for (size_t i = 0; i < file.RecordCount(); ++i) {
            shptest::TShpData d = file.ReadShape(i);
            // Type 0, a null shape, stays as a record so that indexes keep their meaning; another
            // type without a known base type refuses the whole file.
            if (d.Type != 0 && ShapeBaseType(d.Type) == 0)
                throw platform::Exception("neznámý typ tvaru");
            TEsriShape s;
            s.Type = d.Type;
            s.RecNo = static_cast<int32_t>(i);
            s.FPParts = std::move(d.Parts);
            s.FPPoints = std::move(d.Points);
            TDRect box;
            InitDRectEmpty(box);
            for (const TDPoint& p : s.FPPoints)
                DRectIncludePt(FMap(p), box);
            FShapes.push_back(std::move(s));
            FBoxes.push_back(box);
        }
        FDbfName = file.DbfName();
    } catch (const platform::Exception& e) {
        Refuse(Shp, e.what());
    }
    InitDRectEmpty(FWalk);
}

TShpTestLayer::~TShpTestLayer() = default;

void TShpTestLayer::StartObjekty(const TDRect& R) {
    FWalk = R;
    FNext = 0;
}

bool TShpTestLayer::NextObj(TEsriShape& S) {
    // An empty window, as the constructor leaves it, selects all records but the null shapes.
    const bool all = IsDRectEmpty(FWalk);
    for (; FNext < FShapes.size(); ++FNext) {
        if (FShapes[FNext].Type == 0 || (!all && !DRectsOverlap(FBoxes[FNext], FWalk)))
            continue;
        // FNext moves on before the return, so the next call starts behind this record.
        GotoObj(S, static_cast<int32_t>(FNext++));
        return true;
    }
    return false;
}

bool TShpTestLayer::GotoObj(TEsriShape& S, int32_t RecordIndex) {
    if (RecordIndex < 0 || size_t(RecordIndex) >= FShapes.size())
        return false;
    S = FShapes[size_t(RecordIndex)];
    // Set after the copy, which would overwrite it; a record beyond Classes gets class 0.
    S.ClassNo = size_t(RecordIndex) < Classes.size() ? Classes[size_t(RecordIndex)] : 0;
    FElInd = RecordIndex;
    return true;
}

TDRect TShpTestLayer::GetLimits() const {
    // An inverted box, or one with NaN, goes back unmapped, as mapping its corners could make it
    // look like a real extent.
    if (!(FBox.X1 <= FBox.X2 && FBox.Y1 <= FBox.Y2))
        return FBox;
    TDRect r;
    InitDRectEmpty(r);
    DRectIncludePt(FMap({FBox.X1, FBox.Y1}), r);
    DRectIncludePt(FMap({FBox.X2, FBox.Y2}), r);
    return r;
}

bool TShpTestLayer::DbfRecord(int32_t RecordIndex, std::vector<std::pair<std::string, std::string>>& Fields) {
    // The flag is set before the attempt, so a table that fails to open is not tried again at each
    // record.
    if (!FDbfTried) {
        FDbfTried = true;
        if (!FDbfName.empty()) {
            try {
                FDbf = std::make_unique<platform::TDbfTable>(FDbfName);
            } catch (const std::exception&) {
                FDbf.reset();
            }
        }
    }
    if (!FDbf || RecordIndex < 0 || uint32_t(RecordIndex) >= FDbf->RecordCount())
        return false;
    Fields.clear();
    for (int32_t f = 0; f < FDbf->FieldCount(); ++f)
        Fields.emplace_back(FDbf->Field(f).Name, FDbf->AsString(uint32_t(RecordIndex), f));
    return true;
}

TAepLayerRec& TTestProject::AddShapeLayer(const std::string& Shp, const TTestMap& Map) {
    TAepLayerRec& l = Layers.emplace_back();
    l.FObj = std::make_unique<TShpTestLayer>(Shp, Map);
    l.BASE.ShpName = std::filesystem::path(Shp).filename().string();
    l.WORKSPACE = std::filesystem::path(Shp).parent_path().string();
    Mapa.LAYERCOUNT = static_cast<int32_t>(Layers.size());
    return l;
}

TAepLayerRec& TTestProject::AddOtherLayer() {
    TAepLayerRec& l = Layers.emplace_back();
    l.BASE.ThemeType = 1;
    Mapa.LAYERCOUNT = static_cast<int32_t>(Layers.size());
    return l;
}

void TTestProject::ReadProject(const std::string&) {
    if (FBuild)
        FBuild(*this);
}

// FBefore takes the registered factory before the body replaces it; the destructor depends on this
// order.
TTestProjectFactory::TTestProjectFactory(TTestProject::TBuild Build) : FBefore(AepReaderFactory()) {
    SetAepReaderFactory([Build = std::move(Build)](TGDSource* Owner) -> std::unique_ptr<TEsriAEPobj> {
        return std::make_unique<TTestProject>(Owner, Build);
    });
}

TTestProjectFactory::~TTestProjectFactory() {
    SetAepReaderFactory(FBefore);
}

} // namespace tarvo::aep::test
