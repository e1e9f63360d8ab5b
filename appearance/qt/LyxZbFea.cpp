/*
 * Lets the user pick a point-symbol feature from four lists, draws its symbol in a small preview
 * and tells the attached tool. SetFeaM fills the pages from a catalogue. A choice then comes
 * either from the user through ListClick or from a caller through SetToIDF; both set symbtyp and
 * ActIDF and end in SetActFeat, which updates the catalogue, the store, the title, the preview and
 * the tool in that order. The preview has its own broker and view, whose source reads the window's
 * SymPar when it is drawn.
 */
#include "appearance/qt/LyxZbFea.h"

#include "appearance/qt/MapKeys.h" // ForwardMapWheel
#include "display/DGBroker.h" // GDM_SYMFEATCHANGE
#include "display/DGBroker_View.h"
#include "display/DgPreviewSource.h"
#include "foundation/DSysUtil_Palette.h" // PaletteCtx
#include "foundation/SIGLIB_CodePage.h"  // AnsiToUtf8
#include "foundation/qt/QtForms.h"
#include "foundation/qt/QtMarkedRow.h"
#include "foundation/qt/QtViewControl.h"
#include "platform/Messages.h"
#include "store/DWorkObj_ActFeat.h"
#include "store/DWorkObj_Repos.h"
#include "store/FeatQyd.h"
#include "tools/VlozXXX_.h"
#include "workdrawing/DWorkGds.h"        // WorkGdsCtx
#include "workdrawing/DWorkGds_Znacky.h" // JmenoZnackyDleKodu

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>

