/*
 * Leads the user through choosing sources, setting conditions for DGN files and for own drawings,
 * and selecting objects by them. On reaching the last page the controls are written into two
 * shared selection definitions; after that, "select all" and single picks call the sources' own
 * selecting methods. Sources are kept as handles and looked up at each use, so code here must
 * expect null after a dialog or a message. Bus messages keep the fence, the selected list points
 * and the count up to date. The level grids and the CSV exports of the selection are here too.
 */
#include "appearance/qt/SelVGds.h"

#include "appearance/qt/LstLyxEl.h"
#include "appearance/qt/LyxZbFea.h" // ZbFeaPages
#include "appearance/qt/SelVGdsFea.h"

#include "display/DGBroker.h"
#include "display/DGBroker_Blizke.h"
#include "display/DgContext.h"     // Disp
#include "display/DgData.h"        // GdsFromHandle, SourceTypeHas
#include "pointlists/SezObj0.h"    // GDM_SEZSELCOUNT
#include "display/DgData_SelDef.h" // SharedDefD, SharedDefM
#include "display/DgElem.h"        // GDM_FENCESET, GDM_FENCECHANGED
#include "display/DisplayMsg.h"     // GDM_SHOWELEMLIST
#include "foundation/DSysUtil_Numbers.h" // StupneZRad
#include "foundation/DSysUtil_Parcels.h"
#include "foundation/SIGLIB_CodePage.h"  // Utf8ToAnsi
#include "foundation/qt/QtForms.h" // ReadWindowPlacement
#include "foundation/qt/QtLoops.h" // ExecMenu
#include "platform/Files.h" // WriteFileAtomic
#include "platform/Format.h"
#include "platform/Messages.h"
#include "workdrawing/DWorkGds.h"
#include "workdrawing/DWorkGds_Msg.h"  // GDM_ENDCMD, GDM_REDRAWALL
#include "workdrawing/DWorkGds_Near.h" // ElemTypes
#include "store/DWorkObj.h"
#include "store/DWorkObj_Repos.h"
#include "shell/DMainPom.h"
#include "shell/ShellDialogs.h"
#include "shell/ShellMessages.h" // GDM_SELECTIONDONE, GDM_CLEARSELECTION
#include "shell/ShellContext.h" // MainPomPtr, CmdLstPtr
#include "shell/UActLst.h"
#include "tools/VlozOmerD.h" // VlozitOmerky

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <functional>
#include <initializer_list>
#include <utility>

