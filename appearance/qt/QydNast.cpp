/*
 * Runs the settings dialog of one drawing, on up to five tabs. NastaveniQyd creates it, fills it
 * through Priprav and waits until it has deleted itself. The look is edited in the copy wPar,
 * other settings stay in the controls, and Pouzij takes both over on OK. It writes the parameter
 * file, when needed, before it changes the view, the header and the list, with UlozKN running once
 * to find changes and once to store them. Storno does not undo the few buttons that act at once.
 * The destructor raises the caller's status, which tells OK from other endings.
 */
#include "appearance/qt/QydNast.h"

#include "appearance/pickers/Jxbutt.h" // TColButton
#include "appearance/qt/ColKat.h"      // BarvyVrstev
#include "appearance/qt/UVidetObj.h"
#include "display/DGBroker.h"
#include "display/DGBroker_View.h" // GDM_ROTATION
#include "display/DgData_DbList.h" // TGdsDbLink
#include "display/DgData_Dgx.h"
#include "platform/Exception.h"
#include "foundation/DClasses.h"       // TEBits
#include "foundation/DMath.h"          // RoundTypeTexts
#include "foundation/DSysUtil_Files.h" // AddPathDelim
#include "foundation/DSysUtil_Startup.h"
#include "foundation/PrehledKU.h"
#include "platform/Files.h" // FindFileNoCase
#include "foundation/SIGLIB_CodePage.h"
#include "foundation/qt/QtForms.h"  // WriteWindowPlacement, Radios, MakeSpinBox
#include "foundation/qt/QtLocale.h" // DesetinnyOddelovac
#include "foundation/qt/QtLoops.h"  // ExecDialog
#include "platform/IniFile.h"
#include "platform/Format.h"
#include "platform/Messages.h"
#include "platform/Path.h"
#include "platform/Utf8.h"      // SameTextUtf8
#include "pointlists/SezObj0.h" // GDM_SEZDIGIT, TXyzObj0
#include "pointlists/qt/BarvyDleKK.h"
#include "pointlists/qt/SezNast.h"   // ZobrazTextoveOkno
#include "pointlists/qt/SkcEdit.h"   // EditSkcSez
#include "pointlists/qt/SkcEditQt.h" // TCisBodEdit
#include "shell/ShellContext.h"      // CmdLst
#include "shell/ShellDialogs.h"
#include "shell/ShellLoop.h" // ShellPump, ShellWaitUntil
#include "shell/UActLst.h"   // TCmdStateGuard
#include "store/DWorkObj_Repos.h"
#include "store/FeatQyd.h"
#include "workdrawing/DWorkGds.h"

#include <QButtonGroup>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QComboBox>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace tarvo {

using platform::MessageBus;

namespace {

QString Cz(const char* s) {
    return QString::fromUtf8(s);
}

QCheckBox* Box(QWidget* parent, const char* caption, const char* name) {
    auto* c = new QCheckBox(Cz(caption), parent);
    c->setObjectName(name);
    return c;
}

// A decimal box with one place and a step of 0.1; callers that need two places set them
// afterwards.
QDoubleSpinBox* Mm(QWidget* parent, double lo, double hi) {
    auto* s = new QDoubleSpinBox(parent);
    s->setRange(lo, hi);
    s->setDecimals(1);
    s->setSingleStep(0.1);
    return s;
}

// The stored form of the record, which every field passes and the visibility set does not.
void KopirujZaznam(const TGdsPolyParLvl2& from, TGdsPolyParLvl2& to) {
    uint8_t b[TGdsPolyParLvl2::Len];
    from.Write(b);
    to.Read(b);
    // JeTopoF is carried over separately from the stored form. The object set wBits is left alone;
    // Pouzij assigns it itself.
    to.JeTopoF = from.JeTopoF;
}

} // namespace

// Stat must outlive the dialog, because the destructor writes to it. The window deletes itself
// when closed, so it has to be created with new, and a plain pointer to it must not be used past
// close.
TFQydNast::TFQydNast(int32_t* Stat) : QDialog(nullptr), FStat(Stat) {
    setObjectName("FQydNast");
    setAttribute(Qt::WA_DeleteOnClose);
    wPar = std::make_unique<TGdsPolyParLvl2>();
    auto* top = new QVBoxLayout(this);
    Pages = new QTabWidget(this);
    top->addWidget(Pages);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    BtnOK = new QPushButton("OK", this);
    BtnStorno = new QPushButton("Storno", this);
    buttons->addWidget(BtnOK);
    buttons->addWidget(BtnStorno);
    top->addLayout(buttons);
    FInfo = StranaInfo();
    FVzhled = StranaVzhled();
    Pages->addTab(FInfo, "Info");
    Pages->addTab(FVzhled, Cz("V&zhled"));
    // These three pages are built now, so that other methods can use their controls, but get a tab
    // only in Ukaz, for a writable drawing with a list.
    FVstup = StranaVstup();
    FKolize = StranaKolize();
    FKN = StranaKN();
    connect(BtnOK, &QPushButton::clicked, this, [this] { Ok(); });
    connect(BtnStorno, &QPushButton::clicked, this, [this] { Storno(); });
    // The receiver captures this, hence the Unregister in the destructor. A group change is heard
    // only when its list is the one shown here: the message may concern another list, and before
    // Ukaz has set FSezObj there is none to compare.
    FReceiver = MessageBus().Register([this](platform::TMessage& m) {
        if (m.Msg == QNM_VZHLED || m.Msg == QNM_DGX)
            HandleMessage(m.Msg, m.WParam);
        else if (const auto* z = std::any_cast<TXyzObj0*>(&m.LParam);
                 m.Msg == GDM_SEZSKUPINA && z && FSezObj && *z == FSezObj)
            ZmenaSkupiny();
    });
    // Only the commands the command table keeps usable work while the dialog is open.
    OldECmd = std::make_unique<TCmdStateGuard>(std::vector<uint16_t>{}, true);
}

// The receiver goes first, so no message reaches a half-destroyed dialog, and the commands are
// given back before the status is raised. Pouzij sets the status to 1 and it ends at 2; Storno
// sets 0 and it ends at 1, as it does when the window is closed by its frame.
TFQydNast::~TFQydNast() {
    MessageBus().Unregister(FReceiver);
    OldECmd.reset();
    if (FStat)
        ++*FStat;
}

QWidget* TFQydNast::StranaInfo() {
    auto* w = new QWidget(Pages);
    auto* l = new QVBoxLayout(w);
    LbInfo = new QListWidget(w);
    l->addWidget(LbInfo);
    LbInfo->installEventFilter(this);
    auto* f = new QFormLayout;
    EdAutor = new QLineEdit(w);
    EdAutor->setReadOnly(true);
    EdPozn = new QLineEdit(w);
    EdPozn->setReadOnly(true);
    f->addRow(Cz("©"), EdAutor);
    f->addRow("Pozn:", EdPozn);
    l->addLayout(f);
    return w;
}

