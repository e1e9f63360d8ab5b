// The partner program's parcel list in the running program: the object drawing that holds the parcel
// puts it into the program's list "Výběr parcel", and the first map view is centred on it.
#include "shell/app/tests/StartupFixture.h"

#include "appearance/qt/QyoObjSel.h"

#include "display/DGBroker_View.h"
#include "foundation/SIGLIB_Transf.h"
#include "platform/channel/Channel.h"
#include "shell/PartnerChannel.h"
#include "shell/PartnerParcels.h"
#include "shell/ShellWindows.h"
#include "store/DWorkObj.h"
#include "store/DWorkObj_CentrIdx.h"
#include "store/DWorkObj_Repos.h"
#include "store/tests/QydBuilder.h"
#include "store/tests/ReposFixture.h"
#include "workdrawing/DWorkGds.h"

namespace tarvo::test {
namespace {

// Writes the start drawing and the feature catalogue to disk in SetUp, because Run gets the
// drawing as a command-line argument and ObjectDrawing needs the catalogue's path.
class StartupPartnerTest : public StartupChannelTest {
protected:
    void SetUp() override {
        StartupChannelTest::SetUp();
        // A map of 500 km, in which the parcel is small.
        const TBuf line = OneLineDrawing(0, 0, 50000000, 50000000);
        Qyd = Home.Write("line.QYD2", std::string(line.begin(), line.end()));
        const TBuf cat = CatalogueBodyOf({Feature(1, 2, "Hranice")});
        Catalogue = Home.Write("LyxFeat.bin", std::string(cat.begin(), cat.end()));
    }
    // An object drawing of the running program with a centroid of parcel 700001 2 15 at (x, y).
    std::unique_ptr<TGdsPoly> ObjectDrawing(double x, double y) {
        TDataLoadPar dlp;
        auto g = TGdsPoly::CreateObj(MainPom().GDB.get(), Home.Path + "/obj.QYO", Catalogue, otNew, ss_qyd, false,
                                     dlp, true);
        TAbstractRepos& r = *g->Repos();
        // The centroid is built as a raw record first: the buffer is grown to 84 bytes, 40 plus
        // the 44 that Head is given, before CreateFromPel reads it.
        TBuf b = Head(122, 3, 1, 0, EmptyLim, 44, 0, 0, 7);
        b.resize(40 + 44);
        auto c = TElemObj::CreateFromPel(&r, b);
        c->SetXYD({x, y});
        // The same parcel as the one sent by the test, in another order of arguments: here the 2
        // comes last, in TParcIdentRecN it stands before the 15.
        c->SetNParCisVfk(MakeParCisVfkA(0, 700001, 0, 0, 0, 0, 15, 2));
        // Limits come after the position, since the test later reads the stored object's extent;
        // the index is built last so that it covers the added centroid.
        c->ComputeLimits();
        r.AddObj(*c);
        r.CreateCentrIdx();
        return g;
    }
    std::string Qyd, Catalogue;
};

TEST_F(StartupPartnerTest, AParcelOfThePartnerIsSelectedInTheObjectDrawingAndShown) {
    std::vector<TSelObjRecN> entries;
    TSelObjRecN e;
    bool centred = false, real = false;
    TGdsPoly* drawing = nullptr;
    const int rc = Run(
        [&](TMainForm& main) {
            QImage image;
            EXPECT_NE(ShownMapWindow(main, image), nullptr);
            std::unique_ptr<TGdsPoly> g = ObjectDrawing(300, 400);
            drawing = g.get();
            // The list takes a bare pointer and g stays the owner, so the pointer has to leave the
            // list before g is reset.
            MainPom().QYOList.push_back(drawing);
            const TParcIdentRecN parcel{700001, 2, 15, 0, 0};
            // The record travels as its raw bytes, so its memory layout is the message format.
            SendFrame({platform::ChannelData, CopyDataParcels,
                       std::string(reinterpret_cast<const char*>(&parcel), sizeof parcel)});
            auto* list = ShellWindows().Get<TFQyoObjSel>(TWinClass::TFQyoObjSel);
            real = list != nullptr;
            WaitFor([&] { return list && list->PocElement() > 0; });
            for (int32_t i = 0; list && list->GetElement(i, e); ++i)
                entries.push_back(e);
            // The view is fitted around the centre of the centroid's extent.
            TAbstractRepos& r = *drawing->Repos();
            if (!entries.empty() && r.GotoObj_(r.wSt, entries[0].o.ind) && !MainPom().GDB->GDV.empty()) {
                const TDRect lim = r.wSt.ActObj->GetLimits();
                TGDView& v = *MainPom().GDB->GDV.front();
                const TDPoint at = TransformDP(v.WorldToCan, {(lim.X1 + lim.X2) / 2, (lim.Y1 + lim.Y2) / 2});
                const TDRect c = v.DClipRect();
                centred = std::abs(at.X - (c.X1 + c.X2) / 2) <= 1 && std::abs(at.Y - (c.Y1 + c.Y2) / 2) <= 1;
            }
            // Both the program's list and the selection window let go of the drawing before it is
            // destroyed; afterwards drawing serves only as an address to compare.
            std::erase(MainPom().QYOList, drawing);
            if (list)
                list->DeselectGds(drawing);
            g.reset();
            // The partner ends this run, so there is no CloseLater here.
            SendPartnersEnd();
        },
        {Qyd, "-OC:" + Channel});
    EXPECT_EQ(rc, 0);
    EXPECT_TRUE(real) << "the program's own list";
    ASSERT_EQ(entries.size(), 1u) << "the parcel selected";
    EXPECT_EQ(entries[0].v, drawing);
    // Integer division drops the last four decimal digits, so 150000 to 159999 all give 15.
    EXPECT_EQ(entries[0].o.ccN.ParPodDil / 10000, 15);
    EXPECT_TRUE(centred) << "the first view shows the parcel in its middle";
}

} // namespace
} // namespace tarvo::test
