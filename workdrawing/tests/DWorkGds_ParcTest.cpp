// The parcel tools of the work drawing over its parcel centroids: the checks against the cadastral
// database (with a link whose rows the test gives), the tools of the parcel selection, and the parcel
// list of object drawings; the check windows are fakes that record what they were asked.
#include "workdrawing/tests/QydBuilder.h"
#include "workdrawing/tests/ParcelListFake.h"

#include "cadastre/vfk/tests/VfkTestData.h"
#include "display/DgData_DbList.h"
#include "display/DgData_WebBrow.h"
#include "display/DgElem.h"
#include "foundation/DMemRec_ParCis.h"
#include "platform/Db.h"
#include "platform/Dbf.h"
#include "store/DWorkObj.h"
#include "store/DWorkObj_Atr.h"
#include "store/DWorkObj_CentrIdx.h"
#include "workdrawing/DWorkGds_DbLink.h"
#include "workdrawing/DWorkGds_GpPorts.h"
#include "workdrawing/DWorkGds_Okna.h"
#include "workdrawing/DWorkGds_Windows.h"

#include <gmock/gmock.h>

#include <array>
#include <fstream>
#include <sstream>
#include <tuple>

namespace tarvo::test {
namespace {

using ::testing::ElementsAre;

// The cadastral link of the drawing: the rows of its parcel queries are the test's, and its work
// database, when the test opens one, the area sum's.
class TRowsLink : public TGdsDbLink, public TCadastralLink {
public:
    // Takes the id and the database name from the settings without opening anything.
    TRowsLink(TGDSource* g, const TDbLinkSettings& s) : TGdsDbLink(g, 0, uint16_t(s.Kind)) {
        FPriID = s.DbID;
        ActDb = s.Database;
    }
    void SetEntNum(int32_t) override {}
    void SetRead_Only(bool) override {}
    int64_t Par_IDtoOP_ID(int64_t) override { return 0; }
    bool TestRuianIsknMdb() override { return false; }
    bool SelWorkSoupisPar(bool) override { return Start(); }
    bool GetSelWorkSoupisPar(TMemParQydRec& row) override { return Row(row); }
    bool SelWorkPar(bool) override { return Start(); }
    bool GetSelWorkPar(TMemParQydRec& row) override { return Row(row); }
    // Moves first and then tells whether a row is there: past the last of four rows FAt is 4 and
    // the result false.
    bool NextWorkPar() override { return ++FAt < Rows.size(); }
    // A sheet number is a tenth of the id, so the rows of a test can be read directly: id 70 is
    // sheet 7, id 90 sheet 9.
    int32_t TEL_IdToLV(int64_t id) override { return int32_t(id / 10); }
    // The link keeps the ownership; the result is null until a test puts a connection into Db.
    platform::TDbConnection* Connection() override { return Db.get(); }