// Many handlers here write the choice into wPar at once, so that PovolVzhled and PisVzhled can
// work from the record. The plain switches and the one colour have no handler and are read from
// their controls in Pouzij.
QWidget* TFQydNast::StranaVzhled() {
    auto* w = new QWidget(Pages);
    auto* g = new QGridLayout(w);
    // Points.
    QGroupBox* body = Radios(w, "Obrazu bodů", {"&Nezobrazuj", "&Body bez kresby", "&Všechny body "}, RgBody);
    // Holds as long as Radios gives its box a QVBoxLayout.
    auto* bodyL = static_cast<QVBoxLayout*>(body->layout());
    auto* mer = new QHBoxLayout;
    mer->addWidget(new QLabel(Cz("Od měřítka 1:"), body));
    EdMerBody = MakeSpinBox(body, 1, 1000000, 1);
    mer->addWidget(EdMerBody);
    bodyL->addLayout(mer);
    auto* barva = new QHBoxLayout;
    RgBarvaBodu = new QButtonGroup(body);
    for (const char* c : {"1 barva", "barva dle KK"}) {
        auto* b = new QRadioButton(Cz(c), body);
        // The ids are given by hand: buttons().size() is read before the button joins, so the
        // first gets 0 and the second 1, which the handler turns into BodyDleKK.
        RgBarvaBodu->addButton(b, RgBarvaBodu->buttons().size());
        barva->addWidget(b);
    }
    ColBody = new TColButton(body);
    ColBody->setFixedSize(40, 20);
    BtnBarvyKK = new QPushButton(Cz("barvy dle KK"), body);
    barva->addWidget(ColBody);
    barva->addWidget(BtnBarvyKK);
    bodyL->addLayout(barva);
    auto* popis = new QHBoxLayout;
    CbPopis = Box(body, "&Popis čísel bodů", "cbPopis");
    ColPopis = new TColButton(body);
    ColPopis->setFixedSize(40, 20);
    EdMerCisla = MakeSpinBox(body, 1, 1000000, 1);
    popis->addWidget(CbPopis);
    popis->addWidget(ColPopis);
    popis->addWidget(new QLabel(Cz("&Od měřítka 1 :"), body));
    popis->addWidget(EdMerCisla);
    bodyL->addLayout(popis);
    CbxBoduPCB = Box(body, "Obraz bodu u PČB bez kresby", "CbxBoduPCB");
    bodyL->addWidget(CbxBoduPCB);
    CbTextOkno = Box(body, "&Zobrazuj textové okno bodů", "CbTextOkno");
    bodyL->addWidget(CbTextOkno);
    g->addWidget(body, 0, 0, 1, 3);

    // Objects.
    QGroupBox* obj =
        Radios(w, "Vzhled objektů", {"Barva z &elementu", "Barva dle &hladiny", "Jedna &barva"}, RgFeatMode);
    BtnBarvy = new QPushButton(Cz("B&arvy"), obj);
    ColOne = new TColButton(obj);
    ColOne->setFixedSize(40, 20);
    obj->layout()->addWidget(BtnBarvy);
    obj->layout()->addWidget(ColOne);
    g->addWidget(obj, 1, 0);
    QGroupBox* obsah =
        Radios(w, "Obsah kresby pro", {"Mapu", "Geometr. plán", "ZPMZ", "ZPMZ + oměrky"}, RgVzhled);
    CBxGp2014 = Box(obsah, "GP 2014", "CBxGp2014");
    obsah->layout()->addWidget(CBxGp2014);
    g->addWidget(obsah, 1, 1);
    // The positions of a list of images and positions.
    QGroupBox* poloha = Radios(w, "Poloha bodů (XYZ2)", {"Ne", "Pol<>Obr", "Vždy"}, RgPoloha);
    GbPoloha = poloha;
    CbNeDleObrazu = Box(poloha, "Ne dle obrazu", "CbNeDleObrazu");
    // The box takes its text and hint from the command, so the wording is kept in one place.
    const TCmdAction* f11 = CmdLst().Fn(TCmd::fnLyxShowQyd2);
    CbShowQyd2 = Box(poloha, "", "CbShowQyd2");
    CbShowQyd2->setText(QString::fromStdString(f11->Caption));
    CbShowQyd2->setToolTip(QString::fromStdString(f11->Hint));
    poloha->layout()->addWidget(CbNeDleObrazu);
    poloha->layout()->addWidget(CbShowQyd2);
    g->addWidget(poloha, 1, 2);

    // Switches.
    auto* sw = new QGroupBox(w);
    auto* swL = new QGridLayout(sw);
    CbxNemalBremena = Box(sw, "Nezobraz věcná břemena", "cbxNemalBremena");
    CBxPopisyNakonec = Box(sw, "Popisy zobrazovat nakonec", "CBxPopisyNakonec");
    CbxAlterBlackWhite = Box(sw, "Alternativní černobílá kresba", "CbxAlterBlackWhite");
    CbxAlterBlackWhite->setToolTip(Cz("Soubor NastavCernou.TXT"));
    CBxPotvrzGP = Box(sw, "GP potvrz.", "CBxPotvrzGP");
    CBxPotvrzGP->setToolTip(Cz("Potvrzené geometrické plány"));
    CbxOrMapa = Box(sw, "Orient.mapa", "CbxOrMapa");
    CbxOrMapa->setToolTip(Cz("Prvky orientační mapy"));
    CbxBodyNaPrimce = Box(sw, "Vyluč body v přímé", "cbxBodyNaPrimce");
    swL->addWidget(CbxBodyNaPrimce, 2, 1);
    swL->addWidget(CbxNemalBremena, 0, 0);
    swL->addWidget(CBxPopisyNakonec, 1, 0);
    swL->addWidget(CbxAlterBlackWhite, 2, 0);
    swL->addWidget(CBxPotvrzGP, 0, 1);
    swL->addWidget(CbxOrMapa, 1, 1);
    auto* merK = new QHBoxLayout;
    merK->addWidget(new QLabel(Cz("Měřítko &kresby 1:"), sw));
    EdMerKresby = MakeSpinBox(sw, 1, 10000000, 1);
    merK->addWidget(EdMerKresby);
    swL->addLayout(merK, 3, 0);
    CBxLomBod = Box(sw, "&Lomové body", "CBxLomBod");
    EdRameno = Mm(sw, 0.1, 10.0);
    EdRadOkoli = Mm(sw, 0.1, 99.9);
    DesetinnyOddelovac(*EdRadOkoli);
    auto* lom = new QHBoxLayout;
    lom->addWidget(CBxLomBod);
    lom->addWidget(new QLabel(Cz("&Velikost "), sw));
    lom->addWidget(EdRameno);
    lom->addWidget(new QLabel("mm", sw));
    lom->addWidget(new QLabel(Cz("Polomě&r okolí"), sw));
    lom->addWidget(EdRadOkoli);
    lom->addWidget(new QLabel("mm", sw));
    swL->addLayout(lom, 4, 0, 1, 2);
    auto* topo = new QHBoxLayout;
    CBxJeTopoF = Box(sw, "", "CBxJeTopoF");
    BtnJeTopoF = new QPushButton(Cz("Nastavení viditelnosti objektů"), sw);
    topo->addWidget(CBxJeTopoF);
    topo->addWidget(BtnJeTopoF);
    topo->addStretch();
    swL->addLayout(topo, 5, 0, 1, 2);
    g->addWidget(sw, 2, 0, 1, 3);

    // The two display modes have scales of their own, so the whole page is shown again to bring
    // the scale of the new mode into EdMerBody.
    connect(RgBody, &QButtonGroup::idClicked, this, [this](int i) {
        wPar->ParN.BodyZobraz = uint8_t(i);
        PisVzhled();
    });
    // One spin box serves two fields: mode 1 stores into BodyMerSolo, mode 2 into BodyMerVse, and
    // mode 0 stores nothing.
    connect(EdMerBody, &QSpinBox::valueChanged, this, [this](int v) {
        if (wPar->ParN.BodyZobraz == 1)
            wPar->ParN.BodyMerSolo = v;
        else if (wPar->ParN.BodyZobraz == 2)
            wPar->ParN.BodyMerVse = v;
    });
    connect(RgBarvaBodu, &QButtonGroup::idClicked, this, [this](int i) {
        wPar->ParN.BodyDleKK = i == 1;
        PovolVzhled();
    });
    ColBody->OnChange = [this] { wPar->ParN.ObrColorGpu = ColBody->ColorIndex(); };
    ColPopis->OnChange = [this] { wPar->ParN.PopisColor = ColPopis->ColorIndex(); };
    connect(BtnBarvyKK, &QPushButton::clicked, this, [this] {
        EditBarvyDleKK(BtnBarvyKK->mapToGlobal(QPoint(0, BtnBarvyKK->height())), wPar->ParN.BarvyDleKK);
    });
    connect(CbPopis, &QCheckBox::toggled, this, [this](bool on) {
        // Only bit 0 is the switch; the other bits are kept, so 5 becomes 4 when the box is
        // unticked and 5 again when ticked.
        wPar->ParN.PopisZobraz = uint8_t(on ? wPar->ParN.PopisZobraz | 1 : wPar->ParN.PopisZobraz & ~1);
        PovolVzhled();
    });
    connect(EdMerCisla, &QSpinBox::valueChanged, this, [this](int v) { wPar->ParN.BodyMerCisla = v; });
    connect(CbxBoduPCB, &QCheckBox::toggled, this, [this](bool on) { wPar->Bod_u_PCB = on; });
    connect(RgFeatMode, &QButtonGroup::idClicked, this, [this](int i) {
        wPar->FeatMode = uint16_t(i);
        PovolVzhled();
    });
    connect(BtnBarvy, &QPushButton::clicked, this, [this] { BarvyVrstev(wPar->Col, {}); });
    connect(RgVzhled, &QButtonGroup::idClicked, this, [this](int i) { ObsahKresby(i); });
    // Uses clicked, not toggled, so that Ukaz can set the box without a message. The message
    // carries the point mode for Vzhled: 1 for content item 0, otherwise 0.
    connect(CBxGp2014, &QCheckBox::clicked, this,
            [this] { MessageBus().Post(FReceiver, QNM_VZHLED, wPar->QydVzhled == 0 ? 1 : 0); });
    connect(EdMerKresby, &QSpinBox::valueChanged, this, [this](int v) { wPar->MerKresby = v; });
    connect(CBxLomBod, &QCheckBox::toggled, this, [this](bool on) {
        wPar->LomBody = on;
        PovolVzhled();
    });
    connect(EdRameno, &QDoubleSpinBox::valueChanged, this, [this](double v) { wPar->VelKriz = float(v); });
    connect(EdRadOkoli, &QDoubleSpinBox::valueChanged, this, [this](double v) { wPar->RadOkoli = float(v); });
    // A filter switched on for the first time starts with everything selected, so it hides nothing
    // until Viditelnost changes it. Without a set from the store wBits stays empty and PovolVzhled
    // keeps the button disabled.
    connect(CBxJeTopoF, &QCheckBox::toggled, this, [this](bool on) {
        wPar->JeTopoF = on;
        if (on && !wPar->wBits && FGds && FGds->Repos() && FGds->Repos()->LFeaM) {
            wPar->wBits = FGds->Repos()->LFeaM->CreateFBits();
            wPar->wBits->SelectAll();
        }
        PovolVzhled();
    });
    connect(BtnJeTopoF, &QPushButton::clicked, this, [this] { Viditelnost(); });
    // ZobrazPolohu holds the choice in its low four bits and the flag of CbNeDleObrazu in the bit
    // of value 16; each handler keeps the other's part. From 17, choosing item 2 gives 18, and
    // unticking the box then gives 2.
    connect(RgPoloha, &QButtonGroup::idClicked, this,
            [this](int i) { wPar->ParN.ZobrazPolohu = uint8_t((wPar->ParN.ZobrazPolohu & 16) | i); });
    connect(CbNeDleObrazu, &QCheckBox::toggled, this, [this](bool on) {
        wPar->ParN.ZobrazPolohu = uint8_t((wPar->ParN.ZobrazPolohu & 15) | (on ? 16 : 0));
    });
    // The box is the command's: it switches the positions in the views at once, as F11 does.
    connect(CbShowQyd2, &QCheckBox::clicked, this, [this] {
        CmdLst().Fn(TCmd::fnLyxShowQyd2)->Execute();
        // The command's messages are handled before the state is read back, and the box then shows
        // what the view really has, also when the command changed nothing.
        MessageBus().processPendingMessages();
        const TGdsPolyParLvl2* view = FGds ? FGds->LvlOfEdited(VParam) : nullptr;
        CbShowQyd2->setChecked(view && view->MalujPolohu);
    });
    return w;
}

