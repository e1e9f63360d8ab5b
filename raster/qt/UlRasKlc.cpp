/*
 * Collects a name and a note and appends the raster's current transform to its key list. The list
 * is loaded at the first show, and until then NameOk refuses every name. NameEdited enables OK as
 * the user types, Store checks the name again and writes the key, and ShowUlRasKlic runs the
 * dialog and returns the stored ID. The dialog does not own the raster: a bus message that it has
 * closed clears FOwn, after which Store does nothing.
 */
#include "raster/qt/UlRasKlc.h"

#include "display/DgData.h"
#include "foundation/qt/QtLoops.h"
#include "platform/Sound.h"
#include "raster/RastrObjA_Base.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <cstring>

namespace tarvo {
namespace {

void Paint(QLineEdit* e, Qt::GlobalColor c) {
    QPalette p = e->palette();
    p.setColor(QPalette::Base, c);
    e->setPalette(p);
}

} // namespace

TFUlRasKlic::TFUlRasKlic(IRasterOwner* Own, const TGetSaveData& GetSaveData, const T2DTransf& Klic0,
                         const TDscTransf2D& Dst0, QWidget* Parent)
    : QDialog(Parent), FOwn(Own), FGetSaveData(GetSaveData), FKlic0(Klic0), FDst0(Dst0) {
    setWindowTitle(QString::fromUtf8("Uložení klíče"));
    LabelId = new QLabel(this);
    EditName = new QLineEdit(this);
    EditName->setMaxLength(15);
    EditNote = new QLineEdit(this);
    EditNote->setMaxLength(47);
    BtnOK = new QPushButton("OK", this);
    BtnStorno = new QPushButton("Storno", this);
    BtnOK->setEnabled(false);
    auto* grid = new QGridLayout(this);
    grid->addWidget(LabelId, 0, 0, 1, 2);
    grid->addWidget(new QLabel(QString::fromUtf8("Název:"), this), 1, 0);
    grid->addWidget(EditName, 1, 1);
    grid->addWidget(new QLabel(QString::fromUtf8("Poznámka:"), this), 2, 0);
    grid->addWidget(EditNote, 2, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BtnOK);
    buttons->addWidget(BtnStorno);
    grid->addLayout(buttons, 3, 0, 1, 2);
    EditName->installEventFilter(this);
    EditNote->installEventFilter(this);
    // textEdited reports the user's typing only; text set by the program would leave the colour
    // and OK as they were.
    connect(EditName, &QLineEdit::textEdited, this, [this] { NameEdited(); });
    connect(BtnOK, &QPushButton::clicked, this, [this] {
        Store();
        accept();
    });
    connect(BtnStorno, &QPushButton::clicked, this, &QDialog::reject);
    // The raster's layer freed meanwhile: nothing is stored for it.
    FReceiver = platform::MessageBus().Register([this](platform::TMessage& m) {
        if (m.Msg != GDM_GDSCLOSED || !FOwn)
            return;
        // The pointer form of any_cast gives null for another payload type instead of throwing.
        // The dynamic_cast reads the object, so the message must come while the source still
        // exists.
        const auto* g = std::any_cast<TGDSource*>(&m.LParam);
        if (g && *g && dynamic_cast<IRasterOwner*>(*g) == FOwn) {
            // FOwn is cleared at once, so that Store cannot reach the raster any more. The closing
            // waits for the event loop, which lets the bus finish delivering this message first.
            FOwn = nullptr;
            QTimer::singleShot(0, this, &QDialog::reject);
        }
    });
}

TFUlRasKlic::~TFUlRasKlic() {
    platform::MessageBus().Unregister(FReceiver);
}

void TFUlRasKlic::showEvent(QShowEvent* Event) {
    QDialog::showEvent(Event);
    // Showing the dialog again keeps the loaded list and the ID already on the label.
    if (!FList) {
        FList = std::make_unique<TRasTransfList>(FOwn);
        FList->LoadFromFile();
        FKey.dh.ID = FList->Hdr.MaxID + 1;
        LabelId->setText(QString::asprintf("ID=%d", static_cast<int>(FKey.dh.ID)));
    }
    Paint(EditName, Qt::yellow);
    EditName->setFocus();
}

bool TFUlRasKlic::NameOk() const {
    // FindTr gives a negative result for a name the list does not have, which is the one wanted
    // here.
    return !EditName->text().isEmpty() && FList && FList->FindTr(EditName->text().toStdString()) < 0;
}

void TFUlRasKlic::NameEdited() {
    BtnOK->setEnabled(false);
    const std::string name = EditName->text().toStdString();
    FKey.SetName(name);
    if (name.empty()) {
        Paint(EditName, Qt::yellow);
    } else if (NameOk()) {
        Paint(EditName, Qt::white);
        BtnOK->setEnabled(true);
    } else {
        Paint(EditName, Qt::red);
        platform::Beep();
    }
}

bool TFUlRasKlic::eventFilter(QObject* Object, QEvent* Event) {
    if (Event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(Event)->key();
        // Enter is consumed in both fields even when the name is refused, so it cannot press a
        // default button of the dialog. With a good name it moves from name to note, and from note
        // to OK.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && (Object == EditName || Object == EditNote)) {
            if (NameOk())
                (Object == EditName ? static_cast<QWidget*>(EditNote) : BtnOK)->setFocus();
            return true;
        }
    }
    return QDialog::eventFilter(Object, Event);
}

