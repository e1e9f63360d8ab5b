/*
 * Builds a grid of check boxes and number fields for up to nine parcel groups and keeps it in step
 * with Model. Every handler goes the same way: it stores the user's input in Model, lets Model
 * work out the consequences, and calls Refresh, which writes the whole state back to the widgets.
 * Model is thus the one source of truth, and the widgets are never read for a result. Groups that
 * Model does not show get no widgets, and their pointers stay null.
 */
#include "dgn/tools/qt/DgnPcFr.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>

namespace tarvo {

namespace {

// The control names of the groups, as the forms have always named them.
struct TNames {
    const char* Lvl;
    const char* Col;
    const char* Sil;
    const char* Sty;
    const char* eSty;
    const char* Heading;
};
// Entry 0 is empty so that the group number, 1 to 9, is the index. The uneven upper and lower case
// is part of the names: Qt compares object names exactly, so evening it out would break a lookup
// by name.
const std::array<TNames, 10> Names{{{},
                                    {"elvl1", "CbxCol1", "CbxSil1", "CbxSty1", "eSty1", "Parcely KN"},
                                    {"eLvl2", "CbxCol2", "CbxSil2", "CbxSty2", "eSty2", "Parcely KN"},
                                    {"eLvl3", "CBxCol3", "CbxSil3", "CBxSty3", "eSty3", "Zaniklé\nKN"},
                                    {"eLvl4", "cbxCol4", "CbxSil4", "CbxSty4", "esty4", "Parcely PK"},
                                    {"eLvl5", "CBxCol5", "CbxSil5", "CbxSty5", "eSty5", "Parcely PK"},
                                    {"eLvl6", "CbxCol6", "CBxSil6", "CBxSty6", "eSty6", "Příděl ..."},
                                    {"eLvl7", "CBxCol7", "CBxSil7", "CBxSty7", "eSty7", "Příděl ..."},
                                    {"eLvl8", "CbxCol8", "CBxSil8", "CBxSty8", "eSty8", "Jiné KU"},
                                    {"eLvl9", "CBxCol9", "CBxSil9", "CBxSty9", "eSty9", "Jiné KU"}}};
// Indexed by the first group of a pair, here 1, 4, 6 and 8; the other entries are null and must
// not be used as names.
const std::array<const char*, 10> DvoNames{nullptr, "CbxDvo12", nullptr, nullptr,    "CbxDvo45",
                                           nullptr, "CBxDvo67", nullptr, "CBxDvo89", nullptr};

QLineEdit* Field(QWidget* parent, const QString& name, int digits, int lo, int hi) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    // The length stops extra digits and the validator sets the range: a colour field takes 3
    // digits and 0 to 255. The width leaves room for one digit more than can be typed.
    e->setMaxLength(digits);
    e->setValidator(new QIntValidator(lo, hi, e));
    e->setFixedWidth(e->fontMetrics().horizontalAdvance(QString(digits + 1, '0')) + 8);
    return e;
}

QCheckBox* Box(QWidget* parent, const QString& name, const QString& caption = {}) {
    auto* b = new QCheckBox(caption, parent);
    b->setObjectName(name);
    return b;
}

void Show(QCheckBox* b, const TPcCtl& c) {
    // Null stands for a box that Build did not create, so Refresh can pass its pointers without
    // asking first.
    if (!b)
        return;
    const QSignalBlocker block(b);
    b->setChecked(c.Checked);
    b->setEnabled(c.Enabled);
}

void Show(QLineEdit* e, const std::string& text, bool enabled) {
    if (!e)
        return;
    // Without the block, setText would emit textChanged, whose handler writes to Model and calls
    // Refresh again from within Refresh.
    const QSignalBlocker block(e);
    // Setting a text moves the cursor to the end. Skipping equal text lets the user go on typing
    // in the middle of a field, although each key stroke runs Refresh.
    if (e->text().toStdString() != text)
        e->setText(QString::fromStdString(text));
    e->setEnabled(enabled);
}

} // namespace

