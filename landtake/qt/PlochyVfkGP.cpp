/*
 * Runs the modal window that collects parcel areas from VFK files into one record store, wplo.
 * OtevriPlochyVfkGP creates the window, loads the area file and runs the dialog; the button then
 * adds records through NactiSoubory, and Obnov brings the grid and the count up to date. The grid
 * draws straight from wplo, so its row count has to follow Pocet(). Closing writes the store in
 * done, and Okno keeps a second window from being opened meanwhile.
 */
#include "landtake/qt/PlochyVfkGP.h"

#include "cadastre/vfk/CtiVKF.h" // CtiNovyStavPar
#include "foundation/DMemRec.h"
#include "foundation/DMemRec_ParCis.h"   // TPlochyVfkGpObj
#include "foundation/DSysUtil_Parcels.h" // ParcIdentToStr
#include "foundation/qt/KGrid.h"
#include "foundation/qt/QtLoops.h"
#include "platform/Format.h"
#include "shell/ShellDialogs.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarvo {

namespace {

// Not an owner: the constructor sets it and the destructor clears it.
TPlochyVfkGP* Okno = nullptr;

} // namespace

TPlochyVfkGP* PlochyVfkGP() {
    return Okno;
}

TPlochyVfkGP::TPlochyVfkGP(QWidget* parent) : QDialog(parent) {
    Okno = this;
    setObjectName("PlochyVfkGP");
    setWindowTitle(QString::fromUtf8("Plochy parcel nového stavu z VFK pro GP"));
    auto* v = new QVBoxLayout(this);
    Panel1 = new QWidget(this);
    auto* h = new QHBoxLayout(Panel1);
    h->setContentsMargins(0, 0, 0, 0);
    BtnOpenVfk = new QPushButton(QString::fromUtf8("Načti soubory vfk"), Panel1);
    BtnOpenVfk->setObjectName("BtnOpenVfk");
    h->addWidget(BtnOpenVfk);
    h->addStretch();
    v->addWidget(Panel1);
    Lst1 = new TKGrid(this);
    Lst1->setObjectName("Lst1");
    Lst1->SetColCount(4);
    Lst1->OnDrawCell = [this](int col, int row) {
        static const char* const hlavicka[] = {"N", "Číslo parcely", "Výměra", "Druh pozemku"};
        TKGrid::TCell c;
        if (row == 0) {
            c.Text = QString::fromUtf8(hlavicka[col]);
            return c;
        }
        const auto* r = wplo && row <= Pocet()
                            ? static_cast<const TPlochaVfkRec*>(wplo->plMem().GetRecPtr(row - 1))
                            : nullptr;
        if (!r) {
            c.Text = "???";
            return c;
        }
        // ParcIdentToStr takes these three by name, but the cell uses only its returned text; the
        // number in front comes from the record's own KU.
        int32_t ku = 0;
        uint8_t dil = 0, typ = 0;
        switch (col) {
        case 0:
            c.Text = QString::number(row);
            break;
        case 1:
            c.Text = QString::fromStdString(std::to_string(r->ccV.KU) + " " +
                                            ParcIdentToStr(r->ccV, ku, dil, typ));
            break;
        case 2:
            c.Text = QString::number(r->Vym);
            break;
        default:
            c.Text = QString::number(r->Kult);
            break;
        }
        return c;
    };
    v->addWidget(Lst1, 1);
    PanStat = new QLabel(this);
    PanStat->setObjectName("PanStat");
    v->addWidget(PanStat);
    connect(BtnOpenVfk, &QPushButton::clicked, this, [this] {
        // Exceptions must not pass through Qt's signal delivery, so a file that cannot be read
        // ends as a message here.
        try {
            BtnOpenVfkClick();
        } catch (const std::exception& e) {
            ShellDialogs().ShowMessage(e.what());
        }
    });
    resize(460, 520);
}

TPlochyVfkGP::~TPlochyVfkGP() {
    // After a successful done the flag UlozitPriUvolneni is already off, so the file is not
    // written twice.
    wplo.reset(); // writes the area file
    if (Okno == this)
        Okno = nullptr;
}

int32_t TPlochyVfkGP::Pocet() const {
    return wplo ? wplo->Count() : 0;
}

int32_t TPlochyVfkGP::LoadPlochy(const std::string& Jm) {
    if (!wplo)
        wplo = std::make_unique<TPlochyVfkGpObj>();
    // wplo is made before this return, so records can be added even without a file name. The test
    // also guards back(), which needs a non-empty string.
    if (Jm.empty())
        return 0;
    // "zabor/" becomes "zabor/ZaborPlochyVfkGP.csv", while "zabor/a.csv" is used as it stands.
    const bool slozka = Jm.back() == '/' || Jm.back() == '\\';
    return wplo->LoadPlochy(slozka ? Jm + "ZaborPlochyVfkGP.csv" : Jm);
}

int32_t TPlochyVfkGP::LoadFromVfk(const std::string& Jm) {
    if (!wplo)
        wplo = std::make_unique<TPlochyVfkGpObj>();
    return CtiNovyStavPar(Jm, wplo.get());
}

void TPlochyVfkGP::BtnOpenVfkClick() {
    TFileDialogSpec spec;
    spec.Filter = "*.vfk (*.vfk)";
    spec.DefaultExt = "vfk";
    if (const auto choice = ShellDialogs().OpenFiles(spec, true))
        NactiSoubory(choice->Files);
}

// Reads the files in turn into the same store. If the second of three throws, the third is not
// read, but the records of the first remain.
void TPlochyVfkGP::NactiSoubory(const std::vector<std::string>& files) {
    // Its destructor calls Obnov on the way out, also when an exception leaves the loop, so the
    // grid and the count match the store before the error message appears.
    struct TKonec {
        TPlochyVfkGP& O;
        ~TKonec() { O.Obnov(); }
    } konec{*this};
    for (const std::string& f : files)
        if (LoadFromVfk(f) > 0)
            Lst1->SetRowCount(Pocet() + 1);
}

void TPlochyVfkGP::Obnov() {
    Lst1->SetRowCount(Pocet() + 1);
    Lst1->FocusCell(0, 1);
    PisStatus();
}

void TPlochyVfkGP::PisStatus() {
    PanStat->setText(QString::fromStdString(platform::Format("%d ploch", {Pocet()})));
}

void TPlochyVfkGP::done(int result) {
    // Accepting, Esc and the window frame all lead here. When writing throws, the flag is not
    // turned off, the error is shown and the dialog closes all the same.
    try {
        if (wplo) {
            wplo->UlozPlochy();
            wplo->UlozitPriUvolneni = false; // written
        }
    } catch (const std::exception& e) {
        ShellDialogs().ShowMessage(e.what());
    }
    QDialog::done(result);
}

void TPlochyVfkGP::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // LoadPlochy does not touch the grid, so the records loaded before the window opened get their
    // rows here.
    Obnov();
}

void OtevriPlochyVfkGP(const std::string& Jm, QWidget* parent) {
    if (Okno)
        return;
    // A local object: its destructor has run before this function returns, so the caller may go on
    // with the written areas.
    TPlochyVfkGP okno(parent);
    okno.LoadPlochy(Jm);
    ExecDialog(okno);
}

} // namespace tarvo
