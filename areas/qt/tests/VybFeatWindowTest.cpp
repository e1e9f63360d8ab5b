/*
 * Drives the feature chooser window through the port that callers use instead of constructing the
 * window directly. Each test queues a scripted answer, makes a call that opens the dialog, then
 * checks the return value and what was written to the topology record and its bit set. The fixture
 * binds the port beforehand, since both tests depend on it.
 */
#include "areas/qt/VybFeat.h"

#include "foundation/DClasses.h"
#include "foundation/qt/tests/ModalAnswer.h"
#include "foundation/qt/tests/QtTestApp.h"
#include "store/DWorkObj_Hooks.h"
#include "store/tests/CatalogueBuilder.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

namespace tarvo {
namespace {

using TAnswer = test::TModalAnswer<TFVybFeat1>;

// Ids matter here: the tests look up bits 1 and 2 by number. Indexes are rebuilt once, after the
// last Add.
std::unique_ptr<TFeatureQYD> Catalogue() {
    auto c = std::make_unique<TFeatureQYD>();
    c->Add(test::Feature(1, Fea_Line, "KN", 1, 0x00000001));
    c->Add(test::Feature(2, Fea_Line, "PK", 1, 0x00000040));
    c->Add(test::Feature(3, Fea_Line, "Bremeno", 9));
    c->RebuildIndexes();
    return c;
}

class VybFeatWindowTest : public ::testing::Test {
protected:
    void SetUp() override { BindVybFeat(); }
    // Ports are reached through a global accessor, so the binding is dropped lest it carry over
    // into other tests.
    void TearDown() override { ResetReposPorts(); }
    std::unique_ptr<TFeatureQYD> Cat = Catalogue();
};

TEST_F(VybFeatWindowTest, ThePortRunsTheChooser) {
    auto bits = Cat->CreateFBits();
    TDefTopoRec topo;
    // The record gets a raw pointer; `bits` keeps ownership and must outlive its use.
    topo.EBits = bits.get();
    TFeatChooserAnswer a;
    // The answer must exist before the port call, which returns only once the dialog has closed.
    TAnswer ok([](TFVybFeat1& f) {
        EXPECT_EQ(f.windowTitle().toStdString(), "Výběr objektů");
        EXPECT_EQ(f.Pages->count(), 3);
        EXPECT_EQ(f.ListBremena->count(), 1);
        EXPECT_FALSE(f.CbxStat->isEnabled()) << "driven by all KN boundaries";
        f.CbxKnVse->setChecked(false);
        EXPECT_TRUE(f.CbxStat->isEnabled() && f.CbxStat->isChecked());
        f.reject();
    });
    EXPECT_FALSE(ReposPorts().VybFeat(*Cat, topo, a));
    EXPECT_TRUE(ok.Seen);
    EXPECT_EQ(topo.StatF, 0u) << "cancelled: untouched";

    TAnswer ok2([](TFVybFeat1& f) {
        f.rgTyp[2]->setChecked(true);
        f.CbxZjed->setChecked(true);
        f.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    });
    ASSERT_TRUE(ReposPorts().VybFeat(*Cat, topo, a));
    // Exact equality, so a stray extra flag fails too.
    EXPECT_EQ(topo.StatF, sfDefined | sfFeat | 0x80);
    EXPECT_EQ(topo.Ityp, 2);
    EXPECT_EQ(a.TypObjektu, 2);
    EXPECT_TRUE(a.Zjed);
    EXPECT_TRUE(bits->GetBit(2)) << "the simplified-evidence boundary";

    const TDefTopoRec before = topo;
    TAnswer cancel([](TFVybFeat1& f) {
        f.CbxZjed->setChecked(false);
        f.reject();
    });
    EXPECT_FALSE(ReposPorts().VybFeat(*Cat, topo, a));
    EXPECT_EQ(topo.StatF, before.StatF) << "cancel changes nothing";
}

TEST_F(VybFeatWindowTest, TheCatalogueTopologyItemAsksTheChooser) {
    auto bits = Cat->CreateFBits();
    TDefTopoRec topo;
    topo.EBits = bits.get();
    int32_t typPloch = 0;
    bool pk = false, bon = false, zab = false;
    TAnswer ok(
        [](TFVybFeat1& f) { f.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click(); });
    // Accepting with the defaults untouched yields 0 and sets bit 1; cancelling below yields -1.
    EXPECT_EQ(Cat->NastavTopo(10, &topo, typPloch, pk, bon, zab), 0);
    EXPECT_TRUE(bits->GetBit(1));
    TAnswer cancel([](TFVybFeat1& f) { f.reject(); });
    EXPECT_EQ(Cat->NastavTopo(10, &topo, typPloch, pk, bon, zab), -1);
}

} // namespace
} // namespace tarvo
