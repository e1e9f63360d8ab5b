/*
 * Shows lines of text about nearby objects in a read-only box and lets the user copy the
 * selection. Text arrives in two steps: PisBlizke without arguments empties the box and starts the
 * finder, and the overload with Lines, part of the TInfObjWindow interface, replaces the content.
 * The selection alone decides whether the copy action is enabled. Hiding posts the window's own
 * pointer to the main window, so the object has to outlive that message.
 */
#include "jobs/InfoObj.h"

#include "display/DgContext.h"
#include "platform/Messages.h"

#include <QAction>
#include <QFontDatabase>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QVBoxLayout>

namespace tarvo {

TFInfObj::TFInfObj(QWidget* parent)
    : QWidget(parent, Qt::Tool), FLBox2(new QPlainTextEdit(this)), FPopupMenu1(new QMenu(this)),
      FKoprovat1(new QAction(QString::fromUtf8("Kopírovat"), this)) {
    setObjectName("FInfObj");
    setWindowTitle(QString::fromUtf8(Disp().ShellSettings.English ? "Object information" : "Informace o objektu"));
    FLBox2->setObjectName("LBox2");
    FLBox2->setReadOnly(true);
    FLBox2->setLineWrapMode(QPlainTextEdit::NoWrap);
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setBold(true);
    FLBox2->setFont(font);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(FLBox2);
    resize(360, 240);

    FKoprovat1->setObjectName("Koprovat1");
    FKoprovat1->setShortcut(QKeySequence::Copy);
    FKoprovat1->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    FPopupMenu1->addAction(FKoprovat1);
    // A shortcut with this context works only for an action that belongs to the widget; being in
    // the popup menu does not give Ctrl+C to the window.
    addAction(FKoprovat1);
    connect(FKoprovat1, &QAction::triggered, FLBox2, &QPlainTextEdit::copy);
    FLBox2->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(FLBox2, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
        PopupMenu1Popup();
        FPopupMenu1->popup(FLBox2->mapToGlobal(p));
    });
    connect(FLBox2, &QPlainTextEdit::selectionChanged, this, [this] { PopupMenu1Popup(); });
    PopupMenu1Popup();
}

void TFInfObj::Clear() {
    FLBox2->clear();
}

void TFInfObj::PisBlizke() {
    Clear();
    // The destructor moves the caret on a normal return and also while an exception passes
    // through.
    struct TCaretToStart {
        QPlainTextEdit* Box;
        ~TCaretToStart() { Box->moveCursor(QTextCursor::Start); }
    } caret{FLBox2};
    // The qualified name picks the free function; unqualified, the call would find the member and
    // recurse.
    tarvo::PisBlizke();
}

void TFInfObj::PisBlizke(const TBlizkeGds& /*Bl*/, const std::vector<std::string>& Lines) {
    QString text;
    for (size_t i = 0; i < Lines.size(); ++i) {
        // The separator goes before each line but the first, so the text has no empty last line.
        if (i > 0)
            text += '\n';
        text += QString::fromStdString(Lines[i]);
    }
    FLBox2->setPlainText(text);
    FLBox2->moveCursor(QTextCursor::Start);
}

void TFInfObj::PopupMenu1Popup() {
    FKoprovat1->setEnabled(FLBox2->textCursor().hasSelection());
}

void TFInfObj::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    try {
        platform::MessageBus().Post(platform::MessageBus().MainWindow(), GDM_FORMHIDDEN, 0,
                                    static_cast<QWidget*>(this));
    } catch (...) {
        // the window hides whatever the main window makes of it
    }
}

} // namespace tarvo
