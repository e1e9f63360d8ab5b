/*
 * Loads lists of drawing functions from text files, looks entries up, starts them, and applies
 * such a list to a drawing as its project. The fixture writes a drawing with one line, one
 * centroid and one point feature, against which the names in a list are resolved. Lookups by
 * caption and name rely on the list being sorted by caption, so a test that sorts otherwise has to
 * sort back. Starting a function runs through callbacks and the message bus, which the test
 * replaces with recorders.
 */
#include "store/tests/ReposFixture.h"

#include "store/DWorkObj_FastFn.h"
#include "store/tests/TestRepos.h"

using namespace tarvo;
using namespace tarvo::test;

namespace {

// An edit form that records the features it is handed. Id stays 0 until the test registers a
// receiver on the message bus and stores the number it gets.
class TToolWindow : public TReposEditForm {
public:
    void SetActIDF(uint16_t idf) override { Idf.push_back(idf); }
    platform::TReceiverId Receiver() const override { return Id; }
    std::vector<uint16_t> Idf;
    platform::TReceiverId Id = 0;
};

class FastFnTest : public ReposTest {
protected:
    void SetUp() override {
        ReposTest::SetUp();
        TFeatureRec line = Feature(1, Fea_Line, "Pa");
        // PenS 7 tells an inherited appearance from one set in the list: an entry that names no
        // pen style must read 7.
        line.dh.PenS = 7;
        R = TLyxRepos::Create(Write("f.QYD2", DrawingOf({CatalogueRecordOf({line, Feature(2, Fea_Centr, "Parcela pozem."),
                                                                            Feature(3, Fea_Point, "Bod")})})),
                              omExcl);
    }
    // List files are in the legacy code page.
    std::string ListFile(const std::string& text) {
        // Each call overwrites the same p.krl, so a list has to be read before the next one is
        // written.
        WriteBytes(Path("p.krl"), Utf8ToAnsi(text));
        return Path("p.krl");
    }
    std::unique_ptr<TLyxRepos> R;
};

// Six of these lines become entries. The values after the feature are Verze_F, PenC, PenS and
// PenW, and one that is no number, such as z, leaves the feature's own value. Line A carries 13
// values and is dropped, B with 12 is taken. Behind ^ stands the centroid's variant: ^a drops the
// line, while on the point feature ^x is ignored.
const char* const SampleList = "#$Name=P1\r\n"
                               "#$ NAME=P2\r\n"
                               ";$ NAME=P3\r\n"
                               "; a comment = without the mark\r\n"
                               "  Hranice ; Pa \r\n"
                               "Hranice dvakrát;Pa\r\n"
                               "Barevná;Pa;1;12;z;3\r\n"
                               "\r\n"
                               "jen jedno\r\n"
                               "Neznámý;Nic\r\n"
                               "A;Pa;0;1;2;3;4;5;6;7;8;9;10;11;12\r\n"
                               "B;Pa;2;1;2;3;4;5;6;7;8;9;10;11\r\n"
                               "Centroid 2;Parcela pozem.^2\r\n"
                               "Centroid a;Parcela pozem.^a\r\n"
                               "Centroid 1;Parcela pozem.^1\r\n"
                               "Bod;Bod^x;\r\n";

} // namespace

