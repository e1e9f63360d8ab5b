// The drawing store over the platform's file layer: catalogue files read through the one checked reader,
// side files found in any case, and whole-file replacements that keep the drawing locked and its mode.
#include "store/tests/ReposFixture.h"

#include "foundation/DSysUtil_Startup.h"
#include "platform/Files.h"
#include "platform/Path.h"

#include <sys/stat.h>

using namespace tarvo;
using namespace tarvo::test;

namespace {

// A catalogue file of 1 KB whose header claims lengths of its blocks, or that lacks the "FEAT" mark.
TBuf BadCatalogue(uint32_t zLenFE, uint32_t zLenLS, bool mark = true) {
    TBuf b = CatalogueBody();
    if (!mark)
        PutBytes(b, 0, "FEEL");
    PutI32(b, 16, int32_t(zLenFE));
    PutI32(b, 20, int32_t(zLenLS));
    b.resize(1024, 0);
    return b;
}

TQydSample TextsAndSymbols() {
    TQydSample s;
    s.WithTextAndSymbol = true;
    return s;
}

unsigned FileMode(const std::string& name) {
    struct stat st {};
    return ::stat(name.c_str(), &st) == 0 ? st.st_mode & 07777 : 0u;
}

} // namespace

TEST_F(ReposTest, CatalogueFilesAreCheckedBeforeTheirLengthsAreUsed) {
    struct Case {
        const char* name;
        TBuf file;
    };
    const TBuf good = CatalogueBody();
    const Case cases[] = {
        {"lengths past the file", BadCatalogue(0xFFFFFF00u, 0xFFFFFF00u)},
        {"one length past the file", BadCatalogue(2000, 0)},
        {"no mark", BadCatalogue(10, 0, false)},
        {"shorter than the header", TBuf(good.begin(), good.begin() + 30)},
    };
    TReposHdrM1 h;
    h.TypRepository = 3;
    for (const auto& c : cases) {
        const std::string cat = Write("feat.bin", c.file);
        const std::string name = Path("novy.QY15");
        EXPECT_EQ(ErrorText([&] { TLyxRepos::CreateNew(name, h, cat); }), "Soubor " + cat + " nelze otevřít!")
            << c.name;
        EXPECT_FALSE(platform::FileExists(name)) << c.name;

        TFeatureQYD f(nullptr);
        EXPECT_THROW(f.LoadFromBin(cat), EFeatError) << c.name;
        TEFileStream s(cat, fmOpenRead | fmShareDenyNone);
        EXPECT_THROW(TFeatureQYD::ReadStored(s), EFeatError) << c.name;
    }

    // The third path: a drawing whose own catalogue is damaged takes the one of its hint from the
    // program's folder, which is refused the same way; the drawing's elements are left as they were.
    const std::string app = Path("app");
    ASSERT_TRUE(platform::ForceDirectories(app));
    StartupCtx().ProgramFileName = app + "/tarvo";
    for (const auto& c : cases) {
        TBuf own = CatalogueBody();
        std::fill(own.begin() + 36, own.begin() + 52, 0);
        PutBytes(own, 36, "test.txt");
        own.back() ^= 0xFF; // the stream's check sum
        TBuf rec = Head(126, 1, 0, 0, EmptyLim, int32_t(own.size()), 0x8000, 0);
        Append(rec, own);
        const TBuf file = DrawingOf({rec, LineRecord115()});
        WriteAllBytes(app + "/test.BIN", c.file);
        const std::string name = Write("h.QYD2", file);
        {
            auto r = TLyxRepos::Create(name, omExcl);
            EXPECT_FALSE(r->JeFeat) << c.name;
            EXPECT_EQ(r->LFeaM->Count(), 0) << c.name;
        }
        const TBuf after = ReadAllBytes(name);
        EXPECT_EQ(TBuf(after.begin() + 2048, after.end()), TBuf(file.begin() + 2048, file.end()))
            << c.name << ": the elements as they were";
    }
}

TEST_F(ReposTest, RepairedCopyTakesTheSideFilesInAnyCase) {
    TBuf text = TextRecordABC();
    PutI32(text, 24, 32); // a wrong length for the check to repair
    const std::string name =
        Write("MAPA.QYD2", DrawingOf({CatalogueRecord(), LineRecord115(), text, SymbolRecord113()}));
    Write("MAPA.XYZ2", {'z'});
    Write("Mapa.xyp2", {'p'});
    Write("mapa.DGX", {'d'});
    auto r = TLyxRepos::Create(name, omRead);
    std::vector<std::string> prot;
    ASSERT_TRUE(r->TestData(prot));
    EXPECT_EQ(ReadAllBytes(Path("OprQyd.xyz2")), TBuf{'z'});
    EXPECT_EQ(ReadAllBytes(Path("OprQyd.xyp2")), TBuf{'p'});
    EXPECT_EQ(ReadAllBytes(Path("OprQyd.dgx")), TBuf{'d'});
}

TEST_F(ReposTest, PackKeepsTheDrawingLockedAndItsMode) {
    const std::string name = Write("p.QYD2", BuildDrawing(TextsAndSymbols()));
    ::chmod(name.c_str(), 0664);
    auto r = TLyxRepos::Create(name, omExcl);
    Load(*r, 3);
    ASSERT_TRUE(r->DeleteElement(r->St));
    r->PackDatF();
    EXPECT_EQ(FileMode(name), 0664u) << "colleagues keep their access";
    EXPECT_NE(ErrorText([&] { TLyxRepos::Create(name, omRead); }).find(platform::FileInUseText),
              std::string::npos)
        << "the packed drawing is still the store's alone";
    EXPECT_EQ(r->Count(), 4);
    EXPECT_TRUE(r->ReadElInd(4, *r->St.ActObj));
    EXPECT_EQ(FileCount(Tmp.Root.Path), 2u) << "the drawing and TempDir, no unique file";
}
