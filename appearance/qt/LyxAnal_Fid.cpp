// "Změna FID" of the drawing analysis: a feature dragged from the feature chooser onto the drop field, the
// group's elements re-created in it; "Značku na čáru": a symbol chosen in the symbol-feature window put on the
// selected lines.
#include "appearance/qt/LyxAnal.h"

#include "appearance/qt/LyxZbFea.h" // TFLyxFeaZb
#include "appearance/qt/SelLyxFe.h" // FeatureMimeType, TFSelLyxFeat
#include "tools/VlozXXX_.h"          // TFVlozXXX_
#include "display/DGBroker.h"
#include "display/GdsHlXY.h"       // TGdsHledXY
#include "display/GdsXyzList.h"
#include "foundation/SIGLIB_CodePage.h" // AnsiToUtf8
#include "platform/Messages.h"
#include "shell/DMainPom.h"
#include "shell/ShellContext.h" // MainPomPtr
#include "shell/ShellDialogs.h"
#include "shell/ShellLoop.h" // ShellWaitUntil
#include "store/DWorkObj_Repos.h" // ToCisloK
#include "store/FeatQyd.h"
#include "workdrawing/DWorkGds.h"
#include "workdrawing/DWorkGds_Msg.h" // GDM_REDRAWALL

#include <QCheckBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace tarvo {

namespace {

// The drop field: it takes a feature dragged out of the feature chooser.
class TNovIFD : public QLineEdit {
public:
    TNovIFD(QWidget* parent, std::function<void()> dropped) : QLineEdit(parent), FDropped(std::move(dropped)) {
        setReadOnly(true);
        setAcceptDrops(true);
    }

protected:
    static bool Z_vyberu(const QMimeData* m) {
        return m && m->data(FeatureMimeType).startsWith("FSelLyxFeat\n");
    }
    void dragEnterEvent(QDragEnterEvent* e) override {
        if (Z_vyberu(e->mimeData()))
            e->acceptProposedAction();
    }
    void dragMoveEvent(QDragMoveEvent* e) override {
        if (Z_vyberu(e->mimeData()))
            e->acceptProposedAction();
    }
    void dropEvent(QDropEvent* e) override {
        if (!Z_vyberu(e->mimeData()))
            return;
        e->acceptProposedAction();
        FDropped();
    }

private:
    std::function<void()> FDropped;
};

// A catalogue that a drawing open in the program still has.
bool ZivyKatalog(const TFeatureQYD* feaM) {
    const TMainPom* pom = MainPomPtr();
    if (!feaM || !pom || !pom->GDB)
        return false;
    for (TGDSource* s : pom->GDB->GDS_L)
        if (const auto* g = dynamic_cast<const TGdsPoly*>(s); g && g->Repos() && g->Repos()->LFeaM.get() == feaM)
            return true;
    return false;
}

TFSelLyxFeat* Vyber() {
    return ShellWindows().Find<TFSelLyxFeat>(TWinClass::TFSelLyxFeat);
}

// The number of the list point nearest to a point within tol, by the list's search index.
TBlizkyBod BodBlizko(TGdsPoly& g) {
    TGdsXyzList* list = g.SezObj();
    TGdsHledXY* ind = list ? list->HledInd() : nullptr;
    if (!ind)
        return nullptr;
    return [ind, typ = list->SezTyp()](const TDPoint& at, double tol, TCisloBoduK& cb) {
        ind->StartInRect(DRectAroundPtR(at, tol));
        TObjIdent2 o;
        double best = tol;
        bool found = false;
        while (ind->NextFromRect(o)) {
            const double d = std::hypot(o.P[0].X - at.X, o.P[0].Y - at.Y);
            if (d <= best) {
                best = d;
                cb = ToCisloK(typ, o.cbN());
                found = true;
            }
        }
        return found;
    };
}

} // namespace

