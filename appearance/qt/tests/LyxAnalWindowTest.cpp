// "Analýza výkresu" through command 257 over a drawing under edit: the group table, the element list and its
// colours, the selection, the deletion of the selected elements, the overview files and the project's colours.
#include "appearance/qt/LyxAnal.h"

#include "appearance/qt/UMenuSelFn.h" // InitMenuFastFn, TFMenuFastFn
#include "display/SezElem.h"
#include "appearance/qt/ZmeLin.h"
#include "appearance/qt/ZmePcb.h"
#include "appearance/qt/ZmeTxt.h"
#include "appearance/qt/ZmeZnac.h"
#include "appearance/qt/ZmenCestin.h"
#include "appearance/qt/SelLyxFe.h"
#include "appearance/qt/LyxZbFea.h"
#include "appearance/qt/ZmeFill.h"
#include "foundation/SIGLIB_CodePage.h"
#include "platform/Files.h"
#include "shell/app/MpMain_StatBar.h"
#include "store/DWorkLyx_Repos.h"
#include "store/DWorkObj_FastFn.h" // TSelFastFnObj
#include "store/DWorkObj_Hooks.h"
#include "store/tests/CatalogueBuilder.h"
#include "store/tests/ParcelCentroid.h" // ElementSelected
#include "store/tests/TestRepos.h"      // Full
#include "pointlists/SezObj0.h"
#include "pointlists/tests/SezTestKit.h" // Bod
#include "tools/tests/ToolFixture.h"

#include <QAction>
#include <QComboBox>
#include <QApplication>
#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QSpinBox>
#include <QTimer>
#include <QLabel>
#include <QMimeData>
#include <QDropEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace tarvo::test {
namespace {

class LyxAnalWindowTest : public ToolTest {
protected:
    // The drawing's line of feature "Pa" drawn as its feature, and two texts of "Popis".
    TGdsPoly& Drawing() {
        TFeatureRec line = Feature(1, Fea_Line, "Pa");
        line.dh = {3, 1, 0, 0, 0, 1};
        TGdsPoly& q = Start(true, {line, Feature(5, Fea_Text, "Popis")});
        for (int k = 0; k < 2; ++k) {
            TAbstractRepos& r = *q.Repos();
            TElemObj t(&r, Full(17));
            t.LoadFromPel(TextRecordABC());
            TGdsTxParam p;
            p.mx = p.my = 1;
            t.SetText({10.0 + k, 10}, p, "t", 0, false);
            t.eh().IDF = 5;
            t.ComputeLimits();
            Texts.push_back(r.AddObj(t));
        }
        return q;
    }
    TFQydAnal& Shown() {
        Run(TCmd::fnLyxAnal);
        auto* w = ShellWindows().Find<TFQydAnal>(TWinClass::TFQydAnal);
        EXPECT_NE(w, nullptr);
        EXPECT_TRUE(w && w->Showing());
        return *w;
    }
    // The analysis of a drawing with a project file of the given lines, the project menu shown beside it.
    TFQydAnal& ShownWithProject(TGdsPoly& q, const char* lines, TFMenuFastFn*& menu) {
        const std::string file = Root.Path + "/p.krlU";
        std::ofstream(file, std::ios::binary) << lines;
        q.Repos()->SetProjKresName(file);
        ReposPorts().InitMenuFastFn = InitMenuFastFn;
        TFQydAnal& w = Shown();
        menu = ShellWindows().Find<TFMenuFastFn>(TWinClass::TFMenuFastFn);
        if (menu)
            menu->Show();
        return w;
    }
    // The table row of the feature number.
    static int RowOf(const TFQydAnal& w, uint16_t idf) {
        for (size_t i = 0; i < w.Rows.size(); ++i)
            if (w.Rows[i].IDF == idf)
                return int(i);
        return -1;
    }
    // The window and the drawing closed, the file opened anew.
    std::unique_ptr<TLyxRepos> Reopen(TFQydAnal& w) {
        w.Close();
        MainPom().SetwQyd(nullptr);
        Broker().DelGDS(Q, true);
        Q = nullptr;
        Drain();
        return TLyxRepos::Create(File, omRead);
    }
    // Two point-number labels of feature "Pcb" with the flag word, beside a line of "Pa".
    std::vector<int32_t> Labels(uint16_t flag) {
        TAbstractRepos& r = *Start(true, {Feature(1, Fea_Line, "Pa"), Feature(8, Fea_Pcb, "Pcb")}).Repos();
        std::vector<int32_t> labels;
        for (int k = 0; k < 2; ++k) {
            TElemObj el(&r, Full(125));
            el.SetPcb0({5.0 + k, 5}, 0, TCisloBoduKM{}, 1, 1, 0, 1);
            el.eh().IDF = 8;
            el.SetLabelFlag(flag);
            el.ComputeLimits();
            labels.push_back(r.AddObj(el));
        }
        return labels;
    }
    static QColor Back(const QListWidgetItem* it) { return it->background().color(); }
    std::vector<int32_t> Texts;
};

TEST_F(LyxAnalWindowTest, TheGroupsElementsAreSelectedAndColoured) {
    TGdsPoly& q = Drawing();
    TFQydAnal& w = Shown();
    EXPECT_EQ(w.windowTitle().toStdString(), "Analýza výkresu (0 vybráno)  ");
    ASSERT_EQ(w.MemTable1->rowCount(), 2);
    EXPECT_TRUE(w.DBGrid1->isColumnHidden(TFQydAnal::cProjekt)) << "no project list";
    EXPECT_EQ(w.MemTable1->item(0, TFQydAnal::cProjID)->text(), "-2");
    const int texts = RowOf(w, 5);
    ASSERT_GE(texts, 0);
    EXPECT_EQ(w.MemTable1->item(texts, TFQydAnal::cJMENO)->text(), "Popis");
    EXPECT_EQ(w.MemTable1->item(texts, TFQydAnal::cPocet)->text(), "2");
    w.DBGrid1->setCurrentIndex(w.MemTable1->index(texts, 0));
    ASSERT_EQ(w.ListBox->count(), 2);
    EXPECT_EQ(w.ListBox->item(0)->text().toInt(), Texts[0]);
    w.fnVyberPlus->trigger();
    for (int32_t t : Texts)
        EXPECT_TRUE(ElementSelected(*q.Repos(), t));
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(w.ListBox->item(i)->foreground().color(), QColor(Qt::red));
        EXPECT_EQ(Back(w.ListBox->item(i)), QColor(0, 255, 0)) << "every row selected: lime";
    }
    EXPECT_EQ(w.windowTitle().toStdString(), "Analýza výkresu (2 vybráno)  ");
    w.ListBox->setCurrentRow(0);
    ASSERT_TRUE(w.pmElUnSelect->isEnabled());
    EXPECT_FALSE(w.pmElSelect->isEnabled());
    w.pmElUnSelect->trigger();
    EXPECT_FALSE(ElementSelected(*q.Repos(), Texts[0]));
    EXPECT_EQ(Back(w.ListBox->item(0)), QColor(Qt::white));
    EXPECT_EQ(Back(w.ListBox->item(1)), QColor(Qt::yellow)) << "not every row selected";
    EXPECT_EQ(w.LabSel->text().toStdString(), "1/2 vybráno");
    // The selected elements deleted once confirmed: the analysis has one group left.
    Dialogs.Answers.push_back(mrYes);
    ASSERT_TRUE(w.TBSelErase->isEnabled());
    w.TBSelErase->trigger();
    EXPECT_EQ(Main->StatBar()->Panel(0)->text().toStdString(), "1/1 vybraných/zrušených elementů");
    EXPECT_EQ(w.MemTable1->item(RowOf(w, 5), TFQydAnal::cPocet)->text(), "1");
    w.Close();
    Drain();
    EXPECT_EQ(MainPom().Cmd, 0) << "closing ends the command";
}

