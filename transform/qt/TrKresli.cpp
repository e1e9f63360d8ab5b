#include "transform/qt/TrKresli.h"

#include "display/GdsPm.h"      // TGDSpom
#include "display/DgContext.h"  // Disp().SpomGlob
#include "foundation/SIGLIB.h"  // UndefCoord
#include "pointlists/SezObj0.h" // SezBodKZobrazeni, GDM_MARKPOINT
#include "platform/Format.h"
#include "platform/Messages.h"
#include "transform/DatKlice_L.h"
#include "workdrawing/DWorkGds_Msg.h" // GDM_REDRAWALL

#include <QGroupBox>
#include <QLineEdit>
#include <QStyle>
#include <QTableWidget>

namespace tarvo {

void PrekresliVse() {
    platform::TMessageBus& bus = platform::MessageBus();
    bus.Withdraw([](const platform::TMessage& m) { return m.Msg == GDM_REDRAWALL; });
    bus.Post(bus.MainWindow(), GDM_REDRAWALL);
}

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
    p.setColor(QPalette::Base, Red ? QColor(Qt::red) : e->style()->standardPalette().color(QPalette::Base));
    e->setPalette(p);
}

void Zvyrazni(QGroupBox* g, bool On) {
    g->setAutoFillBackground(On);
    QPalette p = g->palette();
    p.setColor(QPalette::Window, On ? g->palette().color(QPalette::ToolTipBase)
                                    : g->style()->standardPalette().color(QPalette::Window));
    g->setPalette(p);
}

QString TextSouradnice(double v, int32_t Des) {
    return v == UndefCoord ? QString() : QString::fromStdString(platform::Format("%0.*f", {Des, v}));
}

void VyplnMrizku(QTableWidget& Lst1, const TListDatKlice& Radky, int32_t Des) {
    Lst1.setRowCount(Radky.Count());
    for (int32_t i = 0; i < Radky.Count(); ++i) {
        const TRadekDatKlice& d = *Radky.GetRadek(i);
        const QString texty[] = {QString::number(i + 1), QString::fromUtf8(d.akt() ? "✓" : ""),
                                 TextSouradnice(d.Odch.Y, Des), TextSouradnice(d.Odch.X, Des)};
        for (int c = 0; c < 4; ++c) {
            if (QTableWidgetItem* it = Lst1.item(i, c))
                it->setText(texty[c]);
            else
                Lst1.setItem(i, c, new QTableWidgetItem(texty[c]));
        }
    }
}

} // namespace tarvo
