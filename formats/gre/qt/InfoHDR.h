// "Info HDR": a small window that shows a listing (the character listing of a vector font) in a memo,
// with a pop-up menu that saves the lines to a text file or clears them. The caller fills and shows it.
#pragma once

#include <QDialog>

#include <functional>
#include <optional>
#include <string>
#include <vector>

class QAction;
class QMenu;
class QPlainTextEdit;

namespace tarvo {

class TFInfoHDR : public QDialog {
public:
    explicit TFInfoHDR(QWidget* parent = nullptr);

    void AddLines(const std::vector<std::string>& lines);
    std::vector<std::string> Lines() const;

    void SaveAsClick();
    void Vymazat1Click();

    // The save dialog: the proposed name and the filter in, the chosen file out (none when cancelled).
    std::function<std::optional<std::string>(const std::string& fileName, const std::string& filter)> SaveDialog1;

    QPlainTextEdit* Memo1;
    QMenu* PopupMenu1;
    QAction* SaveAs;
    QAction* Vymazat1;
};

// The heading, the rule and the lines into the memo.
void NaplnInfoHDR(TFInfoHDR& w, const std::string& heading, const std::string& rule,
                  const std::vector<std::string>& lines);
// Shows the heading, the rule and the lines in the window, modally.
void ShowInfoHDR(const std::string& heading, const std::string& rule, const std::vector<std::string>& lines);

} // namespace tarvo
