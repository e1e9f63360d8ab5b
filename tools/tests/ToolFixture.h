// The main window shown headless with a map window over a drawing under edit, the tool windows
// registered as the start-up registers them, and events fed through the broker as a view reports them.
#pragma once

#include "shell/app/tests/MapWindowFixture.h"

#include "display/DGBroker.h"
#include "display/DGBroker_View.h"
#include "display/DgContext.h"
#include "platform/Format.h"
#include "store/DWorkObj_ActFeat.h"
#include "store/DWorkObj_Hooks.h" // ReposPorts
#include "foundation/DSysUtil_Compare.h" // CreateCompareObj
#include "foundation/DSysUtil_Records.h" // RecordsCtx
#include "foundation/SIGLIB_Transf.h"
#include "shell/DMainPom.h"
#include "shell/ShellContext.h"
#include "shell/ShellMessages.h" // GDM_REDRAWALL
#include "shell/ShellWindows.h"
#include "shell/UActLst.h"
#include "shell/app/Bindings.h" // NewWorkDialogs
#include "store/DWorkObj.h"
#include "store/DWorkObj_Repos.h"
#include "store/tests/QydBuilder.h"
#include "store/tests/ReposFixture.h"
#include "appearance/qt/LyxFeat1.h" // BindAppearanceWindows
#include "tools/Tools.h"
#include "tools/VlozLine.h"
#include "workdrawing/DWorkGds.h"
#include "workdrawing/DWorkGds_Near.h" // ElemTypes
#include "workdrawing/DWorkGds_Ports.h"

#include "foundation/qt/tests/QtTestApp.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QImage>
#include <QLabel>

#include <functional>

#include <cmath>
#include <vector>