namespace tarvo {

using platform::MessageBus;

namespace {

constexpr const char* UserSelStorage = "GDSVyber";
// Commands ended when the window hides: the first each time, the second just when the window
// worked on one given drawing.
constexpr uint16_t CmdUserSel = 127, CmdVybObj = 117;
constexpr uint32_t GDM_CAPTIONREFRESH = 1259;
constexpr uint32_t GDM_CLOSELATER = 3024; // to the window itself: close once the start is done

// The fence of the main window; none without one.
TGdsComplexElem* Fence() {
    TMainPom* pom = MainPomPtr();
    return pom ? pom->GlobFence() : nullptr;
}

// One line of a type list: the name shown and the type codes its check box stands for. The codes
// serve as bit numbers in a bitset of 128, so they must stay within 0 to 127; bitset::set throws
// beyond that.
struct TTypeItem {
    const char* Name;
    std::initializer_list<int> Codes;
};

// The DGN element types and their members of TypD.
const TTypeItem DgnTypes[] = {
    {"Arc", {16, 116}},         {"B-spline", {21}},        {"B-spline Surface", {24}},
    {"Cell", {2}},              {"Complex Shape", {14, 114}}, {"Complex String", {12, 112}},
    {"Cone", {13}},             {"Curve", {11}},           {"Dimension", {33}},
    {"Ellipse", {15}},          {"Line", {3, 103}},        {"Line String", {4, 104}},
    {"Multiline", {36}},        {"Raster", {87}},          {"Shape", {6, 106}},
    {"Shared Cell", {35}},      {"Solid", {19}},           {"Surface", {18}},
    {"Text", {17, 117}},        {"Text Node", {7}},
};

// The element types of own drawings and their members of TypM, with the long forms of the later drawings
// (symbols 113, lines 115, centroids 116, height labels 119, areas 114) beside the short ones.
const TTypeItem OwnTypes[] = {
    {"Symbol", {1, 120, 113}},          {"Linie", {3, 121, 115}},         {"Text", {17}},
    {"Centroid", {4, 122, 116}},        {"Oměrná", {0, 33}},              {"Popis čísla bodu", {108, 125}},
    {"Popis výšky bodu", {7, 109, 119}}, {"Výplň plochy", {6, 111}},      {"Svahové šrafy", {118}},
    {"Areal", {2, 123, 114}},
};

// Makes one unchecked line per table entry, in table order; CheckedTypes relies on that order.
template <size_t N>
QListWidget* TypeList(QWidget* parent, const TTypeItem (&items)[N]) {
    auto* l = new QListWidget(parent);
    for (const TTypeItem& t : items) {
        auto* it = new QListWidgetItem(QString::fromUtf8(t.Name), l);
        it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
        it->setCheckState(Qt::Unchecked);
    }
    return l;
}

// Pairs lines with table entries by position, so the list must come from the same table and stay
// unsorted. With "Arc" and "Cell" checked in the DGN list, bits 16, 116 and 2 are set.
template <size_t N>
std::bitset<128> CheckedTypes(const QListWidget& l, const TTypeItem (&items)[N]) {
    std::bitset<128> s;
    for (int i = 0; i < l.count() && i < int(N); ++i)
        if (l.item(i)->checkState() == Qt::Checked)
            for (int c : items[i].Codes)
                s.set(size_t(c));
    return s;
}

void CheckAll(QListWidget& l) {
    for (int i = 0; i < l.count(); ++i)
        l.item(i)->setCheckState(Qt::Checked);
}

// A check box with its value field beside it, enabled while checked.
QSpinBox* ValueField(QWidget* parent, QVBoxLayout* l, const char* text, int max, QCheckBox*& box) {
    auto* row = new QHBoxLayout;
    box = new QCheckBox(QString::fromUtf8(text), parent);
    auto* field = new QSpinBox(parent);
    field->setRange(0, max);
    field->setEnabled(false);
    QObject::connect(box, &QCheckBox::toggled, field, &QWidget::setEnabled);
    row->addWidget(box);
    row->addWidget(field);
    l->addLayout(row);
    return field;
}

bool AnyChecked(const QListWidget& l) {
    for (int i = 0; i < l.count(); ++i)
        if (l.item(i)->checkState() == Qt::Checked)
            return true;
    return false;
}

// "Vyber vše" / "Zruš výběr" on a widget's pop-up.
void CheckPopup(QWidget& w, const std::function<void(bool)>& checkAll) {
    w.setContextMenuPolicy(Qt::CustomContextMenu);
    // checkAll is copied into the handler, as it is called long after this function returns. The
    // widget is the context object of the connection, so the reference to it is not used after the
    // widget is gone.
    QObject::connect(&w, &QWidget::customContextMenuRequested, &w, [&w, checkAll](const QPoint& at) {
        QMenu menu;
        menu.addAction(QString::fromUtf8("Vyber vše"), &w, [checkAll] { checkAll(true); });
        menu.addAction(QString::fromUtf8("Zruš výběr"), &w, [checkAll] { checkAll(false); });
        ExecMenu(menu, w.mapToGlobal(at));
    });
}

void CheckPopup(QListWidget& l) {
    CheckPopup(l, [&l](bool on) {
        for (int i = 0; i < l.count(); ++i)
            l.item(i)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    });
}

void CheckPopup(QTreeWidget& t) {
    CheckPopup(t, [&t](bool on) {
        for (int i = 0; i < t.topLevelItemCount(); ++i)
            t.topLevelItem(i)->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
    });
}

// The kind a listed source adds to TypHl; 0 for a source not listed.
int32_t SourceKind(const std::string& type) {
    // Tested first, so that a source marked as EDIT is left out of the list even when its type
    // also has one of the names below.
    if (SourceTypeHas(type, "EDIT"))
        return 0;
    if (SourceTypeHas(type, "DGN"))
        return TFUserSel::hlDgn;
    if (SourceTypeHas(type, "SHP"))
        return TFUserSel::hlShp;
    for (const char* own : {"DKM", "DKMO", "GR.POZN", "LID"})
        if (SourceTypeHas(type, own))
            return TFUserSel::hlOwn;
    return 0;
}

QString SourceLine(const TGDSource& g) {
    // The type is cut to three characters: "GR.POZN" shows as "[GR.]".
    return QString::fromStdString(platform::Format("[%3.3s] %s", {g.SourceType(), g.SourceName()}));
}

constexpr uint32_t esSelectedBit = 0x2;   // bit of the element's state word
constexpr uint16_t efHidden = 0x8000;     // an element not drawn

// A number that stays empty for 0.
std::string NumOr0(int32_t v) {
    return v == 0 ? std::string() : std::to_string(v);
}

// A field that holds the separator goes in quotes, its quotes doubled.
std::string CsvField(const std::string& s) {
    if (s.find(';') == std::string::npos)
        return s;
    // For example a;"b" becomes "a;""b""": one quote opens the field, each inner quote is doubled,
    // and one closes it.
    std::string q = "\"";
    for (char c : s) {
        q += c;
        if (c == '"')
            q += '"';
    }
    return q + '"';
}

// The views redrawn when a function added elements.
void RedrawIfAdded(int32_t added) {
    if (added > 0)
        MessageBus().Send(MessageBus().MainWindow(), GDM_REDRAWALL);
}

std::string Trimmed(const std::string& s) {
    const size_t b = s.find_first_not_of(" \t\r\n");
    // Once a first non-blank is found a last one exists too, so the length cannot go wrong: " 12 "
    // gives positions 1 and 2, thus two characters.
    return b == std::string::npos ? std::string() : s.substr(b, s.find_last_not_of(" \t\r\n") - b + 1);
}

} // namespace

TOwnLvlGrid::TOwnLvlGrid(QWidget* parent) : TLvlGrid127(parent) {
    setFocusPolicy(Qt::StrongFocus);
    FLevels.set().reset(0); // as a cleared definition: 1 to 127
    OnKeyDown = [this](int key, Qt::KeyboardModifiers) {
        if (key != Qt::Key_Space || Selection() < 0)
            return false;
        Toggle(Selection());
        return true;
    };
}

void TOwnLvlGrid::SetLevels(const std::bitset<128>& levels) {
    FLevels = levels;
    update();
}

void TOwnLvlGrid::Toggle(int32_t cell) {
    FLevels.flip(size_t(cell));
    update();
}

void TOwnLvlGrid::PaintCell(QPainter& p, int32_t cell, bool selected) {
    // The base class's selected look is used here for a level that is on. The current cell is
    // marked by the dotted frame below instead, and just while the grid has the focus.
    TLvlGrid127::PaintCell(p, cell, FLevels[size_t(cell)]);
    if (selected && hasFocus()) {
        const TRect c = Geom().CellRect(cell);
        p.setPen(QPen(Qt::red, 1, Qt::DotLine));
        p.drawRect(QRect(c.Left, c.Top, c.Width(), c.Height()).adjusted(1, 1, -2, -2));
    }
}

void TOwnLvlGrid::mousePressEvent(QMouseEvent* e) {
    const QPoint at = e->position().toPoint();
    const int32_t cell = Geom().HitTest(at.x(), at.y());
    if (e->button() != Qt::LeftButton || cell < 0)
        return;
    // The clicked cell also becomes the current one, so a following space key toggles the same
    // level again.
    SetSelection(cell);
    Toggle(cell);
}

void TOwnLvlGrid::contextMenuEvent(QContextMenuEvent* e) {
    QMenu menu;
    menu.addAction(QString::fromUtf8("Vyber vše"), this, [this] { SetLevels(std::bitset<128>().set()); });
    menu.addAction(QString::fromUtf8("Zruš výběr"), this, [this] { SetLevels({}); });
    ExecMenu(menu, e->globalPos());
}

// Cells 0 to 62 stand for levels 1 to 63, eight to a row: level 12 is cell 11, in row 1 and column
// 3, and bit 11 of FLevels. The 64th place has no level. TOwnLvlGrid differs, as there the bit
// number is the level itself.
TDgnLvlGrid::TDgnLvlGrid(QWidget* parent) : QWidget(parent) {
    setMinimumSize(8 * 22, 8 * 18);
    setFocusPolicy(Qt::StrongFocus);
}

// A move off the grid is ignored, so the arrow keys can pass any sum: Up from cell 3 asks for -5
// and stays. Right from cell 7 gives 8, the start of the next row.
void TDgnLvlGrid::SetCurrent(int cell) {
    if (cell >= 0 && cell < 63) {
        FCur = cell;
        update();
    }
}

TDgnLvlGrid::~TDgnLvlGrid() = default;

void TDgnLvlGrid::SetLevels(const std::bitset<64>& levels) {
    FLevels = levels;
    // Bit 63 has no cell to show or clear it. "Vyber vše" passes 64 set bits and ends up with the
    // 63 real levels.
    FLevels.reset(63);
    update();
}

QRect TDgnLvlGrid::CellRect(int cell) const {
    // Whole-pixel cells leave a strip unused at the right and bottom edges. A width of 180 gives
    // cells of 22 that cover 176 pixels, and CellAt answers -1 for x = 178.
    const int w = width() / 8, h = height() / 8;
    return {cell % 8 * w, cell / 8 * h, w, h};
}

int TDgnLvlGrid::CellAt(const QPoint& p) const {
    // At least 1, so a widget under eight pixels wide or high does not cause a division by zero.
    const int w = std::max(1, width() / 8), h = std::max(1, height() / 8);
    if (p.x() < 0 || p.y() < 0 || p.x() >= 8 * w || p.y() >= 8 * h)
        return -1;
    const int cell = p.y() / h * 8 + p.x() / w;
    return cell < 63 ? cell : -1;
}

void TDgnLvlGrid::paintEvent(QPaintEvent*) {
    QPainter pt(this);
    for (int cell = 0; cell < 63; ++cell) {
        const QRect r = CellRect(cell);
        const bool set = FLevels[size_t(cell)];
        pt.fillRect(r, set ? QColor(Qt::black) : palette().color(QPalette::Button));
        pt.setPen(set ? Qt::white : Qt::black);
        pt.drawText(r, Qt::AlignCenter, QString::number(cell + 1));
    }
    if (hasFocus()) {
        pt.setPen(QPen(Qt::red, 1, Qt::DotLine));
        pt.drawRect(CellRect(FCur).adjusted(1, 1, -2, -2));
    }
}

void TDgnLvlGrid::mousePressEvent(QMouseEvent* e) {
    const int cell = CellAt(e->position().toPoint());
    if (e->button() != Qt::LeftButton || cell < 0)
        return;
    FCur = cell;
    Begin(cell, e->modifiers() & Qt::ShiftModifier);
}

// The first cell decides the whole stroke: FSet is the reverse of its state, and every cell
// reached later gets that same value instead of being flipped, so crossing a cell twice changes
// nothing more. FAtPress is taken before the first change, because Apply restores from it in
// rectangle mode.
void TDgnLvlGrid::Begin(int cell, bool rect) {
    FFirst = cell;
    FSet = !FLevels[size_t(cell)];
    FRect = rect;
    FAtPress = FLevels;
    Apply(cell);
}

void TDgnLvlGrid::keyPressEvent(QKeyEvent* e) {
    switch (e->key()) {
    case Qt::Key_Space:
        Begin(FCur, false);
        // The key stroke is complete at once; with -1 here mouse moves do not carry it on.
        FFirst = -1;
        break;
    case Qt::Key_Left:
        SetCurrent(FCur - 1);
        break;
    case Qt::Key_Right:
        SetCurrent(FCur + 1);
        break;
    case Qt::Key_Up:
        SetCurrent(FCur - 8);
        break;
    case Qt::Key_Down:
        SetCurrent(FCur + 8);
        break;
    default:
        QWidget::keyPressEvent(e);
    }
}

void TDgnLvlGrid::contextMenuEvent(QContextMenuEvent* e) {
    QMenu menu;
    menu.addAction(QString::fromUtf8("Vyber vše"), this, [this] { SetLevels(std::bitset<64>().set()); });
    menu.addAction(QString::fromUtf8("Zruš výběr"), this, [this] { SetLevels({}); });
    ExecMenu(menu, e->globalPos());
}

void TDgnLvlGrid::mouseMoveEvent(QMouseEvent* e) {
    const int cell = CellAt(e->position().toPoint());
    if ((e->buttons() & Qt::LeftButton) && FFirst >= 0 && cell >= 0)
        Apply(cell);
}

void TDgnLvlGrid::Apply(int cell) {
    if (FRect) {
        // The rectangle follows the pointer: the cells it leaves are as the press found them.
        FLevels = FAtPress;
        // Corners may come in any order. From cell 10 (row 1, column 2) to cell 25 (row 3, column
        // 1) the spans are columns 1 to 2 and rows 1 to 3, so cells 9, 10, 17, 18, 25 and 26 are
        // set. The innermost test leaves out the 64th place.
        const int c0 = std::min(FFirst % 8, cell % 8), c1 = std::max(FFirst % 8, cell % 8);
        const int r0 = std::min(FFirst / 8, cell / 8), r1 = std::max(FFirst / 8, cell / 8);
        for (int row = r0; row <= r1; ++row)
            for (int col = c0; col <= c1; ++col)
                if (row * 8 + col < 63)
                    FLevels[size_t(row * 8 + col)] = FSet;
    } else {
        FLevels[size_t(cell)] = FSet;
    }
    update();
}

// Czech needs three forms: one for 1, one for 2 to 4, and one for the rest, 0 included. So 3 gives
// "Vybrány 3 objekty" and 0 gives "Vybráno 0 objektů".
std::string UserSelCaption(int32_t count) {
    if (count == 1)
        return "Vybrán 1 objekt";
    if (count >= 2 && count <= 4)
        return platform::Format("Vybrány %d objekty", {count});
    return platform::Format("Vybráno %d objektů", {count});
}

TFUserSel::TFUserSel() : QWidget(nullptr, Qt::Tool) {
    setObjectName("FUserSel");
    auto* top = new QVBoxLayout(this);
    Pages = new QStackedWidget(this);
    top->addWidget(Pages);

    // A page's index comes from the order of these calls, and the pg constants are used as those
    // indices. A page added or moved here needs its constant changed as well.
    auto page = [this](const char* name, const char* title) {
        auto* p = new QWidget(Pages);
        p->setObjectName(name);
        auto* l = new QVBoxLayout(p);
        if (title)
            l->addWidget(new QLabel(QString::fromUtf8(title), p));
        Pages->addWidget(p);
        return std::pair{p, l};
    };
    auto check = [](QWidget* p, QVBoxLayout* l, const char* text) {
        auto* c = new QCheckBox(QString::fromUtf8(text), p);
        l->addWidget(c);
        return c;
    };

    auto [zdroje, lz] = page("Zdroje", " Zdroje dat ");
    LbZdroje = new QListWidget(zdroje);
    lz->addWidget(LbZdroje);

    auto [dgn, ld] = page("PodmDgn", "Podmínky pro výběr v souborech DGN");
    CbDgnVrstvy = check(dgn, ld, "&Vrstvy");
    CbDgnVlast = check(dgn, ld, "Vl&astností");
    CbDgnTyp = check(dgn, ld, "&Typu");
    GbDgnVlast = new QGroupBox(QString::fromUtf8(" Vlastnosti "), dgn);
    auto* lv = new QVBoxLayout(GbDgnVlast);
    // The three upper limits are those of 8, 3 and 5 bits. FillSelDef packs the values into one
    // 16-bit word, so a larger limit would spill into the neighbouring field.
    SeBarva = ValueField(GbDgnVlast, lv, "&Barva", 255, CbBarva);
    SeStyl = ValueField(GbDgnVlast, lv, "S&tyl", 7, CbStyl);
    SeSila = ValueField(GbDgnVlast, lv, "&Síla", 31, CbSila);
    GbDgnVlast->setEnabled(false);
    connect(CbDgnVlast, &QCheckBox::toggled, GbDgnVlast, &QWidget::setEnabled);
    ld->addWidget(GbDgnVlast);
    GridDgnLvl = new TDgnLvlGrid(dgn);
    GridDgnLvl->SetLevels(std::bitset<64>().set()); // as a cleared definition: every level
    ld->addWidget(GridDgnLvl);
    LbDgnTyp = TypeList(dgn, DgnTypes);
    ld->addWidget(LbDgnTyp);

    auto [own, lo] = page("PodmQyd", " Výběr dle ");
    CbVrstvy = check(own, lo, "&Vrstvy");
    CbTyp = check(own, lo, "&Typu");
    CbVlast = check(own, lo, "Vl&astností");
    lo->addWidget(new QLabel(QString::fromUtf8("Pro  vše,oknem,ohradou"), own));
    CbTypVyber = new QComboBox(own);
    for (const char* t : {"Použít toto nastavení", "Viditelnost v aktivním okně "})
        CbTypVyber->addItem(QString::fromUtf8(t));
    lo->addWidget(CbTypVyber);
    auto* gbVfk = new QGroupBox(QString::fromUtf8("Element z VFK"), own);
    auto* lvfk = new QHBoxLayout(gbVfk);
    RgVfk = new QButtonGroup(gbVfk);
    // The button's id is its position, 0 for "Vše" up to 3 for "Pro zruš.". FillSelDef stores that
    // id as VfkElem, so the order of the texts carries meaning.
    for (int i = 0; const char* v : {"&Vše", "&Ano", "&Ne", "&Pro zruš."}) {
        auto* b = new QRadioButton(QString::fromUtf8(v), gbVfk);
        RgVfk->addButton(b, i++);
        lvfk->addWidget(b);
    }
    RgVfk->button(0)->setChecked(true);
    lo->addWidget(gbVfk);
    GridLvl = new TOwnLvlGrid(own);
    lo->addWidget(GridLvl);
    LbTyp = TypeList(own, OwnTypes);
    lo->addWidget(LbTyp);
    TvFea = new QTreeWidget(own);
    TvFea->setHeaderHidden(true);
    // Hidden until "Vlastností" is checked; ByFeatures then shows it in place of the type list and
    // the level grid.
    TvFea->hide();
    lo->addWidget(TvFea);

    auto [co, lc] = page("CoHledat", nullptr);
    lc->addWidget(new QLabel(QString::fromUtf8("Metoda:"), co));
    CbJeden = check(co, lc, "Jeden ");
    BuildMetoda(co);
    lc->addWidget(BtnMetoda);
    CbRezim = new QComboBox(co);
    // The positions of the first three texts are cast to TSelectType when selecting, so they must
    // keep its order. The fourth is no mode but a command, carried out as soon as it is chosen.
    for (const char* m : {"Přidat do výběru", "Odstranit z výběru", "Invertovat ve výběru", "Vyprázdnit výběr"})
        CbRezim->addItem(QString::fromUtf8(m));
    lc->addWidget(new QLabel(QString::fromUtf8("Režim:"), co));
    lc->addWidget(CbRezim);
    CbOhrada = check(co, lc, "Ohrada");
    CbOhrada->setToolTip(QString::fromUtf8("Povoluje filtrování výběru ohradou"));
    CbVybBody = check(co, lc, "Vybrané body");
    CbVybBody->setToolTip(QString::fromUtf8("Objekt obsahuje alespoň 1 vybraný bod"));
    BtnVyber = new QPushButton(co);
    lc->addWidget(BtnVyber);
    BtnFunkce = new QPushButton(QString::fromUtf8("Funkce"), co);
    lc->addWidget(BtnFunkce);
    // Must follow the making of BtnFunkce, which becomes the parent and holder of the menu.
    BuildFunkce();

    auto* nav = new QHBoxLayout;
    BtnZpet = new QPushButton(QString::fromUtf8("< &Zpět"), this);
    BtnDalsi = new QPushButton(QString::fromUtf8("&Pokračuj >"), this);
    nav->addWidget(BtnZpet);
    nav->addWidget(BtnDalsi);
    top->addLayout(nav);

    connect(BtnZpet, &QPushButton::clicked, this, [this] { Zpet(); });
    connect(BtnDalsi, &QPushButton::clicked, this, [this] { Pokracuj(); });
    connect(BtnVyber, &QPushButton::clicked, this, [this] { VyberVse(); });
    connect(CbOhrada, &QCheckBox::toggled, this, [this] { RelabelVyber(); });
    connect(CbVlast, &QCheckBox::toggled, this, [this](bool on) { ByFeatures(on); });
    // Features on one side and levels or types on the other exclude each other. Checking
    // "Vlastností" clears both boxes in ByFeatures, and checking either of them clears
    // "Vlastností". Just the switching on is acted upon, so the clearing does not bounce back.
    for (QCheckBox* c : {CbVrstvy, CbTyp})
        connect(c, &QCheckBox::toggled, this, [this](bool on) {
            if (on)
                CbVlast->setChecked(false);
        });
    for (QListWidget* l : {LbZdroje, LbDgnTyp, LbTyp})
        CheckPopup(*l);
    CheckPopup(*TvFea);
    // QComboBox sends activated for the user's choice but not for setCurrentIndex, so putting the
    // mode back to the first line does not call this handler again.
    connect(CbRezim, &QComboBox::activated, this, [this](int i) {
        if (i == 3) { // "Vyprázdnit výběr"
            MessageBus().Send(MessageBus().MainWindow(), GDM_CLEARSELECTION);
            CbRezim->setCurrentIndex(0);
            Refresh();
        }
    });
    // Registered once all widgets exist, since the message handler works with them; the destructor
    // takes the registration back.
    FReceiver = MessageBus().Register([this](platform::TMessage& m) { HandleMessage(m); });
    ReadWindowPlacement(*this, UserSelStorage, {});
}

TFUserSel::~TFUserSel() {
    MessageBus().Unregister(FReceiver);
}

void TFUserSel::Show() {
    show();
    raise();
}

void TFUserSel::Hide() {
    hide();
}

// Looks the drawing up by its handle at each call, so the result should not be kept across a
// dialog or a message. It is also null for a source that is no TGdsPoly.
TGdsPoly* TFUserSel::ExtGds() const {
    return dynamic_cast<TGdsPoly*>(GdsFromHandle(FExtGds));
}

// FSources runs parallel to the lines of LbZdroje, so a list row is its index. A null result means
// a row out of range or a source that can no longer be found.
TGDSource* TFUserSel::Source(int row) const {
    return row >= 0 && row < int(FSources.size()) ? GdsFromHandle(FSources[size_t(row)]) : nullptr;
}

void TFUserSel::SetExtGds(TGdsPoly* drawing) {
    FExtGds = drawing ? drawing->GdsHandle() : 0;
    FillFeatures();
    // A hidden window needs no sources yet, because showEvent fills them.
    if (isVisible())
        FillSources();
}

void TFUserSel::FillFeatures() {
    TGdsPoly* own = ExtGds();
    if (own && own->Repos())
        FillFeaTree(*TvFea, UsedFeatures(*own->Repos()));
    else
        TvFea->clear();
}

void TFUserSel::ByFeatures(bool on) {
    if (on) {
        CbVrstvy->setChecked(false);
        CbTyp->setChecked(false);
    }
    TvFea->setVisible(on);
    LbTyp->setVisible(!on);
    GridLvl->setVisible(!on);
}

// Adds a menu item that stands for a command of the command table. The number kept in its data is
// how SetMetoda and EnableTableActions recognise it later. Without a table or the command the item
// still exists but has no caption.
QAction* TFUserSel::TableAction(QMenu& menu, TCmd c) {
    QAction* a = menu.addAction(QString());
    if (TFCmdLst* table = CmdLstPtr())
        if (const TCmdAction* cmd = table->Fn(c)) {
            a->setText(QString::fromStdString(cmd->Caption));
            a->setToolTip(QString::fromStdString(cmd->Hint));
        }
    a->setData(int(CmdNo(c)));
    // The table's action looked up again at the click: the table may have gone meanwhile.
    connect(a, &QAction::triggered, this, [c] {
        if (TFCmdLst* t = CmdLstPtr())
            if (TCmdAction* x = t->Fn(c))
                x->Execute();
    });
    FTableActions.push_back(a);
    return a;
}

void TFUserSel::BuildMetoda(QWidget* parent) {
    BtnMetoda = new QToolButton(parent);
    BtnMetoda->setObjectName("BtnMetoda");
    BtnMetoda->setPopupMode(QToolButton::MenuButtonPopup);
    auto* menu = new QMenu(BtnMetoda);
    // These items have two handlers, called in the order of connection: the one from TableAction
    // runs the command, then this one makes it the button's current method.
    for (TCmd c : {TCmd::fnSelRect, TCmd::fnSelFence, TCmd::fnSelFenEx})
        connect(TableAction(*menu, c), &QAction::triggered, this, [this, c] { SetMetoda(c); });
    BtnMetoda->setMenu(menu);
    // The button keeps its own state: a disabled command as its current one leaves the menu reachable.
    connect(BtnMetoda, &QToolButton::clicked, this, [this] {
        if (FMetoda && FMetoda->isEnabled())
            FMetoda->trigger();
    });
    // Only now, as SetMetoda looks for the command among the actions of the button's menu, which
    // must already be attached.
    SetMetoda(TCmd::fnSelRect);
    EnableTableActions();
}

void TFUserSel::SetMetoda(TCmd c) {
    for (QAction* a : BtnMetoda->menu()->actions())
        if (a->data().toInt() == int(CmdNo(c))) {
            FMetoda = a;
            BtnMetoda->setText(a->text());
            BtnMetoda->setToolTip(a->toolTip());
        }
}

// A command is offered when it is in the table, built and enabled. Without a table everything is
// switched off.
void TFUserSel::EnableTableActions() {
    TFCmdLst* table = CmdLstPtr();
    for (QAction* a : FTableActions) {
        const TCmdAction* cmd = table ? table->Fn(uint16_t(a->data().toInt())) : nullptr;
        a->setEnabled(cmd && cmd->Built() && cmd->Enabled());
    }
}

void TFUserSel::NoteListPoints() {
    TGdsPoly* own = ExtGds();
    CbVybBody->setVisible(own != nullptr);
    CbVybBody->setEnabled(own && own->SezObj() && own->SezObj()->SelCount() > 0);
    // A disabled box must not stay checked: VyberVse reads the check alone and would keep
    // filtering by points that are no longer selected.
    if (!CbVybBody->isEnabled())
        CbVybBody->setChecked(false);
}

int TFUserSel::Page() const {
    return Pages->currentIndex();
}

void TFUserSel::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // The broker is taken over at the first show that finds a main window and is kept from then
    // on.
    if (TMainPom* pom = MainPomPtr(); !Bro && pom)
        Bro = pom->GDB.get();
    if (!Bro) {
        MessageBus().Post(FReceiver, GDM_CLOSELATER);
        return;
    }
    if (Disp().BlizkeGlob)
        Disp().BlizkeGlob->Clear();
    NoteFence();
    CbJeden->setChecked(true);
    FillSources();
    Pages->setCurrentIndex(pgZdroje);
    if (ExtGds()) {
        // With a given drawing there is no source to choose. The page is set to the own conditions
        // first, so that Pokracuj steps from there to the last page and fills the selection
        // definitions on the way.
        Pages->setCurrentIndex(pgPodmOwn);
        Pokracuj();
    }
}

