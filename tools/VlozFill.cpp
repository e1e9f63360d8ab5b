/*
 * Drives the fill window, which keeps its current outline colour, fill colour, pattern and outline
 * switch in Fill.V and passes changes to the bound drawing through LineParamChange. Binding a
 * drawing fills the slots in Uz from its feature catalogue and then from the settings; choosing a
 * feature loads Fill.V from its slot, or from the catalogue if it has none. Hiding the window
 * writes the slots back. Besides drawn input, an area found by the picker arrives as a message and
 * is added to the repository in the current appearance.
 */
#include "tools/VlozFill.h"

#include "appearance/pickers/Jxbutt.h" // TColButton
#include "foundation/DSysUtil_Files.h" // IniFileName
#include "platform/Format.h"
#include "platform/IniFile.h"
#include "platform/Messages.h"
#include "pointlists/qt/SkcEditQt.h" // TCisBodEdit
#include "shell/DMainPom.h"
#include "shell/ShellContext.h"
#include "store/DWorkObj.h"
#include "store/DWorkObj_ActFeat.h"
#include "store/DWorkObj_Repos.h"
#include "store/FeatQyd.h"
#include "tools/BodvPlose.h"
#include "workdrawing/DWorkGds.h"
#include "workdrawing/DWorkGds_Msg.h"
#include "workdrawing/DWorkGds_ParamValue.h"
#include "workdrawing/DWorkGds_DleElem.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLayout>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>

#include <charconv>

