/*
 * Checks how the main window starts, ends and feeds commands: a command begins from its action or
 * a message, receives the view events that the broker passes on, and ends by a second press, by
 * another command or by an end message. A recording drawing, logging windows and a listening form
 * write into one shared log, so one list shows the order of calls across them. Shown comes first
 * in a test, as it makes the window and plugs in the recording drawing; map views and opened
 * drawings build on it. Posted messages need a drain before their effect can be read, while sent
 * ones act at once.
 */
#include "MainFormFixture.h"

#include "display/DGBroker_View.h"
#include "display/DgContext.h"
#include "display/DgData.h"
#include "display/tests/DisplayFakes.h"
#include "export/layer/ArcInfGds.h"
#include "export/shp/EsriObj.h"
#include "export/shp/EsriShape.h"
#include "foundation/DLibType_Records.h" // NastavFlag1001
#include "foundation/DSysUtil_Compare.h" // CreateCompareObj
#include "foundation/DSysUtil_Records.h" // RecordsCtx
#include "foundation/SIGLIB_Transf.h"
#include "foundation/qt/QtViewControl.h"
#include "shell/DMainPom.h"
#include "shell/ShellMessages.h"
#include "shell/UActLst.h"
#include "shell/app/UActLst_Qt.h"
#include "shell/app/MpChild.h"
#include "shell/app/MpMain_Cmd.h"
#include "shell/app/MpMain_StatBar.h"
#include "store/DWorkObj.h"
#include "store/DWorkObj_Repos.h"
#include "store/tests/QydBuilder.h"
#include "store/tests/TestRepos.h" // Full
#include "workdrawing/DWorkGds.h"
#include "workdrawing/DWorkGds_Windows.h"
#include "workdrawing/DWorkGds_Ports.h"

#include "foundation/qt/tests/QtTestApp.h"

#include <QAction>
#include <QCursor>
#include <QLabel>

#include <cmath>
#include <fstream>
#include <stdexcept>

namespace tarvo::test {
namespace {

using platform::MessageBus;
using platform::ssAlt;
using platform::ssCtrl;
using platform::ssLeft;
using platform::TShiftState;

// A drawing under edit that records what the main window hands it, in one log shared with the test.
class TRecordingDrawing : public TCmdReceiver {
public:
    explicit TRecordingDrawing(std::vector<std::string>& log) : Log(log) {}
    // The failure comes before the log entry, so a start that throws leaves no line in the log.
    void StartCmd(uint16_t cmd, const std::any&) override {
        if (Fails)
            throw std::runtime_error("Nástroj nelze otevřít");
        Log.push_back("start " + std::to_string(cmd));
    }
    void EndCmd(uint16_t cmd) override { Log.push_back("end " + std::to_string(cmd)); }
    void CmdEvent(uint16_t cmd, TEventRec& e) override {
        // An entry such as "event 67 1125" means that command 67 received event code 1125, a mouse
        // press.
        Log.push_back("event " + std::to_string(cmd) + " " + std::to_string(e.ev));
    }
    std::vector<std::string>& Log;
    bool Fails = false;
};

// Points offered as vertices, both through the view trees and through the search; highlights recorded.
class TPointSource : public TGDSource {
public:
    explicit TPointSource(std::vector<TDPoint> points) : TGDSource("Qyd"), Points(std::move(points)) {}
    TDRect GetExtents() override { return {0, 0, 100, 100}; }
    void InPolyl_ID(int32_t id, THledRec& X, TBlizObj& Bl, TBlizkeGds* list, const TShiftState&) override {
        // The point and the distance come from the shared search settings here, while FindNearest
        // gets them as arguments. Both go through Offer, so they number and filter the points
        // alike.
        Offer(id, Disp().HledGlob.HledBod, Disp().HledGlob.HledDist, X, Bl, *list);
    }
    int32_t FindNearest(const TDPoint& P, uint16_t, double dist, const TShiftState&) override {
        // The list is emptied first, so the returned count belongs to this search alone.
        BlObj->Clear();
        TBlizObj b;
        b.o.Source = GdsHandle();
        THledRec h;
        for (size_t i = 0; i < Points.size(); ++i)
            Offer(int32_t(i), P, dist, h, b, *BlObj);
        return BlObj->nBlizObj;
    }
    void DrawSelObj(const TObjSelect& o, uint16_t mode) override {
        // The number is copied out first because a reference cannot be bound to a packed field.
        const int64_t id = o.Data.IDO4; // packed
        Drawn.push_back({id, mode});
    }