QWidget* TFQydNast::StranaVstup() {
    auto* w = new QWidget(Pages);
    auto* g = new QGridLayout(w);
    auto* f = new QFormLayout;
    // The item index is the value less 1 here and the value less 6 in CbxKKdigit; PisSeznam and
    // UlozSeznam convert with the same offsets.
    CbxTP = new QComboBox(w);
    for (int i = 1; i <= 8; ++i)
        CbxTP->addItem(QString::number(i));
    CbxKKdigit = new QComboBox(w);
    for (int i = 6; i <= 8; ++i)
        CbxKKdigit->addItem(QString::number(i));
    OeKod = MakeSpinBox(w, 0, 255, 0);
    OeAtr = MakeSpinBox(w, 0, 15, 0);
    f->addRow(Cz("Přesnost"), CbxTP);
    f->addRow(Cz("Kód "), OeKod);
    f->addRow(Cz("Atribut"), OeAtr);
    f->addRow(Cz("KK vektorizace"), CbxKKdigit);
    g->addLayout(f, 0, 0);
    auto* v = new QVBoxLayout;
    CbDigit = Box(w, "Vektorizace", "cbDigit");
    CbDigit->setToolTip(Cz("Povoluje vkládání bodů myší"));
    CbAutoInkrement = Box(w, "&Automaticky zvětšuj číslo bodu", "cbAutoInkrement");
    CbPotvrdBod = Box(w, "Potvrzuj bod (pouze seznam)", "CbPotvrdBod");
    for (QWidget* c : {CbDigit, CbAutoInkrement, CbPotvrdBod})
        v->addWidget(c);
    g->addLayout(v, 0, 1);
    g->addWidget(Radios(w, "Naznačuj směr kolmý k právě vkládanému bodu linie",
                       {"Nikdy", "Vektorizace", "Vždy"}, RgNaznacKolmo),
                 1, 0);
    auto* ortog = new QGridLayout;
    CbAutoClose1 = Box(w, "2 automaticky pro 1_3 <", "CbAutoClose1");
    CbVyberClose = Box(w, "výběr 1 až 4 pro 1_3 <", "CbVyberClose");
    EdAutoClose1 = Mm(w, 0.01, 10.0);
    EdVyberClose = Mm(w, 0.01, 99.99);
    for (QDoubleSpinBox* e : {EdAutoClose1, EdVyberClose})
        e->setDecimals(2);
    ortog->addWidget(CbAutoClose1, 0, 0);
    ortog->addWidget(EdAutoClose1, 0, 1);
    ortog->addWidget(CbVyberClose, 1, 0);
    ortog->addWidget(EdVyberClose, 1, 1);
    g->addLayout(ortog, 1, 1);

    auto* novy = new QGroupBox(Cz("Nový bod"), w);
    auto* n = new QHBoxLayout(novy);
    OeCisBod = new TCisBodEdit(novy);
    OeCisBod->setObjectName("oeCisBod");
    BtnPrehled = new QPushButton(Cz("&Přehled"), novy);
    BtnPrehled->setToolTip(Cz("Přehled bodů"));
    BtnSkupina = new QPushButton(Cz("S&kupina"), novy);
    BtnSkupina->setToolTip(Cz("Nastavení skupinového čísla bodů"));
    n->addWidget(OeCisBod, 1);
    n->addWidget(BtnPrehled);
    n->addWidget(BtnSkupina);
    g->addWidget(novy, 2, 0);
    auto* red = new QGroupBox(Cz("Redukce pro vstup souřadnic"), w);
    auto* r = new QHBoxLayout(red);
    CbRedVstup = Box(red, "", "cbRedVstup");
    OeYR = new QDoubleSpinBox(red);
    OeXR = new QDoubleSpinBox(red);
    r->addWidget(CbRedVstup);
    for (auto [label, e] : {std::pair{"Y", OeYR}, std::pair{"X", OeXR}}) {
        e->setRange(-1e8, 1e8);
        r->addWidget(new QLabel(label, red));
        r->addWidget(e);
    }
    g->addWidget(red, 2, 1);
    auto* projekt = new QHBoxLayout;
    projekt->addWidget(new QLabel(Cz("&Projekt kreslení"), w));
    FilenameEdKrlU = new QLineEdit(w);
    BtnProjekt = new QPushButton("...", w);
    projekt->addWidget(FilenameEdKrlU, 1);
    projekt->addWidget(BtnProjekt);
    g->addLayout(projekt, 3, 0, 1, 2);
    g->addWidget(Radios(w, "Typ centroidů", {"Smíšený", "Kartol", "Dikat"}, RgCentrTyp), 4, 0);
    g->addWidget(Radios(w, "Typ dopustných odchylek", {"Kat.vyhláška", "Návod pro obnovu"}, RgTypOdchylek), 4,
                 1);
    ChBxJinyOkres = Box(w, "Jiný okres", "ChBxJinyOkres");
    ChBxJinyOkres->setToolTip(Cz("4 pozice čísla bodu nemusí být 0"));
    CbBodyBudounost = Box(w, "Používat body z budoucnosti (nutno vždy zapnout)", "CbBodyBudounost");
    g->addWidget(ChBxJinyOkres, 5, 0);
    g->addWidget(CbBodyBudounost, 5, 1);

    connect(CbDigit, &QCheckBox::toggled, CbPotvrdBod, &QWidget::setEnabled);
    // The number is checked and taken when editing ends; while typing, only its marking against
    // wPredcisliHdr follows.
    connect(OeCisBod, &QLineEdit::editingFinished, this, [this] { NovyBodValid(); });
    connect(OeCisBod, &QLineEdit::textEdited, this, [this] {
        if (FSezObj)
            OznacCiziCislo(*FSezObj, *OeCisBod, wPredcisliHdr);
    });
    OeCisBod->OnDrop = [this] { NovyBodValid(); };
    connect(BtnPrehled, &QPushButton::clicked, this, [this] {
        if (FSezObj)
            FSezObj->ShowSezPreh(this, true, true);
    });
    connect(BtnSkupina, &QPushButton::clicked, this, [this] {
        if (FSezObj)
            EditSkcSez(FSezObj, BtnSkupina);
    });
    connect(BtnProjekt, &QPushButton::clicked, this, [this] {
        TFileDialogSpec spec;
        // The ampersand marks the shortcut letter of the label and does not belong in a window
        // title.
        spec.Title = Cz("&Projekt kreslení").remove('&').toStdString();
        spec.Filter = "Projekt kreslení (*.krlU)";
        spec.FileName = FilenameEdKrlU->text().toStdString();
        if (const auto file = ShellDialogs().OpenFileName(spec))
            FilenameEdKrlU->setText(QString::fromStdString(*file));
    });
    return w;
}

QWidget* TFQydNast::StranaKolize() {
    auto* w = new QWidget(Pages);
    auto* g = new QGridLayout(w);
    CbPrepisovat = Box(w, "Přepisovat zadane body", "CbPrepisovat");
    CbProtokol = Box(w, "Kolize do protokolu", "CbProtokol");
    g->addWidget(CbPrepisovat, 0, 0);
    g->addWidget(CbProtokol, 0, 1);
    auto* cislo = new QGroupBox(Cz("Čísla bodu"), w);
    auto* cL = new QVBoxLayout(cislo);
    CbKontrolaCisla = Box(cislo, "&Kontrola zapnuta", "CbKontrolaCisla");
    cL->addWidget(CbKontrolaCisla);
    GbKolize1 = Radios(cislo, " Při kolizi ", {"Ponechat starý bod", "Uložit nový bod", "Vyvolat dialog"},
                      RgAkceCisla);
    cL->addWidget(GbKolize1);
    GbKolize2 = new QGroupBox(Cz(" Při kolizi - dvojí souřadnice"), cislo);
    auto* dL = new QGridLayout(GbKolize2);
    CbStaryObraz = Box(GbKolize2, "Starý obraz", "CbStaryObraz");
    CbNovyObraz = Box(GbKolize2, "Nový obraz", "CbNovyObraz");
    CbStaraPoloha = Box(GbKolize2, "Stará poloha", "CbStaraPoloha");
    CbNovaPoloha = Box(GbKolize2, "Nová poloha", "CbNovaPoloha");
    CbDialog2 = Box(GbKolize2, "Vyvolat dilalog", "CbDialog2");
    dL->addWidget(CbStaryObraz, 0, 0);
    dL->addWidget(CbNovyObraz, 0, 1);
    dL->addWidget(CbStaraPoloha, 1, 0);
    dL->addWidget(CbNovaPoloha, 1, 1);
    dL->addWidget(CbDialog2, 2, 0);
    cL->addWidget(GbKolize2);
    auto* prumer = new QHBoxLayout;
    CbPrumer = Box(cislo, "Uložit průměr do", "CbPrumer");
    EdKoefPrum = Mm(cislo, 0.2, 10.0);
    DesetinnyOddelovac(*EdKoefPrum);
    prumer->addWidget(CbPrumer);
    prumer->addWidget(EdKoefPrum);
    prumer->addWidget(new QLabel(Cz("násobku střední chyby"), cislo));
    cL->addLayout(prumer);
    g->addWidget(cislo, 1, 0);
    auto* poloha = new QGroupBox(Cz("Polohy bodu"), w);
    auto* pL = new QVBoxLayout(poloha);
    CbKontrolaPolohy = Box(poloha, "&Kontrola zapnuta", "CbKontrolaPolohy");
    pL->addWidget(CbKontrolaPolohy);
    auto* rad = new QHBoxLayout;
    rad->addWidget(new QLabel(Cz("Poloměr kolize"), poloha));
    EdTestBliz = Mm(poloha, 0, 10000);
    EdTestBliz->setDecimals(2);
    rad->addWidget(EdTestBliz);
    pL->addLayout(rad);
    pL->addWidget(Radios(poloha, " Při kolizi ", {"Vyvolat dialog", "Neuložit nový bod"}, RgAkcePolohy));
    g->addWidget(poloha, 1, 1);
    g->addWidget(Radios(w, "Uložení poznámky při kolizi", {"Starou", "Novou", "Žádnou", "Obě"}, RgPoznamka), 2,
                 0);

    for (QCheckBox* c : {CbKontrolaCisla, CbKontrolaPolohy, CbPrumer})
        connect(c, &QCheckBox::toggled, this, [this] { PovolKolize(); });
    // The note's choice follows the action by index: keeping the old point selects the old note,
    // storing the new one the new note, and the dialog none. The user may still change it
    // afterwards.
    connect(RgAkceCisla, &QButtonGroup::idClicked, this, [this](int i) {
        if (i < 3)
            RgPoznamka->button(i)->setChecked(true);
        PovolKolize();
    });
    // Of each pair one box, and the dialog instead of both.
    const auto par = [this](QCheckBox* a, QCheckBox* b, QCheckBox* jinyA, QCheckBox* jinyB,
                            QCheckBox* vychozi) {
        // The boxes a and b exclude each other and one of them is set: unticking a ticks b. If the
        // other pair is empty, as after the dialog choice, vychozi fills it. Clicking CbStaryObraz
        // from the dialog state gives the old image with the new position; clicking CbNovaPoloha
        // gives the new position with the old image.
        connect(a, &QCheckBox::clicked, this, [=, this](bool on) {
            const QSignalBlocker q1(b), q2(CbDialog2);
            b->setChecked(!on);
            CbDialog2->setChecked(false);
            if (!jinyA->isChecked() && !jinyB->isChecked())
                vychozi->setChecked(true);
            PovolKolize();
        });
    };
    par(CbStaryObraz, CbNovyObraz, CbStaraPoloha, CbNovaPoloha, CbNovaPoloha);
    par(CbNovyObraz, CbStaryObraz, CbStaraPoloha, CbNovaPoloha, CbNovaPoloha);
    par(CbStaraPoloha, CbNovaPoloha, CbStaryObraz, CbNovyObraz, CbStaryObraz);
    par(CbNovaPoloha, CbStaraPoloha, CbStaryObraz, CbNovyObraz, CbStaryObraz);
    // setChecked sends no clicked signal, so clearing the four boxes does not run the pair
    // handlers, which would tick one again.
    connect(CbDialog2, &QCheckBox::clicked, this, [this](bool on) {
        if (on)
            for (QCheckBox* c : {CbStaryObraz, CbNovyObraz, CbStaraPoloha, CbNovaPoloha})
                c->setChecked(false);
        PovolKolize();
    });
    return w;
}

