// Test support of the work drawing: drawings and catalogues built in code (over the element store's
// byte builders), the program's folders in a temporary tree, a broker with a main window, and
// scripted fakes of the ports.
#pragma once

#include "dgn/model/DgnObjN_Seed.h"   // CopyDgnSeed
#include "foundation/DSysUtil_Text.h" // StrToRad50Words

#include "display/DGBroker.h"
#include "display/DgContext.h"
#include "display/tests/DrawFixture.h"
#include "display/PixHled_Lists.h" // TIntersectObj
#include "display/tests/TestShell.h"
#include "foundation/DSysUtil_Compare.h"
#include "foundation/DSysUtil_Files.h"
#include "foundation/DSysUtil_Records.h"
#include "foundation/DSysUtil_Startup.h"
#include "foundation/tests/TestFolders.h"
#include "platform/Messages.h"
#include "pointlists/SezObj0.h"
#include "store/DWorkObj_ActFeat.h" // ToTypElem
#include "store/tests/ReposFixture.h"
#include "store/tests/TestRepos.h"
#include "workdrawing/DWorkGds.h"
#include "workdrawing/DWorkGds_DleElem.h"
#include "workdrawing/DWorkGds_Okna.h"
#include "workdrawing/DWorkGds_Ports.h"
#include "workdrawing/DWorkGds_Windows.h"
#include "workdrawing/MainPomPort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace tarvo::test {

// The global helper: status texts and protocol lines recorded, its receiver on the bus.
class TFakeMainPom : public TMainPomPort {
public:
    TFakeMainPom() {
        FId = platform::MessageBus().Register([this](platform::TMessage& m) { Posted.push_back(m); });
    }
    void PisStatus(const std::string& t) override { Status.push_back(t); }
    void TmpStatus(const std::string& t) override { Status.push_back(t); }
    void AddPrn(int32_t, const std::string& t) override { Prn.push_back(t); }
    void PrnBeginUpdate() override { Prn.push_back("begin"); }
    void PrnEndUpdate() override { Prn.push_back("end"); }
    platform::TReceiverId Receiver() const override { return FId; }
    uint16_t SetSnap(uint16_t mode) override {
        const uint16_t old = Disp().HledGlob.HledPar;
        Disp().HledGlob.HledPar = mode;
        Snaps.push_back(mode);
        return old;
    }
    void Set_Cursor(platform::TCursor cursor) override { Cursor = cursor; }
    bool Digitalizace() const override { return Digit; }
    void SetDigitalizace(bool value) override { Digit = value; }
    void SetFixAutoSmer(bool on) override { FixAutoSmer = on; }
    bool FixAutoSmerOn() const override { return FixAutoSmer; }
    uint32_t FixSmerStavFlags() const override { return FixSmerFlags_; }
    void SetFix_Smer(double d) override { FixSmer.push_back(d); }
    void ClearFixSmerFlags(uint32_t bits) override { FixSmerFlags &= ~bits; }
    bool LupaShowing() const override { return Lupa != 0; }
    void SetLupaPoint(const TDPoint& p) override { LupaPoint = p; }
    platform::TReceiverId LupaReceiver() const override { return Lupa; }
    // The nested input keeps the command record as the shell does.
    void SetVnorena_Fn(TVnorenaFn fn) override {
        if (fn)
            SavedAC = aC;
        else if (Vnorena)
            aC = SavedAC;
        Vnorena = std::move(fn);
    }
    bool HasVnorena_Fn() const override { return static_cast<bool>(Vnorena); }
    bool ZadavaSmer() const override { return SmerInput; }
    bool VybiraSmer() const override { return SmerPick; }
    bool GetFixSmer(TEventRec&, TGDSource*) override { return SmerPicked; }
    std::string PisCisBod() const override { return Prefix; }
    void SetFixEdLineStat(uint8_t flags) override { LockFlags.push_back(flags); }
    TGdsComplexElem* GlobFence() override { return Fence; }
    void DeleteFence() override {
        Fence = nullptr;
        ++FencesDeleted;
    }