namespace tarvo {

using platform::Format;
using platform::MessageBus;

namespace {

constexpr const char* FillStorage = "FeaFill";
constexpr uint16_t FeaNoOutline = 0x10; // the feature's flag of a fill drawn without its outline
constexpr uint16_t UserLook = 0x40;     // the feature's attribute bit: the user chooses the appearance
// The same state in an element's EFlag. Its value differs from the feature's bit, so the flag has
// to be translated, never copied across.
constexpr uint16_t ElNoOutline = 0x4000;

void SetNoOutline(TElemObj& el, bool none) {
    el.eh().EFlag = uint16_t(none ? el.eh().EFlag | ElNoOutline : el.eh().EFlag & ~ElNoOutline);
}

} // namespace

// Reads outline colour, fill colour and pattern in that order, separated by semicolons. A field
// that is empty or not a whole number keeps what the slot held: "12;;3" sets the outline to 12 and
// the pattern to 3 and leaves the fill colour alone.
void ReadUzFill(std::string_view value, TUzFill& slot) {
    uint8_t* bytes[3] = {&slot.ColObvod, &slot.ColFill, &slot.Vzor};
    for (uint8_t* b : bytes) {
        // Without a further semicolon find gives npos, which min turns into the length, so the
        // last field runs to the end of the text.
        const size_t end = std::min(value.find(';'), value.size());
        const std::string_view part = value.substr(0, end);
        int v = 0;
        const auto [ptr, ec] = std::from_chars(part.data(), part.data() + part.size(), v);
        // The number must use up the whole field, so "7x" is refused rather than read as 7.
        if (ec == std::errc() && ptr == part.data() + part.size() && !part.empty())
            *b = uint8_t(v);
        // Must come before remove_prefix, which would otherwise cut one character more than is
        // left. A short text such as "5" ends here and leaves the later fields unchanged.
        if (end == value.size())
            break;
        value.remove_prefix(end + 1);
    }
}

TFVlozFill::TFVlozFill() : TFVlozLineTyp(0, 96, Fea_Fill, {}) {
    setObjectName("FVlozFill");
    setWindowTitle("Výplň plochy");
    CombTyp->setToolTip("Typ centroidu");
    const TShapePanel panel(this);
    CbxObvod = panel.CbxObvod;
    ColObvod = panel.ColObvod;
    FillBtn = panel.FillBtn;
    BtnBodVPlose = new QPushButton("Bod v ploše>", panel.Panel);
    BtnBodVPlose->setToolTip("Vypnit plochu zadanou bodem uvnitř plochy");
    panel.Panel->layout()->addWidget(BtnBodVPlose);
    MainLayout->insertWidget(1, panel.Panel);
    ChBoxSm->setText("S");
    ChBoxAsm->setText("A");
    ChBoxDel->setText("L");
    BeepOnInvalidFix = false;
    LabCol->hide();
    oeColDim->hide();
    ColBtn->hide();
    // Picker is looked up at each event, so this can be set before the picker window exists. True
    // means that the open picker got the event.
    Fill.Picker = [this](TEventRec& e) {
        if (!Picker || !Picker->isVisible())
            return false;
        Picker->Dej_Plochu(e);
        return true;
    };

    // Also runs when SetActIDF changes the box, not just on a click. The value sent is inverted,
    // since the parameter says "no outline": a checked box sends 0.
    connect(CbxObvod, &QCheckBox::toggled, this, [this](bool on) {
        SyncFill();
        if (FGDS)
            FGDS->LineParamChange(lc::NoOutline, int32_t{on ? 0 : 1});
    });
    ColObvod->OnChange = [this] { SetObvod(ColObvod->ColorIndex()); };
    FillBtn->OnChange = [this] { SetVypln(FillBtn->ColorIndex(), FillBtn->FillIndex()); };
    connect(BtnBodVPlose, &QPushButton::clicked, this, [this] { BodVPlose(); });
    OnEnter(*ColObvod, [this] { ShowStoreColours(); });
    OnEnter(*FillBtn, [this] { ShowStoreColours(); });
}

// The child widgets are deleted by the base destructor, after this class's members are gone.
// Blocking their signals keeps the connected lambdas from running on a half-destroyed form.
TFVlozFill::~TFVlozFill() {
    for (QObject* c : findChildren<QObject*>())
        c->blockSignals(true);
}

// Fill has no access to the form, so the drawing and both check boxes are copied to it before it
// handles an event. Colours and pattern need no copying, as the setters write them straight to
// Fill.V.
void TFVlozFill::SyncFill() {
    Fill.G = FGDS;
    Fill.V.JeCislo = CbxJeCislo->isChecked();
    Fill.V.Obvod = CbxObvod->isChecked();
}

void TFVlozFill::CmdEvent(TEventRec& e) {
    SyncFill();
    TFVlozLineTyp::CmdEvent(e);
}

void TFVlozFill::PisCaption() {
    TFVlozLine::PisCaption();
    FeatureCaption();
}

void TFVlozFill::FillFromSample(const TDleElemValues& v) {
    ShapeFromSample(Fill.V, *CbxObvod, v);
    PaintButtons();
    TFVlozLineTyp::FillFromSample(v);
}

void TFVlozFill::PaintButtons() {
    PaintColour(*ColObvod, Fill.V.ColObvod);
    PaintFill(*FillBtn, Fill.V.ColFill, Fill.V.Vzor);
}

TUzFill* TFVlozFill::SlotOf(uint16_t idf) {
    // Idf 0 marks an unused slot, so feature 0 must find nothing instead of the first empty slot.
    for (TUzFill& s : Uz)
        if (idf != 0 && s.Idf == idf)
            return &s;
    return nullptr;
}

// The user fills of a newly bound drawing: the catalogue's "Výplň uživ. %d", then the settings over them.
void TFVlozFill::SetGDS(TGdsPoly* Value) {
    // Compared before the base call, while FGDS and FObj still describe the previous binding. The
    // same drawing with another repository counts as new too.
    const bool nova = Value != FGDS || (Value && FObj != Value->Repos());
    TFVlozLineTyp::SetGDS(Value);
    if (!nova)
        return;
    if (Picker)
        Picker->SetGDS(Value);
    Uz = {};
    if (FObj && FObj->LFeaM) {
        for (int k = 0; k < 4; ++k) {
            TFeatureQYD& cat = *FObj->LFeaM;
            // A name missing from the catalogue leaves the slot's Idf at 0, and reading and
            // writing the settings then skip it.
            if (!cat.GotoName(Format("Výplň uživ. %d", {k + 1})))
                continue;
            const TFeatureRec& f = cat.aFeat();
            Uz[size_t(k)] = {f.IDF, f.dh.PenC, f.dh.BruC, uint8_t(f.dh.BruS)};
        }
        ReadUzFills();
    }
    // The current feature is applied again because its appearance may come from a slot that has
    // only now been filled.
    SetActIDF(FActIDF);
}

void TFVlozFill::ReadUzFills() {
    const std::string ini = IniFileName();
    if (ini.empty())
        return;
    const platform::TMemIniFile f(ini);
    for (size_t k = 0; k < Uz.size(); ++k)
        if (Uz[k].Idf != 0)
            ReadUzFill(f.ReadString(FillStorage, Format("feaUz%d", {int(k + 1)}), ""), Uz[k]);
}

void TFVlozFill::WriteUzFills() {
    const std::string ini = IniFileName();
    if (ini.empty())
        return;
    platform::TMemIniFile f(ini);
    // Written in the order ReadUzFill expects: outline 3, fill 7 and pattern 2 become "3;7;2".
    for (size_t k = 0; k < Uz.size(); ++k)
        if (Uz[k].Idf != 0)
            f.WriteString(FillStorage, Format("feaUz%d", {int(k + 1)}),
                          Format("%d;%d;%d", {int(Uz[k].ColObvod), int(Uz[k].ColFill), int(Uz[k].Vzor)}));
    f.UpdateFile();
}

// The feature's appearance, or the user fill's; the controls of it only where the feature allows.
void TFVlozFill::SetActIDF(uint16_t Value) {
    // While this is set, SetVypln and KeepUzFill store nothing in a slot, so loading a feature
    // isn't taken for a choice by the user.
    JeZmenaFID = true;
    TFVlozLineTyp::SetActIDF(Value);
    TFeatureRec f;
    if (FObj && FObj->LFeaM && Value != 0 && FObj->LFeaM->GetFeat(Value, f)) {
        if (const TUzFill* s = SlotOf(Value))
            Fill.V.ColObvod = s->ColObvod, Fill.V.ColFill = s->ColFill, Fill.V.Vzor = s->Vzor;
        else
            Fill.V.ColObvod = f.dh.PenC, Fill.V.ColFill = f.dh.BruC, Fill.V.Vzor = uint8_t(f.dh.BruS);
        CbxObvod->setChecked(!(f.StatX & FeaNoOutline));
        const bool user = f.KrAtr & UserLook;
        for (QWidget* w : std::initializer_list<QWidget*>{ColObvod, FillBtn, LabTc, edTc, edSc, CbxObvod})
            w->setEnabled(user);
        PaintButtons();
        // Pattern and colour travel in one number, the pattern in the higher byte: pattern 2 with
        // colour 5 gives 517. Sent here only when an element is under edit.
        if (FGDS && FObj->EdObj)
            FGDS->LineParamChange(lc::Fill, int32_t{Fill.V.Vzor * 256 + Fill.V.ColFill});
    }
    // Needed even after setChecked, which emits no toggled signal when the box already had that
    // state.
    SyncFill();
    JeZmenaFID = false;
}

void TFVlozFill::KeepUzFill() {
    if (TUzFill* s = JeZmenaFID ? nullptr : SlotOf(FActIDF))
        s->ColObvod = Fill.V.ColObvod, s->ColFill = Fill.V.ColFill, s->Vzor = Fill.V.Vzor;
}

void TFVlozFill::SetVypln(uint8_t colour, uint8_t pattern) {
    Fill.V.ColFill = colour;
    Fill.V.Vzor = pattern;
    PaintButtons();
    if (JeZmenaFID)
        return;
    // KeepUzFill copies from Fill.V, so the new colour and pattern must already be there.
    KeepUzFill();
    if (FGDS)
        FGDS->LineParamChange(lc::Fill, int32_t{pattern * 256 + colour});
}

void TFVlozFill::SetObvod(uint8_t colour) {
    Fill.V.ColObvod = colour;
    PaintButtons();
    if (FGDS)
        FGDS->LineParamChange(lc::Outline, int32_t{colour});
}

void TFVlozFill::BodVPlose() {
    if (!FGDS)
        return;
    // An element still under edit is closed before picking starts.
    if (FObj && FObj->EdObj)
        FGDS->Line_Dokonci(false);
    // The picker is created on first use and then kept, so its drawing, place and receiver are set
    // again at each opening.
    if (!Picker)
        Picker = std::make_unique<TFBodvPlose>();
    Picker->SetGDS(FGDS);
    Picker->move(pos());
    Picker->OwnForm = this;
    Picker->OwnReceiver = Receiver();
    Picker->show();
}

// The picker's area in the fill's feature and appearance: a single ring as a plain fill element, any
// other area element as it is.
void TFVlozFill::VlozPlochu() {
    // The object stays the picker's and is used until the end of this method, so Storno comes
    // last.
    TElemObj* src = Picker ? Picker->DelenyObj : nullptr;
    if (!src || !FObj || !FGDS)
        return;
    TAbstractRepos& r = *FObj;
    SyncFill();
    // Through SetDHdr: the rings of an area keep their own headers and must follow.
    const auto dress = [&](TElemObj& el) {
        TDispHdr h = el.dh();
        // With an active feature the element takes its identity, level and header; otherwise it
        // keeps its own. The window's colours, pattern and pen width go over either header, so
        // they have to be set afterwards.
        if (r.ActFeat) {
            el.SetIdfEl(r.ActFeat->EIDF());
            el.SetLvlEl(r.ActFeat->ELVL());
            h = r.ActFeat->Dhdr();
            h.PenS = r.ActFeat->LPenS();
        }
        h.PenC = Fill.V.ColObvod;
        h.BruC = Fill.V.ColFill;
        h.BruS = Fill.V.Vzor;
        h.PenW = uint8_t(edSc->value());
        el.SetDHdr(h);
        el.ElStat &= uint16_t(~esNoPost);
        SetNoOutline(el, !Fill.V.Obvod);
    };
    const uint8_t t = TypeCode(src->TypEl());
    int32_t idx = -1;
    // A single ring is rebuilt vertex by vertex as the repository's own area type. With more rings
    // the picked object itself is dressed and added, which keeps its rings.
    if ((t == 'r' || t == '{') && src->Rings().size() == 1) {
        TElemObj el(&r, ToTypElem(r.TypVykr(), r.AreaElTyp()));
        for (int32_t i = 0; i < src->nVertex(); ++i) {
            TLyxDVert_2N d;
            src->GetDVertN(d, i);
            el.AddVertN(d);
        }
        dress(el);
        el.SetBezCisel(!Fill.V.JeCislo);
        el.ComputeLimits();
        idx = r.AddObj(el);
    } else {
        dress(*src);
        src->ComputeLimits();
        idx = r.AddObj(*src);
    }
    if (idx != -1)
        MessageBus().Send(MessageBus().MainWindow(), GDM_REDRAWALL);
    Picker->Storno();
}

void TFVlozFill::HandleMessage(platform::TMessage& m) {
    if (m.Msg == GDM_PICKACTION && m.WParam == PickAreaForFill) {
        VlozPlochu();
        return;
    }
    TFVlozLineTyp::HandleMessage(m);
}

void TFVlozFill::FormShow() {
    ShowStoreColours();
    TFVlozLineTyp::FormShow();
    PaintButtons();
    SyncFill();
}

void TFVlozFill::FormHide() {
    // When the application is already closing down, neither the picker nor the settings file is
    // touched. Otherwise each hiding of the window saves the user fills.
    if (!QCoreApplication::closingDown()) {
        if (Picker) {
            Picker->Storno();
            Picker->hide();
        }
        WriteUzFills();
    }
    TFVlozLineTyp::FormHide();
}

} // namespace tarvo
