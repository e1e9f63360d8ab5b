#include "printing/qt/ParaAttributes.h"

#include "foundation/qt/RtfText.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextList>

#include <cmath>
#include <cstdlib>

namespace tarvo {

namespace {

constexpr int TwipsPerPoint = 20;

int32_t Points(int twips) {
    return static_cast<int32_t>(std::nearbyint(twips / double(TwipsPerPoint)));
}

// Files give lengths in any twips: a length that is the same in whole points stays as it was.
TRtfParagraph KeptTwips(const TRtfParagraph& old, TRtfParagraph p) {
    for (auto field : {&TRtfParagraph::FirstIndent, &TRtfParagraph::LeftIndent, &TRtfParagraph::RightIndent,
                       &TRtfParagraph::SpaceBefore, &TRtfParagraph::SpaceAfter, &TRtfParagraph::LineSpacing})
        if (Points(old.*field) == Points(p.*field) &&
            (field != &TRtfParagraph::LineSpacing || old.LineMultiple == p.LineMultiple))
            p.*field = old.*field;
    return p;
}

// The blocks from the selection's start to its end.
template <class F> void ForEachBlock(QTextCursor& cursor, F f) {
    const QTextDocument* doc = cursor.document();
    const QTextBlock last = doc->findBlock(cursor.selectionEnd());
    for (QTextBlock b = doc->findBlock(cursor.selectionStart()); b.isValid(); b = b.next()) {
        f(b);
        if (b == last)
            break;
    }
}

} // namespace

TParaAttributes ParaAttributesOf(const QTextCursor& cursor) {
    const QTextBlock block = cursor.block();
    const TRtfParagraph p = ParagraphOf(block.blockFormat());
    TParaAttributes a;
    a.FirstIndent = Points(p.LeftIndent + p.FirstIndent);
    a.LeftIndent = Points(-p.FirstIndent);
    a.RightIndent = Points(p.RightIndent);
    a.Alignment = p.Alignment;
    a.SpaceBefore = Points(p.SpaceBefore);
    a.SpaceAfter = Points(p.SpaceAfter);
    a.LineSpacingRule = p.LineMultiple      ? TLineSpacingRule::lsMultiple
                        : p.LineSpacing > 0 ? TLineSpacingRule::lsAtLeast
                        : p.LineSpacing < 0 ? TLineSpacingRule::lsExactly
                                            : TLineSpacingRule::lsSingle;
    a.LineSpacing = Points(std::abs(p.LineSpacing));
    a.Numbering = block.textList() ? TParaNumbering::nsBullet : TParaNumbering::nsNone;
    for (const TRtfTab& t : p.Tabs)
        a.Tabs.push_back({Points(t.Position), t.Kind, t.Leader});
    return a;
}

void SetParaAttributes(QTextCursor& cursor, const TParaAttributes& a) {
    TRtfParagraph p;
    p.FirstIndent = -a.LeftIndent * TwipsPerPoint;
    p.LeftIndent = (a.FirstIndent + a.LeftIndent) * TwipsPerPoint;
    p.RightIndent = a.RightIndent * TwipsPerPoint;
    p.Alignment = a.Alignment;
    p.SpaceBefore = a.SpaceBefore * TwipsPerPoint;
    p.SpaceAfter = a.SpaceAfter * TwipsPerPoint;
    const int spacing = a.LineSpacing * TwipsPerPoint;
    p.LineSpacing = a.LineSpacingRule == TLineSpacingRule::lsExactly  ? -spacing
                    : a.LineSpacingRule == TLineSpacingRule::lsSingle ? 0
                                                                      : spacing;
    p.LineMultiple = a.LineSpacingRule == TLineSpacingRule::lsMultiple;
    for (const TParaTab& t : a.Tabs)
        p.Tabs.push_back({t.Position * TwipsPerPoint, t.Alignment, t.Leader});
    cursor.beginEditBlock();
    ForEachBlock(cursor, [&](const QTextBlock& b) {
        QTextBlockFormat f = b.blockFormat();
        SetParagraph(f, KeptTwips(ParagraphOf(f), p));
        QTextCursor(b).setBlockFormat(f);
    });
    SetParaNumbering(cursor, a.Numbering);
    cursor.endEditBlock();
}

void SetParaNumbering(QTextCursor& cursor, TParaNumbering numbering) {
    cursor.beginEditBlock();
    ForEachBlock(cursor, [&](const QTextBlock& b) {
        QTextList* list = b.textList();
        if (numbering == TParaNumbering::nsNone) {
            if (list)
                list->remove(b);
            return;
        }
        if (list)
            return;
        if (QTextList* previous = b.previous().textList()) {
            previous->add(b);
            return;
        }
        QTextListFormat lf;
        lf.setStyle(QTextListFormat::ListDisc);
        lf.setIndent(0);
        QTextCursor(b).createList(lf);
    });
    cursor.endEditBlock();
}

TRichEditContext& RichEditCtx() {
    static TRichEditContext context;
    return context;
}

} // namespace tarvo
