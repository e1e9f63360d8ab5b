/*
 * Translates paragraph formats between the twips of TRtfParagraph and the whole points that the
 * dialogs edit. Reading describes one paragraph, the first of a selection; writing takes the state
 * before and after an edit and carries just the differences into each selected block. Rounding to
 * points therefore does not spread to values the user left alone. Bullets live in Qt's list
 * objects, not in the block format, and so take a separate path within the same undo step.
 */
#include "printing/qt/ParaAttributes.h"

#include "foundation/qt/RtfText.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextList>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace tarvo {

namespace {

constexpr int TwipsPerPoint = 20;
// 240 / 20 = 12: one and a half lines are 30 in the dialog and 360 in the text.
constexpr int TwipsPerLine = 12; // a multiple's twentieths of a line in RTF's 240ths

// Halves go to the even number under the default rounding mode: 30 twips (1.5 points) give 2, and
// 50 twips (2.5 points) also give 2.
int32_t Points(int twips) {
    return static_cast<int32_t>(std::nearbyint(twips / double(TwipsPerPoint)));
}

// The blocks from the selection's start to its end.
template <class F> void ForEachBlock(QTextCursor& cursor, F f) {
    const QTextDocument* doc = cursor.document();
    const QTextBlock last = doc->findBlock(cursor.selectionEnd());
    // Without a selection start and end coincide and one block is visited. A block counts even
    // when the selection ends right at its beginning. The next block is looked up after f has run,
    // so f may reformat its block but must not remove it.
    for (QTextBlock b = doc->findBlock(cursor.selectionStart()); b.isValid(); b = b.next()) {
        f(b);
        if (b == last)
            break;
    }
}

} // namespace

TParaAttributes ParaAttributesOf(const QTextBlock& block) {
    const TRtfParagraph p = ParagraphOf(block.blockFormat());
    TParaAttributes a;
    // RTF measures the first line relative to the others, the dialog the others relative to the
    // first. LeftIndent 400 with FirstIndent -200 twips becomes 10 and 10 points: the first line
    // starts at 10, the rest at 20.
    a.FirstIndent = Points(p.LeftIndent + p.FirstIndent);
    a.LeftIndent = Points(-p.FirstIndent);
    a.RightIndent = Points(p.RightIndent);
    a.Alignment = p.Alignment;
    a.SpaceBefore = Points(p.SpaceBefore);
    a.SpaceAfter = Points(p.SpaceAfter);
    // LineMultiple is tested first because it changes the unit of the number; otherwise the sign
    // tells the rule, so -240 reads as exactly 12 points.
    a.LineSpacingRule = p.LineMultiple      ? TLineSpacingRule::lsMultiple
                        : p.LineSpacing > 0 ? TLineSpacingRule::lsAtLeast
                        : p.LineSpacing < 0 ? TLineSpacingRule::lsExactly
                                            : TLineSpacingRule::lsSingle;
    a.LineSpacing = p.LineMultiple
                        ? static_cast<int32_t>(std::nearbyint(p.LineSpacing / double(TwipsPerLine)))
                        : Points(std::abs(p.LineSpacing));
    // Membership in a list of any style reads as a bullet.
    a.Numbering = block.textList() ? TParaNumbering::nsBullet : TParaNumbering::nsNone;
    // Sorted and one per position, as the tab dialog keeps them: a text may give them in any order, and two
    // may round to one point.
    for (const TRtfTab& t : p.Tabs)
        a.Tabs.push_back({Points(t.Position), t.Kind, t.Leader});
    // The stable sort keeps tabs of equal position in text order, so the first one survives: 100
    // and 105 twips both become 5 points, and the tab at 100 stays.
    std::stable_sort(a.Tabs.begin(), a.Tabs.end(),
                     [](const TParaTab& x, const TParaTab& y) { return x.Position < y.Position; });
    a.Tabs.erase(std::unique(a.Tabs.begin(), a.Tabs.end(),
                             [](const TParaTab& x, const TParaTab& y) { return x.Position == y.Position; }),
                 a.Tabs.end());
    return a;
}

