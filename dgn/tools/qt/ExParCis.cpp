/*
 * Leads the user through three pages that export a drawing's parcel numbers: choosing the texts,
 * resolving duplicates, and saving a new drawing with a text file. BtnOKClick moves through the
 * pages in that order; the first creates Work, which holds the collected records for the other
 * two. On the second page ShowNextRun and Button1Click alternate until no run of duplicates is
 * left. ErrLines gathers the error list, which WriteErr puts into ParCis.err as the work proceeds.
 * The window does not block its opener and deletes itself when closed.
 */
#include "dgn/tools/qt/ExParCis.h"

#include "dgn/source/DgnGds.h"
#include "dgn/tools/DbToDgn.h" // DbToDgnTypes
#include "dgn/tools/ExParCis.h"
#include "dgn/tools/qt/DgnOutName.h"
#include "dgn/tools/qt/DgnPcFr.h"
#include "display/DgData.h" // GDM_GDSCLOSED
#include "foundation/DStream_TxFile.h"
#include "foundation/DSysUtil_DateTime.h"
#include "foundation/qt/QtFilter.h"
#include "platform/Format.h"
#include "platform/Messages.h"
#include "platform/Path.h"
#include "pointlists/SezObj0.h" // GDM_MARKPOINT
#include "shell/DMainPom.h"
#include "shell/ShellContext.h"
#include "shell/ShellDialogs.h"
#include "shell/UActLst.h" // TCmdStateGuard

#include <QComboBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace tarvo {

namespace {

// Set by ShowParCisla and cleared in the destructor; while it is set, no second export is created.
TFParCisla* GParCisla = nullptr;
// The commands that stay enabled while the export is open: a new window, the end, measuring, help.
const std::vector<uint16_t> ParCislaCmds{3, 16, 17, 77};

// Posts the point-mark message with 0 to take back the mark set from the duplicate list; without a
// main window there is nothing to post to.
void HideMark() {
    platform::TMessageBus& bus = platform::MessageBus();
    if (bus.MainWindow())
        bus.Post(bus.MainWindow(), GDM_MARKPOINT, 0);
}

} // namespace