    TGdsComplexElem* Fence = nullptr;
    int32_t FencesDeleted = 0;
    TVnorenaFn Vnorena;
    TCmdDataRec SavedAC;
    bool SmerInput = false, SmerPick = false, SmerPicked = false;
    std::string Prefix;
    std::vector<uint8_t> LockFlags; // the lock flags shown
    std::vector<uint16_t> Snaps;    // the modes ticked
    platform::TCursor Cursor = 0;
    bool Digit = false;
    bool FixAutoSmer = true;
    uint32_t FixSmerFlags = 0;
    uint32_t FixSmerFlags_ = 0;     // what the line input reads
    std::vector<double> FixSmer;    // the directions set
    platform::TReceiverId Lupa = 0; // the magnifier's receiver while it shows
    TDPoint LupaPoint;
    std::vector<std::string> Status;
    std::vector<std::string> Prn;
    std::vector<platform::TMessage> Posted;

private:
    platform::TReceiverId FId = 0;
};

// Dialogs answered from a script; an unexpected dialog fails the test.
class TScriptedWorkDialogs : public TWorkGdsDialogs {
public:
    // The broker's work drawings as the program offers them; of several, those at the indexes to pick.
    std::vector<TGdsPoly*> VyberGdsPolyList(const TGdsPoly* drawing, bool include, const std::string& prompt,
                                            const TGDSource* skip) override {
        TGDBroker* b = drawing ? drawing->BRO() : nullptr;
        std::vector<TGdsPoly*> offered = b ? JineVykresy(*b, drawing, include, skip) : std::vector<TGdsPoly*>{};
        if (offered.size() > 1) {
            Prompts.push_back(prompt + " " + std::to_string(offered.size()));
            for (size_t i = 0; i < offered.size(); ++i)
                if (std::find(Pick.begin(), Pick.end(), int32_t(i)) == Pick.end())
                    offered[i] = nullptr;
        }
        return offered;
    }
    std::vector<int32_t> Pick;
    std::vector<std::string> Prompts;
    TDlgAnswer YesNoCancel(const std::string& title, const std::string& text) override {
        Asked.push_back(title + ": " + text);
        if (Answers.empty()) {
            ADD_FAILURE() << "unexpected question " << text;
            return TDlgAnswer::Cancel;
        }
        const TDlgAnswer a = Answers.front();
        Answers.pop_front();
        return a;
    }
    bool SaveFile(TSaveFileDlg& dlg) override {
        Saves.push_back(dlg);
        if (SaveAs.empty())
            return false;
        dlg.FileName = SaveAs;
        return true;
    }
    // The DGN dialog as a save dialog of the proposal whose choice becomes a copy of the seed.
    bool ZvolDgn(const std::string& startDir, std::string& seed, std::string& fileName,
                 const std::string& defaultName) override {
        TSaveFileDlg dlg;
        dlg.FileName = defaultName.empty() ? startDir : defaultName;
        fileName.clear();
        if (!SaveFile(dlg))
            return false;
        CopyDgnSeed(seed, dlg.FileName);
        fileName = dlg.FileName;
        return true;
    }
    bool NovyPog(std::string& fileName, TReposHdrM1& hdr, std::string& hint) override {
        PogShown.push_back(fileName);
        PogHdr = hdr;
        hint = "poznamky";
        return AcceptPog;
    }
    bool NovyQyd(const std::string& fileName, bool keepsList, TReposHdrM1& hdr, std::string& hint,
                 int32_t defScale) override {
        QydShown.push_back(fileName + (keepsList ? " keeps" : ""));
        if (hdr.hdrM.LokID[0] == 0) { // the locality the dialog proposes
            const std::vector<uint16_t> lok = StrToRad50Words("TEST", 4);
            for (size_t i = 0; i < 4; ++i)
                hdr.hdrM.LokID[i] = i < lok.size() ? lok[i] : 0;
        }
        QydHints.push_back(hint + "|" + std::to_string(defScale));
        return AcceptQyd;
    }
    void ShowMessage(const std::string& text) override { Messages.push_back(text); }
    int32_t VybPrus2Line(TIntersectObj& crossings) override {
        Crossings.push_back(crossings.Count());
        return CrossingAnswer;
    }
    int32_t VybCisBodF(double obr, double pol) override {
        Shifts.push_back({obr, pol});
        return ShiftAnswer;
    }

