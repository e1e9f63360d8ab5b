/*
 * Implements a line edit whose typed characters do not reach Qt's own editing while a key check is
 * set: keyPressEvent asks the check for the resulting text, caret and validity and writes them
 * back. A range dragged from the overview of the same list is another way in, and dropEvent has
 * its first number judged by the same check. The free functions at the end prepare fields and
 * judge their text against a list.
 */
#include "pointlists/qt/SkcEditQt.h"

#include "pointlists/SezObj0.h"
#include "pointlists/qt/SezPreh_0.h" // CtiPrehData, TFSezPreh

#include <QDropEvent>
#include <QKeyEvent>
#include <QPalette>
#include <QValidator>

namespace tarvo {

namespace {

// Pasted or set text: digits only; the keys themselves go through the number rules.
class TCisliceValidator final : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override {
        for (const QChar c : input)
            if (!c.isDigit())
                return Invalid;
        return Acceptable;
    }
};

} // namespace

TCisBodEdit::TCisBodEdit(QWidget* parent) : QLineEdit(parent) {
    setValidator(new TCisliceValidator(this));
}

TCisBodEdit::~TCisBodEdit() = default;

std::string TCisBodEdit::Text() const {
    return text().toStdString();
}

void TCisBodEdit::SetValid(bool Valid) {
    FValid = Valid;
    QPalette p = palette();
    p.setColor(QPalette::Base, Valid ? Qt::white : Qt::yellow);
    setPalette(p);
}

void TCisBodEdit::SetKeyCheck(std::unique_ptr<TCisBodKeyCheck> Check) {
    FCheck = std::move(Check);
}

void TCisBodEdit::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    // With Tag set, Enter ends here: the base class does not see the key, so returnPressed is not
    // emitted, and accept() keeps it from a dialog's default button.
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && Tag != 0) {
        // The payload is the TCisBodField base, whose address can differ from the widget's, so the
        // receiver must cast back to that type.
        platform::MessageBus().Post(Tag, GDM_SEZCBENTER, 0, static_cast<TCisBodField*>(this));
        event->accept();
        return;
    }
    // Ctrl+C, for example, carries the character 0x03 and goes to the line edit; Backspace carries
    // one below space too, but is let through to the check.
    const QString t = event->text();
    // Navigation and editing keys without a character are the line edit's own.
    if (!FCheck || t.isEmpty() || (t[0] < QChar(' ') && key != Qt::Key_Backspace)) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    const char32_t ch = key == Qt::Key_Backspace ? TCisBodKeyCheck::KeyBack : t.toUcs4().value(0);
    const int selStart = hasSelectedText() ? selectionStart() : -1;
    const int selLength = hasSelectedText() ? static_cast<int>(selectedText().size()) : 0;
    const TCisBodKeyResult r = FCheck->Key(ch, Text(), cursorPosition(), selStart, selLength);
    // Accepted before the result is looked at, so that a refused key is not passed on to the
    // parent.
    event->accept();
    if (!r.Accepted)
        return;
    setText(QString::fromStdString(r.Text));
    // setText moves the caret to the end, so it is placed afterwards.
    setCursorPosition(r.Caret);
    SetValid(r.Valid);
}

// In a field without a list, or for a range from another list, the drag falls back to the line
// edit's own handling.
bool TCisBodEdit::PrijmePreh(const QDropEvent& event) const {
    TPrehRozsah r;
    return FList && CtiPrehData(event.mimeData(), r) && r.Sez == FList;
}

void TCisBodEdit::dragEnterEvent(QDragEnterEvent* event) {
    if (PrijmePreh(*event))
        event->acceptProposedAction();
    else
        QLineEdit::dragEnterEvent(event);
}

void TCisBodEdit::dragMoveEvent(QDragMoveEvent* event) {
    if (PrijmePreh(*event))
        event->acceptProposedAction();
    else
        QLineEdit::dragMoveEvent(event);
}

// The first number of the range, and the overview goes out of the way.
void TCisBodEdit::dropEvent(QDropEvent* event) {
    TPrehRozsah r;
    if (!PrijmePreh(*event) || !CtiPrehData(event->mimeData(), r)) {
        QLineEdit::dropEvent(event);
        return;
    }
    event->acceptProposedAction();
    setText(QString::fromStdString(FList->TiskCisBod(r.Min)));
    if (FCheck)
        SetValid(FCheck->Valid(Text()));
    if (auto* w = qobject_cast<QWidget*>(event->source()))
        if (auto* p = dynamic_cast<TFSezPreh*>(w->window()))
            p->hide();
    if (OnDrop)
        OnDrop();
}

// The limit is set before the text, which would otherwise be cut to the old one. A zero OwnHwnd
// leaves an earlier Tag in place. The field keeps a pointer to List, so the list must live as long
// as drops can arrive.
void InitCisBodEdit(TXyzObj0& List, TCisBodEdit& Sender, platform::TReceiverId OwnHwnd, const std::string& cb) {
    Sender.SetSeznam(&List);
    Sender.setMaxLength(List.CbMaxLength());
    Sender.SetKeyCheck(nullptr);
    Sender.setText(QString::fromStdString(cb));
    Sender.SetKeyCheck(std::make_unique<TCisBodKeyCheck>(List, false, List.CbMaxLength()));
    if (OwnHwnd != 0)
        Sender.Tag = OwnHwnd;
}

int32_t NovyBodValid(TXyzObj0& List, TCisBodEdit& Edit, TCisloBoduKM& cb) {
    int32_t r = List.CisBodValid(&Edit, cb);
    if (r == -1) {
        // A group alone: SetVcbKM_1 completes cb to point 1, and the second check judges that full
        // number, so it can still be refused.
        List.SetVcbKM_1(cb);
        Edit.setText(QString::fromStdString(List.TiskCisBod(cb)));
        r = List.CisBodValid(&Edit, cb);
        platform::MessageBus().PostToAllForms(GDM_SEZSKUPINA, 0, &List);
        Edit.setFocus();
    }
    if (r != 0) {
        Edit.setFocus();
        return r;
    }
    Edit.setText(QString::fromStdString(List.TiskCisBod(cb)));
    return 0;
}

void OznacCiziCislo(TXyzObj0& List, TCisBodEdit& Edit, int64_t Prefix) {
    TCisloBoduKM cb;
    const bool ok = List.StrToCb(cb, Edit.Text(), true) == 0;
    const bool own = ok && (Prefix == 0 || List.Predcisli(cb) == Prefix);
    QPalette p = Edit.palette();
    p.setColor(QPalette::Text, own ? Qt::black : Qt::red);
    Edit.setPalette(p);
}

void InitSkcEdit(TXyzObj0& List, TCisBodEdit& Sender, const std::string& skc) {
    const int32_t n = List.SkcMaxLength();
    Sender.setMaxLength(n);
    Sender.setText(QString::fromStdString(skc));
    // The flag true selects the group rules, where InitCisBodEdit passes false for point numbers.
    Sender.SetKeyCheck(std::make_unique<TCisBodKeyCheck>(List, true, n));
}

} // namespace tarvo
