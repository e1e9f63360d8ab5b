/*
 * Runs design files through the three DGN readers and checks the elements that reach the new
 * drawing. A file is either an outside sample or one made by MakeDgn from the program's seed.
 * Import opens a drawing, hands the loader a conversion table and loads the file through the
 * store's import frame; ForEachElem then walks the result. Tests that need a filled table open a
 * first drawing for its catalogue, build the table against it, and let Import open a second one
 * under another name.
 */
#include "import/tests/LoadFixture.h"

#include "dgn/model/DgnObjN.h"
#include "dgn/model/DgnObjN_Seed.h"
#include "display/tests/DgnElemBuilder.h"
#include "foundation/DStream.h"
#include "import/DataLoad_Dgn.h"
#include "platform/Exception.h"
#include "platform/Files.h"
#include "pointlists/SezObj0.h"
#include "pointlists/tests/SezTestKit.h"
#include "store/DWorkObj_Repos.h"
#include "store/FeatObj.h"

#include <filesystem>
#include <array>
#include <cstring>
#include <functional>
#include <map>

namespace tarvo::test {
namespace {

// An empty result tells the caller that the sample is not installed, and the test then skips
// itself instead of failing.
std::string DgnSample(const std::string& name) {
    const std::string p = std::string(TARVO_TESTDATA) + "/gdal-dgn/" + name;
    return std::filesystem::exists(p) ? p : std::string();
}

// A text element of the program's seed (metres, a millimetre per unit) at (x, y) millimetres.
TDgnBytes TextElem(const std::string& text, uint8_t level, int32_t x, int32_t y, int32_t size = 500) {
    // The length counts the bytes after offset 36: 24 of them up to the characters at 60, then the
    // text rounded up to an even count. "3_125/4" has 7 characters, so it gives 24 + 8 = 32.
    TDgnBytes t(17, level, 24 + int32_t(text.size() + text.size() % 2)); // whole words
    t.Range(x, y, x + 1000, y + 1000).Symbology(3, 0, 0);
    // The factor is a shade above 1000/6 so that the cut to an integer keeps whole results: 300
    // gives 50000, not 49999, and 500 gives 83333.
    t.U8(36, 1).U8(37, 2).I32(38, int32_t(size * 166.6666667)).I32(42, int32_t(size * 166.6666667));
    // The character count is stored in one byte, so a text may have at most 255 bytes.
    t.Point(50, x, y).U8(58, uint8_t(text.size()));
    for (size_t i = 0; i < text.size(); ++i)
        t.U8(60 + int32_t(i), uint8_t(text[i]));
    return t;
}

class DataLoadDgnTest : public DataLoadTest {
protected:
    // Features: a line (1), its cancelled variant (2), a text (3), centroids of groups 2 (4) and 3 (5), a
    // point symbol (6) and a point-number label (7).
    std::vector<TFeatureRec> Features() const {
        TFeatureRec line = Feat(1, Fea_Line, "Hranice");
        line.MskT.M = 3;
        TFeatureRec zrus = Feat(2, Fea_Line, "Hranice zr");
        // The shift binds tighter than the bitwise or: the mask is 0x400003, the same low part as
        // the plain line with the mark of the cancelled variant above it.
        zrus.MskT.M = 3 | 0x40u << 16;
        TFeatureRec text = Feat(3, Fea_Text, "Parcela popis");
        text.MskT.M = 2;
        TFeatureRec centr = Feat(4, Fea_Centr, "Parcela pozem.");
        // The parcel group sits in the high byte: 0x0200 is group 2, and 0x0300 below is group 3.
        centr.KrAtr = 0x0200;
        TFeatureRec en = Feat(5, Fea_Centr, "Evid.nemovitostí");
        en.KrAtr = 0x0300;
        TFeatureRec bod = Feat(6, Fea_Point, "Bod");
        bod.MskT.M = 42;
        return {line, zrus, text, centr, en, bod, Feat(7, Fea_Pcb, "CB")};
    }