    std::deque<TDlgAnswer> Answers;
    std::vector<int32_t> Crossings; // the count of each crossing list offered
    int32_t CrossingAnswer = -1;
    std::vector<std::pair<double, double>> Shifts; // the image and position shifts of each extension asked
    int32_t ShiftAnswer = -1;
    std::vector<std::string> Asked;
    std::vector<TSaveFileDlg> Saves;
    std::string SaveAs;
    std::vector<std::string> PogShown;
    TReposHdrM1 PogHdr;
    bool AcceptPog = true;
    std::vector<std::string> QydShown;
    std::vector<std::string> QydHints; // the hint and default scale of each new-drawing dialog
    bool AcceptQyd = true;
    std::vector<std::string> Messages;
};

// Windows by class; every call they get is logged as "class call". A window of the fake answers every
// interface the drawing asks of a window, so that one log shows what the drawing asked.
class TFakeWindows : public TAppWindows {
public:
    class TWindow : public TAppWindow,
                    public TToolWindow,
                    public TOldSnapWindow,
                    public TMemoWindow,
                    public TDimWindow,
                    public TCentrToolWindow,
                    public TExpVfkPozemWindow,
                    public TNaznacMerWindow,
                    public TLpisPCWindow,
                    public TUserSelWindow,
                    public TReposWindow,
                    public TFastFnWindow,
                    public TFeatureWindow,
                    public TCentrInfoWindow,
                    public TAsctoSezWindow,
                    public TFQyoObjSelPort {
    public:
        TWindow(TFakeWindows& own, TWinClass cls) : FOwn(own), FClass(WinClassName(cls)) {}
        bool Showing() const override { return FOwn.Hidden.count(FClass) == 0; }
        void Close() override { FOwn.Log.push_back(FClass + " Close"); }
        void SetActIDF(uint16_t idf) override {
            if (FOwn.LogActIDF)
                FOwn.Log.push_back(FClass + " ActIDF " + std::to_string(idf));
        }
        void SetJeDleElem(bool v) override { FOwn.Log.push_back(FClass + " JeDleElem " + std::to_string(v)); }
        void FillFromSample(const TDleElemValues& v) override {
            FOwn.Sample = v;
            FOwn.Log.push_back(FClass + " FillFromSample");
        }
        void DoDleElem() override { FOwn.Log.push_back(FClass + " DoDleElem"); }
        void PisCaption() override { FOwn.Log.push_back(FClass + " PisCaption"); }
        void SetFeaM(TFeatureQYD* feaM) override {
            FOwn.Log.push_back(FClass + (feaM ? " SetFeaM" : " SetFeaM nil"));
        }
        void DeselectGds(TGDSource*) override { FOwn.Log.push_back(FClass + " DeselectGds"); }
        int32_t PocElement() const override { return 0; }
        bool GetElement(int32_t, TSelObjRecN&) const override { return false; }
        int32_t DuplLink(const TSelObjRecN&) const override { return -1; }
        void AddElement(const TSelObjRecN&) override { FOwn.Log.push_back(FClass + " AddElement"); }
        void Show() override { FOwn.Log.push_back(FClass + " Show"); }
        void SetOwn(TGdsPoly*) override { FOwn.Log.push_back(FClass + " SetOwn"); }
        bool WorksOnList(const TXyzObj0*) const override { return FOwn.ImportWorksOnList; }
        void Run(TXyzObj0& list, int32_t kind) override {
            FOwn.Log.push_back(FClass + " Run " + std::to_string(kind));
            FOwn.ImportList = &list;
        }
        void Hide() override { FOwn.Log.push_back(FClass + " Hide"); }
        void SetGDS(TGdsPoly* g) override { FOwn.Log.push_back(FClass + (g ? " SetGds" : " SetGds nil")); }
        void SetExtGds(TGdsPoly*) override { FOwn.Log.push_back(FClass + " ExtGds"); }
        void SetBroker(TGDBroker*) override { FOwn.Log.push_back(FClass + " Broker"); }
        void BtnNextClick() override { FOwn.Log.push_back(FClass + " BtnNext"); }
        void SetRepos(TAbstractRepos*) override { FOwn.Log.push_back(FClass + " SetRepos"); }
        int32_t OldSnap() const override { return FOldSnap; }
        void SetOldSnap(int32_t m) override {
            FOldSnap = m;
            FOwn.Log.push_back(FClass + " OldSnap " + std::to_string(m));
        }
        void SetTypKoty(int32_t k) override { FOwn.Log.push_back(FClass + " TypKoty " + std::to_string(k)); }
        void SetStartEditMod(int32_t m) override {
            FOwn.Log.push_back(FClass + " StartEditMod " + std::to_string(m));
        }
        void StartCentroid(const TCentrIndex2& rec, bool knCuzk) override {
            FOwn.Log.push_back(FClass + " StartCentroid " + std::to_string(rec.ind) + " " +
                               std::to_string(knCuzk));
        }
        void SetKuDleElem(int32_t ku) override {
            FOwn.Log.push_back(FClass + " KuDleElem " + std::to_string(ku));
        }
        void SetCaption(const std::string& c) override { FOwn.Log.push_back(FClass + " Caption " + c); }
        void ExportVfkBDP() override {
            FOwn.Log.push_back(FClass + " ExportVfkBDP");
            if (FOwn.ExportFails)
                throw std::runtime_error("export");
        }
        void SetJeEditMod(bool e) override { FOwn.Log.push_back(FClass + " JeEditMod " + std::to_string(e)); }
        void SetWIDF(int32_t idf) override { FOwn.Log.push_back(FClass + " WIDF " + std::to_string(idf)); }
        TFocusControl* Memo1() override { return reinterpret_cast<TFocusControl*>(this); }
        void NastavActFn(int32_t cmd) override {
            FOwn.Log.push_back(FClass + " NastavActFn " + std::to_string(cmd));
        }
        int32_t EditFormMsg(int32_t wp, int32_t lp) override {
            FOwn.Log.push_back(FClass + " 1177 " + std::to_string(wp) + " " + std::to_string(lp));
            return FOwn.EditFormAnswer;
        }
        void CmdEvent(TEventRec& e) override {
            FOwn.Log.push_back(FClass + " Event " + std::to_string(e.ev));
        }

    private:
        int32_t FOldSnap = 0;
        TFakeWindows& FOwn;
        std::string FClass;
    };