void TFUserSel::hideEvent(QHideEvent* e) {
    WriteWindowPlacement(*this, UserSelStorage);
    if (Disp().BlizkeGlob)
        Disp().BlizkeGlob->Clear();
    // While the program ends the main window may be gone, and then there is nobody to tell.
    if (MainPomPtr()) {
        MessageBus().Send(MessageBus().MainWindow(), GDM_ENDCMD, 1, int32_t(CmdUserSel));
        if (FExtGds)
            MessageBus().Send(MessageBus().MainWindow(), GDM_ENDCMD, 1, int32_t(CmdVybObj));
    }
    // Cleared after the messages above, which depend on it. The next show therefore offers all the
    // sources again unless SetExtGds is called first.
    FExtGds = 0;
    FillFeatures();
    QWidget::hideEvent(e);
}

void TFUserSel::FillSources() {
    LbZdroje->clear();
    FSources.clear();
    // Built up from the kinds of all listed sources here; RecountTypHl later narrows it to the
    // checked ones.
    FTypHl = 0;
    auto add = [this](TGDSource* g, int32_t kind) {
        auto* it = new QListWidgetItem(SourceLine(*g), LbZdroje);
        it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
        it->setCheckState(Qt::Unchecked);
        FSources.push_back(g->GdsHandle());
        FTypHl |= kind;
    };
    if (TGdsPoly* own = ExtGds()) {
        add(own, hlOwn);
    } else if (Bro) {
        for (TGDSource* g : Bro->GDS_L)
            if (const int32_t kind = SourceKind(g->SourceType()))
                add(g, kind);
    }
    // A single source leaves nothing to choose, so it is checked at once.
    if (LbZdroje->count() == 1)
        LbZdroje->item(0)->setCheckState(Qt::Checked);
    // Without a drawing there is no feature tree: levels and types are taken.
    const bool own = ExtGds() != nullptr;
    CbVlast->setEnabled(own);
    if (!own) {
        CbVlast->setChecked(false);
        CbVrstvy->setChecked(true);
        CbTyp->setChecked(true);
    }
    NoteListPoints();
}