void TFQydAnal::NovyFidPanel(QVBoxLayout& side) {
    LabNovIFD = new QLabel(QString::fromUtf8("Přetáhněte myší nový typ elementu"), this);
    NovIFD = new TNovIFD(this, [this] {
        if (TFSelLyxFeat* w = Vyber())
            NovyFid(w->Model().ActIDF());
    });
    // The button carries the change of the mode: by feature number or by project.
    fnZmenFid = new QAction(QString::fromUtf8("Změnit dle FID"), this);
    connect(fnZmenFid, &QAction::triggered, this, [this] { ZmenFid(); });
    fnZmenProj = new QAction(QString::fromUtf8("Změnit dle projektu"), this);
    fnZmenProj->setToolTip(QString::fromUtf8("Změnit elementy dle projektu"));
    fnZmenProj->setEnabled(false);
    connect(fnZmenProj, &QAction::triggered, this, [this] { ZmenProj(); });
    BtnMakej = new QPushButton(fnZmenFid->text(), this);
    connect(BtnMakej, &QPushButton::clicked, this, [this] { (ProjektovyRezim() ? fnZmenProj : fnZmenFid)->trigger(); });
    ChbxVybrane = new QCheckBox(QString::fromUtf8("Pouze vybrané"), this);
    for (QWidget* w : std::initializer_list<QWidget*>{LabNovIFD, NovIFD, ChbxVybrane, BtnMakej}) {
        side.addWidget(w);
        w->hide();
    }
}

bool TFQydAnal::ProjektovyRezim() const {
    const TShellWindow* menu = ShellWindows().Find(TWinClass::TFMenuFastFn);
    return FJeProjekt && menu && menu->Showing();
}

void TFQydAnal::NastavProjekt() {
    const bool projekt = ProjektovyRezim();
    fnZmenProj->setEnabled(projekt);
    BtnMakej->setText((projekt ? fnZmenProj : fnZmenFid)->text());
    BtnMakej->setToolTip((projekt ? fnZmenProj : fnZmenFid)->toolTip());
    if (!projekt) {
        BtnMakej->hide();
        // "Pouze vybrané" goes with a dropped feature only.
        if (NovIFD->text().isEmpty())
            ChbxVybrane->hide();
        PovolZmeny();
        return;
    }
    fnZmenaFid->setEnabled(false);
    fnZmenaVlast->setEnabled(false);
    // Offered when the entry is another one than the group's and of the group's class.
    const TAnalRow* row = FRow >= 0 ? &Rows[size_t(FRow)] : nullptr;
    BtnMakej->setVisible(row && FAPrj.IDF != 0 && AnsiToUtf8(FAPrj.Caption.Str()) != row->Projekt &&
                         TridaElementu(FAPrj.Typ) == TridaElementu(uint8_t(row->Typ)));
}

void TFQydAnal::ZmenProj() {
    TGdsPoly* g = Gds();
    if (!g || FRow < 0 || FAPrj.IDF == 0 || aFeatNew.IDF == 0)
        return;
    TZmenaFid z;
    z.Feat = aFeatNew;
    z.Feat1 = aFeatNew1;
    const TMenuFastFnRec entry = FAPrj;
    z.Prj = &entry;
    z.JenSelObj = ChbxVybrane->isVisible() && ChbxVybrane->isEnabled() && ChbxVybrane->isChecked();
    const std::string name = AnsiToUtf8(aFeatNew.Name.Str());
    const TBlizkyBod bod = BodBlizko(*g);
    SkupinaBeh([&](TAbstractRepos& r, const TQydAnalysis& group, TAnalRow& row) {
        return ZmenTypElementu(r, group, row, z, bod);
    });
    Analyzuj();
    NaSkupinu(name);
}

void TFQydAnal::UkazNovyFid() {
    TGdsPoly* g = Gds();
    if (!g || !g->Repos() || !g->Repos()->LFeaM || FRow < 0)
        return;
    ChbxVybrane->hide();
    BtnMakej->hide();
    LabNovIFD->show();
    NovIFD->clear();
    NovIFD->show();
    const TAnalRow& row = Rows[size_t(FRow)];
    if (auto* w = ShellWindows().Get<TFSelLyxFeat>(TWinClass::TFSelLyxFeat))
        w->Start(g->Repos()->LFeaM.get(), TridaElementu(uint8_t(row.Typ)), row.IDF, [](uint16_t) {});
}

void TFQydAnal::HideNovyFid() {
    if (TFSelLyxFeat* w = Vyber(); w && w->Showing())
        w->End();
    for (QWidget* w : std::initializer_list<QWidget*>{LabNovIFD, NovIFD, ChbxVybrane, BtnMakej})
        w->hide();
    NovIFD->clear();
}