QWidget* TFQydNast::StranaKN() {
    auto* w = new QWidget(Pages);
    auto* f = new QFormLayout(w);
    auto* kod = new QHBoxLayout;
    EdKATUZE_KOD = new QLineEdit(w);
    EdKATUZE_KOD->setValidator(new QIntValidator(0, 999999, EdKATUZE_KOD));
    BtnKatuze = new QPushButton("Vyber", w);
    kod->addWidget(EdKATUZE_KOD);
    kod->addWidget(BtnKatuze);
    f->addRow(Cz("Kó&d kat.území"), kod);
    OePorCis = MakeSpinBox(w, 1, 999, 1);
    OePorCis->setToolTip(Cz("Pořadové číslo KU v NYSKATAL"));
    f->addRow(Cz("Pořadové číslo"), OePorCis);
    OeKU = MakeSpinBox(w, 10, 9999, 10);
    f->addRow(Cz("&KU"), OeKU);
    OeZPMZ = MakeSpinBox(w, 1, 9999, 1);
    f->addRow(Cz("&ZPMZ"), OeZPMZ);
    // The cadastral files' folder, or for a VFK drawing its work database.
    RadekDatabaze = new QWidget(w);
    auto* db = new QHBoxLayout(RadekDatabaze);
    db->setContentsMargins(0, 0, 0, 0);
    db->addWidget(new QLabel(Cz("&Cesta k databázi KN"), RadekDatabaze));
    EdDatabaze = new QLineEdit(RadekDatabaze);
    BtnDatabaze = new QPushButton("...", RadekDatabaze);
    db->addWidget(EdDatabaze);
    db->addWidget(BtnDatabaze);
    f->addRow(RadekDatabaze);
    RadekMdb = new QWidget(w);
    auto* mdb = new QHBoxLayout(RadekMdb);
    mdb->setContentsMargins(0, 0, 0, 0);
    mdb->addWidget(new QLabel(Cz("Databáze KN"), RadekMdb));
    EdMdb = new QLineEdit(RadekMdb);
    EdMdb->setObjectName("FilenameEdit1");
    BtnMdb = new QPushButton("...", RadekMdb);
    mdb->addWidget(EdMdb);
    mdb->addWidget(BtnMdb);
    f->addRow(RadekMdb);
    CbxVFK = Box(w, "Nový výměnný formát(VFK)", "CbxVFK");
    CbxNyspa = Box(w, "&Připojit  tabulku parcel", "CbxNyspa");
    DvojiCislo = Box(w, "Dvojí číslování", "DvojiCislo");
    CbxPozemStavebni = Box(w, "POZEM stavební parcely  (SK=2 není modrá) ", "CbxPozemStavebni");
    CbxPozemStavebni->setToolTip(Cz("Nesmí být zapnuto pro KATASTR, pouze pro POZEM"));
    for (QCheckBox* c : {CbxVFK, CbxNyspa, DvojiCislo, CbxPozemStavebni})
        f->addRow(c);
    PanelGP = new QWidget(w);
    auto* gp = new QHBoxLayout(PanelGP);
    auto* gpTexty = new QVBoxLayout;
    LbGP1 = new QLabel(PanelGP);
    LbGP2 = new QLabel(PanelGP);
    gpTexty->addWidget(LbGP1);
    gpTexty->addWidget(LbGP2);
    gp->addLayout(gpTexty);
    BtnZrusitGP = new QPushButton(Cz("Zrušit"), PanelGP);
    gp->addWidget(BtnZrusitGP);
    f->addRow(PanelGP);
    BtnISKN = new QPushButton(Cz("Vytvoř DGX"), w);
    BtnISKN->setToolTip(Cz("Propojení se soubory ISKN"));
    f->addRow(BtnISKN);
    connect(EdKATUZE_KOD, &QLineEdit::editingFinished, this, [this] { ZmenaKATUZE(); });
    connect(BtnKatuze, &QPushButton::clicked, this, [this] { VyberKATUZE(); });
    connect(OePorCis, &QSpinBox::valueChanged, this, [this](int v) {
        wKuPa = v;
        // For point numbers longer than 11 digits KU is ten times the order number, so 12 shows
        // 120.
        if (FGds && FGds->Repos() && FGds->Repos()->DelkaCB() > 11) {
            wKuP10 = v * 10;
            OeKU->setValue(wKuP10);
        }
        Prepocet();
    });
    connect(OeZPMZ, &QSpinBox::valueChanged, this, [this](int v) {
        wZpmz = v;
        Prepocet();
    });
    connect(EdDatabaze, &QLineEdit::editingFinished, this, [this] { Prepocet(); });
    connect(BtnDatabaze, &QPushButton::clicked, this, [this] {
        // An empty field starts the search in the folder of the drawing.
        const std::string start = EdDatabaze->text().isEmpty() && FGds
                                      ? platform::ExtractFilePath(FGds->SourceName())
                                      : EdDatabaze->text().toStdString();
        if (const auto dir = ShellDialogs().SelectFolder(Cz("&Cesta k databázi KN").toStdString(), start)) {
            EdDatabaze->setText(QString::fromStdString(*dir));
            Prepocet();
        }
    });
    connect(BtnMdb, &QPushButton::clicked, this, [this] {
        TFileDialogSpec spec;
        spec.Title = "Databáze KN";
        spec.Filter = "Databáze Access (*.mdb)";
        spec.FileName = EdMdb->text().toStdString();
        if (spec.FileName.empty() && FGds)
            spec.InitialDir = platform::ExtractFilePath(FGds->SourceName());
        if (const auto file = ShellDialogs().OpenFileName(spec)) {
            EdMdb->setText(QString::fromStdString(*file));
            Prepocet();
        }
    });
    connect(CbxVFK, &QCheckBox::clicked, this, [this] {
        PisGpVfk();
        Prepocet();
    });
    connect(BtnZrusitGP, &QPushButton::clicked, this, [this] { ZrusitGP(); });
    connect(BtnISKN, &QPushButton::clicked, this, [this] {
        // Writes the file at once from the controls as they stand, without waiting for OK. The
        // exception is caught here because it must not leave a Qt slot.
        try {
            ZapisDgx();
        } catch (const std::exception& e) {
            ShellDialogs().ShowError(e.what());
        }
    });
    return w;
}

void TFQydNast::PisKN() {
    const TAbstractRepos& r = *FGds->Repos();
    // The w members are the working values: the handlers change them and Prepocet reads them,
    // while the header keeps its own until UlozKN stores them.
    wKUKod = r.Hdr0.KATUZE_KOD;
    wKuPa = r.Hdr0.hdrM.En_KU;
    wKuP10 = wKuPa * 10;
    wZpmz = r.Hdr0.SkcM.Zpmz;
    // Set before the value, because a spin box cuts its value to the range: 12345 would show as
    // 9999 under the smaller one.
    OeZPMZ->setMaximum(r.RepXY_2() == ss_qy15 ? 89999 : 9999);
    // Without this, filling OePorCis and OeZPMZ would run their handlers and Prepocet on a
    // half-filled page.
    const QSignalBlocker q1(OePorCis), q2(OeKU), q3(OeZPMZ);
    EdKATUZE_KOD->setText(QString::number(wKUKod));
    OePorCis->setValue(wKuPa);
    OeKU->setValue(r.Hdr0.hdrM.ZpmzD.ku);
    OeZPMZ->setValue(wZpmz);
    // The KU number follows the order number unless point numbers have ten digits.
    OeKU->setReadOnly(r.DelkaCB() != 10);
    EdDatabaze->setText(QString::fromStdString(r.DbDir()));
    // The parameter file names the cadastral files' folder or the VFK work database.
    const TDgxObject* d = FDgx ? FGds->DgxObj() : nullptr;
    if (d && d->iDbt() == 1)
        EdDatabaze->setText(QString::fromStdString(d->Databaze()));
    else if (d && d->iDbt() == 2)
        EdMdb->setText(QString::fromStdString(d->Databaze()));
    CbxVFK->setChecked(r.Hdr0.JeToVFK != 0);
    DvojiCislo->setChecked(r.Hdr0.hdrM.TypParCis == 2);
    CbxPozemStavebni->setChecked(r.Hdr0.JePOZEM_2_13 != 0);
    BtnISKN->setVisible(!FDgx);
    PisGpVfk();
    // Prepocet ticks CbxNyspa when it finds the table and puts a computed prefix into
    // wPredcisliHdr. The stored choice and the header's own prefix are therefore set after it, so
    // that merely opening the page does not count as a new prefix in UlozKN.
    Prepocet();
    CbxNyspa->setChecked(CbxNyspa->isEnabled() && d && d->PorCis() != 0);
    // What the store holds, for OK to see what changed.
    wPredcisliHdr = r.PredcisliHdr();
    FDatabaze0 = EdDatabaze->text();
    FMdb0 = EdMdb->text();
    FVfk0 = CbxVFK->isChecked();
}

// Swaps the rows between the folder with the parcel table and the VFK database by the state of
// CbxVFK, not by the stored kind, so it also serves the box's click. The GP texts follow the store
// instead.
void TFQydNast::PisGpVfk() {
    const bool vfk = CbxVFK->isChecked();
    PanelGP->setVisible(vfk);
    RadekDatabaze->setVisible(!vfk);
    CbxNyspa->setVisible(!vfk);
    RadekMdb->setVisible(vfk);
    // A VFK drawing's parcels come from its work database, not from a parcel table.
    if (vfk) {
        CbxNyspa->setEnabled(false);
        CbxNyspa->setChecked(false);
    }
    const bool gp = FGds && FGds->Repos() && FGds->Repos()->ModEditVFK();
    LbGP1->setText(
        Cz(gp ? "Výkres umožňuje tvorbu GP DKM/KMD map" : "Výkres neumožňuje tvorbu GP DKM/KMD map"));
    LbGP1->setStyleSheet(gp ? "color: black" : "color: red");
    LbGP2->setText(Cz(gp ? "(export změnových vět DKM kresby v NVF )"
                         : "(povolen export nové kresby analogových map v NVF )"));
    BtnZrusitGP->setVisible(gp);
}

void TFQydNast::ZrusitGP() {
    QApplication::beep();
    const std::string q =
        "\"Výkres umožňuje tvorbu GP DKM map\"\n\nZrušení této vlastnosti výkresu je nevratné !\n"
        "Chcete ji opravdu zrušit ?";
    if (ShellDialogs().MessageDlg(this, "Varování", q, TMsgDlgType::mtWarning, mbYes | mbNo) != mrYes)
        return;
    // Goes to the store at once, not on OK, so Storno does not bring it back; hence the question
    // before it.
    FGds->Repos()->SetModEditVFK(false);
    PisGpVfk();
}

