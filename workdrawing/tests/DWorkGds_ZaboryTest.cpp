/*
 * Checks the exports of land-take areas and protected areas to a shapefile and to the VFZE and DTM
 * work databases. The exporting code obtains its writers through WorkGdsPorts, where the tests put
 * fakes that record each call, and it reads attributes through the table link set on the drawing.
 * An area leads to its table row by a stored link of entity and MSLINK. The database runs write
 * the identifier given to an element back into the drawing, and a later run uses it to tell known
 * elements from new ones. What the fakes record is kept outside them, since the exporting code
 * destroys the writers itself.
 */
#include "workdrawing/tests/QydBuilder.h"

#include "display/DgData_DbList.h"
#include "foundation/DSysUtil_Files.h"
#include "platform/Path.h"
#include "store/DWorkObj.h"
#include "store/DWorkObj_ActFeat.h" // ToTypElem
#include "store/DWorkObj_Atr.h"
#include "workdrawing/DWorkGds_ToolPorts.h"

#include <map>

namespace tarvo::test {
namespace {

using platform::TFieldValue;

// The land-take table of the drawing's link: rows by ENTITY and MSLINK, fields by name in their order.
class TFakeTakeTable : public TGdsDbLink, public TLinkedTable {
public:
    // Serves both as the drawing's link and as the table behind it, so one object answers for the
    // file name, the row search and the field values.
    TFakeTakeTable(TGDSource* owner, std::string file) : TGdsDbLink(owner, 5, 0), File(std::move(file)) {}
    std::string TableFile() override { return File; }
    void Close() override { Log.push_back("close"); }
    void Open() override { Log.push_back("open"); }
    bool Locate(int32_t entity, int32_t mslink) override {
        Log.push_back("locate " + std::to_string(entity) + " " + std::to_string(mslink));
        // A failed search clears Current, so the fields of the row found before cannot be read by
        // mistake. Current points into Rows, so the row it points to must not be erased while
        // fields are still read.
        const auto it = Rows.find({entity, mslink});
        Current = it == Rows.end() ? nullptr : &it->second;
        return Current != nullptr;
    }
    int32_t FieldCount() override { return int32_t(Fields.size()); }
    // Returns false without a row and past the last field; the writer's loop ends on that, so a
    // missing row gives no attributes at all.
    bool FieldValue(int32_t field, TFieldValue& value) override {
        if (!Current || field < 0 || field >= FieldCount())
            return false;
        value = FieldByName(Fields[size_t(field)]);
        return true;
    }
    TFieldValue FieldByName(std::string_view name) override {
        if (!Current)
            return {};
        // Looks in the row itself, not in Fields: a column such as PLOCHA, absent from Fields, is
        // reachable by name but not by index.
        const auto it = Current->find(std::string(name));
        return it == Current->end() ? TFieldValue{} : it->second;
    }