TEST_F(FastFnTest, LoadingTheListFile) {
    TSelFastFnObj list(*R);
    EXPECT_EQ(list.PrjName, "Bez jména");
    // A missing file is reported by -1 and leaves the list unloaded, without an exception.
    EXPECT_EQ(list.LoadFromKrlU1(Path("none.krl")), -1);
    EXPECT_FALSE(list.Loaded());

    ASSERT_EQ(list.LoadFromKrlU1(ListFile(SampleList)), 6);
    EXPECT_TRUE(list.Loaded());
    EXPECT_FALSE(list.Modify());
    EXPECT_EQ(list.PrjName, "P1") << "a blank before the key prevents the match";
    // By caption: B, Barevná, Bod, Centroid 1, Centroid 2, Hranice.
    const struct {
        const char* caption;
        // The file names no command; it follows from the kind of feature: 62 for the line, 85 for
        // the point, 94 for the centroid.
        uint16_t cmd, idf;
        uint8_t verzeF, verzeC, penC, penW;
        uint16_t penS;
    } rows[] = {
        {"B", 62, 1, 2, 0, 1, 3, 2},          {"Barevná", 62, 1, 1, 0, 12, 3, 7},
        {"Bod", 85, 3, 0, 0, 3, 2, 0},        {"Centroid 1", 94, 2, 0, 1, 2, 2, 0},
        {"Centroid 2", 94, 2, 0, 2, 2, 2, 0}, {"Hranice", 62, 1, 0, 0, 1, 2, 7},
    };
    for (int32_t i = 0; i < 6; ++i) {
        SCOPED_TRACE(rows[i].caption);
        const TMenuFastFnRec& e = *list.GetItemPtr(i);
        EXPECT_EQ(AnsiToUtf8(e.Caption.Str()), rows[i].caption);
        EXPECT_EQ(e.C_Fn, rows[i].cmd);
        EXPECT_EQ(e.IDF, rows[i].idf);
        EXPECT_EQ(e.Verze_F, rows[i].verzeF);
        EXPECT_EQ(e.Verze_C, rows[i].verzeC);
        EXPECT_EQ(e.dh.PenC, rows[i].penC);
        EXPECT_EQ(e.dh.PenW, rows[i].penW);
        EXPECT_EQ(e.dh.PenS, rows[i].penS);
        EXPECT_EQ(list.FindCaption(rows[i].caption), i);
    }
    EXPECT_EQ(list.GetItemPtr(6), nullptr);
    EXPECT_EQ(list.GetItemPtr(-1), nullptr);
    EXPECT_EQ(list.FindNameF("Parcela pozem.^2"), 4);
    EXPECT_EQ(list.FindCaption("Hranice dvakrát"), -1) << "the second line of one entry adds nothing";

    // Keys of variant 0 match any variant; a variant key only its own.
    TMenuFastFnRec key = *list.GetItemPtr(4);
    key.Verze_C = 0;
    EXPECT_EQ(list.FindInProjekt(key), 3);
    key.Verze_C = 2;
    EXPECT_EQ(list.FindInProjekt(key), 4);
    key.dh.PenC = 99;
    EXPECT_EQ(list.FindInProjekt(key), -1) << "another appearance";
    EXPECT_EQ(list.FindInProjektBezDH(key), 4);
    key.Verze_C = 3;
    EXPECT_EQ(list.FindInProjektBezDH(key), -1);

    // This order goes by command and then by feature, giving 62 three times, 85, and 94 twice.
    // Both text lookups fail in it, even for entries that are present, until the caption order is
    // restored.
    list.SeradCompFnFeatX();
    EXPECT_EQ(list.GetItemPtr(0)->C_Fn, 62);
    EXPECT_EQ(list.GetItemPtr(3)->C_Fn, 85);
    EXPECT_EQ(list.GetItemPtr(5)->Verze_C, 2);
    EXPECT_EQ(list.FindNameF("Pa"), -1);
    EXPECT_EQ(list.FindCaption("Bod"), -1);
    list.SeradCompFnCaption();
    EXPECT_EQ(list.FindCaption("Bod"), 2);
    EXPECT_EQ(list.FindNameF("Pa"), 5) << "the last of equal names";

    // Elements by their feature, and by their own appearance.
    TElemObj el(R.get(), Full(115));
    // The element gets the feature's appearance unchanged, which three entries share by feature
    // but only Hranice by pen values. FindFnRec0 looks at the feature alone and so takes the
    // first, FindFnRec compares the appearance too.
    ASSERT_TRUE(R->LFeaM->GetFeat(1, el.ElFeat));
    el.eh().IDF = 1;
    el.dh() = el.ElFeat.dh;
    EXPECT_EQ(list.FindFnRec0(&el), 0) << "B comes first";
    EXPECT_EQ(list.FindFnRec(&el), 5) << "Hranice has the feature's own appearance";
    EXPECT_EQ(list.FindFnRec0(nullptr), -1);
    EXPECT_EQ(list.FindFnRec(nullptr), -1);
}