namespace tarvo {

namespace {

constexpr const char* ZbFeaStorage = "LyxFeat_KM";
constexpr int PreviewSize = 96; // pixels

// The pages' group codes of point features, in page order.
const std::vector<uint8_t> SkupinyStranek[4] = {{6, 7, 8, 9, 28}, {4, 5, 10}, {21}, {22}};

// The preview's drawing source: no elements, only the window's symbol drawn when the view is drawn.
class TMalujZnb_X : public TGDPreviewSource {
public:
    // Keeps a pointer, not a copy: a change of SymPar shows at the next redraw, and SymPar must
    // outlive this source. The palette is copied once, so later changes of MapColorsSaved do not
    // reach the preview.
    explicit TMalujZnb_X(const TGdsSymRec* sym) : TGDPreviewSource("ZNBX"), FSym(sym) {
        const TColorTable256& palette = PaletteCtx().MapColorsSaved;
        std::copy(palette.begin(), palette.end(), FMapColor.begin());
        SetSourceName("ZNBX");
    }
    // Serves as the drawing hook: the symbol is drawn here as a side effect, and the null result
    // says that there are no elements to go through.
    TEntita* GetFirstElemPrim() override {
        TGDView* v = CurrentView;
        TGdsResFont* lib = GdsFontLib();
        if (v)
            v->SetMapColor(&FMapColor);
        // With no view, no symbol font or font number 0 nothing is drawn and the preview stays
        // empty.
        if (v && lib && FSym && FSym->S.fn != 0) {
            lib->DrawZn(this, *FSym);
            FlushCash();
        }
        return nullptr;
    }

private:
    const TGdsSymRec* FSym;
    TColorTable256 FMapColor{};
};

} // namespace

TFLyxFeaZb::TFLyxFeaZb(QWidget* parent)
    : QWidget(parent, Qt::Tool), Pages(new QTabWidget(this)), PanOK(new QWidget(this)),
      BtnOK(new QPushButton("OK", PanOK)), BtnCancel(new QPushButton("Cancel", PanOK)),
      Nahled(new TQtViewControl(this)) {
    setObjectName("FLyxFeaZb");
    setWindowTitle(QString::fromUtf8("Značky"));
    const char* const captions[4] = {"&Kultury ", "&Zn KN", "&Bodové", "&Liniové"};
    const char* const names[4] = {"VlbKult", "VlbZnb", "VlbDal", "VlbLin"};
    for (size_t k = 0; k < 4; ++k) {
        Vlb[k] = new QListWidget;
        Vlb[k]->setObjectName(names[k]);
        Vlb[k]->setItemDelegate(new TMarkedRowDelegate(2, 20, true, Vlb[k])); // the name 20 pixels in
        // Keys arrive at the list itself but the wheel at its viewport, so the filter is needed on
        // both.
        Vlb[k]->installEventFilter(this);
        Vlb[k]->viewport()->installEventFilter(this);
        Pages->addTab(Vlb[k], QString::fromUtf8(captions[k]));
        // The current row is the choice, by the mouse and by the keys alike.
        connect(Vlb[k], &QListWidget::currentRowChanged, this, [this, k] {
            // Only the page in front may choose; a row that changes on a hidden page must not
            // replace the active feature.
            if (Pages->currentIndex() == int(k))
                ListClick(int32_t(k));
        });
    }
    connect(Pages, &QTabWidget::currentChanged, this, [this](int page) { ListClick(page); });
    Nahled->setObjectName("Nahled");
    Nahled->setFixedSize(PreviewSize, PreviewSize);
    auto* ok = new QHBoxLayout(PanOK);
    ok->setContentsMargins(0, 0, 0, 0);
    ok->addWidget(BtnOK);
    ok->addWidget(BtnCancel);
    PanOK->setVisible(false);
    connect(BtnOK, &QPushButton::clicked, this, [this] {
        // Set before Hide, because Hide calls OnHide and a handler there can read the answer.
        // Cancel leaves the false that showEvent set.
        JeOK = true;
        Hide();
    });
    connect(BtnCancel, &QPushButton::clicked, this, [this] { Hide(); });
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(Pages, 1);
    box->addWidget(Nahled, 0, Qt::AlignHCenter);
    box->addWidget(PanOK);
    resize(220, 380);
    // The preview: a broker of its own on black, a view over the box at a fixed scale, the empty source.
    XGDB = std::make_unique<TGDBroker>();
    TGDSource* zdroj = XGDB->InsertComponent(CreateDS<TMalujZnb_X>(XGDB.get(), &SymPar));
    zdroj->DataLim = {-0.5, -0.5, 0.5, 0.5};
    // Installed before the view exists and still there after it is freed, hence the test of XGDV.
    Nahled->FrontImage = [this]() -> const platform::TBitmap* { return XGDV ? XGDV->WinBMP.get() : nullptr; };
    XGDV = std::make_unique<TGDView>(Nahled);
    XGDV->SetCerneOkno(true);
    XGDV->ForceScale = true;
    XGDV->ViewName = "ZNBX";
    XGDB->AddGDV(XGDV.get());
    ResetSymbol();
    // Read after the resize above, so a stored placement wins over the default 220 by 380.
    ReadWindowPlacement(*this, ZbFeaStorage, {});
}

TFLyxFeaZb::~TFLyxFeaZb() {
    // The order matters: the control is told first, then the view goes, then the broker with the
    // source that points to SymPar, all while the members are still alive.
    Nahled->RaiseDestroy();
    FreeGdv(std::move(XGDV)); // a paint that runs keeps the view until it returns
    XGDB.reset();             // frees the preview source
}

void TFLyxFeaZb::Show() {
    show();
    raise();
}

void TFLyxFeaZb::Hide() {
    // A second Hide on a hidden window does not write the placement again, but OnHide is still
    // called.
    if (isVisible())
        WriteWindowPlacement(*this, ZbFeaStorage);
    hide();
    if (OnHide)
        OnHide();
}

// The title bar's close hides the window as Hide does, its placement kept.
void TFLyxFeaZb::closeEvent(QCloseEvent* event) {
    // Ignoring the event keeps Qt from closing the window itself; Hide does the work and calls
    // OnHide.
    event->ignore();
    Hide();
}

void TFLyxFeaZb::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Each showing starts without an answer, so an OK from an earlier use does not count.
    JeOK = false;
    XGDB->ClearRedrawBlocked();
    XGDB->CanAcceptEvent = 1;
    XGDB->Status = StatIdle;
    XGDV->FITALL();
    // Must follow FITALL, so that the fixed scale replaces the one that the fitting gave.
    XGDV->SetScale(0.01);
    Prekresli();
}

void TFLyxFeaZb::ResetSymbol() {
    SymPar = TGdsSymRec{};
    SymPar.S.fn = uint16_t(WorkGdsCtx().FnZnan);
    SymPar.S.mx = SymPar.S.my = 1.0;
    SymPar.S.dhdr.PenC = 15;
    SymPar.S.dhdr.BruS = 1;
    // aSypar is what the tool gets and SymPar what the preview draws; both start from the same
    // values, and symbtyp is back at its default.
    aSypar = SymPar.S;
}

