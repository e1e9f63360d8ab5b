/*
 * Checks how TFytObj reads a drawing: its header, point table, shared connections, object texts,
 * feature keys and graphic part. The fixture describes a drawing in W, and Open writes it to
 * JOB.GMP and reads it back. Point coordinates come from List, not from the drawing, so a test
 * must hold a TGsezBinding while it opens the file. Several tests also compare the file's bytes or
 * the temporary folder before and after, to show what the reader leaves behind.
 */
#include "formats/gre/FytObj.h"

#include "formats/gre/ObjFeat.h"
#include "formats/gre/dGreObj.h"
#include "formats/gre/tests/FytWriter.h"
#include "formats/gre/tests/GreWriter.h"
#include "formats/shx/tests/ShxCompile.h"
#include "foundation/DContexts.h"
#include "foundation/DMemRec.h"
#include "foundation/tests/TestFolders.h"
#include "display/DgLvlColor.h"
#include "platform/Exception.h"
#include "platform/Files.h"
#include "platform/Path.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace tarvo::test {
namespace {

class FytTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetProgramState();
        ResetGreSettings();
        LvlColorGlob().Default.fill(1);
        FilesCtx().TempDir = Dir.Dir("tmp") + "/";
        Skup = W.Skupina(12, 3);
        // Coordinates grow with the point number so that a mixed-up point shows in the result:
        // point 2 is at 1020000, 2002000 and point 6 at 1060000, 2006000.
        for (uint16_t i = 1; i <= 6; ++i)
            List.Add(12, 3, i, 1000000 + 10000 * i, 2000000 + 1000 * i, 500);
    }
    void TearDown() override {
        ResetGreSettings();
        ResetProgramState();
    }

    std::string Name() const { return Dir.Path + "/JOB.GMP"; }
    // Each call writes JOB.GMP anew from the present state of W, so a reader opened earlier should
    // be released first.
    std::unique_ptr<TFytObj> Open() {
        W.Save(Name());
        return std::make_unique<TFytObj>(Name(), platform::fmOpenRead);
    }
    // Directory order is unspecified, so the tests use only the number of names.
    std::vector<std::string> TempFiles() const {
        std::vector<std::string> r;
        for (const auto& e : std::filesystem::directory_iterator(Dir.Path + "/tmp"))
            r.push_back(e.path().filename().string());
        return r;
    }
    // Gives the point's record number in the drawing's table, which is what connections store;
    // FindBod leaves a negative number when the point is not loaded.
    int32_t Bod(TFytObj& f, uint16_t bo) {
        int32_t n = 0;
        f.msez.FindBod(MakeCisloBoduK(MakeGseTklc(12, 3, bo), 0), n);
        return n;
    }

    TTestDir Dir;
    TFytWriter W;
    TMemGsezData List;
    uint16_t Skup = 0;
};

TEST_F(FytTest, OnlyBothMagicValuesMakeAFytDrawing) {
    const TGsezBinding bind(List);
    struct Case {
        uint32_t mag1, mag2;
        int32_t status;
    };
    // The second value may differ in its last byte only: 0xABCDEF04 and 0xABCDEFFF pass, while
    // 0xABCDEE04 and 0xABCDF000 on either side fail. The first value has two accepted forms here.
    const Case cases[] = {
        {0xDEB11E01, 0xABCDEF04, 0}, {0xDEB30E01, 0xABCDEFFF, 0}, {0xDEB11E01, 0xABCDEE04, 1},
        {0xDEB11E01, 0xABCDF000, 1}, {0xDEB11E02, 0xABCDEF04, 1},
    };
    for (const Case& c : cases) {
        W.Zak.mag1 = c.mag1;
        W.Zak.mag2 = c.mag2;
        // W is kept between the cases, so each file has one object more than the last and the
        // expected count is taken from W.
        W.Objekt(-1, 10000, 2, {FytBod(Skup, 1), FytBod(Skup, 2), FytKonec()});
        const auto f = Open();
        EXPECT_EQ(f->status, c.status) << std::hex << c.mag1 << " " << c.mag2;
        EXPECT_EQ(f->sZak, c.status == 0 ? 1 : 0);
        EXPECT_EQ(f->obW().size(), c.status == 0 ? W.Objekty.size() : 0u);
    }
    std::filesystem::resize_file(Name(), 600);
    EXPECT_EQ(TFytObj(Name(), platform::fmOpenRead).status, 1) << "a file shorter than the header";
}

