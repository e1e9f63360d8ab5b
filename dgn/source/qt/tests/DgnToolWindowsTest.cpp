// The linkage editor and the orthogonalisation window over a drawing source, with the map's clicks
// played as the view events the main window broadcasts.
#include "dgn/source/qt/FDgnEdLnk.h"
#include "dgn/source/qt/FDgnOrtog.h"

#include "dgn/model/DgnObjN.h"
#include "dgn/model/DgnObjN_Seed.h"
#include "dgn/model/tests/DgnFileBuilder.h"
#include "dgn/source/DgnGds.h"
#include "display/DGBroker.h"
#include "display/DGBroker_Blizke.h"
#include "display/DgContext.h"
#include "display/DgData_SelDef.h"
#include "display/tests/TestShell.h"
#include "foundation/DLibType.h"
#include "foundation/DSysUtil_Palette.h"
#include "foundation/qt/tests/QtTestApp.h"
#include "foundation/tests/StreamTestFiles.h"
#include "platform/Messages.h"
#include "platform/Files.h"
#include "platform/Sound.h"
#include "platform/testsupport/TestFiles.h" // RunTool
#include "workdrawing/DWorkGds_Msg.h"       // GDM_VIEWEVENT

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

namespace tarvo::test {
namespace {

// The first byte counts the 16-bit words that follow the first, so 7 gives 16 bytes: eight of head
// and eight of link number. The entity sits low byte first at bytes 6 and 7; Xbase(15, 42) ends in
// 15, 0, 42 and seven zeros.
std::vector<uint8_t> Xbase(uint16_t Entity, int32_t Link) {
    std::vector<uint8_t> b = {7, 0x10, 0x71, 0x19, 0x81, 0x0F, uint8_t(Entity), uint8_t(Entity >> 8)};
    // The link is widened to 64 bits before the shift, because shifting a 32-bit value by 32 or
    // more is undefined. A negative link fills the upper four bytes with 0xFF.
    for (int i = 0; i < 8; ++i)
        b.push_back(static_cast<uint8_t>(static_cast<int64_t>(Link) >> (8 * i)));
    return b;
}
// A line; its attribute index points behind its body, where linkages go.
TDgnBytes Usecka(int32_t x) {
    // Two points of 8 bytes from byte 36 end the body at 52. The index at byte 30 counts words
    // from byte 32, so 10 gives 32 + 2 * 10 = 52 as well; a longer body would need a larger index.
    return TDgnBytes(3, 1, 16).Point(36, x, 0).Point(44, x + 10, 0).Range(x, 0, x + 10, 0).U16(30, 10);
}

// A drawing source on the broker, the shared definitions and the finder made; clicks of the map.
class DgnToolWindows : public ::testing::Test {
protected:
    // The bus is reset before anything here registers on it. The broker has to exist before the
    // main window, which takes a reference to it.
    DgnToolWindows() {
        platform::MessageBus().Reset();
        ResetDLibType();
        InitDrawingPalette();
        DGBrokerStartup();
        BindDgnSourceHooks();
        SelDefStartup();
        Broker = std::make_unique<TGDBroker>();
        Main = std::make_unique<TTestMainWindow>(*Broker);
        // The handler captures this fixture, so the destructor has to take it off again before
        // Beeps goes away.
        platform::SetBeepHandler([this] { ++Beeps; });
    }
    // Teardown runs against the dependencies: the owner goes with any child windows while the
    // source still exists, then the source, the main window, and the broker last.
    ~DgnToolWindows() override {
        Owner.reset();
        Src.reset();
        Main.reset();
        Broker.reset();
        platform::SetBeepHandler({});
        SelDefShutdown();
        platform::MessageBus().Reset();
    }
    void Open(const std::string& file) { Src = TGdsDgn::CreateObj(Broker.get(), file, 34, 0); }
    // A left press in the map with the finder offering element n of the source (0: nothing).
    void Klik(int32_t n, uint16_t ev = GDM_MOUSEDOWN) {
        // The shared finder is filled by hand and no search runs, so the windows see exactly the
        // element the test names. Clearing first keeps the candidate of an earlier click out.
        TBlizkeGds& near = *Disp().BlizkeGlob;
        near.Clear();
        if (n > 0) {
            TBlizObj bl;
            bl.o.Source = Src->GdsHandle();
            // A candidate needs both the handle of its source and the element number; elements are
            // numbered from 1, which leaves 0 free for "nothing".
            bl.o.Data.IDO4 = n;
            near.AddBlizObj(bl, THledRec{});
        }
        // The event lives on this stack frame and travels as a bare pointer, so receivers may use
        // it only during the call.
        TEventRec e;
        e.ev = ev;
        e.evButton = platform::mbLeft;
        platform::MessageBus().SendToAllForms(GDM_VIEWEVENT, 0, &e);
    }
    // The live elements of type t with their linkages, in file order.
    std::vector<std::vector<TDbLinkList>> Linky(uint8_t t) {
        // An element without linkages still adds an empty list, so the outer index counts elements
        // and not linkages.
        std::vector<std::vector<TDbLinkList>> r;
        TDgnElement e;
        for (int32_t n = 1; n <= Src->DgnF().CountRec(); ++n)
            if (Src->DgnF().GetElement(n, e) && !e.ElZru && e.ElTyp == t)
                r.push_back(EdLnkCtiLinky(e));
        return r;
    }
    // Returns the element number that Klik expects. With no live element of the type the result is
    // 0, which Klik plays as a press on empty ground.
    int32_t Prvni(uint8_t t) {
        TDgnElement e;
        for (int32_t n = 1; n <= Src->DgnF().CountRec(); ++n)
            if (Src->DgnF().GetElement(n, e) && !e.ElZru && e.ElTyp == t)
                return n;
        return 0;
    }
    // The texts come out as UTF-8, so the Czech captions compare directly with the literals in the
    // tests.
    static std::vector<std::string> Radky(const QListWidget* l) {
        std::vector<std::string> r;
        for (int i = 0; i < l->count(); ++i)
            r.push_back(l->item(i)->text().toStdString());
        return r;
    }