    std::string File;
    std::vector<std::string> Fields{"PARCIS", "LV0"};
    std::map<std::pair<int32_t, int32_t>, std::map<std::string, TFieldValue>> Rows;
    const std::map<std::string, TFieldValue>* Current = nullptr;
    std::vector<std::string> Log;
};

// The shapefile as written: its template, every shape with its parts, label point and attributes.
struct TShpFile {
    // Template or table, type and file are joined into one text, so a test compares the whole
    // creation call at once.
    std::string Created;
    struct TShape {
        TEsriShapeData Shape;
        TDPoint Label;
        std::string Values; // "N=value;" per field supplied, or the attribute text
    };
    std::vector<TShape> Shapes;
    bool Freed = false;
};

class TFakeEsri : public TEsriWriter {
public:
    // Holds a reference only; the record must outlive the writer, which lets the tests look at it
    // after the writer is freed.
    explicit TFakeEsri(TShpFile& f) : F(f) {}
    ~TFakeEsri() override { F.Freed = true; }
    void CreateNew(const std::string& file, int32_t type, const std::string& dbf) override {
        F.Created = file + " " + std::to_string(type) + " " + dbf;
    }
    // Returns the attribute text that the caller extends for each shape, such as "NAZEV=Chráněné"
    // with ";ZCHU_OP=1" after it.
    std::string CreateNewCrt(const std::string& file, int32_t type, const std::string& crt) override {
        F.Created = file + " " + std::to_string(type) + " " + crt;
        return Defaults;
    }
    void CreateStruct(const std::string&, int32_t, uint8_t) override {}
    void SetTypKrovak(uint8_t) override {}
    void SetTrWgs(TEtrfKro2000*) override {}
    // Swaps the axes and changes both signs, so {10, 0} becomes {0, -10}. A ring written without
    // conversion would therefore show in the points.
    TDPoint FromKrovak(const TDPoint& p) override { return {-p.Y, -p.X}; }
    // This overload and the next record nothing, so an export using them would leave Shapes empty.
    void AppendX(const TEsriShapeData&, const TEsriParcelRow&, const TDPoint&) override {}
    void AppendXCols(const TEsriShapeData&, const TEsriColumns&, const TDPoint&) override {}
    void AppendX(const TEsriShapeData& shape, const TEsriValues& values, const TDPoint& label) override {
        std::string s;
        TFieldValue v;
        // Asks for fields from 0 until the source returns false; an empty source is not called and
        // gives "". Values other than int32_t are written as "?".
        for (int32_t i = 0; values && values(i, v); ++i)
            s += std::to_string(i) + "=" +
                 (std::holds_alternative<int32_t>(v) ? std::to_string(std::get<int32_t>(v)) : "?") + ";";
        F.Shapes.push_back({shape, label, s});
    }
    void AppendX(const TEsriShapeData& shape, const std::string& values, const TDPoint& label) override {
        F.Shapes.push_back({shape, label, values});
    }
    TShpFile& F;
    std::string Defaults = "NAZEV=Chráněné";
};

// The VFZE database: its elements by identifier, with what they were given.
struct TVfzeData {
    struct TRow {
        uint16_t Idf = 0;
        TVfzePrvek Values;
    };
    // Kept apart from the fake database so that a second run, which makes a new fake, finds what
    // the first one stored.
    std::map<int64_t, TRow> Rows;
    int64_t NextId = 1;
    std::vector<std::string> Log;
};

class TFakeVfze : public TVfzeWorkDb {
public:
    explicit TFakeVfze(TVfzeData& d) : D(d) {}
    void Nove(const std::string& f) override { D.Log.push_back("Nove " + platform::ExtractFileName(f)); }
    // Only reports the next identifier without using it up; it moves on when an element is added.
    int64_t noveIdVykPrvku() override { return D.NextId; }
    bool jePrvek(const std::string& id) override { return D.Rows.count(std::stoll(id)) > 0; }
    int64_t pocetPrvku() override { return int64_t(D.Rows.size()); }
    bool pridatPrvekVykresu(int64_t id, const TFeatureRec& f, const TVfzePrvek& v) override {
        D.Rows[id] = {f.IDF, v};
        // One past the identifier just stored, so erasing an older row does not make its number
        // free again: after 1 and 2 the next is 3 even when 1 is gone.
        D.NextId = id + 1;
        return true;
    }
    void zavrit() override { D.Log.push_back("zavrit"); }
    TVfzeData& D;
};

// A drawing under edit with land-take areas, protected-area lines and the shapefile and VFZE fakes.
class WorkGdsZaboryTest : public WorkGdsDrawingTest {
protected:
    // The fakes are installed once the drawing is open, and each export then gets a new fake over
    // the same Shp or Vfze record.
    void SetUp() override {
        WorkGdsDrawingTest::SetUp();
        OpenNew("Z.QYD2",
                {Feature(1, 3, "Zábor A"), Feature(2, 3, "Břemeno A"), Feature(3, 2, "Chrán. území_Nh"),
                 Feature(4, 2, "Ochran. pásmo_Nh"), Feature(5, 3, "Budova")});
        WorkGdsPorts().NewEsriObj = [this] { return std::make_unique<TFakeEsri>(Shp); };
        WorkGdsPorts().NewVfzeA = [this] { return std::make_unique<TFakeVfze>(Vfze); };
    }
    std::unique_ptr<TElemObj> Ring(const std::vector<TDPoint>& pts) {
        auto el = std::make_unique<TElemObj>(&R(), Full(115));
        MakeLine(*el, pts);
        el->ComputeLimits();
        return el;
    }
    // A closed ring, the first corner repeated at the end, hence five points for four sides.
    static std::vector<TDPoint> Square(double x, double y, double a) {
        return {{x, y}, {x + a, y}, {x + a, y + a}, {x, y + a}, {x, y}};
    }
    // An area of the feature with the rings; linked to the row of MSLINK when given.
    int32_t AddArea(uint16_t idf, const std::vector<std::vector<TDPoint>>& rings, int32_t mslink = 0) {
        TElemObj area(&R(), ToTypElem(2, 114));
        for (const auto& r : rings)
            area.AreaAddPl(*Ring(r));
        // The feature number decides whether an export takes the area, as in the tests with
        // feature 5, the building.
        area.SetIdfEl(idf);
        area.SetArealDefB();
        area.ComputeLimits();
        // Zero means no link attribute is stored at all, which differs from a link whose row is
        // missing. The entity is always 7, so rows must be entered under {7, mslink}.
        if (mslink != 0)
            area.AddElAtrRec(atDbfLink, TDgnLinkR{7, mslink, 0, 0});
        return R().AddObj(area);
    }
    void AddLine(uint16_t idf, const std::vector<TDPoint>& pts) {
        auto el = Ring(pts);
        el->SetIdfEl(idf);
        R().AddObj(*el);
    }
    std::shared_ptr<TFakeTakeTable> LinkTable(const std::string& file = "/data/ZABOBJ.dbf") {
        // Ownership is shared with the drawing, so a test can fill in the rows and read the log
        // after the export has used the table.
        auto t = std::make_shared<TFakeTakeTable>(G.get(), file);
        G->SetDbLink(t);
        return t;
    }
    // Reads attribute 4216, where the VFZE run leaves the identifier of the element in its
    // database. It moves the drawing's shared position i_St.
    int64_t VfzeId(int32_t el) {
        R().GotoObj_(R().i_St, el);
        return R().i_St.ActObj->GetElAtrI64(4216);
    }
    // Returns the protocol lines from the given index on, so a test can look at one run although
    // the protocol keeps growing.
    std::vector<std::string> PrnFrom(size_t first) const {
        return {Pom->Prn.begin() + std::ptrdiff_t(first), Pom->Prn.end()};
    }

