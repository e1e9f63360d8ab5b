// The tests' shapefile reader behind the project layer's ports, and a project built in code, for the
// tests and the fuzz target. The records, the index check and the attribute table's file come from the
// shared test reader (formats/shp/testsupport); the table is read through the DBF layer. It is bound to
// nothing in the program.
#pragma once

#include "formats/aep/AepPorts.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tarvo::platform {
class TDbfTable;
}

namespace tarvo::aep::test {

// The fixed map of a test from layer to map coordinates: X = Scale * x + DX, Y = Scale * y + DY.
struct TTestMap {
    double Scale = 1;
    double DX = 0;
    double DY = 0;
    TDPoint operator()(const TDPoint& P) const { return {Scale * P.X + DX, Scale * P.Y + DY}; }
};

class TShpTestLayer : public TEsriObj {
public:
    // Reads Shp whole; a damaged main or index file raises its error.
    TShpTestLayer(const std::string& Shp, const TTestMap& Map);
    ~TShpTestLayer() override;

    void StartObjekty(const TDRect& R) override;
    bool NextObj(TEsriShape& S) override;
    bool GotoObj(TEsriShape& S, int32_t RecordIndex) override;
    TDPoint ToKrovak(const TDPoint& P) const override { return FMap(P); }
    TDRect GetLimits() const override;
    std::string FileName() const override { return FFileName; }
    bool DbfRecord(int32_t RecordIndex, std::vector<std::pair<std::string, std::string>>& Fields) override;

    int32_t RecordCount() const { return static_cast<int32_t>(FShapes.size()); }
    const TEsriShape& Shape(int32_t i) const { return FShapes[size_t(i)]; }
    // The renderer class of each record (0 for records beyond).
    std::vector<int32_t> Classes;

private:
    std::string FFileName;
    TTestMap FMap;
    TDRect FBox; // of the header, layer coordinates
    std::vector<TEsriShape> FShapes;
    std::vector<TDRect> FBoxes; // of each record, map coordinates
    TDRect FWalk;
    size_t FNext = 0;
    std::string FDbfName; // "" without an attribute table
    std::unique_ptr<platform::TDbfTable> FDbf;
    bool FDbfTried = false;
};

// A project whose layers the test's code adds when it is read.
class TTestProject : public TEsriAEPobj {
public:
    using TBuild = std::function<void(TTestProject& P)>;
    TTestProject(TGDSource* Owner, TBuild Build) : TEsriAEPobj(Owner), FBuild(std::move(Build)) {}

    // A shapefile layer at the end of the list, visible, drawn with one symbol.
    TAepLayerRec& AddShapeLayer(const std::string& Shp, const TTestMap& Map);
    // A layer of another theme type, without a reader.
    TAepLayerRec& AddOtherLayer();
    TShpTestLayer& Reader(int32_t Layer) { return static_cast<TShpTestLayer&>(*Layers[size_t(Layer)].FObj); }

protected:
    void ReadProject(const std::string& FileName) override;

private:
    TBuild FBuild;
};

// Registers a factory of test projects built by Build; the guard puts the factory before back.
class TTestProjectFactory {
public:
    explicit TTestProjectFactory(TTestProject::TBuild Build);
    ~TTestProjectFactory();
    TTestProjectFactory(const TTestProjectFactory&) = delete;
    TTestProjectFactory& operator=(const TTestProjectFactory&) = delete;

private:
    TAepReaderFactory FBefore;
};

} // namespace tarvo::aep::test
