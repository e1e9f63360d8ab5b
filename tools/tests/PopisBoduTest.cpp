#include "ToolFixture.h"

#include "foundation/DSysUtil_Startup.h" // StartupCtx
#include "geomplan/qt/SezTiskXls.h"
#include "platform/testsupport/TestFiles.h" // OpenpyxlRows
#include "tools/TvorPcb.h"

#include "pointlists/SezObj0.h"
#include "pointlists/SezXYZ0.h"
#include "pointlists/tests/SezTestKit.h" // Bod
#include "store/DWorkObj_Label.h"
#include "tools/PopisBodu.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QPushButton>
#include <QTimer>

#include <cstdio>
#include <filesystem>
#include <cstring>

namespace tarvo::test {
namespace {

class PopisBoduTest : public ToolTest {
protected:
    // A drawing at 1:1000 with points 1 (used by the drawing), 2 and 3 (unused) of sketch 12 and point 4
    // of sketch 13, with heights 0, 251.5, 0.05 and 300.25.
    TAbstractRepos& Started(TSezTyp kind = ss_qyd2) {
        Start(false, {}, kind);
        TAbstractRepos& r = *Q->Repos();
        r.SetMapScale(1000);
        r.Hdr0.SkcM.Zpmz = 12;
        EXPECT_NE(r.XSezObj, nullptr);
        r.XSezObj->SetCb4Skup(MakeCisloBoduM2(-1, 6930, 12, 1, 0));
        // The list holds only the points of the test.
        std::vector<TCisloBoduKM> old;
        const TXyzActPoint& a = *r.XSezObj->XYZData()->ActBod;
        for (r.XSezObj->First(); !r.XSezObj->Eof(); r.XSezObj->Next())
            old.push_back(a.FBod().CbN);
        for (const TCisloBoduKM& cb : old)
            r.XSezObj->DelBodKM(cb);
        EXPECT_EQ(r.XSezObj->Count(), 0);
        Put(12, 1, 1000.25, 2000.5, 0, 1);
        Put(12, 2, 1010, 2000, 251.5, 0);
        Put(12, 3, 1020.12, 2010.75, 0.05, 0);
        Put(13, 4, 1030, 2020, 300.25, 0);
        return r;
    }
    TCisloBoduKM Cb(uint16_t na, uint16_t bo) const {
        return Q->Repos()->XSezObj->ToCislo(MakeCisloBoduM2(-1, 6930, na, bo, 0));
    }
    // A point of sketch 12 with its position and note.
    void PutNoted(uint16_t bo, double x, double y, const TDPoint& pol, const char* pozn) {
        TDSezRec_2 b = Bod(6930, 12, bo, x, y, 2);
        b.CbN = Cb(12, bo);
        b.XYpol = pol;
        ASSERT_GE(Q->Repos()->XSezObj->PutBod1(b, 0, pozn), 0);
    }
    void Put(uint16_t na, uint16_t bo, double x, double y, double z, uint16_t ngraf) {
        TDSezRec_2 b = Bod(6930, na, bo, x, y);
        b.CbN = Cb(na, bo);
        b.Z = z;
        b.BStatS |= bsZ;
        b.Ngraf = ngraf;
        ASSERT_GE(Q->Repos()->XSezObj->PutBod(b), 0);
    }
    struct TLabel {
        TCisloBoduKM Cb;
        TDPoint At;
        uint16_t Flags;
        uint8_t Cen;
        int32_t Z;
    };
    // The labels of the type in the drawing under edit.
    std::vector<TLabel> Labels(uint8_t typ) {
        TAbstractRepos& r = *Q->Repos();
        std::vector<TLabel> out;
        TLvl_Set all;
        all.set();
        r.StartObjInKatTyp(NoLimits(), true, r.i_St, ElemTypes({typ}), all);
        while (r.NextObjektRO(r.i_St)) {
            const TElemObj& el = *r.i_St.ActObj;
            uint16_t f = 0;
            std::memcpy(&f, el.ed() + offsetof(TAbstLabelHdr, flag), 2);
            out.push_back({el.ToPcbCb(), el.XYD(), f, el.ElTxCentr(), typ == 119 || typ == 109 ? el.PvbZ() : 0});
        }
        return out;
    }
    void Select(const TCisloBoduKM& cb) {
        TXyzObj0& l = *Q->Repos()->XSezObj;
        l.DeSelectAll(); // sizes the selection to the list
        const TXyzActPoint& a = *l.XYZData()->ActBod;
        for (l.First(); !l.Eof(); l.Next())
            if (a.FBod().CbN == cb)
                l.SetSelectRow(l.CurRec(), true);
    }
    // A label of a point number the list lacks.
    void AddMissingLabel() {
        TAbstractRepos& r = *Q->Repos();
        TElemObj el(&r, uint16_t(r.Hdr0.hdrM.VykTyp << 8 | 125));
        el.SetPcb0({1040, 2040}, 0, Cb(12, 9), 1, 1, 0, 0);
        el.SetLvlEl(1);
        el.ComputeLimits();
        r.AddObj(el);
    }
    const TLabel* Of(const std::vector<TLabel>& ls, const TCisloBoduKM& cb) {
        for (const TLabel& l : ls)
            if (l.Cb == cb)
                return &l;
        return nullptr;
    }
};

// At 1:1000 the default offsets put a label 0.5 m off in X and 0.7 m off in Y; "Pro body" picks the
// points, and a second run labels no point twice.
TEST_F(PopisBoduTest, CreationOffsetsFiltersAndTheMerge) {
    TAbstractRepos& r = Started();
    TPcbZaloz v;
    EXPECT_EQ(ZalozPcb(r, v), 1) << "only the point the drawing uses";
    v.F.Pro = TPopisFiltr::Vsechny;
    EXPECT_EQ(ZalozPcb(r, v), 3) << "the others; point 1 keeps its one label";
    EXPECT_EQ(ZalozPcb(r, v), 0);
    const std::vector<TLabel> ls = Labels(125);
    ASSERT_EQ(ls.size(), 4u);
    const TLabel* one = Of(ls, Cb(12, 1));
    ASSERT_NE(one, nullptr);
    EXPECT_NEAR(one->At.X, 1000.25 - 0.5, 1e-6);
    EXPECT_NEAR(one->At.Y, 2000.5 - 0.7, 1e-6);

    v.F.Pro = TPopisFiltr::BezKresby;
    v.F.Oznacene = true;
    EXPECT_EQ(SmazPcb(r, v.F), 0) << "no row selected";
    Select(Cb(12, 2));
    EXPECT_EQ(SmazPcb(r, v.F), 1);
    EXPECT_EQ(Of(Labels(125), Cb(12, 2)), nullptr);
    v.F.VOhrade = [](const TDPoint& p) { return p.X > 1015; };
    EXPECT_EQ(ZalozPcb(r, v), 0) << "the selected point lies outside the fence";
    v.F.VOhrade = {};
    EXPECT_EQ(ZalozPcb(r, v), 1);
}

// With "U akt.ZPMZ jen číslo" the labels of the current sketch show the bare number and keep the
// cancelled bit; the others keep the chosen appearance.
TEST_F(PopisBoduTest, TheCurrentSketchShowsTheBareNumber) {
    TAbstractRepos& r = Started();
    TPcbZaloz v;
    v.F.Pro = TPopisFiltr::Vsechny;
    v.Vzhled = 1;
    v.Zrusene = true;
    v.AktZpmzJenCislo = true;
    v.Pre = "AB";
    ASSERT_EQ(ZalozPcb(r, v), 4);
    const std::vector<TLabel> ls = Labels(125);
    EXPECT_EQ(Of(ls, Cb(12, 2))->Flags, 0x4);
    EXPECT_EQ(Of(ls, Cb(13, 4))->Flags, 0x4 | 1);
}

// "&Všechny" deletes the labels of points in the list and keeps those of missing points, which
// "&S kresbou" and "&Bez kresby" remove.
TEST_F(PopisBoduTest, DeletionOfLabelsOfMissingPoints) {
    TAbstractRepos& r = Started();
    TPcbZaloz all;
    all.F.Pro = TPopisFiltr::Vsechny;
    const struct {
        TPopisFiltr::TPro pro;
        int32_t deleted;
        bool keptMissing;
    } cases[] = {{TPopisFiltr::Vsechny, 4, true}, {TPopisFiltr::SKresbou, 2, false}, {TPopisFiltr::BezKresby, 4, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.pro));
        ZalozPcb(r, all);
        if (!Of(Labels(125), Cb(12, 9)))
            AddMissingLabel();
        ASSERT_EQ(Labels(125).size(), 5u);
        TPopisFiltr f;
        f.Pro = c.pro;
        EXPECT_EQ(SmazPcb(r, f), c.deleted);
        EXPECT_EQ(Of(Labels(125), Cb(12, 9)) != nullptr, c.keptMissing);
    }
}

// The listing of three labelled points of a drawing of the short vertices: title, header, dashes and
// one row per point with the list's decimals, in point-number order.
TEST_F(PopisBoduTest, TheListingOfLabelledPoints) {
    TAbstractRepos& r = Started(ss_qyd);
    r.DesMist = 3;
    TPcbZaloz v;
    v.F.Pro = TPopisFiltr::Vsechny;
    ASSERT_EQ(ZalozPcb(r, v), 4);
    ASSERT_EQ(SmazPcb(r, [] {
                  TPopisFiltr f;
                  f.Pro = TPopisFiltr::Vsechny;
                  f.VOhrade = [](const TDPoint& p) { return p.X > 1025; };
                  return f;
              }()),
              1);
    std::vector<std::string> lines;
    TPcbVypis l;
    l.F.Pro = TPopisFiltr::Vsechny;
    EXPECT_EQ(VypisPcb(r, *PcbZaznamy(r, l), l, [&](const std::string& s) { lines.push_back(s); }), 3);
    const char* const header = " Číslo bodu        Y           X       ";
    std::vector<std::string> expected = {"Seznam souřadnic (S-JTSK)", header,
                                         std::string(std::strlen(header) - 2, '-')};
    const struct {
        uint16_t bo;
        double x, y;
    } pts[] = {{1, 1000.25, 2000.5}, {2, 1010, 2000}, {3, 1020.12, 2010.75}};
    for (const auto& p : pts) {
        char row[80];
        std::string cb = r.XSezObj->TiskCisBod(Cb(12, p.bo));
        if (!cb.empty() && cb[0] == ' ')
            cb[0] = '0';
        std::snprintf(row, sizeof row, "%-12s %12.*f %12.*f ", cb.c_str(), 3, p.y, 3, p.x);
        expected.push_back(row);
    }
    EXPECT_EQ(lines, expected);
}

// "&Vypsat" with "XLS" through command 92: the export opens with the survey sketch's list chosen and fixed
// and writes "PCB_ZPMZ" with the labelled points in number order; a label that lists its position only
// gives its number, position and note, and no row when its point has no position.
TEST_F(PopisBoduTest, TheListingToExcelWritesTheLabelledPoints) {
    if (!HasOpenpyxl())
        GTEST_SKIP() << "no openpyxl";
    std::filesystem::create_directories(ProgramDir + "/TemplateXLS");
    std::filesystem::copy_file(TARVO_PROGRAM_DIR "/TemplateXLS/SezTiskZPMZ.xlsx",
                               ProgramDir + "/TemplateXLS/SezTiskZPMZ.xlsx");
    TvorPcbPorts().TiskXls = SezTiskXlsPcb; // as the start-up binds it
    const struct TUnbind {
        ~TUnbind() { TvorPcbPorts().TiskXls = {}; }
    } unbind;
    TAbstractRepos& r = Started();
    TPcbZaloz v;
    v.F.Pro = TPopisFiltr::Vsechny;
    ASSERT_EQ(ZalozPcb(r, v), 4);
    PutNoted(6, 1050, 2050, {1050.5, 2050.25}, "kámen");
    PutNoted(5, 1040, 2040, UndefDPoint, "bez polohy");
    v.TiskJenPoloha = true;
    ASSERT_EQ(ZalozPcb(r, v), 2);
    PutNoted(7, 1060, 2060, UndefDPoint, "bez popisu");

    Run(TCmd::fnLyxTvorPcb);
    auto* w = Win<TFTvorPCB>(TWinClass::TFTvorPCB);
    ASSERT_NE(w, nullptr);
    w->RgAkce->button(2)->click();
    w->RgVybrane->button(0)->click();
    w->RgPro->button(2)->click();
    w->CbxPozn->setChecked(true);
    EXPECT_TRUE(w->CbxXls->isVisibleTo(w) && w->CbxXls->isChecked());
    const std::string out = Root.Path + "/pcb.xlsx";
    Dialogs.SaveNames.push_back(out);
    bool shown = false, fixed = false;
    // The export is modal: found among the top-level windows and always closed, so that no test hangs.
    QTimer driver;
    driver.setSingleShot(true);
    QObject::connect(&driver, &QTimer::timeout, [&] {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* x = dynamic_cast<TFSezTiskXls*>(top); x && x->isVisible()) {
                shown = x->windowTitle() == "Export Excel";
                fixed = x->RadioGroup1->checkedId() == 0 && !x->RadioGroup1->button(1)->isEnabled();
                x->BtnStart->click();
                x->reject();
            }
    });
    driver.start(0);
    w->BtnOK->click();
    EXPECT_TRUE(shown);
    EXPECT_TRUE(fixed);
    EXPECT_EQ(w->Hint->text().toStdString(), "Vypsáno 6 popisů");
    EXPECT_EQ(OpenpyxlRows(out, 2, 9),
              (std::vector<std::string>{
                  "PCB_ZPMZ", "Seznam souřadnic", "Číslo bodu|Y|X|Kód kv.|Y|X|Kód kv.|Poznámka",
                  "693000120001|2000.50|1000.25|3", "693000120002|2000.00|1010.00|3",
                  "693000120003|2010.75|1020.12|3", "693000120006||||2050.25|1050.50||kámen",
                  "693000130004|2020.00|1030.00|3"}));
    w->close();
}