// "Změna vlastností" of the line group: the dialog's new line type goes to every vertex of its line, the same
// group stays current and the file opened anew holds the change.
TEST_F(LyxAnalWindowTest, ALineGroupTakesTheNewLineType) {
    TGdsPoly& q = Drawing();
    TFQydAnal& w = Shown();
    const int line = RowOf(w, 1);
    ASSERT_GE(line, 0);
    w.DBGrid1->setCurrentIndex(w.MemTable1->index(line, 0));
    ASSERT_TRUE(w.fnZmenaVlast->isEnabled());
    bool okBefore = true;
    QTimer::singleShot(0, [&] {
        auto* d = dynamic_cast<TFZmeLin*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        okBefore = d->BtnOK->isEnabled();
        d->EdStyl->setValue(4);
        d->accept();
    });
    w.fnZmenaVlast->trigger();
    EXPECT_FALSE(okBefore) << "nothing changed yet";
    EXPECT_EQ(w.MemTable1->item(w.Row(), TFQydAnal::cJMENO)->text(), "Pa");
    TAbstractRepos& r = *q.Repos();
    const TAnalRow& now = w.Rows[size_t(w.Row())];
    ASSERT_TRUE(r.GotoObj_(r.wSt, w.A.Index[size_t(now.Start - 1)].IndEl));
    for (int32_t i = 0; i < r.wSt.ActObj->nVertex(); ++i)
        EXPECT_EQ(r.wSt.ActObj->GetTypCary(i), 4) << i;
    EXPECT_TRUE(w.fnZmenaVlast->isEnabled());
    // The file opened anew holds the change.
    const int32_t element = w.A.Index[size_t(now.Start - 1)].IndEl;
    const int texts = RowOf(w, 5);
    w.DBGrid1->setCurrentIndex(w.MemTable1->index(texts, 0));
    auto again = Reopen(w);
    ASSERT_TRUE(again->GotoObj_(again->wSt, element));
    for (int32_t i = 0; i < again->wSt.ActObj->nVertex(); ++i)
        EXPECT_EQ(again->wSt.ActObj->GetTypCary(i), 4) << i;
}

// "Změna vlastností" of the text group: "Zaměň >" 2.0 resizes the text of 2.02 and keeps the one of 2.0,
// "Bez rámečku" rewrites both, the group's own colour is not written, a new justification without "Nezměnit
// polohu textu" keeps the insertion point and with it keeps the text's frame; the file opened anew holds it.
TEST_F(LyxAnalWindowTest, ATextGroupTakesSizeFrameAndJustification) {
    TGdsPoly& q = Drawing();
    TAbstractRepos& r = *q.Repos();
    {
        const TStatBits inPlace(r.FStat, uint16_t(rsInPlace | rsNoSez));
        for (int k = 0; k < 2; ++k) {
            ASSERT_TRUE(r.GotoObj_(r.wSt, Texts[size_t(k)]));
            r.wSt.ActObj->SetHeight(k == 0 ? 2.02 : 2.0);
            r.wSt.ActObj->SetElTxRam(0x02); // a frame: "Bez rámečku" clears it
            r.SaveElement(*r.wSt.ActObj, true);
        }
    }
    auto at = [&](int k) {
        EXPECT_TRUE(r.GotoObj_(r.wSt, Texts[size_t(k)]));
        return r.wSt.ActObj.get();
    };
    const TDPoint before0 = at(0)->XYD();
    const uint8_t colour = at(0)->ColEl();
    TFQydAnal& w = Shown();
    w.DBGrid1->setCurrentIndex(w.MemTable1->index(RowOf(w, 5), 0));
    ASSERT_TRUE(w.fnZmenaVlast->isEnabled());
    bool okBefore = true, okSameColour = true;
    QTimer::singleShot(0, [&] {
        auto* d = dynamic_cast<TFZmeTxt*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        okBefore = d->BtnOK->isEnabled();
        d->ChbBarva->setChecked(true); // the group's colour: no change
        okSameColour = d->BtnOK->isEnabled();
        d->RgVelikost->setCurrentIndex(2);
        d->EdHorni->setValue(2.0);
        d->ChbShoda->setChecked(false);
        d->EdVyska->setValue(3.0);
        d->CbRamecek->setCurrentIndex(1);
        d->ChbCentrace->setChecked(true);
        d->Centrace->button(TFZmeTxt::Kod(1, 1))->setChecked(true);
        d->accept();
    });
    w.fnZmenaVlast->trigger();
    EXPECT_FALSE(okBefore);
    EXPECT_FALSE(okSameColour) << "the group's own colour is no change";
    EXPECT_EQ(w.MemTable1->item(w.Row(), TFQydAnal::cJMENO)->text(), "Popis");
    EXPECT_NEAR(at(0)->Height(), 3.0, 1e-9);
    EXPECT_NEAR(at(1)->Height(), 2.0, 1e-9) << "not above the limit";
    for (int k = 0; k < 2; ++k) {
        EXPECT_EQ(at(k)->ElTxRam() & 0x0F, 0) << k;
        EXPECT_EQ(at(k)->ElTxCentr(), 80) << k;
        EXPECT_EQ(at(k)->ColEl(), colour) << k;
    }
    EXPECT_NEAR(at(0)->XYD().X, before0.X, 1e-6) << "the insertion point kept";
    EXPECT_NEAR(at(0)->XYD().Y, before0.Y, 1e-6);
    // Back to bottom left, the text staying where it is: its frame's corner becomes its point.
    TRectRam frame;
    ASSERT_TRUE(at(0)->TextFrame(frame, at(0)->ElTxt()));
    QTimer::singleShot(0, [&] {
        auto* d = dynamic_cast<TFZmeTxt*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        d->ChbCentrace->setChecked(true);
        d->ChbNemenPolohu->setChecked(true);
        d->Centrace->button(TFZmeTxt::Kod(0, 2))->setChecked(true);
        d->accept();
    });
    w.fnZmenaVlast->trigger();
    EXPECT_EQ(at(0)->ElTxCentr(), 0);
    // Within the store's resolution of positions.
    EXPECT_NEAR(at(0)->XYD().X, frame[0].X, 0.01);
    EXPECT_NEAR(at(0)->XYD().Y, frame[0].Y, 0.01);
    EXPECT_GT(std::hypot(at(0)->XYD().X - before0.X, at(0)->XYD().Y - before0.Y), 0.5) << "the point moved";
    const TDPoint moved = at(0)->XYD();
    auto again = Reopen(w);
    ASSERT_TRUE(again->GotoObj_(again->wSt, Texts[0]));
    EXPECT_NEAR(again->wSt.ActObj->Height(), 3.0, 1e-9);
    EXPECT_EQ(again->wSt.ActObj->ElTxCentr(), 0);
    EXPECT_EQ(again->wSt.ActObj->ElTxRam() & 0x0F, 0);
    EXPECT_NEAR(again->wSt.ActObj->XYD().X, moved.X, 1e-3);
    ASSERT_TRUE(again->GotoObj_(again->wSt, Texts[1]));
    EXPECT_NEAR(again->wSt.ActObj->Height(), 2.0, 1e-9);
    EXPECT_EQ(again->wSt.ActObj->ElTxRam() & 0x0F, 0);
}