// Takes an area code typed by hand. A code that PrehledKU does not confirm turns the field red and
// leaves wKUKod at the last accepted one. Going back to that code is no change of value, but the
// red mark still has to go, which is why the early return asks for both.
void TFQydNast::ZmenaKATUZE() {
    const int32_t kod = EdKATUZE_KOD->text().toInt();
    const bool red = EdKATUZE_KOD->property("cervene").toBool();
    if (kod == wKUKod && !red)
        return;
    // The lookup runs only for codes above 600007; the calls below read the area it found.
    const bool found = kod > 600007 && PrehledKU().SetKATUZE(kod);
    EdKATUZE_KOD->setProperty("cervene", !found);
    EdKATUZE_KOD->setStyleSheet(found ? "" : "background: red");
    if (!found)
        return;
    wKUKod = PrehledKU().BlKOD();
    wKuPa = PrehledKU().PorCis();
    wKuP10 = wKuPa * 10;
    // Blocked so that the handler does not run too; Prepocet follows once, after the working
    // values are complete.
    const QSignalBlocker q(OePorCis);
    OePorCis->setValue(wKuPa);
    Prepocet();
}

// A code picked from the list is known, so the red mark goes without a lookup. 0 or less means
// nothing was picked and leaves the page alone.
void TFQydNast::VyberKATUZE() {
    const int32_t kod = PrehledKU().VyberKATUZE();
    if (kod <= 0)
        return;
    wKUKod = kod;
    EdKATUZE_KOD->setText(QString::number(kod));
    EdKATUZE_KOD->setProperty("cervene", false);
    EdKATUZE_KOD->setStyleSheet("");
    wKuPa = PrehledKU().PorCis();
    const QSignalBlocker q(OePorCis);
    OePorCis->setValue(wKuPa);
    if (FGds->Repos()->DelkaCB() > 11) {
        wKuP10 = wKuPa * 10;
        OeKU->setValue(wKuP10);
    }
    DvojiCislo->setChecked(PrehledKU().DvojiCis());
    Prepocet();
}

// Recomputes what depends on the working values. The prefix is cut from a number built by ToCislo,
// for UlozKN to compare with the header's. A drawing without VFK then has its parcel table looked
// up in the folder.
void TFQydNast::Prepocet() {
    if (FGds && FGds->Repos()) {
        const TAbstractRepos& r = *FGds->Repos();
        wPredcisliHdr = r.Predcisli(r.ToCislo(wKUKod, uint16_t(wKuP10), 1, wZpmz));
    }
    if (CbxVFK->isChecked())
        return;
    const std::string folder = EdDatabaze->text().toStdString();
    const bool je = !folder.empty() &&
                    !platform::FindFileNoCase(AddPathDelim(folder) + NyspaJmeno(OePorCis->value())).empty();
    // The tick follows the file: found ticks the box, missing unticks and disables it, whatever it
    // was before.
    CbxNyspa->setEnabled(je);
    CbxNyspa->setChecked(je);
}

// Compares the KN page with the header and raises dgx when the parameter file has to be written.
// Pouzij calls it twice. With apply false nothing in the store may change, or the second call
// would compare against values already replaced and miss the work that goes with them. With apply
// true the same comparisons run again and the differences are stored.
void TFQydNast::UlozKN(bool& dgx, bool apply) {
    if (!FSezObj)
        return;
    TAbstractRepos& r = *FGds->Repos();
    const TDgxObject* d = FDgx ? FGds->DgxObj() : nullptr;
    const std::string dgxDb = d ? d->Databaze() : std::string();
    // bylVfk is read before JeToVFK is overwritten below, since the link test still needs the
    // former kind.
    const bool vfk = CbxVFK->isChecked(), bylVfk = r.Hdr0.JeToVFK != 0;
    bool ulozCb = false; // the proposed number goes to the list
    if (OePorCis->value() != r.Hdr0.hdrM.En_KU) {
        if (apply) {
            // The parcel table's name is made from the order number, so the two change together.
            r.Hdr0.hdrM.En_KU = uint16_t(OePorCis->value());
            r.DbParc1R.jmtb = NyspaJmeno(r.Hdr0.hdrM.En_KU);
        }
        dgx = true;
    }
    // Another area or prefix: the header takes them and the next new number starts in the new group. An
    // area the overview did not confirm (the edit in red) is none.
    if (r.PredcisliHdr() != wPredcisliHdr || r.Hdr0.KATUZE_KOD != wKUKod) {
        if (apply) {
            r.Hdr0.KATUZE_KOD = wKUKod;
            r.Hdr0.SkcM.Zpmz = wZpmz;
            // For ss_qy15 both fields are passed over; its ZPMZ may reach 89999, more than the
            // uint16_t cast could carry.
            if (r.RepXY_2() != ss_qy15) {
                r.Hdr0.hdrM.ZpmzD.ku = uint16_t(wKuP10);
                r.Hdr0.hdrM.ZpmzD.nac = uint16_t(wZpmz);
            }
            // The area is set first, as the new number is built from AKatuze_Kod. JeNewCb lets
            // UlozSeznam hand the number to the list.
            FGds->SetAKatuze_Kod(wKUKod);
            NewCbN = r.ToCislo(FGds->AKatuze_Kod(), uint16_t(wKuP10), 1, wZpmz);
            JeNewCb = true;
        }
        ulozCb = true;
        dgx = true;
    }
    if (apply)
        r.Hdr0.JeToVFK = vfk ? 1 : 0;
    // The link the parameter file names follows the kind of drawing and the file or folder chosen.
    if (vfk ? !bylVfk || EdMdb->text().isEmpty() ||
                  !platform::SameTextUtf8(EdMdb->text().toStdString(), dgxDb)
            : bylVfk || !CbxNyspa->isChecked() ||
                  AddPathDelim(EdDatabaze->text().toStdString()) != AddPathDelim(dgxDb))
        dgx = true;
    // KU can differ by itself where it may be edited. Otherwise a proposed number unlike the
    // list's own, typed or from a group change, is reason enough to store it.
    if (OeKU->value() != r.Hdr0.hdrM.ZpmzD.ku) {
        if (apply)
            r.Hdr0.hdrM.ZpmzD.ku = uint16_t(OeKU->value());
        ulozCb = true;
        dgx = true;
    } else if (!(NewCbN == FSezObj->NovCb())) {
        ulozCb = true;
        dgx = true;
    }
    const uint8_t typParCis = DvojiCislo->isChecked() ? 2 : 1;
    if (typParCis != r.Hdr0.hdrM.TypParCis) {
        if (apply)
            r.Hdr0.hdrM.TypParCis = typParCis;
        dgx = true;
    }
    if (CbxPozemStavebni->isChecked() != (r.Hdr0.JePOZEM_2_13 != 0)) {
        if (apply)
            r.Hdr0.JePOZEM_2_13 = CbxPozemStavebni->isChecked() ? 1 : 0;
        dgx = true;
    }
    // A folder the page showed as it is (a link it may not show shows empty) leaves the store's as it is.
    const std::string folder = EdDatabaze->text().toStdString();
    if (EdDatabaze->text() != FDatabaze0 && folder != r.DbDir()) {
        if (apply) {
            r.SetDbDir(folder);
            r.DbParc1R.jmdb = folder;
        }
        dgx = true;
    }
    // The project's name is a key of the parameter file too; UlozSeznam puts it into the store.
    if (ZmenaProjektu())
        dgx = true;
    // dgx may come in already raised by Pouzij, so the header is marked and refreshed even when
    // nothing on this page changed.
    if (dgx && apply) {
        r.FStat |= rsHdr; // the header is rewritten
        r.ObnovPredcisliHdr();
        FGds->GpSetKATUZE_KOD();
        if (ulozCb)
            FSezObj->SetNovCb(NewCbN);
    }
}

void TFQydNast::PisSeznam() {
    TXyzObj0& z = *FSezObj;
    // The value counts from 1 and the items from 0; clamping keeps an odd value on an existing
    // item, so 0 shows as 1 and 12 as 8.
    CbxTP->setCurrentIndex(std::clamp<int>(z.iTpPol() - 1, 0, 7));
    // A value outside the three items is set to 8 in the list itself while the page is being
    // filled, as the index below would otherwise miss the box.
    if (z.iTpObr() < 6 || z.iTpObr() > 8)
        z.SetiTpObr(8);
    CbxKKdigit->setCurrentIndex(z.iTpObr() - 6);
    OeKod->setValue(z.iKod);
    OeAtr->setValue(z.iAtr());
    CbDigit->setChecked(z.Digitalizace());
    CbAutoInkrement->setChecked(z.AutoInkrement());
    CbPotvrdBod->setChecked(z.Potvrd_Bod);
    CbPotvrdBod->setEnabled(z.Digitalizace());
    // button gives null for a number without an item; the group is then left as it is.
    if (QAbstractButton* b = RgNaznacKolmo->button(FGds->NaznacujKolmySmer))
        b->setChecked(true);
    CbAutoClose1->setChecked(FGds->Ortog_AutoClose1);
    EdAutoClose1->setValue(FGds->Ortog_maxAutoClose1);
    CbVyberClose->setChecked(FGds->Ortog_VyberClose);
    EdVyberClose->setValue(FGds->Ortog_maxedVyberClose);
    EdKoefPrum->setValue(z.KoefPrum);
    EdTestBliz->setValue(z.TestBliz);
    TAbstractRepos& r = *FGds->Repos();
    NewCbN = z.NovCb();
    InitCisBodEdit(z, *OeCisBod, 0, z.TiskCisBod(NewCbN));
    OznacCiziCislo(z, *OeCisBod, wPredcisliHdr);
    // Decimals come before the values, because a spin box rounds what it is given to the places it
    // has at that moment.
    for (QDoubleSpinBox* e : {OeYR, OeXR})
        e->setDecimals(z.DesMist);
    OeYR->setValue(z.XYRedVstup.Y);
    OeXR->setValue(z.XYRedVstup.X);
    CbRedVstup->setChecked(z.RedVstup);
    ChBxJinyOkres->setVisible(z.SezTyp() != ss_qy15);
    ChBxJinyOkres->setChecked(z.XYZData() && z.XYZData()->CB_JinyOkres);
    if (QAbstractButton* b = RgCentrTyp->button(r.Hdr0.TypCentr))
        b->setChecked(true);
    if (QAbstractButton* b = RgTypOdchylek->button(FGds->TypOdchylek()))
        b->setChecked(true);
    FProjekt0 = QString::fromStdString(r.ProjKresName());
    // A project named in the parameter file goes before the one in the store. FProjekt0 is what
    // ZmenaProjektu compares with.
    if (const TDgxObject* d = FDgx ? FGds->DgxObj() : nullptr; d && !d->JmProj().empty())
        FProjekt0 = QString::fromStdString(d->JmProj());
    FilenameEdKrlU->setText(FProjekt0);
    const bool vfk = r.ModEditVFK();
    CbPrepisovat->setVisible(!vfk);
    PisKolize(KolizeVolby(z.StatKolize, z.JeXY_2()));
    // Cleared after PisKolize, which sets the box from the stored flags.
    if (vfk)
        CbPrepisovat->setChecked(false);
}

