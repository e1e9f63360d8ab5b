// "Odstavec": the note editor's paragraph dialog, the Czech twin of "Paragraph".
#pragma once

#include "printing/qt/ParagraphFormatFormU.h"

namespace tarvo {

class TParaFormatDlg : public TParagraphDialog {
public:
    explicit TParaFormatDlg(QWidget* parent = nullptr);
};

// Shows the dialog on the paragraph; true when confirmed with "OK".
bool EditParagraphFormatCz(TParaAttributes& para);

} // namespace tarvo
