// Export into a new coordinate list: the record sizes of both kinds, the header's locality and extent,
// the notes' own side file, the transformation, and the new file read as a list.
#include "ExportKit.h"

#include "display/DGData_S.h"         // TGDSourceS
#include "foundation/DSysUtil_Text.h" // Rad50WordsToStr
#include "platform/Files.h"
#include "platform/Path.h"
#include "transform/pointexport/MpExport.h"

#include <filesystem>
#include <fstream>

namespace tarvo::test {
namespace {

class ExportSez : public ExportFixture {
protected:
    std::unique_ptr<TXyzObj0> Otevri(const std::string& file) {
        std::string lok;
        uint8_t orez = 0;
        return CreateSezObj(file, fmOpenRead | fmShareDenyNone, lok, orez, 0, 0, {});
    }
};

TEST_F(ExportSez, BothKindsTheirHeaderAndNotes) {
    // A source with no mark and version of its own as another program's list gives; a typed extension
    // of the other kind; a user's own files beside the target named as the export once named its
    // temporary files.
    const struct {
        const char* kind;
        bool marked;
        const char* typed;
        bool userFiles;
    } cases[] = {{"body.XYZ", true, "novy.XYZ", false},
                 {"body.XYZ2", true, "novy.XYZ2", false},
                 {"body.XYZ", false, "novy.XYZ", false},
                 {"body.XYZ2", true, "novy.XYZ", false},
                 {"body.XYZ", true, "novy.XYZ", true}};
    for (const auto& [kind, marked, typed, userFiles] : cases) {
        TBodSpec a(84, 1, 1000, 2000), b(84, 2, 1100, 2100), c(84, 3, 1200, 2200);
        b.pozn = "šachta";
        TXyzObj0& l = MakeList({a, b, c}, kind);
        if (!marked)
            l.XYZData()->FHdr.Id1 = l.XYZData()->FHdr.Verze = 0;
        const std::vector<uint16_t> w = StrToRad50Words("PRAHA1", 4);
        std::copy_n(w.begin(), 4, l.XYZData()->FHdr.LokID);
        const std::string lok = Rad50WordsToStr(l.XYZData()->FHdr.LokID);
        TMpExport e;
        e.WmSeznam(&l);
        const bool xy2 = l.JeXY_2();
        const std::vector<std::string> own = {Path("novy.novy.XYZ"), Path("novy.novy.XYP")};
        for (const std::string& f : own)
            if (userFiles)
                std::ofstream(f, std::ios::binary) << "user's own";
        e.ZapisSeznam(Path(typed));
        const std::string out = Path(xy2 ? "novy.XYZ2" : "novy.XYZ");
        EXPECT_EQ(std::filesystem::file_size(out), 512u + 3u * (xy2 ? 67u : 48u)) << kind;
        for (const auto& f : std::filesystem::directory_iterator(platform::ExtractFilePath(out)))
            EXPECT_NE(f.path().filename().string().substr(0, 5), "~novy") << "no temporary file left";
        for (const std::string& f : own)
            if (userFiles) {
                EXPECT_EQ(platform::ReadWholeFile(f), "user's own") << f;
                std::remove(f.c_str());
            }
        const auto n = Otevri(out);
        ASSERT_TRUE(n && n->XYZData()) << kind;
        ASSERT_EQ(n->GetCount(), 3) << kind;
        const TDsezHdr& h = n->XYZData()->FHdr;
        EXPECT_EQ(TrimA(Rad50WordsToStr(h.LokID)), "PRAHA_") << lok;
        const TDRect lim = h.LimD; // out of the packed header
        EXPECT_EQ(lim.X1, 2000);
        EXPECT_EQ(lim.Y2, 1200);
        std::vector<int32_t> refs;
        std::vector<std::string> notes;
        for (int32_t i = 0; i < 3; ++i) {
            n->SetCurRec(i);
            const int32_t ref = n->XYZData()->ActBod->FBod().RefPoz; // out of the packed record
            refs.push_back(ref);
            notes.push_back(n->XYZData()->ActBod->FPoznamka);
        }
        EXPECT_EQ(refs, (std::vector<int32_t>{-1, 0, -1})) << "the first note at the start of its own file";
        EXPECT_EQ(notes, (std::vector<std::string>{"", "šachta", ""}));
    }
}

// With "Transformace" the points and the extent are those of the preview key.
TEST_F(ExportSez, TheTransformedPointsAndTheirExtent) {
    TXyzObj0& l = MakeList({TBodSpec(84, 1, 1000, 2000), TBodSpec(84, 2, 1100, 2100)}, "body.XYZ");
    TGDSourceS gds("Sez");
    l.SetSezGds(&gds);
    T2DTransf posun;
    posun.A20 = 100; // Y + 100
    gds.SetPomTrKlic(posun);
    TMpExport e;
    e.WmSeznam(&l);
    e.Transformace = true;
    e.ZapisSeznam(Path("novy.XYZ"));
    l.SetSezGds(nullptr);
    const auto n = Otevri(Path("novy.XYZ"));
    ASSERT_TRUE(n && n->XYZData());
    ASSERT_EQ(n->GetCount(), 2);
    std::vector<double> y;
    for (int32_t i = 0; i < 2; ++i) {
        n->SetCurRec(i);
        y.push_back(double{n->XYZData()->ActBod->FBod().XY.Y}); // out of the packed record
    }
    EXPECT_EQ(y, (std::vector<double>{1100, 1200}));
    const TDRect lim = n->XYZData()->FHdr.LimD;
    EXPECT_EQ(lim.Y1, 1100);
    EXPECT_EQ(lim.Y2, 1200);
}

TEST_F(ExportSez, FifteenDigitListsAreRefusedAndTheChosenFileStays) {
    MakeList({TBodSpec(84, 1)}, "body.XYZ");
    TMpExport e;
    e.WmSeznam(List.get());
    e.FSezTyp = ss_qy15;
    const std::string out = Path("stary.XYZ");
    std::ofstream(out, std::ios::binary) << "kept";
    EXPECT_THROW(e.ZapisSeznam(out), platform::Exception);
    EXPECT_EQ(std::filesystem::file_size(out), 4u);
}

} // namespace
} // namespace tarvo::test