    // A design file made from the program's seed by the writer and raw elements.
    std::string MakeDgn(const std::string& name, const std::function<void(TDgnObj&)>& write,
                        const std::vector<TDgnBytes>& raw = {}) {
        const std::string seed = DgnSeed2D();
        // The seed's first 1536 bytes are kept as the head of the file. The raw elements follow in
        // the order given, and the two FF bytes close the design, so nothing may be appended after
        // them.
        std::string bytes = seed.substr(0, 1536);
        for (const TDgnBytes& e : raw)
            bytes.append(e.B.begin(), e.B.end());
        bytes += "\xFF\xFF";
        const std::string file = Path(name);
        platform::WriteFileAtomic(file, bytes);
        if (write) {
            // The writer opens the file only after it is complete with its end mark, and is
            // destroyed at the closing brace, before the name is returned to a reader.
            TDgnObj d(file, fmOpenReadWrite | fmShareExclusive, nullptr);
            write(d);
        }
        return file;
    }

    // The file through the reader of the kind, with the conversion table (none: an empty one), into a
    // new drawing that prepare completes.
    void Import(TImportLoader kind, const std::string& dgn, TFeatureDgn* table = nullptr,
                const std::string& rel = "G.QYD", const std::function<void()>& prepare = {}) {
        // R() must already be the new drawing when prepare runs, and prepare must be done before
        // the load, because the readers look into what it sets up.
        OpenDrawing(Features(), rel);
        if (prepare)
            prepare();
        // Declared outside the call so that the table given to the loader lives through the whole
        // load.
        TFeatureDgn empty;
        Ld->InitFeat(R().LFeaM.get(), table ? table : &empty, 1);
        R().ReposLoadData(Dlp, dgn, R().GetFileName(),
                          [&](TAbstractRepos& s, const std::string& jmi, const std::string& jmo) {
                              Ld->Load(kind, s, jmi, jmo);
                          });
    }

    // A table of the file's symbologies; rows that name gives a name link to the catalogue.
    std::unique_ptr<TFeatureDgn> Table(const std::string& dgn,
                                       const std::function<std::string(const TDgnFeatureRec&)>& name) {
        // Needs an open drawing, since the rows are linked to its catalogue. The order matters:
        // the rows come from the file, each gets a name, and only then are the name index and the
        // links made from those names. A name that the catalogue lacks, such as "nic", leaves its
        // row without a feature.
        auto t = std::make_unique<TFeatureDgn>();
        t->LoadFromDgn(dgn);
        for (int32_t i = 0; i < t->Count(); ++i) {
            auto* r = static_cast<TDgnFeatureRec*>(t->GetFeat(i));
            r->Name.Assign(Utf8ToAnsi(name(*r)));
        }
        t->BuildNameIndex();
        t->LinkLyx(R().LFeaM.get());
        return t;
    }

