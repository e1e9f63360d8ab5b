/*
 * Splits the lines of a drawing wherever a chosen point symbol lies on them. The window first has
 * the line features chosen, then lists the symbol kinds found in the drawing to be ticked. OK
 * posts a message, and its handler runs three steps in fixed order: index the boxes of the chosen
 * lines in a tree, test each ticked symbol against the lines near it, and cut the lines at the
 * collected hits. The tree and the hit list in the work object carry the results from one step to
 * the next.
 */
#include "tools/ZnToLine.h"

#include "display/ChybyKrok.h"
#include "foundation/DAGeom.h"  // PrusDvouElem
#include "foundation/DStream.h" // styMemory
#include "foundation/DSysUtil_Files.h"   // IniFileName
#include "foundation/DSysUtil_Forms.h"   // ReadFormPlacement, WriteFormPlacement
#include "foundation/DLibType_Records.h" // SetRoundType
#include "foundation/SIGLIB_CodePage.h"  // AnsiToUtf8
#include "foundation/SIGLIB_Transf.h"
#include "foundation/qt/QtForms.h" // TQtPlacementTarget
#include "foundation/qt/QtLoops.h"
#include "platform/Format.h"
#include "platform/IniFile.h"
#include "platform/Messages.h"
#include "shell/ShellContext.h" // MainPomPtr
#include "shell/DMainPom.h"
#include "store/DWorkObj.h"
#include "store/DWorkObj_Hooks.h" // ReposPorts
#include "store/DWorkObj_Repos.h"
#include "store/DWorkObj_WorkSour.h"
#include "store/FeatQyd.h"
#include "tools/NewCbEdit.h" // NovyCisloBodu
#include "workdrawing/DWorkGds.h"
#include "workdrawing/DWorkGds_Msg.h"  // GDM_REDRAWALL
#include "workdrawing/DWorkGds_Near.h" // ElemTypes

#include <QCloseEvent>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cstring>

