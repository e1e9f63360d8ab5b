/*
 * Places parcel-number texts in a drawing and keeps a list of the numbers in its cadastral
 * database. TLpisPC holds the rows and number rules without widgets, and TFLpisPC shows them and
 * takes the drawing's events. Loading reads the database, then walks the drawing's labels and
 * stores an element index in the row of each number found, so a row with ind -1 is unused. In
 * VlozParCis a first click starts a text and a second stores it, marks its row and posts the next
 * number to the field; aC.Stat tells the two apart. While JedePlocha is above 0, events go to area
 * measuring instead.
 */
#include "tools/LpisPC.h"

#include "cadastre/area/PomPloska.h"
#include "display/DGBroker.h"
#include "display/DgContext.h" // Disp
#include "foundation/DSysUtil_Files.h" // IniFileName
#include "foundation/DSysUtil_Forms.h" // ReadFormPlacement, WriteFormPlacement
#include "foundation/DSysUtil_Parcels.h" // CentrIndexToStrSt
#include "foundation/qt/QtForms.h"     // TQtPlacementTarget
#include "platform/Db.h"
#include "platform/Format.h"
#include "platform/IniFile.h"
#include "platform/Messages.h"
#include "shell/DMainPom.h"
#include "shell/ShellMessages.h" // GDM_NAJEZD
#include "store/DWorkObj.h"
#include "store/DWorkObj_ActFeat.h"
#include "store/DWorkObj_Areal.h" // PloA
#include "store/DWorkObj_CentrIdx.h"
#include "store/DWorkObj_Repos.h"
#include "store/FeatQyd.h"
#include "tools/VlozLine_Tool.h" // LeftPress
#include "workdrawing/DWorkGds.h"
#include "workdrawing/DWorkGds_DbLink.h" // TCadastralLink
#include "workdrawing/DWorkGds_Msg.h"    // GDM_ENDCMD
#include "workdrawing/DWorkGds_ParamValue.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <tuple>

