#include "dblayers/qt/FPrehledKU.h"

#include "dblayers/CuzkSoubory.h"
#include "dblayers/KnWeb.h"
#include "display/ChybyKrok.h"
#include "foundation/DSysUtil_Web.h" // HttpGetTextAsync
#include "foundation/qt/ChoiFrmJx.h" // ZobrazVolbu
#include "platform/Format.h"
#include "platform/Path.h"
#include "platform/zip/Unzip.h"
#include "shell/DMainPom.h" // OpenList, AddPrn
#include "shell/ShellDialogs.h"

#include "display/DGBroker.h"          // TEventRec, GDM_MOUSEDOWN
#include "foundation/DSysUtil_Files.h" // IniFileName
#include "foundation/DSysUtil_Forms.h" // ReadFormPlacement
#include "foundation/DSysUtil_Select.h"
#include "foundation/qt/QtForms.h" // TQtPlacementTarget
#include "foundation/qt/QtLoops.h" // ExecDialog
#include "platform/Db.h"
#include "platform/IniFile.h"
#include "platform/Messages.h"
#include "foundation/DSysUtil_Parcels.h" // TKK2Rec
#include "shell/ShellContext.h"          // ShellWindows
#include "shell/ShellMessages.h"         // GDM_PREHLEDKU_LOAD
#include "workdrawing/DWorkGds_Msg.h"    // GDM_VIEWEVENT
#include "workdrawing/DWorkGds_Ports.h"  // WorkGdsPorts

#include <QDesktopServices>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QStandardPaths>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <filesystem>