TParaAttributes ParaAttributesOf(const QTextCursor& cursor) {
    return ParaAttributesOf(cursor.document()->findBlock(cursor.selectionStart()));
}

// Each paragraph of the selection keeps its own attributes but those the edit changed; a length left as it
// was keeps its exact twips.
void SetParaAttributes(QTextCursor& cursor, const TParaAttributes& before, const TParaAttributes& after) {
    const bool indents = before.FirstIndent != after.FirstIndent || before.LeftIndent != after.LeftIndent;
    const bool spacing =
        before.LineSpacingRule != after.LineSpacingRule || before.LineSpacing != after.LineSpacing;
    cursor.beginEditBlock();
    // The format starts as a copy of the block's own, so properties that SetParagraph does not
    // write are kept.
    ForEachBlock(cursor, [&](const QTextBlock& b) {
        QTextBlockFormat f = b.blockFormat();
        TRtfParagraph p = ParagraphOf(f);
        // The first line and the others are set as the edit set them: a paragraph keeps its own first-line
        // position when only the other lines moved, and their offset when only the first line did.
        if (indents) {
            // Both values are taken from p before it is overwritten, as each depends on its old
            // indents. With LeftIndent 400 and FirstIndent -200, moving the first line to 15
            // points gives first 300 and offset 200, hence LeftIndent 500 and FirstIndent -200.
            const int first = before.FirstIndent != after.FirstIndent ? after.FirstIndent * TwipsPerPoint
                                                                      : p.LeftIndent + p.FirstIndent;
            const int offset =
                before.LeftIndent != after.LeftIndent ? after.LeftIndent * TwipsPerPoint : -p.FirstIndent;
            p.FirstIndent = -offset;
            p.LeftIndent = first + offset;
        }
        if (before.RightIndent != after.RightIndent)
            p.RightIndent = after.RightIndent * TwipsPerPoint;
        if (before.Alignment != after.Alignment)
            p.Alignment = after.Alignment;
        if (before.SpaceBefore != after.SpaceBefore)
            p.SpaceBefore = after.SpaceBefore * TwipsPerPoint;
        if (before.SpaceAfter != after.SpaceAfter)
            p.SpaceAfter = after.SpaceAfter * TwipsPerPoint;
        if (spacing) {
            // LineMultiple is set first because the expression below reads it. Exactly 12 points
            // is stored as -240, at least 12 as 240, and a multiple of 30 as 360.
            p.LineMultiple = after.LineSpacingRule == TLineSpacingRule::lsMultiple;
            p.LineSpacing = after.LineSpacingRule == TLineSpacingRule::lsExactly
                                ? -after.LineSpacing * TwipsPerPoint
                            : after.LineSpacingRule == TLineSpacingRule::lsSingle ? 0
                            : p.LineMultiple ? after.LineSpacing * TwipsPerLine
                                             : after.LineSpacing * TwipsPerPoint;
        }
        if (before.Tabs != after.Tabs) {
            // One changed tab replaces the whole set in each selected paragraph, since sets of
            // different paragraphs have no matching entries to merge.
            p.Tabs.clear();
            for (const TParaTab& t : after.Tabs)
                p.Tabs.push_back({t.Position * TwipsPerPoint, t.Alignment, t.Leader});
        }
        SetParagraph(f, p);
        QTextCursor(b).setBlockFormat(f);
    });
    // The edit block opened in there nests in this one, so a single undo takes back format and
    // bullets together.
    if (before.Numbering != after.Numbering)
        SetParaNumbering(cursor, after.Numbering);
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
        // Blocks are visited from the top, so the first may create a list that the following ones
        // then join. At the start of the document previous() is invalid and has no list.
        if (QTextList* previous = b.previous().textList()) {
            previous->add(b);
            return;
        }
        QTextListFormat lf;
        lf.setStyle(QTextListFormat::ListDisc);
        // Qt's default list indent of 1 would push the text beyond the paragraph's own indents.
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