    std::vector<TDPoint> Points;
    std::vector<std::pair<int64_t, uint16_t>> Drawn; // element number, mode

private:
    void Offer(int32_t id, const TDPoint& at, double dist, THledRec& X, TBlizObj& Bl, TBlizkeGds& list) {
        const TDPoint p = Points[size_t(id)];
        const double d = std::hypot(p.X - at.X, p.Y - at.Y);
        // A point at exactly the search distance is still offered.
        if (d > dist)
            return;
        // Element numbers start at 1, while id is an index from 0: the first point is offered, and
        // later highlighted, as element 1.
        Bl.o.Data.IDO4 = id + 1;
        Bl.o.Data.P[0] = p;
        // A point has no second end, so the second place is marked undefined.
        Bl.o.Data.P[1] = UndefDPoint;
        Bl.d_o = float(d);
        X.Pata = p;
        X.aHledPar = 2;
        list.AddBlizObj(Bl, X);
    }
};

class MainFormCmdTest : public MainFormTest {
protected:
    void TearDown() override {
        // The form's handler writes into this fixture, so it goes first; 0 means that no form was
        // registered.
        if (FormId)
            MessageBus().Unregister(FormId);
        MainFormTest::TearDown();
        // The ports are global, so a binding made by LogWindows would otherwise last into the next
        // test.
        ResetWorkGdsPorts();
    }
    TMainForm& Shown() {
        TMainForm& m = Create();
        m.resize(900, 700);
        m.show();
        Drain();
        // The window asks this function for the receiver of the drawing commands. EditingDrawing
        // replaces it with the real command set.
        m.EditDrawing = [this]() -> TCmdReceiver* { return &Drawing; };
        return m;
    }
    TGDView& MapView() {
        MessageBus().Post(Main->Receiver(), GDM_NEWMAPWIN);
        Drain();
        // The message is handled by the drain above, and the new window's view is then the
        // broker's active one.
        return *Broker().GDVA();
    }
    void Run(TCmd c) {
        CmdLst().Fn(c)->Execute();
        Drain();
    }
    // A form that logs every view event it is sent.
    void ListenAsForm(std::function<void(TEventRec&)> also = {}) {
        // The extra handler is captured by value, as the form goes on listening after this call
        // has returned.
        FormId = MessageBus().Register([this, also](platform::TMessage& m) {
            if (m.Msg != GDM_VIEWEVENT)
                return;
            TEventRec& e = *std::any_cast<TEventRec*>(m.LParam);
            Log.push_back("form " + std::to_string(e.ev));
            // The event is logged and copied before the extra handler runs, so whatever that
            // handler does or sends cannot come ahead of it in the log.
            Seen.push_back(e);
            if (also)
                also(e);
        });
    }
    // An event of the view at canvas pixel (x, y), at world point p (by default the pixel's).
    void Event(TGDView& v, uint16_t code, int32_t x, int32_t y, TShiftState shift,
               std::optional<TDPoint> p = std::nullopt) {
        // A test may give a world point that does not belong to the pixel, to find out which of
        // the two the window goes by.
        Broker().RegisterMessage(code, x, y, shift, platform::mbLeft, p ? *p : v.ScrToWorld(x, y), &v, 0);
    }
    void Key(TGDView* v, uint16_t code, int32_t key, TShiftState shift) {
        // For keys the x argument carries the key code, and the world point stays at its default.
        Broker().RegisterMessage(code, key, 0, shift, platform::mbLeft, {}, v, 0);
    }
    platform::TPoint Canvas(const TGDView& v, const TDPoint& p) {
        const TDPoint c = TransformDP(v.WorldToCan, p);
        return {int32_t(std::lround(c.X)), int32_t(std::lround(c.Y))};
    }
    void PointerInto(TGDView& v) {
        const platform::TPoint s =
            v.CTR->ClientToScreen({v.CTR->ClientWidth() / 2, v.CTR->ClientHeight() / 2});
        // Moves the real cursor to the middle of the view, for commands that take their place from
        // it.
        QCursor::setPos(s.X, s.Y);
    }
    TGDBroker& Broker() { return *MainPom().GDB; }
    uint16_t Snap() const { return Disp().HledGlob.HledPar; }
    // A drawing of one line opened for editing in the broker (the main window shows already).
    TGdsPoly& OpenDrawing(const std::string& name) {
        // The folders have to be there before the drawing is opened for editing, since its work
        // copy goes into the temporary one.
        Folders();
        const TBuf b = OneLineDrawing(0, 0, 100000, 100000);
        const std::string file = Root.Write(name, std::string(b.begin(), b.end()));
        return *static_cast<TGdsPoly*>(Broker().InsertComponent(
            TGdsPoly::CreateObj(&Broker(), file, {}, otEdit, ss_qyd, true, RecordsCtx().DataLoadPar, true)));
    }
    // The main window shown with a map view and drawing "a.QYD" under edit, its commands routed as the
    // program routes them; the view.
    TGDView& EditingDrawing() {
        Shown().EditDrawing = [this]() -> TCmdReceiver* { return &UnderEdit; };
        TGDView& v = MapView();
        // The drawing becomes the edited one after the view exists. Tests that use this set it
        // back to null before they end.
        MainPom().SetwQyd(&OpenDrawing("a.QYD"));
        return v;
    }
    // The temporary folder where edited files keep their work copies.
    void Folders() {
        // Opening a second drawing in one test must not set up the folders again.
        if (FoldersReady)
            return;
        auto folders = std::make_unique<TTestFolderProvider>();
        folders->Temp = Root.Dir("tmp");
        InitFolders(std::move(folders));
        CreateCompareObj(); // the drawing's point list sorts its numbers
        FoldersReady = true;
    }
    // The registry makes the windows of the class as windows that log into Log.
    void LogWindows(TWinClass c);
    TWorkDrawingCmds UnderEdit;
    bool FoldersReady = false;