    TShpFile Shp;
    TVfzeData Vfze;
};

TEST_F(WorkGdsZaboryTest, OnlyLandTakeFeaturesMakeADrawingOfLandTake) {
    AddArea(5, {Square(0, 0, 10)});
    EXPECT_FALSE(G->JeQydZaboryOut()) << "a building is no land take";
    // The answer must change to true although the building is still there, so a single land-take
    // area is enough.
    AddArea(2, {Square(20, 0, 10)});
    EXPECT_TRUE(G->JeQydZaboryOut());
}

TEST_F(WorkGdsZaboryTest, TheShapefileTakesEveryRingAsAPartAndTheLinkedRowAsAttributes) {
    auto table = LinkTable();
    table->Rows[{7, 11}] = {{"PARCIS", int32_t(123)}, {"LV0", int32_t(4)}};
    AddArea(1, {Square(0, 0, 10), Square(4, 4, 2)}, 11);
    AddArea(1, {Square(20, 0, 10)}, 12); // its row is missing
    AddArea(1, {Square(40, 0, 10)});     // no link at all
    AddArea(5, {Square(60, 0, 10)}, 11); // not of the land take
    ASSERT_TRUE(G->JeQydZaboryOut());
    G->QydZaboryToSHP("/data/zabory.shp");
    EXPECT_EQ(Shp.Created, "/data/zabory.shp 5 /data/ZABOBJ.dbf");
    // Three of four: the building is left out even though it carries a link to an existing row.
    ASSERT_EQ(Shp.Shapes.size(), 3u);
    const TShpFile::TShape& two = Shp.Shapes[0];
    // The inner square stays with the outer one as a second part and does not become a shape of
    // its own.
    ASSERT_EQ(two.Shape.Parts.size(), 2u) << "one shape of two parts";
    EXPECT_EQ(two.Shape.Parts[0].size(), 5u);
    EXPECT_EQ(two.Shape.Parts[0][1], (TDPoint{0, -10})) << "through the layer's conversion";
    // The numbers are positions in Fields: 0 is PARCIS with 123 and 1 is LV0 with 4.
    EXPECT_EQ(two.Values, "0=123;1=4;");
    EXPECT_EQ(Shp.Shapes[1].Values, "") << "a row not found gives empty attributes";
    EXPECT_EQ(Shp.Shapes[2].Values, "");
    // The table's file serves as the template of the new one, so the table is closed before the
    // shapefile is created and reopened before rows are looked up.
    EXPECT_EQ(table->Log.front(), "close");
    EXPECT_EQ(table->Log[1], "open") << "the table opened again once the shapefile is made";
    EXPECT_TRUE(Shp.Freed);
}

TEST_F(WorkGdsZaboryTest, AShapefileNamedLikeTheLinkedTableIsRefusedBeforeAnythingIsWritten) {
    auto table = LinkTable("/data/ZABOBJ.dbf");
    AddArea(1, {Square(0, 0, 10)});
    G->JeQydZaboryOut();
    // The names differ in letter case and extension and still clash, so the comparison covers the
    // base name without regard to case. The empty table log shows the refusal comes before the
    // table is closed.
    EXPECT_EQ(ErrorText([&] { G->QydZaboryToSHP("/data/zabobj.SHP"); }), "SHP nemuze mít jméno ZABOBJ.SHP");
    EXPECT_TRUE(Shp.Created.empty());
    EXPECT_TRUE(table->Log.empty());
}

TEST_F(WorkGdsZaboryTest, ASecondVfzeRunChecksTheLinksAndAddsOnlyWhatIsNew) {
    auto table = LinkTable();
    // The negative LV0 is what sets jeGp; the area has no link of its own in the second element,
    // whose values stay null.
    table->Rows[{7, 11}] = {{"PARCIS", int32_t(123)}, {"LV0", int32_t(-5)}, {"PLOCHA", 250.5}};
    const int32_t linked = AddArea(1, {Square(0, 0, 10)}, 11);
    const int32_t free = AddArea(2, {Square(20, 0, 10)});
    ASSERT_TRUE(G->JeQydZaboryOut());

    G->QydZaboryToVfzeA(Path("Z.QYD2"));
    EXPECT_EQ(Pom->Prn, (std::vector<std::string>{"Čtení nových elementů výkresu do editoru VFZE:",
                                                  "  - přidáno nových prvků: 2", "  - chyby: 0"}));
    ASSERT_GE(Pom->Status.size(), 2u);
    EXPECT_EQ(Pom->Status.end()[-2], "VFZE - běží příprava atributů...");
    EXPECT_EQ(Pom->Status.back(), "VFZE - atributy připraveny");
    // Identifiers follow the order in which the areas were stored, starting with the database's
    // first free number.
    EXPECT_EQ(VfzeId(linked), 1);
    EXPECT_EQ(VfzeId(free), 2);
    const TVfzePrvek& v = Vfze.Rows[1].Values;
    EXPECT_TRUE(v.jeGp) << "LV0 -5: part of a geometric plan";
    EXPECT_EQ(v.parCis, TFieldValue(int32_t(123)));
    EXPECT_EQ(v.vymera, TFieldValue(250.5));
    EXPECT_TRUE(std::holds_alternative<std::monostate>(Vfze.Rows[2].Values.parCis)) << "no link: null values";
    EXPECT_FALSE(Vfze.Rows[2].Values.jeGp);
    EXPECT_EQ(Vfze.Log, (std::vector<std::string>{"Nove Z.QYD2", "zavrit"}));

    // The position before the run separates its lines from those of the first one.
    size_t from = Pom->Prn.size();
    // The database now holds two elements, so the run first checks the links in the drawing and
    // then adds nothing, both areas having a valid identifier.
    G->QydZaboryToVfzeA(Path("Z.QYD2"));
    EXPECT_EQ(PrnFrom(from),
              (std::vector<std::string>{"DB VFZE není prázdná - kontrola vazeb:", "  - počet prvků v DB: 2",
                                        "  - platné vazby: 2", "  - neplatné vazby: 0",
                                        "Čtení nových elementů výkresu do editoru VFZE:",
                                        "  - přidáno nových prvků: 0", "  - chyby: 0"}));

    // The drawing still holds identifier 1 but the row is gone: one link is valid, one is not, and
    // that area is added again under the next number, 3.
    Vfze.Rows.erase(1);
    from = Pom->Prn.size();
    G->QydZaboryToVfzeA(Path("Z.QYD2"));
    EXPECT_EQ(PrnFrom(from)[2], "  - platné vazby: 1");
    EXPECT_EQ(PrnFrom(from)[3], "  - neplatné vazby: 1");
    EXPECT_EQ(PrnFrom(from)[5], "  - přidáno nových prvků: 1");
    EXPECT_EQ(VfzeId(linked), 3) << "added anew with a new identifier";
    EXPECT_EQ(Vfze.Rows.count(3), 1u);
}

TEST_F(WorkGdsZaboryTest, TheTechnicalMapRunLinksTheRecognisedElements) {
    struct TJvf : TJvfWorkDb {
        explicit TJvf(std::vector<std::string>& l) : L(l) {}
        void Nove(const std::string&) override { L.push_back("Nove"); }
        bool Otevrena() const override { return true; }
        bool zmenaPrvku(int32_t) override { return true; }
        bool zmenaPrvkuDel(int32_t, bool&) override { return true; }
        int32_t kopiePrvku(int32_t) override { return -1; }
        void zavrit() override { L.push_back("zavrit"); }
        // Stays at 10 on each call, so the 11 seen in the log was counted on by the exporting
        // code.
        int64_t noveIdVyk() override { return 10; }
        void naplnitSlFeat(int32_t k) override { L.push_back("slovnik " + std::to_string(k)); }
        void uvolnitSlFeat() override { L.push_back("slovnik pryc"); }
        bool pridatPrvekVykresu(int64_t id, TElemObj& el, bool zapis) override {
            L.push_back("pridat " + std::to_string(id) + (zapis ? " zapis" : ""));
            // Feature 5 plays the element the database does not recognise, which the run counts
            // separately and does not link.
            return el.eh().IDF != 5;
        }
        std::vector<std::string>& L;
    };
    std::vector<std::string> log;
    WorkGdsPorts().NewJvfDb = [&log] { return std::make_unique<TJvf>(log); };
    const int32_t a = AddArea(1, {Square(0, 0, 10)});
    AddArea(5, {Square(20, 0, 10)});
    // The dictionary is loaded before the first element and released after the last, while the
    // database is still open.
    G->QydDtmToJvfA(Path("Z.QYD2"), true);
    EXPECT_EQ(log, (std::vector<std::string>{"Nove", "slovnik 1", "pridat 10 zapis", "pridat 11 zapis",
                                             "slovnik pryc", "zavrit"}));
    R().GotoObj_(R().i_St, a);
    // The recognised element keeps the identifier it was offered with, in attribute 4226.
    EXPECT_EQ(R().i_St.ActObj->GetElAtrI64(4226), 10);
    // The link check is reported here for an empty database too, whereas the first VFZE run leaves
    // it out.
    EXPECT_EQ(Pom->Prn,
              (std::vector<std::string>{"DB DTM - kontrola stávajících vazeb:", "  - počet prvků v DB: 0",
                                        "  - platné vazby: 0", "  - neplatné vazby: 0",
                                        "Čtení nových elementů výkresu do editoru DTM:",
                                        "  - přidáno nových prvků: 1", "  - nerozpoznané elementy: 1"}));
    EXPECT_EQ(Pom->Status.back(), "DTM - atributy připraveny");
}

TEST_F(WorkGdsZaboryTest, AZoneOfProtectedAreaBoundariesAloneIsLeftOutAndTheProtectedAreaWritten) {
    // Without the definition file the export shows a message and returns without throwing; the
    // same call works once the file has been written.
    EXPECT_NO_THROW(G->ToShpChran_Uz(Path("chu.shp")));
    EXPECT_EQ(Dialogs.Messages, (std::vector<std::string>{"Chran_Uz.crt - definice DBF nenalezena !"}));
    const std::string crt = Write("Chran_Uz.crt", "[DBF]\n");
    // The boundary is stored as four separate lines that meet exactly at the corners, so the area
    // exists only once they are joined into a ring.
    for (const auto& side :
         {std::vector<TDPoint>{{0, 0}, {10, 0}}, {{10, 0}, {10, 10}}, {{10, 10}, {0, 10}}, {{0, 10}, {0, 0}}})
        AddLine(3, side);
    // The zone's boundary is a single closed line, away from the first square, and shares no side
    // with it.
    AddLine(4, Square(20, 0, 10));
    G->ToShpChran_Uz(Path("chu.shp"));
    EXPECT_EQ(Shp.Created, Path("chu.shp") + " 5 " + crt);
    // The first square could also be taken as a zone, its ring being closed, which would give a
    // third shape. It counts only as the protected area because none of its sides is of the zone's
    // feature.
    ASSERT_EQ(Shp.Shapes.size(), 2u);
    EXPECT_EQ(Shp.Shapes[0].Values, "NAZEV=Chráněné;ZCHU_OP=1") << "the protected area";
    EXPECT_EQ(Shp.Shapes[1].Values, "NAZEV=Chráněné;ZCHU_OP=0") << "the zone bounded by its own feature";
    EXPECT_EQ(Shp.Shapes[1].Shape.Parts.size(), 1u);
}

} // namespace
} // namespace tarvo::test