void TFUserSel::RecountTypHl() {
    FTypHl = 0;
    for (int i = 0; i < LbZdroje->count(); ++i)
        if (const TGDSource* g = Source(i); g && LbZdroje->item(i)->checkState() == Qt::Checked) {
            const int32_t kind = SourceKind(g->SourceType());
            // A source for which SourceKind gives 0 counts as an own drawing, because SetExtGds
            // can put a drawing into the list whatever its type says.
            FTypHl |= kind == hlDgn || kind == hlShp ? kind : hlOwn;
        }
}

void TFUserSel::Pokracuj() {
    // With feature selection off and no type checked, every type is taken.
    if (!CbVlast->isChecked() && !AnyChecked(*LbTyp))
        CheckAll(*LbTyp);
    switch (Page()) {
    case pgZdroje:
        RecountTypHl();
        // Pages without a matching source are skipped. DGN and own drawings together pass through
        // both condition pages, while shapefiles alone go straight to the last one. With nothing
        // checked FTypHl is 0 and the page stays.
        if (FTypHl & hlDgn)
            Pages->setCurrentIndex(pgPodmDgn);
        else if (FTypHl & hlOwn)
            Pages->setCurrentIndex(pgPodmOwn);
        else if (FTypHl)
            Pages->setCurrentIndex(pgCoHledat);
        break;
    case pgPodmDgn:
        Pages->setCurrentIndex(FTypHl & hlOwn ? pgPodmOwn : pgCoHledat);
        break;
    case pgPodmOwn:
        Pages->setCurrentIndex(pgCoHledat);
        break;
    default:
        break;
    }
    if (Page() == pgCoHledat) {
        Refresh();
        // The definitions are written on entering the last page. Conditions changed afterwards
        // take effect when the user goes back and comes forward again.
        if (SharedDefD() && SharedDefM())
            FillSelDef(*SharedDefD(), *SharedDefM());
    }
    BtnDalsi->setEnabled(Page() != pgCoHledat);
}

