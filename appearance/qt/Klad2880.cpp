#include "appearance/qt/Klad2880.h"

#include "appearance/pickers/Jxbutt.h" // TColButton
#include "display/DGBroker.h"          // TEventRec, GDM_MOUSEDOWN
#include "display/DGBroker_View.h"
#include "display/DgContext.h" // Disp
#include "display/GdsPm.h"     // TGDSpom
#include "foundation/qt/QtForms.h"
#include "platform/Format.h"
#include "platform/IniFile.h"
#include "platform/Messages.h"
#include "shell/MapWinDialogs.h"
#include "shell/ShellLoop.h" // AfterShellFrames, ShellLoopDepth
#include "transform/Klad2880.h"
#include "workdrawing/DWorkGds_Msg.h" // GDM_VIEWEVENT

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>
#include <utility>
#include <vector>

namespace tarvo {

namespace {

constexpr const char* Klad2880Sekce = "Klad2880";
TFKlad2880* Otevrene = nullptr;

void Odeber(TGDSpomEl*& el) {
    if (TGDSpom* s = Disp().SpomGlob)
        s->DelElem_(el);
    el = nullptr;
}

} // namespace

TFKlad2880::TFKlad2880(TMapWinKlad& Own)
    : QWidget(nullptr, Qt::Tool), own(&Own), Fkl(std::make_unique<TKlad2880>()) {
    setObjectName("FKlad2880");
    setAttribute(Qt::WA_DeleteOnClose);
    auto* g = new QGridLayout(this);
    auto* left = new QVBoxLayout;
    ComboBox1 = new QComboBox(this);
    ComboBox1->addItems({"Gusterberg", QString::fromUtf8("Svatý Štěpán")});
    left->addWidget(ComboBox1);
    auto* find = new QHBoxLayout;
    OvcPictureField1 = new QLineEdit(this);
    OvcPictureField1->setMaxLength(14);
    OvcPictureField1->setPlaceholderText("AA-AAAAA-99-99");
    BtnNajdi = new QPushButton("...", this);
    find->addWidget(OvcPictureField1);
    find->addWidget(BtnNajdi);
    left->addLayout(find);
    ListBox1 = new QListWidget(this);
    ListBox1->setToolTip(QString::fromUtf8("Dvojklik najede do okna uvedeného v záhlaví"));
    left->addWidget(ListBox1);
    CheckBox1 = new QCheckBox(QString::fromUtf8("Uzamkni vybraný list"), this);
    CheckBox2 = new QCheckBox(QString::fromUtf8("Kresli křížky 1\" x 1\""), this);
    CheckBox3 = new QCheckBox(QString::fromUtf8("Najíždět"), this);
    CheckBox2->setEnabled(false);
    CheckBox3->setEnabled(false);
    ColBtn = new TColButton(this);
    ColBtn->setToolTip(QString::fromUtf8("Barva rámu"));
    ColBtn->SetColorIndex(8);
    for (QWidget* w : {static_cast<QWidget*>(CheckBox1), static_cast<QWidget*>(CheckBox2),
                       static_cast<QWidget*>(CheckBox3), static_cast<QWidget*>(ColBtn)})
        left->addWidget(w);
    g->addLayout(left, 0, 0);
    Lbx = new QListWidget(this);
    g->addWidget(Lbx, 0, 1);

    ReadWindowPlacement(*this, Klad2880Sekce, {}, [this](const platform::TMemIniFile& ini) {
        ColBtn->SetColorIndex(uint8_t(ini.ReadInteger(Klad2880Sekce, "ColorIndex", 8)));
    });
    connect(ComboBox1, &QComboBox::currentIndexChanged, this, [this](int i) { Soustava(i); });
    connect(Lbx, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!Vypadni && row >= 0)
            VyberList(row);
    });
    connect(BtnNajdi, &QPushButton::clicked, this, [this] { NajdiList(); });
    connect(ListBox1, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* i) { NajedRoh(ListBox1->row(i)); });
    connect(CheckBox1, &QCheckBox::toggled, this, [this](bool on) { Zamkni(on); });
    connect(CheckBox2, &QCheckBox::toggled, this, [this] { Kresli(); });
    connect(CheckBox3, &QCheckBox::toggled, this, [this](bool on) {
        if (own)
            own->SetNajezd2880(on);
    });
    ColBtn->OnChange = [this] { Kresli(); };
    FReceiver = platform::MessageBus().Register([this](platform::TMessage& m) {
        if (m.Msg != GDM_VIEWEVENT || CheckBox1->isChecked())
            return;
        const auto* e = std::any_cast<TEventRec*>(&m.LParam);
        if (e && *e && (*e)->ev == GDM_MOUSEDOWN && (*e)->evShift.Contains(platform::ssLeft))
            ListBodu((*e)->evP);
    });
    ComboBox1->setCurrentIndex(1);
    Soustava(1);
}

TFKlad2880::~TFKlad2880() {
    platform::MessageBus().Unregister(FReceiver);
    WriteWindowPlacement(*this, Klad2880Sekce, [this](platform::TMemIniFile& ini) {
        ini.WriteInteger(Klad2880Sekce, "ColorIndex", ColBtn->ColorIndex());
    });
    Odpoj();
    if (Otevrene == this)
        Otevrene = nullptr;
}

void TFKlad2880::Odpoj() {
    if (!own)
        return;
    own->SetNajezd2880(false);
    Odeber(own->Ram2880El());
    Odeber(own->Kriz2880El());
    own = nullptr;
}

