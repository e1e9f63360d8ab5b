#include "import/tests/ShpTestLayer.h"

#include "import/ShpEsriLayer.h"

#include "platform/Exception.h"
#include "platform/Files.h"
#include "platform/Path.h"

#include <algorithm>
#include <cstring>

namespace tarvo::test {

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
        return OpenShpEsriLayer(fileName, ShpModeRead);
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
