/*
 * Builds six hidden pages inside the area window and runs the output they describe. Otevri shows
 * the page for a tag and prepares its choices; Exportuj later reads the same widgets. Separate
 * drawings run through FOkno.Spust, changes to the work drawing through FOkno.Vystup followed by a
 * redraw. The fill page keeps state besides its widgets: FActIDF is the feature shown, FSloty
 * holds the user fills, and FZmenaFID mutes the button handlers while code sets the buttons.
 * NovyVykres loads that state for a drawing, so it has to run before the fill page is used.
 */
#include "areas/qt/Plochy1_Zapis.h"

#include "areas/Plochy1.h"
#include "appearance/pickers/Jxbutt.h" // TColButton, TFillButton
#include "areas/qt/Plochy1.h"
#include "foundation/DSysUtil_HourGlass.h"
#include "foundation/SIGLIB_CodePage.h" // AnsiToUtf8
#include "platform/IniFile.h"
#include "store/DWorkObj_Areal.h" // TArealObj
#include "store/FeatQyd.h"
#include "workdrawing/DWorkGds_ParamValue.h"
#include "platform/Format.h"
#include "platform/Messages.h"
#include "workdrawing/DWorkGds.h"
#include "workdrawing/DWorkGds_Msg.h" // GDM_REDRAWALL
#include "workdrawing/MainPomPort.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QVBoxLayout>