void TFUserSel::Zpet() {
    switch (Page()) {
    case pgCoHledat:
        // The way back mirrors Pokracuj by the same FTypHl: after own drawings alone it leads to
        // their conditions and then to the sources, leaving out the DGN page.
        Pages->setCurrentIndex(FTypHl & hlOwn ? pgPodmOwn : FTypHl & hlDgn ? pgPodmDgn : pgZdroje);
        break;
    case pgPodmOwn:
        Pages->setCurrentIndex(FTypHl & hlDgn ? pgPodmDgn : pgZdroje);
        break;
    case pgPodmDgn:
        Pages->setCurrentIndex(pgZdroje);
        break;
    default:
        break;
    }
    BtnDalsi->setEnabled(true);
}

void TFUserSel::FillSelDef(TSelDefParam& defD, TSelDefParam& defM) const {
    // Both definitions start empty, so a condition unchecked since the last time leaves no bit
    // behind.
    defD.Clear();
    if (CbDgnTyp->isChecked()) {
        defD.SelStat |= ssTypes;
        defD.TypD = CheckedTypes(*LbDgnTyp, DgnTypes);
    }
    if (CbDgnVlast->isChecked()) {
        defD.SelStat |= ssSymbology;
        // Each property has its own bit that says whether it is compared. Symb below gets all
        // three values regardless, so an unchecked one is told apart by its missing bit alone.
        for (auto [box, bit] : {std::pair{CbBarva, ssColour}, {CbStyl, ssStyle}, {CbSila, ssWeight}})
            if (box->isChecked())
                defD.SelStat |= bit;
        // Colour takes the upper eight bits, weight the next five and style the lowest three:
        // colour 5, weight 3 and style 2 give 1280 + 24 + 2 = 1306.
        defD.Symb = uint16_t(SeBarva->value() * 256 + SeSila->value() * 8 + SeStyl->value());
    }
    if (CbDgnVrstvy->isChecked()) {
        defD.SelStat |= ssLevels;
        defD.LvlD = GridDgnLvl->Levels();
    }
    defM.Clear();
    // The drawing's walk takes the listed types even when they do not filter.
    defM.TypM = CheckedTypes(*LbTyp, OwnTypes);
    if (CbTyp->isChecked())
        defM.SelStat |= ssTypes;
    if (CbVrstvy->isChecked()) {
        defM.SelStat |= ssLevels;
        defM.LvlM = GridLvl->Levels();
    }
    if (CbVlast->isChecked()) {
        defM.SelStat |= ssFeatures;
        defM.SEBits = CheckedFeatures(*TvFea);
    }
    defM.VfkElem = RgVfk->checkedId();
    defM.TypVyber = CbTypVyber->currentIndex();
}