namespace tarvo {

namespace {

constexpr const char* SectionKU = "FPrehledKU";

QString QKu(const std::string& s) {
    return QString::fromStdString(s);
}

struct TSloupec {
    const char* Titulek;
    int Sirka;
};
// The grid's columns: KOD, NAZEV, PORCIS, DKM, CIS_RADA, KM-D, PUVOD_MAPY, CISLO_KP, S_JTSK, STAV_DIG.
constexpr TSloupec Sloupce[] = {{"Katuze", 48}, {"NAZEV", 117},  {"Porcis", 35}, {"DKM", 64},
                                {"Řada", 30},   {"KM-D", 34},    {"Původ", 34},  {"KPU", 28},
                                {"JTSK", 32},   {"STAV DIG", 89}};

QStringList Bunky(const TKatuzeRow& r) {
    return {QString::number(r.KOD),
            QKu(r.NAZEV),
            QString::number(r.PORCIS),
            QKu(r.DKM),
            QString::number(r.CIS_RADA),
            QKu(r.KM_D),
            QKu(r.PUVOD_MAPY),
            QString::number(r.CISLO_KP),
            QKu(r.S_JTSK),
            QKu(r.STAV_DIG)};
}

struct TCuzkPolozka {
    int32_t Tag;
    const char* Titulek;
    const char* Napoveda;
};
constexpr TCuzkPolozka CuzkPolozky[] = {
    {ctInfo, "Info", "Zobrazí v internetovém prohlížeči aktuální informaci o katastrálním území"},
    {ctVfk, "Stáhni DKM (VFK)",
     "Pro vybrané kú stáhne ze serveru ČÚZK vfk soubor pro DKM/KMD (aktualizováno měsíčně)"},
    {ctLyx, "Stáhni KM-D (LYX)",
     "Pro vybrané kú stáhne ze serveru ČÚZK lyx soubor pro KM-D (aktualizováno kvartálně)"},
    {ctRuian, "Stáhni XML z RÚIAN",
     "Pro obec odpovídající vybranému kú stáhne ze serveru ČÚZK lyx soubor pro KM-D"},
    {ctGp, "Stáhni provedené GP", "Stáhne VFK soubor provedených GP na daném území (aktualizováno měsíčně)"},
    {ctDgn, "Stáhni k. mapu (DGN)", "Stáhne kresbu katastrální mapy ve formátu DGN (aktualizováno denně)"},
};

void Protokol(const std::string& text) {
    if (TMainPom* pom = MainPomPtr())
        pom->AddPrn(1, text);
}

// The downloaded archive asked for without its body: a 2xx answer says the file is there.
platform::THttpOptions DotazNaSoubor() {
    platform::THttpOptions o;
    o.ConnectTimeoutMs = 5000;
    o.TimeoutSec = 30;
    o.MaxRedirects = 5;
    o.MaxAnswer = 64u << 10;
    o.Headers = {"Range: bytes=0-0"};
    return o;
}

void Odeber(std::vector<platform::THttpTransfer>& v, platform::THttpTransfer id) {
    v.erase(std::remove(v.begin(), v.end(), id), v.end());
}

// Restores staying on top when the command ends, on every path.
struct TNaVrchu {
    std::function<void(bool)> Set;
    explicit TNaVrchu(std::function<void(bool)> set) : Set(std::move(set)) { Set(false); }
    ~TNaVrchu() { Set(true); }
    TNaVrchu(const TNaVrchu&) = delete;
    TNaVrchu& operator=(const TNaVrchu&) = delete;
};

struct TPrehledKUBinding {
    std::unique_ptr<TPrehledKU> Ku;
};

TPrehledKUBinding& Binding() {
    static TPrehledKUBinding b;
    return b;
}

} // namespace

TFPrehledKU::TFPrehledKU(TPrehledKU& ku)
    : QDialog(nullptr, Qt::Tool | Qt::WindowStaysOnTopHint), FKu(ku), FOsel(std::make_unique<TObjSelect>()) {
    setObjectName("FPrehledKU");
    setWindowTitle("Přehled KU");
    auto* top = new QHBoxLayout;
    Edit2 = new QLineEdit(this);
    Edit2->setMaximumWidth(70);
    Edit1 = new QLineEdit(this);
    DBText1 = new QLabel(this);
    QFont bold = DBText1->font();
    bold.setBold(true);
    DBText1->setFont(bold);
    BtnZobraz = new QToolButton(this);
    BtnZobraz->setText("Zobrazit");
    BtnZobraz->setToolTip("Zobrazit v mapě");
    butCUZK = new QToolButton(this);
    butCUZK->setText("ČUZK");
    butCUZK->setToolTip("Informace a stažení souborů ze serveru ČÚZK");
    butCUZK->setPopupMode(QToolButton::MenuButtonPopup);
    CuzkMenu = new QMenu(butCUZK);
    CuzkMenu->setToolTipsVisible(true);
    for (const TCuzkPolozka& p : CuzkPolozky) {
        QAction* a = CuzkMenu->addAction(p.Titulek);
        a->setData(p.Tag);
        a->setToolTip(p.Napoveda);
        a->setStatusTip(p.Napoveda);
        a->setEnabled(p.Tag == ctInfo || p.Tag == ctRuian);
        connect(a, &QAction::triggered, this, [this, tag = p.Tag] { Info1Click(tag); });
    }
    butCUZK->setMenu(CuzkMenu);
    // Both parts of the button drop the menu; every drop tests the items anew.
    connect(butCUZK, &QToolButton::clicked, butCUZK, &QToolButton::showMenu);
    connect(CuzkMenu, &QMenu::aboutToShow, this, [this] { TestujDostupnost(); });
    SlozkaStazeni = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation).toStdString();
    Volba = [](const std::string& text, const std::vector<std::string>& items) {
        return ZobrazVolbu(text, items, {}, 0, true);
    };
    VyberAdresar = [this](const std::string& title, const std::string& start) {
        return QFileDialog::getExistingDirectory(this, QString::fromStdString(title),
                                                 QString::fromStdString(start))
            .toStdString();
    };
    OtevriStranku = [](const std::string& url) {
        const QUrl u(QString::fromStdString(url));
        if (u.scheme() == "http" || u.scheme() == "https")
            QDesktopServices::openUrl(u);
    };
    BitBtn1 = new QPushButton("OK", this);
    for (QWidget* w : std::initializer_list<QWidget*>{Edit2, Edit1, DBText1, BtnZobraz, butCUZK, BitBtn1})
        top->addWidget(w);
    Grid = new QTableWidget(this);
    Grid->setColumnCount(int(std::size(Sloupce)));
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grid->setSelectionMode(QAbstractItemView::SingleSelection);
    Grid->verticalHeader()->hide();
    for (int i = 0; i < int(std::size(Sloupce)); ++i) {
        Grid->setHorizontalHeaderItem(i, new QTableWidgetItem(Sloupce[i].Titulek));
        Grid->setColumnWidth(i, Sloupce[i].Sirka);
    }
    LabKraj = new QLabel(this);
    Panel2 = new QWidget(this);
    auto* p2 = new QHBoxLayout(Panel2);
    p2->setContentsMargins(0, 0, 0, 0);
    LabKpu = new QLabel(Panel2);
    p2->addWidget(LabKpu);
    auto* l = new QVBoxLayout(this);
    l->addLayout(top);
    l->addWidget(Grid, 1);
    l->addWidget(LabKraj);
    l->addWidget(Panel2);
    resize(560, 420);

