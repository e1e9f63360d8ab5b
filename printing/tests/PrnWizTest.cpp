#include "printing/PrnWiz_.h"
#include "printing/qt/PrnPrev1.h"

#include "display/DGBroker.h"
#include "display/DGBroker_View.h"
#include "display/DgContext.h"
#include "display/DgElem_Entita.h"
#include "display/GdsPm.h"
#include "display/tests/DisplayFakes.h"
#include "foundation/DContexts.h"
#include "foundation/DLibType.h"
#include "foundation/DStream.h"
#include "foundation/JxDevInf.h" // GetDeviceParam1
#include "foundation/tests/TestFolders.h"
#include "platform/Canvas.h"
#include "platform/Exception.h"
#include "platform/Print.h"
#include "platform/Stream.h" // EFCreateError
#include "platform/qtprint/PictureDevice.h"
#include "platform/testsupport/FakePrinter.h"
#include "platform/testsupport/TestFiles.h" // RunTool
#include "platform/qtprint/QtPrinter.h"
#include "printing/tests/TestPrinter.h"
#include "workdrawing/MainPomPort.h"

#include <QApplication>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <cmath>
#include <sstream>
#include <optional>
#include <map>
#include <fstream>
#include <functional>
#include <cstdio>
#include <memory>

namespace tarvo {
namespace {

// Little-endian bytes written apart from the codec: the expected layout of a file.
struct TBytes {
    std::string b;
    template <class T> TBytes& Put(const T& v) {
        b.append(reinterpret_cast<const char*>(&v), sizeof v);
        return *this;
    }
    TBytes& Zero(size_t n) {
        b.append(n, '\0');
        return *this;
    }
};

template <class T> T At(const std::string& b, size_t ofs) {
    T v;
    std::memcpy(&v, b.data() + ofs, sizeof v);
    return v;
}

void Load(TPrnWizObj& w, const std::string& bytes) {
    TEMemoryStream m("", fmCreate);
    m.WriteBuffer(bytes.data(), int32_t(bytes.size()));
    m.SetPosition(0);
    w.LoadFromStream(m, "x.prx");
}

void Fill(TEMemoryStream& m, const std::string& text) {
    m.SetSize(0);
    m.WriteBuffer(text.data(), int32_t(text.size()));
}

std::string Text(TEMemoryStream& m) {
    return std::string(reinterpret_cast<const char*>(m.Memory()), size_t(m.Size()));
}

// A picture of the output page with a black box from (x, y), w x h pixels.
std::unique_ptr<platform::TPictureDevice> Boxed(int32_t x, int32_t y, int32_t w, int32_t h) {
    auto d = std::make_unique<platform::TPictureDevice>(50.8, 25.4, 100);
    EXPECT_TRUE(d->BeginDoc());
    d->Canvas()->Brush.Color = 0;
    d->Canvas()->FillRect({x, y, x + w, y + h});
    d->EndDoc();
    return d;
}

bool DarkAt(const platform::TPictureDevice& d, int32_t x, int32_t y) {
    QImage img(d.PageWidth(), d.PageHeight(), QImage::Format_RGB32);
    img.fill(Qt::white);
    {
        QPainter p(&img);
        d.Play(p, QRectF(0, 0, img.width(), img.height()));
    }
    return qGray(img.pixel(x, y)) < 128;
}

class TSnapRecorder : public TSilentMainPom {
public:
    uint16_t SetSnap(uint16_t mode) override {
        Snaps.push_back(mode);
        return 0;
    }
    std::vector<uint16_t> Snaps;
};

class TOwnerRecorder : public TPrnWizOwner {
public:
    void PrnCaption(const std::string& text) override {
        Captions.push_back(text);
        if (OnCaption)
            OnCaption(text);
    }
    std::function<void(const std::string&)> OnCaption;
    void PrnMessage(const std::string& text) override { Messages.push_back(text); }
    std::vector<std::string> Captions, Messages;
};

class PrnWiz : public ::testing::Test {
protected:
    void SetUp() override {
        test::StartBroker();
        platform::SetPrinter(&printer);
        broker = std::make_unique<TGDBroker>();
        CreateSpomGlob(*broker);
        layer = CreateDS<TGDSpom0>(broker.get(), "Ram");
        view = std::make_unique<TGDView>(&control);
        broker->AddGDV(view.get());
        view->ShowAt({1000, 2000}, 0, 0.001);
        wiz = std::make_unique<TPrnWizObj>(&owner);
        wiz->spGDVA = view.get();
        test::GiveTestPrinter(*wiz);
    }
    void TearDown() override {
        wiz.reset();
        FreeGdv(std::move(view));
        layer.reset();
        broker.reset();
        platform::SetPrinter(nullptr);
        BindMainPomPort(nullptr);
        ResetProgramState();
    }

