/*
 * Shows rows with tick boxes and reports the choice in the list itself, by clearing Obj in the
 * rows left unticked. VyberRadky does this for a given list; the drawing choosers gather open
 * drawings into such a list, ask through it and cast the objects back. Rows keep their positions
 * throughout, which is what ties a tick to its row.
 */
#include "jobs/app/SelStrList.h"

#include "display/DGBroker.h"
#include "foundation/qt/QtLoops.h"
#include "shell/DMainPom.h"
#include "shell/ShellContext.h"
#include "workdrawing/DWorkGds.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

namespace tarvo {

TFSelStrList::TFSelStrList(QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName("FSelStrList");
    setFont(QFont("Tahoma"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    CheckListBox1 = new QListWidget(this);
    CheckListBox1->setObjectName("CheckListBox1");
    CheckListBox1->setMinimumWidth(120);
    layout->addWidget(CheckListBox1);
    auto* panel = new QWidget(this);
    panel->setObjectName("Panel1");
    panel->setFixedHeight(25);
    auto* bottom = new QHBoxLayout(panel);
    bottom->setContentsMargins(0, 0, 2, 0);
    bottom->addStretch();
    BitBtn1 = new QPushButton("OK", panel);
    BitBtn1->setObjectName("BitBtn1");
    bottom->addWidget(BitBtn1);
    layout->addWidget(panel);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    resize(120, 125);
}

void TFSelStrList::SetStrList(const TStrObjList& list) {
    CheckListBox1->clear();
    const QFontMetrics fm(CheckListBox1->font());
    int32_t widest = 0;
    for (const TStrObjRow& r : list) {
        auto* item = new QListWidgetItem(QString::fromStdString(r.Text), CheckListBox1);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // Setting a state is what makes the tick box appear; the flag only lets the user change
        // it.
        item->setCheckState(Qt::Unchecked);
        widest = std::max(widest, int32_t(fm.horizontalAdvance(item->text())));
    }
    const QScreen* screen = QGuiApplication::primaryScreen();
    // On a screen 1920 wide the limit is 960; without a screen it is 1024 / 2 = 512.
    const int32_t half = (screen ? screen->geometry().width() : 1024) / 2;
    resize(std::min(half, widest + int32_t(fm.horizontalAdvance("WWW"))), height());
    if (CheckListBox1->count() > 0)
        CheckListBox1->setCurrentRow(0);
}

bool TFSelStrList::Ticked(int32_t row) const {
    // item gives null for a row outside the list, which then counts as not ticked.
    const QListWidgetItem* it = CheckListBox1->item(row);
    return it && it->checkState() == Qt::Checked;
}

void VyberRadky(const std::string& caption, TStrObjList& list) {
    TFSelStrList w;
    w.SetStrList(list);
    w.setWindowTitle(QString::fromStdString(caption.empty() ? "Vyberte řádky" : caption));
    // The return value plays no part: the ticks are read however the dialog was closed, so ticking
    // nothing clears every Obj.
    ExecDialog(w);
    for (size_t i = 0; i < list.size(); ++i)
        if (!w.Ticked(int32_t(i)))
            list[i].Obj = nullptr;
}

void VyberGdsPolyList(const TGdsPoly* Drawing, bool include, const std::string& caption, TStrObjList& list,
                      const TGDSource* skip) {
    const TMainPom* pom = MainPomPtr();
    if (!pom || !pom->GDB)
        return;
    // Rows passed in by the caller lie before this index; their objects need not be drawings, so
    // the check at the end starts here.
    const size_t first = list.size();
    for (TGdsPoly* q : JineVykresy(*pom->GDB, Drawing, include, skip))
        list.push_back({q->SourceName(), q});
    // Counts the caller's rows too. A single row keeps its object and is taken unasked; with more,
    // the user decides about the caller's rows as well.
    if (list.size() <= 1)
        return;
    VyberRadky(caption, list);
    // The choice runs a loop: a drawing closed meanwhile is chosen no more.
    for (size_t i = first; i < list.size(); ++i)
        if (pom->GDB->IndexOf(static_cast<const TGdsPoly*>(list[i].Obj)) < 0)
            list[i].Obj = nullptr;
}

TGdsPoly* VyberGdsPoly(const TGdsPoly* Drawing, bool include, const std::string& caption) {
    // Unticked rows come back as null entries and have to be stepped over.
    for (TGdsPoly* g : VyberGdsPolyList(Drawing, include, caption, nullptr))
        if (g)
            return g;
    return nullptr;
}

std::vector<TGdsPoly*> VyberGdsPolyList(const TGdsPoly* Drawing, bool include, const std::string& caption,
                                        const TGDSource* skip) {
    TStrObjList list;
    VyberGdsPolyList(Drawing, include, caption, list, skip);
    std::vector<TGdsPoly*> out;
    // Obj was stored from a TGdsPoly*, so the cast back from void* must name that same type;
    // naming a base class could give a wrong address. Null stays null, which keeps the positions
    // of the offered drawings.
    for (const TStrObjRow& r : list)
        out.push_back(static_cast<TGdsPoly*>(r.Obj));
    return out;
}

} // namespace tarvo