    connect(Edit1, &QLineEdit::textChanged, this, [this](const QString& t) {
        if (!t.isEmpty())
            FKu.PresunNaNazev(t.toStdString());
    });
    connect(Edit2, &QLineEdit::textChanged, this, [this](const QString& t) {
        bool ok = false;
        if (const int kod = t.toInt(&ok); ok && !t.isEmpty())
            FKu.Presun(kod);
    });
    connect(Grid, &QTableWidget::currentCellChanged, this, [this](int row, int, int, int) {
        if (FPlniSe || row < 0)
            return;
        const QTableWidgetItem* it = Grid->item(row, 0);
        if (it && it->text().toInt() != FKu.Kurzor().KOD)
            FKu.Presun(it->text().toInt());
    });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { Ok(); });
    connect(BtnZobraz, &QToolButton::clicked, this, [this] { Zobraz(); });
    FKu.OnKurzor = [this] { RadekZmenen(); };
    FKu.OnVyber = [this] {
        Edit1->setFocus();
        Modal(true);
        const int r = ExecDialog(*this);
        Modal(false);
        return r == QDialog::Accepted ? FKu.Kurzor().KOD : -1;
    };
    FKu.OnVyber_ = [this] { Show(); };
    FReceiver = platform::MessageBus().Register([this](platform::TMessage& m) { OnMessage(m); });
    if (const std::string ini = IniFileName(); !ini.empty()) {
        TQtPlacementTarget t(this);
        ReadFormPlacement(t, platform::TMemIniFile(ini), SectionKU, {});
    }
    Nacti();
}

TFPrehledKU::~TFPrehledKU() {
    for (const auto* v : {&FTesty, &FStahovani})
        for (const platform::THttpTransfer id : std::vector<platform::THttpTransfer>(*v))
            platform::HttpQueue().Cancel(id);
    platform::MessageBus().Unregister(FReceiver);
    FKu.OnKurzor = nullptr;
    FKu.OnVyber = nullptr;
    FKu.OnVyber_ = nullptr;
    if (const std::string ini = IniFileName(); !ini.empty()) {
        platform::TMemIniFile f(ini);
        TQtPlacementTarget t(this);
        WriteFormPlacement(t, f, SectionKU);
        f.UpdateFile();
    }
}

void TFPrehledKU::Modal(bool on) {
    setWindowModality(on ? Qt::ApplicationModal : Qt::NonModal);
}

void TFPrehledKU::Show() {
    show();
    raise();
}

void TFPrehledKU::Nacti() {
    FPlniSe = true;
    const std::vector<TKatuzeRow> rows = FKu.Radky();
    Grid->setRowCount(int(rows.size()));
    for (int r = 0; r < int(rows.size()); ++r) {
        const QStringList cells = Bunky(rows[size_t(r)]);
        for (int c = 0; c < cells.size(); ++c)
            Grid->setItem(r, c, new QTableWidgetItem(cells[c]));
    }
    Panel2->setVisible(FKu.JeKpu());
    FPlniSe = false;
    RadekZmenen();
}

