// The question asked before each prompted replacement ("Dotaz").
#pragma once

#include "jobs/EdSearch.h"

#include <QDialog>

#include <string>

class QLabel;
class QPushButton;

namespace tarvo {

class TdlgReplacePrompt : public QDialog {
public:
    explicit TdlgReplacePrompt(QWidget* owner = nullptr);
    // The close box counts as cancel.
    TReplaceAnswer Ask(const std::string& found, const std::string& replacement);

    QLabel* StSearch;
    QLabel* StReplace;
    QPushButton* btnOk;
    QPushButton* btnSkip;
    QPushButton* btnAll;
    QPushButton* btnCancel;
};

} // namespace tarvo