    TTempDirGuard Temp;
    TTempFolder Folder;
    std::unique_ptr<TGDBroker> Broker;
    std::unique_ptr<TTestMainWindow> Main;
    std::unique_ptr<TGdsDgn> Src;
    std::unique_ptr<QWidget> Owner = std::make_unique<QWidget>();
    int32_t Beeps = 0;
};

TEST_F(DgnToolWindows, TheLinkagesListedOfAnElementAndTheirLines) {
    TDgnFileBytes f;
    // The third linkage carries neither the DMRS head nor the XBASE one, so two entries are
    // expected from three linkages.
    f.Add(
        Usecka(0).Linkage({0, 0x80, 5, 0, 5, 0, 0, 1}).Linkage(Xbase(15, 42)).Linkage({1, 0x10, 0x33, 0x33}));
    Open(Folder.Write("l.dgn", f.Bytes()));
    const std::vector<std::vector<TDbLinkList>> all = Linky(3);
    ASSERT_EQ(all.size(), 1u);
    const std::vector<TDbLinkList>& l = all[0];
    ASSERT_EQ(l.size(), 2u) << "a linkage of another form is not listed";
    EXPECT_EQ(l[0].typ, EdLnkDmrs);
    EXPECT_EQ(l[0].en, 5);
    // The link word at bytes 4 and 5 is 5 and byte 7 is 1, which gives 1 * 65536 + 5 = 65541.
    EXPECT_EQ(l[0].lnk, 65541) << "byte 7 times 65536 plus word 2";
    EXPECT_EQ(EdLnkRadek(l[0], false), "DMRS     5      65541");
    EXPECT_EQ(EdLnkRadek(l[1], false), "DBF      15     42");
    // The flag switches entity and link to hexadecimal: 15 becomes F and 42 becomes 2A.
    EXPECT_EQ(EdLnkRadek(l[1], true), "DBF      F      2A    ");
    // An unknown type is shown by its number in hexadecimal even with the flag off, 4660 being
    // 0x1234. A link of -1 stands for one not yet assigned and prints as "nový".
    EXPECT_EQ(EdLnkRadek({4660, 2, 3, -1}, false), "1234 ??? 3      nový");
    std::vector<TDbLinkList> a = l;
    // 6513 is 0x1971, the word at bytes 2 and 3 of an Xbase linkage. No entry has entity 7, so the
    // call returns false and appends one, which EdLnkPosledni then passes over.
    EXPECT_FALSE(EdLnkOznac(a, 6513, 7));
    ASSERT_EQ(a.size(), 3u);
    EXPECT_EQ(a[2].atr, 2);
    EXPECT_EQ(EdLnkPosledni(a, 7), -1) << "the new entry is on no element yet";
    EXPECT_EQ(EdLnkPosledni(a, 15), 1);
}

TEST_F(DgnToolWindows, TheLinkageEditorOverwritesAddsCountsAndRemoves) {
    TDgnFileBytes f;
    f.Add(Usecka(0).Linkage(Xbase(15, 7))).Add(Usecka(100));
    Open(Folder.Write("lnk.dgn", f.Bytes()));
    ShowDgnEdLnk(Src.get(), Owner.get());
    TFDgnEdLnk* w = DgnEdLnk();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(Disp().HledGlob.OnlyGds, Src.get()) << "the search takes only the drawing";
    w->ComboBox1->setCurrentIndex(0); // XBASE
    w->edEnum->setValue(15);
    w->edMslink->setValue(500);
    // The type, entity and link in the fields take effect with this click, so each later change of
    // the entity is followed by it too.
    w->BtnDalsi->click();
    EXPECT_EQ(w->LabDruh->text().toStdString(), "XBASE    15");
    EXPECT_EQ(w->LabPrompt->text().toStdString(), "Vyberte element");

    const int32_t first = Prvni(3);
    Klik(first);
    // The pick waits for confirmation and nothing is written yet. An entry of the same entity
    // shows red and the button offers to overwrite; without one, a green placeholder is listed and
    // the button offers to insert.
    ASSERT_TRUE(w->PickPending());
    EXPECT_EQ(Radky(w->ListLnk), std::vector<std::string>{"DBF      15     7"});
    EXPECT_EQ(w->ListLnk->item(0)->foreground().color(), QColor(Qt::red));
    EXPECT_EQ(w->BtnVlozit->text().toStdString(), "Přepsat");
    EXPECT_EQ(w->LabPrompt->text().toStdString(), "Potvrďte/Stornujte operaci");
    w->BtnVlozit->click();
    auto lines = Linky(3);
    ASSERT_EQ(lines.size(), 2u);
    // The stored change moves the element behind the other one.
    ASSERT_EQ(lines[1].size(), 1u) << "one linkage, overwritten";
    EXPECT_EQ(lines[1][0].lnk, 500);
    // The link number counts up after each stored linkage, from 500 to 501 here and to 502 after
    // the next.
    EXPECT_EQ(w->edMslink->value(), 501);

    // The line without linkages gets a new one; a press applies the pending pick first.
    Klik(first + 1);
    // The rewritten first line was appended and its old record keeps its number, so first + 1
    // still names the second line.
    EXPECT_EQ(Radky(w->ListLnk), std::vector<std::string>{"DBF      15     nový"});
    EXPECT_EQ(w->ListLnk->item(0)->foreground().color(), QColor(Qt::darkGreen));
    EXPECT_EQ(w->BtnVlozit->text().toStdString(), "Vložit");
    // The accept event confirms the pending pick as the button does, and needs no element under
    // the cursor.
    Klik(0, GDM_ACCEPT);
    lines = Linky(3);
    ASSERT_EQ(lines.size(), 2u);
    ASSERT_EQ(lines[1].size(), 1u);
    EXPECT_EQ(lines[1][0].lnk, 501);
    EXPECT_EQ(w->edMslink->value(), 502);

    // "Smazat": without an entry of the entity a beep; with one, the linkage goes.
    const int32_t last = Src->DgnF().CountRec();
    // The element just written is the last record and carries entity 15 alone, so removing entity
    // 9 finds nothing to remove.
    w->edEnum->setValue(9);
    w->BtnDalsi->click();
    Klik(last);
    w->BtnSmazat->click();
    EXPECT_EQ(Beeps, 1);
    w->edEnum->setValue(15);
    w->BtnDalsi->click();
    Klik(last);
    w->BtnSmazat->click();
    // The count stays at 1, so the second removal went through without a beep.
    EXPECT_EQ(Beeps, 1);
    lines = Linky(3);
    ASSERT_EQ(lines.size(), 2u);
    // The element itself survives the removal, with an empty list, and is again the last in file
    // order.
    EXPECT_TRUE(lines[1].empty());

    // Its drawing closing closes it and gives the search back to every source.
    platform::MessageBus().SendToAllForms(GDM_GDSCLOSED, 0, static_cast<TGDSource*>(Src.get()));
    // The window is deleted through a deferred event. No event loop runs in the test, so that
    // event has to be delivered by hand before DgnEdLnk can be null.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(DgnEdLnk(), nullptr);
    EXPECT_EQ(Disp().HledGlob.OnlyGds, nullptr);
}

// Outside check: the outside reader sees the written link number as the element's MSLink.
TEST_F(DgnToolWindows, OracleTheWrittenLinkIsTheOutsideReadersMsLink) {
    // The environment variable is tested first, so no shell is started unless outside checks are
    // asked for.
    if (!std::getenv("TARVO_ORACLE") || std::system("command -v ogrinfo >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "no outside reader";
    const std::string s = DgnSeed2D();
    const std::string file = Folder.Write("o.dgn", std::vector<uint8_t>(s.begin(), s.end()));
    {
        // The inner scope closes this exclusive handle before Open opens the same file.
        TDgnObj d(file, platform::fmOpenReadWrite | platform::fmShareExclusive, nullptr);
        const std::vector<TLPoint> v = {{0, 0}, {1000, 0}};
        d.LineStr2dAtr(0, 5, 0, 0, TDgnObj::WriteSymbology(7, 1, 0), 2, v.data(), false);
    }
    Open(file);
    ShowDgnEdLnk(Src.get(), Owner.get());
    TFDgnEdLnk* w = DgnEdLnk();
    w->edMslink->setValue(4321);
    w->BtnDalsi->click();
    Klik(Prvni(4));
    w->BtnVlozit->click();
    w->close();
    // The source lets go of the file before the outside reader opens it.
    Src.reset();
    const std::string out = RunTool("ogrinfo -ro -al '" + file + "' 2>/dev/null");
    EXPECT_NE(out.find("MSLink (Integer) = 4321"), std::string::npos) << out;
}

// A copy of the program's seed with a building outline a few centimetres off square, a text and an arc.
class DgnOrtogWindow : public DgnToolWindows {
protected:
    DgnOrtogWindow() {
        const std::string s = DgnSeed2D();
        const std::string file = Folder.Write("ort.dgn", std::vector<uint8_t>(s.begin(), s.end()));
        {
            // The drawing is written through its own exclusive handle, which must be closed before
            // the source opens the file.
            TDgnObj d(file, platform::fmOpenReadWrite | platform::fmShareExclusive, nullptr);
            // The first side rises 30 units over 10000, so the corners miss the right angle
            // slightly. The fifth vertex repeats the first to close the outline.
            const std::vector<TLPoint> v = {{0, 0}, {10000, 30}, {10020, 8000}, {-10, 7990}, {0, 0}};
            d.LineStr2dAtr(0, 5, 0, 0, TDgnObj::WriteSymbology(7, 3, 1), 5, v.data(), true);
            d.OutText(0, 5, 0, 0, 0, 0, 0, 0, false, 1000, 1000, 0, {0, 0}, "ABC", false);
            d.Arc2dAtr(0, 5, 0, 0, 0, 0, 90, 5000, 5000, 0, {0, 0});
        }
        Open(file);
        ShowDgnOrtogon(Src.get(), Owner.get());
        W = DgnOrtogon();
    }
    // Returns a copy of the element's ElLen bytes, so a later read cannot change a snapshot. The
    // check is an EXPECT because ASSERT cannot be used in a function that returns a value.
    std::vector<uint8_t> Bajty(int32_t n) {
        TDgnElement e;
        EXPECT_TRUE(Src->DgnF().GetElement(n, e));
        return {e.E.begin(), e.E.begin() + e.ElLen};
    }
    // Not owned: the pointer is stale once the window has closed and its deferred deletion has
    // run.
    TFDgnOrtogon* W = nullptr;
};

TEST_F(DgnOrtogWindow, AShapeIsProposedAppliedWithItsColourAndUndone) {
    ASSERT_NE(W, nullptr);
    EXPECT_TRUE(Src->DgnF().JeSelDef);
    EXPECT_TRUE(SharedDefD()->SelStat & 0x2000);
    // Types stand in the definition together with a partner 100 higher, so 106 goes with shape
    // type 6.
    EXPECT_TRUE(SharedDefD()->TypD.test(4) && SharedDefD()->TypD.test(106) && !SharedDefD()->TypD.test(17));
    // Klik bypasses the search and its type filter, so the window itself has to refuse the text
    // and the arc.
    for (uint8_t t : {uint8_t{17}, uint8_t{16}}) {
        Klik(Prvni(t));
        EXPECT_EQ(W->ListBox1->count(), 0) << int(t);
        EXPECT_EQ(W->stav, 0);
    }
    const int32_t n = Prvni(6);
    const std::vector<uint8_t> old = Bajty(n);
    Klik(n);
    ASSERT_EQ(W->stav, 1);
    EXPECT_EQ(W->ListBox1->count(), 5) << "the closing vertex too";
    // Comparing 12 characters fixes the deviation below 0.1 and leaves the further digits open.
    EXPECT_EQ(W->Label2->text().left(12).toStdString(), "max.och.=0.0");
    EXPECT_TRUE(W->BtnOK->isEnabled());

    // A new tolerance with Enter recomputes.
    W->ListBox1->clear();
    W->edMez->setValue(0.25);
    QTest::keyClick(W->edMez, Qt::Key_Return);
    // Whatever the key press posted runs only when the queue is pumped. The list was emptied
    // beforehand, so five rows prove a fresh computation.
    platform::MessageBus().processPendingMessages();
    ASSERT_EQ(W->ListBox1->count(), 5);

    W->ColModify->setChecked(true);
    W->ColEdi->setValue(12);
    Klik(n); // a press while the proposal shows applies it
    const std::vector<uint8_t> neu = Bajty(n);
    // The change is written in place, since number n still reads the element. Byte 35 holds the
    // colour; byte 34 holds weight and style, 3 * 8 + 1 = 25.
    EXPECT_EQ(neu[35], 12) << "colour 12";
    EXPECT_EQ(neu[34], old[34]) << "weight 3 and style stay";
    EXPECT_NE(neu, old);
    EXPECT_EQ(W->stav, 0);
    EXPECT_TRUE(W->TBItem1->isEnabled());
    W->TBItem1->trigger();
    EXPECT_EQ(Bajty(n), old) << "undo";
    // One step can be undone: after it the button is disabled again.
    EXPECT_FALSE(W->TBItem1->isEnabled());

    W->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(DgnOrtogon(), nullptr);
    // Closing must switch the type filter off again, or later searches in this drawing would stay
    // limited to the window's types.
    EXPECT_FALSE(Src->DgnF().JeSelDef);
    EXPECT_FALSE(Src->ExReDrawXor);
}

} // namespace
} // namespace tarvo::test