namespace tarvo::test {

// A drawing of one line from (0, 0) to (30, 30) metres, with or without its feature catalogue, of the
// generation its header names: the short vertices of ss_qyd or the long ones of ss_qyd2.
inline TBuf ToolDrawing(bool catalogue, const std::vector<TFeatureRec>& feats = {}, TSezTyp kind = ss_qyd2) {
    TBuf line = LineOf(kind == ss_qyd ? 121 : 115, {{0, 0, 0, 0}, {3000, 3000, 0, 1}}, 1);
    const int32_t lim[4] = {0, 0, 3000, 3000};
    for (size_t k = 0; k < 4; ++k)
        PutI32(line, 8 + 4 * k, lim[k]);
    TQydSample s;
    s.TypRepository = kind == ss_qyd ? 1 : 2;
    TBuf b = !catalogue      ? DrawingOf({line}, s)
             : feats.empty() ? DrawingOf({CatalogueRecord(), line}, s)
                             : DrawingOf({CatalogueRecordOf(feats), line}, s);
    for (size_t k = 0; k < 4; ++k)
        PutI32(b, 8 + 4 * k, lim[k]);
    return b;
}

// The captions of the window's labels and buttons that its grab shows, from the top down and left to
// right; a control the filter refuses is left out.
inline std::vector<std::string> ShownCaptions(QWidget& w, const std::function<bool(QWidget*)>& skip = {}) {
    const QImage shot = w.grab().toImage();
    std::vector<std::pair<QPoint, std::string>> shown;
    for (QWidget* c : w.findChildren<QWidget*>()) {
        QString text;
        if (auto* l = qobject_cast<QLabel*>(c))
            text = l->text();
        else if (auto* b = qobject_cast<QAbstractButton*>(c))
            text = b->text();
        if (text.isEmpty() || !c->isVisibleTo(&w) || (skip && skip(c)))
            continue;
        const QPoint at = c->mapTo(&w, QPoint(0, 0));
        if (shot.rect().contains(QRect(at, c->size())))
            shown.emplace_back(at, text.toStdString());
    }
    std::sort(shown.begin(), shown.end(), [](const auto& a, const auto& b) {
        return a.first.y() / 8 != b.first.y() / 8 ? a.first.y() < b.first.y() : a.first.x() < b.first.x();
    });
    std::vector<std::string> texts;
    for (const auto& t : shown)
        texts.push_back(t.second);
    return texts;
}

// Every caption of want is among those shown.
inline void ExpectShown(QWidget& w, const std::vector<std::string>& want) {
    const std::vector<std::string> shown = ShownCaptions(w);
    for (const std::string& t : want)
        EXPECT_NE(std::find(shown.begin(), shown.end(), t), shown.end())
            << w.objectName().toStdString() << " shows no " << t << ": " << ::testing::PrintToString(shown);
}

class ToolTest : public MapWindowFixture {
protected:
    void SetUp() override {
        MapWindowFixture::SetUp();
        auto folders = std::make_unique<TTestFolderProvider>();
        folders->Temp = Root.Dir("tmp");
        InitFolders(std::move(folders));
        CreateCompareObj();
    }
    void TearDown() override {
        if (MainPomPtr()) {
            MainPom().SetwQyd(nullptr);
            if (Points && Broker().IndexOf(Points.get()) >= 0)
                Broker().DelGDS(Points.get(), false);
        }
        Points.reset();
        MapWindowFixture::TearDown();
        ResetWorkGdsPorts();
    }
    // The main window with a map window over the drawing, which is under edit; the tool windows registered
    // and the work drawing's questions asked through the shell's dialogs, as the start-up binds them.
    TGdsPoly& Start(bool catalogue = false, const std::vector<TFeatureRec>& feats = {},
                    TSezTyp kind = ss_qyd2) {
        Shown();
        WorkGdsPorts().Windows = &ShellWindows();
        WorkGdsPorts().Dialogs = WorkDialogs.get();
        RegisterToolWindows(ShellWindows());
        BindAppearanceWindows();
        File = Root.Write("a.QYD", [&] {
            const TBuf b = ToolDrawing(catalogue, feats, kind);
            return std::string(b.begin(), b.end());
        }());
        Q = static_cast<TGdsPoly*>(Broker().InsertComponent(
            TGdsPoly::CreateObj(&Broker(), File, {}, otEdit, kind, true, RecordsCtx().DataLoadPar, true)));
        MainPom().SetwQyd(Q);
        Points = std::make_unique<TFlagSource>();
        Broker().AddGDS(Points.get());
        Map = &NewWindow();
        Map->GDV()->SubView({-5, -5, 35, 35});
        Drain();
        return *Q;
    }
    void Run(TCmd c) {
        CmdLst().Fn(c)->Execute();
        Drain();
    }
    TFVlozLine* Tool() const { return ShellWindows().Find<TFVlozLine>(TWinClass::TFVlozLine); }
    // The window the direct events go to: the one a test sets or overrides, else the line tool.
    virtual TCmdEventWindow* Target() const { return Other ? Other : Tool(); }
    TCmdEventWindow* Other = nullptr;
    TGDView& View() { return *Map->GDV(); }
    platform::TPoint Canvas(const TDPoint& p) {
        const TDPoint c = TransformDP(View().WorldToCan, p);
        return {int32_t(std::lround(c.X)), int32_t(std::lround(c.Y))};
    }
    // A view event at the world point, as the map window reports it.
    void At(uint16_t code, const TDPoint& p, platform::TShiftState shift = {}) {
        const platform::TPoint c = Canvas(p);
        Broker().RegisterMessage(code, c.X, c.Y, shift, platform::mbLeft, p, &View(), 0);
        Drain();
    }
    void Click(const TDPoint& p, platform::TShiftState extra = {}) {
        At(GDM_MOUSEMOVE, p, extra);
        platform::TShiftState s = extra;
        s.Include(platform::ssLeft);
        At(GDM_MOUSEDOWN, p, s);
    }
    // An event that a tool or a menu feeds into the broker.
    void Fed(uint16_t code, int32_t key = 0) {
        Broker().RegisterMessage(code, key, 0, {}, platform::mbLeft, {}, nullptr, 0);
        Drain();
    }
    uint32_t Kr() { return Broker().KrStat.Bits(); }
    // An event handed straight to the running tool, as the work drawing forwards it; the point the search
    // found is the only candidate (flags: its vertex record's StatQ bits beside the coordinates).
    void Direct(uint16_t code, const TDPoint& p, platform::TShiftState shift = {}, uint16_t flags = 0) {
        Points->Flags = flags;
        Found(Points->GdsHandle(), 0, p);
        Send(code, p, shift);
    }
    // The search found the object of the source (its element number) at the point, and nothing else.
    void Found(uint32_t source, int64_t id, const TDPoint& p) {
        TBlizkeGds& found = *Disp().BlizkeGlob;
        found.Clear();
        TBlizObj b;
        b.o.Source = source;
        b.o.Data.IDO4 = id;
        b.o.Data.P[0] = p;
        b.o.Data.P[1] = UndefDPoint;
        THledRec h;
        h.Pata = p;
        h.aHledPar = 2;
        found.AddBlizObj(b, h);
    }
    // The event handed straight to the running tool with what the search found.
    void Send(uint16_t code, const TDPoint& p, platform::TShiftState shift = {}) {
        TEventRec e;
        e.ev = code;
        e.evBroker = &Broker();
        e.evSender = &View();
        e.evShift = shift;
        e.evP = e.evP_id = p;
        if (code == GDM_MOUSEDOWN)
            e.evShift.Include(platform::ssLeft);
        Target()->CmdEvent(e);
        Drain();
    }
    void DirectClick(const TDPoint& p, platform::TShiftState shift = {}, uint16_t flags = 0) {
        Direct(GDM_MOUSEMOVE, p, shift, flags);
        Direct(GDM_MOUSEDOWN, p, shift, flags);
    }
    void DirectKey(int32_t key, platform::TShiftState shift = {}) {
        TEventRec e;
        e.ev = GDM_KEYDOWN;
        e.evBroker = &Broker();
        e.Key = key;
        e.evShift = shift;
        Target()->CmdEvent(e);
        Drain();
    }
    void DirectFed(uint16_t code) {
        TEventRec e;
        e.ev = code;
        e.evBroker = &Broker();
        Target()->CmdEvent(e);
        Drain();
    }
    int32_t Vertices() const { return Q && Q->Repos()->EdObj ? Q->Repos()->EdObj->nVertex() : 0; }
    // The tool window of the class, when it was made.
    template <class T> T* Win(TWinClass c) const { return ShellWindows().Find<T>(c); }
    // Each element of the types other than the drawing's own first line, read from the drawing's file
    // after the drawing under edit was closed.
    void ForStored(const TElem_Set& types, const std::function<void(const TElemObj&)>& f) {
        if (Q) {
            MainPom().SetwQyd(nullptr);
            Broker().DelGDS(Q, true);
            Q = nullptr;
            Drain();
        }
        auto g = TGdsPoly::CreateObj(&Broker(), File, {}, otReadOnly, ss_qyd, true, RecordsCtx().DataLoadPar,
                                     true);
        TAbstractRepos& r = *g->Repos();
        TLvl_Set all;
        all.set();
        r.StartObjInKatTyp(NoLimits(), true, r.i_St, types, all);
        for (bool first = true; r.NextObjektRO(r.i_St); first = false) {
            const TElemObj& el = *r.i_St.ActObj;
            const uint8_t t = TypeCode(el.TypEl());
            if (!first || (t != 115 && t != 121)) // the drawing's own line comes first
                f(el);
        }
    }
    // The vertices of the drawing's lines other than its own first one.
    std::vector<std::vector<TDPoint>> StoredLines() {
        std::vector<std::vector<TDPoint>> lines;
        ForStored(ElemTypes({115, 121}), [&](const TElemObj& el) {
            std::vector<TDPoint> pts;
            for (int32_t i = 0; i < el.nVertex(); ++i)
                pts.push_back(el.GetXY(i));
            lines.push_back(pts);
        });
        return lines;
    }
    // The number of the drawing's last element of the type, 0 when it has none.
    int64_t LastOf(uint8_t type) {
        TAbstractRepos& r = *Q->Repos();
        int64_t last = 0;
        r.StartObjekty(NoLimits(), true, r.wSt);
        while (r.NextObjektRO(r.wSt))
            if (TypeCode(r.wSt.ActObj->TypEl()) == type)
                last = r.wSt.ActObj->ElInd;
        return last;
    }
    // A line drawn with the line tool from a to b; its element number.
    int64_t DrawLine(const TDPoint& a, const TDPoint& b) {
        Run(TCmd::fnLyxPline);
        Click(a);
        Click(b);
        Fed(GDM_ACCEPT);
        Run(TCmd::fnLyxPline);
        return LastOf(115);
    }
    // Whether the map window's image shows something other than its background near the world point.
    bool DrawnAt(const QImage& shot, const TDPoint& p) {
        const QRgb bg = shot.pixel(2, 2);
        const platform::TPoint c = Canvas(p);
        for (int d = -1; d <= 1; ++d)
            if (shot.pixel(c.X + d, c.Y) != bg || shot.pixel(c.X, c.Y + d) != bg)
                return true;
        return false;
    }
    QImage Painted() {
        platform::MessageBus().Send(Main->Receiver(), GDM_REDRAWALL);
        return Map->Control().grab().toImage();
    }

