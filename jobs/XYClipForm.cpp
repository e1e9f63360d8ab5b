/*
 * Keeps three things in step: the four radio groups, the shared TextCtx().XYFormatDesc and the
 * dialog's section of the ini file. A click goes through Klik into the descriptor, where
 * PravidloDes settles the two separators. Obnov reads the stored indexes at construction and at
 * each show and replays the changed ones as clicks; Uloz writes them back at each hide.
 */
#include "jobs/XYClipForm.h"

#include "foundation/DSysUtil_Files.h" // IniFileName
#include "foundation/DSysUtil_Text.h"  // TextCtx
#include "foundation/qt/QtForms.h"     // Radios, ReadWindowPlacement
#include "platform/IniFile.h"
#include "platform/Sound.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QGroupBox>
#include <QVBoxLayout>

#include <utility>

namespace tarvo {
namespace {

constexpr const char* Sekce = "YX_Format";
// Indexed by the RgListSep button id, so the order must match its radio texts: 0 blank, 1 comma, 2
// semicolon.
constexpr char16_t ListSeps[] = {u' ', u',', u';'};

} // namespace

TFXY_ClipFormat::TFXY_ClipFormat(QWidget* owner) : QDialog(owner, Qt::Tool | Qt::WindowCloseButtonHint) {
    setObjectName("FXY_ClipFormat");
    setWindowTitle(QString::fromUtf8("Formát souřadnic "));
    auto* all = new QVBoxLayout(this);
    all->addWidget(Radios(this, "", {"Y X", "X Y", "-Y -X", "-X -Y", "xy=-Y,-X"}, RgFormat));
    all->addWidget(Radios(this, "Zaokrouhlení", {"m", "dm", "cm", "mm"}, RgZaokr));
    all->addWidget(Radios(this, "Oddělovač položek", {"mezera", ",čárka", ";středník"}, RgListSep, 3));
    all->addWidget(Radios(this, "Znak pro desetinou čárku", {". tečka", ", čárka"}, RgDecSep, 2));
    all->setSizeConstraint(QLayout::SetFixedSize);
    // The designed choices.
    for (const auto& [g, id] : {std::pair{RgFormat, 0}, {RgZaokr, 2}, {RgListSep, 0}, {RgDecSep, 1}})
        g->button(id)->setChecked(true);
    for (QButtonGroup* g : {RgFormat, RgZaokr, RgListSep, RgDecSep})
        connect(g, &QButtonGroup::idClicked, this, [this, g](int id) { Klik(g, id); });
    // Needs a checked button in each group: an empty group would report -1 as its default, and the
    // cast to uint8_t would store 255.
    Obnov();
}

void TFXY_ClipFormat::Klik(QButtonGroup* group, int32_t index) {
    TXYFormatDesc& f = TextCtx().XYFormatDesc;
    if (group == RgFormat)
        f.Format = uint8_t(index);
    else if (group == RgZaokr)
        f.Rounding = uint8_t(index);
    else if (group == RgListSep) {
        f.ListSep = ListSeps[index];
        PravidloDes();
    } else
        PravidloDes();
}

// A comma cannot separate both the items and the decimals.
void TFXY_ClipFormat::PravidloDes() {
    TXYFormatDesc& f = TextCtx().XYFormatDesc;
    if (f.ListSep == u',' && RgDecSep->checkedId() == 1) {
        // The decimal side gives way: with ',' between items, a decimal ',' turns back to '.'.
        // setChecked emits no idClicked, so Klik is not entered again.
        RgDecSep->button(0)->setChecked(true);
        platform::Beep();
    }
    f.DecSep = RgDecSep->checkedId() == 1 ? u',' : u'.';
}

void TFXY_ClipFormat::Nastav(QButtonGroup* group, int32_t index) {
    QAbstractButton* b = group->button(index);
    if (!b || group->checkedId() == index)
        return;
    // setChecked does not raise idClicked, hence the direct Klik. A stored index without a button
    // has already been dropped above.
    b->setChecked(true);
    Klik(group, index);
}

void TFXY_ClipFormat::Obnov() {
    ReadWindowPlacement(*this, Sekce, {fpLocation}, [this](const platform::TMemIniFile& ini) {
        const auto read = [&](const char* key, const QButtonGroup* g) {
            return ini.ReadInteger(Sekce, key, g->checkedId());
        };
        const int32_t format = read("RgFormat", RgFormat), zaokr = read("RgZaokr", RgZaokr),
                      listSep = read("RgListSep", RgListSep), decSep = read("RgDecSep", RgDecSep);
        Nastav(RgFormat, format);
        Nastav(RgZaokr, zaokr);
        // The item separator goes in first because Nastav(RgDecSep) tests it. Going from items ','
        // and decimals '.' to stored indexes 0 and 1, the old ',' would otherwise push the decimal
        // comma back to a point.
        if (listSep >= 0 && listSep < int32_t(std::size(ListSeps)))
            TextCtx().XYFormatDesc.ListSep = ListSeps[listSep];
        Nastav(RgDecSep, decSep);
        Nastav(RgListSep, listSep);
    });
    // Nastav skips Klik when the index is already checked, so these two fields are written here
    // regardless.
    TXYFormatDesc& f = TextCtx().XYFormatDesc;
    f.Rounding = uint8_t(RgZaokr->checkedId());
    f.Format = uint8_t(RgFormat->checkedId());
}

void TFXY_ClipFormat::Uloz() {
    WriteWindowPlacement(*this, Sekce, [this](platform::TMemIniFile& ini) {
        ini.WriteInteger(Sekce, "RgFormat", RgFormat->checkedId());
        ini.WriteInteger(Sekce, "RgZaokr", RgZaokr->checkedId());
        ini.WriteInteger(Sekce, "RgListSep", RgListSep->checkedId());
        ini.WriteInteger(Sekce, "RgDecSep", RgDecSep->checkedId());
    });
}

void TFXY_ClipFormat::showEvent(QShowEvent* e) {
    Obnov();
    QDialog::showEvent(e);
}

void TFXY_ClipFormat::hideEvent(QHideEvent* e) {
    Uloz();
    QDialog::hideEvent(e);
}

} // namespace tarvo