TFParCisla::TFParCisla(TGdsDgn& D, QWidget* Parent) : QDialog(Parent), FDgn(&D) {
    setObjectName("FParCisla");
    setWindowTitle("Parcelní čísla");
    // Nobody waits for or deletes this window, so closing it must free it. Qt defers that deletion
    // to the event loop, so handlers can still return normally after close().
    setAttribute(Qt::WA_DeleteOnClose);
    // Held as a member, so the limited command state lasts as long as the window.
    OldECmd = std::make_unique<TCmdStateGuard>(ParCislaCmds, false);
    auto* top = new QVBoxLayout(this);
    Notebook1 = new QStackedWidget(this);

    auto* select = new QWidget(Notebook1);
    auto* sl = new QVBoxLayout(select);
    auto* in = new QHBoxLayout;
    editVstup = new QLineEdit(QString::fromStdString(D.SourceName()), select);
    editVstup->setReadOnly(true);
    in->addWidget(new QLabel("Vstupní DGN", select));
    in->addWidget(editVstup);
    sl->addLayout(in);
    FrDgnPc1 = new TFrDgnPc(DgnPcExportCfg(), true, select);
    FrDgnPc1->setTitle(" Identifikace parcelních čísel ");
    sl->addWidget(FrDgnPc1);
    // The range 1 to 65535 matches the uint16_t to which BtnOKClick converts the value.
    const TDgnLinkRow link = DgnLinkRow(select, "&MapId", 1, 65535, DbToDgnDefaultType);
    ComboBox1 = link.Typ;
    edEntity = link.Entity;
    edMapID = link.Third;
    edMapID->setText("1");
    sl->addLayout(link.Row);
    Notebook1->addWidget(select);

    auto* toTxt = new QWidget(Notebook1);
    auto* tl = new QVBoxLayout(toTxt);
    PanErrDupl = new QWidget(toTxt);
    auto* pl = new QVBoxLayout(PanErrDupl);
    pl->addWidget(new QLabel("Vyberte planý  řádek", PanErrDupl));
    Label11 = new QLabel(PanErrDupl);
    pl->addWidget(Label11);
    ListBox1 = new QListWidget(PanErrDupl);
    pl->addWidget(ListBox1);
    Button1 = new QPushButton("Další chyba", PanErrDupl);
    pl->addWidget(Button1);
    PanErrDupl->hide();
    tl->addWidget(PanErrDupl);
    Notebook1->addWidget(toTxt);

    auto* ulozit = new QWidget(Notebook1);
    auto* ul = new QVBoxLayout(ulozit);
    QHBoxLayout* outRow = nullptr;
    JmDgnOut = DgnOutRow(ulozit, D.SourceName(), outRow, "&Výstupní DGN doplněné  o MSLINK parcelních čísel");
    ul->addLayout(outRow);
    auto* txtRow = new QHBoxLayout;
    auto* txtLabel = new QLabel("&Textový soubor parcelních čísel +MSLINK", ulozit);
    jmOut = new QLineEdit(ulozit);
    txtLabel->setBuddy(jmOut);
    auto* txtChoose = new QToolButton(ulozit);
    txtChoose->setText("...");
    txtRow->addWidget(jmOut);
    txtRow->addWidget(txtChoose);
    ul->addWidget(txtLabel);
    ul->addLayout(txtRow);
    Notebook1->addWidget(ulozit);
    top->addWidget(Notebook1);

    Errkec = new QLabel(this);
    top->addWidget(Errkec);
    auto* buttons = new QHBoxLayout;
    BtnOK = new QPushButton("&Další", this);
    BtnOK->setEnabled(false);
    BitBtn2 = new QPushButton("Storno", this);
    buttons->addStretch();
    buttons->addWidget(BtnOK);
    buttons->addWidget(BitBtn2);
    top->addLayout(buttons);

    // Connected only after all pages and buttons exist, since Validate uses controls from several
    // of them.
    FrDgnPc1->OnChange = [this] { Validate(); };
    for (QLineEdit* e : {JmDgnOut, jmOut})
        connect(e, &QLineEdit::textChanged, this, [this] { Validate(); });
    connect(txtChoose, &QToolButton::clicked, this, [this] {
        const auto name =
            ShellDialogs().SaveFileName({"",
                                         QtFilter("Text|*.TXT"),
                                         platform::ExtractFilePath(FDgn ? FDgn->SourceName() : ""),
                                         {},
                                         "TXT"});
        if (name)
            jmOut->setText(QString::fromStdString(*name));
    });
    connect(ListBox1, &QListWidget::itemClicked, this, [this] { ListBox1Click(); });
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(BtnOK, &QPushButton::clicked, this, [this] { BtnOKClick(); });
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::close);
    FReceiver = platform::MessageBus().Register([this](platform::TMessage& m) {
        if (m.Msg != GDM_GDSCLOSED)
            return;
        if (const auto* g = std::any_cast<TGDSource*>(&m.LParam); g && FDgn && *g == FDgn) {
            // Nulled before closing; BtnOKClick and the file chooser test it. Only the message for
            // this very drawing counts.
            FDgn = nullptr; // the drawing is gone: nothing more is done to it
            close();
        }
    });

    // The path is made absolute once, so later writes reach the drawing's folder even if the
    // current directory changes.
    ErrFile = platform::ExtractFilePath(platform::ExpandFileName(D.SourceName())) + "ParCis.err";
    const TFormatSettings& f = RecordsCtx().UserFormatSettings;
    ErrLines.push_back(platform::Format("Soubor %s  %s", {D.SourceName(), DateTimeToStr(LocalNow(), f)}));
    WriteErr();
    FrDgnPc1->Model.RunTest();
}

TFParCisla::~TFParCisla() {
    platform::MessageBus().Unregister(FReceiver);
    if (GParCisla == this)
        GParCisla = nullptr;
}

// Writes the complete list on each call, not just the lines added since the last one.
void TFParCisla::WriteErr() {
    try {
        WriteTextFile(ErrFile, [&](TxFile& out) {
            for (const std::string& l : ErrLines)
                out.Writeln(l);
        });
    } catch (const std::exception&) {
        // a folder that takes no file keeps no error list; the export goes on
    }
}

// Covers pages 0 and 2 only. On page 1 the button is governed by BtnOKClick and ShowNextRun,
// because it depends on the duplicates still open.
void TFParCisla::Validate() {
    const int page = Notebook1->currentIndex();
    if (page == 0) {
        BtnOK->setEnabled(FrDgnPc1->OK());
        Errkec->setText(QString::fromStdString(FrDgnPc1->ErrTx()));
    } else if (page == 2) {
        BtnOK->setEnabled(!JmDgnOut->text().trimmed().isEmpty() && !jmOut->text().trimmed().isEmpty());
    }
}

