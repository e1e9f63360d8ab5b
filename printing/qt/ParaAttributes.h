// The paragraph attributes of the rich-text editors as the paragraph and tab-stop dialogs edit them, in
// whole points: the first line starts at FirstIndent, the other lines at FirstIndent + LeftIndent.
#pragma once

#include "foundation/RtfRead.h" // TRtfTabKind, TRtfTabLeader

#include <cstdint>
#include <vector>

class QTextBlock;
class QTextCursor;

namespace tarvo {

// lsMultiple: LineSpacing in twentieths of a line.
enum class TLineSpacingRule : uint8_t { lsSingle, lsAtLeast, lsExactly, lsMultiple };
enum class TParaNumbering : uint8_t { nsNone, nsBullet };

struct TParaTab {
    int32_t Position = 0; // points
    TRtfTabKind Alignment = TRtfTabKind::Left;
    TRtfTabLeader Leader = TRtfTabLeader::None;
    bool operator==(const TParaTab&) const = default;
};

struct TParaAttributes {
    int32_t FirstIndent = 0, LeftIndent = 0, RightIndent = 0;
    int32_t Alignment = 0; // 0 left, 1 right, 2 centre, 3 justified
    int32_t SpaceBefore = 0, SpaceAfter = 0;
    TLineSpacingRule LineSpacingRule = TLineSpacingRule::lsSingle;
    int32_t LineSpacing = 0;
    TParaNumbering Numbering = TParaNumbering::nsNone;
    std::vector<TParaTab> Tabs; // sorted by position
    bool operator==(const TParaAttributes&) const = default;
};

// The attributes of the paragraph, or of the selection's first one.
TParaAttributes ParaAttributesOf(const QTextBlock& block);
TParaAttributes ParaAttributesOf(const QTextCursor& cursor);
// Gives every paragraph of the cursor's selection the attributes that differ between before and after (an
// edit of the first one's), as one undoable step.
void SetParaAttributes(QTextCursor& cursor, const TParaAttributes& before, const TParaAttributes& after);
// Bulleted paragraphs next to each other share one list.
void SetParaNumbering(QTextCursor& cursor, TParaNumbering numbering);

// The version of the rich-edit control the editors stand for: what it offers grows with it (line
// spacing from 2, tab kinds and leaders and justified paragraphs from 3). Tests set the lower ones.
struct TRichEditContext {
    int32_t Version = 3;
    void Reset() { *this = {}; }
};
TRichEditContext& RichEditCtx();

} // namespace tarvo