// A text grown by a change is found by a walk over the drawing's area that holds only its new extent, also in the
// file opened anew.
TEST_F(LyxAnalWindowTest, AGrownTextIsFoundWhereItNowReaches) {
    TGdsPoly& q = Drawing();
    TAbstractRepos& r = *q.Repos();
    ASSERT_TRUE(r.GotoObj_(r.wSt, Texts[0]));
    const TDRect small = r.ToLimD(r.wSt.ActObj->eh().LimL);
    TFQydAnal& w = Shown();
    w.DBGrid1->setCurrentIndex(w.MemTable1->index(RowOf(w, 5), 0));
    QTimer::singleShot(0, [&] {
        auto* d = dynamic_cast<TFZmeTxt*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        d->RgVelikost->setCurrentIndex(1);
        d->EdVyska->setValue(60);
        d->accept();
    });
    w.fnZmenaVlast->trigger();
    ASSERT_TRUE(r.GotoObj_(r.wSt, Texts[0]));
    const TDRect grown = r.ToLimD(r.wSt.ActObj->eh().LimL);
    ASSERT_GT(grown.X2 - grown.X1, 10 * (small.X2 - small.X1 + 0.01)) << "the text's box grew";
    // A strip beyond the old box, inside the new one.
    const TDRect far = {small.X2 + (grown.X2 - small.X2) / 2, grown.Y1, grown.X2, grown.Y2};
    auto found = [&](TAbstractRepos& s) {
        bool hit = false;
        s.StartObjekty(far, false, s.St);
        while (s.NextObjekt(s.St))
            hit = hit || s.St.ActObj->ElInd == Texts[0];
        return hit;
    };
    EXPECT_TRUE(found(r));
    auto again = Reopen(w);
    EXPECT_TRUE(found(*again));
}

// "Změna vlastností" of a centroid group: "Zrušený " with "SK1->SK2" on cancels every centroid (a new one no
// longer new), "Normální " then clears the cancellation of a VFK centroid without a parcel, "Vždy " puts a label
// off its centroid on it; the file opened anew holds the flags and the label. A VFK parcel's centroid stays cancelled for "Normální " and its land-use symbol is gone.
TEST_F(LyxAnalWindowTest, ACentroidGroupTakesItsKindAndSwitches) {
    TGdsPoly& q = Start(true, {Feature(1, Fea_Centr, "KN"), Feature(2, Fea_Point, "3.01")});
    TAbstractRepos& r = *q.Repos();
    const int32_t c0 = AddParcelCentroid(r, 12, {10, 10}), c1 = AddParcelCentroid(r, 13, {20, 10}, 777);
    const int32_t symbol = AddVfkSymbol(r, 2, 777), other = AddVfkSymbol(r, 2, 778);
    {
        const TStatBits inPlace(r.FStat, uint16_t(rsInPlace | rsNoSez));
        ASSERT_TRUE(r.GotoObj_(r.wSt, c0));
        r.wSt.ActObj->SetPC_CFlag(64);
        r.SaveElement(*r.wSt.ActObj, true);
    }
    auto flags = [&](int32_t c) {
        EXPECT_TRUE(r.GotoObj_(r.wSt, c));
        return r.wSt.ActObj->GetPCFlag() & (64 | 128 | 4096);
    };
    TFQydAnal& w = Shown();
    const int row = RowOf(w, 1);
    ASSERT_GE(row, 0);
    w.DBGrid1->setCurrentIndex(w.MemTable1->index(row, 0));
    ASSERT_TRUE(w.fnZmenaVlast->isEnabled());
    auto change = [&](int kind, int sk12, int unify = 0) {
        bool okBefore = true;
        QString title;
        QTimer::singleShot(0, [&] {
            auto* d = dynamic_cast<TFZmeTxt*>(QApplication::activeModalWidget());
            ASSERT_NE(d, nullptr);
            title = d->windowTitle();
            okBefore = d->BtnOK->isEnabled();
            d->RgTypCentr->setCurrentIndex(kind);
            d->RgSk12->setCurrentIndex(sk12);
            d->RgZrusitSipky->setCurrentIndex(unify);
            EXPECT_TRUE(d->BtnOK->isEnabled());
            d->accept();
        });
        w.fnZmenaVlast->trigger();
        EXPECT_FALSE(okBefore);
        EXPECT_EQ(title.toStdString(), "Vlastnosti centroidů");
    };
    change(3, 1);
    EXPECT_EQ(flags(c0), 128u | 4096u);
    EXPECT_EQ(flags(c1), 128u | 4096u);
    EXPECT_EQ(w.MemTable1->item(w.Row(), TFQydAnal::cJMENO)->text(), "KN");
    change(1, 0);
    EXPECT_EQ(flags(c0), 4096u) << "a VFK centroid without a parcel is made normal";
    EXPECT_EQ(flags(c1), 128u | 4096u) << "a VFK parcel's centroid is left as it is";
    {
        const TStatBits inPlace(r.FStat, uint16_t(rsInPlace | rsNoSez));
        ASSERT_TRUE(r.GotoObj_(r.wSt, c0));
        r.wSt.ActObj->SetXYCTxD({14, 14});
        r.SaveElement(*r.wSt.ActObj, true);
    }
    change(0, 0, 2); // "Vždy "
    auto again = Reopen(w);
    ASSERT_TRUE(again->GotoObj_(again->wSt, c0));
    EXPECT_EQ(again->wSt.ActObj->GetPCFlag() & (64 | 128 | 4096), 4096u);
    EXPECT_EQ(again->wSt.ActObj->XYTL(), again->wSt.ActObj->XYL()) << "the label on its centroid";
    ASSERT_TRUE(again->GotoObj_(again->wSt, c1));
    EXPECT_EQ(again->wSt.ActObj->GetPCFlag() & (64 | 128 | 4096), 128u | 4096u);
    auto live = [&](int32_t n) {
        return again->GotoObj_(again->wSt, n) && !(again->wSt.ActObj->eh().EFlag & 0x1000);
    };
    EXPECT_FALSE(live(symbol)) << "the cancelled parcel's land-use symbol";
    EXPECT_TRUE(live(other));
}

