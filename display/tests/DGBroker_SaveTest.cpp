/*
 * Checks how the broker writes its sources and views to an ini file, and how a saved record is put
 * back into a view. The fixture builds sources and views on fakes and decides which views count as
 * map windows; StatToIniFile then writes the source names, one binary record per saved view, and
 * that view's source records and level bytes as hexadecimal text. The expected texts are built
 * here byte by byte, independently of the code that writes them. The last test goes the other way,
 * from a record into a view and back.
 */
#include "display/DGBroker_Save.h"
#include "display/DgContext.h"

#include "display/DGBroker.h"
#include "display/DGBroker_View.h"
#include "display/tests/DisplayFakes.h"
#include "foundation/DLibType.h"
#include "foundation/DSysUtil_Text.h" // HexToBuf
#include "platform/IniFile.h"
#include "platform/Messages.h"
#include "platform/Screen.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace tarvo {
namespace {

using namespace platform;
using test::TFakeControl;
using test::TFakePlacedWindow;
using test::TFakeSource;
using test::TFakeView;

// The test's own writer of the hexadecimal texts: the low nibble of each byte first.
class THexBuilder {
public:
    // Copies the value's bytes as they lie in memory, so the type passed in decides how many are
    // written. Callers cast to the width of the field; a plain 3 where two bytes are due would
    // shift all that follows.
    template <class T> THexBuilder& Put(const T& v) {
        const auto* b = reinterpret_cast<const unsigned char*>(&v);
        for (size_t i = 0; i < sizeof v; ++i)
            Bytes.push_back(b[i]);
        return *this;
    }
    std::string Text() const {
        static const char d[] = "0123456789ABCDEF";
        std::string s;
        for (unsigned char c : Bytes) {
            // The byte 0xA1 becomes "1A": first the low four bits, then the high ones.
            s += d[c & 15];
            s += d[c >> 4];
        }
        return s;
    }
    std::vector<unsigned char> Bytes;
};

// Each record is 4 + 4 * 2 + 4 + 4 = 20 bytes, or 40 digits. The last three numbers are the index
// of the source's name in the saved list, the offset of its levels in the view's level bytes, and
// their length.
std::string GdsRecHex(std::initializer_list<std::array<int64_t, 7>> recs) {
    THexBuilder h;
    for (const auto& r : recs)
        h.Put(uint32_t(r[0]))
            .Put(uint16_t(r[1]))
            .Put(uint16_t(r[2]))
            .Put(uint16_t(r[3]))
            .Put(uint16_t(r[4]))
            .Put(int32_t(r[5]))
            .Put(int32_t(r[6]));
    return h.Text();
}

class SaveTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::StartBroker();
        broker = std::make_unique<TGDBroker>();
        // A view counts as a map window when it has an entry in mapWindows, whatever the entry's
        // value. All such views share one window object.
        Disp().MapWindowOf = [this](const TGDView& v) -> TPlacementTarget* {
            return mapWindows.count(&v) ? &window : nullptr;
        };
    }
    void TearDown() override {
        // Views and sources go before the broker they were registered with. The controls are left
        // to the fixture's own destruction, so they outlive the views that point to them.
        views.clear();
        sources.clear();
        broker.reset();
        MessageBus().Reset();
    }
    TFakeSource& Source(const std::string& type, const std::string& name, bool writable = false) {
        sources.push_back(CreateDS<TFakeSource>(broker.get(), type));
        TFakeSource& s = *sources.back();
        s.SetSourceName(name);
        s.SetGds_RO(!writable);
        return s;
    }
    TFakeView& View(const std::string& name, bool map) {
        // The control is created first, because the view is built on a raw pointer to it.
        controls.push_back(std::make_unique<TFakeControl>());
        views.push_back(std::make_unique<TFakeView>(controls.back().get()));
        TFakeView& v = *views.back();
        v.ViewName = name;
        broker->AddGDV(&v);
        if (map)
            mapWindows[&v] = true;
        return v;
    }

    TFakePlacedWindow window;
    std::map<const TGDView*, bool> mapWindows;
    std::unique_ptr<TGDBroker> broker;
    std::vector<std::unique_ptr<TFakeSource>> sources;
    std::vector<std::unique_ptr<TFakeControl>> controls;
    std::vector<std::unique_ptr<TFakeView>> views;
    TMemIniFile ini{""};
};