    // Makes the application's window of the class exist.
    void Open(TWinClass cls) { FApp[cls] = std::make_unique<TWindow>(*this, cls); }
    // The application's window of the class is w (a test's port of that class).
    void Put(TWinClass cls, std::unique_ptr<TAppWindow> w) { FApp[cls] = std::move(w); }
    TAppWindow* AppWindow(TWinClass cls, bool create) override {
        auto it = FApp.find(cls);
        if (it != FApp.end())
            return it->second.get();
        if (!create)
            return nullptr;
        FApp[cls] = Make(cls);
        Log.push_back(std::string(WinClassName(cls)) + " Create");
        return FApp[cls].get();
    }
    std::unique_ptr<TAppWindow> NewWindow(TWinClass cls) override {
        Log.push_back(std::string(WinClassName(cls)) + " New");
        return Make(cls);
    }
    // The application's window of the class goes (as when it is freed).
    void Free(TWinClass cls) { FApp.erase(cls); }

    // Windows of a class made by a test's maker instead of the fake's own.
    std::map<TWinClass, std::function<std::unique_ptr<TAppWindow>()>> Makers;

    std::vector<std::string> Log;
    std::set<std::string> Hidden; // classes whose window does not show
    bool ImportWorksOnList = false;
    TXyzObj0* ImportList = nullptr; // the list the import window was last run on
    int32_t EditFormAnswer = 0;
    bool ExportFails = false; // the VFK export window's export raises
    bool LogActIDF = false;
    TDleElemValues Sample; // what a tool started by a sample was handed

private:
    std::unique_ptr<TAppWindow> Make(TWinClass cls) {
        auto m = Makers.find(cls);
        return m != Makers.end() ? m->second() : std::make_unique<TWindow>(*this, cls);
    }
    std::map<TWinClass, std::unique_ptr<TAppWindow>> FApp;
};

// A test's port of a window class the drawing reads, as the registry hands it out.
template <class TPort> struct TFakeAppWindow : TAppWindow, TPort {
    void Show() override {}
    void Hide() override {}
    bool Showing() const override { return true; }
};

// Two map views of the broker at 1:1000 with ten pixels per metre, the first on a black background,
// each drawing into its recording canvas.
struct TTwoViews {
    explicit TTwoViews(TGDBroker& broker) {
        for (TFakeView* v : {&Black, &White}) {
            SetTenPixelsPerMetre(*v, v == &Black ? CanBlack : CanWhite);
            SetMillimetrePixels(*v);
            broker.AddGDV(v);
        }
        Black.SetCerneOkno(true);
        White.SetCerneOkno(false);
    }
    TFakeControl CtrBlack{true, 400, 300};
    TFakeControl CtrWhite{true, 400, 300};
    TFakeView Black{&CtrBlack};
    TFakeView White{&CtrWhite};
    platform::TRecordingCanvas CanBlack;
    platform::TRecordingCanvas CanWhite;
};

