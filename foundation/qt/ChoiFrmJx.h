// The choice dialog: the user picks one of a few named choices in a small modal window. The question
// is the window's caption and is shown in the window too, as a title bar may be cut short or missing.
#pragma once

#include <QDialog>

#include <string>
#include <vector>

class QButtonGroup;
class QLabel;
class QListWidget;
class QPushButton;
class QTimer;
class QVBoxLayout;

namespace tarvo {

class TFChoiceJx : public QDialog {
public:
    explicit TFChoiceJx(QWidget* parent = nullptr);

    // Fills and sizes the window; ItemIndex below 0 selects the first choice.
    void Setup(const std::string& text, const std::vector<std::string>& items,
               const std::vector<std::string>& descriptions, int32_t itemIndex, bool showCancel);
    int32_t SelectedIndex() const;
    QListWidget* Lbox() const { return FLbox; }
    QLabel* Question() const { return FText; }
    QPushButton* BtnCancel() const { return FBtnCancel; }
    QPushButton* BtnOK() const { return FBtnOK; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void TimerTick();

    QLabel* FText;
    QWidget* FRG;
    QVBoxLayout* FRGLayout;
    QButtonGroup* FButtons;
    QListWidget* FLbox;
    QPushButton* FBtnOK;
    QPushButton* FBtnCancel;
    QTimer* FTimer;
};

// The index of the chosen item when the user confirms with OK, -1 when the window is closed in any
// other way. Descriptions may be empty.
int32_t ZobrazVolbu(const std::string& text, const std::vector<std::string>& items,
                    const std::vector<std::string>& descriptions, int32_t itemIndex, bool showCancel);

} // namespace tarvo
