/*
 * Shows the differences between two drawings in a tool window and lets the user save them or step
 * through them on the map. The base class holds the two drawings, the labels and the list; the
 * derived one runs the comparison through FPorov and marks the chosen row with a temporary
 * element. SetVyk comes first, then Napln, which picks the drawings up through Vykresy, then
 * NeniVeDruhem; Show needs Vykresy done for its labels. Closing drops the marker and the drawing
 * pointers.
 */
#include "areas/qt/PorovQYD.h"

#include "display/ChybyKrok.h"
#include "display/DgContext.h"         // Disp
#include "display/GdsPm.h"             // TGDSpom
#include "foundation/DSysUtil_Files.h" // QydFileExt
#include "foundation/DSysUtil_Select.h"
#include "platform/Format.h"
#include "platform/Messages.h"
#include "shell/ShellContext.h" // ShellWindows
#include "shell/ShellDialogs.h"
#include "store/DWorkObj_Repos.h"
#include "workdrawing/DWorkGds.h"

#include <QCloseEvent>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cctype>
#include <utility>

namespace tarvo {

namespace {

constexpr uint8_t BarvaCasti = 13;

} // namespace

TFPorovOkno::TFPorovOkno(TWinClass trida, const char* jmeno, const char* titulek, std::string predponaA,
                         std::string predponaB)
    : QWidget(nullptr, Qt::Tool), FTrida(trida), FPredponaA(std::move(predponaA)),
      FPredponaB(std::move(predponaB)) {
    setObjectName(jmeno);
    setWindowTitle(QString::fromUtf8(titulek));
    auto* lay = new QVBoxLayout(this);
    Label1 = new QLabel(this);
    Label2 = new QLabel(this);
    Label3 = new QLabel(this);
    ListBox1 = new QListWidget(this);
    ListBox1->setUniformItemSizes(true);
    lay->addWidget(Label1);
    lay->addWidget(Label2);
    lay->addWidget(ListBox1);
    lay->addWidget(Label3);
    connect(ListBox1, &QListWidget::currentRowChanged, this, [this](int row) { Vyber(row); });
}

void TFPorovOkno::ReleaseGds(TGdsPoly* drawing) {
    // Once closed the window holds null pointers, which a null argument would match; the first
    // test prevents that.
    if (drawing && (drawing == Vyk0 || drawing == Vyk1))
        close();
}

void TFPorovOkno::SetVyk(TGdsPoly* vyk0, TGdsPoly* vyk1) {
    Vyk0 = vyk0;
    Vyk1 = vyk1;
}

void TFPorovOkno::Show() {
    Label1->setText(QString::fromStdString(FPredponaA + (VykA ? VykA->SourceName() : std::string())));
    Label2->setText(QString::fromStdString(FPredponaB + (VykB ? VykB->SourceName() : std::string())));
    show();
    raise();
}

bool TFPorovOkno::Vykresy() {
    // The order is swapped: the drawing labelled first is Vyk1, the second Vyk0. Both are assigned
    // even when the answer is false.
    VykA = Vyk1;
    VykB = Vyk0;
    return VykA && VykB && VykA->Repos() && VykB->Repos();
}

void TFPorovOkno::Seznam(const std::vector<std::string>& radky, const std::string& popis) {
    ListBox1->setUpdatesEnabled(false);
    ListBox1->clear();
    for (const std::string& r : radky)
        ListBox1->addItem(QString::fromStdString(r));
    ListBox1->setUpdatesEnabled(true);
    Label3->setText(QString::fromStdString(popis));
}

void TFPorovOkno::closeEvent(QCloseEvent* e) {
    QWidget::closeEvent(e);
    // Cleared so that code resuming after a dialog, as in UlozChybejici, sees the drawings are
    // gone. FreeWindow comes last because nothing of the window may be relied on after it.
    Vyk0 = Vyk1 = VykA = VykB = nullptr;
    ShellWindows().FreeWindow(FTrida);
}

TFPorovQYD::TFPorovQYD() : TFPorovOkno(TWinClass::TFPorovQYD, "FPorovQYD", "Porovnání výkresů", "1:", "2:") {}

TFPorovQYD::~TFPorovQYD() {
    // Covers a window destroyed without being closed; after a normal close PomEl is already null
    // and nothing happens.
    SmazPomEl();
}

void TFPorovQYD::Napln() {
    if (Vykresy())
        FPorov.Napln(*VykA->Repos(), VykA->SourceName(), *VykB->Repos(), VykB->SourceName());
}

void TFPorovQYD::NeniVeDruhem() {
    FPorov.NeniVeDruhem();
    std::vector<std::string> radky;
    // Rows follow the order of Chybejici, since Vyber uses the row as its index. Element 12 with
    // vertex 3 reads "12/3".
    for (const TRozlozRec& r : FPorov.Chybejici())
        radky.push_back(platform::Format("%d/%d", {r.ElInd, r.iVert}));
    Seznam(radky, FPorov.Popis());
    if (!FPorov.Chybejici().empty())
        UlozChybejici();
}

void TFPorovQYD::UlozChybejici() {
    if (!VykA || !VykB)
        return;
    // The extension of drawing 1's version, which the saved drawing takes whatever the name's.
    const std::string ext = QydFileExt(FPorov.ssVkdA);
    std::string mala = ext;
    // The unsigned char matters: std::tolower is undefined for a negative char other than EOF.
    std::transform(mala.begin(), mala.end(), mala.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    TFileDialogSpec spec;
    spec.Title = "T";
    spec.Filter = "výstupní QYD (*" + mala + " *" + ext + ")";
    // Drops the leading dot, so an extension of ".QYD" would give "qyd" here, while the filter
    // above offers both spellings.
    spec.DefaultExt = mala.substr(1);
    spec.FileName = JmenoSPriponou(VykB->SourceName(), "_dif");
    const std::optional<std::string> file = ShellDialogs().SaveFileName(spec);
    // The drawing may have gone while the dialog was open; a failed save leaves the list as it is.
    if (!file || !VykA || !VykA->Repos())
        return;
    try {
        FPorov.UlozChybejici(*VykA, *file);
    } catch (const std::exception& e) {
        ShellDialogs().ShowError(e.what());
    }
}

void TFPorovQYD::SmazPomEl() {
    if (TGDSpom* spom = Disp().SpomGlob; spom && PomEl)
        spom->DelElem_(PomEl);
    // Cleared even when there is no SpomGlob to delete from, so a stale element is not used later
    // and repeated calls do no harm.
    PomEl = nullptr;
}

void TFPorovQYD::Vyber(int32_t i) {
    // Also catches the -1 that arrives when the list is cleared or loses its current row.
    if (!VykA || !VykA->Repos() || i < 0 || i >= int32_t(FPorov.Chybejici().size()))
        return;
    const TRozlozRec& r = FPorov.Chybejici()[size_t(i)];
    const TDataTransfObj& tr = *VykA->Repos()->TrObj;
    TObjSelect selo;
    selo.Source = VykA->GdsHandle();
    selo.Data.IDO4 = r.ElInd;
    selo.Data.P[0] = tr.LP_DP(r.A);
    selo.Data.P[1] = tr.LP_DP(r.Apol);
    selo.Data.KK = {8, 0};
    // The old marker must go before PomEl is overwritten, or it could no longer be deleted.
    SmazPomEl();
    if (TGDSpom* spom = Disp().SpomGlob) {
        const TDPoint a = tr.LP_DP(r.A), b = tr.LP_DP(r.B), c = tr.LP_DP(r.C);
        // For a circle given by its centre, B.X holds the radius and B is no point. The other
        // curves need three points; whatever is left is drawn as a line from A to B.
        if (r.Geo == GeoCircleCentre)
            PomEl = spom->AddCircle(a, tr.ToDouble(r.B.X), BarvaCasti, 0, 0);
        else if (r.nBod == 3 && r.Geo == GeoArc)
            PomEl = spom->AddArc3B(a, b, c, BarvaCasti, 0, 0);
        else if (r.nBod == 3 && r.Geo == GeoCircle3)
            PomEl = spom->AddCirc3B(a, b, c, BarvaCasti, 0, 0);
        else
            PomEl = spom->AddLine(a, b, BarvaCasti, 2, 0);
    }
    TChybyKrok::UkazNaMape(selo);
}

void TFPorovQYD::closeEvent(QCloseEvent* e) {
    // Before the base class, whose closeEvent gives the window up through FreeWindow.
    SmazPomEl();
    TFPorovOkno::closeEvent(e);
}

} // namespace tarvo
