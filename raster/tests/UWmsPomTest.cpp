// The map-server registry: the server files byte for byte (first use, upgrade, mending, writing), the
// sealed WMTS password, the user definition and the lists of open layers with the cadastral office's.
#include "raster/UWmsPom.h"

#include "display/DgData.h"
#include "foundation/DContexts.h"
#include "foundation/DSysUtil_Files.h"
#include "foundation/DSysUtil_Text.h" // TAnsiCodePageCodec
#include "foundation/DSysUtil_Web.h" // Base64Decode
#include "platform/AnsiCodec.h"
#include "platform/Messages.h"
#include "platform/Secrets.h"
#include "raster/tests/RasterTestDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sys/stat.h>

namespace tarvo::test {
namespace {

const std::string Cuzk = "https://services.cuzk.cz/wms/wms.asp";

// Every line, the last one included, ends in CR LF. The conversion uses the codec installed by
// SetUp, so this may be called only from within a test, not to initialise a constant at namespace
// level.
std::string Crlf(std::initializer_list<std::string> lines) {
    std::string out;
    for (const std::string& l : lines)
        out += l + "\r\n";
    return platform::AnsiCodec().FromUtf8(out);
}

// A layer known by its address, as the map-service layers are.
class TNamedLayer : public TGDSource {
public:
    explicit TNamedLayer(const std::string& url) : TGDSource("Bitmap WMS") { SetSourceName(url); }
};

class WmsPomTest : public TRasterDirTest {
protected:
    // The base class goes first because dir and Path are needed below, and the reset comes before
    // the settings so that they are made on a fresh state.
    void SetUp() override {
        TRasterDirTest::SetUp();
        ResetProgramState();
        platform::SetAnsiCodec(&Cp1250);
        FilesCtx().DataDir = dir + "/";
        platform::SetSecretsFolder(Path("secrets"));
        auto& p = WmsPomCtx().Ports;
        // The ports only read or count in the fixture, so a test chooses the answer through
        // Confirmed and sees how often the program asked for a connection test or an uncheck.
        p.CuzkConfirmed = [this] { return Confirmed; };
        p.TestInternetCUZK = [this] { ++Tests; };
        p.UncheckKnWMS = [this] { ++Unchecks; };
    }
    void TearDown() override {
        // The codec pointer and the port lambdas refer to this fixture, so the program state is
        // reset while its members still exist.
        ResetProgramState();
        TRasterDirTest::TearDown();
    }
    std::string Read(const std::string& name) const { return ReadTestFile(Path(name)); }