void TFUserSel::NoteFence() {
    // OknoTyp is 0 without a fence. With one it keeps the 1 or 2 set by HandleMessage and becomes
    // 1 only when it was still 0, as when the window opens with a fence already drawn.
    const bool fence = Fence() != nullptr;
    if (!fence)
        OknoTyp = 0;
    else if (OknoTyp == 0)
        OknoTyp = 1;
    CbOhrada->setEnabled(fence);
    CbOhrada->setChecked(fence);
    // Called directly as well, because setChecked sends toggled just on a change. At a first show
    // without a fence the box is already unchecked, and the button would stay without a label.
    RelabelVyber();
}

void TFUserSel::RelabelVyber() {
    const bool fence = CbOhrada->isEnabled() && CbOhrada->isChecked();
    BtnVyber->setText(QString::fromUtf8(fence ? "Vše v ohradě" : "Vše ve výkrese"));
    BtnVyber->setToolTip(QString::fromUtf8(fence ? "Vyber vše v ohradě" : "Vyber vše ve výkrese"));
}

void TFUserSel::Refresh() {
    // The title counts the selection known to the broker, while the functions button below follows
    // the given drawing alone.
    const int32_t n = Bro ? Bro->CountSelection() : 0;
    setWindowTitle(QString::fromStdString(UserSelCaption(n)));
    EnableTableActions();
    TGdsPoly* own = ExtGds();
    BtnFunkce->setVisible(own != nullptr);
    BtnFunkce->setEnabled(own && own->CountSelection() > 0);
    ActProchazet->setEnabled(BtnFunkce->isEnabled());
}

