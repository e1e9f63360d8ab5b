/*
 * Checks the operations that work on whole drawings and their files: making a temporary drawing
 * from template files, saving the work copy those templates come from, copying elements from
 * another drawing in segments, and backing up to a zip. SaveAsWork writes TmpGds files into the
 * WorkGds folder and returns that folder, and CreateObj builds the new drawing from it, so the two
 * must agree on the names. The tests use real files under the fixture's folder and look at what is
 * left on disk after a drawing is closed.
 */
#include "workdrawing/tests/QydBuilder.h"

#include "foundation/DSysUtil_Files.h"
#include "foundation/DSysUtil_Backup.h"
#include "platform/Path.h"
#include "pointlists/SezObj0.h"
#include "store/DWorkObj.h"
#include "store/DWorkObj_ActFeat.h"
#include "store/DWorkLyx_Repos.h"

#include <algorithm>
#include <filesystem>
#include <zip.h>

namespace tarvo::test {
namespace {

using platform::FileExists;

class WorkGdsWorkTest : public WorkGdsTest {};

TEST_F(WorkGdsWorkTest, TemporaryDrawingFromTheTemplateFiles) {
    auto owner = Open(Path("O.QYD2"), otNew, Catalogue({Feature(1, 2, "Hranice")}), ss_qyd2);
    owner->Repos()->SetLokalita("PRAHA");
    {
        // Opened in a block of its own so that the drawing is closed before its files are copied
        // below as the template.
        auto src = Open(Path("S.QYD2"), otNew, Catalogue({Feature(1, 2, "Hranice")}), ss_qyd2);
    }
    Root.Dir("O/WorkGds");
    CopyFileToDir(Path("S.QYD2"), Path("O/WorkGds/TmpGds.QYD2"));
    CopyFileToDir(Path("S.XYZ2"), Path("O/WorkGds/TmpGds.XYZ2"));
    // Takes the owner, the folder with the TmpGds files and the path of the drawing to make; the
    // point list follows the drawing's name, T.QYD2 giving T.XYZ2.
    auto t = TGdsPoly::CreateObj(owner.get(), Path("O/WorkGds/"), Path("T.QYD2"));
    EXPECT_EQ(t->SourceType(), "DKM");
    EXPECT_EQ(t->Repos()->OpenMode(), omExcl);
    EXPECT_EQ(t->Repos()->Hint(), "xxxxxxxxxxx");
    // The locality was set on the owner alone, so it must have come from there and not from the
    // template.
    EXPECT_EQ(t->Repos()->Lokalita(), "PRAHA");
    EXPECT_EQ(t->BRO(), &Broker);
    ASSERT_NE(t->Repos()->XSezObj, nullptr);
    EXPECT_EQ(t->Repos()->XSezObj->FileName(), Path("T.XYZ2"));
    EXPECT_NE(t->LyxFeat(), nullptr);
    // The files can be checked only after the drawing is destroyed, since closing is the moment
    // they could be removed.
    t.reset();
    EXPECT_TRUE(FileExists(Path("T.QYD2"))) << "a temporary drawing keeps its files";
    EXPECT_TRUE(FileExists(Path("T.XYZ2")));
}

// Each drawing has its own centroid list, made once and freed with the drawing.
TEST_F(WorkGdsWorkTest, CentroidWindowIsMadeOncePerDrawing) {
    auto g = Open(Path("C.QYD"), otNew, Catalogue({Feature(1, 2, "Hranice")}));
    auto h = Open(Path("D.QYD"), otNew, Catalogue({Feature(1, 2, "Hranice")}, "d.bin"));
    // Drops the entries made while opening, so the exact comparison below sees only the three
    // calls.
    Windows.Log.clear();
    g->ShowCentrInfo();
    g->ShowCentrInfo();
    h->ShowCentrInfo();
    // The first call on g logs New, SetOwn and Show, the second only SetOwn and Show; h then needs
    // a New of its own, which makes eight entries.
    EXPECT_EQ(Windows.Log, (std::vector<std::string>{"TFCentrInfo New", "TFCentrInfo SetOwn", "TFCentrInfo Show",
                                                     "TFCentrInfo SetOwn", "TFCentrInfo Show", "TFCentrInfo New",
                                                     "TFCentrInfo SetOwn", "TFCentrInfo Show"}));
}


// The work folder beside the drawing holds its template files, the list's notes among them; a temporary
// drawing opens from them with the note.
TEST_F(WorkGdsWorkTest, WorkCopyAndTheDrawingMadeFromIt) {
    // Each pass pairs a storage type with the family number its file extensions are derived from;
    // both passes share one WorkGds folder, and the extensions keep their files apart.
    for (const auto& [druh, rodina] : {std::pair{ss_qyd2, 2}, std::pair{ss_qy15, 3}}) {
        const std::string vykres = "W" + QydFileExt(rodina), docasny = "T" + QydFileExt(rodina);
        auto g = Open(Path(vykres), otNew, Catalogue({Feature(1, 2, "Hranice")}), druh);
        ASSERT_TRUE(g->Repos()->XSezObj && g->Repos()->XSezObj->XYZData()->SezPozn);
        const TCisloBoduK cb = MakeCisloBoduM2(-1, 1230, 5, 7, 0);
        ASSERT_EQ(g->Repos()->XSezObj->XYZData()->SezPozn->AppendP(cb, "poznámka"), 0);
        Write("WorkGds/W.dgx", "stale");
        // Starts with a value no call would return, so the comparison proves that SaveAsWork set
        // the folder.
        std::string wDir = "x";
        ASSERT_TRUE(g->SaveAsWork(wDir));
        EXPECT_EQ(wDir, Path("WorkGds/"));
        EXPECT_FALSE(FileExists(Path("WorkGds/W.dgx"))) << "stale files of the drawing's name go";
        EXPECT_TRUE(FileExists(Path("WorkGds/TmpGds" + QydFileExt(rodina))));
        EXPECT_TRUE(FileExists(Path("WorkGds/TmpGds" + XypFileExt(rodina)))) << vykres;
        auto t = TGdsPoly::CreateObj(g.get(), wDir, Path(docasny));
        EXPECT_EQ(t->Repos()->OpenMode(), omExcl);
        EXPECT_EQ(t->Repos()->Hint(), "xxxxxxxxxxx");
        // Guards the pointers that the note is read through below.
        ASSERT_TRUE(t->Repos()->XSezObj && t->Repos()->XSezObj->XYZData()->SezPozn);
        TCisloBoduK c;
        std::string text;
        EXPECT_TRUE(t->Repos()->XSezObj->XYZData()->SezPozn->GetPozn(0, c, text)) << vykres;
        EXPECT_EQ(text, "poznámka") << vykres;
    }

    // A file where the folder should be.
    Root.Dir("blok");
    Write("blok/WorkGds", "file");
    // Lies in a subfolder because WorkGds beside the earlier drawings already exists as a real
    // folder. The call has to fail and also empty wDir, so a caller is not left with an unusable
    // path.
    auto b = Open(Path("blok/B.QYD2"), otNew, Catalogue({Feature(1, 2, "Hranice")}), ss_qyd2);
    std::string wDir = "x";
    EXPECT_FALSE(b->SaveAsWork(wDir));
    EXPECT_EQ(wDir, "");
}

// Lines and areas of another drawing copied in segments: one a ring edge, none between the rings.
TEST_F(WorkGdsWorkTest, CopyingInSegments) {
    const std::string cat = Catalogue({Feature(1, 2, "Hranice")});
    auto src = Open(Path("S.QYD2"), otNew, cat, ss_qyd2);
    auto dst = Open(Path("D.QYD2"), otNew, cat, ss_qyd2);
    TAbstractRepos& s = *src->Repos();
    // Builds a line from the points and gives each vertex the quality pair {2, 0}, which the
    // copied segments are checked for. The result belongs to the caller and is not stored in the
    // drawing.
    auto ring = [&](const std::vector<TDPoint>& pts) {
        auto l = std::make_unique<TElemObj>(&s, ToTypElem(2, 115));
        for (const TDPoint& p : pts)
            l->AddDPoint(p, 1);
        for (int32_t i = 0; i < l->nVertex(); ++i)
            l->SetVeKKop(i, {2, 0});
        return l;
    };
    auto outer = ring({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}});
    auto inner = ring({{4, 4}, {6, 4}, {6, 6}, {4, 6}, {4, 4}});
    TElemObj area(&s, ToTypElem(2, 114));
    // Two closed rings of five points each go into one area, the smaller lying inside the larger.
    area.AreaAddPl(*outer);
    area.AreaAddPl(*inner);
    area.SetLvlEl(10);
    area.dh().PenC = 7;
    area.ComputeLimits();
    // The copies carry this number in attribute 4202, which ties every segment to the element it
    // came from.
    const int32_t srcNo = s.AddObj(area);
    TElemObj text(&s, ToTypElem(2, 17));
    text.SetLvlEl(10);
    s.AddObj(text);