// Six sources give four saved names, since the nameless one and the flagged one are skipped. The
// writable source gets " -e" after its name. The names of a and a2 differ just in case, so both
// stay in the list, but both view records refer to index 2.
TEST_F(SaveTest, SourcesViewsAndTheirRecords) {
    TFakeSource& a = Source("Qyd", "C:\\data\\a.qyd", true);
    Source("Qyd", ""); // a scratch layer
    TFakeSource& b = Source("Bitmap", "b.tif");
    TFakeSource& a2 = Source("Qyd", "C:\\DATA\\A.QYD"); // the same file for the views
    Source("Qyd", "hidden.qyd").DSFlag |= 0x0004;       // not saved
    Source("Pom Edit", "pom");                          // saved, but never in a view record
    // Placement sections with no view of that name: the save has to remove W7 and leave W300
    // alone.
    ini.WriteString("W7", "Flags", "1");
    ini.WriteString("W300", "Flags", "1");

    TFakeView& w1 = View("W1", true);
    View("Lupa", true);
    View("dialog", false);
    w1.FRotation = 0.5;
    w1.FQScale = 0.001;
    w1.PresentPoint = {100, 50};
    w1.WorldToCan = {1, 2, 3, 4, 5, 6};
    w1.VFlag = 0x1234;
    w1.VFlag1 = 0x21;
    w1.IsBlackAndWhite = true;
    w1.ForceScale = true;
    w1.FRoundScale = false;
    // LvlD receives a plain pointer to this array, so the array has to live until the file is
    // written.
    uint8_t levels[3] = {0xA1, 0xB2, 0xC3};
    w1.Param(&b)->LvlD = levels;
    w1.Param(&b)->LvlLen = 3;
    w1.Param(&a)->Vaha_ = 0x01020304;
    w1.Param(&a2)->Stat = 0x28;

    broker->StatToIniFile(&ini);
    // All checks come after this call, so they also show that a null file leaves the earlier
    // result as it was.
    broker->StatToIniFile(nullptr); // nothing without a file

    EXPECT_EQ(ini.ReadSectionValues("GDB_GDS"),
              (std::vector<std::string>{"COUNT=4", "Data_0=C:\\data\\a.qyd -e", "Data_1=b.tif",
                                        "Data_2=C:\\DATA\\A.QYD", "Data_3=pom"}));
    EXPECT_EQ(ini.ReadInteger("GDB_GDV", "COUNT", -1), 1) << "the magnifier and the dialog view are left out";
    EXPECT_FALSE(ini.SectionExists("W7"));
    EXPECT_TRUE(ini.SectionExists("W300"));
    EXPECT_TRUE(ini.ValueExists("W1", "Flags")) << "the window's placement";

    // The sizes add up to the 96 bytes checked below: ten doubles make 80, two 32-bit counts 8,
    // two 16-bit flag words 4 and four single bytes 4. The two threes are the number of source
    // records and the number of level bytes.
    THexBuilder rec;
    rec.Put(0.5).Put(0.001).Put(100.0).Put(50.0);
    for (double d : {1, 2, 3, 4, 5, 6})
        rec.Put(d);
    rec.Put(int32_t(3)).Put(int32_t(3)).Put(uint16_t(0x1234)).Put(uint16_t(0x21));
    rec.Put(uint8_t(1)).Put(uint8_t(1)).Put(uint8_t(0)).Put(uint8_t(0));
    ASSERT_EQ(rec.Bytes.size(), 96u);
    EXPECT_EQ(ini.ReadString("GDB_GDV", "ViewSaveRec_0", ""), rec.Text());
    const uint16_t stat = w1.Param(&a)->Stat, bw1 = w1.Param(&b)->Vaha_1;
    // a and a2 both go to the later of the two names; the nameless source is absent.
    EXPECT_EQ(ini.ReadString("GDB_GDV", "ViewGdsRec_0", ""),
              GdsRecHex({{0x01020304, w1.Param(&a)->Vaha_1, w1.Param(&a)->Vaha2, stat, 2, 0, 0},
                         {0, bw1, w1.Param(&b)->Vaha2, w1.Param(&b)->Stat, 1, 0, 3},
                         {0, w1.Param(&a2)->Vaha_1, w1.Param(&a2)->Vaha2, 0x28, 2, 3, 0}}));
    EXPECT_EQ(ini.ReadString("GDB_GDV", "ViewGdsLvl_0", ""), "1A2B3C");
}

