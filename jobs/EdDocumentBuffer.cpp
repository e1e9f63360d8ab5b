#include "jobs/EdDocumentBuffer.h"

#include <QTextDocument>

namespace tarvo {

TEdDocumentBuffer::TEdDocumentBuffer(QTextDocument& Doc, const QTextCursor& Caret)
    : FDoc(Doc), FCaret(Caret) {
    Reload();
}

void TEdDocumentBuffer::Reload() {
    FQText = FDoc.toPlainText();
    const QByteArray u = FQText.toUtf8();
    FText.assign(u.constData(), size_t(u.size()));
}

size_t TEdDocumentBuffer::ToByte(int Pos) const {
    return size_t(FQText.left(Pos).toUtf8().size());
}

int TEdDocumentBuffer::ToQt(size_t Byte) const {
    return int(QString::fromUtf8(FText.data(), qsizetype(std::min(Byte, FText.size()))).size());
}

void TEdDocumentBuffer::SetSelection(size_t Start, size_t End) {
    FCaret.setPosition(ToQt(Start));
    FCaret.setPosition(ToQt(End), QTextCursor::KeepAnchor);
}

void TEdDocumentBuffer::ReplaceRange(size_t Start, size_t End, const std::string& With) {
    SetSelection(Start, End);
    FCaret.insertText(QString::fromStdString(With));
    Reload();
}

} // namespace tarvo