void TFKlad2880::showEvent(QShowEvent* e) {
    if (own)
        setWindowTitle(QString::fromUtf8("Rohy map 1:2880 - ") + QString::fromStdString(own->KladCaption()));
    QWidget::showEvent(e);
}

void TFKlad2880::Soustava(int32_t Typ) {
    if (!Fkl->StartKlad(Typ))
        return;
    const QSignalBlocker b(Lbx);
    Lbx->clear();
    QStringList items;
    // A row is its sheet's number less one, so the list ends at a sheet that cannot be read.
    for (int32_t i = 1; i <= Fkl->Count() && Fkl->GetList(i); ++i)
        items << QString::fromStdString(TKlad2880::UpPackListSah(Fkl->ls));
    Lbx->addItems(items);
    Fkl->ActList = 0;
    UkazList();
}

void TFKlad2880::VyberList(int32_t Item) {
    Fkl->ActList = Item + 1;
    UkazList();
}

void TFKlad2880::NajdiList() {
    TListSahMer l;
    if (!TKlad2880::PackListSah(OvcPictureField1->text().toStdString(), l))
        return;
    Fkl->ActList = Fkl->IndexOf(l);
    UkazList();
}

void TFKlad2880::ListBodu(const TDPoint& P) {
    Fkl->DPointToList(P);
    UkazList();
}

void TFKlad2880::UkazList() {
    ListBox1->clear();
    if (Fkl->ActList > 0 && Fkl->GetList(Fkl->ActList)) {
        Fkl->L2ToRohy();
        for (const TDPoint& r : Fkl->Rohy)
            ListBox1->addItem(QString::fromStdString(platform::Format("%10.2f %10.2f", {r.Y, r.X})));
        OvcPictureField1->setText(QString::fromStdString(TKlad2880::UpPackListSah(Fkl->ls)));
        Vypadni = true;
        Lbx->setCurrentRow(Fkl->ActList - 1);
        Vypadni = false;
    } else {
        Fkl->ActList = 0;
    }
    Kresli();
}

void TFKlad2880::Kresli() {
    if (!own)
        return;
    Odeber(own->Ram2880El());
    Odeber(own->Kriz2880El());
    TGDSpom* s = Disp().SpomGlob;
    TGDView* v = own->KladView();
    if (Fkl->ActList <= 0 || !s || !v)
        return;
    const std::array<TDPoint, 4>& r = Fkl->Rohy;
    const uint8_t col = ColBtn->ColorIndex();
    const TDPoint frame[5] = {r[0], r[1], r[2], r[3], r[0]};
    own->Ram2880El() = s->AddPolyL_ex(5, frame, col, 1, 0, v);
    if (!CheckBox2->isChecked())
        return;
    // One map inch (a 25th of the sheet's side) apart, from 10 steps before the first corner and 8 beside it.
    const TDPoint c0 = r[0], c1 = r[1], c3 = r[3];
    const double a = std::hypot(c1.X - c0.X, c1.Y - c0.Y);
    if (a <= 0)
        return;
    const TDPoint u{(c1.X - c0.X) / a, (c1.Y - c0.Y) / a};
    const double d = 0.04 * a;
    std::vector<TDPoint> kr;
    kr.reserve(46 * 37);
    for (int i = 0; i <= 45; ++i)
        for (int j = -8; j <= 28; ++j) {
            const double x = (i - 10) * d, y = j * d;
            kr.push_back({c0.X + u.X * x - u.Y * y, c0.Y + u.Y * x + u.X * y});
        }
    const double rot = std::atan2(c3.Y - c0.Y, c3.X - c0.X);
    own->Kriz2880El() = s->AddPolyB_ex(int32_t(kr.size()), kr.data(), 5, 5.0, rot, col, 1, col, 0, v);
}

void TFKlad2880::Zamkni(bool Locked) {
    CheckBox2->setChecked(false);
    CheckBox3->setChecked(false);
    CheckBox2->setEnabled(Locked);
    CheckBox3->setEnabled(Locked);
    for (QWidget* w : {static_cast<QWidget*>(ComboBox1), static_cast<QWidget*>(OvcPictureField1),
                       static_cast<QWidget*>(Lbx), static_cast<QWidget*>(BtnNajdi)})
        w->setEnabled(!Locked);
}

void TFKlad2880::NajedRoh(int Corner) {
    TGDView* v = own ? own->KladView() : nullptr;
    if (!v || Corner < 0 || Corner > 3 || Fkl->ActList <= 0)
        return;
    const TDPoint p = TransformDP(v->WorldToCan, Fkl->Rohy[size_t(Corner)]);
    const TDRect c = v->DClipRect();
    // The view's content moves by what Pan is given: from the corner to the centre.
    const double dx = (c.X1 + c.X2) / 2 - p.X, dy = (c.Y1 + c.Y2) / 2 - p.Y;
    if (std::hypot(dx, dy) > 1)
        v->Pan(int32_t(std::lround(dx)), int32_t(std::lround(dy)));
}

void OtevriRohy2880(TMapWinKlad& Own) {
    if (Otevrene)
        return;
    Otevrene = new TFKlad2880(Own);
    Otevrene->show();
}

void ZavriRohy2880(TMapWinKlad& Own) {
    if (!Otevrene || Otevrene->own != &Own)
        return;
    // What it drew goes with the map window now; the window itself once no loop runs over it.
    TFKlad2880* w = std::exchange(Otevrene, nullptr);
    w->Odpoj();
    w->hide();
    if (ShellLoopDepth() > 0)
        AfterShellFrames([p = QPointer<TFKlad2880>(w)] { delete p.data(); });
    else
        delete w;
}

TFKlad2880* Rohy2880() {
    return Otevrene;
}

} // namespace tarvo
