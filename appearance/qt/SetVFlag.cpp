/*
 * Edits a 16-bit flags word through check boxes built from one table of bits. Each box's toggled
 * handler updates the working word at once, while the opening word is kept beside it to detect a
 * change and to go back on cancel. SetVFlag has to run after construction and before the dialog is
 * shown, as NastavVFlag does.
 */
#include "appearance/qt/SetVFlag.h"

#include "foundation/qt/QtForms.h"  // ReadWindowPlacement, TQtPlacementTarget
#include "foundation/qt/QtLoops.h" // ExecDialog
#include "platform/IniFile.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace tarvo {

namespace {

constexpr const char* VFlagStorage = "VFLAG";

// The values index the constructor's array of page layouts, so their order matters.
enum TStranka { Spolecne, Dgn, Kartol };

struct TBit {
    uint16_t Bit;
    const char* Name;
    const char* Caption;
    TStranka Page;
    bool Inverted; // the box is checked when the bit is clear
    bool Fixed;    // shows its bit, cannot change it
};

// Each row gives one box, and its order here is the order on the page. A bit without a row has no
// box and passes through the dialog unchanged.
constexpr TBit Bity[] = {
    {0x0001, "CBxFill", "Výplně ploch", Spolecne, false, false},
    {0x0002, "CBxStyl", "Styl čar", Spolecne, false, false},
    {0x0004, "CbxSila", "Tloušťka čar", Spolecne, false, false},
    {0x0010, "CbxText", "Texty", Spolecne, false, false},
    {0x0040, "CBxZnb", "Znač. na bod.", Spolecne, false, false},
    {0x2000, "CBxTecky", "Lomové body", Spolecne, true, false},
    {0x0008, "CbxSymb", "Vzhled vrstev", Dgn, true, true},
    {0x0020, "CbxTxNode", "Textové uzly", Dgn, false, true},
    {0x4000, "CbxPattern", "Vzorování", Dgn, false, false},
    {0x0080, "CBxZns", "Znač. na čar.", Kartol, false, false},
    {0x0100, "CBxZnK", "Znač. kultur", Kartol, false, false},
    {0x0200, "CBxCparc", "Čísla objektů", Kartol, false, false},
    {0x0400, "CBxPcb", "Čísla bodů", Kartol, false, false},
    {0x0800, "CBxPvys", "Popis výšek", Kartol, false, false},
    {0x8000, "CBxDim", "Oměrky (kóty)", Kartol, false, false},
};

// The position of the bit, 0x0040 giving 6. The argument must have exactly one bit set, or the
// loop finds no match.
size_t Index(uint16_t bit) {
    size_t i = 0;
    while ((1u << i) != bit)
        ++i;
    return i;
}

} // namespace

TFSetVFlag::TFSetVFlag(QWidget* parent) : QDialog(parent) {
    setObjectName("FSetVFlag");
    setWindowTitle(QString::fromUtf8("Vlasnosti kreslení"));
    auto* top = new QVBoxLayout(this);
    auto* common = new QVBoxLayout;
    top->addLayout(common);
    auto* pages = new QTabWidget(this);
    // The common boxes go above the tabs; the loop fills the other two places before any box is
    // added.
    std::array<QVBoxLayout*, 3> page{common, nullptr, nullptr};
    for (const auto& [k, caption] : {std::pair{Dgn, "&Dgn"}, {Kartol, "&Kartol"}}) {
        auto* w = new QWidget(pages);
        page[size_t(k)] = new QVBoxLayout(w);
        pages->addTab(w, QString::fromUtf8(caption));
    }
    top->addWidget(pages);
    for (const TBit& b : Bity) {
        auto* c = new QCheckBox(QString::fromUtf8(b.Caption), this);
        c->setObjectName(b.Name);
        c->setEnabled(!b.Fixed);
        page[size_t(b.Page)]->addWidget(c);
        Boxes[Index(b.Bit)] = c;
        // The row is captured by value. A box whose state equals Inverted clears its bit: checking
        // the one for 0x2000 (true, true) clears it, unchecking sets it.
        connect(c, &QCheckBox::toggled, this, [this, b](bool on) {
            FVFlag = on != b.Inverted ? uint16_t(FVFlag | b.Bit) : uint16_t(FVFlag & ~b.Bit);
        });
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    top->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    ReadWindowPlacement(*this, VFlagStorage, {});
}

void TFSetVFlag::SetVFlag(uint16_t flag) {
    FPuvodni = flag;
    // The handlers alone would not build the word. With 0x2000 given to a new dialog, the inverted
    // box stays unchecked, no signal comes, and the bit would be missing without the assignment
    // below.
    for (const TBit& b : Bity)
        Boxes[Index(b.Bit)]->setChecked(((flag & b.Bit) != 0) != b.Inverted);
    // Setting the boxes ran their handlers: the word is the one given, 0x1000 with it.
    FVFlag = flag;
}

void TFSetVFlag::done(int r) {
    // Must come before the write: with the opening word back, Changed() is false and the settings
    // file gets no new word. OK, Cancel and Escape all end here.
    if (r != Accepted)
        FVFlag = FPuvodni;
    // The placement is written whatever the result, the word only when changed and as decimal
    // text: 0x2001 becomes "8193".
    WriteWindowPlacement(*this, VFlagStorage, [this](platform::TMemIniFile& ini) {
        if (Changed())
            ini.WriteString(VFlagStorage, "VFLAG", std::to_string(FVFlag));
    });
    QDialog::done(r);
}

bool NastavVFlag(uint16_t& flag) {
    TFSetVFlag d(TQtPlacementTarget::MainForm());
    d.SetVFlag(flag);
    if (ExecDialog(d) != QDialog::Accepted || !d.Changed())
        return false;
    flag = d.VFlag();
    return true;
}

} // namespace tarvo