// The element made a line through the points: geometry kinds by vertex when given, else 1 (the store
// starts every line with kind 0); its limits are left to the caller.
inline void MakeLine(TElemObj& el, const std::vector<TDPoint>& pts, const std::vector<uint8_t>& geo = {}) {
    el.LoadFromPel(Line115({{0, 0, 0, 0}}));
    el.SetnVertex(0);
    for (size_t i = 0; i < pts.size(); ++i)
        el.AddDPoint(pts[i], i < geo.size() ? geo[i] : 1);
}

// A square of boundary lines of feature idf from x0, y0, one line per side.
inline void AddSquare(TAbstractRepos& r, const TDPoint& p0, double side, uint16_t idf) {
    const TDPoint sq[] = {p0, {p0.X + side, p0.Y}, {p0.X + side, p0.Y + side}, {p0.X, p0.Y + side}};
    for (int32_t i = 0; i < 4; ++i) {
        TElemObj line(&r, Full(115));
        MakeLine(line, {sq[i], sq[(i + 1) % 4]});
        line.SetIdfEl(idf);
        line.ComputeLimits();
        r.AddObj(line);
    }
}

// A parcel-number centroid at p, of the feature when given.
inline void AddCentroid(TAbstractRepos& r, const TNParCisRec& cc, const TDPoint& p, uint16_t idf = 0) {
    TBuf rec = Head(116, 40, 0, 0, PointLim, 52, 0, 0);
    rec.resize(40 + 52);
    TElemObj c(&r, Full(116));
    c.LoadFromPel(rec);
    c.SetNParCis(cc);
    c.SetXYD(p);
    c.SetXYCTxD(p);
    if (idf != 0)
        c.SetIdfEl(idf);
    c.ComputeLimits(); // where the point lies, as the drawing's extent counts it
    r.AddObj(c);
}

// Elements built in memory over a small store (15-digit lines and areas of the QYD2 kind), in metres.
class TElemBuilder {
public:
    TElemBuilder() { Repos.TrObj = std::make_unique<TDataTransfObj>(TDPoint{0, 0}, rt_cm, false); }
    // A line through the points; geometry kinds by vertex when given, else 0 and then 1.
    std::unique_ptr<TElemObj> Line(const std::vector<TDPoint>& pts, const std::vector<uint8_t>& geo = {}) {
        auto el = std::make_unique<TElemObj>(&Repos, Full(115));
        MakeLine(*el, pts, geo);
        if (!pts.empty() && !geo.empty())
            el->SetGeom(0, geo[0]); // the store starts every line with kind 0
        el->ComputeLimits();
        return el;
    }
    // An area of the closed lines as rings, the first outside.
    std::unique_ptr<TElemObj> Area(const std::vector<TElemObj*>& rings) {
        auto el = std::make_unique<TElemObj>(&Repos, ToTypElem(2, 114));
        for (TElemObj* r : rings)
            el->AreaAddPl(*r);
        el->ComputeLimits();
        return el;
    }
    TTestRepos Repos;
};