// Shows one of the two collision groups by the kind of list, but fills both. With Dialog2 set the
// four image and position boxes stay empty, matching the rule the click handlers keep.
void TFQydNast::PisKolize(const TKolizeVolby& v) {
    const bool xyz2 = FSezObj && FSezObj->JeXY_2();
    GbKolize1->setVisible(!xyz2);
    GbKolize2->setVisible(xyz2);
    CbPrepisovat->setChecked(v.Prepisovat);
    CbProtokol->setChecked(v.Protokol);
    CbKontrolaCisla->setChecked(v.KontrolaCisla);
    CbPrumer->setChecked(v.Prumer);
    CbKontrolaPolohy->setChecked(v.KontrolaPolohy);
    RgAkceCisla->button(v.AkceCisla)->setChecked(true);
    CbDialog2->setChecked(v.Dialog2);
    CbStaryObraz->setChecked(!v.Dialog2 && v.StaryObraz);
    CbNovyObraz->setChecked(!v.Dialog2 && v.NovyObraz);
    CbStaraPoloha->setChecked(!v.Dialog2 && v.StaraPoloha);
    CbNovaPoloha->setChecked(!v.Dialog2 && v.NovaPoloha);
    RgAkcePolohy->button(v.AkcePolohy)->setChecked(true);
    RgPoznamka->button(v.Poznamka)->setChecked(true);
    PovolKolize();
}

void TFQydNast::PovolKolize() {
    const bool cislo = CbKontrolaCisla->isChecked(), poloha = CbKontrolaPolohy->isChecked();
    CbKontrolaCisla->setText(Cz(cislo ? "&Kontrola zapnuta" : "&Kontrola vypnuta (Přepíše stávající body)"));
    CbKontrolaPolohy->setText(Cz(poloha ? "&Kontrola zapnuta" : "&Kontrola vypnuta"));
    GbKolize1->setEnabled(cislo);
    GbKolize2->setEnabled(cislo);
    // Which control tells that a dialog will be called depends on the group shown. The average can
    // be chosen only when the collision is settled without asking.
    const bool dialog =
        FSezObj && FSezObj->JeXY_2() ? CbDialog2->isChecked() : RgAkceCisla->checkedId() == AkceDialog;
    CbPrumer->setEnabled(cislo && !dialog);
    EdKoefPrum->setEnabled(cislo && !dialog);
    EdTestBliz->setEnabled(poloha);
    // The group box has no member of its own, so it is reached as the parent of its first button.
    RgAkcePolohy->buttons().front()->parentWidget()->setEnabled(poloha);
}

// Takes the controls as they stand, disabled or hidden ones included; KolizeFlags is given the
// kind of list and the VFK state beside them.
TKolizeVolby TFQydNast::Kolize() const {
    TKolizeVolby v;
    v.Prepisovat = CbPrepisovat->isChecked();
    v.Protokol = CbProtokol->isChecked();
    v.Prumer = CbPrumer->isChecked();
    v.KontrolaCisla = CbKontrolaCisla->isChecked();
    v.KontrolaPolohy = CbKontrolaPolohy->isChecked();
    v.AkceCisla = RgAkceCisla->checkedId();
    v.Dialog2 = CbDialog2->isChecked();
    v.StaryObraz = CbStaryObraz->isChecked();
    v.NovyObraz = CbNovyObraz->isChecked();
    v.StaraPoloha = CbStaraPoloha->isChecked();
    v.NovaPoloha = CbNovaPoloha->isChecked();
    v.AkcePolohy = RgAkcePolohy->checkedId();
    v.Poznamka = RgPoznamka->checkedId();
    return v;
}

void TFQydNast::UlozSeznam() {
    if (!FSezObj)
        return;
    // The drawing's digitising settings, kept for the next drawings in the settings' section too.
    FGds->NaznacujKolmySmer = uint16_t(std::max(0, RgNaznacKolmo->checkedId()));
    FGds->Ortog_AutoClose1 = CbAutoClose1->isChecked();
    FGds->Ortog_maxAutoClose1 = EdAutoClose1->value();
    FGds->Ortog_VyberClose = CbVyberClose->isChecked();
    FGds->Ortog_maxedVyberClose = EdVyberClose->value();
    // The program's settings: a failure to write them is told, the drawing keeps what it took.
    try {
        WriteWindowPlacement(*this, "QydNast", [this](platform::TMemIniFile& ini) {
            ini.WriteInteger("QydNast", "NaznacKolmo", FGds->NaznacujKolmySmer);
            ini.WriteBool("QydNast", "xAutoClose1", FGds->Ortog_AutoClose1);
            // Kept as a whole number of thousandths: 0.25 is written as 250. Rounding matters, as
            // the product may fall just below the whole number and a plain cast would lose one.
            ini.WriteInteger("QydNast", "eAutoClose1", int32_t(std::lround(EdAutoClose1->value() * 1000)));
            ini.WriteBool("QydNast", "xVyberClose", FGds->Ortog_VyberClose);
            ini.WriteInteger("QydNast", "eVyberClose", int32_t(std::lround(EdVyberClose->value() * 1000)));
        });
    } catch (const std::exception& e) {
        ShellDialogs().ShowError(e.what());
    }
    TXyzObj0& z = *FSezObj;
    z.KoefPrum = EdKoefPrum->value();
    z.TestBliz = EdTestBliz->value();
    z.StatKolize = KolizeFlags(Kolize(), z.JeXY_2(), FGds->Repos()->ModEditVFK());
    z.SetiTpPol(uint8_t(CbxTP->currentIndex() + 1));
    z.SetiTpObr(uint8_t(CbxKKdigit->currentIndex() + 6));
    z.iKod = uint8_t(OeKod->value());
    z.SetiAtr(uint8_t(OeAtr->value()));
    z.SetDigitalizace(CbDigit->isChecked());
    z.SetAutoInkrement(CbAutoInkrement->isChecked());
    z.Potvrd_Bod = CbPotvrdBod->isChecked();
    // isHidden tells whether the box was switched off in PisSeznam; isVisible would also be false
    // whenever another tab is in front.
    if (!ChBxJinyOkres->isHidden() && z.XYZData())
        z.XYZData()->CB_JinyOkres = ChBxJinyOkres->isChecked();
    TAbstractRepos& r = *FGds->Repos();
    if (JeNewCb) {
        // The number taken becomes the list's next free one from there, and its group the current one.
        z.DalsiCislo(NewCbN);
        z.SetCb4Skup(z.NovCbD);
        r.DefLyxParMX.NahCbD = z.NovCbD;
    }
    z.RedVstup = CbRedVstup->isChecked();
    z.XYRedVstup = {OeXR->value(), OeYR->value()};
    // With no button checked, checkedId is -1: here that is stored as 0, while the centroid type
    // below is then left as it was.
    FGds->SetTypOdchylek(std::max(0, RgTypOdchylek->checkedId()));
    if (const int typ = RgCentrTyp->checkedId(); typ >= 0 && typ != r.Hdr0.TypCentr) {
        r.Hdr0.TypCentr = uint8_t(typ);
        r.FStat |= rsHdr;
    }
    if (ZmenaProjektu())
        r.SetProjKresName(FilenameEdKrlU->text().trimmed().toStdString());
    if (TGDSourceS* g = z.SezGds())
        ZobrazTextoveOkno(*g, CbTextOkno->isChecked());
}

// Spaces at the ends and differences of case do not count as a change. UlozKN, ZapisDgx and
// UlozSeznam share this test, so FProjekt0 must stay untouched until they have run.
bool TFQydNast::ZmenaProjektu() const {
    return FSezObj &&
           !platform::SameTextUtf8(FilenameEdKrlU->text().trimmed().toStdString(), FProjekt0.toStdString());
}

// Takes the typed number when the check returns 0. Otherwise NewCbN keeps the earlier number and
// JeNewCb is off, so UlozSeznam does not call DalsiCislo. The qualified name reaches the free
// function that this method hides.
void TFQydNast::NovyBodValid() {
    if (!FSezObj)
        return;
    TCisloBoduKM cb;
    JeNewCb = tarvo::NovyBodValid(*FSezObj, *OeCisBod, cb) == 0;
    if (JeNewCb)
        NewCbN = cb;
}

void TFQydNast::PisNoveCislo(const std::string& cb) {
    OeCisBod->setText(QString::fromStdString(cb));
    if (FSezObj)
        OznacCiziCislo(*FSezObj, *OeCisBod, wPredcisliHdr);
}

void TFQydNast::ZmenaSkupiny() {
    // A group typed here is in the box already.
    TCisloBoduKM shown;
    // A number in the field whose prefix is already that of the current group needs nothing;
    // another group, or a text that is no number, gets the first free number of the group. JeNewCb
    // is left alone: UlozKN notices that NewCbN differs from the list's number.
    if (FSezObj->StrToCb(shown, OeCisBod->Text(), true) == 0 &&
        FSezObj->Predcisli(shown) == FSezObj->Predcisli(FSezObj->Cb4SkupKM()))
        return;
    NewCbN = SkcPrvniVolne(*FSezObj);
    PisNoveCislo(FSezObj->TiskCisBod(NewCbN));
}

void TFQydNast::SetGds(TGdsPoly* Gds) {
    FGds = Gds;
}

// Gives -1 for an unknown page and, through indexOf, for a page that has no tab now; SetStranka
// then keeps the current tab.
int TFQydNast::Tab(int32_t page) const {
    QWidget* w = page == stInfo     ? FInfo
                 : page == stVzhled ? FVzhled
                 : page == stVstup  ? FVstup
                 : page == stKolize ? FKolize
                 : page == stKN     ? FKN
                                    : nullptr;
    return w ? Pages->indexOf(w) : -1;
}

void TFQydNast::SetStranka(int32_t page) {
    if (const int i = Tab(page); i >= 0)
        Pages->setCurrentIndex(i);
}

int32_t TFQydNast::Stranka() const {
    for (int32_t page : {stInfo, stVstup, stKolize, stVzhled, stKN})
        if (Tab(page) == Pages->currentIndex())
            return page;
    return stInfo;
}

bool TFQydNast::eventFilter(QObject* o, QEvent* e) {
    // Copies the whole current line. Returning true stops the list from handling the key as well,
    // also when no line is current.
    if (o == LbInfo && e->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(e)->matches(QKeySequence::Copy)) {
        if (const QListWidgetItem* i = LbInfo->currentItem())
            QGuiApplication::clipboard()->setText(i->text());
        return true;
    }
    return QDialog::eventFilter(o, e);
}

void TFQydNast::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Does the filling when the dialog is shown without a call of Priprav before; otherwise
    // FUkazano makes this call do nothing.
    Priprav();
}

