// The removal of duplicate VFK elements run by the drawing's command on the sample's drawing.
#include "areas/DulpDkmObj.h"
#include "areas/qt/DulpDkmObj.h"
#include "areas/tests/ExportVseDrawing.h"
#include "platform/Path.h"
#include "foundation/DStream_RecFile.h"
#include "store/DWorkObj.h"
#include "store/DWorkObj_ActFeat.h" // ToTypElem
#include "store/DWorkObj_Atr.h"     // atVfkFirst
#include "store/DWorkObj_Repos.h"
#include "store/DWorkObj_Vert.h" // LoadBytes

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

namespace tarvo::test {
namespace {

// The command's object, the real one; no other window.
class TDulpWindows : public TAppWindows {
public:
    TAppWindow* AppWindow(TWinClass, bool) override { return nullptr; }
    std::unique_ptr<TAppWindow> NewWindow(TWinClass c) override {
        return c == TWinClass::TDulpDkmObj ? std::make_unique<TDulpDkmObj>() : nullptr;
    }
};

class DulpDkmObj : public ExportVseDrawingTest {
protected:
    void SetUp() override {
        ExportVseDrawingTest::SetUp();
        if (!IsSkipped())
            WorkGdsPorts().Windows = &Okna;
    }
    TAbstractRepos& R() { return *G->Repos(); }
    // The live elements in element order: number, object id, whether a system record, type.
    struct TPrvek {
        int32_t n;
        int32_t oid;
        bool system;
        int typ;
    };
    std::vector<TPrvek> Prvky() {
        std::vector<TPrvek> v;
        R().StartAll(R().x_St);
        while (R().NextObjektSeq(R().x_St)) {
            const TElemObj& el = *R().x_St.ActObj;
            v.push_back({int32_t(el.ElInd), int32_t(el.eh().OID), bool(el.eh().EFlag & EFlagSystem),
                         int(el.TypEl())});
        }
        return v;
    }
    // The element number of the k-th VFK line with identifiers.
    int32_t VfkLinie(int32_t k) {
        TVfkIdRec ids[32];
        R().StartAll(R().x_St);
        while (R().NextObjektSeq(R().x_St)) {
            const TElemObj& el = *R().x_St.ActObj;
            if (el.TypEl() == 115 && el.ElZVFK() && R().GetVfkID(R().x_St, ids) > 0 && k-- == 0)
                return int32_t(el.ElInd);
        }
        return 0;
    }
    // A copy of element n added; its identifiers moved off the original's when jineId, its vertices
    // reversed when obracene.
    int32_t Kopie(int32_t n, bool jineId, bool obracene) {
        EXPECT_TRUE(R().GotoObj_(R().x_St, n));
        std::unique_ptr<TElemObj> el = R().x_St.ActObj->CopyToNew();
        for (int32_t i = 0; jineId && i < el->nAtr; ++i) {
            uint8_t* a = el->PAtrD() + el->PAtr[size_t(i)];
            const uint16_t kind = LoadBytes<uint16_t>(a + 2);
            if (kind >= atVfkFirst && kind <= atVfkLast) {
                const int64_t id = LoadBytes<int64_t>(a + 4) + 900000000;
                std::memcpy(a + 4, &id, 8);
            }
        }
        if (obracene)
            el->Reverse();
        el->eh().OID = 0;
        const int32_t id = R().AddObj(*el);
        EXPECT_GT(id, 0);
        return id;
    }
    TDulpWindows Okna;
};

} // namespace

// Of two VFK lines of one identity, and of two lines through the same vertices, the later one goes; a line
// through the same vertices the other way round stays. The data file as it was is the backup, and the
// object ids run from 1 afterwards, also after the drawing is read again.
TEST_F(DulpDkmObj, TheLaterDuplicatesGoAfterABackup) {
    OpenCopy("duplTest");
    const int32_t a = VfkLinie(0), b = VfkLinie(1), c = VfkLinie(2);
    ASSERT_GT(c, 0);
    const int32_t kopieA = Kopie(a, false, false), kopieB = Kopie(b, true, false),
                  obracena = Kopie(c, true, true);
    // The sample holds a few boundary lines twice already.
    const std::vector<int32_t> duplicity = NajdiDuplicity(R());
    const auto je = [&duplicity](int32_t n) {
        return std::count(duplicity.begin(), duplicity.end(), n) == 1;
    };
    EXPECT_TRUE(je(kopieA) && je(kopieB));
    EXPECT_FALSE(je(obracena) || je(c)) << "reversed vertices";
    const size_t pred = Prvky().size();
    const std::string data = R().GetFileName(), zaloha = platform::ChangeFileExt(data, ".DuplQYD");
    const std::string file = G->SourceName();

    // The copy holds the data the drawing has, not only what it wrote to its file so far.
    G->DuplicityDKM();
    G.reset();
    ASSERT_TRUE(std::filesystem::copy_file(zaloha, platform::ChangeFileExt(file, ".bak.QYD2")));
    G = Open(platform::ChangeFileExt(file, ".bak.QYD2"), otReadOnly);
    ASSERT_TRUE(G && G->Repos());
    EXPECT_EQ(Prvky().size(), pred) << "the backup as the drawing stood";
    G.reset();
    G = Open(file, otEdit);
    ASSERT_TRUE(G && G->Repos());
    const std::vector<TPrvek> po = Prvky();
    EXPECT_EQ(po.size(), pred - duplicity.size());
    EXPECT_TRUE(NajdiDuplicity(R()).empty());
    EXPECT_EQ(std::count_if(po.begin(), po.end(), [](const TPrvek& p) { return p.typ == 127; }), 1)
        << "one header record";
    int32_t oid = 0;
    for (const TPrvek& p : po) {
        if (!p.system) {
            EXPECT_EQ(p.oid, ++oid) << p.n;
        }
    }
    // The copies were the last three elements: the reversed one is the last left.
    EXPECT_EQ(po.back().n, obracena - int32_t(duplicity.size()));
    std::filesystem::remove(zaloha);
}

// A small drawing under edit of two equal lines, VFK lines of one identity or plain ones.
class DulpDkmMala : public WorkGdsTest {
protected:
    void Otevri(bool vfk) {
        G = Open(WriteBytes("d/mala.QYD2",
                            DrawingOf({CatalogueRecordOf({Feature(1, Fea_Line, "Hranice", 1, 1)})})),
                 otEdit);
        ASSERT_TRUE(G && G->Repos());
        TAbstractRepos& r = *G->Repos();
        for (int k = 0; k < 2; ++k) {
            TElemObj el(&r, ToTypElem(2, 115));
            el.LoadFromPel(Line115({{0, 0, 0, 0}, {1000, 0, 0, 1}}));
            el.SetIdfEl(1);
            if (vfk) {
                el.eh().EFlag |= EFlagVfk;
                el.AddElAtrI64(atVfkFirst + 1, 4711);
            }
            el.ComputeLimits();
            ASSERT_GT(r.AddObj(el), 0);
        }
    }
    int32_t Linie() {
        TAbstractRepos& r = *G->Repos();
        int32_t n = 0;
        r.StartAll(r.x_St);
        while (r.NextObjektSeq(r.x_St))
            n += r.x_St.ActObj->TypEl() == 115;
        return n;
    }
    void TearDown() override {
        G.reset();
        WorkGdsTest::TearDown();
    }
    std::unique_ptr<TGdsPoly> G;
};

// A drawing without VFK elements keeps its two equal lines, and no backup is written.
TEST_F(DulpDkmMala, ADrawingWithoutVfkElementsIsLeftAlone) {
    Otevri(false);
    EXPECT_EQ(OdstranDuplicity(*G->Repos()), 0);
    EXPECT_EQ(Linie(), 2);
    EXPECT_FALSE(std::filesystem::exists(Path("d/mala.DuplQYD")));
}

// A backup that cannot be written stops the removal before the drawing changes.
TEST_F(DulpDkmMala, ABackupThatCannotBeWrittenStopsTheRemoval) {
    Otevri(true);
    std::filesystem::create_directories(Path("d/mala.DuplQYD/x"));
    try {
        OdstranDuplicity(*G->Repos());
        ADD_FAILURE() << "no error";
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "Chyba při vytváření záložního souboru");
    }
    EXPECT_EQ(Linie(), 2);
    std::filesystem::remove_all(Path("d/mala.DuplQYD"));
    EXPECT_EQ(OdstranDuplicity(*G->Repos()), 1);
    EXPECT_EQ(Linie(), 1);
}

// A drawing the store refuses to rebuild keeps its elements and says where its backup is.
TEST_F(DulpDkmMala, ARefusedRebuildLeavesTheDrawingAndTellsOfTheBackup) {
    Otevri(true);
    const std::string file = G->SourceName();
    G.reset();
    G = Open(file, otReadOnly);
    ASSERT_TRUE(G && G->Repos());
    try {
        OdstranDuplicity(*G->Repos());
        ADD_FAILURE() << "no error";
    } catch (const std::exception& e) {
        EXPECT_EQ(std::string(e.what()), "Výkres " + G->Repos()->GetFileName() +
                                             " nelze přepsat, jeho záloha je " + Path("d/mala.DuplQYD"));
    }
    EXPECT_EQ(Linie(), 2);
}

} // namespace tarvo::test
