// The object order of the OBR export: families under their enclosing parcel, deferred objects attached,
// lines merged, labels given up to a labelled building.
#include "export/drawing/LyxObr_Rodiny.h"

#include "formats/gre/dKdObj.h"
#include "foundation/DStream.h"
#include "foundation/DStream_RecFile.h"
#include "foundation/DSysUtil_Files.h" // FilesCtx
#include "foundation/tests/StreamTestFiles.h" // TTempDirGuard
#include "platform/Exception.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace tarvo {
namespace {

struct TObj {
    int8_t okat;
    int32_t ocisl, ovnej;
    uint8_t opopis = 0;
    int32_t ocp = 0, oid = 0;
};

// Object records with vertex records of their own: a point per object, the end record after it.
struct TVstup {
    std::unique_ptr<TFile_Rec> obj =
        std::make_unique<TFile_Rec>("$.$", fmCreate, 0, int32_t(sizeof(TObjObr)), styMemory);
    TEMemoryStream uz{"", fmCreate};

    void Add(const TObj& d) {
        TObjObr o;
        o.okat = d.okat;
        o.ocisl = d.ocisl;
        o.ovnej = d.ovnej;
        o.opopis = d.opopis;
        o.ocp = d.ocp;
        o.oid = d.oid;
        o.ovym = d.okat >= -4 ? 1000 : 0;
        const int32_t n = obj->NumRec() + 1;
        o.olim = {{-n * 10, -n * 10}, {-n * 10 + 5, -n * 10 + 5}};
        o.oobr = int32_t(uz.Size());
        o.onobr = 2;
        TUzObr u[2];
        u[0].pbod = n;
        u[0].b = {-n * 10, -n * 10};
        u[1].pbod = -3;
        uz.SetPosition(o.oobr);
        uz.WriteBuffer(u, sizeof u);
        obj->AddRec(&o);
    }
};

struct TVystup {
    TFile_Rec obj{"$.$", fmCreate, 0, int32_t(sizeof(TObjObr)), styMemory};
    TEMemoryStream uz{"", fmCreate};

