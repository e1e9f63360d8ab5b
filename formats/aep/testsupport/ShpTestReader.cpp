#include "formats/aep/testsupport/ShpTestReader.h"

#include "platform/Dbf.h"
#include "platform/Exception.h"

#include <algorithm>
#include <cmath>
#include <cctype>
#include <cstring>
#include <filesystem>

namespace tarvo::aep::test {

namespace {

constexpr size_t HeaderSize = 100;
constexpr size_t RecordHeaderSize = 8;
constexpr int32_t FileCode = 9994;

[[noreturn]] void Refuse(const std::string& File, const std::string& Why) {
    throw platform::Exception("Shapefile nelze číst: " + File + " (" + Why + ")");
}

int32_t BigInt(const std::string& d, size_t at) {
    uint32_t v = 0;
    std::memcpy(&v, d.data() + at, 4);
    return static_cast<int32_t>(v >> 24 | (v >> 8 & 0xFF00) | (v << 8 & 0xFF0000) | v << 24);
}

int32_t LittleInt(const std::string& d, size_t at) {
    int32_t v = 0;
    std::memcpy(&v, d.data() + at, 4);
    return v;
}

double LittleDouble(const std::string& d, size_t at) {
    double v = 0;
    std::memcpy(&v, d.data() + at, 8);
    return v;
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

// The companion file of the extension in lower or upper case; empty when neither exists.
std::string Companion(const std::string& Shp, std::string Ext) {
    const std::filesystem::path p(Shp);
    const std::string stem = (p.parent_path() / p.stem()).string();
    for (int pass = 0; pass < 2; ++pass) {
        std::error_code ec;
        if (std::filesystem::is_regular_file(stem + Ext, ec))
            return stem + Ext;
        for (char& c : Ext)
            c = char(std::toupper(static_cast<unsigned char>(c)));
    }
    return {};
}

// One record's content of Len bytes at At into S.
void ReadShape(const std::string& File, const std::string& d, size_t At, size_t Len, TEsriShape& S) {
    if (Len < 4)
        Refuse(File, "záznam bez typu");
    S.Type = LittleInt(d, At);
    const int32_t base = ShapeBaseType(S.Type);
    if (S.Type == 0)
        return;
    if (base == 0)
        Refuse(File, "neznámý typ tvaru");
    if (base == ShpPoint) {
        if (Len < 20)
            Refuse(File, "krátký bod");
        S.FPParts = {0};
        S.FPPoints = {{LittleDouble(d, At + 4), LittleDouble(d, At + 12)}};
        return;
    }
    const bool multi = base == ShpMultiPoint;
    const size_t countsAt = At + 36;
    if (Len < (multi ? 40u : 44u))
        Refuse(File, "krátký záznam");
    const int64_t parts = multi ? 1 : LittleInt(d, countsAt);
    const int64_t points = LittleInt(d, countsAt + (multi ? 0 : 4));
    const size_t partsAt = countsAt + (multi ? 4 : 8);
    if (parts < 0 || points < 0 || (!multi && parts == 0 && points > 0))
        Refuse(File, "záporný počet");
    const uint64_t need = (partsAt - At) + (multi ? 0 : 4 * uint64_t(parts)) + 16 * uint64_t(points);
    if (need > Len)
        Refuse(File, "počty mimo záznam");
    S.FPParts.clear();
    if (multi) {
        S.FPParts.push_back(0);
    } else {
        for (int64_t i = 0; i < parts; ++i) {
            const int32_t first = LittleInt(d, partsAt + 4 * size_t(i));
            if (first < 0 || first > points || (!S.FPParts.empty() && first < S.FPParts.back()))
                Refuse(File, "části mimo body");
            S.FPParts.push_back(first);
        }
    }
    const size_t pointsAt = partsAt + (multi ? 0 : 4 * size_t(parts));
    S.FPPoints.resize(size_t(points));
    for (size_t i = 0; i < size_t(points); ++i)
        S.FPPoints[i] = {LittleDouble(d, pointsAt + 16 * i), LittleDouble(d, pointsAt + 16 * i + 8)};
}

} // namespace

TShpTestLayer::TShpTestLayer(const std::string& Shp, const TTestMap& Map) : FFileName(Shp), FMap(Map) {
    std::string d;
    try {
        d = platform::ReadFileBytes(Shp);
    } catch (const std::exception&) {
        Refuse(Shp, "soubor chybí");
    }
    if (d.size() < HeaderSize || BigInt(d, 0) != FileCode)
        Refuse(Shp, "není to shapefile");
    const int64_t words = BigInt(d, 24);
    if (words < int64_t(HeaderSize / 2) || uint64_t(words) * 2 > d.size())
        Refuse(Shp, "délka souboru nesouhlasí");
    const size_t end = size_t(words) * 2;
    FShType = LayerKind(LittleInt(d, 32));
    FBox = {LittleDouble(d, 36), LittleDouble(d, 44), LittleDouble(d, 52), LittleDouble(d, 60)};
    std::vector<std::pair<size_t, size_t>> index; // offset and length in words of each record
    for (size_t at = HeaderSize; at < end;) {
        if (end - at < RecordHeaderSize)
            Refuse(Shp, "useknutá hlavička záznamu");
        const int64_t len = int64_t(BigInt(d, at + 4)) * 2;
        if (len < 0 || uint64_t(len) > end - at - RecordHeaderSize)
            Refuse(Shp, "záznam přesahuje soubor");
        TEsriShape s;
        s.RecNo = static_cast<int32_t>(FShapes.size());
        ReadShape(Shp, d, at + RecordHeaderSize, size_t(len), s);
        TDRect box;
        InitDRectEmpty(box);
        for (const TDPoint& p : s.FPPoints)
            DRectIncludePt(FMap(p), box);
        index.emplace_back(at / 2, size_t(len) / 2);
        FShapes.push_back(std::move(s));
        FBoxes.push_back(box);
        at += RecordHeaderSize + size_t(len);
    }
    if (const std::string shx = Companion(Shp, ".shx"); !shx.empty()) {
        const std::string x = platform::ReadFileBytes(shx);
        if (x.size() < HeaderSize || (x.size() - HeaderSize) % 8 != 0 || (x.size() - HeaderSize) / 8 != index.size())
            Refuse(Shp, "index nesouhlasí s počtem záznamů");
        for (size_t i = 0; i < index.size(); ++i)
            if (size_t(BigInt(x, HeaderSize + 8 * i)) != index[i].first ||
                size_t(BigInt(x, HeaderSize + 8 * i + 4)) != index[i].second)
                Refuse(Shp, "index nesouhlasí se záznamem " + std::to_string(i));
    }
    InitDRectEmpty(FWalk);
}

TShpTestLayer::~TShpTestLayer() = default;

void TShpTestLayer::StartObjekty(const TDRect& R) {
    FWalk = R;
    FNext = 0;
}

bool TShpTestLayer::NextObj(TEsriShape& S) {
    const bool all = IsDRectEmpty(FWalk);
    for (; FNext < FShapes.size(); ++FNext) {
        if (FShapes[FNext].Type == 0 || (!all && !DRectsOverlap(FBoxes[FNext], FWalk)))
            continue;
        GotoObj(S, static_cast<int32_t>(FNext++));
        return true;
    }
    return false;
}

bool TShpTestLayer::GotoObj(TEsriShape& S, int32_t RecordIndex) {
    if (RecordIndex < 0 || size_t(RecordIndex) >= FShapes.size())
        return false;
    S = FShapes[size_t(RecordIndex)];
    S.ClassNo = size_t(RecordIndex) < Classes.size() ? Classes[size_t(RecordIndex)] : 0;
    FElInd = RecordIndex;
    return true;
}

TDRect TShpTestLayer::GetLimits() const {
    if (!(FBox.X1 <= FBox.X2 && FBox.Y1 <= FBox.Y2))
        return FBox;
    TDRect r;
    InitDRectEmpty(r);
    DRectIncludePt(FMap({FBox.X1, FBox.Y1}), r);
    DRectIncludePt(FMap({FBox.X2, FBox.Y2}), r);
    return r;
}

bool TShpTestLayer::DbfRecord(int32_t RecordIndex, std::vector<std::pair<std::string, std::string>>& Fields) {
    if (!FDbfTried) {
        FDbfTried = true;
        if (const std::string dbf = Companion(FFileName, ".dbf"); !dbf.empty()) {
            try {
                FDbf = std::make_unique<platform::TDbfTable>(dbf);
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

TTestProjectFactory::TTestProjectFactory(TTestProject::TBuild Build) : FBefore(AepReaderFactory()) {
    SetAepReaderFactory([Build = std::move(Build)](TGDSource* Owner) -> std::unique_ptr<TEsriAEPobj> {
        return std::make_unique<TTestProject>(Owner, Build);
    });
}

TTestProjectFactory::~TTestProjectFactory() {
    SetAepReaderFactory(FBefore);
}

} // namespace tarvo::aep::test
