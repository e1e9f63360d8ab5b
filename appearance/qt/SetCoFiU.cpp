/*
 * Draws the 16 layer colours through the shared mapping tables and lets a context menu change
 * them. Menu actions and the colour button work through Mapovani(), a reference into ColorsCtx(),
 * so there is no working copy; after an edit or a load the current colour is set again and the
 * window redrawn. The two functions at the end run the window for one kind of table and report
 * whether it ended with OK.
 */
#include "appearance/qt/SetCoFiU.h"

#include "appearance/pickers/Jxbutt.h"      // TColButton
#include "appearance/pickers/PickGrid.h"    // ToQt
#include "appearance/pickers/PickerRules.h" // PaletteCtx
#include "foundation/DLibType_Colors.h"     // ColorsCtx
#include "shell/ShellDialogs.h"

#include <QContextMenuEvent>
#include <QMenu>

namespace tarvo {

TFColFil::TFColFil() : TColKatBase("FColFil") {
    ColBtn = new TColButton(this);
    ColBtn->hide();
    ColBtn->OnChange = [this] {
        Mapovani()[Stav.nColor] = ColBtn->ColorIndex();
        ColBtn->hide();
        SetColor(Stav.nColor);
        Prekresli();
    };
    MnMapovani = new QMenu(this);
    MnMapovani->addAction(QString::fromUtf8("Nastav barvu"), this, [this] { NastavBarvu(); });
    MnMapovani->addAction(QString::fromUtf8("Zrušit mapování barev"), this, [this] { ZrusMapovani(); });
    MnMapovani->addSeparator();
    MnMapovani->addAction(QString::fromUtf8("Ulož mapování"), this, [this] { UlozMapovani(); });
    MnMapovani->addAction(QString::fromUtf8("Načti mapování"), this, [this] { NactiMapovani(); });
    Barvy->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Barvy, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { MnMapovani->popup(Barvy->mapToGlobal(at)); });
}

TMapovani& TFColFil::Mapovani() const {
    // Index 0 is the fill mapping, 1 the drawing mapping. The reference reaches the shared table
    // itself, so this const method still hands out something writable.
    return ColorsCtx().PrevodBarev[Stav.JeFill ? 0 : 1];
}

QColor TFColFil::Barva(uint8_t c) const {
    // Two look-ups: colour to mapped index, then index to palette. The mask keeps the first within
    // 16 entries: 0x13 reads entry 3, and if that holds 12, MapColors[12] is shown.
    return ToQt(PaletteCtx().MapColors[Mapovani()[c & 0x0F]]);
}

void TFColFil::NastavBarvu() {
    // The button takes the present mapping before it is shown and clicked; OnChange hides it
    // again.
    ColBtn->SetColorIndex(Mapovani()[Stav.nColor]);
    ColBtn->show();
    ColBtn->Click();
}

void TFColFil::ZrusMapovani() {
    TMapovani& m = Mapovani();
    // Entry 5 maps to 5 again, and so on; the other kind's table stays as it is.
    for (size_t i = 0; i < m.size(); ++i)
        m[i] = uint8_t(i);
    SetColor(Stav.nColor);
    Prekresli();
}

namespace {

TFileDialogSpec ComSpec(bool fill) {
    TFileDialogSpec spec;
    spec.Title = fill ? "Mapování barev výplní" : "Mapovní barev kresby";
    spec.Filter = spec.Title + " (*.COM)";
    spec.DefaultExt = "COM";
    return spec;
}

} // namespace

void TFColFil::UlozMapovani() {
    const auto name = ShellDialogs().SaveFileName(ComSpec(Stav.JeFill));
    if (!name)
        return;
    try {
        // The qualification is needed: inside the class the member of the same name hides the
        // namespace function.
        tarvo::UlozMapovani(*name, Mapovani());
    } catch (const std::exception& e) {
        ShellDialogs().ShowError(e.what());
    }
}

void TFColFil::NactiMapovani() {
    const auto name = ShellDialogs().OpenFileName(ComSpec(Stav.JeFill));
    if (!name)
        return;
    try {
        tarvo::NactiMapovani(*name, Mapovani());
    } catch (const std::exception& e) {
        ShellDialogs().ShowError(e.what());
    }
    // Runs after a failed read too, so the window shows whatever the table then holds.
    SetColor(Stav.nColor);
    Prekresli();
}

namespace {

bool Mapovane(TKatCol& table, int32_t aTyp, const std::string& suffix, bool black) {
    TFColFil w;
    w.CerneOkno = black;
    return w.BarvyKomplexne(table, aTyp, suffix) == mrOk;
}

} // namespace

bool BarvyVrstevFil(TKatCol& table, const std::string& suffix, bool black) {
    return Mapovane(table, 4, suffix, black);
}

bool BarvyVrstevCol(TKatCol& table, const std::string& suffix, bool black) {
    return Mapovane(table, 0, suffix, black);
}

} // namespace tarvo