// Fills the dialog once. The flag is raised before Ukaz, so a failed filling is not repeated; its
// text stays in FChyba for NastaveniQyd, which then does not show the dialog.
void TFQydNast::Priprav() {
    if (FUkazano)
        return;
    FUkazano = true;
    try {
        Ukaz();
    } catch (const std::exception& err) {
        FChyba = err.what();
    }
}

void TFQydNast::Ukaz() {
    if (!FGds || !FGds->Repos())
        return;
    TAbstractRepos& r = *FGds->Repos();
    setWindowTitle(QString::fromStdString(platform::ExtractFileName(FGds->SourceName())));
    const TGdsPolyParLvl2* view = FGds->LvlOfEdited(VParam);
    if (view) {
        // The look is edited in a copy, so Storno has nothing of it to restore. Without a view
        // wPar stays the default record and the look groups are disabled.
        wPar = view->Copy();
    }
    const bool jeVzhled = view != nullptr;
    // Each button's parent is its group box; disabling that also covers what else is in it, and
    // doing it several times does no harm.
    for (QAbstractButton* b : RgFeatMode->buttons() + RgVzhled->buttons() + RgBody->buttons())
        b->parentWidget()->setEnabled(jeVzhled);
    // Kept to tell in Pouzij whether the filter's switch changed, which calls for writing the
    // file.
    OldJeTopoF = wPar->JeTopoF;
    CBxGp2014->setChecked(r.Hdr0.GpVzhled2014 != 0);
    CbBodyBudounost->setChecked(r.FBodyBudoucnost);
    CbxBodyNaPrimce->setChecked(FGds->BodyNaPrimce());
    // Positions only for a list of images and positions.
    const bool xyz2 = r.XSezObj && r.XSezObj->JeXY_2();
    GbPoloha->setVisible(xyz2);
    GbPoloha->setEnabled(xyz2 && jeVzhled);
    // The command switches the active view: the box serves this view only while it is the active one.
    CbShowQyd2->setEnabled(CmdLst().Fn(TCmd::fnLyxShowQyd2)->Enabled() && JeAktivniPohled());
    // Drawing content is chosen only by the program this dialog was made for.
    const std::string exe = platform::ExtractFileName(StartupCtx().ProgramFileName);
    RgVzhled->buttons().front()->parentWidget()->setEnabled(jeVzhled &&
                                                            platform::SameTextUtf8(exe, "LYX.EXE"));
    FDgx = FGds->DgxLoaded();

    LbInfo->clear();
    LbInfo->addItem(QString::fromStdString(FGds->SourceName()));
    if (r.LFeaM)
        LbInfo->addItem(QString::fromStdString("Verze dat      : " + std::to_string(r.LFeaM->Verze())));
    LbInfo->addItem(QString::fromStdString("Lokalita       : " + r.Lokalita()));
    LbInfo->addItem(QString::fromStdString(platform::Format("Čísla bodů     : %d míst", {r.DelkaCB()})));
    // Only types within the table are listed, since the number is an index into RoundTypeTexts.
    if (r.RoundType() > rt_none && r.RoundType() <= rt_m)
        LbInfo->addItem(
            QString::fromStdString(std::string("Zaokrouhlování : ") + RoundTypeTexts[r.RoundType()]));
    LbInfo->addItem(QString::fromStdString(platform::Format("%s %d", {"Měříko       1 :", r.MapScale()})));
    const TDRect e = FGds->GetExtents();
    LbInfo->addItem(QString::fromStdString(platform::Format("Ymin=%0.3f  Xmin=%0.3f", {e.X1, e.Y1})));
    LbInfo->addItem(QString::fromStdString(platform::Format("Ymax=%0.3f  Xmax=%0.3f", {e.X2, e.Y2})));
    EdPozn->setText(QString::fromStdString(r.Hint()));
    EdMerKresby->setValue(wPar->MerKresby);
    // The list's pages for a list of a writable drawing.
    FSezObj = FGds->Gds_RO() ? nullptr : r.XSezObj.get();
    CbTextOkno->setEnabled(FSezObj && FSezObj->SezGds());
    CbTextOkno->setChecked(false);
    PisVzhled();
    if (FSezObj) {
        // The page is remembered by its constant, because the inserted tabs shift the indexes.
        const int32_t page = Stranka();
        Pages->insertTab(1, FVstup, Cz("&Vstup"));
        Pages->insertTab(2, FKolize, Cz("&Kolize"));
        Pages->addTab(FKN, Cz("&KN"));
        SetStranka(page);
        LbInfo->addItem(QString::fromStdString(platform::Format("Počet bodů     : %d", {FSezObj->Count()})));
        CbTextOkno->setChecked(FSezObj->SezGds() && FSezObj->SezGds()->GridObj());
        // PisKN comes first: PisSeznam marks the new number against the prefix that PisKN sets.
        PisKN();
        PisSeznam();
    }
}

void TFQydNast::PisVzhled() {
    const TGdsSezParamN& n = wPar->ParN;
    // Filling must not look like editing: unblocked, these handlers would write the shown values
    // back into wPar or run PovolVzhled before the page is complete.
    const QSignalBlocker b1(EdMerBody), b2(EdMerCisla), b3(CbPopis), b4(CBxLomBod), b5(CBxJeTopoF);
    if (QAbstractButton* b = RgBody->button(n.BodyZobraz))
        b->setChecked(true);
    // Mode 1 shows BodyMerSolo, mode 2 BodyMerVse; mode 0 has no scale and shows 1, disabled in
    // PovolVzhled.
    EdMerBody->setValue(n.BodyZobraz == 1 ? n.BodyMerSolo : n.BodyZobraz == 2 ? n.BodyMerVse : 1);
    RgBarvaBodu->button(n.BodyDleKK ? 1 : 0)->setChecked(true);
    ColBody->SetColorIndex(n.ObrColorGpu);
    CbPopis->setChecked(n.PopisZobraz & 1);
    ColPopis->SetColorIndex(n.PopisColor);
    EdMerCisla->setValue(n.BodyMerCisla);
    CbxBoduPCB->setChecked(wPar->Bod_u_PCB);
    if (QAbstractButton* b = RgFeatMode->button(wPar->FeatMode))
        b->setChecked(true);
    ColOne->SetColorIndex(wPar->OneColor);
    if (QAbstractButton* b = RgVzhled->button(wPar->QydVzhled))
        b->setChecked(true);
    CbxNemalBremena->setChecked(wPar->NemalujBremena);
    CBxPopisyNakonec->setChecked(wPar->TextyNakonec);
    CbxAlterBlackWhite->setChecked(wPar->AlterBlackWhite);
    CBxPotvrzGP->setChecked(!wPar->NemalNeprovGP);
    CbxOrMapa->setChecked(!wPar->NemalOrMapa);
    CBxLomBod->setChecked(wPar->LomBody);
    EdRameno->setValue(wPar->VelKriz);
    EdRadOkoli->setValue(wPar->RadOkoli);
    CBxJeTopoF->setChecked(wPar->JeTopoF);
    // Low parts from 3 to 15 show as item 2, as there are three items.
    if (QAbstractButton* b = RgPoloha->button(std::min(n.ZobrazPolohu & 15, 2)))
        b->setChecked(true);
    CbNeDleObrazu->setChecked(n.ZobrazPolohu & 16);
    // Shows the live view's state where there is a view, since the command changes the view and
    // not the copy.
    const TGdsPolyParLvl2* view = FGds ? FGds->LvlOfEdited(VParam) : nullptr;
    CbShowQyd2->setChecked(view ? view->MalujPolohu : wPar->MalujPolohu);
    PovolVzhled();
}

// Derives from wPar alone which controls can be used. The colour of points and the button for
// their table of colours take turns by BodyDleKK; mode 1 of FeatMode opens the layer colours, mode
// 2 the single colour.
void TFQydNast::PovolVzhled() {
    const TGdsSezParamN& n = wPar->ParN;
    EdMerBody->setEnabled(n.BodyZobraz != 0);
    ColBody->setVisible(!n.BodyDleKK);
    BtnBarvyKK->setVisible(n.BodyDleKK);
    ColPopis->setEnabled(n.PopisZobraz & 1);
    EdMerCisla->setEnabled(n.PopisZobraz & 1);
    BtnBarvy->setEnabled(wPar->FeatMode == 1);
    ColOne->setEnabled(wPar->FeatMode == 2);
    EdRameno->setEnabled(wPar->LomBody);
    EdRadOkoli->setEnabled(wPar->LomBody);
    BtnJeTopoF->setEnabled(wPar->JeTopoF && wPar->wBits);
}

void TFQydNast::ObsahKresby(int item) {
    wPar->QydVzhled = uint16_t(item);
    // Posted, so that Vzhled runs after this click is finished. Map content proposes mode 1 for
    // points, the other three mode 0.
    MessageBus().Post(FReceiver, QNM_VZHLED, item == 0 ? 1 : 0);
}

// Compares by identity: VParam must be one of the entries of the active view. With no broker, no
// active view or no VParam the answer is false.
bool TFQydNast::JeAktivniPohled() const {
    const TGDBroker* bro = FGds && VParam ? FGds->BRO() : nullptr;
    const TGDView* v = bro ? bro->GDVA() : nullptr;
    if (!v || !v->ParView())
        return false;
    for (const auto& p : v->ParView()->GDSV)
        if (p.get() == VParam)
            return true;
    return false;
}

// Applies the message's point mode and names the switch after the content: only with GP 2014 on
// and content other than the map does it stand for the file ZpmzNadRamec.TXT.
void TFQydNast::Vzhled(int body) {
    const bool zpmz = CBxGp2014->isChecked() && wPar->QydVzhled != 0;
    CbxAlterBlackWhite->setText(Cz(zpmz ? "ZPMZ nad rámec" : "Alternativní černobílá kresba"));
    CbxAlterBlackWhite->setToolTip(Cz(zpmz ? "Soubor ZpmzNadRamec.TXT" : "Soubor NastavCernou.TXT"));
    wPar->ParN.BodyZobraz = uint8_t(body);
    PisVzhled();
}

void TFQydNast::HandleMessage(uint32_t msg, int64_t lParam) {
    if (msg == QNM_VZHLED)
        Vzhled(int(lParam));
    else if (msg == QNM_DGX)
        try {
            // Caught here, so that a failed write is shown and does not escape into the message
            // bus.
            ZapisDgx();
        } catch (const std::exception& e) {
            ShellDialogs().ShowError(e.what());
        }
}

void TFQydNast::Viditelnost() {
    if (!wPar->wBits || !FGds)
        return;
    TFVidetObj d(this);
    d.Gds = FGds;
    d.SetF_Bits(*wPar->wBits);
    if (ExecDialog(d) == QDialog::Accepted)
        *wPar->wBits = d.F_Bits();
    // Raised after a cancel too; Pouzij then writes the parameter file even if nothing else
    // changed.
    LezlJeTopoF = true;
}