void TFParCisla::BtnOKClick() {
    if (!FDgn)
        return;
    // Disabled at the start of each step, so a step cannot be started twice; the branches enable
    // it again when the next step may follow.
    BtnOK->setEnabled(false);
    const int page = Notebook1->currentIndex();
    if (page == 0) {
        // Created only on page 0, which is why the later pages can rely on Work being there.
        Work = std::make_unique<TExParCis>(FDgn->DgnF(), ErrLines);
        const bool found = Work->Collect(FrDgnPc1->Model, uint16_t(edMapID->text().toInt()),
                                         uint16_t(edEntity->text().toInt()));
        Notebook1->setCurrentIndex(1);
        Errkec->setText(QString::fromStdString(Work->Message));
        // With duplicates the button stays disabled until ShowNextRun finds no more of them.
        // Without duplicates it depends on whether anything was found; if not, the message stays
        // and the export cannot go on.
        if (found && !Work->ErrList.empty()) {
            PanErrDupl->show();
            ShowNextRun();
        } else {
            BtnOK->setEnabled(found);
        }
        WriteErr();
    } else if (page == 1) {
        BtnOK->setText("&Uložit");
        Notebook1->setCurrentIndex(2);
        // Needed after the page change, since both names may already be filled in and no text
        // signal would then come.
        Validate();
    } else {
        const auto out = DgnOutForOK(*JmDgnOut, FDgn->SourceName());
        if (!out)
            return;
        try {
            Work->Save(*out, jmOut->text().trimmed().toStdString(), DgnLinkType(*ComboBox1));
        } catch (const std::exception& e) {
            WriteErr();
            ShellDialogs().ShowMessage(e.what());
            // Enables the button again after a failed save, so the user can change a name and
            // retry with the same records.
            Validate();
            return;
        }
        WriteErr();
        close();
    }
}

// Shows the next run of duplicates, or ends the page when NextRun returns no lines: the panel goes
// away and the user may continue to saving.
void TFParCisla::ShowNextRun() {
    HideMark();
    const std::vector<std::string> lines = Work->NextRun();
    ListBox1->clear();
    if (lines.empty()) {
        PanErrDupl->hide();
        Errkec->setText(QString::fromStdString(Work->Message));
        Button1->hide();
        BtnOK->setEnabled(true);
        return;
    }
    // Locked until a line of the new run is clicked, so each run needs its own choice.
    Button1->setEnabled(false);
    Label11->setText(QString::fromStdString(platform::Format("Chyba číslo %d", {Work->IndDupl + 1})));
    for (const std::string& l : lines)
        ListBox1->addItem(QString::fromStdString(l));
    WriteErr();
}

void TFParCisla::ListBox1Click() {
    const QListWidgetItem* it = ListBox1->currentItem();
    if (!it || !Work)
        return;
    const QString t = it->text();
    // The record number stands after the last '=' of the line: a line ending in "=12" marks the
    // point of record 12. Searching from the end keeps an earlier '=' in the text from
    // interfering.
    const int i = t.mid(t.lastIndexOf('=') + 1).toInt();
    // Limits the number to existing records before Rec is called; the mark is also skipped when
    // there is no main window object.
    if (i >= 0 && i < Work->Count())
        if (TMainPom* pom = MainPomPtr())
            pom->NaznacAktBod(Work->Rec(i).P);
    Button1->setEnabled(true);
}

void TFParCisla::Button1Click() {
    // currentRow is -1 when nothing is selected.
    if (!Work || ListBox1->currentRow() < 0)
        return;
    // Takes the line's position in the list, not the record number that ListBox1Click reads. It
    // must precede ShowNextRun, which clears the list.
    Work->ResolveRun(ListBox1->currentRow());
    ShowNextRun();
    // Needed after the last run, where ShowNextRun returns before its own write.
    WriteErr();
}

TFParCisla* OpenParCisla() {
    return GParCisla;
}

void ShowParCisla(TGdsDgn* Dgn, QWidget* Owner) {
    if (!Dgn)
        return;
    // The open export keeps its drawing: its records belong to that drawing's elements.
    if (!GParCisla)
        GParCisla = new TFParCisla(*Dgn, Owner);
    // Serves both a new and an already open export, bringing the window to the front without
    // waiting for it to close.
    GParCisla->show();
    GParCisla->raise();
}

} // namespace tarvo