void TFQydAnal::NovyFid(uint16_t idf) {
    TGdsPoly* g = Gds();
    TFeatureQYD* feaM = g && g->Repos() ? g->Repos()->LFeaM.get() : nullptr;
    if (!feaM || !feaM->GetFeat(idf, aFeatNew))
        return;
    aFeatNew1 = {};
    const std::string name = AnsiToUtf8(aFeatNew.Name.Str());
    if (aFeatNew.Typ == Fea_Centr)
        if (const std::string partner = NazevPartnera(name); !partner.empty() && feaM->GotoName(partner))
            aFeatNew1 = feaM->aFeat();
    NovIFD->setText(QString::fromStdString(name));
    BtnMakej->show();
    ChbxVybrane->setChecked(false);
    ChbxVybrane->setEnabled(g->CountSelection() > 0);
    ChbxVybrane->show();
}

void TFQydAnal::ZmenFid() {
    TGdsPoly* g = Gds();
    if (!g || FRow < 0 || aFeatNew.IDF == 0)
        return;
    const std::string name = AnsiToUtf8(aFeatNew.Name.Str());
    const bool exists = std::any_of(Rows.begin(), Rows.end(), [&](const TAnalRow& r) { return r.IDF == aFeatNew.IDF; });
    if (exists && ShellDialogs().MessageDlg(this, "Upozornění",
                                            "\"" + name + "\" již existuje\nChcete změnu uskutečnit ?",
                                            TMsgDlgType::mtInformation, mbYes | mbNo) != mrYes) {
        HideNovyFid();
        return;
    }
    // The question ran the loop: the drawing is looked up again.
    if (!(g = Gds()))
        return;
    TZmenaFid z;
    z.Feat = aFeatNew;
    z.Feat1 = aFeatNew1;
    z.JenSelObj = ChbxVybrane->isEnabled() && ChbxVybrane->isChecked();
    HideNovyFid();
    const TBlizkyBod bod = BodBlizko(*g);
    SkupinaBeh([&](TAbstractRepos& r, const TQydAnalysis& group, TAnalRow& row) {
        return ZmenTypElementu(r, group, row, z, bod);
    });
    Analyzuj();
    NaSkupinu(name);
}

void TFQydAnal::ZnackuNaCaru() {
    TGdsPoly* g = Gds();
    if (!g || !g->Repos() || !g->Repos()->LFeaM)
        return;
    QPointer<TFLyxFeaZb> zb = dynamic_cast<TFLyxFeaZb*>(ShellWindows().AppWindow(TWinClass::TFLyxFeaZb, true));
    if (!zb)
        return;
    // The window's catalogue, feature and tool are the symbol tools'; they are given back whatever the choice,
    // those that still exist.
    TFeatureQYD* catalogue = zb->AFeaM();
    const uint16_t idf = zb->ActIDF;
    const QPointer<TFVlozXXX_> tool = zb->EditForm;
    const bool shown = zb->isVisible();
    zb->hide(); // a shown window takes no modality
    zb->SetFeaM(g->Repos()->LFeaM.get());
    zb->EditForm = nullptr;
    zb->PanOK->show();
    zb->SetActFeat(false);
    zb->setWindowModality(Qt::ApplicationModal);
    zb->Show();
    {
        const TZakazano zakazano(*this);
        ShellWaitUntil([&] { return !zb || !zb->isVisible(); });
    }
    if (!zb)
        return;
    std::string name;
    if (zb->JeOK && zb->AFeaM() && zb->AFeaM()->GetFeat(zb->ActIDF, aFeatNew))
        name = AnsiToUtf8(aFeatNew.Name.Str());
    zb->setWindowModality(Qt::NonModal);
    zb->PanOK->hide();
    zb->SetFeaM(ZivyKatalog(catalogue) ? catalogue : nullptr);
    zb->EditForm = tool && tool->Showing() ? tool.data() : nullptr; // a tool closed meanwhile is not handed back
    if (zb->AFeaM())
        zb->SetToIDF(idf);
    if (shown)
        zb->Show();
    // The window ran the loop: the drawing is looked up again.
    g = Gds();
    if (!name.empty() && g && g->NaVybraneVlozZns(name) > 0) {
        platform::MessageBus().Send(platform::MessageBus().MainWindow(), GDM_REDRAWALL);
        Analyzuj();
        AktualizujStav();
    }
}

} // namespace tarvo