    std::vector<TDPoint> Points(TElemObj& el) {
        std::vector<TDPoint> p;
        for (int32_t i = 0; i < el.nVertex(); ++i)
            p.push_back(el.GetXY(i));
        return p;
    }
};

// The world point of a DGN point of the file without a global origin: x = -Y, y = -X.
TDPoint DgnW(double x, double y) {
    // For example, the drawing point (3, 1) becomes (-1, -3). The arguments are metres, while the
    // raw elements hold millimetres.
    return {-y, -x};
}

// Positions as the new drawing keeps them: in centimetres.
constexpr double Cm = 0.0071;

TEST_F(DataLoadDgnTest, GraphicNotesTakeEveryElementWithTheFilesSymbology) {
    const std::string f = DgnSample("smalltest.dgn");
    if (f.empty())
        GTEST_SKIP() << "no outside test data";
    Import(TImportLoader::DgnPog, f);
    std::vector<std::string> seen;
    ForEachElem([&](const TElemSeen& e) {
        EXPECT_EQ(e.Idf, 0);
        if (e.Typ == 17) {
            EXPECT_EQ(e.El->ElTxt(), "Demo Text");
            EXPECT_EQ(e.El->LvlEl(), 1);
            // Rounding to the centimetre moves each coordinate by up to 0.005, together 0.005
            // times the root of 2, or 0.00707, which is just under Cm.
            EXPECT_LT(DistDP(e.El->XYD(), DgnW(0.7365, 4.2198)), Cm);
            seen.push_back("text");
        } else if (e.Vertices == 1) {
            EXPECT_EQ(e.El->GetGeom(0), 4) << "the ellipse as a circle";
            EXPECT_EQ(e.El->LvlEl(), 2);
            EXPECT_GT(e.El->RadiusK(), 0);
            seen.push_back("circle");
        } else if (e.Vertices == 5) {
            const std::vector<TDPoint> p = Points(*e.El);
            EXPECT_EQ(p.front(), p.back()) << "the shape is closed";
            EXPECT_EQ(e.El->dh().PenC, 83);
            seen.push_back("shape");
        } else {
            // A failed ASSERT inside the lambda leaves only this call of it: the walk goes on, and
            // the missing "line" then shows in the comparison of seen.
            ASSERT_EQ(e.Vertices, 2);
            const std::vector<TDPoint> p = Points(*e.El);
            EXPECT_LT(DistDP(p[0], DgnW(2.5562, 5.7218)), Cm);
            EXPECT_LT(DistDP(p[1], DgnW(2.5242, 6.0709)), Cm);
            EXPECT_EQ(e.El->dh().PenC, 83);
            seen.push_back("line");
        }
    });
    // Comparing the whole list also catches an element that is lost, doubled or out of order.
    EXPECT_EQ(seen, (std::vector<std::string>{"text", "circle", "shape", "line"}));
}

TEST_F(DataLoadDgnTest, TheConversionTableListsWhatWasConvertedAndWhatWasNot) {
    const std::string f = DgnSample("smalltest.dgn");
    if (f.empty())
        GTEST_SKIP() << "no outside test data";
    Import(TImportLoader::DgnSp, f);
    EXPECT_EQ(CountElems(), 0);
    // The empty table converts nothing, so all four elements are counted as errors. They make only
    // three rows in the protocol, because the shape and the line share one symbology and are
    // counted together.
    EXPECT_EQ(Ld->nErrList(), 4);
    const std::vector<std::string> all = Ld->PrnList();
    ASSERT_GE(all.size(), 8u);
    EXPECT_EQ(all[0], "Nepřevedené elementy:");
    EXPECT_EQ(all[1], "Typ Vrstva Barva Sila Styl Fn/Cell Pocet");
    EXPECT_EQ(all.size(), 3u + 2 + 3 + 1) << "three rows, none converted";
    EXPECT_EQ(all[6], "Převedené elementy:");

    // Opened only to give Table a catalogue to link to; Import below opens its own drawing.
    OpenDrawing(Features(), "T.QYD");
    const std::unique_ptr<TFeatureDgn> t =
        Table(f, [](const TDgnFeatureRec& r) { return r.Typ == 2 && r.LVL == 2 && r.COL == 83 ? "Hranice" : "nic"; });
    Import(TImportLoader::DgnSp, f, t.get(), "S.QYD");
    int32_t lines = 0;
    ForEachElem([&](const TElemSeen& e) {
        EXPECT_EQ(e.Idf, 1);
        ++lines;
    });
    EXPECT_EQ(lines, 2) << "the shape and the line";
    // The text and the circle are left over, as their rows were named "nic".
    EXPECT_EQ(Ld->nErrList(), 2);
    const std::vector<std::string> l = Ld->PrnList();
    const auto conv = std::find(l.begin(), l.end(), "Převedené elementy:");
    ASSERT_NE(conv, l.end());
    // Four lines from the heading to the end: the heading, the column names, the row and the
    // legend. The row at conv + 2 reads type 2, layer 2, colour 83, weight 0, style 0 and a count
    // of 2.
    EXPECT_EQ(l.end() - conv, 4) << "one row converted, then the legend";
    EXPECT_EQ(*(conv + 2), "2      2     83   0     0              2");
}

TEST_F(DataLoadDgnTest, AVersion8FileIsRefusedByEveryReader) {
    const std::string f = DgnSample("test_dgnv8.dgn");
    if (f.empty())
        GTEST_SKIP() << "no outside test data";
    for (const TImportLoader k : {TImportLoader::Dgn, TImportLoader::DgnSp, TImportLoader::DgnPog}) {
        try {
            Import(k, f, nullptr, "V" + std::to_string(int(k)) + ".QYD");
            // Reached only when the import returns without an exception; a reader that accepted
            // the file would otherwise pass unnoticed.
            ADD_FAILURE() << "read";
        } catch (const platform::Exception& e) {
            EXPECT_STREQ(e.what(), "Chybný soubor nebo Dgn verze 8");
        }
        // The exception leaves through the import frame, so these two checks show that the store's
        // mark and the open file are released on that path as well.
        EXPECT_EQ(R().FStat & rsNoSez, 0);
        EXPECT_FALSE(Ld->aDgn);
    }
}

// knot_oob's lone B-spline knot carries an attribute index far past its end but no attributes bit, so
// the model reads it as an element that converts to nothing; a file cut inside its first element is the
// model's error. Either way the file is freed and the store's import bit cleared.
TEST_F(DataLoadDgnTest, AMalformedFileIsReadSafelyAndACutOneEndsWithTheModelsError) {
    const std::string f = DgnSample("knot_oob.dgn");
    if (f.empty())
        GTEST_SKIP() << "no outside test data";
    Import(TImportLoader::DgnPog, f);
    EXPECT_EQ(CountElems(), 0);
    EXPECT_EQ(R().FStat & rsNoSez, 0);
    EXPECT_FALSE(Ld->aDgn);

    const std::string cut = Path("cut.dgn");
    platform::WriteFileAtomic(cut, DgnSeed2D().substr(0, 20));
    for (const auto& [kind, rel] :
         {std::pair{TImportLoader::DgnPog, "C16.QYD"}, std::pair{TImportLoader::DgnSp, "C8.QYD"},
          std::pair{TImportLoader::Dgn, "C4.QYD"}}) {
        EXPECT_THROW(Import(kind, cut, nullptr, rel), platform::Exception) << rel;
        EXPECT_EQ(R().FStat & rsNoSez, 0);
        EXPECT_FALSE(Ld->aDgn);
    }
}

TEST_F(DataLoadDgnTest, ArcsOfOneCircleAreGroupedAndDrawnAsOneClosedLine) {
    // Two half circles about one centre: start 0 and sweep 180, then start 180 and sweep 180. The
    // radius of 10000 units is 10 m and the centre lies at (50, 50) m.
    const std::string two = MakeDgn("two.dgn", [](TDgnObj& d) {
        d.Arc2dAtr(0, 5, 0, 0, 0, 0, 180, 10000, 10000, 0, {50000, 50000});
        d.Arc2dAtr(0, 5, 0, 0, 0, 180, 180, 10000, 10000, 0, {50000, 50000});
    });
    const std::string three = MakeDgn("three.dgn", [](TDgnObj& d) {
        for (int i = 0; i < 3; ++i)
            d.Arc2dAtr(0, 5, 0, 0, 0, 120.0 * i, 120, 10000, 10000, 0, {50000, 50000});
        d.Arc2dAtr(0, 5, 0, 0, 0, 0, 90, 0.9, 0.9, 0, {90000, 90000}); // 0.9 mm: no circle part
    });
    OpenDrawing(Features());
    auto stats = [&](const std::string& f) {
        TDgnObj d(f, 64, nullptr);
        std::vector<int32_t> s;
        for (const TDgnArcR& a : Ld->CirclePass(d))
            s.push_back(a.Stat);
        return s;
    };
    // The first arc of a circle carries the number of its arcs plus one, the others 1: two arcs
    // give 3, 1 and three give 4, 1, 1. The tiny fourth arc of the second file does not appear in
    // the result at all.
    EXPECT_EQ(stats(two), (std::vector<int32_t>{3, 1}));
    EXPECT_EQ(stats(three), (std::vector<int32_t>{4, 1, 1}));

    for (const std::string& f : {two, three}) {
        Import(TImportLoader::Dgn, f, nullptr, std::filesystem::path(f).stem().string() + ".QYD");
        std::vector<int32_t> vertices;
        ForEachElem([&](const TElemSeen& e) {
            vertices.push_back(e.Vertices);
            if (e.Vertices == 4) {
                const std::vector<TDPoint> p = Points(*e.El);
                EXPECT_LT(DistDP(p.front(), p.back()), 0.001) << "closed";
                // The second vertex must lie on the circle, 10 m from its centre; closing alone
                // would not prove the radius.
                EXPECT_LT(std::fabs(DistDP(p[1], DgnW(50, 50)) - 10), 0.001);
            }
        });
        // The joined circle has four vertices, the last equal to the first. The tiny arc stays a
        // line of its own with three.
        const std::vector<int32_t> expected = f == two ? std::vector<int32_t>{4} : std::vector<int32_t>{4, 3};
        EXPECT_EQ(vertices, expected) << f;
    }
}

TEST_F(DataLoadDgnTest, AComplexChainOfThreeLineStringsIsOneLine) {
    const std::string f = MakeDgn("chain.dgn", [](TDgnObj& d) {
        TDgnComplexHdr h{};
        // The header is written first and its address kept. The components follow while bcomplex
        // is set, and Complex_End comes last because it needs their number and the sum of the
        // words they took, which the calls return.
        const int32_t adr = d.Complex_Ini(h, 0, 7, 12, 0, 0, 0);
        d.bcomplex = true;
        const std::vector<TLPoint> a = {{0, 0}, {1000, 0}, {2000, 0}}, b = {{2000, 0}, {3000, 0}},
                                   c = {{3000, 0}, {3000, 1000}};
        int32_t words = d.LineStr2dAtr(0, 7, 0, 0, 0, 3, a.data(), false);
        words += d.LineStr2dAtr(0, 7, 0, 0, 0, 2, b.data(), false);
        words += d.LineStr2dAtr(0, 7, 0, 0, 0, 2, c.data(), false);
        d.bcomplex = false;
        d.Complex_End(h, adr, {0, 0, 3000, 1000}, 3, words);
    });
    Import(TImportLoader::DgnPog, f);
    std::vector<std::vector<TDPoint>> lines;
    ForEachElem([&](const TElemSeen& e) { lines.push_back(Points(*e.El)); });
    ASSERT_EQ(lines.size(), 1u);
    // The three strings hold 3 + 2 + 2 = 7 points. Each of the two joints is stored once, which
    // leaves 5.
    EXPECT_EQ(lines[0], (std::vector<TDPoint>{DgnW(0, 0), DgnW(1, 0), DgnW(2, 0), DgnW(3, 0), DgnW(3, 1)}));
}

TEST_F(DataLoadDgnTest, ParcelTextsBecomeCentroidsAndLabelsAreJoinedToTheirParcels) {
    TDgnBytes cancelled(3, 9, 16);
    cancelled.Range(0, 0, 1000, 0).Symbology(150, 0, 0).Point(36, 0, 0).Point(44, 1000, 0);
    // Each text tries one form: the prefix "3_" moves the parcel to group 3 and so to feature 5,
    // the suffix "_600008" becomes the former territory attribute, and the plain "7/2" on level 10
    // stays a centroid of feature 4. The same "7/2" on level 11 is a label, close enough to be
    // joined to that parcel.
    const std::string f = MakeDgn("parc.dgn", nullptr,
                                  {TextElem("3_125/4", 10, 10000, 10000), TextElem("125_600008", 10, 20000, 20000),
                                   TextElem("7/2", 10, 30000, 30000), TextElem("7/2", 11, 30500, 30500, 300),
                                   cancelled});
    OpenDrawing(Features(), "T.QYD");
    const std::unique_ptr<TFeatureDgn> t = Table(f, [](const TDgnFeatureRec& r) {
        return r.Typ == 1 ? (r.LVL == 10 ? "Parcela pozem." : "Parcela popis") : "Hranice";
    });
    for (int32_t i = 0; i < t->Count(); ++i) {
        // The row was read from the file with colour 150. With 6 stored in it, the line finds its
        // row only if the reader takes 144 off before the lookup.
        auto* r = static_cast<TDgnFeatureRec*>(t->GetFeat(i));
        if (r->Typ == 2)
            r->COL = 6; // the cancelled colour less 144
    }
    Import(TImportLoader::Dgn, f, t.get(), "P.QYD");
    std::map<std::string, std::pair<uint16_t, int32_t>> centroids; // number: feature, former territory attribute
    int32_t texts = 0;
    uint16_t lineFeature = 0;
    ForEachElem([&](const TElemSeen& e) {
        if (e.Typ == 122) {
            TNParCisRec r;
            e.El->ToNParCisRec(r);
            // Keyed by the parcel number, so a second centroid of the same number would replace
            // the first and not add an entry.
            centroids[ParCisToStrPod(r)] = {e.Idf, e.El->GetElAtrI32(4197, 0)};
        } else if (e.Typ == 17) {
            ++texts;
        } else {
            lineFeature = e.Idf;
        }
    });
    EXPECT_EQ(centroids, (std::map<std::string, std::pair<uint16_t, int32_t>>{
                             {"125/4", {5, 0}}, {"125", {4, 600008}}, {"7/2", {4, 0}}}));
    EXPECT_EQ(texts, 0) << "the label is joined to its parcel";
    EXPECT_EQ(lineFeature, 2) << "colour 150 is looked up as 6 and takes the cancelled feature";
}

// Cells, shared cells and point-number labels numbered from the drawing's list: a cell takes the point
// under it (its position, number and codes), a shared cell the nearest point's number with quality code
// 8, a label the number of the first point within 20 m whose point part is its text.
TEST_F(DataLoadDgnTest, SymbolsAndLabelsTakeTheirNumbersFromTheList) {
    auto cell = [](int32_t x, int32_t y) {
        TDgnBytes c(2, 0, 56);
        c.Range(x - 100, y - 100, x + 100, y + 100).U16(38, StrToRad50("BOD")).U16(44, 1);
        return c.I32(68, 214748).I32(80, 214748).Point(84, x, y);
    };
    TDgnBytes shared(35, 0, 136);
    shared.Range(19900, 19900, 20100, 20100).U16(44, 1).Point(148, 20000, 20000).U8(164, 'P').U8(165, 'T');
    const std::string f = MakeDgn("num.dgn", nullptr,
                                  {cell(10000, 10000), shared, cell(50000, 50000),
                                   TextElem("12", 3, 30000, 30000), TextElem("99", 3, 40000, 40000)});
    OpenDrawing(Features(), "T.QYD2");
    const std::unique_ptr<TFeatureDgn> t =
        Table(f, [](const TDgnFeatureRec& r) { return r.Typ == 0 ? "Bod" : "CB"; });
    // The list points: 4 mm beside the first cell (3.5 m high), under the shared cell, 5 m from the label
    // "12". The point the store numbers for the third cell goes before them in the list's order.
    Import(TImportLoader::DgnSp, f, t.get(), "L.QYD2", [&] {
        // The list is dropped and created anew before the load, so that it holds just the three
        // points below when the reader looks for numbers.
        R().Hdr0.hdrM.TypCisl = 7;
        R().XSezObj.reset();
        R().ZalozXYZ(R().GetFileName(), 0);
        // World positions have their axes swapped and negated: the label "12" stands at (30, 30)
        // in the file and so at (-30, -30) here, 5 m from the point at (-35, -30). The first point
        // is 0.004 m off its cell.
        for (TDSezRec_2 b :
             {Bod(1230, 5, 7, -10.004, -10, 5), Bod(1230, 5, 8, -20, -20), Bod(1230, 5, 12, -35, -30)}) {
            b.Z = b.CbN.c12().c3.bo == 7 ? 3.5 : 0;
            ASSERT_GE(R().XSezObj->PutBod(b), 0);
        }
    });

    using TNum = std::array<uint16_t, 3>; // territory part, sketch, point
    auto num = [](const TCisloBoduK& cb) { return cb.c3.Cis_(); };
    std::vector<TNum> symbols, labels;
    std::vector<double> heights;
    std::vector<int8_t> codes;
    ForEachElem([&](const TElemSeen& e) {
        if (e.Typ == 113) {
            const TAbstSymbRecX raw = e.El->SymbRecX();
            TAbstSymbRec_N b;
            // The raw bytes are copied into a typed record instead of casting the pointer, which
            // avoids any demand on alignment.
            std::memcpy(static_cast<void*>(&b), raw.Raw, sizeof b);
            symbols.push_back(num(b.cbN));
            heights.push_back(R().TrObj->ToDouble(b.s.Z));
            codes.push_back(b.KK.K_O);
        } else if (e.Typ == 125) {
            labels.push_back(num(e.El->ToPcbCb().c12()));
        }
    });
    ASSERT_EQ(symbols.size(), 3u);
    EXPECT_EQ(symbols[0], (TNum{1230, 5, 7}));
    EXPECT_EQ(symbols[1], (TNum{1230, 5, 8}));
    EXPECT_EQ(heights, (std::vector<double>{3.5, 0, 0})) << "the cell takes its point's height";
    // The first cell takes code 5 from its point and the shared cell the fixed 8. No prepared
    // point lies under the third cell, so it keeps the code of the load parameters; its number is
    // not compared.
    EXPECT_EQ(codes, (std::vector<int8_t>{5, 8, Dlp.KK.K_O}));
    EXPECT_EQ(labels, (std::vector<TNum>{{1230, 5, 12}, {}}));
}

// With a project list of drawing functions the function of the row's feature name (not its caption) gives
// the element its display header and vertex style, and a centroid the version of its function.
TEST_F(DataLoadDgnTest, AProjectDrawingFunctionOfTheFeatureGivesTheAppearance) {
    TDgnBytes line(3, 9, 16);
    // The file gives the line colour 1, so the colour 12 expected below can come only from the
    // project list.
    line.Range(0, 0, 1000, 0).Symbology(1, 0, 0).Point(36, 0, 0).Point(44, 1000, 0);
    const std::string f = MakeDgn("proj.dgn", nullptr, {line, TextElem("125/4", 10, 10000, 10000)});
    // In the first row the caption "Hranice KN" differs from the feature name "Hranice", which
    // shows that the lookup goes by the name. The values 12, 3 and 5 are read back below as
    // colour, style and weight. In the second row the 2 after the caret is the version that the
    // centroid takes.
    platform::WriteFileAtomic(Path("proj.krl"), Utf8ToAnsi("#$NAME=Projekt\r\nHranice KN;Hranice;1;12;3;5\r\n"
                                                           "Parcely;Parcela pozem.^2\r\n"));
    OpenDrawing(Features(), "T.QYD2");
    const std::unique_ptr<TFeatureDgn> t =
        Table(f, [](const TDgnFeatureRec& r) { return r.Typ == 1 ? "Parcela pozem." : "Hranice"; });
    t->LYXPROJEKT = Path("proj.krl");
    Import(TImportLoader::DgnSp, f, t.get(), "J.QYD2");
    int32_t lines = 0, centroids = 0;
    ForEachElem([&](const TElemSeen& e) {
        // In a .QYD2 drawing the line is of type 115 and the centroid of type 116; the .QYD
        // drawing of the parcel test gives 122 for a centroid.
        if (e.Typ == 115) {
            ++lines;
            EXPECT_EQ(e.El->dh().PenC, 12);
            TLyxVert_2 v;
            e.El->GetVertN(v, 0);
            // The style is in the low byte and the weight in the next one: 3 + 5 * 256 = 1283.
            EXPECT_EQ(v.PL.Atr.stc, 3 | 5 << 8) << "style and weight of the function";
        } else if (e.Typ == 116) {
            ++centroids;
            EXPECT_EQ(e.El->CentrVerze(), 2) << "the function of the feature's version";
        }
    });
    EXPECT_EQ(lines, 1);
    EXPECT_EQ(centroids, 1);
}

} // namespace
} // namespace tarvo::test