    int argc = 1;
    char name[5] = "test";
    char* argv[1] = {name};
    QApplication app{argc, argv}; // the preview window's tests need widgets
    test::TFakePrinter printer{2400, 3285, 300};
    test::TFakeControl control{true, 400, 300};
    TOwnerRecorder owner;
    std::unique_ptr<TGDBroker> broker;
    std::unique_ptr<TGDSpom0> layer;
    std::unique_ptr<TGDView> view;
    std::unique_ptr<TPrnWizObj> wiz;
};

// A vector layer that fills its extent black on the view's canvas, or fails its drawing.
class TBoxSource : public test::TFakeSource {
public:
    explicit TBoxSource(const TDRect& extent) {
        Extent = extent;
        FFeatProc1 = [this](TGdsVParam* p, int32_t typ) {
            Strangers += typ == FeatParFreed && p->GdsHandle != GdsHandle();
        };
    }
    ~TBoxSource() override { FFeatProc1 = nullptr; } // the views leave after Strangers has gone
    void ReDraw(bool) override {
        if (Fails)
            throw platform::Exception("drawing failed");
        TGDView* v = CurrentView;
        if (!v || !v->WCan)
            return;
        const TDRect r = TransformDRect(v->WorldToCan, Extent);
        v->WCan->Brush = {platform::clBlack, platform::bsSolid};
        v->WCan->FillRect(
            {int32_t(std::lround(std::min(r.X1, r.X2))), int32_t(std::lround(std::min(r.Y1, r.Y2))),
             int32_t(std::lround(std::max(r.X1, r.X2))), int32_t(std::lround(std::max(r.Y1, r.Y2)))});
        ++Draws;
    }
    bool Fails = false;
    int Draws = 0;
    int Strangers = 0; // parameters of another source's handle it was told were freed
};

TEST_F(PrnWiz, TheObjectNeedsAPrinterAndPutsItsWindowIntoTheMap) {
    ASSERT_TRUE(wiz->PrnWin);
    EXPECT_EQ(wiz->PrnWin->EList()->ED()->E()->eh.EntTyp, et_PrintPage);
    EXPECT_EQ(Disp().SpomGlob->IndexOfEl(wiz->PrnWin), int32_t(Disp().SpomGlob->ElColl().size()) - 1);
    const size_t before = Disp().SpomGlob->ElColl().size();
    wiz.reset();
    EXPECT_EQ(Disp().SpomGlob->ElColl().size(), before - 1) << "the print window leaves the map";

    platform::SetPrinter(nullptr);
    EXPECT_THROW(TPrnWizObj{&owner}, platform::Exception);
}

TEST_F(PrnWiz, PagesTakeTheLayersAndPlacesOfTheirCreation) {
    EXPECT_FALSE(wiz->IsHeading()) << "no page yet";
    TLogPg* paper = wiz->CreateNewPage();
    ASSERT_TRUE(paper);
    EXPECT_EQ(paper->idx, 0);
    EXPECT_FALSE(paper->MF) << "the paper has no map";
    EXPECT_EQ(paper->FStat, psAllPage | psTransp);
    EXPECT_DOUBLE_EQ(paper->XWidth, 200);
    EXPECT_DOUBLE_EQ(paper->YHeight, 280);
    EXPECT_DOUBLE_EQ(paper->VScale, 0.001);
    ASSERT_EQ(paper->VParams.size(), 1u) << "the edited auxiliary drawing is left out";
    EXPECT_EQ(paper->VParams[0]->GDS, layer.get());
    EXPECT_EQ(paper->OrigGDV, view.get());

    paper->SetIsHeading(true);
    paper->HeadingHeight = 15;
    wiz->SetAvailSpace();
    EXPECT_DOUBLE_EQ(wiz->AvailHeight, 265);
    TLogPg* first = wiz->CreateNewPage();
    EXPECT_EQ(wiz->actLogPg, first);
    EXPECT_DOUBLE_EQ(first->YOfset, 15 + wiz->MinPgTop - wiz->MinPgTopHW) << "below the heading";
    EXPECT_TRUE(first->MF);
    TLogPg* second = wiz->CreateNewPage();
    EXPECT_EQ(second->FStat, psTransp);
    EXPECT_DOUBLE_EQ(second->XOfset, wiz->MinPgLeft - wiz->MinPgLeftHW + 20);
    EXPECT_DOUBLE_EQ(second->XWidth, 50);

    second->SetIsAllPage0(true);
    EXPECT_DOUBLE_EQ(second->XWidth, 50) << "the bit alone";
    second->SetIsAllPage0(false);
    second->SetIsAllPage(true);
    EXPECT_DOUBLE_EQ(second->XOfset, wiz->MinPgLeft - wiz->MinPgLeftHW);
    EXPECT_DOUBLE_EQ(second->YHeight, 265 - second->YOfset) << "a page made full later is shorter";
    const double h = second->YHeight;
    second->SetIsAllPage(true);
    EXPECT_DOUBLE_EQ(second->YHeight, h) << "no change, nothing happens";

    wiz->ClearLogPages();
    EXPECT_TRUE(wiz->PagesList.empty());
    EXPECT_EQ(wiz->actLogPg, nullptr);
}

TEST_F(PrnWiz, MarginsAndTextFieldsFollowThePrinter) {
    struct Case {
        double user, expected;
    };
    for (const Case& c : {Case{5.0, 5.0}, Case{3.0, 4.2}}) {
        wiz->MinPgLeftU = c.user;
        wiz->SetOutPa(wiz->PrnPa);
        EXPECT_DOUBLE_EQ(wiz->MinPgLeftHW, 4.2);
        EXPECT_DOUBLE_EQ(wiz->MinPgLeft, c.expected) << c.user;
    }
    EXPECT_DOUBLE_EQ(wiz->MinPgTop, 3.0);

    TTextPg* t1 = wiz->CreateNewTxPage();
    TTextPg* t2 = wiz->CreateNewTxPage();
    EXPECT_DOUBLE_EQ(t1->XWidth, 70) << "a quarter of the height";
    EXPECT_DOUBLE_EQ(t1->YHeight, 20);
    EXPECT_DOUBLE_EQ(t2->XOfset - t1->XOfset, 10);
    EXPECT_DOUBLE_EQ(t2->YOfset - t1->YOfset, 10);
    EXPECT_EQ(wiz->actTextPg, t2);
    wiz->ClearTextPages();
    EXPECT_EQ(wiz->actTextPg, nullptr);
}

TEST_F(PrnWiz, ThePrintWindowIsThePageInTheWorld) {
    wiz->CreateNewPage();
    TLogPg* p = wiz->CreateNewPage();
    p->XWidth = 150;
    p->SetAvailH(200);
    EXPECT_DOUBLE_EQ(p->YHeight, 200);
    p->SetIsHeading(true);
    p->HeadingHeight = 10;
    p->SetAvailH(200);
    EXPECT_DOUBLE_EQ(p->YHeight, 210);
    EXPECT_DOUBLE_EQ(p->AvailH(), 200);
    wiz->PrnWin->SetPageTransf(MakeTransfRS(1154875, 596100, 1, 1, 0));
    wiz->CalculateR1();
    const T2DTransf t = p->SubView;
    EXPECT_DOUBLE_EQ(t.A10, 1154875);
    EXPECT_DOUBLE_EQ(t.A20, 596100);
    EXPECT_DOUBLE_EQ(t.A11, 100);
    EXPECT_DOUBLE_EQ(t.A22, 75);
    EXPECT_DOUBLE_EQ(t.A12, 0);
    EXPECT_EQ(std::memcmp(&t, &wiz->PrnWin->EList()->ED()->E()->Bytes()[TEntita::BodyOfs], sizeof t), 0);

    p->SetMFIsFill(true);
    wiz->ZmenaMeritka(500);
    EXPECT_EQ(wiz->FVScale, 500);
    EXPECT_DOUBLE_EQ(p->SubView.A11, 50);
    EXPECT_FALSE(p->MFIsFill());

    p->SetMFIsFill(true);
    view->VFlag = 0x00F0;
    wiz->SetMalujTecky(true);
    EXPECT_EQ(p->VFlags, 0x00F0);
    EXPECT_FALSE(p->MFIsFill());
}

TEST_F(PrnWiz, AMapSheetPageFollowsItsFrame) {
    wiz->CreateNewPage();
    TLogPg* frameFirst = wiz->CreateNewPage();
    frameFirst->SetIsRam(true);
    frameFirst->XOfset = 33;
    wiz->TestIsmapl();
    EXPECT_DOUBLE_EQ(wiz->PagesList[0]->XOfset, wiz->MinPgLeft - wiz->MinPgLeftHW) << "index 1: nothing";

    TLogPg* frame = wiz->CreateNewPage();
    frameFirst->SetIsRam(false);
    frameFirst->SetIsMapl(true);
    frameFirst->SetMFIsFill(true);
    frame->SetIsRam(true);
    frame->XOfset = 40;
    frame->YOfset = 50;
    wiz->TestIsmapl();
    EXPECT_DOUBLE_EQ(frameFirst->XOfset, 40);
    EXPECT_DOUBLE_EQ(frameFirst->YOfset, 50);
    EXPECT_FALSE(frameFirst->MFIsFill());
}

TEST_F(PrnWiz, ClosingPutsTheSnapModeBackThroughThePort) {
    TSnapRecorder port;
    BindMainPomPort(&port);
    LibTypeCtx().HledTypAkt |= 8;
    wiz->Start = false;
    wiz->OldHledPar = 3;
    wiz.reset();
    EXPECT_EQ(port.Snaps, std::vector<uint16_t>{3});
    EXPECT_EQ(LibTypeCtx().HledTypAkt & 8, 0);
}

// The head as written apart from the codec, for a composition of T texts and P pages.
TBytes Head(const TPrnWizObj& w, int32_t id, int32_t T, int32_t P) {
    TBytes h;
    h.Put(PrnFileSignature).Put(PrnFileVersion).Put(id).Put(T).Put(P).Zero(236);
    h.Put(w.FVScale)
        .Put(w.PanPapScale)
        .Put(w.PrnPa)
        .Put(w.RasPa)
        .Put(w.Prn_Ori)
        .Put(double(w.oxy.X))
        .Put(double(w.oxy.Y));
    h.Put(w.ReservedCount).Put(w.CurT).Put(w.actPg).Put(w.ColA4).Put(w.RowA4).Put(w.Overlap);
    h.Put(w.Mpos.X).Put(w.Mpos.Y).Put(w.Mpos0.X).Put(w.Mpos0.Y);
    for (double v : {w.PrnHeight, w.PrnWidth, w.PrnFHeight, w.PrnFWidth, w.MinPgLeftHW, w.MinPgTopHW,
                     w.MinPgLeft, w.MinPgTop, w.MinPgLeftU, w.MinPgTopU, w.AvailHeight, w.AvailWidth})
        h.Put(v);
    h.Put(w.spRot).Put(uint8_t(w.IsBlackAndWhite)).Put(uint8_t(w.FractPrint));
    return h;
}

TEST_F(PrnWiz, TheFileOfThePaperAloneIsItsHeadAndOnePageRecord) {
    TLogPg* paper = wiz->CreateNewPage();
    wiz->FVScale = 2880;
    wiz->PanPapScale = 0.75;
    wiz->oxy = {1.5, -2.5};
    wiz->Mpos = {7, 8};
    wiz->ColA4 = 2;
    wiz->FractPrint = true;
    wiz->spRot = 0.25;
    const std::string a = test::Saved(*wiz), b = test::Saved(*wiz);
    ASSERT_EQ(a.size(), 681u);
    EXPECT_EQ(At<int32_t>(a, 12), 0);
    EXPECT_EQ(At<int32_t>(a, 16), 1);
    EXPECT_NE(a.substr(8, 4), b.substr(8, 4)) << "the identity differs between saves";
    EXPECT_EQ(test::BlankIdentity(a), test::BlankIdentity(b));

    TBytes expected = Head(*wiz, At<int32_t>(a, 8), 0, 1);
    ASSERT_EQ(expected.b.size(), size_t(PrnHeadSize));
    expected.Put(paper->FStat);
    for (double v : {paper->XOfset, paper->YOfset, paper->XWidth, paper->YHeight})
        expected.Put(v);
    expected.Put(paper->Align.X).Put(paper->Align.Y);
    for (double v : {0.0, 0.0, paper->VScale, paper->VRotation, paper->SubView.A10, paper->SubView.A11,
                     paper->SubView.A12, paper->SubView.A20, paper->SubView.A21, paper->SubView.A22})
        expected.Put(v);
    expected.Put(int32_t(0)).Put(paper->VFlags).Put(int32_t(0)).Put(int32_t(0));
    EXPECT_EQ(a, expected.b);
}

TEST_F(PrnWiz, PagesAndTextFieldsComeBackWithEveryStoredField) {
    TLogPg* paper = wiz->CreateNewPage();
    paper->SetIsFooting(true);
    paper->FootingHeight = 12;
    Fill(*paper->Zapati, "{\\rtf1 pata}");
    paper->MFzap = Boxed(10, 10, 20, 20);
    TLogPg* p = wiz->CreateNewPage();
    p->FStat = psFrame | psHeading | psLoc | psMFIsFill;
    p->XOfset = 11.5;
    p->YOfset = 12.25;
    p->XWidth = 100.125;
    p->YHeight = 80.5;
    p->Align = {2, 1};
    p->HeadingHeight = 7.5;
    p->VScale = 1.0 / 2000;
    p->VRotation = 0.3;
    p->SubView = {1, 2, 3, 4, 5, 6};
    p->VFlags = 0x1234;
    Fill(*p->Zahlavi, "{\\rtf1 hlava}");
    p->MFzah = Boxed(0, 0, 10, 10);
    TTextPg* t = wiz->CreateNewTxPage();
    t->FStat = psTable | psAlign;
    t->XOfset = 1;
    t->YOfset = 2;
    t->XWidth = 3;
    t->YHeight = 4;
    t->ofs = 3;
    Fill(*t->TextStream, "text");
    t->MFtext = Boxed(150, 50, 20, 20);
    wiz->CreateNewTxPage(); // empty
    const std::string bytes = test::Saved(*wiz);

    wiz->ClearLogPages();
    wiz->ClearTextPages();
    Load(*wiz, bytes);
    ASSERT_EQ(wiz->PagesList.size(), 2u);
    ASSERT_EQ(wiz->TextsList.size(), 2u);
    TLogPg& q = *wiz->PagesList[1];
    EXPECT_EQ(q.FStat, psFrame | psHeading | psLoc) << "MFIsFill cleared";
    EXPECT_DOUBLE_EQ(q.XOfset, 11.5);
    EXPECT_DOUBLE_EQ(q.YOfset, 12.25);
    EXPECT_DOUBLE_EQ(q.XWidth, 100.125);
    EXPECT_DOUBLE_EQ(q.YHeight, 80.5);
    EXPECT_EQ(q.Align.X, 2);
    EXPECT_EQ(q.Align.Y, 1);
    EXPECT_DOUBLE_EQ(q.HeadingHeight, 7.5);
    EXPECT_DOUBLE_EQ(q.VScale, 1.0 / 2000);
    EXPECT_DOUBLE_EQ(q.VRotation, 0.3);
    EXPECT_DOUBLE_EQ(q.SubView.A22, 6);
    EXPECT_EQ(q.idx, 1);
    EXPECT_EQ(q.VFlags, 0x1234);
    EXPECT_EQ(Text(*q.Zahlavi), "{\\rtf1 hlava}");
    EXPECT_TRUE(DarkAt(*q.MFzah, 5, 5));
    EXPECT_TRUE(q.MFzap->Empty());
    EXPECT_EQ(q.VParams.size(), 1u) << "layers of the view at load time";
    EXPECT_TRUE(q.MF);

    TLogPg& r = *wiz->PagesList[0];
    EXPECT_TRUE(r.MFzah->Empty()) << "an empty heading before a footing stays empty";
    ASSERT_FALSE(r.MFzap->Empty());
    EXPECT_TRUE(DarkAt(*r.MFzap, 15, 15));
    EXPECT_EQ(Text(*r.Zapati), "{\\rtf1 pata}");
    EXPECT_DOUBLE_EQ(wiz->FootingHeight(), 12);

    TTextPg& u = *wiz->TextsList[0];
    EXPECT_EQ(u.FStat, psTable | psAlign);
    EXPECT_DOUBLE_EQ(u.YHeight, 4);
    EXPECT_EQ(u.ofs, 3);
    EXPECT_EQ(Text(*u.TextStream), "text");
    EXPECT_TRUE(DarkAt(*u.MFtext, 160, 60));
    EXPECT_TRUE(wiz->TextsList[1]->MFtext->Empty());
    q.SetMFIsFill(true);
    const std::string again = test::Saved(*wiz);
    size_t d = 12;
    while (d < again.size() && d < bytes.size() && again[d] == bytes[d])
        ++d;
    EXPECT_EQ(d, bytes.size()) << "read and written again, the same file";
}

// A file of another writer: an empty heading slot holds nothing, so the footing is read as the heading.
TEST_F(PrnWiz, AFileWithoutTheEmptyHeadingGivesTheFootingAsHeading) {
    TLogPg* paper = wiz->CreateNewPage();
    paper->MFzap = Boxed(10, 10, 20, 20);
    std::string bytes = test::Saved(*wiz);
    const std::string empty = platform::TPictureDevice::EmptyEmf();
    const size_t slot = PrnHeadSize + PrnLogPgFixed + 8;
    ASSERT_EQ(bytes.substr(slot, empty.size()), empty);
    bytes.erase(slot, empty.size());
    Load(*wiz, bytes);
    EXPECT_FALSE(wiz->PagesList[0]->MFzah->Empty());
    EXPECT_TRUE(wiz->PagesList[0]->MFzap->Empty());
}

TEST_F(PrnWiz, AStreamThatIsNoCompositionIsRefusedAndTheCompositionKept) {
    wiz->CreateNewPage();
    wiz->CreateNewPage();
    wiz->CreateNewTxPage();
    wiz->FVScale = 750;
    const std::string good = test::Saved(*wiz);
    std::string badSignature = good, badVersion = good, hugeT = good;
    const int32_t s = 8121, v = 2, t = 2147483647;
    std::memcpy(badSignature.data(), &s, 4);
    std::memcpy(badVersion.data() + 4, &v, 4);
    std::memcpy(hugeT.data() + 12, &t, 4);
    wiz->FVScale = 1000;
    for (const std::string& bytes :
         {badSignature, badVersion, good.substr(0, 300), hugeT, good.substr(0, 700), std::string()}) {
        try {
            Load(*wiz, bytes);
            ADD_FAILURE() << "accepted " << bytes.size();
        } catch (const platform::Exception& e) {
            EXPECT_STREQ(e.what(), "Soubor x.prx není uložený tisk");
        }
        EXPECT_EQ(wiz->PagesList.size(), 2u);
        EXPECT_EQ(wiz->TextsList.size(), 1u);
        EXPECT_EQ(wiz->FVScale, 1000);
    }
    Load(*wiz, good);
    EXPECT_EQ(wiz->FVScale, 750);
}

TEST_F(PrnWiz, ACompositionFileIsWrittenWholeAndReadBack) {
    test::TTestDir dir;
    wiz->CreateNewPage();
    wiz->CreateNewTxPage();
    const std::string name = dir.Path + "/Tisk_0.Bin";
    wiz->SaveToFile(name);
    wiz->ClearTextPages();
    wiz->LoadFromFile(name);
    EXPECT_EQ(wiz->TextsList.size(), 1u);
    EXPECT_THROW(wiz->LoadFromFile(dir.Path + "/none.prx"), platform::Exception);
}

} // namespace
} // namespace tarvo