    std::vector<std::string> Log;
    std::vector<TEventRec> Seen;
    // Keeps a reference to Log and is therefore declared after it, so the log is made first and
    // destroyed last.
    TRecordingDrawing Drawing{Log};
    platform::TReceiverId FormId = 0;
};

// A window of the registry that logs what it is shown and handed.
class TLoggingWindow : public TShellWindow, public TGdsBoundWindow, public TCmdEventWindow {
public:
    TLoggingWindow(std::string name, std::vector<std::string>& log) : Name(std::move(name)), Log(log) {}
    void Show() override {
        Shown = true;
        Log.push_back(Name + " show");
    }
    void Hide() override {
        Shown = false;
        Log.push_back(Name + " hide");
    }
    bool Showing() const override { return Shown; }
    void SetGDS(TGdsPoly*) override { Log.push_back(Name + " bound"); }
    void CmdEvent(TEventRec& e) override { Log.push_back(Name + " event " + std::to_string(e.ev)); }
    // No expected log below contains this entry, so they also show that ending a command hides its
    // window and does not free it.
    ~TLoggingWindow() override { Log.push_back(Name + " freed"); }

    std::string Name;
    std::vector<std::string>& Log;
    bool Shown = false;
};

void MainFormCmdTest::LogWindows(TWinClass c) {
    WorkGdsPorts().Windows = &ShellWindows(); // as the start-up binds it
    // The log entries take the window class's name, so a test can tell which window was called.
    ShellWindows().Register(
        c, [this, c] { return std::make_unique<TLoggingWindow>(std::string(WinClassName(c)), Log); });
}

TEST_F(MainFormCmdTest, AToolWindowTakesItsCommandsEventsFromTheDrawingsForwarding) {
    TGDView& v = EditingDrawing();
    LogWindows(TWinClass::TFVlozOmer);
    ListenAsForm();
    // The first run binds the window to the drawing and then shows it; the run after the press
    // ends the command and hides the window.
    Run(TCmd::fnLyxVlozOmer);
    Event(v, GDM_MOUSEDOWN, 30, 30, {ssLeft});
    Run(TCmd::fnLyxVlozOmer);
    // The form sees the press before the tool window does. The code 1125 is GDM_MOUSEDOWN.
    EXPECT_EQ(Log, (std::vector<std::string>{"TFVlozOmer bound", "TFVlozOmer show", "form 1125",
                                             "TFVlozOmer event 1125", "TFVlozOmer hide"}));
    MainPom().SetwQyd(nullptr);
}

TEST_F(MainFormCmdTest, TheSplitCommandSplitsTheDrawingsLineWhereItsVertexIsClicked) {
    TGDView& v = EditingDrawing();
    TGdsPoly& q = *MainPom().wQyd();
    TAbstractRepos& r = *q.Repos();
    TElemObj line(&r, Full(115));
    line.LoadFromPel(Line115({{20000, 10000, 0, 0}, {30000, 10000, 0, 1}, {40000, 10000, 0, 1}}));
    // The limits are computed from the loaded vertices before the line is stored.
    line.ComputeLimits();
    r.AddObj(line);
    // The vertex counts of the drawing's lines.
    auto lines = [&r] {
        std::vector<int32_t> v;
        // Objects are numbered from 1, and a number that cannot be gone to is left out, as are
        // elements other than lines.
        for (int32_t i = 1; i <= r.Count(); ++i)
            if (r.GotoObj_(r.i_St, i) && r.i_St.ActObj->TypEl() == 115)
                v.push_back(r.i_St.ActObj->nVertex());
        return v;
    };
    // The drawing came with one line of 2 vertices, and the added one has 3.
    ASSERT_EQ(lines(), (std::vector<int32_t>{2, 3}));
    // Index 1 is the middle vertex, as the vertices count from 0 here; the status text below calls
    // it vertex 2.
    const TDPoint vertex = line.GetXY(1);
    const platform::TPoint c = Canvas(v, vertex);
    v.DataRePaint(); // the drawing knows its levels in the view once it has drawn there
    Run(TCmd::fnLyxUnJoint);
    // The first press picks the vertex and asks for confirmation; the second press on the same
    // place carries out the split.
    Event(v, GDM_MOUSEDOWN, c.X, c.Y, {ssLeft}, vertex);
    EXPECT_EQ(Main->StatBar()->Panel(0)->text().toStdString(), "Podvrďte/Stornujte rozdělení v 2 vrcholu");
    Event(v, GDM_MOUSEDOWN, c.X, c.Y, {ssLeft}, vertex);
    // Both parts keep the vertex of the split, so 3 vertices become 2 and 2 beside the untouched
    // line.
    EXPECT_EQ(lines(), (std::vector<int32_t>{2, 2, 2})) << "the line's second part is a line of its own";
    Run(TCmd::fnLyxUnJoint);
    MainPom().SetwQyd(nullptr);
}

TEST_F(MainFormCmdTest, TheCentroidSelectionRunsOnTheDrawingItsMessageNames) {
    Shown();
    TGDView& v = MapView();
    TGdsPoly& q = OpenDrawing("b.QYD");
    LogWindows(TWinClass::TFVybParCis);
    // Started from its own action, the command runs without a drawing, so no window is opened for
    // it.
    Run(TCmd::fnLyxSelCentroid);
    EXPECT_EQ(MainPom().Cmd, 180);
    EXPECT_TRUE(Log.empty()) << "its own press names no drawing";
    // The cast matters: an argument held in std::any is found again only under its exact type, and
    // a plain &q would be stored as a pointer to the derived class.
    MessageBus().Send(Main->Receiver(), GDM_CMD_LYXEDIT, 180, static_cast<TGDSource*>(&q));
    EXPECT_EQ(MainPom().Cmd, 0) << "the second 180 ends the first";
    MessageBus().Send(Main->Receiver(), GDM_CMD_LYXEDIT, 180, static_cast<TGDSource*>(&q));
    // The press now goes to the window opened for the drawing named in the message just sent.
    Event(v, GDM_MOUSEDOWN, 30, 30, {ssLeft});
    MessageBus().Send(Main->Receiver(), GDM_ENDCMD, 0);
    EXPECT_EQ(Log, (std::vector<std::string>{"TFVybParCis bound", "TFVybParCis show",
                                             "TFVybParCis event 1125", "TFVybParCis hide"}))
        << "the drawing's own window, closed at the end; the drawing under edit gets nothing";
}

TEST_F(MainFormCmdTest, TheDrawingsFurtherCommandsAreRoutedByTheirRows) {
    Shown();
    // 266 is a batch command of 1162 that runs on the drawing until pressed again.
    Run(TCmd::fnLyxKmdDotransf);
    EXPECT_EQ(MainPom().Cmd, 266);
    Run(TCmd::fnLyxKmdDotransf);
    // 245's own action does nothing; the command posted for it starts on the drawing.
    Run(TCmd::fnLyxSpecParCis);
    // Sent twice, the command starts and then ends, which gives the last two entries of the log.
    MessageBus().Send(Main->Receiver(), GDM_CMD_LYXEDIT, 245);
    MessageBus().Send(Main->Receiver(), GDM_CMD_LYXEDIT, 245);
    // 230 has no receiver: it runs but nothing is handed on.
    MessageBus().Send(Main->Receiver(), GDM_CMD_LYXEDIT, 230);
    // The command counts as running although no start or event of it appears in the log.
    EXPECT_EQ(MainPom().Cmd, 230);
    MessageBus().Send(Main->Receiver(), GDM_ENDCMD, 0);
    EXPECT_EQ(Log, (std::vector<std::string>{"start 266", "end 266", "start 245", "end 245"}));
}

// The end of any command gives back the mode the user had before it, whatever the command set meanwhile.
TEST_F(MainFormCmdTest, TheUsersSnapModeComesBackAtACommandsEnd) {
    Shown();
    TMainPom& pom = MainPom();
    // Mode 0 is tried as well as 5, so that a user without a snap mode gets exactly that back.
    for (uint16_t user : {uint16_t(5), uint16_t(0)}) {
        pom.SetSnap(user);
        MessageBus().Send(Main->Receiver(), GDM_CMD_LYXEDIT, 230);
        ASSERT_EQ(pom.Cmd, 230);
        // Stands for a command that changes the mode while it runs; the change must not outlast
        // the command.
        pom.SetSnap(3);
        MessageBus().Send(Main->Receiver(), GDM_ENDCMD, 0);
        EXPECT_EQ(pom.Cmd, 0);
        EXPECT_EQ(Snap(), user);
    }
}

TEST_F(MainFormCmdTest, EditCommandsToggleAndHandOverOnTheDrawing) {
    Shown();
    TMainPom& pom = MainPom();
    const uint16_t userSnap = pom.aC.HledPar;
    Run(TCmd::fnLyxPline);
    EXPECT_EQ(pom.Cmd, 62);
    EXPECT_TRUE(CmdLst().Fn(TCmd::fnLyxPline)->Checked());
    // The snap and the cursor are both changed while the command runs, and its end has to undo the
    // two.
    pom.SetSnap(0);
    pom.Set_Cursor(5);
    Run(TCmd::fnLyxPline);
    EXPECT_EQ(pom.Cmd, 0);
    EXPECT_FALSE(CmdLst().Fn(TCmd::fnLyxPline)->Checked());
    EXPECT_EQ(Snap(), userSnap) << "the snap of the command's start comes back";
    EXPECT_EQ(Broker().GDBCursor, -2);

    // Starting 67 while 62 runs must end 62 first, which is the order of the last three log
    // entries.
    Run(TCmd::fnLyxPline);
    Run(TCmd::fnLyxVlozTxt);
    EXPECT_EQ(Log, (std::vector<std::string>{"start 62", "end 62", "start 62", "end 62", "start 67"}));
    EXPECT_EQ(pom.Cmd, 67);
    EXPECT_TRUE(CmdLst().Fn(TCmd::fnLyxVlozTxt)->Checked());

    // With 1 as the first argument the end applies to the command named in the second. Number 62
    // is not running, so 67 goes on; the next message names 67 and ends it.
    MessageBus().Send(Main->Receiver(), GDM_ENDCMD, 1, int64_t{62});
    EXPECT_EQ(pom.Cmd, 67) << "another command's end changes nothing";
    MessageBus().Send(Main->Receiver(), GDM_ENDCMD, 1, int64_t{67});
    EXPECT_EQ(pom.Cmd, 0);

    Log.clear();
    Run(TCmd::fnLyxTvorPcb);
    EXPECT_EQ(Log, std::vector<std::string>{"start 92"}) << "the drawing's further commands reach it";
}

TEST_F(MainFormCmdTest, AShapefileUnderEditTakesItsCommandsAndTheirEvents) {
    Shown();
    TGDView& v = MapView();
    Folders();
    const std::string file = Root.Path + "/cary.shp";
    {
        // The block ends the writing objects before the file is opened again for editing.
        TEsriObj l(file, 3, 2);
        TEsriShape s(l);
        s.SetElTyp(3);
        s.Clear();
        s.AddPart();
        s.AddVert({-700000, -1000000}, 0, 0, false);
        s.AddVert({-700010, -1000000}, 0, 0, false);
        const std::string kod = "A";
        l.AppendX(s, &kod, {0, 0});
    }
    std::unique_ptr<TArcInfGds> shape = TArcInfGds::CreateObj(&Broker(), 18, file);
    // The window gets a bare pointer while the object belongs to this test, so it is set back to
    // null before the object goes.
    Main->wShp = shape.get();
    Run(TCmd::fnLyxModVert);
    EXPECT_EQ(Disp().HledGlob.OnlyGds, shape.get()) << "the pick searches the shapefile alone";
    Event(v, GDM_MOUSEMOVE, 30, 30, {});
    // The log belongs to the recording drawing, so its emptiness shows that neither the start nor
    // the move went there.
    EXPECT_TRUE(Log.empty()) << "the graphic notes get nothing";
    Run(TCmd::fnLyxModVert);
    // Ending the command lifts the restriction, so later searches see the other sources again.
    EXPECT_EQ(Disp().HledGlob.OnlyGds, nullptr);
    Main->wShp = nullptr;
}

TEST_F(MainFormCmdTest, LengthOfTheSelectionIsShownWithoutRunningTheCommand) {
    Shown();
    TGDView& v = MapView();
    TFakeSource a, b, c;
    // The lengths differ so that a source left out would show in the total: 1.5 + 2.25 + 3 = 6.75.
    const std::pair<TFakeSource*, double> lengths[] = {{&a, 1.5}, {&b, 2.25}, {&c, 3}};
    for (auto [s, length] : lengths) {
        s->Selected = 1;
        s->SelLength = length;
        Broker().AddGDS(s);
    }
    PointerInto(v);
    // The position is read before the command runs, because the command itself moves the pointer.
    const QPoint at = QCursor::pos();
    Run(TCmd::fnMerDelObj);
    // The command finishes within its own start, so it neither stays current nor keeps its action
    // checked.
    EXPECT_EQ(MainPom().Cmd, 0);
    EXPECT_FALSE(CmdLst().Fn(TCmd::fnMerDelObj)->Checked());
    EXPECT_EQ(Main->StatBar()->Panel(0)->text().toStdString(), "Délka vybraných=6.75m");
    const platform::TPoint client = v.CTR->ScreenToClient({at.x(), at.y()});
    const auto target = static_cast<TQtViewControl*>(v.CTR)->LastPointerTarget();
    ASSERT_TRUE(target);
    // The pointer is put 18 pixels below the place it had before the command.
    EXPECT_EQ(target->Y, client.Y + 18);
    // The sources live on this test's stack, so they leave the broker before they go out of scope.
    for (auto [s, length] : lengths)
        Broker().DelGDS(s, false);
}

TEST_F(MainFormCmdTest, AFailingToolIsShownAndTheWindowGoesOn) {
    Shown();
    // The drawing now throws on a start. The window has to show the exception's text and still be
    // able to start the next command.
    Drawing.Fails = true;
    Run(TCmd::fnLyxPline);
    EXPECT_EQ(Dialogs.Shown, std::vector<std::string>{"Nástroj nelze otevřít"});
    Drawing.Fails = false;
    Run(TCmd::fnLyxVlozTxt);
    EXPECT_EQ(MainPom().Cmd, 67);
}

TEST_F(MainFormCmdTest, EventsReachEveryFormBeforeTheCommandAndOneRunsAtATime) {
    Shown();
    TGDView& v = MapView();
    Run(TCmd::fnLyxVlozTxt);
    Log.clear();
    int nested = 0;
    ListenAsForm([&](TEventRec& e) {
        // The counter limits this to the first press, so the nested move is sent just once.
        if (e.ev == GDM_MOUSEDOWN && nested++ == 0)
            Event(v, GDM_MOUSEMOVE, 40, 40, {}); // arrives while the press is dispatched
    });
    Event(v, GDM_MOUSEDOWN, 30, 30, {ssLeft});
    // The move sent during the press appears nowhere: neither the form nor the command gets it,
    // then or later.
    EXPECT_EQ(Log, (std::vector<std::string>{"form 1125", "event 67 1125"}));
    Event(v, GDM_MOUSEMOVE, 40, 40, {});
    EXPECT_EQ(Log.back(), "event 67 1124") << "afterwards events run again";
}

TEST_F(MainFormCmdTest, ANestedInputSeesTheEventsBeforeTheCommand) {
    Shown();
    TGDView& v = MapView();
    Run(TCmd::fnLyxVlozTxt);
    Log.clear();
    // The result decides whether the event goes on: false stops it here, and true passes it to the
    // command with the changes made in it.
    MainPom().SetVnorena_Fn([this](TEventRec& e) {
        Log.push_back("nested " + std::to_string(e.ev));
        if (e.ev != GDM_MOUSEDOWN)
            return false;     // taken
        e.ev = GDM_CLOSEPOLY; // passed on as another event
        return true;
    });
    Event(v, GDM_MOUSEMOVE, 40, 40, {});
    Event(v, GDM_MOUSEDOWN, 30, 30, {ssLeft});
    MainPom().SetVnorena_Fn(nullptr);
    Event(v, GDM_MOUSEMOVE, 41, 41, {});
    // The first move is stopped after "nested 1124". The press reaches the command as 1131, the
    // close event. The last move comes after the function was removed and arrives directly as
    // 1124.
    EXPECT_EQ(Log,
              (std::vector<std::string>{"nested 1124", "nested 1125", "event 67 1131", "event 67 1124"}));
}

TEST_F(MainFormCmdTest, HighlightFollowsThePointerAndAPressTakesItsSnapPoint) {
    TPointSource points({{40, 60}});
    Shown();
    Broker().AddGDS(&points);
    TGDView& v = MapView();
    Run(TCmd::fnLyxVlozTxt);
    NastavFlag1001(true); // as the tools switch it on
    ListenAsForm();
    const int32_t index = Broker().IndexOf(&points);
    // The limits shrink to the point itself, and id 0 is the index of that point in the source.
    v.ViewTree->AddObj(index, 0, {40, 60, 40, 60});
    const platform::TPoint c = Canvas(v, {40, 60});

    Event(v, GDM_MOUSEMOVE, c.X + 1, c.Y, {});
    // The pointer is one pixel beside the point, which is near enough: index 0 is highlighted as
    // element 1, in mode 2.
    EXPECT_EQ(points.Drawn, (std::vector<std::pair<int64_t, uint16_t>>{{1, 2}}));
    EXPECT_TRUE(Main->JePomCur);
    // The pixel is the same but the world point is far away, so the unchanged highlight shows that
    // the pixel decides.
    Event(v, GDM_MOUSEMOVE, c.X + 1, c.Y, {}, TDPoint{90, 90});
    EXPECT_EQ(points.Drawn.size(), 1u) << "no pixel moved: the highlight stays";
    EXPECT_EQ(Main->HiliteGds, &points);

    const TDPoint pressed = v.ScrToWorld(c.X + 1, c.Y + 1);
    // The press is a pixel off the point in both directions, but the form must receive the exact
    // point (40, 60).
    Event(v, GDM_MOUSEDOWN, c.X + 1, c.Y + 1, {ssLeft}, pressed);
    ASSERT_FALSE(Seen.empty());
    EXPECT_EQ(Seen.back().ev, GDM_MOUSEDOWN);
    const TDPoint taken = Seen.back().evP;
    EXPECT_EQ(taken.X, 40);
    EXPECT_EQ(taken.Y, 60);
    // The status line gives Y before X.
    EXPECT_EQ(Main->StatBar()->Panel(0)->text().toStdString(), "Y=60.00 X=40.00");
    EXPECT_EQ(Broker().ObjIdentifikace, 2);
    // The source is a local object, so it leaves the broker before the test ends.
    Broker().DelGDS(&points, false);
}

// The arrows pan the view whose key it is, a map view or a window's preview of its own broker, by half
// its client size less 5 pixels; the numeric pad zooms the map.
TEST_F(MainFormCmdTest, ArrowsPanTheSendingViewAndTheNumericPadZooms) {
    Shown();
    TGDView& map = MapView();
    // A client of 300 by 200 gives steps of 300 / 2 - 5 = 145 and 200 / 2 - 5 = 95 pixels.
    test::TFakeControl control{true, 300, 200};
    TGDBroker own;
    TGDView preview(&control);
    own.AddGDV(&preview);
    preview.ShowAt({1000, 2000}, 0, 0.001);
    struct TPan {
        int32_t key, dx, dy;
    };
    for (TGDView* v : {&map, &preview}) {
        const int32_t dx = v->CTR->ClientWidth() / 2 - 5, dy = v->CTR->ClientHeight() / 2 - 5;
        // The keys are left, up, right and down. The left arrow moves the picture to the right by
        // dx, which brings in what lay to the left.
        for (const TPan& p : {TPan{37, dx, 0}, TPan{38, 0, dy}, TPan{39, -dx, 0}, TPan{40, 0, -dy}}) {
            const double a10 = v->WorldToCan.A10, a20 = v->WorldToCan.A20;
            // The key goes through the view's own broker, so the preview's keys do not pass
            // through the map's.
            v->BRO()->RegisterMessage(GDM_KEYDOWN, p.key, 0, {}, platform::mbLeft, {}, v, 0);
            EXPECT_DOUBLE_EQ(v->WorldToCan.A10 - a10, p.dx) << v->ViewName << " " << p.key;
            EXPECT_DOUBLE_EQ(v->WorldToCan.A20 - a20, p.dy) << v->ViewName << " " << p.key;
        }
    }
    // The numeric pad in the preview leaves the map as it is.
    const double before = map.FQScale;
    own.RegisterMessage(GDM_KEYDOWN, 107, 0, {}, platform::mbLeft, {}, &preview, 0);
    Drain();
    EXPECT_EQ(map.FQScale, before);
    // So does a middle double-click in the preview, which fits the map when it comes from the map.
    const TShiftState fit{platform::ssMiddle, platform::ssDouble};
    // The map is put at a known scale, so the check after the preview's double-click and the one
    // after the map's own start from the same value.
    map.ShowAt({1000, 2000}, 0, 0.001);
    own.RegisterMessage(GDM_MOUSEDOWN, 10, 10, fit, platform::mbMiddle, {}, &preview, 0);
    Drain();
    EXPECT_EQ(map.FQScale, 0.001);
    Event(map, GDM_MOUSEDOWN, 10, 10, fit);
    Drain();
    EXPECT_NE(map.FQScale, 0.001) << "the map's own double-click fits it";
    const double scale = map.FQScale;
    Key(&map, GDM_KEYDOWN, 107, {});
    Drain();
    // The scale after plus is kept, because minus is compared with it and not with the scale
    // before.
    const double zoomed = map.FQScale;
    EXPECT_GT(zoomed, scale) << "numeric plus zooms in";
    Key(&map, GDM_KEYDOWN, 109, {});
    Drain();
    EXPECT_LT(map.FQScale, zoomed) << "and minus out";
}

TEST_F(MainFormCmdTest, CtrlAndAltSnapForAWhile) {
    Shown();
    TGDView& v = MapView();
    TMainPom& pom = MainPom();
    const uint16_t user = Snap();
    // The user's mode must not be 0, or going back to it could not be told from the 0 that Ctrl
    // sets.
    ASSERT_NE(user, 0);
    // A step is a key with the shift state after it and the snap mode expected then. Ctrl alone
    // gives 0, Alt added to it gives 8 and Alt alone 1. Releasing Alt goes back to Ctrl's 0 while
    // Ctrl is held, and the last release gives back the user's mode.
    struct TStep {
        uint16_t code;
        int32_t key;
        TShiftState shift;
        uint16_t snap;
    } steps[] = {
        {GDM_KEYDOWN, 17, {ssCtrl}, 0}, {GDM_KEYDOWN, 18, {ssCtrl, ssAlt}, 8}, {GDM_KEYUP, 18, {ssCtrl}, 0},
        {GDM_KEYUP, 17, {}, user},      {GDM_KEYDOWN, 18, {ssAlt}, 1},         {GDM_KEYUP, 18, {}, user},
    };
    for (const TStep& s : steps) {
        Key(&v, s.code, s.key, s.shift);
        EXPECT_EQ(Snap(), s.snap) << s.code << " " << s.key;
    }
    EXPECT_EQ(pom.DynSnap, 32769);
}

TEST_F(MainFormCmdTest, MapKeysDriveTheLocksAndTheInput) {
    Shown();
    TGDView& v = MapView();
    TMainPom& pom = MainPom();
    ListenAsForm();
    auto key = [&](uint16_t k, TShiftState shift = {}) {
        // A map key goes straight to the main window without a view, with the shift state as the
        // second argument.
        MessageBus().Post(Main->Receiver(), GDM_MAPKEY, k, shift);
        Drain();
    };
    key('A');
    EXPECT_EQ(pom.FixEdLineStat(), 2);
    // The value is 19. The key takes away 3 and leaves 16, so it clears its own locks and not the
    // other one.
    pom.SetFixEdLineStat(3 | 16);
    key('A');
    EXPECT_EQ(pom.FixEdLineStat(), 16);
    // This key adds 1 to the 16 that is left; D and S together then bring 17 down to 0.
    key('S');
    EXPECT_EQ(pom.FixEdLineStat(), 17);
    key('D');
    key('S');
    EXPECT_EQ(pom.FixEdLineStat(), 0);
    EXPECT_FALSE(CmdLst().ActionListFix.FindName("fx_Smer")->Checked());

    // The close key sets broker status 8, and the finish key puts it back to 0.
    key('C');
    EXPECT_EQ(Broker().Status, 8);
    key('Q');
    EXPECT_EQ(Broker().Status, 0);
    key('Z');
    key(113);
    std::vector<uint16_t> codes;
    for (const TEventRec& e : Seen)
        codes.push_back(e.ev);
    // One event for each of the keys C, Q, Z and 113, in that order. The lock keys before them
    // sent none to the form.
    EXPECT_EQ(codes, (std::vector<uint16_t>{GDM_CLOSEPOLY, GDM_FINISH, GDM_UNDOVERT, GDM_ACCEPT}));

    std::vector<uint16_t> viewCmds;
    pom.OnViewCmd = [&](uint16_t c) { viewCmds.push_back(c); };
    PointerInto(v);
    const TDPoint p{50, 50};
    const double before = TransformDP(v.WorldToCan, p).X;
    key(37, {});
    // The left arrow shifts a world point to the right on the canvas by half the client width less
    // 5.
    EXPECT_NEAR(TransformDP(v.WorldToCan, p).X - before, v.CTR->ClientWidth() / 2 - 5, 1e-6);
    key(107, {});
    Drain();
    // The numeric plus comes out as view command 5, and the arrow before it as none.
    EXPECT_EQ(viewCmds, std::vector<uint16_t>{5});
}

TEST_F(MainFormCmdTest, DeletingTheWholeDrawingAsksFirstAndShowsTheCount) {
    Shown();
    TMainPomPort& port = MainPom();
    port.SetwQyd(&OpenDrawing("a.QYD"));
    auto status = [&] { return Main->StatBar()->Panel(0)->text().toStdString(); };
    auto run = [&] {
        // Sent and not posted, so the question has been answered and the status text is there when
        // the call returns.
        MessageBus().Send(Main->Receiver(), GDM_CMD_LYXDAVKA, 83);
        return status();
    };
    // One answer for each of the three runs below.
    Dialogs.Answers = {mrNo, mrYes, mrYes};
    const std::string before = status();
    EXPECT_EQ(run(), before) << "refused: nothing deleted";
    EXPECT_EQ(Dialogs.Shown, std::vector<std::string>{"Zrušit celou kresbu ?"});
    // The opened drawing holds a single line, so the first accepted run deletes 1 element and the
    // next finds 0.
    EXPECT_EQ(run(), "Zrušeno 1 elementů");
    EXPECT_EQ(run(), "Zrušeno 0 elementů") << "the line went the first time";
    port.SetwQyd(nullptr);
}

TEST_F(MainFormCmdTest, ACommandIsAvailableOnceTheRegistryMakesItsWindow) {
    Shown();
    QAction* gps = Main->Actions().Fn(TCmd::fnKolchozGPS);
    CmdLst().Fn(TCmd::fnKolchozGPS)->SetVisible(true); // as with its template beside the program
    // The command itself is visible and enabled, so the only thing that keeps its menu action
    // disabled is the missing window.
    CmdLst().Fn(TCmd::fnKolchozGPS)->SetEnabled(true);
    EXPECT_FALSE(gps->isEnabled()) << "its window is not there";
    // Qt ignores a trigger on a disabled action, so no command may start.
    gps->trigger();
    Drain();
    EXPECT_EQ(MainPom().Cmd, 0);
    LogWindows(TWinClass::TFProtoGps);
    // The action's state is worked out again here, now that the registry can make the window.
    Main->UpdateMenuItems();
    EXPECT_TRUE(gps->isEnabled());
}

TEST_F(MainFormCmdTest, AHelpFileBesideTheProgramEnablesTheHelp) {
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the window is made.
    std::ofstream(ProgramDir + "/tarvo.HLP") << "help";
    Shown();
    EXPECT_TRUE(Main->Actions().Fn(TCmd::fnHelpRoot)->isEnabled());
}

} // namespace
} // namespace tarvo::test
