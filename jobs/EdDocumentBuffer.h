// The search engines' text buffer over a Qt text document and a caret cursor.
#pragma once

#include "jobs/EdSearchEngine.h"

#include <QString>
#include <QTextCursor>

class QTextDocument;

namespace tarvo {

// Qt's cursor positions (UTF-16 units) mapped to byte offsets of the UTF-8 text, and back.
class TEdDocumentBuffer : public TEdTextBuffer {
public:
    TEdDocumentBuffer(QTextDocument& Doc, const QTextCursor& Caret);

    const std::string& Text() const override { return FText; }
    size_t SelStart() const override { return ToByte(FCaret.selectionStart()); }
    size_t SelEnd() const override { return ToByte(FCaret.selectionEnd()); }
    void SetSelection(size_t Start, size_t End) override;
    void ReplaceRange(size_t Start, size_t End, const std::string& With) override;

    // The caret with the last selection the engine made.
    const QTextCursor& Caret() const { return FCaret; }

private:
    void Reload();
    size_t ToByte(int Pos) const;
    int ToQt(size_t Byte) const;

    QTextDocument& FDoc;
    QTextCursor FCaret;
    QString FQText;
    std::string FText;
};

} // namespace tarvo
