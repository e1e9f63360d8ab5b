/*
 * Writes a copy of a work drawing and its coordinate list in another rounding unit, driven by a
 * modal dialog. SetGDS must come first: it ties the drawing and picks the list's file extensions.
 * ShowModal then fills the controls through Priprav and runs the dialog. Start writes the new list
 * under a temporary name, then the drawing, and last renames the list into place; FHotovo makes
 * the next press of the same button close the dialog.
 */
#include "appearance/qt/LyxZaokr.h"

#include "foundation/DStream.h" // WriteFileByStream
#include "foundation/SIGLIB_Transf.h"
#include "foundation/qt/QtLoops.h" // ExecDialog
#include "platform/Format.h"
#include "platform/Path.h"
#include "pointlists/SezObj0.h"
#include "shell/ShellDialogs.h"
#include "store/DWorkObj.h"
#include "store/DWorkObj_Repos.h"
#include "workdrawing/DWorkGds.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <filesystem>

namespace tarvo {

namespace {

QString UnitText(TRoundType u) {
    std::string s;
    RoundTypeName(u, s);
    return QString::fromStdString(s);
}

} // namespace

TFZmenZaokr::TFZmenZaokr() {
    setObjectName("FZmenZaokr");
    setWindowTitle(QString::fromUtf8("Změna zaokrouhlování"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    LabVykres = new QLabel(this);
    LabZaokr = new QLabel(this);
    CbNa = new QComboBox(this);
    EdVystup = new QLineEdit(this);
    EdVystup->setReadOnly(true); // the name comes from the save dialog only
    BtnVystup = new QPushButton("...", this);
    auto* vystup = new QHBoxLayout;
    vystup->addWidget(EdVystup, 1);
    vystup->addWidget(BtnVystup);
    form->addRow(QString::fromUtf8("Výkres"), LabVykres);
    form->addRow(QString::fromUtf8("Zaokrouhlení na:"), LabZaokr);
    form->addRow(QString::fromUtf8("změnit na"), CbNa);
    form->addRow(QString::fromUtf8("&Uložit jako: "), vystup);
    layout->addLayout(form);
    Zpravy = new QListWidget(this);
    layout->addWidget(Zpravy);
    BtnStart = new QPushButton("Start", this);
    layout->addWidget(BtnStart, 0, Qt::AlignRight);
    connect(BtnVystup, &QPushButton::clicked, this, [this] { VyberVystup(); });
    connect(BtnStart, &QPushButton::clicked, this, [this] { Start(); });
}

TFZmenZaokr::~TFZmenZaokr() = default;

void TFZmenZaokr::SetGDS(TGdsPoly* drawing) {
    FGds = drawing;
    const TAbstractRepos* r = drawing ? drawing->Repos() : nullptr;
    // Without a repository the extensions are those of ss_qyd, the same as the member's initial
    // value.
    Ext = ZaokrExtensions(r ? r->RepXY_2() : ss_qyd);
}

std::string TFZmenZaokr::VykresFile() const {
    const TAbstractRepos* r = FGds ? FGds->Repos() : nullptr;
    return r ? r->GetFileName() : std::string();
}

void TFZmenZaokr::Priprav() {
    const TAbstractRepos* r = FGds ? FGds->Repos() : nullptr;
    if (!r)
        return;
    // Taken anew at each showing, because the units offered below depend on the extents.
    Lim0 = FGds->GetExtents();
    const std::string file = VykresFile();
    LabVykres->setText(QString::fromStdString(file));
    EdVystup->setText(QString::fromStdString(ZaokrVystup(file, r->RepXY_2())));
    const TRoundType current = r->RoundType();
    LabZaokr->setText(UnitText(current));
    const std::vector<TRoundType> offered = ZaokrNabidka(current, Lim0);
    CbNa->clear();
    // Each item carries its unit as data, so Zvoleno reads the number back and does not parse the
    // caption.
    for (TRoundType u : offered)
        CbNa->addItem(UnitText(u), int(u));
    // findData gives -1 when the preset is not among the offered units. No item is then selected,
    // Zvoleno returns rt_none and Start does nothing.
    CbNa->setCurrentIndex(CbNa->findData(int(ZaokrPredvolba(current, offered))));
}

bool TFZmenZaokr::ShowModal() {
    if (!FGds || !FGds->Repos())
        return false;
    Priprav();
    // Start accepts the dialog only on a press after a finished run, so true means that the run
    // ended, not that the copy succeeded.
    return ExecDialog(*this) == QDialog::Accepted;
}

TRoundType TFZmenZaokr::Zvoleno() const {
    return CbNa->currentIndex() < 0 ? rt_none : TRoundType(CbNa->currentData().toInt());
}

void TFZmenZaokr::VyberVystup() {
    TFileDialogSpec spec;
    spec.Title = "Výstupní soubor";
    spec.Filter = "QYD (*.qyd)";
    spec.DefaultExt = "qyd";
    spec.FileName = EdVystup->text().toStdString();
    const std::optional<std::string> name = ShellDialogs().SaveFileName(spec);
    // A cancelled dialog gives no name, and a refused name is dropped without a message; either
    // way the earlier text stays.
    if (name && ZaokrVystupPovolen(VykresFile(), *name))
        EdVystup->setText(QString::fromStdString(*name));
}

void TFZmenZaokr::Start() {
    if (FHotovo) {
        accept();
        return;
    }
    TAbstractRepos* r = FGds ? FGds->Repos() : nullptr;
    const TRoundType n = Zvoleno();
    // Leaves before any file is touched and while the button is still enabled, so another unit can
    // be chosen.
    if (!r || n == rt_none)
        return;
    BtnStart->setEnabled(false);
    // For "plan.qyd" the base is "plan"; the list is first written as "plan~novy" plus Ext.Xyz and
    // ends as "plan" plus Ext.Xyz.
    const std::string out = EdVystup->text().toStdString(), base = platform::ChangeFileExt(out, "");
    // The list goes under a name of its own until the drawing is written: a failure keeps an earlier copy's.
    const std::string novy = base + "~novy";
    const auto smaz = [this](const std::string& b) {
        // The error_code form of remove does not throw, which matters because this also runs
        // inside the catch block below.
        for (const char* ext : {Ext.Xyz, Ext.Xyp}) {
            std::error_code ec;
            std::filesystem::remove(b + ext, ec);
        }
    };
    // Leftovers of an interrupted run would otherwise pass the exists test below and be renamed as
    // if they belonged to this copy.
    smaz(novy);
    // The converter and CopyJineZaokr must work with the same origin and unit, so both are settled
    // before the writing starts.
    RXY0 = ZaokrPocatek(r->Hdr0.hdrM.LimD, n);
    WTrObj = std::make_unique<TDataTransfObj>(RXY0, n, (r->Hdr0.hdrM.VFlagV & VFlagOrient) != 0);
    int32_t written = 0;
    try {
        // A drawing without a coordinate list writes none; the renaming loop then removes a list
        // that an earlier copy left under the final name.
        if (r->XSezObj)
            r->XSezObj->SaveAsJineZaokr(novy + Ext.Xyz, n);
        WriteFileByStream(out, [&](platform::TStream& s) {
            r->CopyJineZaokr(
                s, *WTrObj, n, RXY0,
                [this](uint8_t typ, int32_t ind) {
                    Zpravy->addItem(
                        QString::fromStdString(platform::Format("Neznamý element %d ind:%d", {typ, ind})));
                },
                written);
        });
        // Only now the new list and side file replace the earlier ones; an earlier side file without a new
        // one would belong to no list.
        for (const char* ext : {Ext.Xyz, Ext.Xyp}) {
            if (std::filesystem::exists(novy + ext))
                std::filesystem::rename(novy + ext, base + ext);
            else
                std::filesystem::remove(base + ext);
        }
    } catch (const std::exception& e) {
        // Nothing of a failed copy stays: the drawing is written whole or not at all, and its new list goes.
        smaz(novy);
        // The count is passed by reference and may have advanced before the exception, so it is
        // cleared to make the closing message report 0.
        written = 0;
        ShellDialogs().ShowError(e.what());
    }
    // Also after a failure: what was written, and the window to be closed.
    Zpravy->addItem(QString::fromStdString(platform::Format("Zapsáno %d elementů", {written})));
    WTrObj.reset();
    FHotovo = true;
    BtnStart->setText("Close");
    BtnStart->setEnabled(true);
}

} // namespace tarvo