namespace tarvo {

using platform::MessageBus;

namespace {

constexpr const char* ZnToLineStorage = "LyxTestSpoj\\FZnToLine";
// The symbols of the store kinds ('x' of the older ones), the lines ('s', and 'y' of the older ones).
constexpr uint8_t SymbolType = 'x', NewSymbolType = 'q', LineType = 's', OldLineType = 'y';
constexpr int32_t ProgressStep = 1000;
constexpr uint16_t AtSegmentStart = 0x0010, AtSegmentEnd = 0x0040; // ends of PrusDvouElem's B

bool Skipped(const TElemObj& el) {
    return el.ElDelete() || (el.eh().EFlag & efPominute);
}

bool AnyBit(const TEBits& b) {
    for (int32_t i = 0; i < b.Size(); ++i)
        if (b.GetBit(i))
            return true;
    return false;
}

// Widens a box on all four sides: a point box 10,10,10,10 grown by 2 becomes 8,8,12,12.
TLRect Grown(TLRect r, int32_t by) {
    r.X1 -= by;
    r.Y1 -= by;
    r.X2 += by;
    r.Y2 += by;
    return r;
}

// Edges count: boxes that merely touch, one ending at X 5 and the other starting at 5, overlap.
bool Overlap(const TLRect& a, const TLRect& b) {
    return a.X1 <= b.X2 && b.X1 <= a.X2 && a.Y1 <= b.Y2 && b.Y1 <= a.Y2;
}

TLRect SegmentBox(const TLPoint& a, const TLPoint& b) {
    return {std::min(a.X, b.X), std::min(a.Y, b.Y), std::max(a.X, b.X), std::max(a.Y, b.Y)};
}

// Two 32-bit values lie side by side in the variant part, the kind at its start and the vertex
// four bytes on; PrusKind and PrusVert fetch them for the split.
void SetHitKind(TObjSelect& e, int32_t kind, int32_t vertex) {
    StoreAt<int32_t, TObjIdent2::VariantAt>(e.Data, kind);
    StoreAt<int32_t, TObjIdent2::VariantAt + 4>(e.Data, vertex);
}

} // namespace

// The work

void TZnToLineWork::Indexuj(const TDefTopoRec& topo) {
    tr.Init();
    ssm.clear();
    NKolize0 = NKolizeL = 0;
    std::vector<TBranch> entries;
    TRepStatRec& c = R.x_St;
    R.StartObjektyTopo(topo, c);
    while (R.NextObjektRO(c)) {
        const TElemObj& el = *c.ActObj;
        const uint8_t t = el.TypEl();
        if (Skipped(el) || (t != LineType && t != OldLineType) || (topo.Ityp == 2 && el.JsouBodyDilu()))
            continue;
        // The tree keeps the element index, not the object, so Hledej has to read each line again
        // by that index.
        entries.push_back({el.eh().LimL, int32_t(el.ElInd)});
    }
    tr.RTreeLoad(std::move(entries));
}

void TZnToLineWork::Hledej(const TEBits& ee, const std::function<void(int32_t, int32_t)>& progress) {
    TRepStatRec& c = R.x_St;
    TLvl_Set levels;
    levels.set();
    R.StartObjInKatTyp(NoLimits(), true, c, ElemTypes({SymbolType, NewSymbolType}), levels);
    // A separate object for the lines: the cursor's own one holds the symbol and must stay
    // unchanged while its lines are read.
    TElemObj line(&R, uint16_t(LineType));
    const int32_t total = R.Count();
    int32_t visited = 0;
    while (R.NextObjektRO(c)) {
        if (++visited % ProgressStep == 0 && progress)
            progress(visited, total);
        const TElemObj& symbol = *c.ActObj;
        const uint16_t idf = symbol.eh().IDF;
        // The size check comes before GetBit, since a symbol's feature number may lie beyond the
        // set.
        if (Skipped(symbol) || idf >= ee.Size() || !ee.GetBit(idf))
            continue;
        const TLRect box = Grown(symbol.eh().LimL, 2 * LBod_Tol);
        std::vector<int32_t> lines;
        // Only ids are gathered here, so no store read happens inside the tree search.
        tr.RTreeSearch(tr.Root, box, [&lines](int32_t id) {
            lines.push_back(id);
            return true;
        });
        for (const int32_t id : lines) {
            ++NKolize0;
            if (R.ReadElInd(id, line) && !Skipped(line))
                TestSpojnice(symbol, line);
        }
    }
}

// Only straight segments count. A hit at the line's first vertex or at a segment's end is no split (the
// latter is found again as the next segment's start).
void TZnToLineWork::TestSpojnice(const TElemObj& symbol, const TElemObj& line) {
    const TLPoint sl = symbol.XYL();
    const TDPoint sp = symbol.XYD();
    const TLRect box = Grown({sl.X, sl.Y, sl.X, sl.Y}, 2 * LBod_Tol);
    const uint32_t source = R.WGdsSource() ? R.WGdsSource()->GdsHandle() : 0;
    for (int32_t i = 0, n = line.nVertex(); i + 1 < n; ++i) {
        // The shape of the segment from i to i+1 is stored with its end vertex, in the low four
        // bits.
        const uint8_t geo = line.GetGeom(i + 1) & 0x0F;
        if (geo != 1 && geo != 5)
            continue;
        // Both boxes are widened, so this cheap check passes gaps of up to four tolerances per
        // axis and merely spares PrusDvouElem the distant segments.
        if (!Overlap(box, Grown(SegmentBox(line.GetLXY(i), line.GetLXY(i + 1)), 2 * LBod_Tol)))
            continue;
        TPrusElemRec rec;
        rec.KindA = ek_Point;
        rec.A1 = rec.A2 = sp;
        rec.KindB = ek_Segment;
        rec.B1 = line.GetXY(i);
        rec.B2 = line.GetXY(i + 1);
        PrusDvouElem(rec);
        if (!(rec.Flags & pe_Found) || (rec.Flags & AtSegmentEnd))
            continue;
        const bool atVertex = rec.Flags & AtSegmentStart;
        if (atVertex && i == 0)
            continue;
        TPrusSortRec hit;
        hit.e.Source = source;
        hit.e.Data.IDO4 = line.ElInd;
        const double s = rec.Loc1.X;
        // Loc1.X is the distance from B1 along the segment. With B1 at 0,0, B2 at 10,0 and a
        // distance of 4, f is 0.4 and the foot 4,0; a segment of zero length gives f 0 and so B1
        // instead of a division by zero.
        const double f = rec.LenB > 0 ? s / rec.LenB : 0;
        hit.e.Data.P[0] = atVertex ? rec.B1
                                   : TDPoint{rec.B1.X + (rec.B2.X - rec.B1.X) * f, rec.B1.Y + (rec.B2.Y - rec.B1.Y) * f};
        hit.e.Data.P[1] = UndefDPoint;
        hit.e.Data.KK.K_O = 8;
        // Vertex i is stored in both cases: as the hit vertex itself, or as the start of the
        // segment to be cut.
        SetHitKind(hit.e, atVertex ? pkNaVrcholu : pkVUsecce, i);
        hit.d = atVertex ? 0 : s;
        ssm.push_back(hit);
        ++NKolizeL;
    }
}

// Needs R.eSez1, which Aplikuj creates before the first split. The record starts blank, and
// position and height are set to undefined explicitly, so nothing of the previous record carries
// over.
void TZnToLineWork::AddWork(int32_t oid, int32_t idv, const TLPoint& xy, bool bezCisel) {
    TWorkSour& ws = *R.eSez1;
    ws.Wr = TWorkSourRec2{};
    ws.Wr.OID = oid;
    ws.Wr.Idv = idv;
    ws.Wr.XYL = xy;
    ws.Wr.XYpol = UndefLPoint;
    ws.Wr.Zpol = UndefCoordL;
    ws.Wr.exN.KK = {8, 0};
    ws.Wr.stat4 = bezCisel ? wsBezCisel : 0;
    ws.AddWr(false);
}

// The range includes both ends and is cut at the last vertex. Vertices whose GetVePID is not zero
// get no record.
void TZnToLineWork::TailWork(const TElemObj& tail, int32_t oid, int32_t from, int32_t to) {
    for (int32_t k = from; k <= to && k < tail.nVertex(); ++k)
        if (tail.GetVePID(k) == 0)
            AddWork(oid, k, tail.GetLXY(k), tail.BezCisel());
}

void TZnToLineWork::SplitAtVertex(TElemObj& line, const TPrusSortRec& hit) {
    std::unique_ptr<TElemObj> tail;
    if (!line.UnJoint(PrusVert(hit.e), tail))
        return;
    tail->SetBezCisel(line.BezCisel());
    // The records need the index of the stored tail, so they follow AddObj, and a result of zero
    // or less writes none.
    if (const int32_t n = R.AddObj(*tail); n > 0) {
        TailWork(*tail, n, 0, tail->nVertex() - 1);
        ++FSplits;
    }
}

// The work-point record of the new vertex carries the foot point.
void TZnToLineWork::SplitAtFoot(TElemObj& line, const TPrusSortRec& hit) {
    const int32_t v = PrusVert(hit.e);
    TDPoint foot = hit.e.Data.P[0];
    line.OrizniDP(foot);
    const TLPoint fl = R.TrObj->DP_LP(foot);
    // Uses the index that the foot gets by the insertion below. For a hit between vertices 2 and 3
    // of a line with vertices 0 to 4, the foot becomes vertex 3; the line keeps 0 to 3, and the
    // tail is the foot and the old vertices 3 and 4.
    AddWork(int32_t(line.ElInd), v + 1, fl, line.BezCisel());
    line.InsDPoint(foot, v + 1);
    std::unique_ptr<TElemObj> tail;
    if (!line.UnJoint(v + 1, tail))
        return;
    tail->SetBezCisel(line.BezCisel());
    const int32_t n = R.AddObj(*tail);
    if (n <= 0)
        return;
    ++FSplits;
    AddWork(n, 0, fl, tail->BezCisel());
    // The tail's end may be a foot made by an earlier split of this line, so it gets a record
    // under the tail's index too, unless its GetVePID is not zero.
    const int32_t last = tail->nVertex() - 1;
    TailWork(*tail, n, last, last);
}

// The hits in the store's order (line, vertex, distance); each line is split from its end towards its
// start, so that every hit still finds its vertices on the part that stays.
int32_t TZnToLineWork::Aplikuj() {
    FSplits = 0;
    if (ssm.empty())
        return 0;
    if (!R.eSez1)
        R.eSez1 = std::make_unique<TWorkSour>(&R, styMemory);
    const TSortComp comp = MethodComp(R, &TAbstractRepos::SortIDXX);
    std::stable_sort(ssm.begin(), ssm.end(),
                     [&comp](const TPrusSortRec& a, const TPrusSortRec& b) { return comp(&a, &b) < 0; });
    TElemObj& line = *R.St.ActObj;
    size_t end = ssm.size();
    while (end > 0) {
        size_t begin = end - 1;
        while (begin > 0 && ssm[begin - 1].e.Data.IDO4 == ssm[end - 1].e.Data.IDO4)
            --begin;
        if (R.ReadElInd(int32_t(ssm[begin].e.Data.IDO4), line) && !line.ElDelete()) {
            const TPrusSortRec* last = nullptr;
            // Take hits at distances 2 and 7 on segment 1. The cut at 7 leaves segment 1 running
            // to the new foot, where distance 2 is still found; cutting at 2 first would move the
            // other hit onto the tail.
            for (size_t k = end; k-- > begin;) {
                const TPrusSortRec& hit = ssm[k];
                if (last && comp(last, &hit) == 0)
                    continue; // the same symbol found twice
                last = &hit;
                if (PrusKind(hit.e) == pkNaVrcholu)
                    SplitAtVertex(line, hit);
                else
                    SplitAtFoot(line, hit);
            }
            // The shortened line is posted once, after all its cuts, while each tail was added on
            // its own.
            line.Post();
        }
        end = begin;
    }
    return FSplits;
}

std::vector<std::pair<std::string, uint16_t>> ZnackyVykresu(TAbstractRepos& r) {
    std::vector<std::pair<std::string, uint16_t>> items;
    if (!r.LFeaM)
        return items;
    std::vector<bool> seen;
    TRepStatRec& c = r.x_St;
    TLvl_Set levels;
    levels.set();
    r.StartObjInKatTyp(NoLimits(), true, c, ElemTypes({SymbolType, NewSymbolType}), levels);
    while (r.NextObjektRO(c)) {
        const TElemObj& el = *c.ActObj;
        const uint16_t idf = el.eh().IDF;
        if (Skipped(el) || (idf < seen.size() && seen[idf]))
            continue;
        // The set grows to the highest number met: feature 7 makes it eight entries long.
        if (idf >= seen.size())
            seen.resize(size_t(idf) + 1);
        // Marked before the lookup, so a feature that GetFeat does not find is looked up once and
        // not listed.
        seen[idf] = true;
        TFeatureRec f;
        if (r.LFeaM->GetFeat(idf, f))
            items.emplace_back(AnsiToUtf8(f.Name.Str()) + " - " + AnsiToUtf8(f.Hint.Str()), idf);
    }
    std::sort(items.begin(), items.end());
    return items;
}

// The window

TFZnToLine::TFZnToLine() {
    setObjectName("FZnToLine");
    setWindowTitle(QString::fromUtf8("Značka do spojnic"));
    auto* layout = new QVBoxLayout(this);
    List = new QListWidget(this);
    List->setObjectName("LbZnacky");
    List->setToolTip("Vyberte značky");
    List->setContextMenuPolicy(Qt::CustomContextMenu);
    layout->addWidget(List);
    auto* buttons = new QHBoxLayout;
    BtnCnb = new QPushButton(QString::fromUtf8("ČNB"), this);
    BtnCnb->setToolTip(QString::fromUtf8("Číslo nového bodu"));
    BtnOK = new QPushButton("OK", this);
    BtnOK->setEnabled(false);
    buttons->addWidget(BtnCnb);
    buttons->addStretch();
    buttons->addWidget(BtnOK);
    layout->addLayout(buttons);
    FReceiver = MessageBus().Register([this](platform::TMessage& m) {
        if (m.Msg == GDM_ZNTOLINERUN)
            Run();
    });
    connect(List, &QListWidget::itemChanged, this, [this] { UpdateOk(); });
    connect(BtnOK, &QPushButton::clicked, this, [this] { OkClick(); });
    connect(BtnCnb, &QPushButton::clicked, this, [this] {
        if (FGDS && NovyCisloBodu(FGDS, BtnCnb->mapToGlobal(QPoint(0, BtnCnb->height()))))
            raise();
    });
    connect(List, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        QMenu menu(this);
        QAction* all = menu.addAction(QString::fromUtf8("+ vše"));
        QAction* none = menu.addAction(QString::fromUtf8("- vše"));
        // No action comes back when the menu is dismissed, and the ticks then stay as they were.
        if (QAction* a = ExecMenu(menu, List->viewport()->mapToGlobal(at)))
            CheckAll(a == all);
        (void)none;
    });
    if (const std::string ini = IniFileName(); !ini.empty()) {
        const platform::TMemIniFile f(ini);
        TQtPlacementTarget target(this);
        ReadFormPlacement(target, f, ZnToLineStorage, {fpLocation});
    }
}