TEST_F(FytTest, WithoutACoordinateListTheDrawingHasNoObjects) {
    W.Objekt(-1, 10000, 2, {FytBod(Skup, 1), FytBod(Skup, 2), FytKonec()});
    const auto f = Open();
    // The header is valid here, so the status is -2 and not the 1 given for a file of another
    // kind.
    EXPECT_EQ(f->status, -2);
    EXPECT_EQ(f->sZak, 0);
    EXPECT_TRUE(f->obW().empty());
    EXPECT_EQ(f->GreF, nullptr);
}

TEST_F(FytTest, ObjectsShareTheirConnections) {
    const TGsezBinding bind(List);
    W.Objekt(-1, 10000, 2, {FytBod(Skup, 1), FytBod(Skup, 2), FytBod(Skup, 3), FytBod(Skup, 1), FytKonec()});
    // Along the shared edge backwards (points 2 then 1 were loaded in that order), then to a new point.
    W.Objekt(-1, 20000, 2,
             {FytBod(Skup, 2), FytBod(Skup, 1, -2), FytBod(Skup, 4), FytKonec(-1), FytBod(Skup, 5),
              FytBod(Skup, 6), FytKonec()});
    // Point 6 is still used by the second object but can no longer be found in the list.
    List.body.erase({12, 3, 6});
    const auto f = Open();
    ASSERT_EQ(f->status, 0);
    const int32_t p1 = Bod(*f, 1), p2 = Bod(*f, 2), p4 = Bod(*f, 4);
    EXPECT_LT(p1, p2);
    const int32_t shared = f->mSpo.FindSpoj(p2, p1);
    ASSERT_GT(shared, 0);
    // The low four bits of atr count the objects' uses of a connection. The first object runs from
    // 1 to 2 and the second from 2 to 1, yet both refer to one record.
    EXPECT_EQ(f->mSpo.Spoj(shared)->atr & 0x0F, 2) << "one connection used twice";
    EXPECT_EQ(f->mSpo.Spoj(f->mSpo.FindSpoj(p1, p4))->atr & 0x0F, 1);
    // Record 0 is not a connection, which leaves 0 free as FindSpoj's answer for none. The first
    // object brings 1-2, 2-3 and 3-1, the second adds 1-4 and 5-6: five in all.
    EXPECT_EQ(f->mSpo.Count() - 1, 5) << "four edges of the first object and the second's new ones";

    ASSERT_TRUE(f->GotoObjekt(1));
    const std::vector<TUzelM>& uz = f->uzM();
    // The entries are edges, not points: 2-1, 1-4, a break, 5-6 and the end. Breaks and ends have
    // indspo -1.
    ASSERT_EQ(uz.size(), 5u);
    EXPECT_EQ(uz[0].indspo, shared);
    EXPECT_EQ(uz[0].geo & GeoOtoceny, GeoOtoceny) << "stored in the other direction";
    EXPECT_EQ(uz[1].geo, 2 | GeoZaporny) << "the previous point's negative code, not reversed";
    EXPECT_EQ(uz[2].indspo, -1);
    // StartBod and KonecBod allow for the reversed flag, so the ends come in the object's own
    // direction although the record holds 1 before 2.
    EXPECT_EQ(f->StartBod(uz[0]), p2);
    EXPECT_EQ(f->KonecBod(uz[0]), p1);
    const TSezRec* missing = f->msez.Rec(Bod(*f, 6));
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->B.YX(), (TBoYX{0, 0})) << "a point the list lacks has zero coordinates";

    // The first deletion only lowers the use count from 2 to 1; the second frees the record, and
    // the pair can no longer be found.
    f->mSpo.DelSpoj(shared);
    EXPECT_EQ(f->mSpo.Spoj(shared)->atr & 0x0F, 1);
    f->mSpo.DelSpoj(shared);
    EXPECT_EQ(f->mSpo.Spoj(shared), nullptr);
    EXPECT_EQ(f->mSpo.FindSpoj(p1, p2), 0);
    TSpoj again{p1, p2, 0, 0};
    // Starts as true so that the false below must come from AddSpoj: the new record keeps the
    // given direction.
    bool ot = true;
    EXPECT_EQ(f->mSpo.AddSpoj(again, ot), shared) << "the freed record is taken again";
    EXPECT_FALSE(ot);
}

