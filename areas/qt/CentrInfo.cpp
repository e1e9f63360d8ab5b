/*
 * Shows a drawing's centroid index as a list, with boxes that move the list to a wanted number and
 * a click that shows the centroid on the map. SetOwn builds the index, fills the list and starts
 * the chain KuClick, TypClick, Pozice, in which each box resets those that depend on it. Pozice
 * only moves the list's current row; the map is reached through Ukaz alone. Each window enters
 * itself in Okna, through which the message receiver refreshes the open lists after a change of
 * centroids.
 */
#include "areas/qt/CentrInfo.h"
#include "areas/qt/TestPacCisel.h" // TFTestPacCisel
#include "display/ChybyKrok.h"

#include "areas/CentrInfo.h"
#include "areas/qt/CentrIndexModel.h"
#include "foundation/DSysUtil_Select.h" // TObjSelect
#include "foundation/DSysUtil_Text.h"   // TrimA
#include "foundation/qt/QtForms.h"      // ReadWindowPlacement, WriteWindowPlacement
#include "shell/ShellContext.h"         // ShellWindows
#include "store/DWorkObj.h"
#include "store/DWorkObj_CentrIdx.h"
#include "store/DWorkObj_Repos.h"
#include "workdrawing/DWorkGds.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QLabel>
#include <QListView>
#include <QSpinBox>

#include <algorithm>
#include <vector>

