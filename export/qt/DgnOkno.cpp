#include "export/qt/DgnOkno.h"

#include "dgn/source/qt/SelCell.h" // ChooseCellLibrary
#include "export/drawing/LyxDgn.h"
#include "foundation/DSysUtil_Files.h" // AppDir, NelzeUlozit
#include "foundation/DSysUtil_HourGlass.h"
#include "shell/DMainPom.h"
#include "shell/ShellContext.h" // MainPomPtr
#include "shell/ShellDialogs.h"

#include <QDialog>
#include <QBoxLayout>
#include <QCheckBox>
#include <QDir>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTableWidgetItem>
#include <QVariant>

#include <algorithm>
#include <limits>
#include <optional>
#include <string>

namespace tarvo {

namespace {

// What a failure that brings no text of its own tells.
constexpr const char* DgnChybaVystupu = "Výstup do DGN se nezdařil";

} // namespace

const std::vector<uint16_t>& DgnPovolenePrikazy() {
    static const std::vector<uint16_t> prikazy{31, 32};
    return prikazy;
}

QTableWidgetItem* DgnBunka(const QVariant& v, bool editable) {
    auto* item = new QTableWidgetItem;
    item->setData(Qt::EditRole, v);
    item->setFlags(editable ? item->flags() | Qt::ItemIsEditable : item->flags() & ~Qt::ItemIsEditable);
    return item;
}

void DgnKnihovna(QWidget& okno, QFormLayout& form, QLineEdit*& JmCel, QSpinBox*& edLibScale) {
    JmCel = new QLineEdit(&okno);
    JmCel->setObjectName("JmCel");
    auto* cel = new QLabel(QString::fromUtf8("&Knihovna buněk"), &okno);
    cel->setBuddy(JmCel);
    // The file edit's button: the library picked in an open dialog.
    auto* vyber = new QPushButton("...", &okno);
    vyber->setObjectName("JmCelVyber");
    auto* radek = new QHBoxLayout;
    radek->addWidget(JmCel);
    radek->addWidget(vyber);
    form.addRow(cel, radek);
    QLineEdit* edit = JmCel;
    QObject::connect(vyber, &QPushButton::clicked, edit, [edit] {
        // The dialog matches its patterns regardless of case: *.CEL files are listed too.
        if (const std::optional<std::string> f = ChooseCellLibrary("Knihovna buněk", edit->text().toStdString(), {},
                                                                   {"Knihovna buněk|*.cel", "cel"}))
            edit->setText(QString::fromStdString(*f));
    });
    edLibScale = new QSpinBox(&okno);
    edLibScale->setObjectName("edLibScale");
    edLibScale->setRange(1, std::numeric_limits<int>::max());
    edLibScale->setValue(1);
    auto* scale = new QLabel(QString::fromUtf8("&Měřítko knihovny buněk 1:"), &okno);
    scale->setBuddy(edLibScale);
    form.addRow(scale, edLibScale);
}

TVystupRadky VystupRadky(QWidget& okno, QFormLayout& form, const std::function<void()>& vyber) {
    TVystupRadky r;
    r.stOld = new QLabel(&okno);
    r.stOld->setObjectName("stOld");
    form.addRow(QString::fromUtf8("Výkres"), r.stOld);
    r.Jmeno = new QLineEdit(&okno);
    r.Jmeno->setObjectName("FilenameEdit1");
    auto* tlacitko = new QPushButton("...", &okno);
    tlacitko->setObjectName("FilenameEdit1Vyber");
    auto* jmeno = new QHBoxLayout;
    jmeno->addWidget(r.Jmeno);
    jmeno->addWidget(tlacitko);
    auto* label = new QLabel(QString::fromUtf8("&Uložit jako: "), &okno);
    label->setBuddy(r.Jmeno);
    form.addRow(label, jmeno);
    QObject::connect(tlacitko, &QPushButton::clicked, &okno, vyber);
    return r;
}

void VyberVystup(QLineEdit& jmeno, TFileDialogSpec spec, const std::function<bool(const std::string&)>& povoleno,
                 const char* odmitnuti) {
    spec.FileName = jmeno.text().toStdString();
    const std::optional<std::string> name = ShellDialogs().SaveFileName(spec);
    if (!name)
        return;
    if (!povoleno(*name)) {
        if (odmitnuti)
            ShellDialogs().ShowMessage(odmitnuti);
        return;
    }
    jmeno.setText(QString::fromStdString(*name));
}

QCheckBox* DgnVolba(QWidget& okno, QBoxLayout& layout, const char* name, const char* caption,
                    const char* hint) {
    auto* b = new QCheckBox(QString::fromUtf8(caption), &okno);
    b->setObjectName(name);
    if (hint)
        b->setToolTip(QString::fromUtf8(hint));
    layout.addWidget(b);
    return b;
}

void DgnFiltry(QWidget& okno, QBoxLayout& layout, QCheckBox*& GpPotvr, QCheckBox*& OrMapa,
               QCheckBox*& ZrusQYD) {
    GpPotvr = DgnVolba(okno, layout, "CBxGpPotvr", "GP potvrz.", "Prvky potvrzených GP");
    OrMapa = DgnVolba(okno, layout, "CBxOrMapa", "Orient.mapa", "Prvky orientační mapy");
    ZrusQYD = DgnVolba(okno, layout, "CBxZrusQYD", "Zrušené ve VFK", "Prvky určené ke zrušení ve VFK");
}

void DgnSpust(QDialog& okno, TQydDgn& F, const TDgnOvladani& o, const std::function<bool()>& click) {
    F.JmCel = o.JmCel->text().toStdString();
    F.LibScale = o.edLibScale->value();
    F.GpPotvr = o.GpPotvr->isChecked();
    F.OrMapa = o.OrMapa->isChecked();
    F.ZrusQYD = o.ZrusQYD->isChecked();
    const TMainPom* pom = MainPomPtr();
    F.DataPath = pom ? pom->DataPath : std::string();
    DgnZapisOknem(okno, click);
}

TZapisOknem ZapisOknem(QWidget& okno, const std::function<bool()>& click, const char* Vychozi) {
    TZapisOknem r;
    // The wait cursor is the writing's own, from the file's creation on.
    okno.setEnabled(false);
    try {
        r.Hotovo = click();
    } catch (const std::exception& x) {
        r.Chyba = *x.what() ? std::string(x.what()) : std::string(Vychozi);
    } catch (...) {
        r.Chyba = Vychozi;
    }
    okno.setEnabled(true);
    return r;
}

TExportTlacitka PridejTlacitkaExportu(QWidget& okno, QBoxLayout& layout, const char* startName,
                                      const std::function<void()>& start) {
    auto* tlacitka = new QHBoxLayout;
    TExportTlacitka t{new QPushButton("Start", &okno), new QPushButton(QString::fromUtf8("Dokončit"), &okno)};
    t.Start->setObjectName(startName);
    t.Kon->setObjectName("BtnKon");
    t.Kon->hide();
    tlacitka->addStretch();
    tlacitka->addWidget(t.Start);
    tlacitka->addWidget(t.Kon);
    layout.addLayout(tlacitka);
    QObject::connect(t.Start, &QPushButton::clicked, &okno, start);
    QObject::connect(t.Kon, &QPushButton::clicked, &okno, [&okno] { okno.close(); });
    return t;
}

void SpustExport(QWidget& okno, QPushButton& start, QPushButton& kon, QListWidget& vysledek,
                 const std::string& vystup, const std::function<void(std::vector<std::string>&)>& beh,
                 bool jednou) {
    start.setEnabled(false);
    vysledek.clear();
    std::vector<std::string> radky;
    const TZapisOknem r = ZapisOknem(
        okno,
        [&] {
            const THourGlass kurzor;
            beh(radky);
            return true;
        },
        NelzeUlozit(vystup).c_str());
    for (const std::string& s : radky)
        vysledek.addItem(QString::fromStdString(s));
    if (r.Hotovo) {
        kon.show();
        return;
    }
    start.setEnabled(!jednou);
    if (r.Chyba)
        ShellDialogs().ShowMessage(*r.Chyba);
}

void DoProtokolu(const std::vector<std::string>& protokol) {
    if (TMainPom* pom = MainPomPtr())
        for (const std::string& line : protokol)
            pom->AddPrn(1, line);
}

void DgnZapisOknem(QDialog& okno, const std::function<bool()>& click) {
    const TZapisOknem r = ZapisOknem(okno, click, DgnChybaVystupu);
    if (!r.Hotovo && !r.Chyba)
        return;
    okno.close();
    if (r.Chyba)
        ShellDialogs().ShowMessage(*r.Chyba);
}

std::string SlozkaSPopisem(const std::string& Dir, const char* Pattern) {
    const bool ma =
        !Dir.empty() &&
        !QDir(QString::fromStdString(Dir)).entryList({QString::fromUtf8(Pattern)}, QDir::Files).isEmpty();
    return ma ? Dir : AppDir();
}

std::string NactiPopisOknem(const std::function<void()>& Nacti) {
    try {
        Nacti();
    } catch (const std::exception& x) {
        return x.what();
    }
    return {};
}

void DgnMrizka(QTableWidget& grid) {
    grid.setColumnCount(PocetDgnSloupcu);
    grid.setHorizontalHeaderLabels({"Zap", "IDF", "JMENO", "DgnFeat"});
    grid.verticalHeader()->hide();
}

void DgnRadkyDoMrizky(QTableWidget& grid, const TRadkyExportu& F, bool featEditable) {
    const QSignalBlocker ticho(grid);
    grid.setRowCount(0);
    grid.setRowCount(int(F.Radky.size()));
    for (int r = 0; r < int(F.Radky.size()); ++r) {
        const TQydDgnRadek& w = F.Radky[size_t(r)];
        grid.setItem(r, cZapnuto, DgnBunka(QString::fromUtf8(w.Zapnuto ? "Ano" : "Ne"), w.DgnFeat != 0));
        grid.setItem(r, cIDF, DgnBunka(int(w.IDF), false));
        grid.setItem(r, cJMENO, DgnBunka(QString::fromStdString(w.JMENO), false));
        grid.setItem(r, cDgnFeat, DgnBunka(int(w.DgnFeat), featEditable));
    }
}

void DgnBunkaDoRadku(QTableWidgetItem& item, TRadkyExportu& F, bool Y) {
    QTableWidget* grid = item.tableWidget();
    if (!grid || item.row() >= int(F.Radky.size()))
        return;
    const int r = item.row();
    if (item.column() == cZapnuto)
        F.SetZapnuto(size_t(r), TRadkyExportu::TextZapnuto(item.text().toStdString(), Y));
    else if (item.column() == cDgnFeat)
        F.SetDgnFeat(size_t(r), uint16_t(std::clamp(item.data(Qt::EditRole).toInt(), 0, 65535)));
    else
        return;
    // The row's cells in place: the item being edited stays alive.
    const TQydDgnRadek& w = F.Radky[size_t(r)];
    const QSignalBlocker ticho(grid);
    QTableWidgetItem* zap = grid->item(r, cZapnuto);
    zap->setData(Qt::EditRole, QString::fromUtf8(w.Zapnuto ? "Ano" : "Ne"));
    zap->setFlags(w.DgnFeat != 0 ? zap->flags() | Qt::ItemIsEditable : zap->flags() & ~Qt::ItemIsEditable);
    grid->item(r, cDgnFeat)->setData(Qt::EditRole, int(w.DgnFeat));
}

} // namespace tarvo