// Height labels: the flags word, the centring on the point, heights of 0.00, and the offsets that
// swap their meaning.
TEST_F(PopisBoduTest, HeightLabels) {
    TPvbZaloz v;
    EXPECT_EQ(popis::PvbFlags(v), 2);
    v.TeckaNaBode = false;
    EXPECT_EQ(popis::PvbFlags(v), 258);
    v.Metry = 3;
    EXPECT_EQ(popis::PvbFlags(v), 2 + 48 + 256);
    EXPECT_EQ(popis::PvbCentr(true, 0x80), 0x90);
    EXPECT_EQ(popis::PvbCentr(true, 0xA0), 0x90);
    EXPECT_EQ(popis::PvbCentr(true, 0x60), 0x50);
    EXPECT_EQ(popis::PvbCentr(true, 0x20), 0x10);
    EXPECT_EQ(popis::PvbCentr(false, 0x20), 0x20);

    TAbstractRepos& r = Started();
    r.DefLyxParMX.aTxtPar.fc = 0x80;
    TPvbZaloz on;
    on.F.Pro = TPopisFiltr::Vsechny;
    EXPECT_EQ(ZalozPvb(r, on), 3) << "point 1 has height 0; 0.05 is a height";
    std::vector<TLabel> ls = Labels(119);
    const TLabel* two = Of(ls, Cb(12, 2));
    ASSERT_NE(two, nullptr);
    EXPECT_EQ(two->Cen, 0x90);
    EXPECT_NEAR(two->At.X, 1010, 1e-6);
    EXPECT_NEAR(two->At.Y, 2000, 1e-6);
    EXPECT_EQ(two->Flags, 2);
    EXPECT_EQ(two->Z, r.TrObj->ToLong(251.5));
    EXPECT_EQ(SmazPvb(r, on.F), 3);

    TPvbZaloz off = on;
    off.TeckaNaBode = false;
    off.Vyska0 = true;
    EXPECT_EQ(ZalozPvb(r, off), 4);
    ls = Labels(119);
    const TLabel* one = Of(ls, Cb(12, 1));
    ASSERT_NE(one, nullptr);
    EXPECT_NEAR(one->At.X, 1000.25 - 0.5, 1e-6);
    EXPECT_NEAR(one->At.Y, 2000.5 - 0.7, 1e-6);
    EXPECT_EQ(one->Flags, 258);
    EXPECT_EQ(one->Cen, 0x80);
}

} // namespace
} // namespace tarvo::test