TEST_F(FytTest, ObjectNumbersAsText) {
    const TGsezBinding bind(List);
    const auto f = Open();
    struct Case {
        int32_t ocisl;
        const char* text;
    };
    // The last four digits follow the point, without a final zero: 120050 is 12 and 0050, printed
    // "12.005". Of the part before the point only five digits stay, so 123456 becomes 23456. Zero
    // gives an empty text.
    const Case cases[] = {
        {1234560056, "23456.0056"}, {120050, "12.005"}, {120000, "12.000"}, {120001, "12.0001"}, {0, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(f->TiskCisObj(c.ocisl), c.text) << c.ocisl;
    EXPECT_EQ(f->TiskVnejObj(1234560056), "23456.0056");
    f->hZak.ku_dvoji = 1;
    EXPECT_EQ(f->TiskVnejObj(1234560056), "123456.0056") << "two numbering series keep the high part";

    // The record is filled by hand because the drawing has no objects. On level -4 the object's
    // own number and its land use are left out, and only the outer number and the ID remain.
    f->Objekt = TObjekt{};
    f->Objekt.okat = -1;
    f->Objekt.ocisl = 120000;
    f->Objekt.okul = 5;
    f->Objekt.ovnej = 340020;
    f->Objekt.oid = 7;
    EXPECT_EQ(f->TiskObjektu(), "-1 12.  5 -34.002 ;ID=7");
    f->Objekt.okat = -4;
    f->Objekt.okul = 13;
    EXPECT_EQ(f->TiskObjektu(), "-4 -34.002 ;ID=7");
}

TEST_F(FytTest, TheDescriptionListsTheMeasureAndEveryPoint) {
    const TGsezBinding bind(List);
    // The third argument decides how the measure is read: 1 gives a length and 2 an area. Both
    // objects store 1234.
    W.Objekt(-1, 10000, 1, {FytBod(Skup, 1, 0, 0, 0, 9), FytBod(Skup, 2), FytKonec()}).ovym = 1234;
    W.Objekt(-1, 20000, 2, {FytBod(Skup, 1), FytBod(Skup, 2), FytBod(Skup, 3), FytKonec()}).ovym = 1234;
    const auto f = Open();
    // The old entry must be gone afterwards, since the list is replaced and not extended.
    std::vector<std::string> ss{"old"};
    ASSERT_TRUE(f->GotoObjekt(0));
    // The place is given with its axes the other way round from the list: point 2 is stored as
    // 1020000, 2002000 and is matched by {2002.0, 1020.0}.
    f->ObjToStrings(ss, {2002.0, 1020.0}, true, true);
    ASSERT_EQ(ss.size(), 4u);
    EXPECT_EQ(ss[0], "Délka=12.34");
    const std::string p1 = GseTklcToStr(MakeGseTklc(12, 3, 1)) + "  1010.000     2001.000     ";
    EXPECT_EQ(ss[1], "    1 " + p1 + " " + std::string(7, ' ') + " 101  0 ")
        << "stc 9 shows as 9 div 8 + 1 x 100";
    EXPECT_EQ(ss[2].substr(0, 7), "»   2 ") << "the point at b is marked";
    EXPECT_EQ(ss[3], "0");

    ASSERT_TRUE(f->GotoObjekt(1));
    f->ObjToStrings(ss, {}, false, true);
    // The measure, three points and the closing "0". The last point starts no edge, so it has to
    // be taken from the end of the edge before it.
    ASSERT_EQ(ss.size(), 5u);
    EXPECT_EQ(ss[0], "Plocha=123.40") << "one stored value reads ten times larger as an area";
    EXPECT_EQ(ss[3].substr(0, 6), "    3 ");
    EXPECT_EQ(ss[4], "0");
    EXPECT_NE(ss[3].find(GseTklcToStr(MakeGseTklc(12, 3, 3))), std::string::npos) << "the chain's end point";
}

TEST_F(FytTest, TheFeatureKeysOfAnObject) {
    const TGsezBinding bind(List);
    // Codes 5 and 7 in the nodes are looked up here and lead to the names "2.18" and "-2.06"; the
    // minus sign stays part of the name in the key.
    Dir.Write("ZNAK.ZNX", "5 0 1 1 2.18\n7 0 1 1 -2.06\n");
    Dir.Write("ZNAK.SHX", ShxFileBytes({{65, "2.18", {0x40, 0}}, {66, "2.06", {0x44, 0}}}));
    TFytWriter::SetText(W.Zak.znx, "ZNAK");
    TObjekt& o = W.Objekt(
        -3, 10000, 2,
        {FytBod(Skup, 1, 0, 5, 7, 9), FytBod(Skup, 2, 0, 0, 0, 0), FytBod(Skup, 3, 0, 5), FytKonec()});
    o.opopis = 1;
    o.okul = 13;
    const auto f = Open();
    ASSERT_TRUE(f->GotoObjekt(0));
    // A record length other than FeatKeyLen is refused with 0 keys.
    TMemRec wrong(40, 0, 10);
    EXPECT_EQ(f->GetFeatId(wrong), 0);
    TMemRec fe(FeatKeyLen, 0, 10);
    ASSERT_EQ(f->GetFeatId(fe), 7);
    struct Key {
        uint8_t kind;
        int32_t value;
        std::string name;
    };
    const Key keys[] = {{fkPopis, 0, ""},      {fkZnacka, 0, "4.02"},  {fkLinie, 9, ""},
                        {fkZnacka, 0, "2.18"}, {fkZnacka, 0, "-2.06"}, {fkLinie, 0, ""},
                        {fkZnacka, 0, "2.18"}};
    for (int32_t i = 0; i < 7; ++i) {
        const auto* k = static_cast<const uint8_t*>(fe.GetRecPtr(i));
        EXPECT_EQ(k[4], keys[i].kind) << i;
        EXPECT_EQ(k[5], 3) << "the negated category";
        // The line value is split over two bytes, the low three bits first: 9 is stored as 1 and
        // 1, read back as 1 + 1 * 8. The name is held as a length at byte 31 with the text from
        // byte 32.
        EXPECT_EQ(k[6] | k[7] << 3, keys[i].value) << i;
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(k + 32), k[31]), keys[i].name) << i;
    }
    int32_t n = 0;
    f->AnalFeature([&](TFytObj&) { ++n; });
    EXPECT_EQ(n, 1);
    EXPECT_EQ(ZnackaKultury(9), "");
    EXPECT_EQ(ZnackaKultury(17), "3.15");
}