TEST_F(FastFnTest, StartingAFunction) {
    TSelFastFnObj list(*R);
    ASSERT_EQ(list.LoadFromKrlU1(ListFile(SampleList)), 6);
    std::vector<platform::TMessage> toMain;
    const platform::TReceiverId main =
        platform::MessageBus().Register([&](platform::TMessage& m) { toMain.push_back(m); });
    platform::MessageBus().SetMainWindow(main);
    TToolWindow tool;
    int32_t toolMessages = 0;
    tool.Id = platform::MessageBus().Register([&](platform::TMessage& m) {
        if (m.Msg == 1276)
            ++toolMessages;
    });
    R->EditForm = &tool;

    uint16_t running = 0;
    std::vector<uint16_t> started;
    int32_t reentry = 0;
    ReposPorts().RunningCommand = [&] { return running; };
    ReposPorts().StartFn = [&](uint16_t cmd) {
        started.push_back(cmd);
        // Calls back into the list while GotoFn is still on the stack, to see that a nested start
        // returns -1 and adds no second command.
        reentry = list.GotoFn(0);
    };

    EXPECT_EQ(list.GotoFn(6), -1);
    EXPECT_EQ(list.GotoFn(-1), -1);

    // Nothing runs: the entry's command starts; a start from inside it is refused.
    EXPECT_EQ(list.GotoFn(5), -2);
    EXPECT_EQ(started, std::vector<uint16_t>{62});
    EXPECT_EQ(reentry, -1);
    EXPECT_TRUE(toMain.empty());

    // The entry's command runs: the tool window takes the feature.
    running = 62;
    EXPECT_EQ(list.GotoFn(1), 1);
    EXPECT_EQ(toolMessages, 1);
    EXPECT_EQ(tool.Idf, std::vector<uint16_t>{1});
    EXPECT_EQ(started.size(), 1u) << "not started again";
    // The tool window had its message at once, but the one to the main window is queued and
    // arrives only when the bus is pumped. It carries the whole entry as its parameter.
    platform::MessageBus().processPendingMessages();
    ASSERT_EQ(toMain.size(), 1u);
    EXPECT_EQ(toMain[0].Msg, 1277u);
    EXPECT_EQ(AnsiToUtf8(std::any_cast<TMenuFastFnRec>(toMain[0].LParam).Caption.Str()), "Barevná");

    // Another command runs: it is ended and the entry's started.
    toMain.clear();
    // Entry 2 is Bod with command 85, while 62 is running. The message to end 62 arrives without
    // pumping the queue, so it is sent directly.
    EXPECT_EQ(list.GotoFn(2), -2);
    ASSERT_FALSE(toMain.empty());
    EXPECT_EQ(toMain[0].Msg, 1332u);
    EXPECT_EQ(std::any_cast<int64_t>(toMain[0].LParam), 62);
    EXPECT_EQ(started, (std::vector<uint16_t>{62, 85}));
    // The repository belongs to the fixture and outlives this function, so it must not keep a
    // pointer to the local tool.
    R->EditForm = nullptr;
    ReposPorts().StartFn = {};
}

TEST(SelBoHr, SlotsOfTheFirstGroupComeFirst) {
    TSelBoHr t;
    TVlSelCbParC r{};
    r.nKn = 1;
    r.Kn[0].ElInd = 5;
    // Element 7 stands in an unused slot of the first group, so it must be found in the second.
    // Element 5 is in both and is reported from the first.
    r.Kn[1].ElInd = 7; // beyond the used slots
    r.nPk = 2;
    r.Pk[0].ElInd = 7;
    r.Pk[1].ElInd = 5;
    t.AppendRecord(&r);
    t.Post();
    // Starting values that no result uses, so each expected value, including the -1 for a miss,
    // must have been written by the call.
    int32_t ix = -1, typ = 9;
    EXPECT_TRUE(t.FindPcInd(0, 5, ix, typ));
    EXPECT_EQ(typ, 0);
    EXPECT_EQ(ix, 0);
    EXPECT_TRUE(t.FindPcInd(0, 7, ix, typ));
    EXPECT_EQ(typ, 1);
    EXPECT_EQ(ix, 0);
    EXPECT_FALSE(t.FindPcInd(0, 9, ix, typ));
    EXPECT_EQ(typ, -1);
    EXPECT_FALSE(t.FindPcInd(1, 5, ix, typ));
    EXPECT_EQ(typ, -1);
}

