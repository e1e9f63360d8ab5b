// The content of a composition's items: the rich text of a text field, a page heading or a footing,
// edited in the note editor and rendered into the item's printer-referenced picture, and a picture put
// into a text field through the object dialog.
#pragma once

#include "platform/Types.h"

#include <cstdint>
#include <functional>

class QPainter;
class QRect;
class QTextDocument;

namespace tarvo {

class TPrnWizObj;

// kam 0 the active text field, 1 the active page's heading, 2 its footing; the note editor is shown
// when asked; repaintPanel (when given) repaints the paper panel afterwards.
void RichToPrintCanv(TPrnWizObj& own, int32_t kam, bool showEditor,
                     const std::function<void()>& repaintPanel);
// The whole document drawn into rect (printer pixels at dpi), the rectangle 120 twips larger to the
// right and below; nothing filled behind it.
void RenderActText(const QTextDocument& doc, QPainter& painter, const QRect& rect, platform::TPoint dpi);
// Kind 255: a picture into the active text field through the object dialog; every other kind does
// nothing.
void AddTab(TPrnWizObj& own, uint8_t kind, const std::function<void()>& repaintPanel);

} // namespace tarvo