// A work-drawing test: the program's folders in a temporary tree (program folder "app", documents
// "docs", temporary "temp", data in "docs/OrvanCz"), a broker with its main window, the fake ports.
class WorkGdsTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::MessageBus().Reset();
        CreateCompareObj();
        ResetReposPorts();
        ResetWorkGdsPorts();
        WorkGdsCtx().Reset();
        StartupCtx().ProgramFileName = Root.Dir("app") + "/tarvo";
        auto folders = std::make_unique<TTestFolderProvider>();
        folders->Temp = Root.Dir("temp");
        folders->Documents = Root.Dir("docs");
        InitFolders(std::move(folders));
        Main = std::make_unique<TTestMainWindow>(Broker);
        Pom = std::make_unique<TFakeMainPom>();
        BindMainPomPort(Pom.get());
        WorkGdsPorts().Dialogs = &Dialogs;
        WorkGdsPorts().Windows = &Windows;
    }
    void TearDown() override {
        BindMainPomPort(nullptr);
        ResetWorkGdsPorts();
        ResetReposPorts();
        WorkGdsCtx().Reset();
        Main.reset();
        ResetProgramState();
    }

    std::string Path(const std::string& rel) const { return Root.Path + "/" + rel; }
    std::string Write(const std::string& rel, const std::string& content) const {
        return Root.Write(rel, content);
    }
    std::string WriteBytes(const std::string& rel, const TBuf& b) const {
        return Root.Write(rel, std::string(b.begin(), b.end()));
    }
    // A catalogue file of the features; by default the one the program finds in its folder.
    std::string Catalogue(const std::vector<TFeatureRec>& feats,
                          const std::string& rel = "app/LyxFeat.bin") const {
        return WriteBytes(rel, CatalogueBodyOf(feats));
    }

    // What the tool windows were asked, in order, joined by semicolons.
    std::string WindowLog() const {
        std::string s;
        for (const std::string& l : Windows.Log)
            s += (s.empty() ? "" : "; ") + l;
        return s;
    }

    std::unique_ptr<TGdsPoly> Open(const std::string& file, int32_t kind, const std::string& feaLyx = {},
                                   TSezTyp family = ss_qyd, bool ticho = true) {
        return TGdsPoly::CreateObj(&Broker, file, feaLyx, kind, family, false, Dlp, ticho);
    }
    // The drawing of all areas of a work database as the cadastral window has it made for the chosen area:
    // it hands over minus the area's code, and the drawing belongs to that area.
    std::unique_ptr<TGdsPoly> OpenAllAreas(const std::string& db, int32_t ku, const std::string& feaLyx) {
        Broker.WorkInt = -ku;
        return Open(db, 11, feaLyx);
    }

    TTestDir Root;
    TGDBroker Broker;
    std::unique_ptr<TTestMainWindow> Main;
    std::unique_ptr<TFakeMainPom> Pom;
    TScriptedWorkDialogs Dialogs;
    TFakeWindows Windows;
    TDataLoadPar Dlp;
};

// A new drawing under edit opened by the set-up from a catalogue of the features, the search state
// A 15-digit drawing under edit made from a catalogue of the features, and its lines on level 10.
class WorkGdsQy15Test : public WorkGdsTest {
protected:
    void OpenQy15(const std::string& name, const std::vector<TFeatureRec>& feats) {
        G.reset();
        Open(Path(name), otNew, Catalogue(feats, "cat.bin"), ss_qy15).reset();
        G = Open(Path(name), otEdit, {}, ss_qy15);
    }
    void TearDown() override {
        G.reset();
        WorkGdsTest::TearDown();
    }
    TAbstractRepos& R() { return *G->Repos(); }
    int32_t AddLine(const std::vector<TDPoint>& pts, uint16_t idf, const std::vector<uint8_t>& geo = {}) {
        TElemObj el(&R(), ToTypElem(2, 115));
        MakeLine(el, pts, geo);
        el.SetTypEl(115);
        el.SetLvlEl(10);
        el.SetIdfEl(idf);
        el.ComputeLimits();
        return R().AddObj(el);
    }

    std::unique_ptr<TGdsPoly> G;
};

// cleared before it is opened and after it is freed.
class WorkGdsDrawingTest : public WorkGdsTest {
protected:
    void OpenNew(const std::string& rel, const std::vector<TFeatureRec>& feats) {
        ResetHledGlob();
        if (!Disp().BlizkeGlob)
            Disp().BlizkeGlob = std::make_unique<TBlizkeGds>();
        Disp().BlizkeGlob->Clear();
        G = Open(Path(rel), otNew, Catalogue(feats));
    }
    void TearDown() override {
        G.reset();
        ResetHledGlob();
        WorkGdsTest::TearDown();
    }
    TAbstractRepos& R() { return *G->Repos(); }
    // The vertices of element n; none when it is not a live element.
    std::vector<TDPoint> Points(int32_t n) {
        std::vector<TDPoint> v;
        if (R().GotoObj_(R().i_St, n))
            for (int32_t i = 0; i < R().i_St.ActObj->nVertex(); ++i)
                v.push_back(R().i_St.ActObj->GetXY(i));
        return v;
    }

    std::unique_ptr<TGdsPoly> G;
};

} // namespace tarvo::test