    TDefTopoRec topo;
    topo.StatF = sfDefined;
    // Type 17 is allowed too, so the text passes the selection and is missing from the result
    // because it has no edges to copy.
    topo.ltyp.set(114);
    topo.ltyp.set(17);
    topo.lkat.set();
    TFeatureRec f = Feature(1, 2, "Hranice");
    // Differs from level 10 of the source elements, so level 12 on a copy proves that the given
    // feature was used.
    f.Lvl = 12;
    TAbstractRepos& d = *dst->Repos();
    const int32_t before = d.Count();
    EXPECT_EQ(dst->CopyFrom(src.get(), topo, true, true, f, false), -1);
    ASSERT_EQ(d.Count(), before + 8) << "four edges of each ring, the text not copied";
    std::vector<std::pair<TDPoint, TDPoint>> segs;
    // Relies on new elements being numbered on from the previous count, so segs keeps the order in
    // which they were written.
    for (int32_t n = before + 1; n <= d.Count(); ++n) {
        ASSERT_TRUE(d.GotoObj_(d.i_St, n));
        const TElemObj& e = *d.i_St.ActObj;
        ASSERT_EQ(e.TypEl(), 115);
        ASSERT_EQ(e.nVertex(), 2);
        EXPECT_EQ(e.LvlEl(), 12) << "the feature given";
        EXPECT_EQ(e.GetVeKKop(0).K_O, 8) << "no image position and quality 2";
        EXPECT_EQ(e.GetElAtrI32(4202, -1), srcNo);
        segs.push_back({e.GetXY(0), e.GetXY(1)});
    }
    for (const auto& [a, b] : segs)
        EXPECT_FALSE(a.X == 0 && a.Y == 0 && b.X == 4 && b.Y == 4) << "no segment between the rings";
    // Segments 0 to 3 are the outer ring's edges, so number 4 is the first inner edge and must
    // start at {4, 4}. A connecting segment would shift it.
    EXPECT_EQ(segs[4].first.X, 4);
    EXPECT_EQ(segs[4].first.Y, 4);