void TFQydNast::Pouzij() {
    wPar->OneColor = ColOne->ColorIndex();
    wPar->ParN.BodyDleKK = RgBarvaBodu->checkedId() == 1;
    // These boxes have no handler that keeps wPar up to date, so they are read before the record
    // is compared with the view.
    wPar->NemalujBremena = CbxNemalBremena->isChecked();
    wPar->TextyNakonec = CBxPopisyNakonec->isChecked();
    wPar->AlterBlackWhite = CbxAlterBlackWhite->isChecked();
    wPar->NemalNeprovGP = !CBxPotvrzGP->isChecked();
    wPar->NemalOrMapa = !CbxOrMapa->isChecked();
    // A filter that hides nothing is none.
    if (wPar->JeTopoF && (!wPar->wBits || wPar->wBits->OpenBit() >= wPar->wBits->Size()))
        wPar->JeTopoF = false;
    // Runs after wPar is complete and before it is compared or written, so a change it makes to
    // the controls of the other pages still counts.
    if (PredUlozenim)
        PredUlozenim();
    // What rewrites the parameter file is decided first and the file written before anything else changes,
    // so that a failure there leaves the view, the header and the list as they were.
    TGdsPolyParLvl2* view = FGds->LvlOfEdited(VParam);
    // With no view there is nothing to compare here; dgx can still be raised below.
    bool dgx =
        view && (view->NemalNeprovGP != wPar->NemalNeprovGP || view->NemalOrMapa != wPar->NemalOrMapa ||
                 view->TextyNakonec != wPar->TextyNakonec || view->AlterBlackWhite != wPar->AlterBlackWhite ||
                 view->NemalujBremena != wPar->NemalujBremena);
    // The drawing's switch is kept in the parameter file too.
    if (CbxBodyNaPrimce->isChecked() != FGds->BodyNaPrimce())
        dgx = true;
    // Only looks for changes; the storing call comes after the file is written.
    UlozKN(dgx, false);
    const bool filtr = OldJeTopoF != wPar->JeTopoF;
    const bool zapsat = dgx || LezlJeTopoF || filtr;
    if (zapsat)
        ZapisDgx();
    // Writing the file lets messages through, in which the view may have let go of the drawing.
    view = FGds->LvlOfEdited(VParam);
    // The positions' switch is the command's, which may have changed the view meanwhile.
    if (view)
        wPar->MalujPolohu = view->MalujPolohu;

    TAbstractRepos& r = *FGds->Repos();
    if (view) {
        // The former switch is kept before the record is overwritten, because nTopF goes up or
        // down by one only when it changed, and not below 0.
        const bool was = view->JeTopoF;
        KopirujZaznam(*wPar, *view);
        if (wPar->wBits) {
            // The view gets a set of its own to assign into, so it does not share the dialog's,
            // which dies with the dialog.
            if (!view->wBits && r.LFeaM)
                view->wBits = r.LFeaM->CreateFBits();
            if (view->wBits)
                view->wBits->AssignFrom(wPar->wBits.get());
        }
        if (was != view->JeTopoF)
            r.nTopF = std::max(0, r.nTopF + (view->JeTopoF ? 1 : -1));
    }
    r.FBodyBudoucnost = CbBodyBudounost->isChecked();
    FGds->SetBodyNaPrimce(CbxBodyNaPrimce->isChecked());
    if (const uint8_t gp = CBxGp2014->isChecked() ? 1 : 0; gp != r.Hdr0.GpVzhled2014) {
        r.Hdr0.GpVzhled2014 = gp;
        r.FStat |= rsHdr; // the header is rewritten
    }
    // Second call, now storing. ZapisDgx may have filled wKUKod from the file in between, and this
    // call takes that into the header as well.
    UlozKN(dgx, true);
    UlozSeznam();
    *FStat = 1;
    hide();
    // The message goes out only after a write to the file and only when a view is active.
    if (zapsat)
        if (TGDBroker* bro = FGds->BRO(); bro && bro->GDVA())
            MessageBus().PostToAllForms(GDM_ROTATION, 0, bro->GDVA());
}

void TFQydNast::Ok() {
    // A failure shows its error and leaves the drawing as it was: the caller sees no OK.
    try {
        Pouzij();
    } catch (const std::exception& e) {
        *FStat = 0;
        ShellDialogs().ShowError(e.what());
    }
    close();
}

void TFQydNast::Storno() {
    *FStat = 0;
    close();
}

// Decides before the link is touched what happens to it: no value leaves it, an empty text removes
// it, another text replaces it.
std::optional<std::string> TFQydNast::NovaDatabaze(const TDgxObject& d) const {
    const TGdsDbLink* link = FGds->DbLink();
    const int32_t typ = link ? link->IDbt() : -1;
    const bool vfk = CbxVFK->isChecked();
    // Other kinds of link are the business of whoever made them.
    if (typ != -1 && typ != 1 && typ != 2 && !(typ == DbtMultiTable && vfk))
        return std::nullopt;
    // A link the file names stays while its field is as it showed: a path the file may not name shows empty.
    const QLineEdit* e = vfk ? EdMdb : EdDatabaze;
    // Three things must hold for leaving the link: the text is as first shown, the kind of drawing
    // is too, and the file has a database key. An untouched empty field with no such key goes on
    // and gives the empty text.
    if (e->text() == (vfk ? FMdb0 : FDatabaze0) && vfk == FVfk0 && (d.DgxSet() & DgxBit(dgxDatabaze)))
        return std::nullopt;
    const std::string jm = e->text().trimmed().toStdString();
    if (jm.empty())
        return std::string();
    // Both are kept relative to the drawing's folder: the folder with its delimiter, the file by name.
    const std::string db = vfk ? jm : AddPathDelim(jm);
    // Thrown while nothing in the parameter object has changed, as ZapisDgx asks here first.
    if (vfk && d.RelativniFileName(db).empty())
        throw platform::Exception("MDB name = ????");
    return db;
}

void TFQydNast::ZapisDatabazi(TDgxObject& d, const std::string& db) const {
    if (db.empty()) {
        for (int32_t k : {dgxiDbt, dgxDbt, dgxDatabaze, dgxEntNum})
            d.ClearDgxk(k);
        d.SetiDbt(0);
        return;
    }
    d.SetDbt(CbxVFK->isChecked() ? "EN_ADO" : "EN_CUZAK");
    if (d.EntNum() < 1)
        d.SetEntNum(1);
    d.SetDatabaze(db);
}

// Brings the controls into the parameter object and saves it. Called from OK, from the button and
// by message, so it may write choices that OK has not confirmed. An exception goes through to the
// caller, which shows it; in Pouzij that comes before the view, header and list are changed.
void TFQydNast::ZapisDgx() {
    if (!FGds)
        return;
    FGds->DgxLoaded();
    TDgxObject* d = FGds->DgxObj();
    if (!d)
        return;
    TAbstractRepos* r = FGds->Repos();
    // The cadastral keys come from the KN page, which only a drawing with its list shows.
    // The area is the one the header keeps, never a code the overview refused.
    if (FSezObj && r) {
        const std::optional<std::string> db = NovaDatabaze(*d);
        // With no area on the page the file's own is taken over rather than erased, and shown.
        if (wKUKod < 1 && d->Ku_Cis() > 0) {
            wKUKod = d->Ku_Cis();
            EdKATUZE_KOD->setText(QString::number(wKUKod));
        }
        d->SetKu_Cis(wKUKod);
        const int32_t por = OePorCis->value();
        // 0 is not written, nor is a number that both the header and the file have already.
        if (por != 0 && (por != r->Hdr0.hdrM.En_KU || por != d->PorCis()))
            d->SetPorCis(por);
        if (db)
            ZapisDatabazi(*d, *db);
    }
    // The two boxes say what to show and the two keys what to hide, hence the negation.
    d->SetNemalNeprovGP(!CBxPotvrzGP->isChecked());
    d->SetNemalOrMapa(!CbxOrMapa->isChecked());
    d->SetAlterBlackWhite(CbxAlterBlackWhite->isChecked());
    d->SetNemalBremena(CbxNemalBremena->isChecked());
    d->SetTextyNakonec(CBxPopisyNakonec->isChecked());
    d->SetBodyNaPrimce(CbxBodyNaPrimce->isChecked());
    if (ZmenaProjektu())
        d->SetJmProj(FilenameEdKrlU->text().trimmed().toStdString());
    d->SetOVK("$(APP)\\Default.ovk");
    uint32_t modif = 0;
    // modif receives the changed keys. If the file was not saved, or there is no store, the link
    // and the index are left alone.
    if (!d->SaveToFile(modif) || !r)
        return;
    MessageBus().processPendingMessages();
    // A new database link is connected; the centroid index is rebuilt also when that fails.
    constexpr uint32_t linkKeys = DgxBit(dgxDatabaze) | DgxBit(dgxDbt) | DgxBit(dgxiDbt) | DgxBit(dgxEntNum) |
                                  DgxBit(dgxTableName) | DgxBit(dgxTables) | DgxBit(dgxMasky) |
                                  DgxBit(dgxMasky2);
    // The test is skipped when the save changed no key of the link. On failure the rebuild
    // precedes the rethrow, as nothing below is reached then.
    try {
        if (modif & linkKeys)
            FGds->TestDbf();
    } catch (...) {
        r->CreateCentrIdx();
        throw;
    }
    r->CreateCentrIdx();
}

// Shows the settings of one drawing and returns true only after OK went through. It acts as modal
// for the caller, which waits in ShellWaitUntil until the dialog is gone. Gds and stat must stay
// alive meanwhile.
bool NastaveniQyd(TGdsPoly& Gds, int32_t Page, TGdsVParam* VParam) {
    try {
        ShellPump();
    } catch (const std::exception& e) {
        ShellDialogs().ShowError(e.what());
        return false;
    }
    int32_t stat = 0;
    // QPointer turns null when the dialog deletes itself; the wait below rests on that.
    QPointer<TFQydNast> d = new TFQydNast(&stat);
    d->VParam = VParam;
    d->SetGds(&Gds);
    d->SetStranka(Page);
    // Filled before showing, so that a failure is known while the window has not appeared.
    d->Priprav();
    if (!d->Chyba().empty()) {
        // A dialog that cannot show the drawing goes unshown, giving the commands back.
        ShellDialogs().ShowError(d->Chyba());
        delete d.data();
        return false;
    }
    d->show();
    // OK raises the status to 1 and the dialog's end to 2.
    ShellWaitUntil([&] { return !d; });
    if (stat != 2)
        return false;
    // The cast fixes the type carried in the message: a receiver using any_cast must name the same
    // type, so TGDSource* and TGdsPoly* would not match.
    MessageBus().PostToAllForms(GDM_SEZDIGIT, 0, static_cast<TGDSource*>(&Gds));
    return true;
}

} // namespace tarvo
