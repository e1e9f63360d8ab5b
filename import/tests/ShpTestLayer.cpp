#include "import/tests/ShpTestLayer.h"

#include "foundation/DSysUtil_Catalog.h" // TMapJmDbPolObj
#include "foundation/DbfUtil.h"          // TestPolozekDbf
#include "platform/Exception.h"
#include "platform/Files.h"
#include "platform/Format.h"
#include "platform/Path.h"

#include <algorithm>
#include <cstring>

namespace tarvo::test {
namespace {

uint32_t Be32(const std::string& d, size_t at) {
    return uint32_t(uint8_t(d[at])) << 24 | uint32_t(uint8_t(d[at + 1])) << 16 | uint32_t(uint8_t(d[at + 2])) << 8 |
           uint32_t(uint8_t(d[at + 3]));
}
template <class T> T Le(const std::string& d, size_t at) {
    T v;
    std::memcpy(&v, d.data() + at, sizeof v);
    return v;
}

[[noreturn]] void Refuse(const std::string& why) {
    throw platform::Exception("SHP nelze vytvořit\n" + why);
}

std::string ReadOrRefuse(const std::string& fileName) {
    try {
        return platform::ReadFileBytes(fileName);
    } catch (const platform::Exception&) {
        Refuse("Soubor " + fileName + " nelze otevřít");
    }
}

bool IsZType(int32_t t) {
    return t == 11 || t == 13 || t == 15 || t == 18;
}

} // namespace

TShpTestLayer::TShpTestLayer(const std::string& fileName) : FFileName(fileName) {
    FData = ReadOrRefuse(fileName);
    if (FData.size() < 100 || Be32(FData, 0) != 9994)
        Refuse("Chybná hlavička souboru " + fileName);
    const uint64_t length = uint64_t(Be32(FData, 24)) * 2;
    if (length < 100 || length > FData.size() || Le<int32_t>(FData, 28) != 1000)
        Refuse("Chybná délka souboru " + fileName);
    FType = Le<int32_t>(FData, 32);
    for (int i = 0; i < 4; ++i)
        FBox[i] = Le<double>(FData, 36 + 8 * size_t(i));
    const std::string shx = ReadOrRefuse(platform::ChangeFileExt(fileName, ".shx"));
    if (shx.size() < 100 || Be32(shx, 0) != 9994 || uint64_t(Be32(shx, 24)) * 2 > shx.size())
        Refuse("Chybný index souboru " + fileName);
    const size_t entries = (size_t(Be32(shx, 24)) * 2 - 100) / 8;
    // The records follow one another up to the length the header gives; bytes behind it are ignored.
    uint64_t at = 100;
    while (at + 8 <= length) {
        const uint64_t content = uint64_t(Be32(FData, size_t(at) + 4)) * 2;
        const size_t i = FOffsets.size();
        if (content < 4 || at + 8 + content > length || i >= entries ||
            uint64_t(Be32(shx, 100 + 8 * i)) * 2 != at || uint64_t(Be32(shx, 104 + 8 * i)) * 2 != content)
            Refuse(platform::Format("Chybný záznam %d souboru ", {int32_t(i + 1)}) + fileName);
        FOffsets.push_back(uint32_t(at));
        at += 8 + content;
    }
    if (FOffsets.size() != entries)
        Refuse("Index neodpovídá souboru " + fileName);
    const std::string dbf = platform::FindFileNoCase(platform::ChangeFileExt(fileName, ".dbf"));
    if (!dbf.empty())
        FTable = std::make_unique<platform::TDbfTable>(dbf);
}

int32_t TShpTestLayer::FShType() const {
    switch (FType % 10) {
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
    if (FAt >= FOffsets.size())
        return false;
    const size_t rec = FOffsets[FAt] + 8, len = size_t(Be32(FData, FOffsets[FAt] + 4)) * 2;
    FShape = {};
    FShape.ElInd = int32_t(++FAt);
    FShape.ShpType = Le<int32_t>(FData, rec);
    const int32_t t = FShape.ShpType;
    auto need = [&](uint64_t bytes) {
        if (bytes > len)
            Refuse(platform::Format("Chybný tvar %d souboru ", {FShape.ElInd}) + FFileName);
    };
    auto point = [&](size_t at) { return TDPoint{Le<double>(FData, rec + at), Le<double>(FData, rec + at + 8)}; };
    if (t == 0)
        return true;
    if (t == 1 || t == 11 || t == 21) {
        need(t == 11 ? 28 : 20);
        FShape.Points.push_back(point(4));
        FShape.Parts.push_back(0);
        if (t == 11)
            FShape.Z.push_back(Le<double>(FData, rec + 20));
        return true;
    }
    const bool poly = t % 10 == 3 || t % 10 == 5;
    if (!poly && t % 10 != 8)
        return true; // a type that is not read
    need(poly ? 44 : 40);
    const uint32_t parts = poly ? Le<uint32_t>(FData, rec + 36) : 1;
    const uint32_t points = Le<uint32_t>(FData, rec + (poly ? 40 : 36));
    const uint64_t at = poly ? 44 + uint64_t(parts) * 4 : 40;
    need(at + uint64_t(points) * 16 + (IsZType(t) ? 16 + uint64_t(points) * 8 : 0));
    for (uint32_t p = 0; p < parts; ++p) {
        const int32_t first = poly ? Le<int32_t>(FData, rec + 44 + 4 * size_t(p)) : 0;
        if (first < 0 || uint32_t(first) > points || (p > 0 && first < FShape.Parts.back()))
            Refuse(platform::Format("Chybný tvar %d souboru ", {FShape.ElInd}) + FFileName);
        FShape.Parts.push_back(first);
    }
    for (uint32_t i = 0; i < points; ++i)
        FShape.Points.push_back(point(size_t(at) + 16 * i));
    if (IsZType(t))
        for (uint32_t i = 0; i < points; ++i)
            FShape.Z.push_back(Le<double>(FData, size_t(at) + 16 * points + 16 + 8 * i + rec));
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
    return FBox[0] >= 11 && FBox[2] <= 25 && FBox[1] >= 47 && FBox[3] <= 52;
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
