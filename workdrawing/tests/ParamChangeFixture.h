// Test support of the change operations: a new drawing whose element under edit the tests build in
// place, and a tool window that records what the drawing tells it.
#pragma once

#include "workdrawing/tests/QydBuilder.h"

#include "platform/Sound.h"
#include "store/DWorkObj.h"
#include "store/DWorkObj_ActFeat.h"
#include "workdrawing/DWorkGds_ParamValue.h"

#include <string>
#include <vector>

namespace tarvo::test {

// The tool window of the running command: change notices and the dimension tool's fields, logged.
class TRecordingEditForm : public TEditFormWindow {
public:
    void SetActIDF(uint16_t) override {}
    platform::TReceiverId Receiver() const override { return FId; }
    int32_t EditFormMsg(int32_t wp, int32_t lp) override {
        Log.push_back(std::to_string(wp) + " " + std::to_string(lp));
        return 0;
    }
    void SetEdOmer(double v) override { Log.push_back("edOmer " + std::to_string(v)); }
    void SetEdPozTxt(double v) override { Log.push_back("edPozTxt " + std::to_string(v)); }
    void SetDelXY(const std::string& c) override { Log.push_back("delXY " + c); }
    const TDimElemHdr* OmHdr() const override { return &Hdr; }

    std::vector<std::string> Log;
    std::vector<platform::TMessage> Posted;
    TDimElemHdr Hdr;

    // On the bus (after the test's bus was reset).
    void Register() {
        FId = platform::MessageBus().Register([this](platform::TMessage& m) { Posted.push_back(m); });
    }

private:
    platform::TReceiverId FId = 0;
};

class ParamChangeTest : public WorkGdsTest {
protected:
    void SetUp() override {
        WorkGdsTest::SetUp();
        G = Open(Path("P.QYD"), otNew, Catalogue({Feature(1, 2, "Hranice"), Feature(2, 2, "Plot")}));
        Form.Register();
        R().EditForm = &Form;
        platform::SetBeepHandler([this] { ++Beeps; });
    }
    void TearDown() override {
        platform::SetBeepHandler(nullptr);
        if (G)
            R().EditForm = nullptr;
        G.reset();
        WorkGdsTest::TearDown();
    }
    TAbstractRepos& R() { return *G->Repos(); }
    // The element under edit: an empty one of the type.
    TElemObj& Edit(uint8_t typ) {
        R().EdObj = std::make_unique<TElemObj>(&R(), Full(typ));
        return *R().EdObj;
    }
    // A line under edit through the points, with heights and geometry codes when given.
    TElemObj& EditLine(const std::vector<TDPoint>& pts, const std::vector<uint8_t>& geo = {},
                       const std::vector<double>& z = {}) {
        R().EdObj = Line(pts, geo, z);
        return *R().EdObj;
    }
    std::unique_ptr<TElemObj> Line(const std::vector<TDPoint>& pts, const std::vector<uint8_t>& geo = {},
                                   const std::vector<double>& z = {}) {
        auto el = std::make_unique<TElemObj>(&R(), Full(115));
        MakeLine(*el, pts, geo);
        for (size_t i = 0; i < pts.size(); ++i) {
            if (i < geo.size())
                el->SetGeom(int32_t(i), geo[i]);
            if (i < z.size())
                el->SetVeZL(int32_t(i), R().TrObj->ToLong(z[i]));
        }
        return el;
    }
    static TSelObjVert_2 Bod(const TDPoint& p, double z = 0) {
        TSelObjVert_2 v;
        v.XY = p;
        v.Z = z;
        v.XYpol = UndefDPoint;
        v.Zpol = UndefCoord;
        return v;
    }
    static std::vector<TDPoint> Points(const TElemObj& el) {
        std::vector<TDPoint> v;
        for (int32_t i = 0; i < el.nVertex(); ++i)
            v.push_back(el.GetXY(i));
        return v;
    }
    static std::vector<uint8_t> Codes(const TElemObj& el) {
        std::vector<uint8_t> v;
        for (int32_t i = 0; i < el.nVertex(); ++i)
            v.push_back(el.GetGeom(i));
        return v;
    }

    std::unique_ptr<TGdsPoly> G;
    TRecordingEditForm Form;
    int32_t Beeps = 0;
};

inline bool Near(const TDPoint& a, const TDPoint& b) {
    return std::fabs(a.X - b.X) < 1e-6 && std::fabs(a.Y - b.Y) < 1e-6;
}

} // namespace tarvo::test