    std::vector<TMemParQydRec> Rows;
    bool Opens = true;
    std::unique_ptr<platform::TDbConnection> Db;

private:
    // Both parcel queries start here and share one position, so a new query begins at the first
    // row again. With Opens off the query counts as failed although rows are there.
    bool Start() {
        FAt = 0;
        return Opens;
    }
    // Past the end the caller's row is left untouched.
    bool Row(TMemParQydRec& row) const {
        if (FAt >= Rows.size())
            return false;
        row = Rows[FAt];
        return true;
    }
    size_t FAt = 0;
};

// The drawing's parcel selection window.
struct TSelWindow : TFakeAppWindow<TVybParCisWindow> {
    THlParCis_N& FHlParCisN() override { return List; }
    void TbSelGrafikaClick() override { ++SelGrafika; }
    // Does nothing, so earlier rows that a tool has to drop must leave through List itself.
    void EraseAll() override {}
    int32_t ParcelyFromCsvDbf(const std::string&, int32_t) override { return 0; }
    THlParCis_N List{false, false, false};
    int32_t SelGrafika = 0;
};

// The program's list "Výběr parcel".
struct TQyoList : TAppWindow, TParcelListFake {
    using TParcelListFake::TParcelListFake;
    void Show() override {}
    void Hide() override {}
    bool Showing() const override { return true; }
};

// The check windows: what they were asked, in one log.
struct TChecks : TFakeAppWindow<TNyspaCompRuns>, TDuplParCisWindow, TKrizTopoWindow, TModalWindow, TGdsBoundWindow {
    // The log belongs to the fixture and must outlive the window, since the destructor still
    // writes to it. The "freed" entry places the window's end among the other calls.
    explicit TChecks(std::vector<std::string>& log) : Log(log) {}
    ~TChecks() override { Log.push_back("freed"); }
    void Show() override { Log.push_back("Show"); }
    void Close() override { Log.push_back("Close"); }
    void Testuj(TGdsPoly*, int32_t typ) override { Log.push_back("Testuj " + std::to_string(typ)); }
    void TestZnKultzKN(TGdsPoly*, int32_t, int32_t) override {
        // Logged before the throw, so a failing test of this kind still leaves its trace.
        Log.push_back("TestZnKultzKN");
        if (Fails)
            throw std::runtime_error("test");
    }
    // Ten times the role here and a hundred times in the _N variant, so the result tells which of
    // the two was called.
    int32_t ZNkultzKN(TGdsPoly*, int32_t role) override {
        if (Fails)
            throw std::runtime_error("place");
        return role * 10;
    }
    int32_t ZNkultzKN_N(TGdsPoly*, int32_t role) override { return role * 100; }
    void EnableQYD() override { Log.push_back("EnableQYD"); }
    void Testuj(TGdsPoly*) override { Log.push_back("Testuj"); }
    void SetGds(TGdsPoly*) override { Log.push_back("SetGds"); }
    // Returns the number of errors the test chose, or raises to show what happens to the window
    // then.
    int32_t StartPkKnBezLv() override {
        if (Fails)
            throw std::runtime_error("overlay");
        return Errors;
    }
    bool ShowModal() override {
        Log.push_back("ShowModal");
        return true;
    }
    void SetGDS(TGdsPoly*) override { Log.push_back("SetGDS"); }
    std::vector<std::string>& Log;
    bool Fails = false;
    int32_t Errors = 0;
};

class WorkGdsParcTest : public WorkGdsDrawingTest {
protected:
    void SetUp() override {
        WorkGdsDrawingTest::SetUp();
        OpenNew("P.QYD", {Feature(1, 2, "Hranice"), Feature(2, 4, "Výměra"), Feature(3, 4, "Popis LV KN"),
                          Feature(4, 4, "Popis LV ZE")});
    }
    void TearDown() override {
        // The check windows log into the test: they go first.
        for (TWinClass c : {TWinClass::TFNyspaComp, TWinClass::TFDuplParCis})
            Windows.Free(c);
        WorkGdsDrawingTest::TearDown();
    }
    // The drawing linked to a cadastral database through the link of the test.
    TRowsLink& Link() {
        // An empty file will do: the DATABASE key needs a name to point to, and the test's link
        // does not read it.
        Write("kn.mdb", "");
        WorkGdsPorts().NewDbLink = [](TGdsPoly& g, const TDbLinkSettings& s) -> std::shared_ptr<TGdsDbLink> {
            return std::make_shared<TRowsLink>(&g, s);
        };
        Write("P.DGX", "[START]\r\nDATABASE=kn.mdb\r\nDGN_Entity=1\r\nDb_TYP=EN_ADO\r\nKU_PorCis=5\r\n");
        // Order matters: the maker of links is in place and the parameter file is read again
        // before TestDbf, after which DbLink() has to be the test's link.
        G->ReloadDgx();
        G->TestDbf();
        auto* link = dynamic_cast<TRowsLink*>(G->DbLink());
        EXPECT_NE(link, nullptr);
        return *link;
    }
    // A parcel centroid of the number (from VFK when eflag says so), with its parcel id when positive.
    int32_t AddCentroid(const TParCisVFKA& v, int64_t parId = 0, uint16_t eflag = 0x0800, TDPoint at = {100, 100}) {
        TBuf b = Head(122, 3, 1, 0, EmptyLim, 44, eflag, 0, 7);
        // The header announces 44 bytes of data. They are added behind its 40 bytes before the
        // setters write into them.
        b.resize(40 + 44);
        auto c = TElemObj::CreateFromPel(&R(), b);
        c->SetXYD(at);
        c->SetNParCisVfk(v);
        if (parId > 0)
            c->AddElAtrI64(atParId, parId);
        // The limits depend on the position, so they are computed after it is set and before the
        // element is stored. The number returned is what GotoObj_ and the selection's ElInd1 use.
        c->ComputeLimits();
        return R().AddObj(*c);
    }
    TParCisVFKA Number(int32_t ku, uint8_t sk, int32_t pc, int32_t pod = 0, uint8_t zdp = 0) const {
        // MakeParCisVfkA wants the sub-number before the number and the numbering kind last; this
        // wrapper takes them in the order in which a parcel is read.
        return MakeParCisVfkA(0, ku, zdp, 0, 0, pod, pc, sk);
    }
    // The centroid's territory, numbering kind, number and sub-number.
    std::array<int32_t, 4> NumberOf(int32_t n) {
        TParCisVFKA v;
        EXPECT_TRUE(R().GotoObj_(R().wSt, n));
        R().wSt.ActObj->ToNParCisVfk(v);
        return {v.KU, v.SK12, v.PC, v.POD};
    }
    // Land kind 2 is the neutral default; the tests pass or set 13 where a building parcel or a
    // built-up area matters.
    TMemParQydRec Row(const TParCisVFKA& v, int64_t id, uint16_t druPoz = 2) const {
        TMemParQydRec r;
        r.ccV = v;
        r.ID_PAR = id;
        r.DRUPOZ_KOD = druPoz;
        return r;
    }
    TSelWindow& Selection() {
        auto w = std::make_unique<TSelWindow>();
        // The reference is taken before the window moves into the drawing, which owns it from then
        // on. It is good as long as the drawing keeps this window.
        TSelWindow& s = *w;
        G->FVybParCis = std::move(w);
        return s;
    }
    static void Select(TSelWindow& s, const TParCisVFKA& v, int32_t elInd = 0) {
        THlParCisRec_2 r;
        r.ciV = v;
        r.ElInd1 = elInd;
        s.List.AppendRecord(&r);
    }
    // The check windows of the class made by the registry, into the log.
    void CheckWindows(TWinClass c, bool fails = false, int32_t errors = 0) {
        // The settings are copied into the maker, so a window already made keeps its own; to
        // change them, call this again and free the old window.
        Windows.Makers[c] = [this, fails, errors] {
            auto w = std::make_unique<TChecks>(Log);
            w->Fails = fails;
            w->Errors = errors;
            return w;
        };
    }
    // The texts that the drawing holds, with their frame kinds and their points.
    struct TText {
        std::string Text;
        uint8_t Ram = 0;
        uint16_t Idf = 0;
        TDPoint At;
    };
    std::vector<TText> Texts() {
        std::vector<TText> t;
        // Goes through the type 17 elements in the order the store gives them. The label test
        // counts on new texts coming after the older ones.
        R().StartObjInKatTyp(NoLimits(), true, R().i_St, ElemTypes({17}), TLvl_Set().set());
        while (R().NextObjekt(R().i_St)) {
            TElemObj& el = *R().i_St.ActObj;
            t.push_back({el.ElTxt(), el.ElTxRam(), el.IdfEl(), el.XYD()});
        }
        return t;
    }
    std::vector<std::string> Log;
};

TEST_F(WorkGdsParcTest, CentroidsWithoutATerritoryTakeTheNumberOfTheirParcelId) {
    Pom->Status.clear();
    G->DoplnKUzPar_ID();
    EXPECT_TRUE(Pom->Status.empty()) << "without a database link nothing is shown";

    TRowsLink& link = Link();
    const int32_t bare = AddCentroid(Number(0, 2, 15), 41);
    const int32_t built = AddCentroid(Number(0, 2, 16), 42);
    const int32_t kept = AddCentroid(Number(700001, 2, 17), 43);
    const int32_t notVfk = AddCentroid(Number(0, 2, 18), 44, 0);
    // Rows exist also for the two centroids that must stay, so they stay because of the rule and
    // not for want of data.
    link.Rows = {Row(Number(654205, 2, 150, 3), 41), Row(Number(654205, 2, 160), 42, 13),
                 Row(Number(654205, 2, 170), 43), Row(Number(654205, 2, 180), 44)};
    // The rows are there but the query fails, so the count has to be 0 and no centroid may have
    // changed.
    link.Opens = false;
    Pom->Status.clear();
    G->DoplnKUzPar_ID();
    EXPECT_THAT(Pom->Status, ElementsAre("Opraveno 0 centroidů")) << "a query that does not open reads nothing";

    link.Opens = true;
    Pom->Status.clear();
    G->DoplnKUzPar_ID();
    EXPECT_THAT(Pom->Status, ElementsAre("Opraveno 2 centroidů"));
    // The whole number comes from the row, not just the territory: 15 becomes 150/3.
    EXPECT_EQ(NumberOf(bare), (std::array<int32_t, 4>{654205, 2, 150, 3}));
    EXPECT_EQ(NumberOf(built), (std::array<int32_t, 4>{654205, 1, 160, 0})) << "land kind 13: a building parcel";
    EXPECT_EQ(NumberOf(kept), (std::array<int32_t, 4>{700001, 2, 17, 0})) << "a territory stays";
    EXPECT_EQ(NumberOf(notVfk), (std::array<int32_t, 4>{0, 2, 18, 0})) << "only VFK centroids";
    EXPECT_EQ(R().RepStat() & 0x64, 0) << "the store's bits are put back";
}

TEST_F(WorkGdsParcTest, LandUseFeaturesOfTheCodeList) {
    WorkGdsPorts().TYPPPD_LIST = [] { return std::vector<std::string>{"301", "404 SPI", "x"}; };
    G.reset();
    // Opened after the code list is set. A feature's name holds the code with a dot after the
    // first digit: 3.01 stands for 301, and "x" in the list matches no feature.
    OpenNew("L.QYD", {Feature(7, 3, "3.01"), Feature(8, 3, "4.04 SPI"), Feature(9, 3, "Jiná")});
    EXPECT_EQ(G->GetPOZEMEK_VYUZITI_IFD("404 SPI"), 8);
    EXPECT_EQ(G->GetPOZEMEK_VYUZITI_IFD("404"), 0) << "the exact text only";
    EXPECT_EQ(G->IDF_POZEMEK_VYUZITI_TYPPPD(8), 404);
    EXPECT_EQ(G->IDF_POZEMEK_VYUZITI_TYPPPD(7), 301);
    // Two different negative answers: 0 for no feature at all, -1 for a feature that is not in the
    // code list. A caller must not treat them alike.
    EXPECT_EQ(G->IDF_POZEMEK_VYUZITI_TYPPPD(0), 0);
    EXPECT_EQ(G->IDF_POZEMEK_VYUZITI_TYPPPD(9), -1) << "not a land-use feature";
}

TEST_F(WorkGdsParcTest, ACheckWindowOfTheApplicationRunsOnceAtATime) {
    for (TWinClass c : {TWinClass::TFNyspaComp, TWinClass::TFDuplParCis})
        CheckWindows(c);
    G->NyspaCompare(5);
    G->DuplParCis();
    EXPECT_THAT(Log, ElementsAre("Testuj 5", "Show", "Testuj", "Show"));
    Log.clear();
    // Both windows are still there, so the repeated requests have to return without a call to
    // them, and the placing gives 0 instead of 20.
    G->NyspaCompare(5);
    G->DuplParCis();
    G->TestZNkultKN(5, 1);
    EXPECT_EQ(G->ZNkultzKN(2), 0);
    EXPECT_TRUE(Log.empty()) << "no second window, no new run";

    Windows.Free(TWinClass::TFNyspaComp);
    // Cleared after freeing, since the destructor has just added "freed".
    Log.clear();
    // 200 is role 2 times 100, so the _N variant ran. The window is closed but not freed, as the
    // log shows, so the test frees it before it asks for another.
    EXPECT_EQ(G->ZNkultzKN_N(2), 200);
    EXPECT_THAT(Log, ElementsAre("Close")) << "the placing window closes";
    Windows.Free(TWinClass::TFNyspaComp);
    Log.clear();
    CheckWindows(TWinClass::TFNyspaComp, true);
    // The exception raised in the window stops in the drawing and becomes a 0.
    EXPECT_EQ(G->ZNkultzKN(2), 0) << "a failing placing gives 0";
    Windows.Free(TWinClass::TFNyspaComp);
    G->TestZNkultKN(5, 1);
    // The first two entries come from the failed placing and from Free above, as the log was not
    // cleared in between. The rest is the failing test: it raises, and the commands are enabled
    // and the window shown all the same.
    EXPECT_THAT(Log, ElementsAre("Close", "freed", "TestZnKultzKN", "EnableQYD", "Show"))
        << "a failing test still gives the commands back";
}

TEST_F(WorkGdsParcTest, TheCheckOfLandRegisterParcelsLeavesNoWindow) {
    for (const int32_t errors : {0, 3}) {
        Log.clear();
        Dialogs.Messages.clear();
        CheckWindows(TWinClass::TFKrizTopo, false, errors);
        G->TestPkPodKnBezLV();
        EXPECT_THAT(Dialogs.Messages, ElementsAre(errors ? "Nalezeno 3 chyb." : "Nenalezeny žádné chyby."));
        // No "Show" in between: the check runs in a window the user does not see, and the result
        // appears as a message.
        EXPECT_THAT(Log, ElementsAre("SetGds", "freed"));
    }
    Log.clear();
    CheckWindows(TWinClass::TFKrizTopo, true);
    // Unlike the placing above, the error reaches the caller here, so the window has to be
    // released on the way out.
    EXPECT_THROW(G->TestPkPodKnBezLV(), std::runtime_error);
    EXPECT_THAT(Log, ElementsAre("SetGds", "freed")) << "freed also when the check raises";

    Log.clear();
    CheckWindows(TWinClass::TFParC_KU);
    G->ZmenaParC_KU();
    EXPECT_THAT(Log, ElementsAre("SetGDS", "ShowModal", "freed"));
}

// The parcel rows of the PAR block of the outside sample in a work database of the test.
std::unique_ptr<platform::TDbConnection> ExportVsePar(const std::string& folder) {
    // An empty path means that the sample is not available; the null result then makes the test
    // skip itself.
    const std::string vfk = UnzipExportVse(folder);
    if (vfk.empty())
        return nullptr;
    auto db = std::make_unique<platform::TDbConnection>(folder + "/par.sqlite", platform::TDbConnection::TOpen::Create);
    std::ifstream in(vfk, std::ios::binary);
    auto fields = [](const std::string& line) {
        std::vector<std::string> f;
        std::string cur;
        bool quoted = false;
        // Starts at 6, just behind "&BPAR;" or "&DPAR;".
        for (size_t i = 6; i < line.size(); ++i) {
            const char c = line[i];
            // A quote switches the quoted state and is dropped itself, so 1;"a;b";2 gives three
            // fields, the second being a;b. A doubled quote switches twice and leaves no
            // character.
            if (c == '"')
                quoted = !quoted;
            else if (c == ';' && !quoted)
                f.push_back(std::exchange(cur, {}));
            else if (c != '\r')
                cur += c;
        }
        // The last field has no semicolon behind it, so it is added here.
        f.push_back(cur);
        return f;
    };
    std::vector<bool> numeric;
    std::string insert;
    platform::TDbStatement s;
    for (std::string line; std::getline(in, line);) {
        // The heading line creates the table, notes which columns are numeric and prepares the
        // insert, so it has to come before the first data line.
        if (line.rfind("&BPAR;", 0) == 0) {
            std::string create = "CREATE TABLE PAR (", marks;
            for (const std::string& d : fields(line)) {
                const std::string name = d.substr(0, d.find(' '));
                // numeric grows by one per column and is empty at the first, which is how the
                // comma is left out there.
                create += (numeric.empty() ? "" : ",") + name;
                marks += numeric.empty() ? "?" : ",?";
                // A definition is a name, a space and a type, and a type beginning with N makes
                // the column a number.
                numeric.push_back(d.find(" N") != std::string::npos);
            }
            db->Exec(create + ")");
            s = db->Prepare("INSERT INTO PAR VALUES (" + marks + ")");
        } else if (line.rfind("&DPAR;", 0) == 0) {
            const std::vector<std::string> v = fields(line);
            // Runs over the columns and not over the fields: a line with too few fields gets NULL
            // for the rest, and surplus ones are ignored.
            for (size_t i = 0; i < numeric.size(); ++i) {
                const std::string x = i < v.size() ? v[i] : "";
                if (x.empty())
                    s.BindNull(int(i + 1));
                else if (numeric[i])
                    s.BindDouble(int(i + 1), std::stod(x));
                else
                    s.BindText(int(i + 1), x);
            }
            s.Step();
            // Makes the statement ready for the next line. Old values cannot stay behind, because
            // the loop above binds all columns again.
            s.Reset();
        }
    }
    return db;
}

TEST_F(WorkGdsParcTest, TheAreaSumOfTheWholeSampleByTerritoryAndLandKind) {
    std::unique_ptr<platform::TDbConnection> db = ExportVsePar(Root.Dir("vfk"));
    if (!db)
        GTEST_SKIP() << "no outside test data";
    TRowsLink& link = Link();
    TSelWindow& sel = Selection();
    platform::TDbStatement rows = db->Prepare("SELECT KATUZE_KOD, ZDPAZE_KOD, DRUH_CISLOVANI_PAR, KMENOVE_CISLO_PAR, "
                                              "PODDELENI_CISLA_PAR, DIL_PARCELY FROM PAR WHERE STAV_DAT < 1");
    // The select list follows the table's names; the arguments put sub-number before number, as
    // MakeParCisVfkA wants.
    while (rows.Step())
        Select(sel, MakeParCisVfkA(0, int32_t(rows.ColumnInt64(0)), uint8_t(rows.ColumnInt64(1)), 0,
                                   uint8_t(rows.ColumnInt64(5)), int32_t(rows.ColumnInt64(4)),
                                   int32_t(rows.ColumnInt64(3)), uint8_t(rows.ColumnInt64(2))));
    int32_t n = 0;
    std::vector<std::string> lines;
    EXPECT_EQ(G->VybParCisSumDbArea(n, &lines), 0) << "without the database's connection";
    // Moving the pointer does not move the connection itself, so the statement prepared on it
    // stays usable.
    link.Db = std::move(db);
    EXPECT_EQ(G->VybParCisSumDbArea(n, &lines), 3651516);
    EXPECT_EQ(n, 618);
    ASSERT_GE(lines.size(), 6u);
    // The figures add up: 443 + 18858 = 19301 for the first territory, and 3632215 of the second
    // makes 3651516; the counts are 3 + 615 = 618.
    EXPECT_THAT(std::vector<std::string>(lines.begin(), lines.begin() + 5),
                ElementsAre("KU=654205", " 7     1x      443 m2", "10     2x    18858 m2", "KU     3x    19301 m2",
                            "----------------------"));
    EXPECT_EQ(lines[5], "KU=693936");
    EXPECT_EQ(lines[lines.size() - 3], "KU   615x  3632215 m2");
    EXPECT_EQ(lines.back(), "Celkem 618x  3651516 m2");

    // A record whose numbering kind is not its row's adds nothing.
    auto* first = static_cast<THlParCisRec_2*>(sel.List.GetRecPtr(0));
    // 3 minus the kind turns 1 into 2 and 2 into 1. Number and territory still match, but the
    // record finds no row, so 617 remain.
    first->ciV.SK12 = uint8_t(3 - first->ciV.SK12);
    G->VybParCisSumDbArea(n, nullptr);
    EXPECT_EQ(n, 617);
}

TEST_F(WorkGdsParcTest, TheRegistersGroupsAndBuiltUpAreasMatchTheirKinds) {
    TSelWindow& sel = Selection();
    // The register's parcel table: group 8 a building parcel, 9 a land parcel of the land register.
    std::vector<platform::TDbfField> f;
    for (const char* name : {"PARSKUP", "PARCIS", "PARPOD", "PARDIL", "DRUHPOZ", "VYMERA"})
        f.push_back({name, 'N', 10, 0, 0});
    platform::TDbfWriter w(f, 0x57);
    // Group, number, land kind and area of four rows. The first three match a selected parcel, 100
    // + 20 + 3 = 123; the fourth has kind 13, but the selection holds number 8 as a land parcel.
    for (const auto& [sk, pc, kind, area] :
         {std::tuple{8, 5, 2, 100}, std::tuple{9, 6, 2, 20}, std::tuple{2, 7, 13, 3}, std::tuple{2, 8, 13, 4}}) {
        w.Append();
        w.SetInteger(0, sk);
        w.SetInteger(1, pc);
        // The columns for sub-number and part, 2 and 3, are left out, in agreement with the
        // selected parcels, which have neither.
        w.SetInteger(4, kind);
        w.SetInteger(5, area);
    }
    w.SaveToFile(Path("parc.dbf"));
    // A reference to the store's own settings, so the change of the table name further down takes
    // effect at once.
    TDbParc1RecN& db = R().DbParc1R;
    db.jmdb = Root.Path;
    db.jmtb = "parc.dbf";
    db.flag = 1;
    R().SetKnDBTyp();
    // The table has no column for the territory, so the drawing's own has to equal that of the
    // selected parcels.
    R().Hdr0.KATUZE_KOD = 700001;
    Select(sel, Number(700001, 1, 5, 0, 4));
    Select(sel, Number(700001, 2, 6, 0, 4));
    Select(sel, Number(700001, 1, 7));
    Select(sel, Number(700001, 2, 8));
    int32_t n = 0;
    EXPECT_EQ(G->VybParCisSumDbArea(n, nullptr), 123);
    EXPECT_EQ(n, 3) << "a built-up area without former registration is a building parcel only";
    // The path would lead outside the folder of the database, so the sum is refused and gives 0.
    db.jmtb = "../parc.dbf";
    EXPECT_EQ(G->VybParCisSumDbArea(n, nullptr), 0) << "the table's name has no folders";
}

TEST_F(WorkGdsParcTest, NumbersAndMapSheetsOfTheSelectionGoToTheClipboard) {
    std::vector<std::string> clip;
    WorkGdsPorts().SetClipboardText = [&clip](const std::string& t) { clip.push_back(t); };
    TSelWindow& sel = Selection();
    Select(sel, Number(700001, 2, 15, 2));
    G->DotceneProGP();
    // The last argument, 4, makes this a land register parcel, which is written with "PK" in
    // front. The second call copies the whole selection again, joined by a semicolon.
    Select(sel, Number(700001, 2, 7, 0, 4));
    G->DotceneProGP();
    EXPECT_THAT(clip, ElementsAre("15/2", "15/2;PK 7"));
    EXPECT_EQ(Pom->Status.back(), "Schránka:15/2;PK 7");

    clip.clear();
    sel.List.Clear();
    // The name comes in quotes, which must not reach the clipboard, and points from X = 500 on
    // have no sheet.
    WorkGdsPorts().MapSheets.NazevListuBodu = [](const TDPoint& p) {
        return p.X < 500 ? std::string("\"PRAHA 5-3/24\"") : std::string();
    };
    // Three centroids share a sheet, which may be named just once; the one at 900 gives an empty
    // name and is left out.
    for (const double x : {100.0, 110.0, 120.0, 900.0})
        Select(sel, Number(700001, 2, int32_t(x)), AddCentroid(Number(700001, 2, int32_t(x)), 0, 0, {x, 100}));
    // An element number that does not exist has to be passed over without raising.
    Select(sel, Number(700001, 2, 99), 9999);
    G->VybParToMapListy();
    sel.List.Clear();
    // With an empty selection the clipboard gets the message itself, so old contents do not look
    // like a result.
    G->VybParToMapListy();
    EXPECT_THAT(clip, ElementsAre("PRAHA 5-3/24", "Žádný mapový list nenalezen"));
}

TEST_F(WorkGdsParcTest, LabelsOfAreasAndOwnershipSheetsBesideTheCentroids) {
    TRowsLink& link = Link();
    const TParCisVFKA a = Number(700001, 2, 10), b = Number(700001, 2, 11);
    TParCisVFKA arrow = Number(700001, 2, 12);
    // This flag marks a centroid with an arrow; its text then stands 0.5 from the point instead of
    // 2.
    arrow.Cflag4 |= 0x20;
    AddCentroid(a, 0, 0, {100, 100});
    AddCentroid(b, 0, 0, {200, 100});
    AddCentroid(arrow, 0, 0, {300, 100});
    TMemParQydRec ra = Row(a, 1), rb = Row(b, 2), rc = Row(arrow, 3);
    ra.VYMERA_PARCELY = 120;
    // Sheet 70 / 10 = 7 differs from the building's 8, so the label gets frame 137. The next
    // parcel has 90 / 10 = 9 on both sides and gets 129.
    ra.TEL_ID = 70;
    ra.BudLV = 8; // the building stands on another sheet
    // An area of 0 gives no label, but the parcel still gets its sheet number afterwards.
    rb.VYMERA_PARCELY = 0;
    rb.TEL_ID = 90;
    rb.BudLV = 9;
    rc.VYMERA_PARCELY = 33;
    link.Rows = {ra, rb, rc};
    G->VlozVymerSPI();
    std::vector<TText> t = Texts();
    ASSERT_EQ(t.size(), 2u) << "no text for a parcel without an area";
    EXPECT_EQ(t[0].Text, "120");
    EXPECT_EQ(t[0].Idf, 2);
    EXPECT_NEAR(t[0].At.X, 102, 0.01);
    EXPECT_EQ(t[1].Text, "33");
    EXPECT_NEAR(t[1].At.X, 300.5, 0.01) << "beside an arrow the text stands closer";

    G->VlozCislaLV();
    t = Texts();
    // The two areas are still there and two sheet numbers are new; the third parcel has no title
    // deed in its row and gets none.
    ASSERT_EQ(t.size(), 4u);
    EXPECT_EQ(t[2].Text, "7") << "the sheet of the title deed";
    EXPECT_EQ(t[2].Idf, 3);
    EXPECT_EQ(t[2].Ram, 137) << "the coloured frame of a building on another sheet";
    EXPECT_EQ(t[3].Text, "9");
    EXPECT_EQ(t[3].Ram, 129);
}

TEST_F(WorkGdsParcTest, TheParcelsOfListedOwnershipSheetsGoIntoTheSelection) {
    TRowsLink& link = Link();
    TSelWindow& sel = Selection();
    Select(sel, Number(712345, 2, 99)); // what the window listed before goes
    const TParCisVFKA a = Number(712345, 2, 10), b = Number(712345, 2, 11), c = Number(712345, 2, 12);
    // Territory 60000 has a centroid, a row and a line in the file, yet none of the entries
    // expected below is its parcel.
    const TParCisVFKA low = Number(60000, 2, 13);
    const int32_t ea = AddCentroid(a, 0, 0), eb = AddCentroid(b, 0, 0), ec = AddCentroid(c, 0, 0);
    AddCentroid(low, 0, 0);
    TMemParQydRec ra = Row(a, 1), rb = Row(b, 2), rc = Row(c, 3), rl = Row(low, 4);
    ra.LV = rb.LV = 1234;
    rc.LV = 77;
    rl.LV = 5;
    link.Rows = {ra, rb, rc, rl};
    // Sheet 1234 listed twice, after sheet 77; keys are sorted with the sheet padded to five digits.
    const std::string file = Write("lv.csv", "712345;1234\r\n712345;77\r\n60000;5\r\nKU;LV\r\n712345;1234\r\n");
    // The heading line stands in the middle of the file and must be skipped wherever it comes.
    G->LyxVybCentrLvCSV(file);
    std::vector<std::tuple<int32_t, int32_t, int32_t>> listed;
    for (int32_t i = 0; i < sel.List.Count(); ++i) {
        const auto* r = static_cast<const THlParCisRec_2*>(sel.List.GetRecPtr(i));
        listed.emplace_back(int32_t(r->Index), int32_t(r->ElInd1), int32_t(r->ciV.PC));
    }
    // Padding puts 00077 before 01234, so number 12 comes first although its line was second.
    // Sheet 1234 was listed twice, so its two parcels come twice, and Index runs on from 1.
    EXPECT_EQ(listed, (std::vector<std::tuple<int32_t, int32_t, int32_t>>{
                          {1, ec, 12}, {2, ea, 10}, {3, eb, 11}, {4, ea, 10}, {5, eb, 11}}));
    EXPECT_EQ(sel.SelGrafika, 1) << "the labels are selected through the window";
    EXPECT_THROW(G->LyxVybCentrLvCSV(Path("missing.csv")), std::exception);
}

TEST_F(WorkGdsParcTest, TheRegistersListFindsALandParcelOfASingleNumbering) {
    // Stored with numbering kind 1, while the file asks for 125 with kind 2; it has to be found
    // nevertheless.
    const int32_t single = AddCentroid(Number(693936, 1, 125), 0, 0);
    const int32_t listed = AddCentroid(Number(693936, 2, 126), 0, 0);
    AddCentroid(Number(693936, 2, 127), 0, 0);
    const std::string file = Write("iskn.txt", "KATUZE_KOD,PARKOD,PARCIS,PARPOD,DIL_PARCELY,ZDPAZE_KOD,PARSK12\n"
                                               "693936,2,125,,,,\n693936,2,126,,,,\n");
    G->LyxVybCentrCSV(file);
    EXPECT_EQ(Pom->Status.back(), "Vybráno 2 centroidů");
    std::vector<int32_t> selected;
    // listed + 1 is the third centroid, stored right after it and absent from the file, so it must
    // not be selected. Bit 0x2 of eStat marks the selection.
    for (int32_t n : {single, listed, listed + 1})
        if (R().GotoObj_(R().wSt, n) && (R().wSt.ActObj->ElIdx.eStat & 0x2))
            selected.push_back(n);
    EXPECT_EQ(selected, (std::vector<int32_t>{single, listed}));
}

TEST_F(WorkGdsParcTest, AnObjectDrawingListsItsParcelsOnce) {
    std::vector<TSelObjRecN> entries;
    auto list = std::make_unique<TQyoList>(entries);
    TQyoList& l = *list;
    Windows.Put(TWinClass::TFQyoObjSel, std::move(list));
    // Two centroids of the same number lie inside the fence drawn below, the third lies far
    // outside it.
    const int32_t c1 = AddCentroid(Number(700001, 2, 15), 0, 0, {10, 10});
    const int32_t c2 = AddCentroid(Number(700001, 2, 15), 0, 0, {20, 10});
    const int32_t c3 = AddCentroid(Number(700001, 2, 16), 0, 0, {500, 500});
    // Built after the centroids are stored, so that the index knows them.
    R().CreateCentrIdx();
    TGdsComplexElem fence(0);
    fence.InitElFence(fs_General);
    for (const TDPoint& p : {TDPoint{0, 0}, TDPoint{50, 0}, TDPoint{50, 50}, TDPoint{0, 50}})
        fence.ED()->AddDVert(p, geo_Line);
    // The polygon has to be closed, marked complete and given its limits before the drawing
    // searches inside it.
    fence.ED()->ClosePolyg();
    fence.SetStat(fence.Stat() | fs_Complete);
    fence.ComputeRootLim();

    Pom->Fence = &fence;
    G->ObjInFence1();
    EXPECT_TRUE(l.Entries.empty()) << "a drawing of another source type";
    TDRect ext;
    EXPECT_FALSE(G->SelParcIdent({700001, 2, 15, 0, 0}, l, ext));

    G->SetSourceType("DKMO");
    // With source type DKMO the fence works. Run twice, so that entries added again would show as
    // four instead of two.
    G->ObjInFence1();
    G->ObjInFence1();
    ASSERT_EQ(l.Entries.size(), 2u) << "two centroids of one number, each once";
    EXPECT_EQ(l.Entries[0].v, G.get());
    // Compared as sets, since the order in which the centroids are found does not matter.
    EXPECT_EQ(std::set<int32_t>({l.Entries[0].o.ind, l.Entries[1].o.ind}), std::set<int32_t>({c1, c2}));
    EXPECT_EQ(Pom->FencesDeleted, 0) << "the fence stays for the other drawings";

    // Looked up by number, so the centroid outside the fence is found too and becomes the third
    // entry. A second search for it adds nothing.
    ASSERT_TRUE(G->SelParcIdent({700001, 2, 16, 0, 0}, l, ext));
    ASSERT_TRUE(R().GotoObj_(R().wSt, c3));
    const TDRect lim = R().wSt.ActObj->GetLimits();
    EXPECT_TRUE(ext.X1 == lim.X1 && ext.Y1 == lim.Y1 && ext.X2 == lim.X2 && ext.Y2 == lim.Y2 && ext.X2 >= 500)
        << "the centroid's extent without an area";
    EXPECT_EQ(l.Entries.size(), 3u);
    G->SelParcIdent({700001, 2, 16, 0, 0}, l, ext);
    EXPECT_EQ(l.Entries.size(), 3u);
    EXPECT_FALSE(G->SelParcIdent({700001, 2, 17, 0, 0}, l, ext));
}

// The web viewing window: the parcels asked for and whether a batch ran meanwhile.
class TFakeWeb : public TFWebBrow08 {
public:
    void SetNahlizeniDoKnCuzkXY(std::string&, double, double) override {}
    std::string LabErr() const override { return {}; }
    std::string SetNahlizeniDoKnCuzk(int32_t ku, int32_t sk, int32_t pc, int32_t, int32_t, int32_t, bool) override {
        // The batch flag is noted at the moment of the request, so it shows that the batch was
        // already running then.
        Asked.push_back(std::to_string(ku) + " " + std::to_string(sk) + " " + std::to_string(pc) +
                        (JedeDavka ? " batch" : ""));
        // An empty answer for number 16 plays a parcel that the page did not find.
        return pc == 16 ? std::string() : std::string("ok");
    }
    // Holds when exactly StopAt requests have been made. A StopAt of 0 matches just before the
    // first request, so after one it cannot stop the batch.
    bool Preruseno() const override { return Asked.size() == StopAt; }
    size_t StopAt = 0; // the request the user stops (0: none)
    std::vector<std::string> Asked;
};

struct TCsvList : TFKnCuCSV {
    explicit TCsvList(int32_t& added) : Added(added) {}
    void AddRec() override { ++Added; }
    int32_t& Added;
};

TEST_F(WorkGdsParcTest, TheViewingServiceLooksTheSelectedParcelsUpInOneBatch) {
    TFakeWeb* web = nullptr;
    // The window belongs to whoever asked the factory for it; the test keeps a plain pointer for
    // reading the log.
    SetWebBrow08Factory([&web] {
        auto w = std::make_unique<TFakeWeb>();
        web = w.get();
        return w;
    });
    int32_t added = 0;
    SetKnCuCSVFactory([&added] { return std::make_unique<TCsvList>(added); });
    // Territory 700002 numbers building and land parcels apart, 700001 not.
    WorkGdsPorts().Import.SetKATUZE = [](int32_t ku, bool& dvoji, int32_t& serial) {
        dvoji = ku == 700002;
        serial = 1;
        return true;
    };
    TSelWindow& sel = Selection();
    // A parcel without a territory cannot be asked for, so it is reported in the printout and the
    // batch goes on.
    Select(sel, Number(0, 2, 9, 4));
    // Territory 700001 has a single numbering, so kind 1 is asked for as 2; in 700002 the kind
    // stays 1.
    Select(sel, Number(700001, 1, 15));
    Select(sel, Number(700002, 1, 16));
    Select(sel, Number(700002, 1, 17));
    G->VybParNahlizeniKN();
    ASSERT_NE(web, nullptr);
    EXPECT_THAT(web->Asked, ElementsAre("700001 2 15 batch", "700002 1 16 batch", "700002 1 17 batch"));
    EXPECT_THAT(Pom->Prn, ElementsAre("Parcela 2     9/  4 nemá platné KU"));
    // Three parcels were asked for, and number 16 got an empty answer, so 15 and 17 remain.
    EXPECT_EQ(added, 2) << "the parcel the page did not find is left out";
    EXPECT_EQ(+static_cast<const THlParCisRec_2*>(sel.List.GetRecPtr(1))->ciV.SK12, 2)
        << "the kind asked for stays in the selection";
    EXPECT_FALSE(web->JedeDavka);
    // The factories are global and refer to locals of this test, so they are removed before it
    // ends.
    SetWebBrow08Factory(nullptr);
    SetKnCuCSVFactory(nullptr);
}

TEST_F(WorkGdsParcTest, AStoppedLookupEndsTheBatch) {
    TFakeWeb* web = nullptr;
    SetWebBrow08Factory([&web] {
        auto w = std::make_unique<TFakeWeb>();
        // The stop is seen after the first request.
        w->StopAt = 1;
        web = w.get();
        return w;
    });
    int32_t added = 0;
    SetKnCuCSVFactory([&added] { return std::make_unique<TCsvList>(added); });
    TSelWindow& sel = Selection();
    Select(sel, Number(700001, 1, 15));
    Select(sel, Number(700001, 1, 17));
    G->VybParNahlizeniKN();
    ASSERT_NE(web, nullptr);
    EXPECT_THAT(web->Asked, ElementsAre("700001 2 15 batch"));
    // The stopped request was answered "ok", but its parcel is not added either, and the second is
    // not asked for.
    EXPECT_EQ(added, 0);
    SetWebBrow08Factory(nullptr);
    SetKnCuCSVFactory(nullptr);
}

} // namespace
} // namespace tarvo::test