namespace tarvo {

namespace {

constexpr uint32_t GDM_CENTRCHANGED = 1374;
constexpr const char* CentrInfoStorage = "CentrInfo\\";
const QColor Nebeska(0xA6, 0xCA, 0xF0); // sky blue
const QColor Vfk(0xFF, 0x66, 0xFF);

} // namespace

namespace {
// The live centroid lists, each drawing's.
std::vector<TFCentrInfo*>& Okna() {
    static std::vector<TFCentrInfo*> okna;
    return okna;
}
} // namespace

TFCentrInfo::TFCentrInfo() : QWidget(nullptr, Qt::Tool) {
    setObjectName("FCentrInfo");
    const QFont pevny = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    auto* lay = new QGridLayout(this);
    CBxKU = new QComboBox(this);
    CBxKU->setObjectName("CBxKU");
    CBxTyp = new QComboBox(this);
    CBxTyp->setObjectName("CBxTyp");
    CBxSK = new QComboBox(this);
    CBxSK->setObjectName("CBxSK");
    edPC = new QSpinBox(this);
    edPC->setObjectName("edPC");
    edPC->setRange(1, 99999);
    lay->addWidget(CBxKU, 0, 0);
    lay->addWidget(CBxTyp, 0, 1);
    lay->addWidget(CBxSK, 0, 2);
    lay->addWidget(edPC, 0, 3);
    Hlavicka = new QLabel(QString::fromUtf8("Katuze  Typ SK  Číslo       ElInd   PAR-ID"), this);
    Hlavicka->setFont(pevny);
    lay->addWidget(Hlavicka, 1, 0, 1, 4);
    ListBox1 = new QListView(this);
    ListBox1->setObjectName("ListBox1");
    ListBox1->setFont(pevny);
    // Lets the view measure one row and use its height for the rest, which matters with a long
    // index.
    ListBox1->setUniformItemSizes(true);
    QPalette p = ListBox1->palette();
    p.setColor(QPalette::Highlight, Nebeska);
    p.setColor(QPalette::HighlightedText, Qt::black);
    ListBox1->setPalette(p);
    // Records flagged cf_Vfk get the Vfk background and those flagged cf_BezDb grey text; a record
    // with both gets both. The empty value leaves the view's own colour.
    FModel = new TCentrIndexModel(
        CentrInfoRadek,
        [](const TCentrIndex2& c, int role) -> QVariant {
            if (role == Qt::BackgroundRole && (c.ccN.Cflag4 & cf_Vfk))
                return Vfk;
            if (role == Qt::ForegroundRole && (c.ccN.Cflag4 & cf_BezDb))
                return QColor(Qt::gray);
            return {};
        },
        this);
    ListBox1->setModel(FModel);
    lay->addWidget(ListBox1, 2, 0, 1, 4);
    connect(CBxKU, &QComboBox::activated, this, [this] { KuClick(); });
    connect(CBxTyp, &QComboBox::activated, this, [this] { TypClick(); });
    connect(CBxSK, &QComboBox::activated, this, [this] { Pozice(); });
    // Unlike activated, which fires only on the user's choice, valueChanged also fires when code
    // calls setValue; TypClick blocks it for that reason.
    connect(edPC, &QSpinBox::valueChanged, this, [this] { Pozice(); });
    connect(ListBox1, &QListView::clicked, this, [this](const QModelIndex& i) { Ukaz(i.row()); });
    Okna().push_back(this);
    // Comes last, when the layout and its widgets exist, so the stored size is applied to the
    // complete window.
    ReadWindowPlacement(*this, CentrInfoStorage, {fpState, fpSize, fpLocation});
}

// Closed by the user or freed with its drawing: its placement is kept either way.
void TFCentrInfo::closeEvent(QCloseEvent* e) {
    WriteWindowPlacement(*this, CentrInfoStorage);
    QWidget::closeEvent(e);
}

TFCentrInfo::~TFCentrInfo() {
    // Taken out of the registry first, so the receiver cannot reach a window that is being
    // destroyed.
    std::erase(Okna(), this);
    // A window closed earlier is hidden and closeEvent has already stored its placement; only one
    // still on screen needs it written here.
    if (isVisible())
        WriteWindowPlacement(*this, CentrInfoStorage);
}

// Without a drawing or its store the list is emptied and the boxes keep their contents; Pozice and
// Ukaz then do nothing, as the model has no store.
void TFCentrInfo::SetOwn(TGdsPoly* drawing) {
    FOwn = drawing;
    TAbstractRepos* r = drawing ? drawing->Repos() : nullptr;
    if (!r) {
        FModel->Nastav(nullptr);
        return;
    }
    setWindowTitle(QString::fromStdString(drawing->SourceName()));
    // Has to precede Nastav, which counts the rows of the index as it finds it.
    r->CreateCentrIdx();
    FModel->Nastav(r);
    Uzemi({});
    KuClick();
}

void TFCentrInfo::Show() {
    show();
    raise();
}

// Refills the box from the store's KatuzeList, each item carrying its Mask as data for KuClick.
// The entry vybrat is chosen again if it is still there, otherwise the first one.
void TFCentrInfo::Uzemi(const std::string& vybrat) {
    const QSignalBlocker block(CBxKU);
    CBxKU->clear();
    TAbstractRepos* r = FModel->R;
    if (!r)
        return;
    for (const TKatuzeItem& k : r->KatuzeList)
        CBxKU->addItem(QString::fromStdString(k.Ku), uint32_t(k.Mask));
    if (CBxKU->count() == 0)
        return;
    const int i = CBxKU->findText(QString::fromStdString(vybrat));
    CBxKU->setCurrentIndex(i >= 0 ? i : 0);
}

void TFCentrInfo::CentrChanged() {
    TAbstractRepos* r = FModel->R;
    if (!r)
        return;
    // Read before Uzemi clears the box. With nothing chosen, the code in the drawing's header is
    // used unless it is 0.
    std::string ku = TrimA(CBxKU->currentText().toStdString());
    if (ku.empty() && r->Hdr0.KATUZE_KOD != 0)
        ku = std::to_string(r->Hdr0.KATUZE_KOD);
    FModel->Nastav(r);
    // KuClick is not called, so a refresh leaves the type, CBxSK and the number as the user set
    // them.
    Uzemi(ku);
}

void TFCentrInfo::KuClick() {
    // With no item chosen the data is empty and the mask becomes 0.
    const uint32_t skupiny = CBxKU->currentData().toUInt();
    {
        const QSignalBlocker b1(CBxTyp), b2(CBxSK);
        CBxTyp->clear();
        for (const auto& [jmeno, zdp] : CentrInfoEvidence(skupiny))
            CBxTyp->addItem(QString::fromStdString(jmeno), int(zdp));
        CBxSK->clear();
        for (const uint8_t sk : CentrInfoRady(skupiny))
            CBxSK->addItem(QString::number(sk));
        CBxTyp->setCurrentIndex(CBxTyp->count() > 0 ? 0 : -1);
    }
    TypClick();
}

// Goes back to the first CBxSK entry and number 1. The signals are blocked meanwhile, so the
// search runs once, at the end, with both values already in place.
void TFCentrInfo::TypClick() {
    {
        const QSignalBlocker b(CBxSK);
        CBxSK->setCurrentIndex(CBxSK->count() > 0 ? 0 : -1);
    }
    {
        const QSignalBlocker b(edPC);
        edPC->setValue(1);
    }
    Pozice();
}

void TFCentrInfo::Pozice() {
    TAbstractRepos* r = FModel->R;
    bool ok = false;
    // An empty box or a text that is not a whole number clears ok, and the search is not made.
    const int32_t ku = CBxKU->currentText().toInt(&ok);
    if (!r || !ok)
        return;
    const int32_t i = CentrInfoPozice(*r, ku, uint8_t(CBxTyp->currentData().toInt()),
                                      uint8_t(CBxSK->currentText().toInt()), edPC->value());
    // A negative result means no position was found, and the list stays where it was.
    if (i >= 0)
        ListBox1->setCurrentIndex(FModel->index(i));
}

void TFCentrInfo::Ukaz(int row) {
    UkazCentroid(FOwn, FModel->R, row);
}

void UkazCentroid(TGdsPoly* own, TAbstractRepos* r, int row) {
    // A null store or a row past the end gives no record, so testing c first also ensures that r
    // can be used in the same condition.
    const TCentrIndex2* c = CentrZaznam(r, row);
    if (!c || !own || !r->GotoObj_(r->St, c->ind))
        return;
    TObjSelect selo;
    selo.Source = own->GdsHandle();
    selo.Data.IDO4 = c->ind;
    // GotoObj_ has just made the centroid's element the current one in r->St, so its position is
    // read from ActObj. The second point is marked undefined because a centroid has only one.
    selo.Data.P[0] = r->St.ActObj->XYD();
    selo.Data.P[1] = UndefDPoint;
    TChybyKrok::UkazNaMape(selo);
}

// Passes a change of centroids to the lists of all drawings, whichever drawing it came from, and
// then to the TFTestPacCisel window if one is open.
platform::TReceiverId RegisterCentrInfoReceiver() {
    return platform::MessageBus().Register([](platform::TMessage& m) {
        if (m.Msg != GDM_CENTRCHANGED)
            return;
        // The loop runs over a copy because a window may be destroyed while another refreshes,
        // which would invalidate iterators into Okna. Each pointer is looked up in the live list
        // before use, so a destroyed window is passed over.
        const std::vector<TFCentrInfo*> okna = Okna(); // a refresh may pump
        for (TFCentrInfo* w : okna)
            if (std::find(Okna().begin(), Okna().end(), w) != Okna().end())
                w->CentrChanged();
        if (auto* t = ShellWindows().Find<TFTestPacCisel>(TWinClass::TFTestPacCisel))
            t->CentrChanged();
    });
}

} // namespace tarvo