namespace tarvo {

using platform::MessageBus;

namespace {

// Both messages are posted to this window's own receiver, so the search and the change of the
// field run from HandleMessage and not inside the widget signal or drawing event that asked for
// them.
constexpr uint32_t GDM_LPISSEARCH = 3025; // the number search of the list
constexpr uint32_t GDM_LPISDALSI = 3026;  // the next number into the field
constexpr const char* LpisStorage = "TestKn1\\FLpisPC";
const QColor LpisUsedColour(192, 220, 192); // 12639424

bool LpisEnglish() {
    return Disp().ShellSettings.English;
}

void LpisPrompt(const char* cz, const char* en) {
    MainPom().PisStatus(LpisEnglish() ? en : cz);
}

bool LpisDigit(char c) {
    return c >= '0' && c <= '9';
}

// Tuples compare from left to right, which is the order the query sorts by: (2, 15, 0) < (2, 15,
// 3) < (2, 16, 0). Changing the fields here without the ORDER BY would break NearestBefore.
auto LpisKey(const TLpisRow& r) {
    return std::make_tuple(r.parskup, r.parcis, r.parpod);
}

} // namespace

// The rules and the list

bool TLpisPC::KeyAllowed(const std::string& text, int32_t caret, char key) {
    // The text and caret are those before the key takes effect, so the tests judge where the
    // character would land.
    const size_t slash = text.find('/');
    // A slash needs something before it and may occur once: it is refused at caret 0 and in a text
    // such as "12/3".
    if (key == '/' && (caret == 0 || slash != std::string::npos))
        return false;
    if (key != '\b' && key != '/' && !LpisDigit(key))
        return false;
    // h is the length of the part before the slash, or of the whole text without one. In "12345"
    // with the caret at 5, h is 5, so '6' is refused and '/' passes: the root takes five digits at
    // most.
    const int32_t h = int32_t(slash == std::string::npos ? text.size() : slash);
    if (h == 5 && caret < 5)
        return false;
    if (h == 5 && caret == 5 && key != '/')
        return false;
    // "12/345" gives s = 6 - 2 - 1 = 3 with h = 2. A digit at caret 6 is refused because the part
    // after the slash is full, while one at caret 1 still goes into the root.
    const size_t s = slash == std::string::npos ? 0 : text.size() - slash - 1;
    return !(s == 3 && caret > h);
}

// "123/4" gives 123 and 4, "123" gives 123 and 0. atoi stops at the first character that is no
// digit and returns 0 for an empty part, so a text without a number becomes 0 and 0 instead of an
// error.
void TLpisPC::Split(const std::string& text, int32_t& pc, int32_t& pod) {
    const size_t slash = text.find('/');
    pc = std::atoi(text.substr(0, slash).c_str());
    pod = slash == std::string::npos ? 0 : std::atoi(text.substr(slash + 1).c_str());
}

std::string TLpisPC::Dalsi(const std::string& stored) {
    // A number with a subdivision counts on in the subdivision, one without it in the root: "15/3"
    // gives "15/4" and "15" gives "16". The subdivision has three digits, so "15/999" reaches
    // 1000, drops it and gives "16".
    int32_t pc = 0, pod = 0;
    Split(stored, pc, pod);
    if (pod != 0) {
        if (++pod == 1000) {
            pod = 0;
            ++pc;
        }
    } else {
        ++pc;
    }
    return pod != 0 ? std::to_string(pc) + "/" + std::to_string(pod) : std::to_string(pc);
}

bool TLpisPC::NactiSeznam(platform::TDbConnection& db) {
    // The old rows go before the table is looked for, so a false return leaves an empty list with
    // no current row.
    Rows.clear();
    Cur = BookmarkLV = -1;
    if (!db.TableExists("PAR"))
        return false;
    // TEL is optional: without it the sheet number of each row is 0. The left join keeps parcels
    // that have no matching TEL row.
    const bool tel = db.TableExists("TEL");
    // Parts of one parcel are joined into a row: two parts of 120 and 80 with the same kind and
    // map give one row with the area 200. Parts that differ in kind or map stay separate rows with
    // the same number. Callers rely on the sort by group, root and subdivision.
    platform::TDbStatement q = db.Prepare(
        std::string("SELECT p.DRUH_CISLOVANI_PAR, p.KMENOVE_CISLO_PAR, IFNULL(p.PODDELENI_CISLA_PAR, 0), "
                    "COUNT(p.DIL_PARCELY), SUM(p.VYMERA_PARCELY), IFNULL(p.DRUPOZ_KOD, 0), IFNULL(p.MAPLIS_KOD, ''), ") +
        (tel ? "MAX(t.CISLO_TEL) FROM PAR p LEFT JOIN TEL t ON t.ID = p.TEL_ID " : "0 FROM PAR p ") +
        "GROUP BY 1, 2, 3, 6, 7 ORDER BY 1, 2, 3");
    while (q.Step()) {
        TLpisRow r;
        r.parskup = int32_t(q.ColumnInt64(0));
        r.parcis = q.ColumnDouble(1);
        r.parpod = int32_t(q.ColumnInt64(2));
        r.pocet_dilu = int32_t(q.ColumnInt64(3));
        r.vymera = q.ColumnDouble(4);
        r.druhpoz = int32_t(q.ColumnInt64(5));
        r.mapa = q.ColumnText(6).substr(0, 50);
        r.LVCIS = int32_t(q.ColumnInt64(7));
        Rows.push_back(std::move(r));
    }
    const std::vector<int32_t> shown = ShownRows();
    Cur = shown.empty() ? -1 : shown.front();
    return true;
}

// The two views differ in kind: with the filter on, the rows of one sheet show whether used or
// not; with it off, the unused rows of the sheets show together.
bool TLpisPC::Shown(const TLpisRow& r) const {
    return FiltrLV ? r.LVCIS == FiltrSheet : r.ind == -1;
}

// The result holds indexes into Rows in ascending order, so it keeps the query's sort, and the
// position in it is the row number in the grid.
std::vector<int32_t> TLpisPC::ShownRows() const {
    std::vector<int32_t> v;
    for (size_t i = 0; i < Rows.size(); ++i)
        if (Shown(Rows[i]))
            v.push_back(int32_t(i));
    return v;
}

// Gives the last shown row whose key is not above the wanted one, and can stop at the first
// greater key because the rows are sorted. With 10, 12 and 15 in one group, 13 finds 12. Below the
// first shown row the result is -1, and a row of a lower group can also be the answer.
int32_t TLpisPC::NearestBefore(int32_t sk, double pc, int32_t pod) const {
    const auto key = std::make_tuple(sk, pc, pod);
    int32_t found = -1;
    for (const int32_t i : ShownRows()) {
        if (LpisKey(Rows[size_t(i)]) > key)
            break;
        found = i;
    }
    return found;
}

// Unlike NearestBefore, this wants an exact match and looks through hidden rows too, since a label
// may name a number already used. Of rows with the same number, the first is returned.
int32_t TLpisPC::Find(int32_t sk, int32_t pc, int32_t pod) const {
    for (size_t i = 0; i < Rows.size(); ++i)
        if (LpisKey(Rows[i]) == std::make_tuple(sk, double(pc), pod))
            return int32_t(i);
    return -1;
}

void TLpisPC::SetFiltrLV(bool on) {
    if (on) {
        // The current row is remembered and its sheet read before FiltrLV turns true, because
        // ShownRows must still answer for the old view here. Turning the filter off returns to the
        // remembered row.
        BookmarkLV = Cur;
        const bool any = !ShownRows().empty() && Cur >= 0;
        FiltrSheet = any ? Rows[size_t(Cur)].LVCIS : -123548;
        FiltrLV = true;
    } else {
        FiltrLV = false;
        Cur = BookmarkLV;
        BookmarkLV = -1;
    }
    // The current row may be hidden in the new view, for example when its number was used while
    // the filter was on; the first shown row then takes its place.
    if (Cur >= 0 && !Shown(Rows[size_t(Cur)])) {
        const std::vector<int32_t> shown = ShownRows();
        Cur = shown.empty() ? -1 : shown.front();
    }
}

std::string TLpisPC::FiltrText() const {
    return FiltrLV ? "LVCIS=" + std::to_string(FiltrSheet) : "ind=-1";
}

std::vector<int32_t> TLpisPC::Skupiny() const {
    std::vector<int32_t> v;
    for (const TLpisRow& r : Rows)
        if (std::find(v.begin(), v.end(), r.parskup) == v.end())
            v.push_back(r.parskup);
    std::sort(v.begin(), v.end());
    return v;
}

// The window

TFLpisPC::TFLpisPC() {
    setObjectName("FLpisPC");
    setWindowTitle("Lpis Parcel num");
    FReceiver = MessageBus().Register([this](platform::TMessage& m) { HandleMessage(m); });
    BuildControls();
    // These texts overwrite the Czech ones set by BuildControls, so the block has to follow it.
    // CaptionPrefix and CountFormat are read later, when a drawing is bound and the rows are
    // counted.
    if (LpisEnglish()) {
        CaptionPrefix = "PN used DB=";
        CountFormat = "Unused Parcel Numbers (%d)";
        LabNeniDB->setText("   Parcel numbers\r   out of database.\rx ... duplicate entry");
        DBGrid1->setHorizontalHeaderLabels({"PN system", "PN (root)", "PN (sap)", "", "Area", "PS", "", "", "PO number"});
        BtnArea->setText("Area");
        BtnArea->setToolTip("Measure area");
        DBTxMapa->setToolTip("Maps number");
    }
    if (const std::string ini = IniFileName(); !ini.empty()) {
        const platform::TMemIniFile f(ini);
        TQtPlacementTarget target(this);
        ReadFormPlacement(target, f, LpisStorage, {fpLocation});
    }
}

TFLpisPC::~TFLpisPC() {
    // After this no message reaches the window. The children are deleted by the Qt base class when
    // Lpis is already gone, and the blocked signals keep the grid's handler from reading it.
    MessageBus().Unregister(FReceiver);
    for (QObject* c : findChildren<QObject*>())
        c->blockSignals(true);
}

void TFLpisPC::BuildControls() {
    auto* layout = new QGridLayout(this);
    auto* top = new QHBoxLayout;
    Label1 = new QLabel(this);
    CbxZE = new QComboBox(this);
    edParc = new QSpinBox(this);
    edParc->setRange(0, 999999999);
    top->addWidget(Label1);
    top->addWidget(CbxZE);
    top->addWidget(edParc);
    layout->addLayout(top, 0, 0);
    DBGrid1 = new QTableWidget(0, 9, this);
    DBGrid1->setHorizontalHeaderLabels({"Skup", "Číslo", "Podl", "", "Výměra", "Kult", "", "", "LV"});
    DBGrid1->verticalHeader()->hide();
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    const std::pair<int, int> widths[] = {{0, 21}, {1, 37}, {2, 25}, {4, 40}, {5, 25}, {8, 35}};
    for (const auto& [col, w] : widths)
        DBGrid1->setColumnWidth(col, w + 16);
    // Seznam fills these columns too, with the part count, the map and the element index; they are
    // kept out of sight.
    for (const int hidden : {3, 6, 7})
        DBGrid1->setColumnHidden(hidden, true);
    DBGrid1->setMinimumSize(260, 220);
    layout->addWidget(DBGrid1, 1, 0);
    auto* right = new QVBoxLayout;
    LabNeniDB = new QLabel("   Parcelní čísla \r\n   nenalezené v databázi.\r\nx ... duplicitní čísla", this);
    ListBox2 = new QListWidget(this);
    Button2 = new QPushButton("Filtr podle LV", this);
    Obnovit = new QPushButton("Obnovit", this);
    right->addWidget(LabNeniDB);
    right->addWidget(ListBox2);
    right->addWidget(Button2);
    right->addWidget(Obnovit);
    layout->addLayout(right, 0, 1, 2, 1);
    auto* bottom = new QHBoxLayout;
    edParCis = new QLineEdit(this);
    edParCis->setMaxLength(9);
    BtnArea = new QToolButton(this);
    BtnArea->setText("Plochy");
    BtnArea->setToolTip("Měření ploch ");
    BtnArea->setCheckable(true);
    LabArea = new QLabel(this);
    DBText1 = new QLabel(this);
    auto* labMap = new QLabel("Map:", this);
    DBTxMapa = new QLabel(this);
    DBTxMapa->setToolTip("Mapový list");
    ComboBox1 = new QComboBox(this);
    ComboBox1->setMaxVisibleItems(4);
    bottom->addWidget(edParCis);
    bottom->addWidget(BtnArea);
    bottom->addWidget(LabArea);
    bottom->addWidget(DBText1);
    bottom->addWidget(labMap);
    bottom->addWidget(DBTxMapa);
    bottom->addWidget(ComboBox1);
    layout->addLayout(bottom, 2, 0, 1, 2);
    auto* toolbar = new QHBoxLayout;
    for (int i = 1; i <= 9; ++i) {
        auto* b = new QToolButton(this);
        b->setText(QString("PC%1").arg(i));
        // The actions of "PC1" to "PC9" post 1263 with their tag, which nothing handles.
        connect(b, &QToolButton::clicked, this,
                [] { MessageBus().Post(MessageBus().MainWindow(), 1263, -1); });
        toolbar->addWidget(b);
    }
    layout->addLayout(toolbar, 3, 0, 1, 2);

    edParCis->installEventFilter(this);
    edParc->installEventFilter(this);
    // textChanged also fires when the program sets the text, so the next number put in by
    // HandleMessage moves the list just as typing does.
    connect(edParCis, &QLineEdit::textChanged, this, [this] { CisloZmeneno(); });
    connect(BtnArea, &QToolButton::toggled, this, [this](bool down) { BtnAreaClick(down); });
    connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    connect(Obnovit, &QPushButton::clicked, this, [this] { NactiSeznam(); });
    // A change of group starts the search from 1. setValue does not emit editingFinished, so the
    // search has to be posted here.
    connect(CbxZE, &QComboBox::currentIndexChanged, this, [this] {
        edParc->setValue(1);
        MessageBus().Post(FReceiver, GDM_LPISSEARCH);
    });
    // This covers leaving the field; Enter is taken by eventFilter, which posts the search itself.
    connect(edParc, &QSpinBox::editingFinished, this, [this] { MessageBus().Post(FReceiver, GDM_LPISSEARCH); });
    connect(DBGrid1, &QTableWidget::currentCellChanged, this, [this](int row, int, int, int) {
        // Grid rows count shown rows only, so the row is turned into an index of Rows: when
        // Rows[1] is hidden, grid row 1 stands for Rows[2].
        const std::vector<int32_t> shown = Lpis.ShownRows();
        if (row >= 0 && size_t(row) < shown.size())
            Lpis.Cur = shown[size_t(row)];
        if (Lpis.Cur >= 0) {
            const TLpisRow& r = Lpis.Rows[size_t(Lpis.Cur)];
            DBText1->setText(QString::number(r.vymera, 'f', 0));
            DBTxMapa->setText(QString::fromStdString(r.mapa));
        }
    });
    connect(DBGrid1, &QTableWidget::cellClicked, this, [this](int, int) {
        // Without the sheet filter the list holds unused numbers, which have no element in the
        // drawing to point at.
        if (!Lpis.FiltrLV || !FGDS)
            return;
        const TLpisRow* r = Lpis.Cur >= 0 ? &Lpis.Rows[size_t(Lpis.Cur)] : nullptr;
        TAbstractRepos* st = FGDS->Repos();
        if (r && r->ind != -1 && st && st->GotoObj_(st->wSt, r->ind)) {
            // The message carries the address of this local object, so it must be handled before
            // the block ends; posting it would leave the receiver with a dangling pointer.
            TObjSelect o;
            o.Source = FGDS->GdsHandle();
            o.Data.IDO4 = r->ind;
            o.Data.P[0] = FGDS->DPToRef(st->wSt.ActObj->XYD());
            o.Data.P[1] = UndefDPoint;
            o.Data.KK = {8, 8};
            MessageBus().Send(MessageBus().MainWindow(), GDM_NAJEZD, 0, &o);
        } else {
            MessageBus().Send(MessageBus().MainWindow(), GDM_NAJEZD, 1, std::any());
        }
    });
}

// The number field's keys; Enter in the number search posts the search.
bool TFLpisPC::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        if (watched == edParCis) {
            const QString t = k->text();
            // Backspace is mapped to one fixed character whatever text the key event has. Keys
            // without a single character, such as the arrows, become '\0' and go to the field
            // without a test.
            const char key = k->key() == Qt::Key_Backspace ? '\b' : t.size() == 1 ? t[0].toLatin1() : '\0';
            if (key != '\0' && !TLpisPC::KeyAllowed(edParCis->text().toStdString(), edParCis->cursorPosition(), key))
                return true;
        } else if (watched == edParc && (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)) {
            MessageBus().Post(FReceiver, GDM_LPISSEARCH);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TFLpisPC::SetGDS(TGdsPoly* Value) {
    // Binding a drawing loads its list at once through PripojDB.
    FGDS = Value;
    PripojDB();
}

void TFLpisPC::SetWIDF(int32_t idf) {
    FWIDF = uint16_t(idf);
    // aCetnrId is the position of the feature in the FID table counted from 1, and 0 means it is
    // not there. With FID {120, 131} the feature 131 gives 2, and Skupina then reads SK[1].
    aCetnrId = 0;
    TAbstractRepos* r = FGDS ? FGDS->Repos() : nullptr;
    if (r && r->CentrId) {
        const TLpisTxtParCisDsc& d = r->CentrId->LpisPC;
        for (int32_t i = 0; i < std::min(d.nFid, 9); ++i)
            if (d.FID[i] == FWIDF) {
                aCetnrId = i + 1;
                break;
            }
    }
}

std::string TFLpisPC::edText() const {
    return edParCis->text().toStdString();
}

void TFLpisPC::SetEdText(const std::string& text) {
    edParCis->setText(QString::fromStdString(text));
}

// The drawing's cadastral database: the caption names its area or table, and the list is loaded.
void TFLpisPC::PripojDB() {
    TAbstractRepos* r = FGDS ? FGDS->Repos() : nullptr;
    if (!r)
        return;
    // With type 0 there is no database to read, so NeniDB is called and both the caption and the
    // list stay as they are.
    if (r->KnDbTyp() == 0) {
        TGdsPoly::NeniDB();
        return;
    }
    if (r->KnDbTyp() == 1 || r->KnDbTyp() == 2)
        setWindowTitle(QString::fromStdString(CaptionPrefix + r->DbParc1R.jmtb));
    else
        setWindowTitle(QString::fromStdString(CaptionPrefix + std::to_string(r->Hdr0.KATUZE_KOD)));
    NactiSeznam();
}

void TFLpisPC::NactiSeznam() {
    TAbstractRepos* r = FGDS ? FGDS->Repos() : nullptr;
    // A null link or one of another class gives null from the cast, and the list is then emptied
    // instead of keeping the rows of an earlier drawing. The labels are still walked, so they land
    // among the missing numbers.
    auto* link = r ? dynamic_cast<TCadastralLink*>(r->AdoLnk) : nullptr;
    platform::TDbConnection* db = link ? link->Connection() : nullptr;
    if (db)
        Lpis.NactiSeznam(*db);
    else
        Lpis.Rows.clear();
    // The drawing's number labels: their rows are used; those missing in the list go to ListBox2.
    ListBox2->clear();
    std::vector<std::string> missing;
    if (r && r->CentrId) {
        const TLpisTxtParCisDsc& d = r->CentrId->LpisPC;
        // The walk moves the repository's shared state wSt, so el is valid just until the next
        // step, and what is needed later is copied out.
        r->StartAll(r->wSt);
        while (r->NextObjektSeq(r->wSt)) {
            const TElemObj& el = *r->wSt.ActObj;
            if (TypeCode(el.eh().Typ) != 17)
                continue;
            // FID and SK run in parallel: the entry that matches the label's feature also gives
            // the group in which its number is looked up.
            for (int32_t i = 0; i < std::min(d.nFid, 9); ++i) {
                if (d.FID[i] != el.IdfEl())
                    continue;
                int32_t pc = 0, pod = 0;
                const std::string t = el.ElTxt();
                TLpisPC::Split(t, pc, pod);
                // Storing the element index takes the row out of the unused list. When two labels
                // carry the same number, the later one's index stays.
                if (const int32_t row = Lpis.Find(d.SK[i], pc, pod); row >= 0) {
                    Lpis.Rows[size_t(row)].ind = el.ElInd;
                } else {
                    // Duplicates are recognised by the exact text among the labels missing from
                    // the list: a second "12" is entered as "x 12".
                    const bool dupl = std::find(missing.begin(), missing.end(), t) != missing.end();
                    missing.push_back(t);
                    auto* item = new QListWidgetItem(QString::fromStdString((dupl ? "x " : "") + t), ListBox2);
                    item->setData(Qt::UserRole, el.ElInd);
                }
            }
        }
    }
    {
        // Clearing and filling the box changes its current item; unblocked, that would set the
        // number search to 1 and post a search.
        const QSignalBlocker b(CbxZE);
        CbxZE->clear();
        for (const int32_t sk : Lpis.Skupiny())
            CbxZE->addItem(QString::number(sk));
    }
    // The current row is chosen after the labels are matched, because the matching has just hidden
    // the used rows.
    const std::vector<int32_t> shown = Lpis.ShownRows();
    Lpis.Cur = shown.empty() ? -1 : shown.front();
    Seznam();
}

void TFLpisPC::Seznam() {
    const std::vector<int32_t> shown = Lpis.ShownRows();
    // Rebuilding the grid moves its current cell, and the handler of that signal would overwrite
    // Lpis.Cur before the loop below has used it to restore the selection.
    const QSignalBlocker b(DBGrid1);
    DBGrid1->setRowCount(int(shown.size()));
    for (size_t n = 0; n < shown.size(); ++n) {
        const TLpisRow& r = Lpis.Rows[size_t(shown[n])];
        const QString cells[9] = {QString::number(r.parskup), QString::number(r.parcis, 'f', 0),
                                  QString::number(r.parpod),  QString::number(r.pocet_dilu),
                                  QString::number(r.vymera, 'f', 0), QString::number(r.druhpoz),
                                  QString::fromStdString(r.mapa), QString::number(r.ind),
                                  QString::number(r.LVCIS)};
        for (int c = 0; c < 9; ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            // Used rows get the colour in the sheet view; the view of unused numbers has none to
            // mark.
            if (r.ind != -1)
                item->setBackground(LpisUsedColour);
            DBGrid1->setItem(int(n), c, item);
        }
        if (shown[n] == Lpis.Cur)
            DBGrid1->setCurrentCell(int(n), 0);
    }
    DBText1->setVisible(!Lpis.FiltrLV);
    SetVolnych(int32_t(shown.size()));
}

void TFLpisPC::SetVolnych(int32_t n) {
    Label1->setText(QString::fromStdString(Lpis.FiltrLV ? platform::Format("LV obsahuje %d parcel", {n})
                                                        : platform::Format(CountFormat, {n})));
}

void TFLpisPC::Button2Click() {
    Lpis.SetFiltrLV(!Lpis.FiltrLV);
    Seznam();
}

int32_t TFLpisPC::Skupina() const {
    const TAbstractRepos* r = FGDS ? FGDS->Repos() : nullptr;
    // The group of the feature set by SetWIDF wins over the one chosen in the box. An empty box
    // gives 0 through toInt.
    if (aCetnrId > 0 && r && r->CentrId)
        return r->CentrId->LpisPC.SK[aCetnrId - 1];
    return CbxZE->currentText().toInt();
}

// Typing moves the list; a text under edit takes the field's text.
void TFLpisPC::CisloZmeneno() {
    // While the window is hidden, a changed text moves neither the list nor the text under edit.
    if (!isVisible())
        return;
    int32_t pc = 0, pod = 0;
    TLpisPC::Split(edText(), pc, pod);
    // The list follows each digit: with 10, 12 and 15 shown, typing "13" selects 12. If no shown
    // row lies at or below the number, the selection stays.
    if (const int32_t i = Lpis.NearestBefore(Skupina(), pc, pod); i >= 0) {
        Lpis.Cur = i;
        Seznam();
    }
    // A number being placed takes the new wording at once, so the text can be retyped between the
    // two clicks. During area measuring the field is left out of it.
    if (JedePlocha == 0 && FGDS && FGDS->Repos() && FGDS->Repos()->EdObj)
        FGDS->TxtParamChange(100, edText());
}

void TFLpisPC::Hledej() {
    // Subdivision 0 is the lowest key of a root, so a search for 12 stops before 12/5, while 13
    // can find 12/5. The field is then set to the root of the row found, here 12.
    if (const int32_t i = Lpis.NearestBefore(CbxZE->currentText().toInt(), edParc->value(), 0); i >= 0) {
        Lpis.Cur = i;
        const QSignalBlocker b(edParc);
        edParc->setValue(int(Lpis.Rows[size_t(i)].parcis));
        Seznam();
    }
}

void TFLpisPC::NovyParCis(const TDPoint& p) {
    TMainPom& pom = MainPom();
    // The caller has to make sure that the drawing and its repository exist; VlozParCis tests both
    // before any event gets here.
    TAbstractRepos& r = *FGDS->Repos();
    TObjSelect o;
    o.Source = FGDS->GdsHandle();
    o.Data.IDO4 = 0;
    o.Data.P[0] = p;
    o.Data.P[1] = UndefDPoint;
    o.Data.KK.K_O = 8;
    pom.aC.Obj = o;
    // The active feature is set before StartEditElem, and its header, level and feature are copied
    // to the new element afterwards, once EdObj exists.
    if (r.LFeaM)
        r.LFeaM->SetIDF(FWIDF);
    TActFeature* a = r.ActFeat.get();
    if (a)
        a->SetActFea(r.FAFeat);
    FGDS->New_ElTyp = 17;
    // A refused start leaves Stat at 0, so the next click tries to begin a number again.
    if (!FGDS->StartEditElem(o) || !r.EdObj)
        return;
    TElemObj& ed = *r.EdObj;
    if (a) {
        a->SetActUhel(0);
        ed.dh() = a->Dhdr();
        ed.SetLvlEl(a->ELVL());
        ed.SetIdfEl(a->EIDF());
    }
    // t refers to the repository's shared text parameters. They are reset first so that values of
    // an earlier text cannot remain where GetTxtPar sets nothing.
    TGdsTxParam& t = r.DefLyxParMX.aTxtPar;
    t = {};
    r.GetTxtPar(FWIDF, t);
    ed.SetText(p, t, edText(), 0, false);
    ed.SetElTxRam(0);
    FGDS->DrawEdElem(&ed, 4);
    FGDS->PosAtr1 = 9;
    // With the whole number selected, the first typed digit replaces it, and CisloZmeneno carries
    // the new wording to the text just created.
    if (isVisible()) {
        edParCis->setFocus();
        edParCis->selectAll();
    }
    // From here on mouse moves drag the text and the next click stores it.
    pom.aC.Stat = 1;
    if (TGDBroker* b = FGDS->BRO())
        b->KrStat = TKrStat{kr_LzeStorno};
}

void TFLpisPC::DokonciParCis(bool store) {
    TMainPom& pom = MainPom();
    LabArea->clear();
    SetComboAreaPC(true);
    TAbstractRepos* r = FGDS ? FGDS->Repos() : nullptr;
    if (r && r->EdObj) {
        // The text is copied before Post, after which EdObj need not exist any more. An empty text
        // is cancelled even when storing was asked for.
        const std::string text = r->EdObj->ElTxt();
        if (store && !text.empty()) {
            FGDS->Post();
            // The stored number's row is used now.
            int32_t pc = 0, pod = 0;
            TLpisPC::Split(text, pc, pod);
            if (const int32_t row = Lpis.Find(Skupina(), pc, pod); row >= 0) {
                // Shown tests for -1 alone, so another value marks the row as used; max keeps it
                // at 1 or more even when FCount is 0.
                Lpis.Rows[size_t(row)].ind = std::max(1, r->FCount);
                Seznam();
            }
            Dalsi = TLpisPC::Dalsi(text);
            // The next number is kept in Dalsi and reaches the field later, from HandleMessage,
            // when this event has been dealt with.
            MessageBus().Post(FReceiver, GDM_LPISDALSI);
        } else {
            FGDS->Cancel();
        }
    }
    if (TGDBroker* b = FGDS ? FGDS->BRO() : nullptr)
        b->KrStat = {};
    pom.aC.Stat = 0;
}

void TFLpisPC::VlozParCis(TEventRec& e) noexcept {
    try {
        if (!FGDS || !FGDS->Repos())
            return;
        // Area measuring is tested ahead of the JedeEvent guard, so its events neither set the
        // guard nor are dropped by it.
        if (JedePlocha > 0) {
            AreaEvent(e);
            return;
        }
        // An event that arrives while another is still being handled, for example from inside
        // StartEditElem, is dropped so that a number is not begun or stored twice.
        if (JedeEvent)
            return;
        JedeEvent = true;
        // The destructor clears the flag on each way out, a thrown exception included. Otherwise
        // one error would leave the flag set and the tool would ignore the events that follow.
        struct TClear {
            bool& b;
            ~TClear() { b = false; }
        } clear{JedeEvent};
        TMainPom& pom = MainPom();
        const platform::TShiftState left{platform::ssLeft}, ctrlLeft{platform::ssCtrl, platform::ssLeft};
        switch (e.ev) {
        case GDM_MOUSEMOVE:
            if (pom.aC.Stat == 0) {
                LpisPrompt(" Vložte parcelní číslo", " Select parcel number");
            } else {
                LpisPrompt("Potvrďte polohu parcelního čísla", "Confirm position parcel number");
                FGDS->TxtParamChange(3, e.evP);
            }
            break;
        case GDM_MOUSEDOWN:
            // The state must match as a whole: left alone or Ctrl with left. Shift with left, for
            // instance, does nothing.
            if (e.evShift != left && e.evShift != ctrlLeft)
                break;
            if (pom.aC.Stat == 0) {
                NovyParCis(e.evP);
            } else {
                // The text is moved to the clicked point first, so it is stored there even if no
                // mouse move came just before.
                FGDS->TxtParamChange(3, e.evP);
                DokonciParCis(true);
            }
            break;
        case GDM_KEYDOWN:
            // With a text in hand, these Ctrl keys go to the main window. The key is written back
            // to the event, so the sender sees what TestKeyDown left of it.
            if (pom.aC.Stat != 0 && e.evShift == platform::TShiftState{platform::ssCtrl}) {
                const int32_t k = e.Key;
                if (k == 17 || k == 'C' || k == 'D' || k == 'Q' || k == 'S' || k == 'Z') {
                    uint16_t key = uint16_t(k);
                    pom.TestKeyDown(key, e.evShift);
                    e.Key = key;
                }
            }
            break;
        case GDM_KEYUP:
            if (pom.aC.Stat != 0 && e.evShift.Empty() && e.Key == 17) {
                uint16_t key = 17;
                pom.TestKeyDown(key, e.evShift);
                e.Key = key;
            }
            break;
        case GDM_FINISH:
            // A finish while a number is being placed drops it without storing, and no next number
            // is posted.
            if (pom.aC.Stat != 0)
                DokonciParCis(false);
            pom.aC.Stat = 0;
            break;
        default:
            break;
        }
    } catch (const std::exception& ex) {
        MainPom().PisStatus(ex.what());
    }
}

void TFLpisPC::AreaEvent(TEventRec& e) {
    // The finder is cast to its concrete class because GetPloska is called on that; with another
    // or no finder a click is ignored.
    auto* finder = dynamic_cast<TPomPloska*>(FGDS->PomPloska.get());
    switch (e.ev) {
    case GDM_MOUSEMOVE:
        if (JedePlocha == 1)
            LpisPrompt(" Klikněte uvnitř plochy nebo Storno", " Insert point inside area or Cancel");
        break;
    case GDM_MOUSEDOWN: {
        bool jePol = false;
        double plochaPol = 0, plocha = 0;
        // GetPloska is called last, after the cheap tests. JedePlocha stays 1 after a hit, so the
        // next click measures another area without pressing the button again.
        if (JedePlocha == 1 && e.evShift == platform::TShiftState{platform::ssLeft} && finder &&
            finder->GetPloska(e.evP, true, 1, jePol, plochaPol, plocha)) {
            LabArea->setText(QString::number(plocha, 'f', 0));
            SetComboAreaPC(false);
            if (TGDBroker* b = FGDS->BRO())
                b->Paint();
        }
        break;
    }
    case GDM_FINISH:
        // Clearing JedePlocha sends the following events back to the placing of numbers.
        JedePlocha = 0;
        FGDS->Cancel();
        if (TGDBroker* b = FGDS->BRO())
            b->KrStat = {};
        MainPom().PisStatus(" ");
        edParCis->setFocus();
        // The finish may come from elsewhere while the button is still down. Without the blocker
        // its release would run BtnAreaClick and register a second finish.
        if (BtnArea->isChecked()) {
            const QSignalBlocker b(BtnArea);
            BtnArea->setChecked(false);
        }
        break;
    default:
        break;
    }
}

void TFLpisPC::BtnAreaClick(bool down) {
    if (!FGDS)
        return;
    TMainPom& pom = MainPom();
    // Releasing the button leaves JedePlocha as it is; AreaEvent ends the measuring when the
    // registered finish event arrives.
    if (!down) {
        // The finish event without EndInput's reset to idle: the input that receives it keeps the broker's state.
        if (TGDBroker* b = FGDS->BRO())
            b->RegisterMessage(GDM_FINISH, 0, 0, {}, platform::mbLeft, {}, nullptr, 0);
        return;
    }
    // A number still being placed is dropped first, because both modes use Stat and the drawing's
    // edit state.
    if (pom.aC.Stat != 0)
        DokonciParCis(false);
    // The finder is made on first use and belongs to the drawing, so later measurements use the
    // same one.
    if (!FGDS->PomPloska)
        FGDS->PomPloska = std::make_unique<TPomPloska>(*FGDS);
    if (auto* finder = dynamic_cast<TPomPloska*>(FGDS->PomPloska.get()))
        finder->StartPlosky();
    // From now on SetComboAreaPC may read the finder's results; before a measurement has been
    // started they are not used.
    PloskyInit = true;
    pom.aC.Stat = 0;
    SetComboAreaPC(true);
    LabArea->clear();
    JedePlocha = 1;
    if (TGDBroker* b = FGDS->BRO())
        b->KrStat = TKrStat{kr_LzeStorno};
}

void TFLpisPC::SetComboAreaPC(bool clear) {
    ComboBox1->clear();
    auto* finder = FGDS ? dynamic_cast<TPomPloska*>(FGDS->PomPloska.get()) : nullptr;
    // Each entry keeps its index into finder->mec as item data, so a choice can be traced back to
    // the parcel even though the box shows text.
    if (!clear && PloskyInit && finder)
        for (size_t i = 0; i < finder->mec.size(); ++i) {
            uint8_t typ = 0, dil = 0;
            int32_t ku = 0;
            const std::string t = CentrIndexToStrSt(finder->mec[i].ci, 0, typ, dil, ku);
            ComboBox1->addItem(QString::fromStdString(t), int(i));
        }
    if (ComboBox1->count() > 0)
        ComboBox1->setCurrentIndex(0);
    // With two or more parcels the user has to choose from the list; with one or none the box also
    // takes typed text.
    ComboBox1->setEditable(ComboBox1->count() < 2);
}

void TFLpisPC::HandleMessage(platform::TMessage& m) {
    switch (m.Msg) {
    case GDM_LPISSEARCH:
        Hledej();
        break;
    case GDM_LPISDALSI:
        // Setting the text runs CisloZmeneno, which moves the list to the new number as well.
        SetEdText(Dalsi);
        MessageBus().processPendingMessages();
        break;
    default:
        break;
    }
}

void TFLpisPC::Show() {
    if (!isVisible())
        QDialog::show();
    raise();
}

void TFLpisPC::Hide() {
    if (isVisible())
        QDialog::hide();
}

void TFLpisPC::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    edParCis->setFocus();
    LabArea->clear();
    // Results of an earlier measurement stay out of the box until BtnAreaClick starts a new one.
    PloskyInit = false;
    SetComboAreaPC(true);
}

void TFLpisPC::hideEvent(QHideEvent* e) {
    QDialog::hideEvent(e);
    if (!FGDS)
        return;
    // Hiding ends both modes: the finder is stopped, the area data released, and Cancel drops a
    // number that was not yet confirmed.
    if (FGDS->PomPloska)
        FGDS->PomPloska->StopPlosky();
    PloskyInit = false;
    if (FGDS->Repos())
        FGDS->Repos()->PloA.reset();
    FGDS->Cancel();
    if (TGDBroker* b = FGDS->BRO())
        b->KrStat = {};
    if (TMainPom* pom = MainPomPtr())
        pom->PisStatus(" ");
    {
        // The button is released silently, as its signal would register another finish event for
        // work already ended here.
        const QSignalBlocker b(BtnArea);
        BtnArea->setChecked(false);
    }
    JedePlocha = 0;
    if (OnHide)
        OnHide();
}

void TFLpisPC::closeEvent(QCloseEvent* e) {
    // The placement is written while the window still stands where the user left it; without an
    // ini name nothing is saved.
    if (const std::string ini = IniFileName(); !ini.empty()) {
        platform::TMemIniFile f(ini);
        TQtPlacementTarget target(this);
        WriteFormPlacement(target, f, LpisStorage);
        f.UpdateFile();
    }
    // The running command's number is taken from the main window, not from a constant, so the
    // window can end whichever command opened it.
    if (TMainPom* pom = MainPomPtr())
        MessageBus().Send(MessageBus().MainWindow(), GDM_ENDCMD, 1, int64_t{pom->Cmd});
    QDialog::closeEvent(e);
}

} // namespace tarvo