TFZnToLine::~TFZnToLine() {
    // The registered handler holds this, so it must go before the window does.
    MessageBus().Unregister(FReceiver);
}

void TFZnToLine::SetGDS(TGdsPoly* drawing) {
    FGDS = drawing;
    TAbstractRepos* r = drawing ? drawing->Repos() : nullptr;
    if (!r)
        return;
    drawing->Cancel();
    Work = std::make_unique<TZnToLineWork>(*r);
    ee = r->LFeaM ? r->LFeaM->CreateFBits() : std::make_unique<TEBits>();
}

// The lines through the object selection, then the symbols through the check list; false when either
// is empty or cancelled.
bool TFZnToLine::Prepare() {
    TAbstractRepos* r = FGDS ? FGDS->Repos() : nullptr;
    if (!r || !r->LFeaM || !Work)
        return false;
    if (const std::unique_ptr<TEBits> all = r->LFeaM->CreateFBits()) {
        for (int32_t i = 0; i < all->Size(); ++i)
            all->SetBit(i, true);
        r->ClearStatF(0xFF00, all.get());
    }
    TDefTopoRec& topo = FGDS->Topo0();
    if (!topo.EBits)
        r->StartTopoF(topo, TEBits{}); // the store makes the selection's set

    TFeatChooserAnswer answer;
    const auto& choose = ReposPorts().VybFeat;
    // An unset chooser, a cancelled one and an empty choice all end here, before the list is
    // touched.
    if (!choose || !choose(*r->LFeaM, topo, answer) || !topo.EBits || !AnyBit(*topo.EBits))
        return false;
    // Copied, because StartTopoF receives topo itself and would otherwise get a set that lives
    // inside it.
    const TEBits lines = *topo.EBits;
    r->StartTopoF(topo, lines);
    List->clear();
    for (const auto& [text, idf] : ZnackyVykresu(*r)) {
        auto* it = new QListWidgetItem(QString::fromStdString(text), List);
        it->setData(Qt::UserRole, uint(idf));
        it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
        it->setCheckState(Qt::Unchecked);
    }
    UpdateOk();
    return List->count() > 0;
}