TFrDgnPc::TFrDgnPc(const TDgnPcCfg& Cfg, bool Accel, QWidget* Parent)
    : QGroupBox(" Vlastnosti centroidů ", Parent), Model(Cfg) {
    setObjectName("FrDgnPc");
    Build(Accel);
    // The frame's own OnChange is looked up at each call, so the owner can set it after
    // construction or leave it empty.
    Model.OnChange = [this] {
        if (OnChange)
            OnChange();
    };
    // Build creates the widgets without their values; this first Refresh fills them from Model.
    Refresh();
}

void TFrDgnPc::Build(bool Accel) {
    auto* grid = new QGridLayout(this);
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(2);
    // Row 0 holds the headings, row 1 the group boxes, row 2 the levels and rows 3 to 5 the three
    // attributes; rows 6 and 7 are kept for the pair boxes. The labels take rows 1 to 5 of column
    // 0.
    int row = 1;
    const auto label = [&](const char* text) { grid->addWidget(new QLabel(text, this), row++, 0); };
    label("PAR-\nSKUP");
    label("Vrstva");
    label("Barva");
    label("Síla");
    label("Styl");
    int col = 1;
    for (int32_t g = 1; g <= 9; ++g) {
        // A group left out takes no column either. With groups 1, 2, 4 and 5 shown, group 4 stands
        // in column 3.
        if (!Model.Shown(g))
            continue;
        const TNames& n = Names[static_cast<size_t>(g)];
        TColumn& c = Col[static_cast<size_t>(g)];
        grid->addWidget(new QLabel(n.Heading, this), 0, col, Qt::AlignHCenter | Qt::AlignBottom);
        c.Box = Box(this, QString("CBx%1").arg(g), QString(Accel ? "&%1" : "%1").arg(g));
        c.Lvl = Field(this, n.Lvl, 2, 1, 63);
        c.CbxCol = Box(this, n.Col);
        c.eCol = Field(this, QString("eCol%1").arg(g), 3, 0, 255);
        c.CbxSil = Box(this, n.Sil);
        c.eSil = Field(this, QString("eSil%1").arg(g), 2, 0, 31);
        c.CbxSty = Box(this, n.Sty);
        c.eSty = Field(this, n.eSty, 1, 0, 7);
        grid->addWidget(c.Box, 1, col);
        grid->addWidget(c.Lvl, 2, col);
        // The position is the attribute number handed to AtrClick: 0 colour, 1 weight, 2 style. It
        // also gives the grid row, 3 + a, so the order must match the labels and the choice in the
        // handler.
        const std::array<std::pair<QCheckBox*, QLineEdit*>, 3> atr{
            {{c.CbxCol, c.eCol}, {c.CbxSil, c.eSil}, {c.CbxSty, c.eSty}}};
        for (size_t a = 0; a < atr.size(); ++a) {
            auto* cell = new QHBoxLayout;
            cell->setSpacing(1);
            cell->addWidget(atr[a].first);
            cell->addWidget(atr[a].second);
            grid->addLayout(cell, 3 + static_cast<int>(a), col);
            // The signal clicked comes from the user and not from setChecked, so Refresh cannot
            // set off this handler. The new state goes into Model before AtrClick is called, and
            // Refresh follows because other controls may have changed with it.
            connect(atr[a].first, &QCheckBox::clicked, this, [this, g, a, b = atr[a].first](bool on) {
                TPcGroup& m = Model.G[static_cast<size_t>(g)];
                (a == 0 ? m.Col : a == 1 ? m.Sil : m.Sty).Checked = on;
                Model.AtrClick(g, static_cast<int32_t>(a));
                Refresh();
            });
        }
        connect(c.Box, &QCheckBox::clicked, this, [this, g](bool on) {
            Model.G[static_cast<size_t>(g)].Box.Checked = on;
            Model.GroupClick(g);
            Refresh();
        });
        // One handler serves the four fields and finds the target by comparing the field's
        // pointer; what is none of the first three is the style. The text is stored as typed, also
        // when it is empty or incomplete.
        for (QLineEdit* e : {c.Lvl, c.eCol, c.eSil, c.eSty})
            connect(e, &QLineEdit::textChanged, this, [this, g, e](const QString& t) {
                TPcGroup& m = Model.G[static_cast<size_t>(g)];
                (e == Col[static_cast<size_t>(g)].Lvl    ? m.Lvl
                 : e == Col[static_cast<size_t>(g)].eCol ? m.Colour
                 : e == Col[static_cast<size_t>(g)].eSil ? m.Weight
                                                         : m.Style) = t.toStdString();
                Model.FieldChanged();
                Refresh();
            });
        ++col;
    }
    // The pair boxes under their two columns.
    int pairCol = 1;
    // This pass repeats the test for shown groups, so pairCol runs through the same columns as col
    // did above.
    for (int32_t g = 1; g <= 9; ++g) {
        if (!Model.Shown(g))
            continue;
        const int32_t first = PcPairOf(g);
        // The shift binds tighter than the &, so this tests the bit whose number is the pair's
        // first group. A DvoPairs of 18 has bits 1 and 4 set and gives boxes to the pairs 1-2 and
        // 4-5. Testing first == g keeps the second group from making the box again.
        if (first == g && (Model.Cfg().DvoPairs >> first & 1)) {
            const size_t f = static_cast<size_t>(first);
            CbxDvo[f] = Box(this, DvoNames[f], "Dvojí číslování");
            // The box spans two columns, which counts on the pair's second group being shown right
            // after the first.
            grid->addWidget(CbxDvo[f], 6, pairCol, 1, 2, Qt::AlignHCenter);
            connect(CbxDvo[f], &QCheckBox::clicked, this, [this, first](bool on) {
                Model.Dvo[static_cast<size_t>(first)].Checked = on;
                Model.DvoClick(first);
                Refresh();
            });
            // This box is created only inside the branch of the other one, so a bit in GraPairs
            // has no effect without the same bit in DvoPairs.
            if (Model.Cfg().GraPairs >> first & 1) {
                CbxGra[f] = Box(this, QString("CbxGra%1%2").arg(first).arg(first + 1), "Různě zobraz.");
                CbxGra[f]->setToolTip("Jednotné číslování, stavební a pozemkové parcely různě zobrazeny");
                grid->addWidget(CbxGra[f], 7, pairCol, 1, 2, Qt::AlignHCenter);
                connect(CbxGra[f], &QCheckBox::clicked, this, [this, first](bool on) {
                    Model.Gra[static_cast<size_t>(first)].Checked = on;
                    Model.GraClick(first);
                    Refresh();
                });
            }
        }
        // Counted for every shown group, with or without a pair box, to stay on that group's
        // column.
        ++pairCol;
    }
}