namespace tarvo {
namespace {

// The map picture of a page: its layers drawn by a print view on the printer target with the window's centre
// in the middle; the view leaves the broker also when a layer fails, and a page without layers or a map area
// of no width keeps what it had.
// The map view's sheet crosses print over the map picture.
TEST_F(PrnWiz, TheMapViewsCrossesPrintOverItsPicture) {
    wiz->SetOutPa(GetDeviceParam1(&printer.Caps()));
    wiz->CreateNewPage();
    const TDPoint c{1000, 2000};
    auto box = CreateDS<TBoxSource>(broker.get(), TDRect{c.X - 1, c.Y - 1, c.X + 1, c.Y + 1});
    TLogPg* page = wiz->CreateNewPage();
    ASSERT_TRUE(page && page->MF);
    page->XWidth = 100;
    page->YHeight = 80;
    const TDPoint line[2] = {{c.X - 30, c.Y - 20}, {c.X + 30, c.Y - 20}};
    view->KrokKrizku = Disp().SpomGlob->AddPolyL(2, line, 15, 4, 0);
    const auto dark = [&] {
        EXPECT_EQ(wiz->DrawMF(page), "");
        const platform::TPictureDevice& mf = *page->MF;
        QImage image(mf.PageWidth(), mf.PageHeight(), QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter p(&image);
        mf.Play(p, QRectF(0, 0, image.width(), image.height()));
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                n += qGray(image.pixel(x, y)) < 128;
        return n;
    };
    const int without = dark();
    view->VFlag1 |= Vf1PrintCrosses;
    EXPECT_GT(dark(), without + 100) << "the crosses' line is on the picture";
    EXPECT_EQ(wiz->GDPrinter->v0, nullptr) << "the target keeps no view after the picture";
}

TEST_F(PrnWiz, AMapPageIsRenderedIntoItsPictureByAPrintView) {
    wiz->SetOutPa(GetDeviceParam1(&printer.Caps())); // the pictures in the printer's pixels
    wiz->CreateNewPage();
    const TDPoint c{1000, 2000}; // the view's centre, which the new page's window takes
    auto box = CreateDS<TBoxSource>(broker.get(), TDRect{c.X - 1, c.Y - 1, c.X + 1, c.Y + 1});
    TLogPg* page = wiz->CreateNewPage();
    ASSERT_TRUE(page && page->MF);
    ASSERT_EQ(page->SubView.A10, c.X);
    ASSERT_EQ(page->SubView.A20, c.Y);
    page->XWidth = 100;
    page->YHeight = 80;
    page->SetIsHeading(true);
    page->HeadingHeight = 20;
    const size_t views = broker->GDV.size();

    EXPECT_EQ(wiz->DrawMF(page), "");
    EXPECT_EQ(box->Draws, 1);
    EXPECT_TRUE(page->MFIsFill());
    EXPECT_DOUBLE_EQ(page->MF->WidthMM(), 100);
    EXPECT_DOUBLE_EQ(page->MF->HeightMM(), 60) << "the map area below the heading";
    const platform::TPictureDevice& mf = *page->MF;
    EXPECT_TRUE(DarkAt(mf, mf.PageWidth() / 2, mf.PageHeight() / 2)) << "the window's centre in the middle";
    EXPECT_FALSE(DarkAt(mf, mf.PageWidth() / 4, mf.PageHeight() / 2));
    EXPECT_EQ(broker->GDV.size(), views) << "the print view is gone";
    EXPECT_EQ(broker->GDVA(), view.get());
    EXPECT_EQ(wiz->PrintGDVA, nullptr);

    box->Fails = true;
    EXPECT_THROW(static_cast<void>(wiz->DrawMF(page)), platform::Exception);
    EXPECT_EQ(broker->GDV.size(), views) << "gone after a failure too";
    EXPECT_EQ(broker->GDVA(), view.get());
    EXPECT_EQ(wiz->PrintGDVA, nullptr);
    EXPECT_FALSE(page->MFIsFill());
    box->Fails = false;

    const std::string before = page->MF->EmfBytes();
    auto layers = std::move(page->VParams);
    EXPECT_EQ(wiz->DrawMF(page), "");
    EXPECT_EQ(page->MF->EmfBytes(), before) << "no layers: the picture is left";
    EXPECT_FALSE(page->MFIsFill());
    page->VParams = std::move(layers);

    page->XWidth = 0;
    EXPECT_EQ(wiz->DrawMF(page), "Velikost stripu: 0.000 MByte");
    EXPECT_FALSE(page->MFIsFill());

    EXPECT_EQ(wiz->DrawMF(wiz->PagesList.front().get()), ""); // the paper page: no picture, nothing
    EXPECT_EQ(wiz->DrawMF(nullptr), "");
    EXPECT_EQ(broker->GDV.size(), views);

    page->XWidth = 100;
    box.reset(); // a layer closed after the page was made
    EXPECT_EQ(wiz->DrawMF(page), "");
    EXPECT_TRUE(page->MFIsFill()) << "the layers left are drawn";
    EXPECT_FALSE(DarkAt(*page->MF, page->MF->PageWidth() / 2, page->MF->PageHeight() / 2));
    // A layer registered again (as a map server's layer brought to the top is) is still the page's and drawn;
    // one opened later where a closed one was (its parameters' handle another source's) is not.
    auto later = CreateDS<TBoxSource>(broker.get(), TDRect{c.X - 1, c.Y - 1, c.X + 1, c.Y + 1});
    page->VParams.push_back(TGdsVParam::CopyFrom(*view->GDSV.back()));
    ASSERT_EQ(page->VParams.back()->GDS, later.get());
    broker->DelGDS(later.get(), false);
    broker->AddGDS(later.get());
    EXPECT_EQ(wiz->DrawMF(page), "");
    EXPECT_EQ(later->Draws, 1) << "registered again";
    EXPECT_EQ(page->VParams.size(), 2u);
    ++page->VParams.back()->GdsHandle;
    EXPECT_EQ(wiz->DrawMF(page), "");
    EXPECT_EQ(later->Draws, 1) << "another source at the address";
    EXPECT_EQ(later->Strangers, 0) << "nor told of the parameter it never made";
    EXPECT_EQ(page->VParams.size(), 1u) << "the layer left before stays";
    later.reset();

    wiz->SetOutPa(wiz->PrnPa); // new pictures at another resolution than the printer's
    TLogPg* other = wiz->CreateNewPage();
    other->XWidth = 100;
    other->YHeight = 60;
    ASSERT_NE(other->MF->Dpi(), 300);
    EXPECT_EQ(wiz->DrawMF(other), "");
    EXPECT_EQ(other->MF->Dpi(), 300);
    EXPECT_EQ(other->MF->PageWidth(), wiz->GDPrinter->XMMToPixels(100)) << "in the printer's pixels";
    wiz->ClearLogPages();
}

// A layer closed while map pages hold it: a page freed afterwards leaves the gone source alone (ASan), a
// page rendered afterwards leaves the layer out, and the wizard closed afterwards frees the rest safely.
TEST_F(PrnWiz, ALayerClosedWhilePagesHoldItIsLeftAlone) {
    wiz->SetOutPa(GetDeviceParam1(&printer.Caps()));
    wiz->CreateNewPage();
    const TDPoint c{1000, 2000};
    auto box = CreateDS<TBoxSource>(broker.get(), TDRect{c.X - 1, c.Y - 1, c.X + 1, c.Y + 1});
    TLogPg* freed = wiz->CreateNewPage();
    TLogPg* rendered = wiz->CreateNewPage();
    wiz->CreateNewPage(); // kept until the wizard goes
    rendered->XWidth = 100, rendered->YHeight = 60;
    const size_t layers = rendered->VParams.size();
    ASSERT_TRUE(std::any_of(freed->VParams.begin(), freed->VParams.end(),
                            [&](const auto& p) { return p->GDS == box.get(); }));
    box.reset();
    std::erase_if(wiz->PagesList, [&](const auto& p) { return p.get() == freed; });
    wiz->actLogPg = nullptr;
    EXPECT_EQ(wiz->DrawMF(rendered), "");
    EXPECT_EQ(rendered->VParams.size(), layers - 1) << "the closed layer left out";
    wiz.reset();
}

// A composition printed into a PDF file at 600 dpi, read back by poppler: the printer's page; its pages as
// pdftoppm renders them (gray, one file a page).
class PrnWizPdf : public PrnWiz {
protected:
    // Each test's files live in a folder of its own, so runs at once do not meet; spools go there too,
    // never into the user's own cache.
    const test::TTestDir Temp;
    const test::TEnvironmentScope Cache{"XDG_CACHE_HOME", Temp.Path + "/cache"};
    void SetUp() override {
        PrnWiz::SetUp();
        for (const char* tool : {"pdfinfo", "pdftoppm"})
            if (test::RunTool(std::string("command -v ") + tool).empty())
                GTEST_SKIP() << "no " << tool;
        Bind(platform::PdfFilePrinterDevice([this]() -> std::optional<std::string> { return Asked; }, 600));
    }
    // The printer's own job into the same file instead, which puts the sheet aside as it prints (as for a
    // printer of the system); the PDF file printer's job draws straight into its file.
    void Spooling() {
        auto q = std::make_unique<QPrinter>();
        q->setOutputFormat(QPrinter::PdfFormat);
        q->setOutputFileName(QString::fromStdString(File));
        q->setPageSize(QPageSize(QPageSize::A4));
        Bind(std::make_unique<platform::TQtPrinterDevice>(std::move(q), 600));
    }
    // At each raster band's caption, the size of the spool in the folder (0 without one) into sizes.
    void SpoolAtBands(const std::filesystem::path& folder, std::vector<int64_t>& sizes) {
        owner.OnCaption = [folder, &sizes](const std::string& text) {
            if (text.rfind("Tisk rastru: ", 0) == 0) {
                const std::vector<int64_t> s = test::FilesUnder(folder.string());
                sizes.push_back(s.empty() ? 0 : s.front());
            }
        };
    }
    void Bind(std::unique_ptr<platform::TQtPrinterDevice> printer) {
        ASSERT_TRUE(printer);
        wiz.reset();
        platform::SetPrinter(printer.get());
        Pdf = std::move(printer);
        wiz = std::make_unique<TPrnWizObj>(&owner);
        wiz->spGDVA = view.get();
        Caps = GetDeviceParam1(&Pdf->Caps());
        wiz->PrnPa = Caps;
        wiz->SetOutPa(Caps);
        wiz->SetAvailSpace();
    }
    void TearDown() override {
        wiz.reset();
        PrnWiz::TearDown();
    }
    std::map<std::string, std::string> Info() const {
        std::map<std::string, std::string> fields;
        std::istringstream lines(test::RunTool("pdfinfo '" + File + "'"));
        for (std::string line; std::getline(lines, line);)
            if (const size_t colon = line.find(':'); colon != std::string::npos) {
                const size_t value = line.find_first_not_of(' ', colon + 1);
                fields[line.substr(0, colon)] = value == std::string::npos ? "" : line.substr(value);
            }
        return fields;
    }
    // Page n (from 1) at 600 dpi, the part from (x, y) of w × h pixels of the sheet.
    QImage Page(int n, int x, int y, int w, int h) {
        const std::string base = Temp.Path + "/page" + std::to_string(n);
        test::RunTool("pdftoppm -r 600 -gray -singlefile -f " + std::to_string(n) + " -l " +
                      std::to_string(n) + " -x " + std::to_string(x) + " -y " + std::to_string(y) + " -W " +
                      std::to_string(w) + " -H " + std::to_string(h) + " '" + File + "' '" + base + "'");
        return QImage(QString::fromStdString(base + ".pgm"));
    }
    // A picture of w × h mm, black all over.
    static std::unique_ptr<platform::TPictureDevice> Black(double w, double h) {
        const auto px = [](double mm) { return int32_t(std::lround(mm * 600 / 25.4)); };
        return platform::TPictureDevice::Record(w, h, 600, [&](platform::TCanvas& c) {
            c.Brush = {platform::clBlack, platform::bsSolid};
            c.FillRect({0, 0, px(w), px(h)});
        });
    }
    TTextPg* Field(double x, double y, double w, double h) {
        TTextPg* t = wiz->CreateNewTxPage();
        t->XOfset = x, t->YOfset = y, t->XWidth = w, t->YHeight = h;
        t->MFtext = Black(w, h);
        return t;
    }
    std::unique_ptr<platform::TQtPrinterDevice> Pdf;
    TDeviceParam1 Caps{};
    const std::string File = Temp.Path + "/print.pdf";
    std::optional<std::string> Asked = File;
};

// One sheet: the paper page's heading over the map page, the map page's layer rendered into its picture and
// its grey frame 10 mm from the printable corner 236 pixels in, an opaque text field; the captions of the
// hand-over in order. A cancelled file name prints nothing and says nothing.
TEST_F(PrnWizPdf, TheCompositionPrintsOnOneSheet) {
    TLogPg* paper = wiz->CreateNewPage();
    paper->SetIsHeading(true);
    paper->HeadingHeight = 5;
    paper->MFzah = Black(20, 5);
    const TDPoint c{1000, 2000};
    auto box = CreateDS<TBoxSource>(broker.get(), TDRect{c.X - 2, c.Y - 2, c.X + 2, c.Y + 2});
    TLogPg* map = wiz->CreateNewPage();
    map->XOfset = 10, map->YOfset = 10, map->XWidth = 60, map->YHeight = 40;
    map->SetIsFrame(true);
    Field(100, 10, 20, 10);
    owner.Captions.clear();
    ASSERT_TRUE(wiz->TiskVseho());
    EXPECT_EQ(owner.Captions, (std::vector<std::string>{"Tisk rastru: 1/1 pás",
                                                        "Předání tisku do tiskové fronty", "Tisk dokončen"}));
    const std::map<std::string, std::string> info = Info();
    EXPECT_EQ(info.count("Pages") ? info.at("Pages") : "", "1");
    EXPECT_EQ(info.count("Page size") ? info.at("Page size").substr(0, 13) : "", "595 x 842 pts");
    EXPECT_EQ(info.count("Title") ? info.at("Title") : "", "Kartol");
    EXPECT_TRUE(map->MFIsFill()) << "the map page holds its vector picture";
    EXPECT_EQ(box->Draws, 1);

    const QImage s = Page(1, Caps.OLeft, Caps.OTop, 3200, 1200);
    ASSERT_FALSE(s.isNull());
    const auto dark = [&](int x, int y) { return qGray(s.pixel(x, y)) < 200; };
    int from = -1, to = -1; // the frame's left line across
    for (int x = 150; x < 400 && (from < 0 || to < 0); ++x)
        if (from < 0 && dark(x, 500))
            from = x;
        else if (from >= 0 && !dark(x, 500))
            to = x;
    EXPECT_NEAR((from + to) / 2.0, 236, 1) << "the frame's line 10 mm in: " << from << " to " << to;
    EXPECT_NEAR(to - from, 5, 1) << "0.2 mm wide";
    EXPECT_TRUE(dark(236 + 708, 236 + 472)) << "the layer in the middle of the map";
    EXPECT_TRUE(dark(40, 40)) << "the heading";
    EXPECT_TRUE(dark(2480, 300)) << "the text field";
    EXPECT_FALSE(dark(2000, 300));

    owner.Captions.clear();
    Asked.reset();
    std::remove(File.c_str());
    EXPECT_FALSE(wiz->TiskVseho());
    EXPECT_TRUE(owner.Captions.empty());
    EXPECT_FALSE(std::ifstream(File).good());
    wiz->ClearLogPages(); // the pages hold the layer
}

// Tiles: two rows of three sheets of the printer's page overlapping by 10 mm, six pages in row order; a field
// across the first sheet's right border shows on the first and second sheets cut at it, one on the first
// sheet only is missing on the third; the paper page alone prints no raster band.
TEST_F(PrnWizPdf, TheTilesPrintInRowOrderAndCutTheirItems) {
    wiz->CreateNewPage();
    wiz->FractPrint = true;
    wiz->RowA4 = 2, wiz->ColA4 = 3, wiz->Overlap = 10;
    const double w = Caps.HSize, step = w - 10; // the sheet's width and step in mm
    Field(w - 5, 20, 20, 10);                   // over the border of sheets 1 and 2 (the overlap is 10)
    Field(20, 50, 10, 10);                      // on sheet 1 only
    owner.Captions.clear();
    ASSERT_TRUE(wiz->TiskVseho());
    EXPECT_EQ(owner.Captions, (std::vector<std::string>{"Předání tisku do tiskové fronty", "Tisk dokončen"}))
        << "the paper page alone prints no band";
    const std::map<std::string, std::string> info = Info();
    EXPECT_EQ(info.count("Pages") ? info.at("Pages") : "", "6");
    const auto px = [](double mm) { return int(std::lround(mm * 600 / 25.4)); };
    const QImage one = Page(1, Caps.OLeft, Caps.OTop, Caps.PageWidth, px(70));
    const QImage two = Page(2, Caps.OLeft, Caps.OTop, Caps.PageWidth, px(70));
    const QImage three = Page(3, Caps.OLeft, Caps.OTop, Caps.PageWidth, px(70));
    ASSERT_FALSE(one.isNull() || two.isNull() || three.isNull());
    const auto dark = [](const QImage& i, int x, int y) {
        return x >= 0 && x < i.width() && y >= 0 && y < i.height() && qGray(i.pixel(x, y)) < 128;
    };
    const int y = px(25);
    EXPECT_TRUE(dark(one, one.width() - 5, y)) << "cut at the first sheet's right edge";
    EXPECT_TRUE(dark(two, px(w - 5 - step) + 5, y)) << "the same field on the second sheet";
    EXPECT_TRUE(dark(two, px(w + 15 - step) - 5, y));
    EXPECT_FALSE(dark(two, px(w + 15 - step) + 5, y)) << "its right end on the second sheet";
    EXPECT_TRUE(dark(one, px(25), px(55)));
    EXPECT_FALSE(dark(two, px(25), px(55)));
    for (int x = 0; x < three.width(); x += 20)
        ASSERT_FALSE(dark(three, x, px(55))) << "nothing of sheet 1 on sheet 3 at " << x;

    wiz->Overlap = Caps.HSize; // the sheets would never move on
    std::remove(File.c_str());
    EXPECT_THROW(wiz->TiskVseho(), platform::Exception);
    EXPECT_FALSE(std::ifstream(File).good()) << "nothing printed";
    wiz->ColA4 = 1, wiz->RowA4 = 1; // one sheet: no step to make
    EXPECT_TRUE(wiz->TiskVseho());
}

// A print whose file cannot be put in place (the name is a folder's) reports the hand-over's error after both
// captions, and the program goes on.
TEST_F(PrnWizPdf, AHandOverThatFailsIsReported) {
    wiz->CreateNewPage();
    Field(20, 20, 10, 10);
    const std::string folder = Temp.Path + "/folder.pdf";
    std::filesystem::create_directories(folder + "/x");
    Asked = folder;
    owner.Captions.clear();
    try {
        wiz->TiskVseho();
        ADD_FAILURE() << "reported as printed";
    } catch (const platform::EFCreateError& e) {
        const std::string why = e.what();
        const std::string prefix = "Cannot create file \"" + folder + "\". ";
        EXPECT_EQ(why.rfind(prefix, 0), 0u) << why;
        EXPECT_GT(why.size(), prefix.size()) << "the reason: " << why;
    }
    EXPECT_EQ(owner.Captions, (std::vector<std::string>{"Předání tisku do tiskové fronty", "Tisk dokončen"}));
    EXPECT_TRUE(std::filesystem::is_directory(folder)) << "left as it was";
}

// A raster layer that fails its first print drawings.
class TFailingRaster : public test::TFakeBitmapSource {
public:
    using TFakeBitmapSource::TFakeBitmapSource;
    void ReDraw(bool all) override {
        if (CurrentView && CurrentView->CTRIsPrinter && Failures > 0) {
            --Failures;
            throw platform::Exception("raster failed");
        }
        TFakeBitmapSource::ReDraw(all);
    }
    int Failures = 0;
};

// The rasters of a map page print in bands of the target's strip height, counted in the caption: 5 × B gives
// five bands, 5 × B + 10 mm six; the raster's pixels in the PDF are where the page shows its box (at most
// 0.5 % of the page's pixels otherwise); the page's geometry and the print window are as before afterwards.
// A band that fails is reported once and the other bands print.
TEST_F(PrnWizPdf, TheRastersPrintInBandsOfTheStripHeight) {
    wiz->CreateNewPage();
    const TDPoint c{1000, 2000};
    // 1:1000, so metres of the world are millimetres of the page: a box of 50 mm about the centre.
    auto raster = CreateDS<TFailingRaster>(broker.get(), platform::clBlack,
                                           TDRect{c.X - 25, c.Y - 25, c.X + 25, c.Y + 25});
    TLogPg* map = wiz->CreateNewPage();
    ASSERT_DOUBLE_EQ(map->VScale, 0.001);
    const double pxY = 600 / 25.4;
    const double B = std::max(1.0, std::trunc(wiz->GDPrinter->StripHeight / pxY));
    ASSERT_LE(5 * B + 10 + 20, Caps.Vsize) << "the bands fit the sheet";
    map->XOfset = 10, map->YOfset = 10, map->XWidth = 100;
    const auto bands = [&] {
        std::vector<std::string> b;
        for (const std::string& caption : owner.Captions)
            if (caption.rfind("Tisk rastru: ", 0) == 0)
                b.push_back(caption.substr(13));
        return b;
    };
    for (const double extra : {0.0, 10.0}) {
        map->SetAvailH(5 * B + extra);
        const double y0 = map->YOfset, h0 = map->YHeight;
        const T2DTransf sub = map->SubView, window = wiz->PrnWin->PageTransf();
        owner.Captions.clear();
        ASSERT_TRUE(wiz->TiskVseho());
        std::vector<std::string> expected;
        const int n = extra > 0 ? 6 : 5;
        for (int i = 1; i <= n; ++i)
            expected.push_back(std::to_string(i) + "/" + std::to_string(n) + " pás");
        EXPECT_EQ(bands(), expected);
        EXPECT_DOUBLE_EQ(map->YOfset, y0);
        EXPECT_DOUBLE_EQ(map->YHeight, h0);
        EXPECT_EQ(std::memcmp(&map->SubView, &sub, sizeof sub), 0);
        const T2DTransf after = wiz->PrnWin->PageTransf();
        EXPECT_EQ(std::memcmp(&after, &window, sizeof after), 0) << "the print window as before";
        EXPECT_TRUE(map->MFIsFill()) << "the vectors rendered afresh";
    }

    // The raster's box on the page: 50 mm about the map's middle (the page 100 wide from 10 mm).
    const auto px = [](double mm) { return int(std::lround(mm * 600 / 25.4)); };
    const double midY = map->YOfset + map->YHeight / 2;
    const QRect box(px(35), px(midY - 25), px(50), px(50));
    const QImage page = Page(1, Caps.OLeft, Caps.OTop, px(120), px(map->YOfset + map->YHeight + 5));
    ASSERT_FALSE(page.isNull());
    int64_t off = 0, all = 0;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x) {
            const QRect near = box.adjusted(-3, -3, 3, 3), inner = box.adjusted(3, 3, -3, -3);
            if (near.contains(x, y) && !inner.contains(x, y))
                continue; // the box's edge, a pixel either way
            ++all;
            const bool dark = qGray(page.pixel(x, y)) < 128;
            off += dark != inner.contains(x, y);
        }
    EXPECT_LE(double(off) / double(all), 0.005) << off << " of " << all << " pixels off";

    // A raster over the whole map: every row of the map dark, the bands meeting without a white row.
    raster->Extent = TDRect{c.X - 200, c.Y - 200, c.X + 200, c.Y + 200};
    ASSERT_TRUE(wiz->TiskVseho());
    const QImage full = Page(1, Caps.OLeft, Caps.OTop, px(120), px(map->YOfset + map->YHeight));
    ASSERT_FALSE(full.isNull());
    for (int y = px(map->YOfset) + 2; y < px(map->YOfset + map->YHeight) - 2; ++y)
        for (const int x : {px(20), px(60), px(100)})
            ASSERT_LT(qGray(full.pixel(x, y)), 128) << "a white row at " << y;

    owner.Captions.clear();
    owner.Messages.clear();
    raster->Failures = 1;
    ASSERT_TRUE(wiz->TiskVseho());
    EXPECT_EQ(owner.Messages, std::vector<std::string>{"Chyba: DrawMF(LPr, Prn_Rastr)"});
    EXPECT_EQ(bands().size(), 6u) << "the other bands print";
    wiz->ClearLogPages(); // the pages hold the layer
}

// A printer's job puts the sheet aside as it prints: at each band's caption the spool in the user's cache
// holds more than at the one before, and nothing is left when the print is over; the PDF file printer's job
// puts nothing aside. A cache that cannot be made stops the printer's job with the reason: no PDF, the page
// as it was.
TEST_F(PrnWizPdf, TheSheetIsPutAsideBandByBand) {
    namespace fs = std::filesystem;
    const fs::path cache = Temp.Dir("spool");
    std::optional<test::TEnvironmentScope> folder(std::in_place, "XDG_CACHE_HOME", cache.string());
    const TDPoint c{1000, 2000};
    const auto px = [](double mm) { return int(std::lround(mm * 600 / 25.4)); };
    for (const bool spools : {false, true}) {
        SCOPED_TRACE(spools ? "a printer's job" : "the PDF file printer's");
        if (spools)
            Spooling();
        wiz->CreateNewPage();
        auto raster = CreateDS<TFailingRaster>(broker.get(), platform::clBlack,
                                               TDRect{c.X - 200, c.Y - 200, c.X + 200, c.Y + 200});
        TLogPg* map = wiz->CreateNewPage();
        map->XOfset = 10, map->YOfset = 10, map->XWidth = 100;
        map->SetAvailH(100);
        std::vector<int64_t> spool;
        SpoolAtBands(cache, spool);
        wiz->GDPrinter->StripHeight = px(20) + 1; // five bands
        ASSERT_TRUE(wiz->TiskVseho());
        owner.OnCaption = {};
        ASSERT_EQ(spool.size(), 5u);
        for (size_t i = 1; i < spool.size(); ++i) {
            if (spools) {
                EXPECT_GT(spool[i], spool[i - 1]) << "band " << i << " put aside before band " << i + 1;
            } else {
                EXPECT_EQ(spool[i], 0) << "band " << i;
            }
        }
        EXPECT_TRUE(test::FilesUnder(cache.string()).empty()) << "nothing left";
        if (!spools) {
            wiz->ClearLogPages(); // before its layer goes
            continue;
        }

        const fs::path file = cache / "not_a_folder";
        std::ofstream(file) << "x";
        folder.emplace("XDG_CACHE_HOME", (file / "cache").string());
        Pdf->SetTempFolder((file / "tmp").string()); // neither can take the spool
        std::remove(File.c_str());
        const double y0 = map->YOfset, h0 = map->YHeight;
        const T2DTransf sub = map->SubView;
        try {
            wiz->TiskVseho();
            ADD_FAILURE() << "printed";
        } catch (const platform::EPrintError& e) {
            EXPECT_NE(std::string(e.what()).find((file / "cache").string()), std::string::npos) << e.what();
        }
        EXPECT_FALSE(std::ifstream(File).good()) << "no PDF";
        EXPECT_DOUBLE_EQ(map->YOfset, y0);
        EXPECT_DOUBLE_EQ(map->YHeight, h0);
        EXPECT_EQ(std::memcmp(&map->SubView, &sub, sizeof sub), 0);
        folder.reset();
        wiz->ClearLogPages(); // before its layer goes
    }
}

// A band goes to a printer's job as its pixels (the spool grows by all of them, though the raster is of one
// colour) only where a raster drew into it: a map page whose layers draw no raster gives the job no band,
// and a raster in the middle of the map only its band.
TEST_F(PrnWizPdf, ABandGoesToTheJobAsItsPixelsOnlyWhereARasterDrew) {
    namespace fs = std::filesystem;
    Spooling();
    const fs::path cache = Temp.Dir("spool");
    const test::TEnvironmentScope folder("XDG_CACHE_HOME", cache.string());
    const auto px = [](double mm) { return int64_t(std::lround(mm * 600 / 25.4)); };
    const TDPoint c{1000, 2000};
    struct Case {
        const char* what;
        double half;              // the raster's half side about the map's centre, m (= mm at 1:1000); 0 none
        std::vector<bool> placed; // the first four of the five bands
    };
    for (const Case& k : {Case{"no raster", 0, {false, false, false, false}},
                          Case{"over the map", 200, {true, true, true, true}},
                          Case{"in the middle band", 5, {false, false, true, false}}}) {
        SCOPED_TRACE(k.what);
        wiz->ClearLogPages();
        wiz->CreateNewPage();
        std::unique_ptr<TFailingRaster> raster;
        if (k.half > 0)
            raster = CreateDS<TFailingRaster>(broker.get(), platform::clBlack,
                                              TDRect{c.X - k.half, c.Y - k.half, c.X + k.half, c.Y + k.half});
        TLogPg* map = wiz->CreateNewPage(); // the view's layers: the vector one, and the raster when made
        map->XOfset = 10, map->YOfset = 10, map->XWidth = 100;
        map->SetAvailH(100);
        std::vector<int64_t> spool;
        SpoolAtBands(cache, spool);
        wiz->GDPrinter->StripHeight = int32_t(px(20)) + 1; // five bands of 20 mm
        ASSERT_TRUE(wiz->TiskVseho());
        owner.OnCaption = {};
        ASSERT_EQ(spool.size(), 5u);
        const int64_t pixels = px(100) * px(20) * 4;
        for (size_t i = 0; i < k.placed.size(); ++i) {
            const int64_t grown = spool[i + 1] - spool[i];
            if (k.placed[i])
                EXPECT_GE(grown, pixels) << "band " << i + 1;
            else
                EXPECT_LT(grown, pixels / 100) << "band " << i + 1;
        }
        wiz->ClearLogPages(); // before its layer goes
    }
}

// Bands of B = 50 mm: a map 250 mm high prints five, 260 mm six with the last 10 mm high; bands of 26 mm
// (614.17 pixels each) ten. Strips of raster 2 mm high lying across every band edge print whole on both sides
// of it (a band window moved by a wrong step cuts or shifts them), and under a raster larger than the map
// every row of the map is dark down to its bottom edge and the row below it white, however high the last
// band is.
TEST_F(PrnWizPdf, BandsMeetAtTheirEdges) {
    wiz->CreateNewPage();
    const TDPoint c{1000, 2000};
    // The world's step for a millimetre down the page (1:1000: a metre).
    const TDPoint o = TransformDP(view->CanToWorld, {0, 0}), d = TransformDP(view->CanToWorld, {0, 1});
    const bool alongX = std::abs(d.X - o.X) > std::abs(d.Y - o.Y);
    const double down = (alongX ? d.X - o.X : d.Y - o.Y) > 0 ? 1 : -1;
    // A strip across the page, 2 mm high about the millimetre at from the map's middle.
    const auto strip = [&](double at) {
        const double m = (alongX ? c.X : c.Y) + down * at;
        return alongX ? TDRect{m - 1, c.Y - 200, m + 1, c.Y + 200}
                      : TDRect{c.X - 200, m - 1, c.X + 200, m + 1};
    };
    const auto px = [](double mm) { return int(std::lround(mm * 600 / 25.4)); };
    struct Case {
        double B, H;
        int bands;
    };
    for (const Case k : {Case{50, 250, 5}, Case{50, 260, 6}, Case{26, 260, 10}}) {
        SCOPED_TRACE(std::to_string(k.B) + " " + std::to_string(k.H));
        std::vector<std::unique_ptr<TFailingRaster>> strips;
        for (int e = 1; e < k.bands; ++e)
            strips.push_back(
                CreateDS<TFailingRaster>(broker.get(), platform::clBlack, strip(k.B * e - k.H / 2)));
        TLogPg* map = wiz->CreateNewPage();
        map->XOfset = 10, map->YOfset = 10, map->XWidth = 100;
        map->SetAvailH(k.H);
        ASSERT_DOUBLE_EQ(map->YHeight, k.H);
        wiz->GDPrinter->StripHeight = px(k.B) + 1; // just over B mm
        owner.Captions.clear();
        ASSERT_TRUE(wiz->TiskVseho());
        EXPECT_EQ(std::count_if(owner.Captions.begin(), owner.Captions.end(),
                                [&](const std::string& t) {
                                    return t.rfind("Tisk rastru: ", 0) == 0 &&
                                           t.find("/" + std::to_string(k.bands) + " pás") !=
                                               std::string::npos;
                                }),
                  k.bands);
        const QImage page = Page(1, Caps.OLeft, Caps.OTop, px(120), px(10 + k.H + 10));
        ASSERT_FALSE(page.isNull());
        const auto dark = [&](double mm) {
            int n = 0;
            for (const int x : {px(20), px(60), px(100)})
                n += qGray(page.pixel(x, px(10 + mm))) < 128;
            return n;
        };
        for (int e = 1; e < k.bands; ++e) {
            SCOPED_TRACE(e);
            EXPECT_EQ(dark(k.B * e - 0.6), 3) << "above the edge";
            EXPECT_EQ(dark(k.B * e + 0.6), 3) << "below the edge";
            EXPECT_EQ(dark(k.B * e - 1.5), 0);
            EXPECT_EQ(dark(k.B * e + 1.5), 0);
        }
        wiz->PagesList.pop_back(); // before its layers go
        strips.clear();

        // A raster over everything: dark to the map's bottom edge, nothing below it.
        auto all = CreateDS<TFailingRaster>(broker.get(), platform::clBlack,
                                            TDRect{c.X - 500, c.Y - 500, c.X + 500, c.Y + 500});
        map = wiz->CreateNewPage();
        map->XOfset = 10, map->YOfset = 10, map->XWidth = 100;
        map->SetAvailH(k.H);
        wiz->GDPrinter->StripHeight = px(k.B) + 1;
        ASSERT_TRUE(wiz->TiskVseho());
        const QImage full = Page(1, Caps.OLeft, Caps.OTop, px(120), px(10 + k.H + 10));
        ASSERT_FALSE(full.isNull());
        int white = 0;
        for (int y = px(10); y < px(10 + k.H); ++y)
            white += qGray(full.pixel(px(60), y)) >= 128;
        EXPECT_EQ(white, 0) << "rows of the map left white";
        // The map picture's clip is one pixel wider than the map, so its raster reaches one row past the
        // edge.
        EXPECT_GT(qGray(full.pixel(px(60), px(10 + k.H) + 1)), 128) << "the second row below the map";
        wiz->PagesList.pop_back();
    }
}

// On tiles a sheet renders only the bands that lie on it: a map across the border of two sheets draws its
// raster about once per band (three on each sheet, one of them on both), not once per band and sheet.
TEST_F(PrnWizPdf, ATileRendersOnlyTheBandsOnItsSheet) {
    wiz->CreateNewPage();
    wiz->FractPrint = true;
    wiz->RowA4 = 2, wiz->ColA4 = 1, wiz->Overlap = 10;
    const TDPoint c{1000, 2000};
    auto raster = CreateDS<TFailingRaster>(broker.get(), platform::clBlack,
                                           TDRect{c.X - 200, c.Y - 200, c.X + 200, c.Y + 200});
    TLogPg* map = wiz->CreateNewPage();
    map->XOfset = 10, map->YOfset = Caps.Vsize - 50, map->XWidth = 100;
    map->SetAvailH(100); // 50 mm on each sheet
    map->YOfset = Caps.Vsize - 50;
    wiz->GDPrinter->StripHeight = int(std::lround(20 * 600 / 25.4)) + 1; // five bands
    owner.Captions.clear();
    ASSERT_TRUE(wiz->TiskVseho());
    EXPECT_GE(raster->Draws, 5);
    EXPECT_LE(raster->Draws, 7) << "the bands off a sheet are left out (8 with them)";
    wiz->ClearLogPages(); // before its layer goes
}

// The paper page's footing prints at the page's bottom, a table heading and a table footing stretched by
// the page's width over the output page's (q), a plain one at its own size; a second row of tiles takes
// the composition one sheet height less the overlap up.
TEST_F(PrnWizPdf, FootingsTablesAndTheSecondRowOfTiles) {
    const auto px = [](double mm) { return int(std::lround(mm * 600 / 25.4)); };
    struct Case {
        const char* name;
        bool table;
        double width; // of the paper page, mm
    };
    const double w = wiz->OutPa().HSize;
    for (const Case k :
         {Case{"plain at half width", false, w / 2}, Case{"table at half width", true, w / 2}}) {
        SCOPED_TRACE(k.name);
        wiz->ClearLogPages();
        TLogPg* paper = wiz->CreateNewPage();
        paper->XOfset = 0, paper->YOfset = 0, paper->XWidth = k.width, paper->YHeight = 200;
        paper->SetIsHeading(true), paper->SetIsFooting(true);
        paper->SetHeadIsTable(k.table), paper->SetFootIsTable(k.table);
        paper->HeadingHeight = paper->FootingHeight = 10;
        paper->MFzah = Black(40, 10);
        paper->MFzap = Black(40, 10);
        ASSERT_TRUE(wiz->TiskVseho());
        const double q = k.table ? k.width / wiz->OutPa().HSize : 1;
        const QImage s = Page(1, Caps.OLeft, Caps.OTop, px(100), px(200));
        ASSERT_FALSE(s.isNull());
        const auto dark = [&](double x, double y) { return qGray(s.pixel(px(x), px(y))) < 128; };
        EXPECT_TRUE(dark(40 * q - 1, 10 * q - 1)) << "the heading's far corner";
        EXPECT_FALSE(dark(40 * q + 1, 5 * q)) << "right of the heading";
        EXPECT_FALSE(dark(20 * q, 10 * q + 1)) << "below the heading";
        const double foot = 200 - 10; // the footing's top, mm
        EXPECT_TRUE(dark(1, foot + 1)) << "the footing";
        EXPECT_TRUE(dark(40 * q - 1, foot + 10 * q - 1)) << "the footing's far corner";
        EXPECT_FALSE(dark(40 * q + 1, foot + 1)) << "right of the footing";
        EXPECT_FALSE(dark(20 * q, foot - 1)) << "above the footing";
    }

    wiz->ClearLogPages();
    wiz->CreateNewPage();
    wiz->FractPrint = true;
    wiz->RowA4 = 2, wiz->ColA4 = 1, wiz->Overlap = 10;
    const double stepY = Caps.Vsize - 10;
    Field(20, stepY + 30, 10, 10); // on the second row's sheet only
    ASSERT_TRUE(wiz->TiskVseho());
    const QImage one = Page(1, Caps.OLeft, Caps.OTop, px(60), px(60));
    const QImage two = Page(2, Caps.OLeft, Caps.OTop, px(60), px(60));
    ASSERT_FALSE(one.isNull() || two.isNull());
    EXPECT_LT(qGray(two.pixel(px(25), px(35))), 128) << "one sheet height less the overlap up";
    EXPECT_GT(qGray(two.pixel(px(25), px(28))), 128);
    EXPECT_GT(qGray(two.pixel(px(25), px(42))), 128);
    EXPECT_GT(qGray(one.pixel(px(25), px(35))), 128) << "not on the first row's sheet";
}

// The composition painted on the boxes at zoom 1 (96 pixels an inch): on the paper panel a page whose window
// was never placed says "Umísti" / "výřez" in its middle (not once placed); on the preview box a transparent
// text field darkens what lies under it where an opaque one covers it.
TEST_F(PrnWiz, ThePanelAndThePreviewBoxShowTheCompositionTheirWay) {
    wiz->CreateNewPage();
    TLogPg* map = wiz->CreateNewPage();
    map->XOfset = 10, map->YOfset = 10, map->XWidth = 80, map->YHeight = 60;
    wiz->SetActPgNum(1);
    const double s = 96 / 25.4;
    const auto inkIn = [](const QImage& img, const QRect& r) {
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                if (qGray(img.pixel(x, y)) < 128)
                    return true;
        return false;
    };
    const QRect middle(int(50 * s) - 30, int(40 * s) - 20, 60, 30);
    for (const bool placed : {false, true}) {
        map->SetIsLoc(placed);
        QImage panel(int(210 * s), int(297 * s), QImage::Format_RGB32);
        panel.fill(Qt::white);
        {
            QPainter p(&panel);
            EXPECT_EQ(wiz->DrawPreView(p, TPreviewBox::PaperPanel, 1), "");
        }
        EXPECT_EQ(inkIn(panel, middle), !placed) << (placed ? "placed" : "never placed");
    }

    // A field whose picture is black on its left half, over a grey page.
    TTextPg* field = wiz->CreateNewTxPage();
    field->XOfset = 100, field->YOfset = 100, field->XWidth = 20, field->YHeight = 10, field->ofs = 0;
    field->MFtext = platform::TPictureDevice::Record(20, 10, 96, [](platform::TCanvas& c) {
        c.Brush = {platform::clBlack, platform::bsSolid};
        c.FillRect({0, 0, 38, 38});
    });
    for (const bool transparent : {true, false}) {
        field->SetIsTransp(transparent);
        QImage box(int(210 * s), int(297 * s), QImage::Format_RGB32);
        box.fill(QColor(128, 128, 128));
        {
            QPainter p(&box);
            EXPECT_EQ(wiz->DrawPreView(p, TPreviewBox::PreviewBox, 1), "");
        }
        const int y = int(105 * s);
        EXPECT_LT(qGray(box.pixel(int(102 * s), y)), 40) << "the field's dark part";
        EXPECT_EQ(qGray(box.pixel(int(117 * s), y)), transparent ? 128 : 255)
            << (transparent ? "the page shows through" : "covered");
    }
    wiz->ClearTextPages();
    wiz->ClearLogPages();
}

// A map page whose picture comes out empty (a map area of no width) is told to the owner as the sheet prints.
TEST_F(PrnWizPdf, AnEmptyMapPictureIsToldAsItPrints) {
    wiz->CreateNewPage();
    auto box = CreateDS<TBoxSource>(broker.get(), TDRect{999, 1999, 1001, 2001});
    TLogPg* map = wiz->CreateNewPage();
    map->XOfset = 10, map->YOfset = 10, map->XWidth = 0, map->YHeight = 40;
    wiz->GDPrinter->StripHeight = int(std::lround(10 * 600 / 25.4)) + 1; // four bands of 10 mm
    owner.Messages.clear();
    ASSERT_TRUE(wiz->TiskVseho());
    // Told for each band and once more for the vectors.
    EXPECT_EQ(owner.Messages, std::vector<std::string>(5, "Velikost stripu: 0.000 MByte"));
    wiz->ClearLogPages();
}

// A preview painting that fails (a layer of the map page cannot be drawn) or gives an empty map picture (a
// map area of no width) says why once the paint is over, and not again at every paint.
TEST_F(PrnWiz, AFailedPreviewPaintingIsReportedAfterThePaint) {
    wiz->CreateNewPage();
    auto box = CreateDS<TBoxSource>(broker.get(), TDRect{999, 1999, 1001, 2001});
    TLogPg* page = wiz->CreateNewPage();
    struct Case {
        bool fails;
        double width;
        const char* said;
    };
    for (const Case c :
         {Case{true, page->XWidth, "drawing failed"}, Case{false, 0, "Velikost stripu: 0.000 MByte"}}) {
        SCOPED_TRACE(c.said);
        box->Fails = c.fails;
        page->XWidth = c.width;
        owner.Messages.clear();
        std::vector<std::string> messages;
        TFPrnNahled w;
        w.Message = [&](const std::string& m) { messages.push_back(m); };
        w.Own = wiz.get();
        w.show();
        ASSERT_NO_THROW(w.pbPreView->grab());
        EXPECT_TRUE(messages.empty()) << "not inside the paint";
        QCoreApplication::processEvents();
        EXPECT_EQ(messages, std::vector<std::string>{c.said});
        w.pbPreView->grab();
        QCoreApplication::processEvents();
        EXPECT_EQ(messages.size(), 1u) << "not again at the next paint";
        EXPECT_TRUE(owner.Messages.empty()) << "nothing asked of the owner from the paint";
    }
    wiz->ClearLogPages();
}

// A transparent map page of a raster over an opaque page of a dark layer: the raster's bands leave the dark
// page where the raster has nothing.
TEST_F(PrnWizPdf, ATransparentRasterPageLeavesThePageUnderIt) {
    wiz->CreateNewPage();
    const TDPoint c{1000, 2000};
    auto dark = CreateDS<TBoxSource>(broker.get(), TDRect{c.X - 30, c.Y - 30, c.X + 30, c.Y + 30});
    auto raster =
        CreateDS<TFailingRaster>(broker.get(), platform::clBlack, TDRect{c.X - 5, c.Y - 5, c.X + 5, c.Y + 5});
    TLogPg* under = wiz->CreateNewPage();
    TLogPg* over = wiz->CreateNewPage();
    for (TLogPg* p : {under, over}) {
        p->XOfset = 10, p->YOfset = 10, p->XWidth = 80, p->YHeight = 80;
        p->SubView = under->SubView;
    }
    under->SetIsTransp(false);
    over->SetIsTransp(true);
    std::erase_if(under->VParams, [&](const auto& v) { return v->GDS == raster.get(); });
    std::erase_if(over->VParams, [&](const auto& v) { return v->GDS == dark.get(); });
    ASSERT_TRUE(wiz->TiskVseho());
    const auto px = [](double mm) { return int(std::lround(mm * 600 / 25.4)); };
    const QImage s = Page(1, Caps.OLeft, Caps.OTop, px(100), px(100));
    ASSERT_FALSE(s.isNull());
    EXPECT_LT(qGray(s.pixel(px(50), px(50))), 128) << "the raster";
    EXPECT_LT(qGray(s.pixel(px(50) + px(15), px(50))), 128) << "the dark page under the raster's white";
    EXPECT_GT(qGray(s.pixel(px(50) + px(35), px(50))), 200) << "beside both";
    wiz->ClearLogPages();
}

} // namespace
} // namespace tarvo