void TFLyxFeaZb::SetFeaM(TFeatureQYD* feaM) {
    // The same catalogue with a feature chosen only repeats that choice, so the page and row are
    // not thrown back to the start.
    if (feaM == FeaM && feaM && ActIDF != 0) {
        SetToIDF(ActIDF);
        return;
    }
    if (feaM != FeaM) {
        // Another catalogue's feature numbers say nothing of this one.
        FeaM = feaM;
        ActIDF = 0;
        aSypar.symbtyp = 0;
        // Emptied before the list widgets: a row signal from their clear() then reaches ListClick
        // with no features and chooses nothing.
        for (TSeznam& s : Seznamy)
            s.clear();
        if (!feaM) {
            for (QListWidget* l : Vlb)
                l->clear();
            return;
        }
        ResetSymbol();
        Seznamy = ZbFeaPages(*feaM);
        for (size_t k = 0; k < 4; ++k) {
            // Filling a list and setting its row would emit currentRowChanged and tell the tool of
            // choices nobody made.
            const QSignalBlocker quiet(Vlb[k]);
            Vlb[k]->clear();
            for (const auto& [jmeno, idf] : Seznamy[k])
                Vlb[k]->addItem(QString::fromStdString(jmeno));
            // Each filled page gets a current row now, so that a later change of page has a
            // feature to choose.
            if (Vlb[k]->count() > 0)
                Vlb[k]->setCurrentRow(0);
        }
    }
    {
        // currentChanged comes only when the index really changes. Blocking it and calling
        // ListClick directly gives one choice in both cases; if the first page is empty, ActIDF
        // stays 0.
        const QSignalBlocker quiet(Pages);
        Pages->setCurrentIndex(0);
    }
    ListClick(0);
}

void TFLyxFeaZb::ForgetFeaM(const TFeatureQYD* feaM) {
    if (feaM && feaM == FeaM)
        SetFeaM(nullptr);
}

int32_t TFLyxFeaZb::SetToIDF(uint16_t idf) {
    // Cleared before the search, so an unknown number leaves symbtyp at 0 while ActIDF and the
    // selected row keep their values.
    aSypar.symbtyp = 0;
    if (!FeaM)
        return -1;
    // Page 1 is searched first and would win if a number stood on more than one page.
    for (const int32_t page : {1, 0, 2, 3}) {
        const TSeznam& s = Seznamy[size_t(page)];
        const auto it = std::find_if(s.begin(), s.end(), [idf](const auto& e) { return e.second == idf; });
        if (it == s.end())
            continue;
        const int row = int(it - s.begin());
        {
            // Both signals are held back because ListClick would choose the feature too;
            // SetActFeat below does it once.
            const QSignalBlocker quietPages(Pages), quietList(Vlb[size_t(page)]);
            Pages->setCurrentIndex(page);
            Vlb[size_t(page)]->setCurrentRow(row);
        }
        aSypar.symbtyp = uint8_t(page + 1);
        ActIDF = idf;
        SetActFeat(false);
        // Row 7 of page 2 gives symbtyp 3 and the result 30007. Page and row can be told apart
        // only while the row is below 10000.
        return (page + 1) * 10000 + row;
    }
    return -1;
}

void TFLyxFeaZb::ListClick(int32_t page) {
    // QTabWidget reports -1 when it has no current page.
    if (page < 0 || page > 3)
        return;
    // The widget's row is used as an index into Seznamy, so the two must be filled in the same
    // order and stay that way.
    const TSeznam& s = Seznamy[size_t(page)];
    const int row = Vlb[size_t(page)]->currentRow();
    // An empty page chooses nothing.
    if (row < 0 || row >= int(s.size()))
        return;
    aSypar.symbtyp = uint8_t(page + 1);
    ActIDF = s[size_t(row)].second;
    SetActFeat(true);
    // The cadastral symbols' tool redraws its panel from what 1247 posted.
    if (page == 1)
        platform::MessageBus().processPendingMessages();
}

