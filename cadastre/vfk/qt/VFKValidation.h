// The window "Validace VFK s pseudonymizovanými daty": the protocol as it grows, the progress text and
// OK once the conversion has ended; it starts the work 500 ms after it opens.
#pragma once

#include <QDialog>

#include <memory>
#include <string>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTimer;

namespace tarvo {

class TVfkOdpseudonymizace;

class TVFKValidation : public QDialog {
public:
    explicit TVFKValidation(const std::string& fileName, QWidget* parent = nullptr);
    ~TVFKValidation() override;

    TVfkOdpseudonymizace& Prevod() { return *FPrevod; }
    QPushButton* Button3() const { return FButton3; }
    QPlainTextEdit* Memo1() const { return FMemo1; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void Timer1Timer();
    void ShowProtocol();

    std::unique_ptr<TVfkOdpseudonymizace> FPrevod;
    QPlainTextEdit* FMemo1;
    QLabel* FPanel1;
    QPushButton* FButton3;
    QTimer* FTimer1;
};

// Shows the window modally on the file; 0 when it was shown.
int32_t OdpseudonymizujVFK(const std::string& fileName);

} // namespace tarvo
