#include "import/tests/ShpTestLayer.h"

#include "foundation/DSysUtil_Catalog.h" // TMapJmDbPolObj
#include "foundation/DbfUtil.h"          // TestPolozekDbf
#include "platform/Exception.h"
#include "platform/Files.h"
#include "platform/Path.h"

#include <algorithm>
#include <cstring>

namespace tarvo::test {
namespace {

// The import's refusal of a file the reader finds missing or damaged.
[[noreturn]] void RefuseFile(const std::string& fileName, const std::exception& e) {
    throw platform::Exception("SHP nelze vytvořit\nSoubor " + fileName + ": " + e.what());
}

shptest::TShpTestFile OpenOrRefuse(const std::string& fileName) {
    try {
        // The import reads a file whose header's length leaves a few bytes behind the last record.
        return shptest::TShpTestFile(fileName, {.NeedIndex = true, .IgnoreCutTail = true});
    } catch (const platform::Exception& e) {
        RefuseFile(fileName, e);
    }
}

} // namespace

TShpTestLayer::TShpTestLayer(const std::string& fileName) : FFileName(fileName), FFile(OpenOrRefuse(fileName)) {
    const std::string dbf = FFile.DbfName();
    if (!dbf.empty())
        FTable = std::make_unique<platform::TDbfTable>(dbf);
}

int32_t TShpTestLayer::FShType() const {
    switch (FFile.Type() % 10) {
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

bool TShpTestLayer::NextObj() {
    if (FAt >= FFile.RecordCount())
        return false;
    shptest::TShpData d;
    try {
        d = FFile.ReadShape(FAt);
    } catch (const platform::Exception& e) {
        RefuseFile(FFileName, e);
    }
    FShape = {};
    FShape.ElInd = int32_t(++FAt);
    FShape.ShpType = d.Type;
    FShape.Parts = std::move(d.Parts);
    FShape.Points = std::move(d.Points);
    FShape.Z = std::move(d.Z);
    return true;
}

bool TShpTestLayer::DefBod(TDPoint& P) const {
    if (FShape.Points.empty())
        return false;
    const size_t end = FShape.Parts.size() > 1 ? size_t(FShape.Parts[1]) : FShape.Points.size();
    double box[4] = {1e300, 1e300, -1e300, -1e300};
    for (size_t i = 0; i < std::max<size_t>(end, 1); ++i) {
        const TDPoint& p = FShape.Points[i];
        box[0] = std::min(box[0], p.X);
        box[1] = std::min(box[1], p.Y);
        box[2] = std::max(box[2], p.X);
        box[3] = std::max(box[3], p.Y);
    }
    P = {(box[0] + box[2]) / 2, (box[1] + box[3]) / 2};
    return true;
}

bool TShpTestLayer::TstWGSKrov() const {
    const TDRect& b = FFile.Box();
    return b.X1 >= 11 && b.X2 <= 25 && b.Y1 >= 47 && b.Y2 <= 52;
}

std::string TShpTestLayer::DbfWorkCopy() {
    if (!FTable)
        return {};
    const std::string copy = platform::ExtractFilePath(FTable->FileName()) + "A_" +
                             platform::ExtractFileName(FTable->FileName());
    platform::WriteFileAtomic(copy, platform::ReadFileBytes(FTable->FileName()));
    return copy;
}

int32_t TShpTestLayer::InitPopisJm(const std::string& PolName, bool /*Nedupl*/) {
    FLabels.clear();
    if (!FTable)
        return 0;
    const uint32_t n = FTable->RecordCount();
    if (PolName == ShpParcelColumn) {
        TMapJmDbPolObj map;
        TestPolozekDbf(map, FTable->FileName());
        auto value = [&](uint32_t r, TMapJmDbPar p) {
            return map.pset[p] ? int32_t(FTable->AsInteger(r, map.iPol[p])) : 0;
        };
        for (uint32_t r = 0; r < n; ++r) {
            TShpLabel l;
            l.Parc = MakeParCisVfkA(0, value(r, mp_KATUZE), uint8_t(value(r, mp_ZDPAZE)), value(r, mp_KATUZE_PUV),
                                    uint8_t(value(r, mp_PARDIL)), value(r, mp_PARPOD), value(r, mp_PARCIS),
                                    uint8_t(value(r, mp_SK12)));
            l.DruhPoz = value(r, mp_DRUHPOZ);
            FLabels.push_back(l);
        }
        return 1;
    }
    const int32_t field = FTable->FieldIndex(PolName);
    if (field < 0)
        return 0;
    for (uint32_t r = 0; r < n; ++r)
        FLabels.push_back({FTable->AsString(r, field), {}, 0});
    return 0;
}

const TShpLabel* TShpTestLayer::Popis(int32_t elInd) const {
    return elInd >= 1 && size_t(elInd) <= FLabels.size() ? &FLabels[size_t(elInd - 1)] : nullptr;
}

// Writer

namespace {

void PutBe(std::string& s, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        s[at + size_t(i)] = char(v >> (24 - 8 * i));
}
bool IsZType(int32_t t) {
    return t == 11 || t == 13 || t == 15 || t == 18;
}
template <class T> void Append(std::string& s, T v) {
    s.append(reinterpret_cast<const char*>(&v), sizeof v);
}

} // namespace

void TShpTestWriter::Add(const std::vector<std::vector<TDPoint>>& parts, const std::vector<double>& z) {
    std::vector<TDPoint> pts;
    std::vector<int32_t> firsts;
    for (const auto& part : parts) {
        firsts.push_back(int32_t(pts.size()));
        pts.insert(pts.end(), part.begin(), part.end());
    }
    double box[4] = {1e300, 1e300, -1e300, -1e300};
    for (const TDPoint& p : pts) {
        box[0] = std::min(box[0], p.X);
        box[1] = std::min(box[1], p.Y);
        box[2] = std::max(box[2], p.X);
        box[3] = std::max(box[3], p.Y);
    }
    for (int i = 0; i < 2; ++i) {
        FBox[i] = std::min(FBox[i], box[i]);
        FBox[i + 2] = std::max(FBox[i + 2], box[i + 2]);
    }
    std::string c;
    Append(c, FType);
    if (FType % 10 == 1) {
        Append(c, pts.at(0).X);
        Append(c, pts.at(0).Y);
        if (FType == 11) {
            Append(c, z.at(0));
            Append(c, 0.0);
        }
    } else {
        for (const double b : box)
            Append(c, b);
        if (FType % 10 != 8)
            Append(c, int32_t(firsts.size()));
        Append(c, int32_t(pts.size()));
        if (FType % 10 != 8)
            for (const int32_t f : firsts)
                Append(c, f);
        for (const TDPoint& p : pts) {
            Append(c, p.X);
            Append(c, p.Y);
        }
        if (IsZType(FType)) {
            Append(c, *std::min_element(z.begin(), z.end()));
            Append(c, *std::max_element(z.begin(), z.end()));
            for (const double h : z)
                Append(c, h);
        }
    }
    FRecords.push_back(c);
}

void TShpTestWriter::Save(const std::string& base, const std::vector<platform::TDbfField>& fields,
                          const std::vector<std::vector<std::string>>& rows) const {
    std::string head(100, '\0');
    PutBe(head, 0, 9994);
    std::memcpy(head.data() + 28, "\xE8\x03\0\0", 4);
    std::memcpy(head.data() + 32, &FType, 4);
    std::memcpy(head.data() + 36, FBox, sizeof FBox);
    std::string shp = head, shx = head;
    for (size_t i = 0; i < FRecords.size(); ++i) {
        std::string rh(8, '\0');
        PutBe(rh, 0, uint32_t(i + 1));
        PutBe(rh, 4, uint32_t(FRecords[i].size() / 2));
        std::string ix(8, '\0');
        PutBe(ix, 0, uint32_t(shp.size() / 2));
        PutBe(ix, 4, uint32_t(FRecords[i].size() / 2));
        shx += ix;
        shp += rh + FRecords[i];
    }
    PutBe(shp, 24, uint32_t(shp.size() / 2));
    PutBe(shx, 24, uint32_t(shx.size() / 2));
    platform::WriteFileAtomic(base + ".shp", shp);
    platform::WriteFileAtomic(base + ".shx", shx);
    if (fields.empty())
        return;
    platform::TDbfWriter w(fields, 0xC8);
    for (const auto& row : rows) {
        w.Append();
        for (size_t f = 0; f < row.size(); ++f)
            w.SetString(int32_t(f), row[f]);
    }
    w.SaveToFile(base + ".dbf");
}

TShpTestBinding::TShpTestBinding(const TArcSelTxt& choice, bool labels, bool disableCsv)
    : Choice(choice), Labels(labels), DisableCsv(disableCsv) {
    ShpImportPorts().OpenLayer = [](const std::string& fileName, int32_t) {
        return std::make_unique<TShpTestLayer>(fileName);
    };
    ShpImportPorts().ShowDialog = [this](TWorkDataLoad&, IShapeLayer& layer, TArcSelTxt& c) {
        c = Choice;
        layer.FDisabledDbf = DisableCsv;
        return Labels;
    };
}

TShpTestBinding::~TShpTestBinding() {
    ShpImportPorts() = {};
}

} // namespace tarvo::test
