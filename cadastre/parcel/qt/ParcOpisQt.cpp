/*
 * Feeds a finished description to the protocol, the clipboard or the printer, and builds the
 * sunken labels that show values. The printer is opened for each print call and released when that
 * call ends.
 */
#include "cadastre/parcel/qt/ParcOpisQt.h"

#include "display/DgContext.h"
#include "foundation/qt/QtLoops.h"
#include "platform/Print.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>

namespace tarvo {

QString QStr(const std::string& s) {
    return QString::fromStdString(s);
}

QLabel* ValueLabel(QWidget* parent, const char* name) {
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    l->setMinimumWidth(30);
    return l;
}

// The display core's handler is looked up on each written line, so the returned sink follows a
// handler set later; while none is set, the text is dropped.
TAddPrn ParcProtocol(const TAddPrn& own) {
    if (own)
        return own;
    return [](bool crlf, const std::string& s) {
        if (Disp().Protocol)
            Disp().Protocol(crlf, s);
    };
}

void OpisToClipboard(const TOpisLine& Opis0, bool SkipEmpty) {
    QGuiApplication::clipboard()->setText(QString::fromStdString(OpisToText(Opis0, SkipEmpty)));
}

void OpisPrint(QWidget* parent, const TOpisLine& Opis0, const TOpenPrinter& open, bool SkipEmpty) {
    try {
        std::unique_ptr<platform::TPrintTextFile> prn = open ? open() : nullptr;
        // Thrown so that a missing printer reaches the same message box as a failed print.
        if (!prn)
            throw platform::EPrintError("Není nastavena žádná tiskárna");
        OpisToPrinter(Opis0, *prn, SkipEmpty);
    } catch (const std::exception& e) {
        ExecError(parent, "Tisk", QString::fromUtf8(e.what()));
    }
}

} // namespace tarvo