// The cut is made at the first source that does not fit. The 10 bytes of c are small, yet c is
// dropped as well, because it comes after b; the counts in the record must match what was really
// written.
TEST_F(SaveTest, AViewKeepsWhatFitsOneRecordText) {
    TFakeSource& a = Source("Qyd", "a.qyd");
    TFakeSource& b = Source("Qyd", "b.qyd");
    TFakeSource& c = Source("Qyd", "c.qyd");
    TFakeView& w = View("W0", true);
    std::vector<uint8_t> big(40000, 7), small(10, 8);
    w.Param(&a)->LvlD = big.data();
    w.Param(&a)->LvlLen = 40000;
    w.Param(&b)->LvlD = big.data();
    w.Param(&b)->LvlLen = 40000; // does not fit: it and all after it are left out
    w.Param(&c)->LvlD = small.data();
    w.Param(&c)->LvlLen = 10;
    broker->StatToIniFile(&ini);
    TViewSaveRecEx r;
    // Reads the text back through the program's own decoder, so the counts can be checked as
    // fields.
    HexToBuf(ini.ReadString("GDB_GDV", "ViewSaveRec_0", ""), &r, sizeof r);
    EXPECT_EQ(int32_t{r.nGds}, 1);
    EXPECT_EQ(int32_t{r.LenLvlD}, 40000);
    EXPECT_EQ(ini.ReadString("GDB_GDV", "ViewGdsRec_0", "").size(), 40u);
    // Two digits per byte: 40000 level bytes give 80000 characters.
    EXPECT_EQ(ini.ReadString("GDB_GDV", "ViewGdsLvl_0", "").size(), 80000u);
}

TEST_F(SaveTest, RestoringAViewAppliesTheRecordAndRedraws) {
    TFakeView& v = View("W0", true);
    TViewSaveRecEx r;
    r.FRotation = 0.25;
    r.FQScale = 0.002;
    r.PresentPoint = {100, 50};
    r.WorldToCan = {100, 0, -500, 50, 500, 0};
    r.VFlag = 0x00FF;
    r.VFlag1 = 0x10;
    r.IsBlackAndWhite = 1;
    r.ForceScale = 1;
    r.FRoundScale = 1;
    r.CerneOkno = 1;
    // Creating the view may already have invalidated it, so the test looks for an increase and not
    // for a fixed count.
    const int before = v.Invalidated;
    v.RestoreFromSaveEx(r);
    EXPECT_EQ(v.FRotation, 0.25);
    EXPECT_EQ(v.FQScale, 0.002);
    EXPECT_EQ(v.WorldToCan.A12, -500);
    EXPECT_EQ(v.VFlag, 0x00FF);
    EXPECT_EQ(v.VFlag1, 0x10);
    EXPECT_TRUE(v.IsBlackAndWhite && v.ForceScale && v.FRoundScale && v.FCerneOkno);
    // Solving the transform for world X gives (y - 50) / 500, so A11 is 0 and A12 is 0.002.
    // Testing the sum works for a turned view, where A11 alone would be zero.
    EXPECT_NE(v.CanToWorld.A11 + v.CanToWorld.A12, 0) << "the limits are recomputed";
    EXPECT_GT(v.Invalidated, before);
    const TViewSaveRecEx back = ViewSaveRec(v);
    // The comparison by bytes also covers the fields not tested one by one, such as PresentPoint,
    // and demands the very same doubles, so restoring must not round or recompute them.
    EXPECT_EQ(std::memcmp(&back, &r, sizeof r), 0) << "saved as it was restored";
}

} // namespace
} // namespace tarvo