void TFrDgnPc::Refresh() {
    for (int32_t g = 1; g <= 9; ++g) {
        const TColumn& c = Col[static_cast<size_t>(g)];
        // Box is null exactly for the groups that Build passed over, so one test covers the whole
        // column.
        if (!c.Box)
            continue;
        const TPcGroup& m = Model.G[static_cast<size_t>(g)];
        Show(c.Box, m.Box);
        Show(c.Lvl, m.Lvl, m.LvlEn);
        Show(c.CbxCol, m.Col);
        Show(c.eCol, m.Colour, m.ColEn);
        Show(c.CbxSil, m.Sil);
        Show(c.eSil, m.Weight, m.SilEn);
        Show(c.CbxSty, m.Sty);
        Show(c.eSty, m.Style, m.StyEn);
    }
    // Most entries are null, as only the first group of a pair can have a box; Show passes over
    // them.
    for (size_t f = 0; f < CbxDvo.size(); ++f) {
        Show(CbxDvo[f], Model.Dvo[f]);
        Show(CbxGra[f], Model.Gra[f]);
    }
}

bool TFrDgnPc::TestParSkup() {
    // Nothing has to be collected from the widgets first, since the handlers have already put each
    // change into Model.
    return Model.TestParSkup();
}

} // namespace tarvo