TEST_F(FastFnTest, ProjectDrawing) {
    std::vector<TBuf> recs = {CatalogueRecordOf({Feature(1, Fea_Line, "Pa"), Feature(2, Fea_Centr, "Parcela pozem."),
                                                 Feature(3, Fea_Point, "Bod")})};
    // The two lines differ only in bit 0x0008 of the flags, which marks the confirmed plan; they
    // become elements 3 and 4.
    for (uint16_t eflag : {uint16_t(0x0102), uint16_t(0x010A)}) {
        TBuf l = Line115({{0, 0, 0, 0}, {100, 0, 0, 1}});
        PutU16(l, 2, 1);
        PutU16(l, 28, eflag);
        recs.push_back(l);
    }
    auto r = TLyxRepos::Create(Write("proj.QYD2", DrawingOf(recs)), omExcl);
    r->SetProjKresName(Path("missing.krl"));
    EXPECT_FALSE(r->JeProjKresleni());
    EXPECT_EQ(r->ProjKresName(), "");

    // A list without entries leaves the project unusable.
    r->SetProjKresName(ListFile("#$Name=Prázdný\r\nNic;Neznámý\r\n"));
    EXPECT_TRUE(r->JeProjKresleni());
    TAnalFeatRecA f;
    TElemObj& line = Load(*r, 3);
    ASSERT_TRUE(r->LFeaM->GetFeat(1, line.ElFeat));
    line.GetFeatRec0(f);
    EXPECT_EQ(r->FindInProjekt(f, nullptr), -2);
    EXPECT_FALSE(r->OpravDleProjKres());
    EXPECT_EQ(r->ProjKresHdr, "");

    const std::string name = Path("projekt.krl");
    WriteBytes(name, Utf8ToAnsi("#$NAME=Projekt A\r\nHranice;Pa\r\nCentroid;Parcela pozem.\r\nBod;Bod\r\n"));
    r->SetProjKresName(name);
    EXPECT_EQ(r->ProjKresName(), name);
    TMenuFastFnRec e;
    EXPECT_EQ(r->FindInProjekt(f, &e), -1) << "the line's own appearance is not the project's";
    EXPECT_EQ(r->ProjKresHdr, "Projekt A");
    // Sorted by caption the entries are Bod, Centroid, Hranice, hence 2. The entry copied into e
    // supplies the appearance compared after the correction.
    EXPECT_EQ(r->FindInProjektBezDH(f, false, &e), 2);
    EXPECT_EQ(AnsiToUtf8(e.Caption.Str()), "Hranice");
    // Taken by value before the correction, so the later comparison is with the old state.
    const TDispHdr confirmedDh = Load(*r, 4).dh();

    EXPECT_TRUE(r->OpravDleProjKres());
    EXPECT_EQ(r->MProj().FindCaption("Hranice"), 2) << "sorted by caption again";
    EXPECT_EQ(std::memcmp(&Load(*r, 3).dh(), &e.dh, sizeof e.dh), 0);
    EXPECT_EQ(std::memcmp(&Load(*r, 4).dh(), &confirmedDh, sizeof confirmedDh), 0)
        << "a confirmed geometric plan keeps its own";
    EXPECT_FALSE(r->OpravDleProjKres()) << "nothing left to change";

    // Elements read by the cursors carry their project entry.
    r->StartObjekty(NoLimits(), true, r->St);
    int32_t inProject = 0, outside = 0;
    while (r->NextObjekt(r->St)) {
        const TElemObj& el = *r->St.ActObj;
        if (el.ElInd == 3) {
            EXPECT_EQ(el.ProjInd, 2);
            EXPECT_EQ(el.ElIdx.eid.iProj, 2);
            ++inProject;
        } else if (el.ElInd == 4) {
            EXPECT_EQ(el.ProjInd, -1);
            ++outside;
        }
    }
    // Without this sum the loop could visit neither line and still pass.
    EXPECT_EQ(inProject + outside, 2);

    // An empty name ends the project and also empties the list loaded for it.
    r->SetProjKresName("");
    EXPECT_FALSE(r->JeProjKresleni());
    EXPECT_EQ(r->MProj().Count(), 0);
}