void TFUserSel::BuildFunkce() {
    auto* menu = new QMenu(BtnFunkce);
    // Wraps a function so that the drawing is looked up at the click, not when the menu is built;
    // the menu is made once, but the drawing changes.
    auto item = [this](QMenu* m, const char* text, std::function<void(TGdsPoly&)> fn) {
        return m->addAction(QString::fromUtf8(text), this, [this, fn = std::move(fn)] { NaVykrese(fn); });
    };
    ActProchazet = menu->addAction(QString::fromUtf8("Procházet vybrané"), this, [this] { ProchazetVybrane(); });
    item(menu, "Zrušit vybrané", [](TGdsPoly& g) { g.DeleteSelection(); });
    item(menu, "Zpět zruš v NVF", [](TGdsPoly& g) { g.UnDeleteVfkSelection(); });
    QMenu* naCare = menu->addMenu(QString::fromUtf8("Vložit značku na čáře"));
    item(naCare, "Slučku", [](TGdsPoly& g) { RedrawIfAdded(g.NaVybraneVlozZns("2.18")); });
    item(naCare, "Zrušku", [](TGdsPoly& g) { RedrawIfAdded(g.NaVybraneVlozZns("Zrušeno")); });
    MnKultury = menu->addMenu(QString::fromUtf8("Vložit značku druhu pozemku"));
    // Refilled at each opening, so the items belong to the catalogue of the current drawing.
    connect(MnKultury, &QMenu::aboutToShow, this, [this] { FillKultury(); });
    item(menu, "Vložit oměrky", [](TGdsPoly& g) { VlozitOmerky(g); });
    QMenu* exp = menu->addMenu(QString::fromUtf8("Export"));
    exp->addAction(QString::fromUtf8("Parcelní čísla do CSV"), this, [this] { ExportCsv(true); });
    exp->addAction(QString::fromUtf8("Texty do CSV"), this, [this] { ExportCsv(false); });
    TableAction(*exp, TCmd::fnExportLyx);
    BtnFunkce->setMenu(menu);
}

void TFUserSel::FillKultury() {
    MnKultury->clear();
    TGdsPoly* own = ExtGds();
    if (!own || !own->Repos() || !own->Repos()->LFeaM)
        return;
    const TFeaNames kultury = ZbFeaPages(*own->Repos()->LFeaM)[0];
    // The outer handler copies the name, since this list ends with the function while the menu
    // items stay. The inner one may refer to it, because NaVykrese calls it before returning.
    for (const auto& [name, idf] : kultury)
        MnKultury->addAction(QString::fromStdString(name), this, [this, name] {
            NaVykrese([&name](TGdsPoly& g) { RedrawIfAdded(g.NaVybraneCentrZnKult(name)); });
        });
}

void TFUserSel::NaVykrese(const std::function<void(TGdsPoly&)>& fn) {
    TGdsPoly* own = ExtGds();
    if (!own)
        return;
    {
        // The questions and dialogs of the function run the loop: the drawing stays until they are done.
        TPassHold<TGDSource> hold(*own);
        fn(*own);
    }
    // The hold has ended with the block above. The window may have been hidden meanwhile by a
    // dialog of the function, and then there is no caption to renew.
    if (isVisible())
        Refresh();
}

void TFUserSel::ProchazetVybrane() {
    TGdsPoly* own = ExtGds();
    auto* list = own ? ShellWindows().Get<TFLstLyxEl>(TWinClass::TFLstLyxEl) : nullptr;
    if (!list)
        return;
    // The list gets the drawing before hide, because hideEvent forgets it. The message is posted,
    // so it is handled after this window has finished hiding.
    list->SetGDS(own);
    if (list->VybraneElementy() > 0) {
        hide();
        MessageBus().Post(list->Receiver(), GDM_SHOWELEMLIST);
    }
}

void TFUserSel::ExportCsv(bool parcels) {
    if (!ExtGds())
        return;
    TFileDialogSpec spec;
    spec.Title = parcels ? "Seznam parcelních čísel" : "Seznam textů";
    spec.Filter = "*.CSV (*.CSV *.csv)";
    spec.DefaultExt = "CSV";
    const std::optional<std::string> name = ShellDialogs().SaveFileName(spec);
    if (!name)
        return;
    TGdsPoly* own = ExtGds(); // the dialog let the drawing go, or the window hide
    if (!own)
        return;
    int32_t count = 0;
    const std::string lines = parcels ? ParcelsCsv(*own, count) : TextsCsv(*own, count);
    // When nothing qualifies no file is written, and an existing one of that name stays as it was;
    // the status line then reports 0. If writing throws, the reason is shown and the status line
    // is left alone.
    try {
        if (count > 0)
            platform::WriteFileAtomic(*name, Utf8ToAnsi(lines));
    } catch (const std::exception& e) {
        ShellDialogs().ShowMessage(e.what());
        return;
    }
    if (TMainPom* pom = MainPomPtr())
        pom->TmpStatus(platform::Format(parcels ? "Zapsáno %d centoidů" : "Zapsáno %d textů", {count}));
}

TGDSource* TFUserSel::CheckedSource(const TGDSource* source) const {
    // The argument is only compared with the listed sources and not used itself. Null matches no
    // line, since a line without a source is passed over.
    for (int i = 0; i < LbZdroje->count(); ++i)
        if (TGDSource* g = Source(i); g && g == source && LbZdroje->item(i)->checkState() == Qt::Checked)
            return g;
    return nullptr;
}