const TObjSelect& TFPrehledKU::Osel() const {
    return *FOsel;
}

void TFPrehledKU::RadekZmenen() {
    const TKatuzeRow& r = FKu.Kurzor();
    DBText1->setText(r.KOD ? QString::number(r.KOD) : QString());
    *FOsel = {};
    FOsel->Data.P[0] = FOsel->Data.P[1] = {r.SXKU, r.SYKU};
    FOsel->Data.KK = TKK2Rec{8, 0};
    BtnZobraz->setEnabled(r.SXKU > 0 && r.SYKU > 0);
    if (FKu.JeKpu()) {
        const TKatuzeLookup l = FKu.Lookup(r);
        auto kod = [](int32_t k) { return k < 0 ? QString() : QString::number(k); };
        LabKraj->setText(QString("Kraj: %1 %2   Okres: %3 %4   Obec: %5 %6")
                             .arg(kod(l.KrajKod), QKu(l.Kraj), kod(l.OkresKod), QKu(l.Okres), kod(l.ObecKod),
                                  QKu(l.Obec)));
        LabKpu->setText(QString("KPU: %1 %2").arg(kod(l.KpuKod), QKu(l.Kpu)));
    } else {
        LabKraj->setText(
            QString("Kraj: %1   Okres: %2   Obec: %3")
                .arg(QString::number(r.KRAJ_KOD), QString::number(r.OKRES_KOD), QString::number(r.OBEC_KOD)));
    }
    FPlniSe = true;
    for (int i = 0; i < Grid->rowCount(); ++i)
        if (const QTableWidgetItem* it = Grid->item(i, 0); it && it->text().toInt() == r.KOD) {
            Grid->setCurrentCell(i, Grid->currentColumn() < 0 ? 0 : Grid->currentColumn());
            break;
        }
    FPlniSe = false;
}

void TFPrehledKU::Ok() {
    if (!FKu.Connected() || FKu.Kurzor().KOD == 0)
        return;
    FKu.NactiAktualniKU();
    accept();
    platform::MessageBus().PostToAllForms(GDM_KATUZE_VYBER, FKu.PorCis(), FKu.BlKOD());
}

void TFPrehledKU::Zobraz() {
    TChybyKrok::UkazNaMape(*FOsel);
}

QAction* TFPrehledKU::CuzkAkce(int32_t tag) const {
    for (QAction* a : CuzkMenu->actions())
        if (a->data().toInt() == tag)
            return a;
    return nullptr;
}

std::string TFPrehledKU::ObecKod() const {
    if (!FKu.JeKpu())
        return {};
    const int32_t kod = FKu.Lookup(FKu.Kurzor()).ObecKod;
    return kod < 0 ? std::string() : std::to_string(kod);
}

void TFPrehledKU::NaVrchu(bool on) {
    const bool visible = isVisible();
    setWindowFlag(Qt::WindowStaysOnTopHint, on);
    if (visible)
        show(); // a changed flag hides the window
}

// The file's address of the Tag; Tags 2 and 3 first read the listing for its newest directory.
void TFPrehledKU::AdresaSouboru(int32_t tag, std::vector<platform::THttpTransfer>& prenosy,
                                TAdresaHotova done) {
    const int32_t k = FKu.Kurzor().KOD;
    const std::string listing = CuzkListing(tag);
    if (listing.empty()) {
        done(UrlSouboru(tag, k, {}, ObecKod()));
        return;
    }
    auto id = std::make_shared<platform::THttpTransfer>(0);
    *id = HttpGetTextAsync(listing, [this, tag, k, listing, &prenosy, id, done](const std::string& text) {
        Odeber(prenosy, *id);
        done(UrlSouboru(tag, k, GetCuzkSource(listing, text, HttpErr12030), {}));
    });
    prenosy.push_back(*id);
}