TEST_F(FytTest, AnOldDrawingGetsItsGraphicPartConverted) {
    const TGsezBinding bind(List);
    // This value marks the older graphic part, whose records are rebuilt as a temporary GRE
    // drawing; the header then reads 0xABCDEF05.
    W.Zak.mag2 = 0xABCDEF03;
    W.Objekt(-1, 10000, 2, {FytBod(Skup, 1), FytBod(Skup, 2), FytKonec()});
    // The fixed part is 15 bytes, with the position first and the size at byte 12; the text
    // follows as a length byte and its characters.
    std::vector<uint8_t> text(15, 0);
    const int32_t yx[2] = {1500000, 2500000};
    std::memcpy(text.data(), yx, 8);
    text[12] = 20; // size
    text.insert(text.end(), {2, 'A', 'B'});
    FytStaryZaznam(W.Grafika, -2, etxt, text, {1, 1, 'x'});
    FytStaryZaznam(W.Grafika, -2, etxt | 0x80, text); // deleted
    std::vector<uint8_t> label(22, 0);
    const uint16_t cb[3] = {0x8000 | 12, 3, 1}; // the top bit of the first word is ignored
    std::memcpy(label.data(), cb, 6);
    label[6] = 1;
    label[7] = 'P';
    // Offsets from the point are stored in units ten times coarser than coordinates. For point 1
    // this gives 1010000 + 50 and 2001000 - 30.
    const int32_t d[2] = {5, -3};
    std::memcpy(label.data() + 10, d, 8);
    FytStaryZaznam(W.Grafika, -3, epocb, label);
    std::vector<uint8_t> far = label;
    // Byte 4 is the low byte of the third word, the point number, so this label hangs on point 2.
    far[4] = 2;
    const int32_t huge[2] = {-1107296256, 0}; // ten times it leaves the 32-bit range
    std::memcpy(far.data() + 10, huge, 8);
    FytStaryZaznam(W.Grafika, -3, epocb, far);
    std::vector<uint8_t> lost = label;
    lost[4] = 99; // a point the drawing does not use
    FytStaryZaznam(W.Grafika, -3, epocb, lost);
    std::vector<uint8_t> tie(28, 0);
    // Two point numbers of three words each. The converted element holds the coordinates of points
    // 1 and 2 in their place.
    const uint16_t cbs[6] = {12, 3, 1, 12, 3, 2};
    std::memcpy(tie.data(), cbs, 12);
    tie.insert(tie.end(), {1, '7'});
    FytStaryZaznam(W.Grafika2, -4, eomer, tie);
    FytStaryZaznam(W.Grafika2, -4, epoint, std::vector<uint8_t>(22, 0)); // no old body is known
    const auto f = Open();
    ASSERT_EQ(f->status, 0);
    ASSERT_NE(f->GreF, nullptr);
    EXPECT_TRUE(f->wrtexty);
    EXPECT_EQ(f->hZak.mag2, 0xABCDEF05u);
    EXPECT_EQ(f->hZak.Je_popcb, 1);

    TGre_Obj& g = *f->GreF;
    g.StartGrefAdr(EmptyLimita, 0, true, true);
    g.StartElemAdr();
    std::vector<int32_t> types;
    while (g.NextElem()) {
        // The opening element of the GRE drawing is passed over, as it does not come from the old
        // records.
        if ((g.R.ge.etyp & 0x3F) == eprvni)
            continue;
        ASSERT_TRUE(g.GetGrTelo());
        types.push_back(g.R.ge.etyp & 0x3F);
        if (types.back() == etxt) {
            EXPECT_EQ(std::string(reinterpret_cast<const char*>(g.R.gt.tx.t + 1), 2), "AB");
            EXPECT_EQ(int(g.R.gt.tx.AtrP.vel), 20);
            EXPECT_EQ(g.R.ge.eatr, 3);
            EXPECT_EQ(g.R.ga[2], 'x') << "the attribute bytes come along";
        } else if (types.back() == epocb && g.R.gt.pc.cb.bo == 1) {
            EXPECT_EQ(g.R.gt.pc.p, (TBoYX{1010000 + 50, 2001000 - 30}));
        } else if (types.back() == epocb) {
            // 1020000 - 11072962560 is -11071942560; adding 2^32 three times gives 1812959328.
            EXPECT_EQ(g.R.gt.pc.p, (TBoYX{1812959328, 2002000}))
                << "1020000 - 11072962560 wrapped to 32 bits";
        } else if (types.back() == eome1) {
            EXPECT_EQ(g.R.gt.om.b1, (TBoYX{1010000, 2001000}));
            EXPECT_EQ(g.R.gt.om.b2, (TBoYX{1020000, 2002000}));
            EXPECT_EQ(g.R.gt.om.om.t[1], '7');
        }
    }
    // Seven records went in. The deleted text, the label on the unused point 99 and the epoint
    // record are dropped; the others keep their order, with Grafika before Grafika2.
    EXPECT_EQ(types, (std::vector<int32_t>{etxt, epocb, epocb, eome1}));
    // The name is taken before the reset because g refers to the object that the reset destroys.
    const std::string gbn = g.FileName();
    EXPECT_EQ(platform::ExtractFileName(gbn).substr(0, 3), "GRE");
    f->GreF.reset();
    EXPECT_TRUE(TempFiles().empty()) << "the temporary GRE drawing goes with the reader";
}