void TFUserSel::VyberVse() {
    // While this box is off VybObj takes no picks; it is switched on again at the end.
    CbJeden->setChecked(false);
    // The pointer is taken before the box is unchecked below, so this run still uses the fence
    // while the next click takes the whole drawing, unless the box is checked again.
    TGdsComplexElem* fence = CbOhrada->isEnabled() && CbOhrada->isChecked() ? Fence() : nullptr;
    for (TSelDefParam* d : {SharedDefD(), SharedDefM()}) {
        if (!d)
            continue;
        // The definitions outlast this call, so each bit is either set or cleared here; one left
        // from the previous run would change this one. ssAll is set exactly when no fence limits
        // the selection.
        d->SelStat = CbVybBody->isChecked() ? d->SelStat | ssListPoints : d->SelStat & ~ssListPoints;
        d->SelStat = fence ? d->SelStat & ~ssAll : d->SelStat | ssAll;
    }
    if (fence)
        CbOhrada->setChecked(false);
    // Limits the index to the three real modes, as the fourth line is the clearing command.
    const auto mode = TSelectType(std::min(CbRezim->currentIndex(), 2));
    // In the loop the select call stands before the "or", so it runs for each checked source. The
    // other way round, the first success would skip the remaining ones.
    bool changed = false;
    for (int i = 0; i < LbZdroje->count(); ++i)
        if (TGDSource* g = Source(i); g && LbZdroje->item(i)->checkState() == Qt::Checked)
            changed = g->FenceSelectObject(fence, mode) || changed;
    if (changed) {
        MessageBus().Send(MessageBus().MainWindow(), GDM_REDRAWALL);
        Refresh();
    }
    CbJeden->setChecked(true);
    BtnZpet->setFocus();
}

void TFUserSel::VybObj(const TEventRec& e) {
    TBlizkeGds* found = Disp().BlizkeGlob.get();
    if (e.ev != GDM_MOUSEDOWN || Page() != pgCoHledat || !CbJeden->isChecked() || !found || found->nBlizObj <= 0)
        return;
    // A copy, because the list of found objects is cleared below. The clearing also happens when
    // the object's source is not checked, so the same find is not used again.
    const TObjSelect o = found->BlizkeObj[0].o;
    if (TGDSource* g = CheckedSource(GdsFromHandle(o.Source))) {
        if (g->SelectObject(o, TSelectType(std::min(CbRezim->currentIndex(), 2))))
            Refresh();
    }
    found->Clear();
}

void TFUserSel::BtnNextClick() {
    // Browsing the selection comes with the element list functions; the caption follows the count.
    Refresh();
}

void TFUserSel::HandleMessage(platform::TMessage& m) {
    switch (m.Msg) {
    case GDM_FENCESET:
        // Set before NoteFence, which leaves it alone while a fence exists and puts it back to 0
        // when there is none.
        OknoTyp = 2;
        NoteFence();
        break;
    case GDM_FENCECHANGED:
        OknoTyp = Fence() ? 1 : 0;
        NoteFence();
        break;
    case GDM_SEZSELCOUNT:
        NoteListPoints();
        break;
    case GDM_SELECTIONDONE:
    case GDM_CAPTIONREFRESH:
        // A hidden window skips this; the caption is renewed when the last page is reached.
        if (isVisible())
            Refresh();
        break;
    case GDM_CLOSELATER:
        hide();
        break;
    default:
        break;
    }
}

std::string ParcelsCsv(TGdsPoly& g, int32_t& count) {
    std::string out;
    count = 0;
    THlParCisRec_2 rec;
    void* elem = &rec;
    for (bool ok = g.FirstSelectCentr(elem); ok; ok = g.NextSelectCentr(elem)) {
        // Parcels with an unset number or one held as text have no numeric parts to write, so they
        // are neither written nor counted.
        const TParCisVFKA& v = rec.ciV;
        if (v.Cflag4 == ParcUnset || (v.Cflag4 & cf_Text))
            continue;
        // The last four fields stay empty for 0, but their separators remain, so the columns do
        // not shift: 600001, 2, 145 with only DIL = 1 gives "600001;2;145;;1;;".
        out += platform::Format("%d;%d;%d;%s;%s;%s;%s", {v.KU, int32_t(v.SK12), v.PC, NumOr0(v.POD),
                                                          NumOr0(v.DIL), NumOr0(v.ZDP), NumOr0(v.KU_P)});
        out += "\r\n";
        ++count;
    }
    return out;
}

std::string TextsCsv(TGdsPoly& g, int32_t& count) {
    std::string out;
    count = 0;
    if (!g.Repos())
        return out;
    TAbstractRepos& r = *g.Repos();
    // The walk goes through the whole drawing by type, without limits of area or level; the
    // selection is tested on each element in the loop.
    r.StartObjInKatTyp(NoLimits(), true, r.wSt, ElemTypes({17, 33, 119, 122, 125}), Levels1To127());
    while (r.NextObjektRO(r.wSt)) {
        const TElemObj& el = *r.wSt.ActObj;
        // Selected but hidden elements are left out as well.
        if (!(el.ElIdx.eStat & esSelectedBit) || (el.eh().EFlag & efHidden))
            continue;
        std::string text;
        TDPoint p = el.XYD();
        double angle = 0;
        switch (el.TypEl()) {
        case 17:
            text = el.ElTxt();
            angle = el.Rotat() * StupneZRad;
            break;
        case 33: { // a check measurement: its value where it is lettered
            // Within the switch, continue goes on with the next element of the walk, so such a
            // dimension leaves no line and is not counted.
            if (el.DimHdr().ktyp != 1)
                continue;
            TDimElemHdrM m;
            el.DimToMem(m, r.FTxMerKoef, 1);
            TDimTextPos pos;
            if (!el.DimTextPos(m, 1, pos))
                continue;
            text = el.GetDimTxt(1);
            p = pos.P;
            break;
        }
        case 122:
            text = el.CentrToListStr();
            // The position of the centroid's text, in place of the element's own point taken
            // above.
            p = el.XYCTxD();
            break;
        default: // point-number and height labels
            text = el.LabelText();
            break;
        }
        // Blank texts are dropped, but the others are written with their spaces, since the trimmed
        // copy serves for this test alone.
        if (Trimmed(text).empty())
            continue;
        // Y comes before X, and the line ends with a separator: type 17 at Y 1050.5, X 740.25 with
        // angle 0 and the text Les gives "17;1050.50;740.25;0.0000;Les;". The angle stays 0 for
        // all types but 17.
        out += platform::Format("%d;%s;%s;", {int32_t(el.TypEl()),
                                              platform::Format("%0.2f;%0.2f;%0.4f", {p.Y, p.X, angle}),
                                              CsvField(text)});
        out += "\r\n";
        ++count;
    }
    return out;
}

void BindUserSelWindow() {
    // Hands over just the way to make the window; nothing is created by this call itself.
    ShellWindows().Register(TWinClass::TFUserSel, [] { return std::make_unique<TFUserSel>(); });
}

} // namespace tarvo