void TFPrehledKU::TestujDostupnost() {
    for (const platform::THttpTransfer id : std::exchange(FTesty, {}))
        platform::HttpQueue().Cancel(id);
    FChyba.clear();
    HttpErr12030 = false;
    const bool area = FKu.Kurzor().KOD != 0;
    for (const TCuzkPolozka& p : CuzkPolozky) {
        CuzkAkce(p.Tag)->setEnabled(area && (p.Tag == ctInfo || p.Tag == ctRuian));
        if (area && p.Tag != ctInfo && p.Tag != ctRuian)
            AdresaSouboru(p.Tag, FTesty, [this, tag = p.Tag](const std::string& url) { Over(tag, url); });
    }
}

// Asks the file-existence service about the file, or without one the download service itself.
void TFPrehledKU::Over(int32_t tag, const std::string& url) {
    auto id = std::make_shared<platform::THttpTransfer>(0);
    if (const std::string q = CuzkExistenceUrl(tag, url); !q.empty()) {
        *id = HttpGetTextAsync(q, [this, tag, id](const std::string& text) {
            if (text.starts_with("Exception:"))
                FChyba = text.substr(10);
            CuzkAkce(tag)->setEnabled(text == "Yes");
            TestHotov(*id);
        });
    } else {
        *id = platform::HttpQueue().Get(url, DotazNaSoubor(), [this, tag, id](platform::THttpAnswer& a) {
            const bool there = a.Status >= 200 && a.Status < 300;
            if (!there && a.Status != 404)
                FChyba = a.Status >= 400 ? std::to_string(a.Status) + " " + a.Reason : a.Error;
            CuzkAkce(tag)->setEnabled(there);
            TestHotov(*id);
        });
    }
    FTesty.push_back(*id);
}

void TFPrehledKU::TestHotov(platform::THttpTransfer id) {
    Odeber(FTesty, id);
    if (Testuje())
        return;
    if (!FChyba.empty())
        ShellDialogs().MessageDlg(this, "Chyba internetového spojení", std::exchange(FChyba, {}),
                                  TMsgDlgType::mtError, mbOK);
    if (std::exchange(HttpErr12030, false)) {
        ShellDialogs().MessageDlg(
            this, "Upozornění",
            "Váš systém WINDOWS 7 nepodporuje potřebné verze zabezpečené komunikace https",
            TMsgDlgType::mtWarning, mbOK);
        Protokol("Váš systém WINDOWS 7 nepodporuje potřebné verze zabezpečené komunikace https.");
        Protokol("Problém vyřešíte instalací této opravy: " + KnWebUrl(knweb::Oprava));
    }
}

void TFPrehledKU::Info1Click(int32_t tag) {
    const int32_t k = FKu.Kurzor().KOD;
    if (k == 0 || Stahuje())
        return;
    if (tag == ctInfo || tag == ctRuian) {
        OtevriStranku(UrlSouboru(tag, k, {}, ObecKod()));
        return;
    }
    AdresaSouboru(tag, FStahovani, [this, tag, k](const std::string& url) { Stahni(tag, k, url); });
}

void TFPrehledKU::Stahni(int32_t tag, int32_t k, const std::string& url) {
    const std::string base = platform::IncludeTrailingPathDelimiter(SlozkaStazeni) + std::to_string(k);
    const std::string target = base + ".zip";
    try {
        platform::ForceDirectories(SlozkaStazeni);
        OdsunZip(base);
    } catch (const platform::Exception& e) {
        Protokol(std::string("Exception: ") + e.what());
    }
    butCUZK->setEnabled(false);
    auto id = std::make_shared<platform::THttpTransfer>(0);
    *id = HttpGetToFileAsync(url, target, [this, tag, k, target, id](const std::string& result) {
        Odeber(FStahovani, *id);
        butCUZK->setEnabled(true);
        if (result.starts_with("Exception:"))
            Protokol("Exception: " + result.substr(10));
        PoStazeni(tag, k, target);
    });
    FStahovani.push_back(*id);
}