namespace tarvo {

namespace {

// The values callers pass as expTyp. A new output needs its tag in JeZapis, a page in Otevri and a
// branch in Exportuj.
constexpr int32_t TagVymera = 7, TagZnacka = 8, TagOznacVybrane = 11, TagText = 12, TagCentroidy = 18,
                  TagVypln = 21, TagOznacVse = 22, TagVykresy = 23;

QString Qs(const std::string& s) {
    return QString::fromStdString(s);
}

QWidget* Stranka(const char* name, QVBoxLayout* layout, QWidget* parent) {
    auto* w = new QWidget(parent);
    w->setObjectName(name);
    w->setVisible(false);
    layout->addWidget(w);
    return w;
}

// The text features of the drawing in the box, the one of the name preselected.
void NaplnFeatury(QComboBox& box, TAbstractRepos* r, const char* vychozi) {
    // Read before clear() wipes it, so the user's earlier choice survives a refill as long as the
    // drawing still has a feature of that name.
    const QString byla = box.currentText();
    box.clear();
    if (r)
        for (const auto& [jm, idf] : TextoveFeatury(*r))
            box.addItem(Qs(jm), int(idf));
    // The default counts only while the box had no text. A name not found gives -1 and the first
    // item is taken; in an empty box index 0 selects nothing, and Idf then returns 0.
    const int i = box.findText(byla.isEmpty() ? QString::fromUtf8(vychozi) : byla);
    box.setCurrentIndex(i >= 0 ? i : 0);
}

// The storage key of the user fill slot k.
std::string KlicSlotu(size_t k) {
    // Slots count from 0 and keys from 1: slot 0 is kept as feaUz1, slot 3 as feaUz4. Changing the
    // pattern would orphan the values already stored.
    return platform::Format("feaUz%d", {int32_t(k + 1)});
}

uint16_t Idf(const QComboBox& box) {
    return box.currentIndex() < 0 ? 0 : uint16_t(box.currentData().toInt());
}

} // namespace

TPlochy1Zapis::TPlochy1Zapis(TFPlochy1& okno, QVBoxLayout* layout) : FOkno(okno) {
    QWidget* parent = &okno;
    Vymtext = Stranka("Vymtext", layout, parent);
    {
        auto* v = new QVBoxLayout(Vymtext);
        v->setContentsMargins(0, 0, 0, 0);
        auto* lab = new QLabel(QString::fromUtf8("&Druh textu pro popis výměr"), Vymtext);
        ComboBox1 = new QComboBox(Vymtext);
        ComboBox1->setObjectName("ComboBox1");
        lab->setBuddy(ComboBox1);
        auto* labDes = new QLabel(QString::fromUtf8("&Počet deset.míst"), Vymtext);
        CbxDesetin = new QComboBox(Vymtext);
        CbxDesetin->setObjectName("CbxDesetin");
        // Exportuj passes the item's position, not its text, as the number of decimal places, so
        // the items must stay in this order from 0.
        CbxDesetin->addItems({"0", "1", "2"});
        labDes->setBuddy(CbxDesetin);
        for (QWidget* w : std::initializer_list<QWidget*>{lab, ComboBox1, labDes, CbxDesetin})
            v->addWidget(w);
    }
    DefBodTxt = Stranka("DefBodTxt", layout, parent);
    {
        auto* v = new QVBoxLayout(DefBodTxt);
        v->setContentsMargins(0, 0, 0, 0);
        auto* lab = new QLabel(QString::fromUtf8("&Druh textu pro vložení do definiřního \nbodu plochy"), DefBodTxt);
        ComboBox2 = new QComboBox(DefBodTxt);
        ComboBox2->setObjectName("ComboBox2");
        lab->setBuddy(ComboBox2);
        auto* labText = new QLabel(QString::fromUtf8("&Vkládaný text"), DefBodTxt);
        EdText = new QLineEdit(DefBodTxt);
        EdText->setObjectName("EdText");
        labText->setBuddy(EdText);
        CbxBezLV = new QCheckBox(QString::fromUtf8("Neobsahuje číslo LV"), DefBodTxt);
        CbxBezLV->setObjectName("CbxBezLV");
        for (QWidget* w : std::initializer_list<QWidget*>{lab, ComboBox2, labText, EdText, CbxBezLV})
            v->addWidget(w);
    }
    DefBodZn = Stranka("DefBodZn", layout, parent);
    {
        auto* v = new QVBoxLayout(DefBodZn);
        v->setContentsMargins(0, 0, 0, 0);
        LabDefBodZn = new QLabel(DefBodZn);
        LabDefBodZn->setObjectName("LabDefBodZn");
        v->addWidget(LabDefBodZn);
    }
    SelQyd = Stranka("SelQyd", layout, parent);
    {
        auto* v = new QVBoxLayout(SelQyd);
        v->setContentsMargins(0, 0, 0, 0);
        auto* skupina = new QGroupBox(SelQyd);
        auto* g = new QVBoxLayout(skupina);
        RbVybere = new QRadioButton(
            QString::fromUtf8("Vybere elementy vytvářející obvod vybraných parcel (dle vybraných centroidů) "), skupina);
        RbZrusi = new QRadioButton(
            QString::fromUtf8("Zruší výběr elementů vytvářející obvod vybraných parcel (dle vybraných centroidů) "),
            skupina);
        RbVybere->setObjectName("RbVybere");
        RbZrusi->setObjectName("RbZrusi");
        RbVybere->setChecked(true);
        g->addWidget(RbVybere);
        g->addWidget(RbZrusi);
        v->addWidget(skupina);
        CbxDalsi = new QCheckBox(QString::fromUtf8("Vybere další kresbu ležící na vybraných parcelách "), SelQyd);
        CbxDalsi->setObjectName("CbxDalsi");
        v->addWidget(CbxDalsi);
    }
    PloDoQyd = Stranka("PloDoQyd", layout, parent);
    {
        auto* v = new QVBoxLayout(PloDoQyd);
        v->setContentsMargins(0, 0, 0, 0);
        auto* seznamy = new QHBoxLayout;
        LstBoxTx1 = new QListWidget(PloDoQyd);
        LstBoxTx1->setObjectName("LstBoxTx1");
        LstBoxTx2 = new QListWidget(PloDoQyd);
        LstBoxTx2->setObjectName("LstBoxTx2");
        seznamy->addWidget(LstBoxTx1);
        seznamy->addWidget(LstBoxTx2);
        LabTx = new QLabel(PloDoQyd);
        LabTx->setObjectName("LabTx");
        auto* radek = new QHBoxLayout;
        auto* lab = new QLabel(QString::fromUtf8("Podadresář"), PloDoQyd);
        edSubAdr = new QLineEdit("Plosky", PloDoQyd);
        edSubAdr->setObjectName("edSubAdr");
        lab->setBuddy(edSubAdr);
        radek->addWidget(lab);
        radek->addWidget(edSubAdr, 1);
        v->addLayout(seznamy, 1);
        v->addWidget(LabTx);
        v->addLayout(radek);
        // This signal also comes when code moves the row. Otevri relies on that to fill the second
        // list, and clear() can bring row -1, which the handler turns away.
        QObject::connect(LstBoxTx1, &QListWidget::currentRowChanged, PloDoQyd, [this] { LstBoxTx1Click(); });
        QObject::connect(edSubAdr, &QLineEdit::editingFinished, PloDoQyd, [this] { edSubAdrExit(); });
    }
    VyplnVybr = Stranka("VyplnVybr", layout, parent);
    {
        auto* g = new QGridLayout(VyplnVybr);
        g->setContentsMargins(0, 0, 0, 0);
        CombTyp = new QComboBox(VyplnVybr);
        CombTyp->setObjectName("CombTyp");
        ColObvod = new TColButton(VyplnVybr);
        ColObvod->setObjectName("ColObvod");
        FillVypln = new TFillButton(VyplnVybr);
        FillVypln->setObjectName("FillVypln");
        CbxObvod = new QCheckBox(QString::fromUtf8("Kreslit obvod"), VyplnVybr);
        CbxObvod->setObjectName("CbxObvod");
        CbxObvod->setChecked(true);
        g->addWidget(new QLabel(QString::fromUtf8("Typ centroidu"), VyplnVybr), 0, 0);
        g->addWidget(CombTyp, 0, 1);
        g->addWidget(new QLabel(QString::fromUtf8("Barva obvodu"), VyplnVybr), 1, 0);
        g->addWidget(ColObvod, 1, 1);
        g->addWidget(new QLabel(QString::fromUtf8("Zvolte vzor výplně"), VyplnVybr), 2, 0);
        g->addWidget(FillVypln, 2, 1);
        g->addWidget(CbxObvod, 3, 0, 1, 2);
        // activated, and clicked below, come from the user's action and not from setCurrentIndex
        // or setChecked, so UkazTyp can set both widgets without sending anything to the drawing.
        // The two OnChange buttons rely on FZmenaFID instead.
        QObject::connect(CombTyp, &QComboBox::activated, VyplnVybr,
                         [this](int i) { NastavTypCentroidu(uint16_t(CombTyp->itemData(i).toInt())); });
        FillVypln->OnChange = [this] { FillBtnChange(); };
        ColObvod->OnChange = [this] { ColObvodChange(); };
        QObject::connect(CbxObvod, &QCheckBox::clicked, VyplnVybr, [this] { CbxObvodClick(); });
    }
}

bool TPlochy1Zapis::JeZapis(int32_t expTyp) {
    switch (expTyp) {
    case TagVymera:
    case TagZnacka:
    case TagOznacVybrane:
    case TagText:
    case TagCentroidy:
    case TagVypln:
    case TagOznacVse:
    case TagVykresy:
        return true;
    default:
        return false;
    }
}

std::string TPlochy1Zapis::Otevri(int32_t expTyp, const std::string& druh) {
    // Each call sets the visibility of all six pages, so the page open before goes away. Two pages
    // serve two tags each.
    Vymtext->setVisible(expTyp == TagVymera);
    DefBodTxt->setVisible(expTyp == TagText);
    DefBodZn->setVisible(expTyp == TagZnacka || expTyp == TagCentroidy);
    SelQyd->setVisible(expTyp == TagOznacVybrane || expTyp == TagOznacVse);
    PloDoQyd->setVisible(expTyp == TagVykresy);
    VyplnVybr->setVisible(expTyp == TagVypln);
    TPlochy1* p = FOkno.Plochy();
    TAbstractRepos* r = p ? &p->Repos() : nullptr;
    switch (expTyp) {
    case TagVymera:
        NaplnFeatury(*ComboBox1, r, "Výměra");
        return "Popis výměr  - " + druh;
    case TagText:
        NaplnFeatury(*ComboBox2, r, "Druh povrchu");
        return {};
    case TagZnacka:
        LabDefBodZn->setText(QString::fromUtf8("Značka budovy do definičního bodu ploch"));
        return {};
    case TagCentroidy:
        LabDefBodZn->setText(QString::fromUtf8("Přesun centroidů do definičního bodu ploch"));
        return {};
    case TagOznacVybrane:
    case TagOznacVse:
        return "Označ vybrané plochy - " + druh;
    case TagVypln:
        return "Vyplnění ploch s vybraným parcelním číslem";
    case TagVykresy: {
        LstBoxTx1->clear();
        LstBoxTx2->clear();
        if (!p)
            return {};
        FPopisy.Napln(*p);
        for (const std::string& s : FPopisy.Druhy(*r))
            LstBoxTx1->addItem(Qs(s));
        // Choosing the row runs LstBoxTx1Click, which reads FPopisy, so Napln and the items must
        // come first. The names it puts into LstBoxTx2 are the ones Exportuj later uses.
        LstBoxTx1->setCurrentRow(0);
        const int32_t n = p->WActPl() ? p->WActPl()->Count() : 0;
        return platform::Format("Export ploch do %d samostatných výkresů", {n});
    }
    default:
        return {};
    }
}

void TPlochy1Zapis::LstBoxTx1Click() {
    // Emptied before the tests, so a call without areas or without a row leaves no stale names.
    // The row serves as the index into the kinds from Druhy, so LstBoxTx1 must keep their order.
    LstBoxTx2->clear();
    TPlochy1* p = FOkno.Plochy();
    const int row = LstBoxTx1->currentRow();
    if (!p || row < 0)
        return;
    LabTx->setText(LstBoxTx1->item(row)->text());
    for (const std::string& s : FPopisy.Jmena(*p, row))
        LstBoxTx2->addItem(Qs(s));
}

void TPlochy1Zapis::edSubAdrExit() {
    // editingFinished can also come when the field loses focus because its page is being hidden;
    // the visibility test keeps the message back then.
    if (!PloDoQyd->isVisible() || !edSubAdr->text().isEmpty())
        return;
    FOkno.Message("Název podadresáře nesmí být prázdný");
    edSubAdr->setFocus();
}

bool TPlochy1Zapis::Exportuj(int32_t expTyp) {
    TPlochy1* p = FOkno.Plochy();
    TGdsPoly* g = FOkno.Gds();
    // Having nothing to output counts as done, not as refused; false is kept for a folder name the
    // user has to correct.
    if (!p || !p->WActPl())
        return true;
    std::string slozka;
    if (expTyp == TagVykresy) {
        try {
            slozka = SlozkaVykresu(g ? g->SourceName() : std::string(), edSubAdr->text().toStdString());
        } catch (const std::exception& e) {
            FOkno.Message(e.what());
            edSubAdr->setFocus();
            return false;
        }
        // The separate drawings are made beside the work drawing: there is none to make them from.
        if (!g) {
            FOkno.Message("Plochy nelze uložit do výkresů: okno nemá pracovní výkres");
            return true;
        }
        // The drawings of the folder are asked as they close, which pumps the event loop: the window is
        // locked for the run, and its drawing held.
        std::vector<std::string> jmena;
        // Copied before the run, since events handled during it could refill the list.
        for (int i = 0; i < LstBoxTx2->count(); ++i)
            jmena.push_back(LstBoxTx2->item(i)->text().toStdString());
        FOkno.PisiVykresy = true;
        // The destructor clears the flag on every way out of this block, an exception included,
        // where a plain assignment after Spust would be skipped.
        struct TKonec {
            bool& b;
            ~TKonec() { b = false; }
        } konec{FOkno.PisiVykresy};
        FOkno.Spust([&] {
            const THourGlass kurzor;
            const int32_t made = PlochyDoVykresu(*p, *g, slozka, jmena), ploch = p->WActPl()->Count();
            MainPomPort().PisStatus(platform::Format("Vytvořeno %d výkresů", {made}));
            if (made < ploch)
                FOkno.Message(platform::Format("Vytvořeno jen %d výkresů z %d ploch", {made, ploch}));
        });
        return true;
    }
    FOkno.Vystup([&] {
        if (g)
            g->Cancel(); // the pending command ends before the drawing changes under it
        switch (expTyp) {
        case TagVymera:
            VymeraJakoText(*p, Idf(*ComboBox1), CbxDesetin->currentIndex());
            break;
        case TagText:
            TextDoDefBodu(*p, Idf(*ComboBox2), EdText->text().toStdString(), CbxBezLV->isChecked());
            break;
        case TagZnacka:
            ZnackaDoDefBodu(*p);
            break;
        case TagCentroidy:
            CentroidyDoDefBodu(*p);
            break;
        case TagVypln:
            // FActIDF is 0 when UkazTyp found no fill feature to show. The throw comes before
            // VyplnVybrane, so nothing is filled under feature 0.
            if (FActIDF == 0)
                throw EAreasError("Výkres nemá druh výplně: plochy nebyly vyplněny");
            // The values come from the buttons as they stand, not from the slot, so features
            // without a slot are filled the same way.
            if (VyplnVybrane(*p, {FActIDF, ColObvod->ColorIndex(), FillVypln->ColorIndex(),
                                  FillVypln->FillIndex(), CbxObvod->isChecked()}) == 0)
                FOkno.Message("Žádná plocha nebyla vyplněna: žádné vybrané číslo parcely");
            break;
        case TagOznacVybrane:
        case TagOznacVse:
            OznacPlochy(*p, expTyp == TagOznacVse, RbZrusi->isChecked() ? elUnSelect : elSelect,
                        CbxDalsi->isChecked());
            break;
        default:
            break;
        }
    });
    platform::MessageBus().Send(platform::MessageBus().MainWindow(), GDM_REDRAWALL);
    return true;
}

void TPlochy1Zapis::NovyVykres(const platform::TMemIniFile* ini, const std::string& section) {
    TPlochy1* p = FOkno.Plochy();
    // Taken afresh, so no slot of the previous drawing survives. The stored text is then laid over
    // the slots in use; without ini they keep what the drawing gave.
    FSloty = p ? UzivatelskeVyplne(p->Repos()) : std::array<TUzivVypln, 4>{};
    for (size_t k = 0; ini && k < FSloty.size(); ++k)
        if (FSloty[k].Idf != 0)
            CtiUzivVypln(FSloty[k], ini->ReadString(section, KlicSlotu(k), ""));
    // Without this reset a drawing with no fill features would inherit the number of the one
    // before, and Exportuj would not refuse the fill.
    FActIDF = 0;
    // The list and the page's buttons only: the drawing changes when the user chooses.
    const bool byl = FZmenaFID;
    FZmenaFID = true;
    CombTyp->clear();
    if (p && p->Repos().LFeaM)
        for (const TFeatureRec& f : p->Repos().LFeaM->Features())
            if (f.Typ == Fea_Fill)
                CombTyp->addItem(Qs(AnsiToUtf8(f.Name.Str())), int(f.IDF));
    FZmenaFID = byl;
    // NastavTypCentroidu would also switch the drawing's active feature, so UkazTyp is called
    // directly. It ends by setting FZmenaFID to false, hence after the flag has been put back.
    if (CombTyp->count() > 0)
        UkazTyp(uint16_t(CombTyp->itemData(0).toInt()));
}

void TPlochy1Zapis::UlozSloty(platform::TMemIniFile& ini, const std::string& section) const {
    for (size_t k = 0; k < FSloty.size(); ++k)
        if (FSloty[k].Idf != 0)
            ini.WriteString(section, KlicSlotu(k), UzivVyplnText(FSloty[k]));
}

TUzivVypln* TPlochy1Zapis::Slot(uint16_t idf) {
    for (TUzivVypln& s : FSloty)
        if (idf != 0 && s.Idf == idf)
            return &s;
    return nullptr;
}

void TPlochy1Zapis::NastavTypCentroidu(uint16_t idf) {
    // The user's choice: the drawing's active feature and the fill of its element under edit follow it.
    if (!UkazTyp(idf))
        return;
    // UkazTyp returned true, so the areas exist and need no second test. PredejVypln reads the
    // buttons UkazTyp has just set and so must follow it.
    FOkno.Plochy()->Repos().SetaIDF(idf);
    PredejVypln();
}

bool TPlochy1Zapis::UkazTyp(uint16_t idf) {
    TPlochy1* p = FOkno.Plochy();
    TFeatureRec f;
    if (!p || !p->Repos().LFeaM || !p->Repos().LFeaM->GetFeat(idf, f))
        return false;
    // Set after the lookup has succeeded: an unknown number leaves the page and the current
    // feature as they were.
    FActIDF = idf;
    // While this is up the button handlers return at once. Otherwise a setter reporting its change
    // could store a half-loaded slot, such as the new outline colour beside the old fill.
    FZmenaFID = true;
    // The feature's own pen and brush are the starting values, and a slot of the same feature
    // replaces them.
    TUzivVypln v{idf, f.dh.PenC, f.dh.BruC, uint8_t(f.dh.BruS)};
    if (const TUzivVypln* s = Slot(idf))
        v = *s;
    // The bit is the reverse of the box: 0x10 set in StatX leaves it unchecked.
    CbxObvod->setChecked(!(f.StatX & 0x10));
    // Bit 0x40 of KrAtr opens the three controls to the user: 0x41 enables them, 0x01 greys them
    // out. Their values are loaded below in both cases.
    const bool volby = f.KrAtr & 0x40;
    for (QWidget* w : std::initializer_list<QWidget*>{ColObvod, FillVypln, CbxObvod})
        w->setEnabled(volby);
    CombTyp->setCurrentIndex(CombTyp->findData(int(idf)));
    ColObvod->SetColorIndex(v.ColO);
    FillVypln->SetColorIndex(v.ColF);
    FillVypln->SetFillIndex(v.Vzor);
    FZmenaFID = false;
    return true;
}

void TPlochy1Zapis::PredejDoVykresu(uint16_t code, int32_t value) {
    if (TGdsPoly* g = FOkno.Gds())
        g->LineParamChange(code, TParamValue(value));
}

void TPlochy1Zapis::PredejVypln() {
    // Pattern and colour travel as one number: pattern 3 with colour 5 gives 3 * 256 + 5 = 773. A
    // colour of 256 or more would run into the pattern.
    PredejDoVykresu(13, int32_t(FillVypln->FillIndex()) * 256 + FillVypln->ColorIndex());
}

void TPlochy1Zapis::FillBtnChange() {
    if (FZmenaFID)
        return;
    // This copy brings the user's fill back when the feature is chosen again, and UlozSloty stores
    // it. For a feature without a slot the change just goes to the drawing.
    if (TUzivVypln* s = Slot(FActIDF)) {
        s->ColO = ColObvod->ColorIndex();
        s->ColF = FillVypln->ColorIndex();
        s->Vzor = FillVypln->FillIndex();
    }
    PredejVypln();
}

void TPlochy1Zapis::ColObvodChange() {
    if (FZmenaFID)
        return;
    if (TUzivVypln* s = Slot(FActIDF))
        s->ColO = ColObvod->ColorIndex();
    PredejDoVykresu(14, ColObvod->ColorIndex());
}

void TPlochy1Zapis::CbxObvodClick() {
    // The value is inverted: checked sends 0, unchecked 1. It is not written to the slot, so
    // UkazTyp sets the box from the feature's StatX.
    PredejDoVykresu(12, CbxObvod->isChecked() ? 0 : 1);
}

} // namespace tarvo
