// The element list window "Elementy (n)": the lines of the program's element list; a click on a line
// takes the user to its element. The entry above the list sets the program's neighbourhood radius the
// view is zoomed to (0 keeps the scale). There is at most one; it frees itself when closed.
#pragma once

#include <QWidget>

#include <cstdint>

class QLabel;
class QLineEdit;
class QListWidget;

namespace tarvo {

class TFSezElem : public QWidget {
public:
    explicit TFSezElem(QWidget* Parent = nullptr);
    ~TFSezElem() override;

    // The window's lines from the list, and its caption.
    void Refresh();
    void PisCaption();
    void ListBox1Click();
    uint32_t Receiver() const { return FReceiver; }

    QWidget* PanHor = nullptr;
    QLabel* LabKec = nullptr;
    QLineEdit* edPolomer = nullptr;
    QListWidget* ListBox1 = nullptr;

protected:
    void showEvent(QShowEvent* e) override;

private:
    uint32_t FReceiver = 0;
};

// The window while it exists.
TFSezElem* SezElemWindow();
// Binds the list's window hooks to this window, made with Owner as its owner on first use.
void BindSezElemWindow(QWidget* Owner);
void UnbindSezElemWindow();

} // namespace tarvo