void TFPrehledKU::PoStazeni(int32_t tag, int32_t k, const std::string& target) {
    namespace fs = std::filesystem;
    const TNaVrchu naVrchu([this](bool on) { NaVrchu(on); });
    const std::string K = std::to_string(k);
    std::error_code ec;
    if (!fs::is_regular_file(target, ec)) {
        ShellDialogs().MessageDlg(this, "Upozornění",
                                  platform::Format("Soubor %s se nepodařilo stáhnout", {K + ".zip"}),
                                  TMsgDlgType::mtWarning, mbOK);
        return;
    }
    const int32_t volba = Volba("Co se má se staženým souborem udělat?",
                                {"Rozbalit a otevřít (importovat)", "Jen rozbalit", "Nic"});
    if (volba < 0 || volba == 2)
        return;
    const TMainPom* pom = MainPomPtr();
    const std::string folder =
        VyberAdresar("Výběr adresáře pro stažený soubor", pom ? pom->DataPath : std::string());
    if (folder.empty())
        return;
    // Refused whole (an entry that would leave the folder, or no room): nothing written, the archive kept.
    if (const platform::TUnzipResult r = platform::UnzipAll(target, folder); !r.Ok) {
        ShellDialogs().MessageDlg(this, "Upozornění", r.Error, TMsgDlgType::mtWarning, mbOK);
        return;
    }
    const std::string expected = platform::IncludeTrailingPathDelimiter(folder) + K + CuzkPripona(tag);
    if (!fs::is_regular_file(expected, ec))
        return;
    if (ShellDialogs().MessageDlg(this, "",
                                  platform::Format("Úspěšně rozbaleno do %s. Má se ZIP smazat?",
                                                   {platform::ExtractFileName(expected)}),
                                  TMsgDlgType::mtConfirmation, mbYes | mbNo) == mrYes)
        fs::remove(target, ec);
    TMainPom* main = MainPomPtr();
    if (volba != 0 || tag == ctGp || !main)
        return;
    main->OpenList.push_back({0, QString::fromStdString(expected).left(255).toStdString()});
    main->AutoExpoVFKtoQYD = true;
    platform::TMessageBus& bus = platform::MessageBus();
    if (bus.MainWindow())
        bus.Post(bus.MainWindow(), GDM_OPENLIST);
    close();
}

void TFPrehledKU::OnMessage(platform::TMessage& m) {
    if (m.Msg == GDM_PREHLEDKU_LOAD) {
        if (!FKu.Connected() && FKu.OtevriPrehledKU())
            Nacti();
        return;
    }
    if (m.Msg != GDM_VIEWEVENT || !isVisible())
        return;
    const auto* p = std::any_cast<TEventRec*>(&m.LParam);
    if (p && *p && (*p)->ev == GDM_MOUSEDOWN && (*p)->evShift.Contains(platform::ssLeft))
        FKu.BlizkeKATUZEN((*p)->evP, 0);
}

void BindPrehledKU() {
    TPrehledKUBinding& b = Binding();
    b.Ku = std::make_unique<TPrehledKU>();
    SetPrehledKU(b.Ku.get());
    WorkGdsPorts().Import.SetKATUZE = [](int32_t ku, bool& doubleNumbering, int32_t& serial) {
        if (!PrehledKU().SetKATUZE(ku))
            return false;
        doubleNumbering = PrehledKU().DvojiCis();
        serial = PrehledKU().PorCis();
        return true;
    };
    WorkGdsPorts().Import.KatuzeTexty = [](int32_t ku, TKatuzeTexty& t) {
        TPrehledKUPort& p = PrehledKU();
        if (!p.SetKATUZE(ku))
            return false;
        t = {p.BlNazev(), p.BlOkres(), p.BlObec(), p.BlKpu1(), p.BlKpu2()};
        return true;
    };
    ShellWindows().Register(TWinClass::TFPrehledKU,
                            [ku = b.Ku.get()] { return std::make_unique<TFPrehledKU>(*ku); });
}

void BindPrehledKUWindow() {
    ShellWindows().Get(TWinClass::TFPrehledKU);
}

void UnbindPrehledKU() {
    ShellWindows().Close(TWinClass::TFPrehledKU);
    SetPrehledKU(nullptr);
    Binding().Ku.reset();
}

} // namespace tarvo