void TFUlRasKlic::Store() {
    TBaseBitmap* ras = FOwn ? FOwn->Ras() : nullptr;
    if (!FList || !ras || !NameOk())
        return;
    // In this state the transform handed in as Klic0 is first stored under the name "Default",
    // ahead of the new key.
    if (FList->StatF() == 3) {
        TRasTransfObj def;
        def.SetName("Default");
        def.dh.TR = FKlic0;
        def.dh.DstTr = FDst0;
        def.dh.DT = KeyClockNow();
        def.dh.ID = FList->Hdr.MaxID + 1;
        FList->AddFrom(def);
    }
    FKey.SetName(EditName->text().toStdString());
    FKey.dh.DT = KeyClockNow();
    FKey.dh.TR = ras->ToWorld();
    // The ID is taken from the list again, after the possible "Default" entry, and not kept from
    // showEvent. With MaxID 4 at this point the key gets 5.
    FKey.dh.ID = FList->Hdr.MaxID + 1;
    FKey.dh.DstTr = FDst0;
    FKey.ms = FGetSaveData ? FGetSaveData() : std::vector<uint8_t>();
    // A shorter block has no full head: it is stored unchanged and DstTr stays FDst0. In a full
    // one bytes 0 to 3 take the ID, 8 to 11 are zeroed, the note starts at 16, and bytes 4 and 5,
    // filled by the caller, replace DstTr.
    if (FKey.ms.size() >= 64) {
        // The block's head names the key and carries the note.
        std::memcpy(FKey.ms.data(), &FKey.dh.ID, 4);
        std::memset(FKey.ms.data() + 8, 0, 4);
        TextToShortStr(EditNote->text().toStdString(), reinterpret_cast<char*>(FKey.ms.data() + 16), 47);
        FKey.dh.DstTr = {static_cast<TypTransf2D>(FKey.ms[4]), static_cast<TypSrcTr2D>(FKey.ms[5])};
    }
    if (FList->AddFrom(FKey) >= 0) {
        // Result changes only after the list has taken the key, so -1 still tells the caller that
        // nothing was stored.
        Result = static_cast<int32_t>(FKey.dh.ID);
        ras->SetTrInd(FList->ActTrInd());
    }
}

int32_t ShowUlRasKlic(IRasterOwner* Own, QWidget* Caller, const TGetSaveData& GetSaveData,
                      const T2DTransf& Klic0, std::string& Note, std::string& Name,
                      const TDscTransf2D& Dst0) {
    auto dialog = std::make_unique<TFUlRasKlic>(Own, GetSaveData, Klic0, Dst0, Caller);
    // The dialog's receiver is registered by now, so a waiting message that the raster has closed
    // reaches it before the dialog is shown.
    platform::MessageBus().processPendingMessages();
    Note.clear();
    Name.clear();
    if (Caller)
        dialog->move(Caller->mapToGlobal(QPoint(0, 0)) + QPoint(30, 20));
    ExecDialog(*dialog);
    const int32_t result = dialog->Result;
    // Both texts are returned after Storno too; only the result tells whether a key was stored.
    Note = dialog->EditNote->text().toStdString();
    Name = dialog->EditName->text().toStdString();
    return result;
}

} // namespace tarvo