TEST_F(FytTest, TheGraphicPartOfANewDrawingIsAGreDrawing) {
    const TGsezBinding bind(List);
    W.Objekt(-1, 10000, 2, {FytBod(Skup, 1), FytBod(Skup, 2), FytKonec()});
    auto f = Open();
    EXPECT_EQ(f->status, 0);
    EXPECT_EQ(f->GreF, nullptr) << "an empty graphic part gives no GRE drawing";
    // Released before the next Open, which would otherwise rewrite the file while this reader
    // still exists, because the assignment destroys the old one last.
    f.reset();
    {
        TGre_Obj g(Dir.Path + "/PART.GRN", GreZapis, true, false, false);
        TGreWriter w(g);
        GtPolyl pl{};
        pl.vrch = 2;
        pl.v[1].yx = {7000, 8000};
        w.Add(-1, epline, &pl, 2 + 2 * 22);
    }
    const std::string grn = TTestDir::Read(Dir.Path + "/PART.GRN");
    W.Grafika.assign(grn.begin(), grn.end());
    f = Open();
    ASSERT_NE(f->GreF, nullptr);
    EXPECT_FALSE(f->wrtexty);
    EXPECT_EQ(f->GreF->ge0.v.poc, 2);
    // Element 2 is the polyline, the second of the two elements counted above. Its vertex comes
    // back unchanged, so the embedded bytes are read as they are, without conversion.
    ASSERT_TRUE(f->GreF->NastavGreIdent(2));
    EXPECT_EQ(f->GreF->R.gt.pl.v[1].yx, (TBoYX{7000, 8000}));
    EXPECT_EQ(TempFiles().size(), 2u);
    f.reset();
    EXPECT_TRUE(TempFiles().empty());

    W.Grafika[0] = 5; // a broken GRE header
    // The comma expression first saves the broken drawing and then reads its bytes, so the last
    // check compares the same file after the failed opening.
    const std::string before = (W.Save(Name()), TTestDir::Read(Name()));
    EXPECT_THROW(TFytObj(Name(), platform::fmOpenRead), platform::Exception);
    EXPECT_TRUE(TempFiles().empty()) << "a refused graphic part leaves no temporary files";
    EXPECT_EQ(TTestDir::Read(Name()), before);
}