// "Změna vlastností" of a dimension-text group ("Vlastnosti oměrných"): every size, the colour (both symbol words
// keep their symbol), the value in brackets, the protocol only from coordinates and opaque; the file opened anew
// holds them.
TEST_F(LyxAnalWindowTest, ADimensionTextGroupTakesSizeColourAndSwitches) {
    TGdsPoly& q = Start(true, {Feature(3, Fea_Dim, "Om")});
    TAbstractRepos& r = *q.Repos();
    TElemObj el(&r, Full(33));
    TDimElemHdr h;
    h.ktyp = 1;
    h.Hmul = h.Wmul = 100;
    h.TxSymb = 0x0705;
    h.TeSymb = 0x0709;
    el.SetDimHdr(h);
    el.eh().IDF = 3;
    el.eh().Lvl = 1;
    for (uint16_t k = 0; k < 2; ++k)
        ASSERT_TRUE(el.AddDimVert(DimVert(100 + 5 * k, 100, uint16_t(k + 1)), true));
    el.ComputeLimits();
    const int32_t n = r.AddObj(el);
    TFQydAnal& w = Shown();
    const int row = RowOf(w, 3);
    ASSERT_GE(row, 0);
    w.DBGrid1->setCurrentIndex(w.MemTable1->index(row, 0));
    ASSERT_TRUE(w.fnZmenaVlast->isEnabled());
    QString title;
    bool okBefore = true, okSwitch = false;
    QTimer::singleShot(0, [&] {
        auto* d = dynamic_cast<TFZmeTxt*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        title = d->windowTitle();
        okBefore = d->BtnOK->isEnabled();
        d->RgOmerZavorky->setCurrentIndex(1);
        okSwitch = d->BtnOK->isEnabled();
        d->RgOmerJenXY->setCurrentIndex(1);
        d->RgNepruhledne->setCurrentIndex(1);
        d->RgVelikost->setCurrentIndex(1);
        d->ChbShoda->setChecked(false);
        d->EdVyska->setValue(3.0);
        d->EdSirka->setValue(2.5);
        d->ChbBarva->setChecked(true);
        d->EdBarva->setValue(12);
        d->accept();
    });
    w.fnZmenaVlast->trigger();
    EXPECT_EQ(title.toStdString(), "Vlastnosti oměrných");
    EXPECT_FALSE(okBefore);
    EXPECT_TRUE(okSwitch);
    auto again = Reopen(w);
    ASSERT_TRUE(again->GotoObj_(again->wSt, n));
    const TElemObj& d = *again->wSt.ActObj;
    const TDimElemHdr now = d.DimHdr();
    EXPECT_EQ(now.Hmul, 150);
    EXPECT_EQ(now.Wmul, 125);
    EXPECT_EQ(d.ColEl(), 12);
    EXPECT_EQ(now.TxSymb, 0x0C05);
    EXPECT_EQ(now.TeSymb, 0x0C05) << "the text's symbol in both words";
    uint32_t zn = 0;
    std::memcpy(&zn, &now.Zn, sizeof zn);
    EXPECT_EQ(zn, 0x00290028u);
    EXPECT_EQ(now.kflagEx & 0x01, 0x01);
    EXPECT_EQ(now.kflag & 0x40, 0x40);
}

