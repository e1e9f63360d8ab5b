#include "jobs/EdDocumentBuffer.h"

#include <QTextDocument>
#include <gtest/gtest.h>

namespace tarvo {
namespace {

// Qt's positions count UTF-16 units, the engine's bytes: a match after "ř" and a line break lands
// where Qt has it, and a replacement keeps the rest of the text.
TEST(EdDocumentBuffer, MapsQtPositionsToTheBytesOfTheText) {
    QTextDocument doc(QString::fromUtf8("řeka\nŘEKA 𝄞 řeka"));
    QTextCursor caret(&doc);
    caret.setPosition(1);
    TEdDocumentBuffer buf(doc, caret);
    EXPECT_EQ(buf.SelEnd(), 2u);
    auto r = EdSearchPlain(buf, "řeka", "", 0);
    ASSERT_EQ(r.Found, 1);
    EXPECT_EQ(buf.Caret().selectionStart(), 5);
    EXPECT_EQ(buf.Caret().selectedText(), QString::fromUtf8("ŘEKA"));

    r = EdSearchPlain(buf, "řeka", "x", ssoReplace | ssoReplaceAll | ssoMatchCase | ssoEntireScope);
    EXPECT_EQ(r.Replaced, 2);
    EXPECT_EQ(doc.toPlainText(), QString::fromUtf8("x\nŘEKA 𝄞 x"));
    EXPECT_EQ(buf.Caret().selectionStart(), 10) << "the surrogate pair counts two";
}

} // namespace
} // namespace tarvo