TEST_F(FytTest, CountsBeyondTheFileEndTheReading) {
    const TGsezBinding bind(List);
    W.Objekt(-1, 10000, 2, {FytBod(Skup, 1), FytBod(Skup, 2), FytBod(Skup, 3), FytKonec()});
    W.Objekt(-1, 20000, 2, {FytBod(Skup, 4), FytBod(Skup, 5), FytBod(7, 6), FytKonec()});
    std::vector<uint8_t> b = W.Bytes();
    TZakazka1 z;
    std::memcpy(&z, b.data(), sizeof z);
    // Node records are 8 bytes long. The first object takes four, three points and the end, so
    // only the records of points 4 and 5 remain for the second.
    b.resize(size_t(z.auz) + 6 * 8); // the second object's nodes cut after two records
    // The group count and the positions of the other parts are set to values the short file cannot
    // meet. The reader must stop at the end of the file and still report status 0.
    z.nskup = 40000;
    z.agre = 100;
    z.apcb = 1 << 30;
    std::memcpy(b.data(), &z, sizeof z);
    std::ofstream(Name(), std::ios::binary)
        .write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
    const std::string before = TTestDir::Read(Name());
    TFytObj f(Name(), platform::fmOpenRead);
    EXPECT_EQ(f.status, 0);
    EXPECT_EQ(f.GreF, nullptr);
    EXPECT_LT(f.fskW.size(), 40000u);
    ASSERT_TRUE(f.GotoObjekt(1));
    // Points 4 and 5 give a single edge; the third point and the end record were cut off.
    EXPECT_EQ(f.uzM().size(), 1u) << "the run ends with the file";
    EXPECT_EQ(TTestDir::Read(Name()), before);
}

TEST_F(FytTest, ThePointTable) {
    // Room for two records, so that the points added below make the table grow.
    TMemSez s(2);
    TMemGsezData d;
    d.Add(1, 2, 3, 100, 200, 300);
    d.Add(1, 2, 1, 10, 20, 30);
    const TGsezBinding bind(d);
    ASSERT_TRUE(s.OpenSez("X.SEZ", platform::fmOpenRead));
    int32_t a = 0, b = 0, c = 0;
    s.LoadBod(MakeGseTklc(1, 2, 3), a);
    // Records are numbered from 1 in the order of loading, and loading the same number again
    // returns its existing record, here 1.
    s.LoadBod(MakeGseTklc(1, 2, 1), b);
    s.LoadBod(MakeGseTklc(1, 2, 3), c);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);
    EXPECT_EQ(c, 1) << "a loaded point is found";
    // ListBod follows the point numbers and not the loading order: point 1 was loaded second but
    // comes first.
    EXPECT_EQ(s.ListBod(0), GseTklcToStr(MakeGseTklc(1, 2, 1)) + "        0.01        0.02     0.03 3")
        << "number order";
    for (int32_t i = 0; i < 3; ++i)
        s.LoadBod(MakeGseTklc(5, 5, uint16_t(i)), c);
    // Five points and record 0, which is never handed out. The three new points are not in the
    // list but still get records.
    EXPECT_EQ(s.Count(), 6) << "the table grows past its room";
    // One call frees the record although the point was loaded twice, so repeated loads are not
    // counted.
    s.UnLoadBod(1);
    int32_t n = 0;
    EXPECT_EQ(s.FindBod(MakeCisloBoduK(MakeGseTklc(1, 2, 3), 0), n), nullptr);
    EXPECT_LT(n, 0);
    s.LoadBod(MakeGseTklc(9, 9, 9), n);
    EXPECT_EQ(n, 1) << "the freed record is taken again";
    // Freeing a record in the middle leaves Count at 6 and keeps the hole for the next point;
    // freeing the last one, number 5, shortens the table.
    s.UnLoadBod(s.Count() - 1);
    EXPECT_EQ(s.Count(), 5) << "the last record is deleted";
}

} // namespace
} // namespace tarvo::test