    // The result is -1 here as well as after a real copy, so only the count tells whether anything
    // was copied.
    topo.StatF = 0;
    EXPECT_EQ(dst->CopyFrom(src.get(), topo, true, true, f, false), -1);
    EXPECT_EQ(d.Count(), before + 8) << "an undefined selection copies nothing";
}

} // namespace
} // namespace tarvo::test

namespace tarvo::test {
namespace {

// Collects the entry names of all zip archives in the folder, sorted, since neither directory nor
// archive order is fixed. Files that do not open as a zip are passed over; a missing folder
// throws.
std::vector<std::string> ZipEntries(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder)) {
        int err = 0;
        zip_t* z = zip_open(e.path().c_str(), ZIP_RDONLY, &err);
        if (!z)
            continue;
        // The names are copied into strings because the pointers from zip_get_name are valid only
        // while the archive is open. zip_discard then closes it without writing anything.
        for (zip_int64_t i = 0; i < zip_get_num_entries(z, 0); ++i)
            names.emplace_back(zip_get_name(z, zip_uint64_t(i), 0));
        zip_discard(z);
    }
    std::sort(names.begin(), names.end());
    return names;
}

TEST_F(WorkGdsWorkTest, BackupOfTheDrawingUnderEditTakesItsWorkDatabases) {
    auto g = Open(Path("B.QYD"), otNew, Catalogue({Feature(1, 2, "Hranice")}));
    // Makes it the drawing under edit, the case in which the work database beside it belongs in
    // the backup.
    Pom->SetwQyd(g.get());
    Write("B.jvf_a", "jvf");
    std::vector<std::string> released;
    // Records the released file in place of closing a real window.
    WorkGdsPorts().ReleaseWorkDb = [&](const std::string& f) { released.push_back(f); };
    g->Backup(1);
    // Sorting is by byte value, so the upper-case extensions come before the lower-case jvf_a.
    EXPECT_EQ(ZipEntries(Path("QydZal")), (std::vector<std::string>{"B.PRN", "B.QYD", "B.XYP", "B.XYZ", "B.jvf_a"}))
        << "the drawing, the list with its notes and protocol, the work database";
    EXPECT_EQ(released, std::vector<std::string>{Path("B.jvf_a")}) << "its window closed first";
    ASSERT_FALSE(Pom->Status.empty());
    // rfind with position 0 tests for a prefix; the archive's own name after the folder is left
    // open.
    EXPECT_EQ(Pom->Status.back().rfind("Zálohuji do " + Path("QydZal/"), 0), 0u) << Pom->Status.back();
    // Starts at 0 so that -1 must have been written by GetBackupZip.
    int32_t mode = 0;
    std::string zip;
    GetBackupZip(mode, zip);
    EXPECT_EQ(mode, -1) << "the backup service's archive is closed";
}

TEST_F(WorkGdsWorkTest, ReadOnlyDrawingIsNotBackedUp) {
    // The drawing is created and closed at once, because read-only opening needs an existing file.
    Open(Path("R.QYD"), otNew, Catalogue({Feature(1, 2, "Hranice")})).reset();
    auto g = Open(Path("R.QYD"), otReadOnly);
    g->Backup(1);
    EXPECT_FALSE(platform::DirectoryExists(Path("QydZal")));
}

} // namespace
} // namespace tarvo::test