// "Změna FID": the feature chooser shows the centroid pages, "KN pozem." dropped on the drop field converts the
// texts holding parcel numbers into its centroids (".47" into one of its partner "KN staveb."); the reopened
// file holds them. A feature that has a group already asks first; "Ne" leaves the drawing as it was.
TEST_F(LyxAnalWindowTest, TextsBecomeCentroidsOfTheDroppedFeature) {
    TGdsPoly& q = Start(true, {Feature(5, Fea_Text, "Popis"), Feature(20, Fea_Centr, "KN pozem.", 0, 2, 2),
                               Feature(21, Fea_Centr, "KN staveb.", 0, 2, 1), Feature(6, Fea_Text, "Jiny", 0, 0, 10)});
    TAbstractRepos& r = *q.Repos();
    std::vector<int32_t> texts;
    for (const char* text : {"125/3", ".47", "abc"}) {
        TElemObj t(&r, Full(17));
        t.LoadFromPel(TextRecordABC());
        TGdsTxParam p;
        p.mx = p.my = 1;
        t.SetText({10, 10}, p, text, 0, false);
        t.eh().IDF = 5;
        t.ComputeLimits();
        texts.push_back(r.AddObj(t));
    }
    TElemObj other(&r, Full(17));
    other.LoadFromPel(TextRecordABC());
    other.eh().IDF = 6;
    const int32_t jiny = r.AddObj(other);
    TFQydAnal& w = Shown();
    w.DBGrid1->setCurrentIndex(w.MemTable1->index(RowOf(w, 5), 0));
    ASSERT_TRUE(w.fnZmenaFid->isEnabled());
    auto drop = [&](uint16_t idf) {
        w.fnZmenaFid->trigger();
        EXPECT_TRUE(w.NovIFD->isVisibleTo(&w));
        EXPECT_FALSE(w.BtnMakej->isVisibleTo(&w));
        auto* chooser = ShellWindows().Find<TFSelLyxFeat>(TWinClass::TFSelLyxFeat);
        ASSERT_NE(chooser, nullptr);
        EXPECT_TRUE(chooser->Showing());
        for (int32_t page : {int32_t(SpCentr), int32_t(SpPopis)}) {
            const auto& rows = chooser->Model().Rows(page);
            for (size_t k = 0; k < rows.size(); ++k)
                if (rows[k].IDF == idf) {
                    chooser->Model().ShowPage(page);
                    chooser->Model().ClickRow(page, int32_t(k));
                }
        }
        ASSERT_EQ(chooser->Model().ActIDF(), idf);
        QMimeData mime;
        mime.setData(FeatureMimeType, "FSelLyxFeat\nx");
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(w.NovIFD, &enter);
        EXPECT_TRUE(enter.isAccepted());
        QDropEvent dropped(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(w.NovIFD, &dropped);
        EXPECT_TRUE(w.BtnMakej->isVisibleTo(&w));
        w.BtnMakej->click();
        Drain();
    };
    Dialogs.Answers.push_back(mrNo);
    drop(6);
    EXPECT_TRUE(Dialogs.Answers.empty()) << "asked";
    ASSERT_TRUE(r.GotoObj_(r.wSt, texts[0]));
    EXPECT_EQ(r.wSt.ActObj->IdfEl(), 5) << "answered No: nothing changed";
    w.DBGrid1->setCurrentIndex(w.MemTable1->index(RowOf(w, 5), 0));
    drop(20);
    EXPECT_EQ(w.MemTable1->item(w.Row(), TFQydAnal::cJMENO)->text(), "KN pozem.");
    auto again = Reopen(w);
    std::vector<std::string> centroids;
    TRepStatRec& c = again->St;
    again->StartObjekty(NoLimits(), true, c);
    while (again->NextObjekt(c))
        if (c.ActObj->IdfEl() == 20 || c.ActObj->IdfEl() == 21) {
            TCentrIndex2 ci;
            c.ActObj->ToCentrIndex2(ci);
            centroids.push_back(std::to_string(c.ActObj->IdfEl()) + ":" + NParCisToStr(ci.ccN));
        }
    EXPECT_EQ(centroids, (std::vector<std::string>{"20:125/3", "21:47"}));
    ASSERT_TRUE(again->GotoObj_(again->wSt, texts[2]));
    EXPECT_EQ(again->wSt.ActObj->ElTxt(), "abc");
    EXPECT_TRUE(again->GotoObj_(again->wSt, jiny));
}

// "Změna FID" of a line: a vertex takes the number of the list point 0.0009 from it, not of the one 0.0011 away.
TEST_F(LyxAnalWindowTest, AConvertedLineBindsItsVerticesToNearListPoints) {
    TGdsPoly& q = Start(true, {Feature(1, Fea_Line, "Pa"), Feature(7, Fea_Line, "Zd")});
    TAbstractRepos& r = *q.Repos();
    TFQydAnal& w = Shown();
    w.DBGrid1->setCurrentIndex(w.MemTable1->index(RowOf(w, 1), 0));
    const int32_t line = w.A.Index[size_t(w.Rows[size_t(w.Row())].Start - 1)].IndEl;
    ASSERT_TRUE(r.GotoObj_(r.wSt, line));
    {
        // A line with point numbers, moved off the list's points of its vertices.
        TElemObj& el = *r.wSt.ActObj;
        el.SetBezCisel(false);
        for (int32_t i = 0; i < 2; ++i)
            el.SetLXY(i, {el.GetLXY(i).X + 5000, el.GetLXY(i).Y + 5000});
        r.ReWriteElement_1(el, true);
    }
    ASSERT_TRUE(r.GotoObj_(r.wSt, line));
    const TDPoint v0 = r.wSt.ActObj->GetXY(0), v1 = r.wSt.ActObj->GetXY(1);
    TXyzObj0& list = *r.XSezObj;
    TDSezRec_2 near = Bod(1230, 5, 801, v0.X + 0.0009, v0.Y), far = Bod(1230, 5, 802, v1.X + 0.0011, v1.Y);
    ASSERT_GE(list.PutBod1(near, 0, ""), 0);
    ASSERT_GE(list.PutBod1(far, 0, ""), 0);
    if (!list.HledInd())
        list.InitHledInd(-1);
    ASSERT_NE(list.HledInd(), nullptr);
    w.fnZmenaFid->trigger();
    w.NovyFid(7);
    w.BtnMakej->click();
    Drain();
    ASSERT_EQ(w.MemTable1->item(w.Row(), TFQydAnal::cJMENO)->text(), "Zd");
    const int32_t converted = w.A.Index[size_t(w.Rows[size_t(w.Row())].Start - 1)].IndEl;
    ASSERT_TRUE(r.GotoObj_(r.wSt, converted));
    EXPECT_EQ(r.ToCisloK(r.wSt.ActObj->GetVeCbKM(0)).c3.bo, 801);
    EXPECT_NE(r.ToCisloK(r.wSt.ActObj->GetVeCbKM(1)).c3.bo, 802);
}

// "Změnit dle FID" of a line group: the line takes the new feature's header, its vertices keep their line type
// and weight (only the project mode lends those).
TEST_F(LyxAnalWindowTest, ByFeatureNumberOnlyTheHeaderChanges) {
    TFeatureRec zd = Feature(7, Fea_Line, "Zd");
    zd.dh = {6, 4, 2, 0, 0, 1};
    TGdsPoly& q = Start(true, {Feature(1, Fea_Line, "Pa"), zd});
    TAbstractRepos& r = *q.Repos();
    TFQydAnal& w = Shown();
    w.DBGrid1->setCurrentIndex(w.MemTable1->index(RowOf(w, 1), 0));
    ASSERT_TRUE(r.GotoObj_(r.wSt, w.A.Index[size_t(w.Rows[size_t(w.Row())].Start - 1)].IndEl));
    std::vector<std::pair<int, int>> vertices;
    for (int32_t i = 0; i < r.wSt.ActObj->nVertex(); ++i)
        vertices.emplace_back(r.wSt.ActObj->GetTypCary(i), r.wSt.ActObj->GetSilaCary(i));
    w.fnZmenaFid->trigger();
    w.NovyFid(7);
    w.BtnMakej->click();
    Drain();
    ASSERT_EQ(w.MemTable1->item(w.Row(), TFQydAnal::cJMENO)->text(), "Zd");
    ASSERT_TRUE(r.GotoObj_(r.wSt, w.A.Index[size_t(w.Rows[size_t(w.Row())].Start - 1)].IndEl));
    EXPECT_EQ(r.wSt.ActObj->ColEl(), 6);
    std::vector<std::pair<int, int>> now;
    for (int32_t i = 0; i < r.wSt.ActObj->nVertex(); ++i)
        now.emplace_back(r.wSt.ActObj->GetTypCary(i), r.wSt.ActObj->GetSilaCary(i));
    EXPECT_EQ(now, vertices);
}

// "Značku na čáru": the symbol-feature window shown modally with its OK panel; the symbol chosen there goes on
// the selected line, the analysis shows its group, and the window's panel is hidden again.
TEST_F(LyxAnalWindowTest, TheChosenSymbolGoesOnTheSelectedLine) {
    if (!ShellWindows().AppWindow(TWinClass::TFLyxFeaZb, false))
        ShellWindows().Register(TWinClass::TFLyxFeaZb, CreateLyxFeaZb);
    TFeatureRec symbol = Feature(2, Fea_Point, "3.01", 0, 0, 4);
    Start(true, {Feature(1, Fea_Line, "Pa"), symbol});
    TFQydAnal& w = Shown();
    ASSERT_FALSE(w.TBvlozZns->isEnabled()) << "nothing selected";
    w.DBGrid1->setCurrentIndex(w.MemTable1->index(RowOf(w, 1), 0));
    w.VyberVse(true);
    ASSERT_TRUE(w.TBvlozZns->isEnabled());
    bool panel = false;
    QTimer::singleShot(0, [&] {
        auto* zb = dynamic_cast<TFLyxFeaZb*>(QApplication::activeModalWidget());
        ASSERT_NE(zb, nullptr);
        panel = zb->PanOK->isVisible();
        EXPECT_GE(zb->SetToIDF(2), 0);
        zb->BtnOK->click();
    });
    auto* zb = dynamic_cast<TFLyxFeaZb*>(ShellWindows().AppWindow(TWinClass::TFLyxFeaZb, true));
    ASSERT_NE(zb, nullptr);
    zb->Show(); // the symbol tools' window, shown before
    TFeatureQYD* before = zb->AFeaM();
    w.TBvlozZns->trigger();
    EXPECT_TRUE(panel);
    ASSERT_GE(RowOf(w, 2), 0) << "the new symbol's group";
    {
        // The symbol lies on the line.
        TAbstractRepos& r = *Q->Repos();
        const TAnalRow& lines = w.Rows[size_t(RowOf(w, 1))], &sym = w.Rows[size_t(RowOf(w, 2))];
        ASSERT_TRUE(r.GotoObj_(r.wSt, w.A.Index[size_t(lines.Start - 1)].IndEl));
        const TDPoint a = r.wSt.ActObj->GetXY(0), b = r.wSt.ActObj->GetXY(r.wSt.ActObj->nVertex() - 1);
        ASSERT_TRUE(r.GotoObj_(r.wSt, w.A.Index[size_t(sym.Start - 1)].IndEl));
        const TDPoint p = r.wSt.ActObj->XYD();
        const double cross = (b.X - a.X) * (p.Y - a.Y) - (b.Y - a.Y) * (p.X - a.X);
        EXPECT_NEAR(cross / std::hypot(b.X - a.X, b.Y - a.Y), 0, 0.01);
    }
    EXPECT_FALSE(zb->PanOK->isVisibleTo(zb));
    EXPECT_FALSE(zb->isModal());
    EXPECT_TRUE(zb->isVisible()) << "shown again";
    EXPECT_EQ(zb->AFeaM(), before) << "its catalogue given back";
    EXPECT_TRUE(w.isEnabled());
}

// "Vlastnosti značek" of a symbol group: "Zaměň <" 1.0 resizes the symbol of 0.8 and keeps the one of 1.0; the
// file opened anew holds the sizes.
TEST_F(LyxAnalWindowTest, SymbolsBelowTheLimitAreResized) {
    TGdsPoly& q = Start(true, {Feature(1, Fea_Line, "Pa"), Feature(2, Fea_Point, "3.01", 0, 0, 4)});
    TAbstractRepos& r = *q.Repos();
    std::vector<int32_t> symbols;
    for (const double size : {0.8, 1.0}) {
        auto el = TElemObj::CreateFromPel(&r, SymbolRecord113());
        el->eh().IDF = 2;
        el->SetSymbVel(size);
        el->ComputeLimits();
        symbols.push_back(r.AddObj(*el));
    }
    TFQydAnal& w = Shown();
    w.DBGrid1->setCurrentIndex(w.MemTable1->index(RowOf(w, 2), 0));
    ASSERT_TRUE(w.fnZmenaVlast->isEnabled());
    QTimer::singleShot(0, [] {
        auto* d = dynamic_cast<TFZmeZnac*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        d->RgVelikost->setCurrentIndex(3);
        d->EdDolni->setValue(1.0);
        d->EdVel->setValue(1.5);
        d->accept();
    });
    w.fnZmenaVlast->trigger();
    auto again = Reopen(w);
    ASSERT_TRUE(again->GotoObj_(again->wSt, symbols[0]));
    EXPECT_NEAR(again->wSt.ActObj->Height(), 1.5, 1e-9);
    ASSERT_TRUE(again->GotoObj_(again->wSt, symbols[1]));
    EXPECT_NEAR(again->wSt.ActObj->Height(), 1.0, 1e-9);
}

// "Vlastnosti PČB" with "Font" ticked rewrites every label with the chosen font; the reopened file holds it.
TEST_F(LyxAnalWindowTest, LabelsTakeTheChosenFont) {
    const std::vector<int32_t> labels = Labels(0);
    TFQydAnal& w = Shown();
    w.DBGrid1->setCurrentIndex(w.MemTable1->index(RowOf(w, 8), 0));
    ASSERT_TRUE(w.fnZmenaVlast->isEnabled());
    int font = -1;
    QTimer::singleShot(0, [&] {
        auto* d = dynamic_cast<TFZmePCB*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        ASSERT_GT(d->CbFont->count(), 1);
        d->ChbFont->setChecked(true);
        EXPECT_TRUE(d->BtnOK->isEnabled());
        d->CbFont->setCurrentIndex(1);
        font = d->CbFont->currentData().toInt();
        d->accept();
    });
    w.fnZmenaVlast->trigger();
    auto again = Reopen(w);
    for (const int32_t n : labels) {
        ASSERT_TRUE(again->GotoObj_(again->wSt, n));
        EXPECT_EQ(again->wSt.ActObj->ElFont(), font) << n;
    }
}

// "Vlastnosti PČB" giving "celé číslo" to labels that show it already rewrites none: the file keeps its bytes
// and the reopened labels their flag word.
TEST_F(LyxAnalWindowTest, LabelsAlreadyWholeAreNotRewritten) {
    const std::vector<int32_t> labels = Labels(2); // "celé číslo"
    TFQydAnal& w = Shown();
    w.DBGrid1->setCurrentIndex(w.MemTable1->index(RowOf(w, 8), 0));
    // The file as written so far, the labels in it.
    auto written = [&] {
        Q->Repos()->FlushData();
        return platform::ReadWholeFile(File);
    };
    const std::string before = written();
    bool ok = false;
    QTimer::singleShot(0, [&] {
        auto* d = dynamic_cast<TFZmePCB*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        d->RgVzhled->setCurrentIndex(3);
        ok = d->BtnOK->isEnabled();
        d->accept();
    });
    w.fnZmenaVlast->trigger();
    EXPECT_TRUE(ok);
    EXPECT_TRUE(written() == before) << "a label rewritten";
    auto again = Reopen(w);
    for (const int32_t n : labels) {
        ASSERT_TRUE(again->GotoObj_(again->wSt, n));
        EXPECT_EQ(again->wSt.ActObj->LabelFlag(), 2) << n;
    }
}

// "Vlastnosti výplní" of a fill group changed only to "Vypnout": every fill of the group is stored without
// its outline.
TEST_F(LyxAnalWindowTest, AFillGroupSwitchedOffLosesItsOutlines) {
    TAbstractRepos& r = *Start(true, {Feature(1, Fea_Line, "Pa"), Feature(2, Fea_Fill, "Vypln")}).Repos();
    std::vector<int32_t> fills;
    for (int32_t k = 0; k < 2; ++k) {
        const int32_t y = 10000 + 1000 * k;
        auto el = TElemObj::CreateFromPel(&r, Line115({{10000, y, 0, 0}, {20000, y, 0, 1}}));
        el->eh().IDF = 2;
        el->ComputeLimits();
        fills.push_back(r.AddObj(*el));
    }
    TFQydAnal& w = Shown();
    const int row = RowOf(w, 2);
    ASSERT_GE(row, 0);
    ASSERT_EQ(w.MemTable1->item(row, TFQydAnal::cPocet)->text(), "2");
    w.DBGrid1->setCurrentIndex(w.MemTable1->index(row, 0));
    ASSERT_TRUE(w.fnZmenaVlast->isEnabled());
    QString title;
    bool okBefore = true;
    QTimer::singleShot(0, [&] {
        auto* d = dynamic_cast<TFZmeFill*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        title = d->windowTitle();
        okBefore = d->BtnOK->isEnabled();
        d->RgObvod->setCurrentIndex(2); // "Vypnout"
        EXPECT_TRUE(d->BtnOK->isEnabled()) << "the outline alone is a change";
        d->accept();
    });
    w.fnZmenaVlast->trigger();
    EXPECT_EQ(title.toStdString(), "Vlastnosti výplní");
    EXPECT_FALSE(okBefore) << "nothing changed yet";
    auto again = Reopen(w);
    for (const int32_t n : fills) {
        ASSERT_TRUE(again->GotoObj_(again->wSt, n));
        EXPECT_TRUE(again->wSt.ActObj->eh().EFlag & 0x4000) << n;
    }
}

// The drawing closed while the chooser is up: the chooser keeps no catalogue of it, the analysis nothing.
TEST_F(LyxAnalWindowTest, TheDrawingClosedDuringTheSymbolChoice) {
    if (!ShellWindows().AppWindow(TWinClass::TFLyxFeaZb, false))
        ShellWindows().Register(TWinClass::TFLyxFeaZb, CreateLyxFeaZb);
    Start(true, {Feature(1, Fea_Line, "Pa"), Feature(2, Fea_Point, "3.01", 0, 0, 4)});
    TFQydAnal& w = Shown();
    w.DBGrid1->setCurrentIndex(w.MemTable1->index(RowOf(w, 1), 0));
    w.VyberVse(true);
    QTimer::singleShot(0, [&] {
        auto* zb = dynamic_cast<TFLyxFeaZb*>(QApplication::activeModalWidget());
        ASSERT_NE(zb, nullptr);
        EXPECT_FALSE(w.isEnabled()) << "the analysis waits";
        MainPom().SetwQyd(nullptr);
        Broker().DelGDS(Q, true);
        Q = nullptr;
        zb->SetToIDF(2);
        zb->BtnOK->click();
    });
    w.TBvlozZns->trigger();
    auto* zb = dynamic_cast<TFLyxFeaZb*>(ShellWindows().AppWindow(TWinClass::TFLyxFeaZb, false));
    ASSERT_NE(zb, nullptr);
    EXPECT_EQ(zb->AFeaM(), nullptr);
    EXPECT_TRUE(w.isEnabled());
}

// Leaving project mode (the menu closed) offers the changes of the group again.
TEST_F(LyxAnalWindowTest, LeavingProjectModeOffersTheChangesAgain) {
    TGdsPoly& q = Drawing();
    TFMenuFastFn* menu = nullptr;
    TFQydAnal& w = ShownWithProject(q, "#$Name=Obec\r\nHranice;Pa\r\n", menu);
    ASSERT_NE(menu, nullptr);
    w.DBGrid1->setCurrentIndex(w.MemTable1->index(RowOf(w, 5), 0));
    w.SelFromProjekt(q.Repos()->MProj().FindCaption("Hranice"));
    EXPECT_FALSE(w.fnZmenaFid->isEnabled());
    EXPECT_FALSE(w.fnZmenaVlast->isEnabled());
    menu->Hide();
    w.SelFromProjekt(-1);
    EXPECT_TRUE(w.fnZmenaFid->isEnabled());
    EXPECT_TRUE(w.fnZmenaVlast->isEnabled());
    EXPECT_FALSE(w.ChbxVybrane->isVisibleTo(&w));
    w.Close();
    ReposPorts().InitMenuFastFn = nullptr;
}

// A drawing closed while the change dialog is up (its close waiting on the bus before the run) is left alone:
// the run finds no drawing and the analysis is empty.
TEST_F(LyxAnalWindowTest, ADrawingClosedBeforeTheRunIsLeftAlone) {
    Drawing();
    TFQydAnal& w = Shown();
    w.DBGrid1->setCurrentIndex(w.MemTable1->index(RowOf(w, 1), 0));
    auto& bus = platform::MessageBus();
    const platform::TReceiverId closer = bus.Register([&](platform::TMessage&) {
        MainPom().SetwQyd(nullptr);
        Broker().DelGDS(Q, true);
        Q = nullptr;
    });
    QTimer::singleShot(0, [&] {
        auto* d = dynamic_cast<TFZmeLin*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        d->EdStyl->setValue(4);
        bus.Post(closer, 1);
        d->accept();
    });
    w.fnZmenaVlast->trigger();
    bus.Unregister(closer);
    EXPECT_EQ(Q, nullptr);
    EXPECT_EQ(w.MemTable1->rowCount(), 0);
    EXPECT_TRUE(w.isEnabled());
}

// "Čeština" of the text group: closed with "Windows CP 1250" nothing changes; with "Dos Kameničtí" the byte
// 0xA9 becomes "ř".
TEST_F(LyxAnalWindowTest, TheTextGroupIsRecoded) {
    TGdsPoly& q = Drawing();
    TAbstractRepos& r = *q.Repos();
    {
        const TStatBits inPlace(r.FStat, uint16_t(rsInPlace | rsNoSez));
        ASSERT_TRUE(r.GotoObj_(r.wSt, Texts[0]));
        r.wSt.ActObj->SetElTxt(AnsiToUtf8("\xA9")); // of the length of the drawing's texts
        r.SaveElement(*r.wSt.ActObj, true);
    }
    TFQydAnal& w = Shown();
    w.DBGrid1->setCurrentIndex(w.MemTable1->index(RowOf(w, 5), 0));
    ASSERT_TRUE(w.BtnCzToCz->isVisibleTo(&w));
    auto answer = [](int source) {
        QTimer::singleShot(0, [source] {
            auto* d = dynamic_cast<TFZmeCestin*>(QApplication::activeModalWidget());
            ASSERT_NE(d, nullptr);
            d->CbZdroj->setCurrentIndex(source);
            d->accept();
        });
    };
    auto text = [&] { return r.GotoObj_(r.wSt, Texts[0]) ? Utf8ToAnsi(r.wSt.ActObj->ElTxt()) : std::string(); };
    answer(0);
    w.BtnCzToCz->click();
    EXPECT_EQ(text(), "\xA9");
    answer(3);
    w.BtnCzToCz->click();
    EXPECT_EQ(text(), "\xF8");

    // "Všechny texty ve výkrese": a text of another feature is recoded too.
    TElemObj t(&r, Full(17));
    t.LoadFromPel(TextRecordABC());
    TGdsTxParam p;
    p.mx = p.my = 1;
    t.SetText({12, 12}, p, AnsiToUtf8("\xA9"), 0, false);
    t.eh().IDF = 1;
    t.ComputeLimits();
    const int32_t other = r.AddObj(t);
    QTimer::singleShot(0, [] {
        auto* d = dynamic_cast<TFZmeCestin*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        d->CbZdroj->setCurrentIndex(3);
        d->ChbVse->setChecked(true);
        d->accept();
    });
    w.BtnCzToCz->click();
    ASSERT_TRUE(r.GotoObj_(r.wSt, other));
    EXPECT_EQ(Utf8ToAnsi(r.wSt.ActObj->ElTxt()), "\xF8");
}

// "Pouze vybrané" holds for both label dialogs, the height labels' too.
TEST_F(LyxAnalWindowTest, OnlyTheSelectedHoldsForBothLabelDialogs) {
    for (bool heights : {false, true}) {
        TFZmePCB d(1, true, heights);
        d.ChbxVybrane->setChecked(true);
        EXPECT_TRUE(d.Param().JenSelObj) << heights;
    }
}

// "Procházet elementy" hands the group's elements to the element list under the group's name and closes the
// analysis.
TEST_F(LyxAnalWindowTest, BrowsingHandsTheGroupToTheElementList) {
    Drawing();
    TFQydAnal& w = Shown();
    w.DBGrid1->setCurrentIndex(w.MemTable1->index(RowOf(w, 5), 0));
    w.BtnEdEl->click();
    Drain();
    EXPECT_EQ(SezElemList().ElInds, Texts);
    EXPECT_EQ(SezElemList().Heading, "Popis");
    EXPECT_FALSE(w.Showing());
    EXPECT_EQ(MainPom().Cmd, 0);
    SezElemList().Clear();
}

// "Přehled" writes both overview files beside the drawing.
TEST_F(LyxAnalWindowTest, TheOverviewGoesBesideTheDrawing) {
    TGdsPoly& q = Drawing();
    TFQydAnal& w = Shown();
    w.BtnPrehled->click();
    const std::string txt = platform::ReadWholeFile(AnalFileName(q.SourceName(), "_anal.Txt"));
    EXPECT_EQ(txt.substr(0, q.SourceName().size() + 1), "#" + q.SourceName());
    EXPECT_NE(txt.find("Popis                    ;Popis"), std::string::npos) << txt;
    EXPECT_TRUE(std::filesystem::exists(AnalFileName(q.SourceName(), "_anal.Fed")));
}

// With a project list the Projekt column shows, and the appearance of a group the list holds is lime, of one
// it lacks red on yellow.
TEST_F(LyxAnalWindowTest, TheProjectColoursTheAppearance) {
    TGdsPoly& q = Drawing();
    const std::string file = Root.Path + "/p.krlU";
    std::ofstream(file, std::ios::binary) << "#$Name=Obec\r\nHranice;Pa\r\n";
    q.Repos()->SetProjKresName(file);
    ReposPorts().InitMenuFastFn = InitMenuFastFn;
    TFQydAnal& w = Shown();
    EXPECT_FALSE(w.DBGrid1->isColumnHidden(TFQydAnal::cProjekt));
    const int line = RowOf(w, 1), texts = RowOf(w, 5);
    ASSERT_GE(line, 0);
    EXPECT_EQ(w.MemTable1->item(line, TFQydAnal::cProjekt)->text(), "Hranice");
    for (int col : {TFQydAnal::cCol, TFQydAnal::cStyl, TFQydAnal::cTloustka}) {
        EXPECT_EQ(w.MemTable1->item(line, col)->background().color(), QColor(0, 255, 0));
        EXPECT_EQ(w.MemTable1->item(texts, col)->background().color(), QColor(Qt::yellow));
        EXPECT_EQ(w.MemTable1->item(texts, col)->foreground().color(), QColor(Qt::red));
    }
    EXPECT_EQ(w.windowTitle().toStdString(), "Analýza výkresu (0 vybráno)  Projekt=Obec");
    w.Close();
    ReposPorts().InitMenuFastFn = nullptr;
}

// "Změnit dle projektu": with the project menu showing, the entry chosen there is offered for a line group of
// another entry; the line becomes the entry's feature with the entry's colour and its type and weight at every
// vertex, and the new group is current; the reopened file holds it.
TEST_F(LyxAnalWindowTest, ALineGroupTakesTheProjectEntry) {
    TFeatureRec pa = Feature(1, Fea_Line, "Pa");
    pa.dh = {3, 1, 0, 0, 0, 1};
    TGdsPoly& q = Start(true, {pa, Feature(7, Fea_Line, "Zd")});
    TFMenuFastFn* menu = nullptr;
    TFQydAnal& w = ShownWithProject(q, "#$Name=Obec\r\nHranice;Pa\r\nZed;Zd;1;6;2;4\r\n", menu);
    ASSERT_NE(menu, nullptr);
    w.DBGrid1->setCurrentIndex(w.MemTable1->index(RowOf(w, 1), 0));
    EXPECT_FALSE(w.BtnMakej->isVisibleTo(&w)) << "no entry chosen yet";
    // The entry chosen in the menu's column of lines, which hands it to the analysis.
    const int32_t zed = q.Repos()->MProj().FindCaption("Zed");
    int32_t row = -1;
    for (int i = 0; i < menu->Lists[0]->count(); ++i)
        if (menu->Lists[0]->item(i)->data(Qt::UserRole).toInt() == zed)
            row = i;
    ASSERT_GE(row, 0);
    menu->Choose(0, row);
    Drain();
    EXPECT_FALSE(w.fnZmenaFid->isEnabled()) << "project mode";
    ASSERT_TRUE(w.BtnMakej->isVisibleTo(&w));
    EXPECT_EQ(w.BtnMakej->text().toStdString(), "Změnit dle projektu");
    const int32_t line = w.A.Index[size_t(w.Rows[size_t(w.Row())].Start - 1)].IndEl;
    w.BtnMakej->click();
    Drain();
    EXPECT_EQ(w.MemTable1->item(w.Row(), TFQydAnal::cJMENO)->text(), "Zd");
    const TAnalRow& now = w.Rows[size_t(w.Row())];
    const int32_t converted = w.A.Index[size_t(now.Start - 1)].IndEl;
    EXPECT_NE(converted, line);
    menu->Hide();
    auto again = Reopen(w);
    ReposPorts().InitMenuFastFn = nullptr;
    ASSERT_TRUE(again->GotoObj_(again->wSt, converted));
    const TElemObj& el = *again->wSt.ActObj;
    EXPECT_EQ(el.IdfEl(), 7);
    EXPECT_EQ(el.ColEl(), 6);
    ASSERT_GT(el.nVertex(), 1);
    for (int32_t i = 0; i < el.nVertex(); ++i) {
        EXPECT_EQ(el.GetTypCary(i), 2) << i;
        EXPECT_EQ(el.GetSilaCary(i), 4) << i;
    }
    EXPECT_FALSE(again->GotoObj_(again->wSt, line)) << "the old line is gone";
}

} // namespace
} // namespace tarvo::test
