/*
 * Builds the page where a transformation key is set from identical points, and supplies the
 * helpers that colour its fields, fill its grid and ask the main window to redraw or mark a point.
 * The page builder leaves its widgets in members of the shared base, so it has to run before
 * anything uses them. The grid filler relies on the four columns laid down there.
 */
#include "transform/qt/TrKresli.h"

#include "display/GdsPm.h"      // TGDSpom
#include "display/DgContext.h"  // Disp().SpomGlob
#include "foundation/SIGLIB.h"  // UndefCoord
#include "foundation/SIGLIB_Transf.h" // tr_podob
#include "pointlists/SezObj0.h" // SezBodKZobrazeni, GDM_MARKPOINT
#include "platform/Format.h"
#include "platform/Messages.h"
#include "transform/DatKlice_L.h"
#include "workdrawing/DWorkGds_Msg.h" // GDM_REDRAWALL

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tarvo {

void TIdentickeBody::VytvorStranku(QTabWidget* Tabs, const std::function<void(QWidget*, QHBoxLayout*)>& Radek) {
    auto* p = new QWidget(Tabs);
    auto* v = new QVBoxLayout(p);
    auto* skupiny = new QHBoxLayout;
    // The widget pointers come in by reference, so one lambda fills the members of the old and the
    // new group alike.
    const auto skupina = [&](const char* caption, QGroupBox*& box, QLineEdit*& cb, QLineEdit*& y, QLineEdit*& x) {
        box = new QGroupBox(QString::fromUtf8(caption), p);
        auto* f = new QFormLayout(box);
        cb = new QLineEdit(box);
        y = new QLineEdit(box);
        x = new QLineEdit(box);
        f->addRow(QString::fromUtf8("Číslo"), cb);
        f->addRow("&Y", y);
        f->addRow("&X", x);
        skupiny->addWidget(box);
    };
    skupina("&Stará soustava", GBxStara, oeCisBod1, oeY1, oeX1);
    skupina("&Nová soustava", GBxNova, oeCisBod2, oeY2, oeX2);
    v->addLayout(skupiny);
    auto* radek = new QHBoxLayout;
    cbxTransf = new QComboBox(p);
    cbxTransf->addItems({"Shodnost", "Podobnost", "Afinita"});
    // The constant serves as a list index, so the order of the three texts must agree with the
    // numbering of the transformation kinds.
    cbxTransf->setCurrentIndex(tr_podob);
    BtnNovBodKlc = new QPushButton(QString::fromUtf8("Nový &bod klíče"), p);
    radek->addWidget(cbxTransf);
    radek->addWidget(BtnNovBodKlc);
    // An owner can add its own widgets at the end of this row; an empty function leaves the row as
    // it is.
    if (Radek)
        Radek(p, radek);
    v->addLayout(radek);
    Lst1 = new QTableWidget(0, 4, p);
    Lst1->setHorizontalHeaderLabels({"N", "", "Vy", "Vx"});
    Lst1->verticalHeader()->hide();
    Lst1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    v->addWidget(Lst1);
    Tabs->addTab(p, QString::fromUtf8("Identické body"));
}

void PrekresliVse() {
    platform::TMessageBus& bus = platform::MessageBus();
    // Redraws still queued are dropped first, so repeated calls leave one pending instead of a
    // pile.
    bus.Withdraw([](const platform::TMessage& m) { return m.Msg == GDM_REDRAWALL; });
    bus.Post(bus.MainWindow(), GDM_REDRAWALL);
}

// The message does not carry the point: it travels in the shared selection object, which must be
// filled before sending. Without the auxiliary drawing nothing happens.
void OznacBod(const TDPoint& P, TGDView* View) {
    TGDSpom* spom = Disp().SpomGlob;
    if (!spom)
        return;
    TObjSelect& o = SezBodKZobrazeni();
    o = {};
    o.Source = spom->GdsHandle();
    o.Data.P[0] = P;
    platform::TMessageBus& bus = platform::MessageBus();
    if (View)
        bus.Send(bus.MainWindow(), GDM_MARKPOINT, 1, View);
    else
        bus.Send(bus.MainWindow(), GDM_MARKPOINT, 1);
}

void Cervene(QLineEdit* e, bool Red) {
    QPalette p = e->palette();
    // Switching off returns to the style's standard colour, not to the one the field had before.
    p.setColor(QPalette::Base, Red ? QColor(Qt::red) : e->style()->standardPalette().color(QPalette::Base));
    e->setPalette(p);
}

void Zvyrazni(QGroupBox* g, bool On) {
    // Without this a child widget would not paint its own Window colour.
    g->setAutoFillBackground(On);
    QPalette p = g->palette();
    p.setColor(QPalette::Window, On ? g->palette().color(QPalette::ToolTipBase)
                                    : g->style()->standardPalette().color(QPalette::Window));
    g->setPalette(p);
}

QString TextSouradnice(double v, int32_t Des) {
    // An undefined coordinate gives an empty text; 12.5 with Des 2 gives "12.50".
    return v == UndefCoord ? QString() : QString::fromStdString(platform::Format("%0.*f", {Des, v}));
}

void VyplnMrizku(QTableWidget& Lst1, const TListDatKlice& Radky, int32_t Des) {
    Lst1.setRowCount(Radky.Count());
    for (int32_t i = 0; i < Radky.Count(); ++i) {
        const TRadekDatKlice& d = *Radky.GetRadek(i);
        const QString texty[] = {QString::number(i + 1), QString::fromUtf8(d.akt() ? "✓" : ""),
                                 TextSouradnice(d.Odch.Y, Des), TextSouradnice(d.Odch.X, Des)};
        for (int c = 0; c < 4; ++c) {
            // Rows just added have no items yet, so these are created and the table owns them;
            // existing ones only get new text.
            if (QTableWidgetItem* it = Lst1.item(i, c))
                it->setText(texty[c]);
            else
                Lst1.setItem(i, c, new QTableWidgetItem(texty[c]));
        }
    }
}

} // namespace tarvo