bool TFZnToLine::ShowModal() {
    if (!Prepare())
        return false;
    return ExecDialog(*this) == QDialog::Accepted;
}

void TFZnToLine::UpdateOk() {
    bool any = false;
    for (int i = 0; i < List->count() && !any; ++i)
        any = List->item(i)->checkState() == Qt::Checked;
    BtnOK->setEnabled(any);
}

void TFZnToLine::CheckAll(bool on) {
    // Without the block each changed tick would run UpdateOk over the list; the button is
    // therefore set by hand below.
    const QSignalBlocker block(List);
    for (int i = 0; i < List->count(); ++i)
        List->item(i)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    BtnOK->setEnabled(on && List->count() > 0);
}

void TFZnToLine::OkClick() {
    if (!ee)
        return;
    for (int i = 0; i < List->count(); ++i)
        if (List->item(i)->checkState() == Qt::Checked)
            ee->SetBit(int32_t(List->item(i)->data(Qt::UserRole).toUInt()), true);
    // Posted, not called, so the click is finished before the long run begins.
    MessageBus().Post(FReceiver, GDM_ZNTOLINERUN);
}

void TFZnToLine::Run() {
    TAbstractRepos* r = FGDS ? FGDS->Repos() : nullptr;
    if (!r || !Work || !ee)
        return;
    // The run pumps events, so the disabled button keeps a second OK out meanwhile. It stays
    // disabled afterwards until the ticks are changed.
    BtnOK->setEnabled(false);
    tarvo::SetRoundType(r->RoundType());
    QElapsedTimer clock;
    clock.start();
    setWindowTitle("Indexuji...");
    Work->Indexuj(FGDS->Topo0());
    // restart gives the milliseconds so far and begins anew, so the two times do not overlap: 1500
    // and then 400 show as 1.5+0.4s.
    const double indexing = clock.restart() / 1000.0;
    setWindowTitle("Pracuji...");
    Work->Hledej(*ee, [this](int32_t visited, int32_t total) {
        setWindowTitle(QString::fromStdString(platform::Format("Test spojnic ...%d/%d", {visited, total})));
        platform::PumpEvents();
    });
    Splits = Work->Aplikuj();
    const double working = clock.elapsed() / 1000.0;
    setWindowTitle(QString::fromStdString(
        platform::Format("Značky do spojnic %d (%0.1f+%0.1fs)", {Splits, indexing, working})));
    if (Splits > 0 && FGDS->BRO())
        MessageBus().Post(MessageBus().MainWindow(), GDM_REDRAWALL);
}

void TFZnToLine::closeEvent(QCloseEvent* e) {
    if (const std::string ini = IniFileName(); !ini.empty()) {
        // Loaded afresh, so that writing it back keeps the other sections as they now stand in the
        // file.
        platform::TMemIniFile f(ini);
        TQtPlacementTarget target(this);
        WriteFormPlacement(target, f, ZnToLineStorage);
        f.UpdateFile();
    }
    if (MessageBus().MainWindow() != 0)
        TChybyKrok::NicNaMape();
    QDialog::closeEvent(e);
}

} // namespace tarvo
