/*
 * Saves a theme to disk and loads it again, feeds hand-built streams to the loader, and checks how
 * a value finds its class and how new layers get their colours. Item makes the table entries that
 * the tests append or compare. The theme objects are local, but automatic colours follow shared
 * state that must be reset first.
 */
#include "export/shp/EsriFea.h"

#include "foundation/DMemRec.h"
#include "foundation/DStream.h"
#include "foundation/tests/TestFolders.h"
#include "platform/Exception.h"
#include "platform/testsupport/TestFiles.h" // ReadTestFile

#include <gtest/gtest.h>

#include <cstring>

namespace tarvo {
namespace {

// The text goes in as a length byte and bare characters, without a closing zero, so value must fit
// both Text and an 8-bit length.
TCoverItem Item(int32_t cid, const char* value, uint8_t colour) {
    TCoverItem i;
    i.Cid = cid;
    i.Value.Len = uint8_t(std::strlen(value));
    std::memcpy(i.Value.Text, value, i.Value.Len);
    i.Dh.BruC = colour;
    return i;
}

TEST(EsriFeaTest, SavedAndReadBack) {
    test::TTestDir dir;
    const std::string shp = dir.Path + "/parc.shp";
    TEsriFeatObj f(5);
    f.cvr.RenderTyp = 1;
    f.cvr.FDh.PenC = 9;
    // Appended as B, A; the second entry read back must still have colour 3, so the table keeps
    // the order of appending and not that of CompID.
    for (const TCoverItem& i : {Item(7, "B", 2), Item(7, "A", 3)})
        f.mDh().AppendRecord(&i);
    f.SaveToFile(shp);
    EXPECT_FALSE(f.Ulozit);
    const std::string bytes = test::ReadTestFile(dir.Path + "/parc.SHINI");
    // Signature, the record, the table's block (its head of four 32-bit values and two entries), labels,
    // extended.
    EXPECT_EQ(bytes.size(), 4 + 77 + (16 + 2 * 26) + 60 + 754u);
    int32_t sig;
    std::memcpy(&sig, bytes.data(), 4);
    EXPECT_EQ(sig, 0x0B00BC1A);

    TEsriFeatObj g(5);
    g.LoadFromFile(shp);
    EXPECT_FALSE(g.Ulozit);
    EXPECT_EQ(g.cvr.RenderTyp, 1);
    EXPECT_EQ(g.cvr.FDh, f.cvr.FDh);
    ASSERT_EQ(g.mDh().Count(), 2);
    TCoverItem second;
    g.mDh().ReadRec(&second, 1);
    EXPECT_EQ(second.Dh.BruC, 3);
    EXPECT_EQ(std::memcmp(&g.cvrEx, &f.cvrEx, sizeof f.cvrEx), 0);
    g.Ulozit = true;
    g.SaveToFile(dir.Path + "/again.shp");
    EXPECT_EQ(test::ReadTestFile(dir.Path + "/again.SHINI"), bytes) << "equal bytes";
    // With equal Cid the text decides, regardless of case: plain byte order would put a (97)
    // behind B (66). A higher Cid decides before the text.
    EXPECT_EQ(TEsriFeatObj::CompID(Item(7, "a", 0), Item(7, "B", 0)), -1);
    EXPECT_EQ(TEsriFeatObj::CompID(Item(8, "a", 0), Item(7, "B", 0)), 1);
}

TEST(EsriFeaTest, OlderFilesAndDamage) {
    struct Case {
        int32_t sig;
        uint8_t render;
        uint8_t renderAfter;
        bool ulozit;
    };
    for (const Case& c :
         {Case{0x0800BC1A, 0, 0, false}, Case{0x0B00BC1A, 1, 0, true}, Case{0x0B00BC1A, 3, 16, true}}) {
        TEMemoryStream m("", 0);
        TCoverRec cvr;
        cvr.RenderTyp = c.render;
        m.WriteBuffer(&c.sig, 4);
        m.WriteBuffer(&cvr, sizeof cvr);
        TCoverTxtRec t; // Verze 0: the extended defaults apply
        // The older stream ends after the cover record, so the Flag 35 and VelFix 1.5 expected
        // below are defaults set by the loader.
        if (c.sig == 0x0B00BC1A)
            m.WriteBuffer(&t, sizeof t);
        m.SetPosition(0);
        TEsriFeatObj f(1);
        f.Ulozit = false;
        f.LoadFromStream(m);
        EXPECT_EQ(f.cvr.RenderTyp, c.renderAfter) << c.render;
        EXPECT_EQ(f.Ulozit, c.ulozit || c.sig == 0x0800BC1A) << c.render;
        EXPECT_EQ(f.cvrEx.nTrid, 5);
        if (c.sig == 0x0800BC1A) {
            EXPECT_EQ(f.txtDsc.Flag, 35);
            const float vel = f.txtDsc.VelFix;
            EXPECT_EQ(vel, 1.5f);
        }
    }
    TEMemoryStream bad("", 0);
    const int32_t other = 0x0700BC1A;
    bad.WriteBuffer(&other, 4);
    bad.SetPosition(0);
    TEsriFeatObj f(1);
    try {
        f.LoadFromStream(bad);
        ADD_FAILURE();
    } catch (const platform::Exception& e) {
        EXPECT_EQ(e.Message(), "Chyba v DMUFEA");
    }
}

TEST(EsriFeaTest, ClassesAndThemeColours) {
    TEsriFeatObj f(5);
    const double bounds[] = {10, 20, 30, 40};
    std::copy(std::begin(bounds), std::end(bounds), f.cvrEx.Meze);
    // The class is the number of bounds the value has passed: 25 is beyond 10 and 20, hence 2.
    // Four bounds give classes 0 to 4.
    EXPECT_EQ(f.GradClass(25), 2);
    EXPECT_EQ(f.GradClass(5), 0);
    EXPECT_EQ(f.GradClass(100), 4);
    // The colour sequence runs on across objects, so without the reset the first layer's 32 would
    // depend on the tests run before.
    EsriFeaCtx().Reset();
    int32_t last = 0;
    for (int i = 0; i < 192; ++i) {
        TEsriFeatObj l(5);
        l.AssignThemeColour(false);
        last = l.cvr.FDh.BruC;
        if (i == 0) {
            EXPECT_EQ(last, 32);
            const TDispHdr dh = l.cvr.FDh;
            EXPECT_EQ(dh.PenC, 15);
            EXPECT_EQ(dh.BruS, 7);
        }
    }
    EXPECT_EQ(last, 31) << "the 192nd layer";
}

} // namespace
} // namespace tarvo