    TAnsiCodePageCodec Cp1250;
    bool Confirmed = false;
    int Tests = 0, Unchecks = 0;
};

TEST_F(WmsPomTest, FirstUseWritesTheDefaultServerAndReadingLeavesItAsItIs) {
    const std::string def = WmsServersFileName();
    EXPECT_EQ(def, Path("WmsServers6.def"));
    InitWmsServerFile(def);
    const std::string bytes = Read("WmsServers6.def");
    // The default file has no Init section and therefore no version; the reading further down has
    // to cope with that.
    EXPECT_EQ(bytes, Crlf({"[SERVERS]", "COUNT=1", "URL_0=" + Cuzk + "|CUZK_KN", "[CUZK_KN]", "MAXPIX=4096",
                           "MAXPIY=4096", "TRANSPARENT=1", "CernePozadi=1", "Perokresba=1", "COUNT=8",
                           "LVL_0=Katastr nemovitostí inverzní", "LVL_1=Pozemkový katastr inverzní",
                           "LVL_2=Přehledky", "LVL_3=Přehledka-kat. pracoviště", "LVL_4=Přehledka-kat. územi",
                           "LVL_5=Přehledka-kraje", "LVL_6=Definiční body budov - KN",
                           "LVL_7=Definiční body parcel - KN"}));
    // An independent reader: 18 lines in Windows-1250 with CR LF.
    if (std::system("command -v python3 >/dev/null 2>&1") == 0) {
        // Eighteen terminated lines split into 19 pieces, the last one empty, and piece 10 is the
        // first layer name. The accented letters are passed as Python escapes, so the check does
        // not depend on the encoding of the command line.
        const std::string cmd = "python3 -c \"import sys; t=open(sys.argv[1],'rb').read(); l=t.split(b'\\r\\n'); "
                                "sys.exit(0 if len(l)==19 and l[-1]==b'' and b'\\n' not in t.replace(b'\\r\\n',b'') "
                                "and l[10].decode('cp1250')=='LVL_0=Katastr nemovitost\\u00ed inverzn\\u00ed' "
                                "else 1)\" '" + def + "'";
        EXPECT_EQ(std::system(cmd.c_str()), 0);
    }
    TWmxObjectList list(def);
    // A file without a version counts as version 1, which is why reading it does not cause a
    // rewrite.
    EXPECT_EQ(ReadWmsServerList(list), 1);
    ASSERT_EQ(list.Count(), 1u);
    const auto* r = list.Item<TWmsServerRegRec>(0);
    EXPECT_EQ(r->FTitle, "CUZK_KN");
    EXPECT_EQ(r->FURL, Cuzk);
    EXPECT_EQ(r->FDefLvl.size(), 8u);
    EXPECT_EQ(r->FDefLvl[4], "Přehledka-kat. územi");
    EXPECT_TRUE(r->FCernePozadi && r->FTransparent && r->FPerokresba);
    EXPECT_EQ(Read("WmsServers6.def"), bytes) << "not rewritten";
    InitWmsServerFile(def);
    EXPECT_EQ(Read("WmsServers6.def"), bytes) << "an existing file stays";
}

TEST_F(WmsPomTest, ANewerSecondFileTakesThePlaceOfTheFirst) {
    struct Case {
        int def, def0;
        bool replaced;
    };
    // Only a strictly higher version wins: 4 replaces 3, but neither an equal 4 nor a 4 against 5
    // does.
    for (const Case c : {Case{3, 4, true}, Case{4, 4, false}, Case{5, 4, false}}) {
        const std::string a = Crlf({"[Init]", "Verze=" + std::to_string(c.def)});
        // The extra section makes the two files differ even when their versions are equal; without
        // it that case could not show which one was kept.
        const std::string b = Crlf({"[Init]", "Verze=" + std::to_string(c.def0), "[SERVERS]"});
        Write("WmsServers6.def", a);
        Write("WmsServers6.def0", b);
        InitWmsServerFile(Path("WmsServers6.def"));
        EXPECT_EQ(Read("WmsServers6.def"), c.replaced ? b : a) << c.def << " " << c.def0;
        // After a replacement the second file is gone, so the next start does not find it again;
        // otherwise it is left in place.
        EXPECT_EQ(std::filesystem::exists(Path("WmsServers6.def0")), !c.replaced);
    }
}

TEST_F(WmsPomTest, VersionZeroAndOldCadastralTitlesAreMendedAndRewritten) {
    // Each entry carries something to mend: version 0, a missing title, a size that is no number,
    // a section name in other letter case, an empty layer name and layer names without accents.
    const std::string file = Write("WmsServers6.def",
                                   Crlf({"[Init]", "Verze=0", "[SERVERS]", "COUNT=3", "URL_0=http://a/wms|Ortofoto 2015",
                                         "URL_1=http://bez-titulu", "URL_2=http://c/wms|Moje CUZK_KN",
                                         "[Ortofoto 2015]", "MAXPIX=abc", "COUNT=1", "LVL_0=Ortofoto", "[moje cuzk_kn]",
                                         "TRANSPARENT=7", "CernePozadi=0", "COUNT=3",
                                         "LVL_0=Katastr nemovitosti inverzni", "LVL_1=", "LVL_2=Vecna bremena"}));
    TWmxObjectList list(file);
    // The result is the version after mending, not the 0 that stood in the file.
    EXPECT_EQ(ReadWmsServerList(list), 1);
    ASSERT_EQ(list.Count(), 2u) << "the entry without a title is skipped";
    const auto* orto = list.Item<TWmsServerRegRec>(0);
    const auto* kn = list.Item<TWmsServerRegRec>(1);
    // The entry was URL_2 in the file; with the untitled one skipped, it moves down to 1.
    EXPECT_EQ(kn->FIndex, 1) << "no gap";
    // Neither section has a Perokresba key, so the value comes from the version 0 rule: off for
    // the orthophoto title, on for the other.
    EXPECT_FALSE(orto->FPerokresba) << "version 0 with ORTO in the title";
    EXPECT_EQ(orto->FMaxPixW, 4096) << "a number that does not parse";
    EXPECT_TRUE(kn->FPerokresba);
    EXPECT_TRUE(kn->FTransparent) << "any non-zero integer";
    EXPECT_FALSE(kn->FCernePozadi);
    // The section was found although its name is in lower case. The empty LVL_1 is dropped, so
    // three stored names become two, and both get their accents.
    EXPECT_EQ(kn->FDefLvl, (std::vector<std::string>{"Katastr nemovitostí inverzní", "Věcná břemena"}));
    // The rewrite spells out every key, including those that were absent, and takes the section
    // name from the title in the URL line, so the lower-case heading disappears.
    EXPECT_EQ(Read("WmsServers6.def"),
              Crlf({"[Init]", "Verze=1", "[SERVERS]", "COUNT=2", "URL_0=http://a/wms|Ortofoto 2015",
                    "URL_1=http://c/wms|Moje CUZK_KN", "[Ortofoto 2015]", "MAXPIX=4096", "MAXPIY=4096",
                    "TRANSPARENT=1", "CernePozadi=1", "Perokresba=0", "COUNT=1", "LVL_0=Ortofoto", "[Moje CUZK_KN]",
                    "MAXPIX=4096", "MAXPIY=4096", "TRANSPARENT=1", "CernePozadi=0", "Perokresba=1", "COUNT=2",
                    "LVL_0=Katastr nemovitostí inverzní", "LVL_1=Věcná břemena"}));
    // Read again, the rewritten file gives the same records and stays.
    const std::string once = Read("WmsServers6.def");
    // The file now says version 1, so the title rule no longer applies and the value must come
    // from the stored Perokresba=0.
    TWmxObjectList again(file);
    ReadWmsServerList(again);
    EXPECT_FALSE(again.Item<TWmsServerRegRec>(0)->FPerokresba);
    EXPECT_EQ(Read("WmsServers6.def"), once);
}

TEST_F(WmsPomTest, CountsBeyondTheFileAndMissingFiles) {
    // The server count promises two billion entries while just one exists, and the layer count is
    // negative though a layer key is present. Both sizes are numbers, but one is too small and the
    // other too large.
    const std::string file = Write("WmsServers6.def", Crlf({"[Init]", "Verze=1", "[SERVERS]", "COUNT=2000000000",
                                                            "URL_0=http://a|A", "[A]", "COUNT=-5", "LVL_0=x",
                                                            "MAXPIX=0", "MAXPIY=99999999"}));
    const std::string bytes = Read("WmsServers6.def");
    TWmxObjectList list(file);
    ReadWmsServerList(list);
    // Reading must not trust the count: one record comes out, with no empty ones after it.
    ASSERT_EQ(list.Count(), 1u);
    EXPECT_TRUE(list.Item<TWmsServerRegRec>(0)->FDefLvl.empty());
    // Sizes out of range fall back to the default 4096, the same as text that does not parse.
    EXPECT_EQ(list.Item<TWmsServerRegRec>(0)->FMaxPixW, 4096);
    EXPECT_EQ(list.Item<TWmsServerRegRec>(0)->FMaxPixH, 4096);
    // Replacing bad values in memory is no reason to rewrite a file that already has version 1.
    EXPECT_EQ(Read("WmsServers6.def"), bytes);
    TWmxObjectList none(Path("chybi.def"));
    // A missing file is no error for either reader: the version is 1 and the list stays empty.
    EXPECT_EQ(ReadWmsServerList(none), 1);
    ReadWmTsServerList(none);
    EXPECT_EQ(none.Count(), 0u);
}

TEST_F(WmsPomTest, DeletingRenumbersAndWritingGivesTheRemainingKeys) {
    TWmxObjectList list(Path("WmsServers6.def"));
    for (const char* t : {"A", "B", "C"}) {
        // The index passed is the count before the addition, so it matches the position the record
        // is about to take. The list owns the record once it is added.
        auto r = std::make_unique<TWmsServerRegRec>(&list, static_cast<int32_t>(list.Count()));
        r->FTitle = t;
        r->FURL = std::string("http://") + t;
        list.Add(std::move(r));
    }
    list.Delete(1);
    // C was at 2 and closes the gap left by B. The index must follow, as the written URL keys are
    // numbered without holes.
    EXPECT_EQ(list[1].FIndex, 1);
    WriteWmsServerList(list, 1);
    const std::string text = Read("WmsServers6.def");
    EXPECT_EQ(text.substr(0, text.find("[A]")),
              Crlf({"[Init]", "Verze=1", "[SERVERS]", "COUNT=2", "URL_0=http://A|A", "URL_1=http://C|C"}));
    // The section of a deleted server must not remain behind either.
    EXPECT_EQ(text.find("[B]"), std::string::npos);
    // Only title and address were set, so this section shows the defaults of a new record:
    // CernePozadi is off here, unlike in the default server file.
    EXPECT_NE(text.find(Crlf({"[C]", "MAXPIX=4096", "MAXPIY=4096", "TRANSPARENT=1", "CernePozadi=0",
                              "Perokresba=1", "COUNT=0"})),
              std::string::npos);
}

TEST_F(WmsPomTest, WmtsRecordsCarryASealedPassword) {
    // The three entries cover a password in plain text, a missing title and a value that has the
    // mark of a sealed password but cannot be opened.
    const std::string file = Write("WmTs6.def", Crlf({"[WMTS]", "count=3", "URL_0=http://t/wmts|Dlazdice",
                                                      "URL_1=http://bez", "URL_2=http://z|Zmeneny", "[Dlazdice]",
                                                      "Layer=grid", "DataDir=/cache", "USER=novak", "PASS=Tajne1",
                                                      "[Zmeneny]", "USER=x", "PASS=enc1:QUJDREVGR0g="}));
    TWmxObjectList list(file);
    ReadWmTsServerList(list);
    // Unlike the map-service list, which skips such an entry, this one keeps it, so positions here
    // still match the URL numbers in the file.
    ASSERT_EQ(list.Count(), 3u) << "an entry without a title stays";
    auto* t = list.Item<TWmTsServerRegRec>(0);
    EXPECT_EQ(list.Item<TWmTsServerRegRec>(1)->FTitle, "");
    EXPECT_EQ(t->FPass, "Tajne1") << "a plain value is the password";
    EXPECT_EQ(list.Item<TWmTsServerRegRec>(2)->FPass, "") << "a marked value that does not open";
    t->FDir = "/nova cache";
    // Saving one record touches its own section only; the password that was read as plain text is
    // sealed on the way out.
    t->SaveToIni();
    const std::string text = Read("WmTs6.def");
    EXPECT_EQ(text.find("Tajne1"), std::string::npos);
    // The record's section is written anew, after the others.
    const size_t section = text.find("[Dlazdice]");
    // The search starts at the record's section because another section, earlier in the file, also
    // holds a marked password.
    const size_t pass = text.find("PASS=enc1:", section);
    ASSERT_NE(pass, std::string::npos);
    EXPECT_GT(section, text.find("[Zmeneny]"));
    // The sealed text itself is not compared; the check stops where the password key begins, which
    // also fixes the order of the keys before it.
    EXPECT_EQ(text.substr(section, pass - section), Crlf({"[Dlazdice]", "USER=novak"}));
    EXPECT_NE(text.find(Crlf({"Layer=grid", "DataDir=/nova cache"})), std::string::npos);
    EXPECT_NE(text.find(Crlf({"[WMTS]", "count=3"})), std::string::npos) << "count is left as it was";
    TWmxObjectList again(file);
    ReadWmTsServerList(again);
    // A fresh list opens the sealed value again, so the round trip gives back the original
    // password.
    EXPECT_EQ(again.Item<TWmTsServerRegRec>(0)->FPass, "Tajne1");
    // One character of the sealed value altered: no password, never the stored text.
    std::string tampered = text;
    // The key and mark take the first 10 characters, so position 30 lies 20 characters into the
    // sealed text.
    char& c = tampered[pass + 30];
    // Swapping between two letters guarantees a real change whatever character stood there.
    c = c == 'A' ? 'Q' : 'A';
    Write("WmTs6.def", tampered);
    // Reading into the same list again must replace its records; if they were appended, item 0
    // would still hold the password from before.
    ReadWmTsServerList(again);
    EXPECT_EQ(again.Item<TWmTsServerRegRec>(0)->FPass, "");
    // Without an account neither key is written.
    t->FUser.clear();
    // The record still holds its password in memory; the empty user name alone is enough to leave
    // out both keys.
    t->SaveToIni();
    const std::string plain = Read("WmTs6.def");
    const size_t from = plain.find("[Dlazdice]");
    // The section is the last in the file, so the search for the next bracket finds nothing and
    // the huge length that results is clamped by substr to the end of the text.
    EXPECT_EQ(plain.substr(from, plain.find('[', from + 1) - from),
              Crlf({"[Dlazdice]", "Layer=grid", "DataDir=/nova cache"}));
}

struct TFakeUserDef : IWmsUserDef {
    std::string WmsSourceName() const override { return "http://s/wms"; }
    std::string WmsTitle() const override { return "Mapa ČR"; }
    bool WmsTransparent() const override { return true; }
    bool WmsCernePozadi() const override { return false; }
    int32_t WmsMaxPixW() const override { return 2048; }
    int32_t WmsMaxPixH() const override { return 1024; }
    // The names are deliberately out of numerical order, to show that the file keeps the order of
    // the layer and does not sort.
    std::vector<std::string> WmsActiveLayerNames() const override { return {"vrstva_3", "vrstva_1"}; }
};

TEST_F(WmsPomTest, UserDefinitionIsWrittenWhole) {
    EXPECT_EQ(WmsUserDefDir(), Path("WmsUziv/"));
    const TFakeUserDef layer;
    const std::string file = WmsUserDefDir() + "moje.wmsi";
    TDSWmsList::SaveUserDef(&layer, file);
    // Here the switches are written as the words True and False, not as the 1 and 0 of the server
    // files, and the title goes out in the ANSI code page.
    EXPECT_EQ(ReadTestFile(file), Crlf({"[SERVER]", "URL=http://s/wms|Mapa ČR", "[LAYERS]", "TRANSPARENT=True",
                                        "CERNEPOZADI=False", "MAXPIX=2048", "MAXPIY=1024", "COUNT=2",
                                        "LVL_0=vrstva_3", "LVL_1=vrstva_1"}));
    // Without a layer the call does nothing; not even an empty file may be left.
    TDSWmsList::SaveUserDef(nullptr, Path("nic.wmsi"));
    EXPECT_FALSE(std::filesystem::exists(Path("nic.wmsi")));
}

TEST_F(WmsPomTest, OpenListsFindTheCadastralLayerAndDropDestroyedLayers) {
    TWmsPomContext& ctx = WmsPomCtx();
    // Set in lower case, while the layer opened below uses capitals, so finding it proves that
    // letter case is ignored.
    ctx.CuzkWmsUrlOld = "http://stara/wms";
    auto a = std::make_unique<TNamedLayer>("a");
    auto b = std::make_unique<TNamedLayer>("b");
    TDSWmsList& wms = ctx.WmsOpenList;
    EXPECT_EQ(wms.ListOfURL(), "");
    EXPECT_EQ(wms.AddItem(a.get()), 0);
    EXPECT_EQ(wms.AddItem(b.get()), 1);
    // Each address is followed by a semicolon, the last one too.
    EXPECT_EQ(wms.ListOfURL(), "a;b;");
    EXPECT_EQ(wms.IndexOfURL("A"), 0);
    EXPECT_EQ(wms.IndexOfURL("c"), -1);
    EXPECT_EQ(ctx.CuzkWmsSource, nullptr);
    // Each addition looks for the cadastral layer anew and reports its absence, so two additions
    // give two calls.
    EXPECT_EQ(Unchecks, 2) << "no cadastral layer: unchecked at every addition";
    EXPECT_EQ(Tests, 0);

    auto old = std::make_unique<TNamedLayer>("HTTP://STARA/WMS");
    EXPECT_EQ(wms.AddItem(old.get()), 2);
    EXPECT_EQ(ctx.CuzkWmsSource, old.get());
    EXPECT_EQ(Tests, 1) << "the connection is not confirmed yet";
    Confirmed = true;
    auto cur = std::make_unique<TNamedLayer>(Cuzk);
    // This layer joins at position 3, behind the old address at 2, so the choice cannot simply be
    // the first match in the list. The connection is now confirmed and no further test is asked
    // for.
    wms.AddItem(cur.get());
    EXPECT_EQ(ctx.CuzkWmsSource, cur.get()) << "the current address first";
    EXPECT_EQ(Tests, 1);

    ctx.WmTsOpenList.AddItem(b.get());
    // The layer is in both lists and nobody removes it by hand; its destruction alone must take it
    // out of each, or they would keep dangling pointers.
    b.reset();
    EXPECT_EQ(wms.ListOfURL(), "a;HTTP://STARA/WMS;" + Cuzk + ";");
    EXPECT_EQ(ctx.WmTsOpenList.Count(), 0u);
    const int before = Unchecks;
    cur.reset();
    // The source becomes null at once and does not switch to the layer with the old address,
    // although that one is still in the list.
    EXPECT_EQ(ctx.CuzkWmsSource, nullptr);
    EXPECT_EQ(Unchecks, before + 1);
    // This removes the entry, not the layer: a is still owned by its pointer here.
    wms.DeleteItem(0);
    EXPECT_EQ(wms.ListOfURL(), "HTTP://STARA/WMS;");
    // With the current address gone, the search now settles on the old one at position 0, and the
    // source points to that layer again.
    EXPECT_EQ(wms.IndexOfWmsCUZK0(), 0);
    EXPECT_EQ(ctx.CuzkWmsSource, old.get());
    // Two layers are still alive at this point, one of them listed, so the reset has to empty the
    // list without waiting for their destruction.
    ResetProgramState();
    EXPECT_EQ(WmsPomCtx().WmsOpenList.Count(), 0u);
    EXPECT_EQ(WmsPomCtx().CuzkWmsSource, nullptr);
    EXPECT_EQ(WmsPomCtx().CuzkWmsUrlOld, DefaultCuzkWmsUrlOld);
    // After the reset a new layer is added and destroyed, to show that the list still hears of
    // destruction and drops the entry.
    auto again = std::make_unique<TNamedLayer>("x");
    WmsPomCtx().WmsOpenList.AddItem(again.get());
    again.reset();
    EXPECT_EQ(WmsPomCtx().WmsOpenList.Count(), 0u) << "still listening after the reset";
}

} // namespace
} // namespace tarvo::test
