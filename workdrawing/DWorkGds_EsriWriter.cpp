#include "workdrawing/DWorkGds_EsriWriter.h"

#include "export/shp/EsriObj.h"
#include "export/shp/EsriShape.h" // IsAreaType
#include "platform/Dbf.h"
#include "platform/Exception.h"
#include "platform/Files.h"

#include <algorithm>
#include <cctype>
#include <sstream>

namespace tarvo {

namespace {

// The fields of a ".crt" definition ("NAME TYPE LENGTH DECIMALS [= default]" lines; ";" and "#" lines and
// blank ones skipped, reading ends at the "[MDX]" section) and its defaults as "NAME=value" items.
std::vector<platform::TDbfField> CrtFields(const std::string& text, std::string& defaults) {
    std::vector<platform::TDbfField> fields;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        std::replace(line.begin(), line.end(), '\t', ' ');
        const size_t b = line.find_first_not_of(" \r");
        if (b == std::string::npos || line[b] == ';' || line[b] == '#')
            continue;
        line = line.substr(b);
        while (!line.empty() && (line.back() == ' ' || line.back() == '\r'))
            line.pop_back();
        if (line.front() == '[') {
            std::string section = line;
            std::transform(section.begin(), section.end(), section.begin(), ::toupper);
            if (section.starts_with("[MDX"))
                break;
            continue;
        }
        std::string def;
        if (const size_t eq = line.find('='); eq != std::string::npos) {
            def = line.substr(eq + 1);
            def.erase(0, def.find_first_not_of(' '));
            line.resize(eq);
        }
        std::istringstream items(line);
        std::string name, type;
        int len = 0, dec = 0;
        if (!(items >> name >> type))
            continue;
        items >> len >> dec;
        std::transform(name.begin(), name.end(), name.begin(), ::toupper);
        name.resize(std::min<size_t>(name.size(), 10));
        const char t = char(std::toupper(uint8_t(type[0])));
        if (len == 0)
            len = t == 'C' ? 15 : t == 'D' ? 8 : t == 'L' ? 1 : 10;
        fields.push_back({name, t, uint8_t(len), uint8_t(dec), 0});
        if (!def.empty())
            defaults += (defaults.empty() ? "" : ";") + name + "=" + def;
    }
    return fields;
}

// Twice the signed area of a ring (positive counter-clockwise).
double Orientace(const std::vector<TDPoint>& ring) {
    double a = 0;
    for (size_t k = 0; k + 1 < ring.size(); ++k)
        a += ring[k].X * ring[k + 1].Y - ring[k + 1].X * ring[k].Y;
    return a;
}

// An area's part closed; the outer ring clockwise, a hole the other way.
std::vector<TDPoint> AreaPart(std::vector<TDPoint> pts, bool outer) {
    if (pts.empty())
        return pts;
    if (pts.front().X != pts.back().X || pts.front().Y != pts.back().Y)
        pts.push_back(pts.front());
    if ((Orientace(pts) > 0) == outer)
        std::reverse(pts.begin(), pts.end());
    return pts;
}

class TEsriWriterPort final : public TEsriWriter {
public:
    void CreateNew(const std::string& fileName, int32_t shapeType, const std::string& dbfTemplate) override {
        const platform::TDbfTable table(dbfTemplate);
        std::vector<platform::TDbfField> fields;
        for (int32_t i = 0; i < table.FieldCount(); ++i)
            fields.push_back(table.Field(i));
        Open(fileName, shapeType, 255, std::move(fields));
    }
    std::string CreateNewCrt(const std::string& fileName, int32_t shapeType,
                             const std::string& crt) override {
        std::string defaults;
        std::vector<platform::TDbfField> fields = CrtFields(platform::ReadWholeFile(crt), defaults);
        Open(fileName, shapeType, 254, std::move(fields));
        return defaults;
    }
    void CreateStruct(const std::string& fileName, int32_t shapeType, uint8_t structure) override {
        FObj = std::make_unique<TEsriObj>(fileName, shapeType, structure);
        FShape = std::make_unique<TEsriShape>(*FObj);
    }
    void SetTypKrovak(uint8_t kind) override { Obj().SetTypKrovak(kind); }
    void SetTrWgs(TEtrfKro2000* transformer) override { Obj().SetTrWgs(transformer); }
    TDPoint FromKrovak(const TDPoint& p) override { return FObj ? FObj->FromKrovak(p) : TDPoint{-p.Y, -p.X}; }
    void AppendX(const TEsriShapeData& shape, const TEsriValues& values, const TDPoint& label) override {
        Append(shape, &values, label);
    }
    void AppendX(const TEsriShapeData& shape, const std::string& values, const TDPoint& label) override {
        Append(shape, &values, label);
    }
    void AppendX(const TEsriShapeData& shape, const TEsriParcelRow& row, const TDPoint& label) override {
        Append(shape, &row, label);
    }
    void AppendXCols(const TEsriShapeData& shape, const TEsriColumns& columns, const TDPoint& label) override {
        Append(shape, &columns, label);
    }
    void Discard() override {
        if (FObj)
            FObj->DiscardNew();
    }

private:
    void Open(const std::string& fileName, int32_t shapeType, uint8_t structure,
              std::vector<platform::TDbfField> fields) {
        FObj = std::make_unique<TEsriObj>(fileName, shapeType, structure);
        FObj->SetNewFields(std::move(fields));
        FShape = std::make_unique<TEsriShape>(*FObj);
    }
    TEsriObj& Obj() {
        if (!FObj)
            throw platform::Exception("SHP nelze vytvořit");
        return *FObj;
    }
    void Append(const TEsriShapeData& data, const void* values, const TDPoint& label) {
        Obj();
        TEsriShape& s = *FShape;
        s.SetElTyp(FObj->ShapeType());
        s.Clear();
        const bool area = IsAreaType(FObj->ShapeType());
        for (size_t k = 0; k < data.Parts.size(); ++k) {
            s.AddPart();
            for (const TDPoint& p : area ? AreaPart(data.Parts[k], k == 0) : data.Parts[k])
                s.AddVert(p, 0, 0, false);
        }
        s.NormParts();
        FObj->AppendX(s, values, label);
    }

    std::unique_ptr<TEsriObj> FObj;
    std::unique_ptr<TEsriShape> FShape;
};

} // namespace

std::unique_ptr<TEsriWriter> NewEsriWriter() {
    return std::make_unique<TEsriWriterPort>();
}

} // namespace tarvo