// The flag is ignored, so choices by the user and by a caller act alike. A missing catalogue,
// number 0 or a number unknown to the catalogue changes nothing and sends no message.
void TFLyxFeaZb::SetActFeat(bool) {
    TFeatureRec f;
    if (!FeaM || ActIDF == 0 || !FeaM->GetFeat(ActIDF, f))
        return;
    FeaM->SetIDF(ActIDF);
    // The tool's store places its symbols in the active feature.
    if (TAbstractRepos* r = EditForm ? EditForm->FObj : nullptr; r && r->ActFeat)
        r->ActFeat->SetActFea(f);
    setWindowTitle(QString::fromStdString(AnsiToUtf8(f.Hint.Str())));
    aSypar.fn = uint16_t(WorkGdsCtx().FnZnan);
    aSypar.symb = f.MskT.w1();
    // The feature named "1.09M" is drawn at two thirds of the size, the others at full size.
    aSypar.mx = aSypar.my = f.Name.Str() == "1.09M" ? 2.0 / 3.0 : 1.0;
    aSypar.dhdr = f.dh;
    // From here the two records differ: SymPar gets the symbol's index in the font for drawing,
    // while aSypar keeps the catalogue's code, which is what the tool receives.
    SymPar.S = aSypar;
    // The symbol's place in the map-symbol font by its name; symbol 0 where either is not found.
    const TZnackaJmeno jm = JmenoZnackyDleKodu(aSypar.fn, aSypar.symb, 0, 1);
    TGdsResFont* lib = GdsFontLib();
    const int32_t index = lib && !jm.Name.empty() ? lib->IndexOfMpSymb(aSypar.fn, jm.Name) : -1;
    // Without the test, the -1 of a failed lookup would turn into 65535 in the 16-bit field.
    SymPar.S.symb = uint16_t(index > 0 ? index : 0);
    Prekresli();
    if (EditForm)
        platform::MessageBus().Send(EditForm->Receiver(), GDM_SYMFEATCHANGE, 0, aSypar);
}

void TFLyxFeaZb::Prekresli() {
    // Redraws asked for while hidden are dropped; showEvent makes up for them with a call of its
    // own.
    if (!isVisible())
        return;
    XGDB->ReDraw();
    XGDB->CyclicReDraw();
}

void TFLyxFeaZb::keyPressEvent(QKeyEvent* event) {
    if (!HelpKey(*event, HelpContext()))
        QWidget::keyPressEvent(event);
}

bool TFLyxFeaZb::eventFilter(QObject* watched, QEvent* event) {
    for (size_t k = 0; k < 4; ++k) {
        if (event->type() == QEvent::KeyPress && watched == Vlb[k] &&
            static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1) {
            // F1 pressed in a list goes to the window's handler, so help works wherever the focus
            // is.
            keyPressEvent(static_cast<QKeyEvent*>(event));
            return true;
        }
        if (event->type() == QEvent::Wheel && watched == Vlb[k]->viewport()) {
            // The wheel scrolls and zooms the map, not the list.
            ForwardMapWheel(*static_cast<QWheelEvent*>(event));
            return true;
        }
        if (event->type() == QEvent::KeyPress && watched == Vlb[k]) {
            // A typed character moves to the first row not less than it.
            const QString t = static_cast<QKeyEvent*>(event)->text();
            // Arrows and other keys without printable text match no later test either, so they
            // reach the base class and the list handles them.
            if (t.isEmpty() || !t[0].isPrint())
                continue;
            const TSeznam& s = Seznamy[k];
            // The search needs the list in ByFeatureName order. The number 0 makes the key a pair
            // like the entries.
            const auto it =
                std::lower_bound(s.begin(), s.end(), std::pair{t.toStdString(), uint16_t(0)}, ByFeatureName);
            // The signal is not blocked here, so moving the row also chooses the feature. If all
            // names are less than the text, the row stays, yet the key is still consumed.
            if (it != s.end())
                Vlb[k]->setCurrentRow(int(it - s.begin()));
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Goes once through the catalogue and puts each point feature on the page whose group codes
// contain its mu1; other types and codes are left out. The codes do not overlap between pages, so
// one record lands on one page at most.
std::array<TFeaNames, 4> ZbFeaPages(const TFeatureQYD& feaM) {
    std::array<TFeaNames, 4> pages;
    for (const TFeatureRec& f : feaM.Features())
        for (size_t k = 0; k < 4; ++k)
            if (f.Typ == Fea_Point &&
                std::find(SkupinyStranek[k].begin(), SkupinyStranek[k].end(), f.mu1) != SkupinyStranek[k].end())
                pages[k].emplace_back(AnsiToUtf8(f.Name.Str()), f.IDF);
    // Names are already in UTF-8 here, so the comparison and the sorting below work on the text
    // that the lists show.
    std::erase_if(pages[0], [](const auto& e) { return e.first == "4.04 SPI" || e.first == "4.05 SPI"; });
    for (TFeaNames& p : pages)
        SortByName(p);
    return pages;
}

std::unique_ptr<TShellWindow> CreateLyxFeaZb() {
    return std::make_unique<TFLyxFeaZb>();
}

} // namespace tarvo