    // A source whose points carry the flags the test gives them.
    class TFlagSource : public TGDSource {
    public:
        TFlagSource() : TGDSource("Qyd") {}
        TDRect GetExtents() override { return {0, 0, 30, 30}; }
        TEntita* GetFirstElemPrim() override { return nullptr; }
        TEntita* GetNextElemPrim() override { return nullptr; }
        void SelObjVertData(const TBlizObj& b, const THledRec& h, TSelObjVert_2& v, TGDSource*) override {
            v.XY = b.o.Data.P[0];
            v.aHledPar = h.aHledPar;
            v.StatQ = uint16_t(6 | Flags);
            v.ElTyp = ElTyp;
            v.exN.cbN = Cb;
        }
        uint16_t Flags = 0;
        uint8_t ElTyp = 0;  // the element type of the snapped vertex
        TCisloBoduKM Cb;    // the point's number
    };
    std::unique_ptr<TFlagSource> Points;

    std::unique_ptr<TWorkGdsDialogs> WorkDialogs = NewWorkDialogs(); // asking the scripted Dialogs
    std::string File;
    TGdsPoly* Q = nullptr;
    TMpChildF* Map = nullptr;
};

// The area tools' tests: "Výběr objektů" answers with the area kind 3, or cancels when told to.
class AreaToolTest : public ToolTest {
protected:
    void SetUp() override {
        ToolTest::SetUp();
        ReposPorts().VybFeat = [this](TFeatureQYD&, TDefTopoRec&, TFeatChooserAnswer& a) {
            a.TypObjektu = 3;
            return Answer;
        };
    }
    void TearDown() override {
        ReposPorts().VybFeat = nullptr;
        ToolTest::TearDown();
    }
    bool Answer = true;
};

} // namespace tarvo::test