    TObjObr At(int32_t i) {
        TObjObr o;
        EXPECT_TRUE(obj.ReadRecNum(o, i));
        return o;
    }
    std::vector<int32_t> Body(const TObjObr& o) {
        std::vector<TUzObr> u(o.onobr);
        uz.SetPosition(o.oobr);
        uz.ReadBuffer(u.data(), int32_t(u.size() * sizeof(TUzObr)));
        std::vector<int32_t> r;
        for (const TUzObr& x : u)
            r.push_back(x.pbod);
        return r;
    }
};

// A drawing built in the test: parcel 100 with a labelled building and two lines of category -5 in it,
// the parcel 200 inside parcel 100 with a line of its own (deferred by the walk, attached by a pass), a
// parcel without number or enclosing parcel, and a line whose enclosing parcel is none of these.
TEST(LyxObrRodinyTest, FamiliesAreOrderedAttachedAndMerged) {
    test::TTempDirGuard temp;
    TVstup in;
    in.Add({-2, -1, 0});            // 1: no number, no enclosing parcel
    in.Add({-5, 0, 100});           // 2: line in parcel 100
    in.Add({-7, 0, 200});           // 3: line in parcel 200
    in.Add({-4, 0, 100, 1});        // 4: labelled building on parcel 100
    in.Add({-5, 0, 999});           // 5: line of a parcel not exported
    in.Add({-2, 100, 0, 1});        // 6: parcel 100
    in.Add({-2, 200, 100});         // 7: parcel 200 inside parcel 100
    in.Add({-5, 0, 100});           // 8: line in parcel 100

    EXPECT_EQ(SeradObjekty(in.obj), 2) << "the second pass attaches nothing, the last";
    EXPECT_EQ(test::FileCount(FilesCtx().TempDir), 1u) << "only the result is kept";
    std::vector<std::vector<int32_t>> order; // point, family, position
    for (int32_t i = 1; i <= in.obj->NumRec(); ++i) {
        TObjObr o;
        ASSERT_TRUE(in.obj->ReadRecNum(o, i));
        order.push_back({o.olim.lmin.yb / -10, o.ocp, o.oid});
    }
    ASSERT_EQ(order.size(), 7u) << "the line of parcel 999 is left out";
    EXPECT_EQ(order[0], (std::vector<int32_t>{6, 1, 0})) << "the head first";
    EXPECT_EQ(order[1], (std::vector<int32_t>{7, 1, 1}));
    EXPECT_EQ(order[2], (std::vector<int32_t>{3, 1, 2})) << "attached after its parcel";
    EXPECT_EQ(order[3], (std::vector<int32_t>{4, 1, 3})) << "descending category";
    EXPECT_EQ(order[6], (std::vector<int32_t>{1, 2, 0})) << "a family of its own, last";

    TVystup out;
    TvorRodiny(*in.obj, in.uz, out.obj, out.uz);
    ASSERT_EQ(out.obj.NumRec(), 6);
    const TObjObr p100 = out.At(1), bud = out.At(2), car = out.At(3), p200 = out.At(4), c200 = out.At(5),
                   p0 = out.At(6);
    EXPECT_EQ(+p100.ocisl, 100);
    EXPECT_EQ(+p100.opopis, 0) << "the building's label is the selection's";
    EXPECT_EQ(+p100.otyp, 2);
    EXPECT_EQ(+bud.okat, -4);
    EXPECT_EQ(+bud.opopis, 1);
    EXPECT_EQ(+car.okat, -5);
    const std::vector<int32_t> casti = out.Body(car);
    ASSERT_EQ(casti.size(), 4u);
    EXPECT_EQ(casti[1], -1) << "two parts, one separator";
    EXPECT_EQ(casti[3], -3);
    EXPECT_EQ(casti[0] + casti[2], 2 + 8);
    EXPECT_EQ(+car.olim.lmin.yb, -80);
    EXPECT_EQ(+car.olim.lmax.yb, -15);
    EXPECT_EQ(+car.otyp, 0);
    EXPECT_EQ(+p200.ocisl, 200);
    EXPECT_EQ(out.Body(c200), (std::vector<int32_t>{3, -3}));
    EXPECT_EQ(+p0.ocisl, -1);
    std::vector<std::vector<int32_t>> cislovani;
    int32_t oobr = 0;
    for (int32_t i = 1; i <= 6; ++i) {
        const TObjObr o = out.At(i);
        cislovani.push_back({o.ocp, o.oid});
        EXPECT_EQ(+o.oobr, oobr) << i;
        oobr += o.onobr * int32_t(sizeof(TUzObr));
    }
    EXPECT_EQ(cislovani, (std::vector<std::vector<int32_t>>{{1, 0}, {1, 1}, {1, 2}, {1, 3}, {1, 4}, {2, 0}}));
}

// A deferred object goes after the first of two heads of its enclosing number, once.
TEST(LyxObrRodinyTest, DeferredObjectOnceAfterTheFirstOfEqualHeads) {
    test::TTempDirGuard temp;
    TVstup in;
    in.Add({-2, 100, 0});   // 1: parcel 100
    in.Add({-2, 200, 100}); // 2: parcel 200 inside it
    in.Add({-2, 200, 100}); // 3: another parcel 200 inside it
    in.Add({-5, 0, 200});   // 4: line of parcel 200
    EXPECT_EQ(SeradObjekty(in.obj), 1) << "no deferred object left";
    std::vector<int32_t> order;
    for (int32_t i = 1; i <= in.obj->NumRec(); ++i) {
        TObjObr o;
        ASSERT_TRUE(in.obj->ReadRecNum(o, i));
        order.push_back(o.olim.lmin.yb / -10);
    }
    ASSERT_EQ(order.size(), 4u);
    EXPECT_EQ(order[0], 1);
    EXPECT_EQ(order[2], 4) << "after the first parcel 200";
    EXPECT_EQ(order[1] + order[3], 2 + 3);
}

// An object standing before its parent head in the family is taken by no selection; a family beyond the
// working buffers is refused.
TEST(LyxObrRodinyTest, ObjectBeforeItsHeadAndOversizedFamily) {
    TVstup in;
    in.Add({-2, 100, 0, 0, 1, 0});
    in.Add({-5, 0, 200, 0, 1, 1});
    in.Add({-2, 200, 100, 0, 1, 2});
    TVystup out;
    TvorRodiny(*in.obj, in.uz, out.obj, out.uz);
    ASSERT_EQ(out.obj.NumRec(), 2);
    EXPECT_EQ(+out.At(2).ocisl, 200);

    TVstup big;
    for (int32_t i = 0; i <= RodinaMaxObj; ++i)
        big.Add({-5, 0, 100, 0, 1, i});
    TVystup none;
    EXPECT_THROW(TvorRodiny(*big.obj, big.uz, none.obj, none.uz), platform::Exception);
    EXPECT_EQ(none.obj.NumRec(), 0);
}

} // namespace
} // namespace tarvo
