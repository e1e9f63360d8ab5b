// The HTML about box: the page "About<name>/About.htm" beside the program in a browser sized by the page's
// BODY WIDTH and HEIGHT; shown modally, or for a while at the start.
#pragma once

#include <QDialog>

#include <cstdint>
#include <string>

class QTextBrowser;
class QTimer;

namespace tarvo {

// The box's size by the BODY tag of the page's head (the first 4095 bytes): WIDTH and HEIGHT, when both
// are positive, each where it is smaller than the screen less 12; then a side beyond the screen less 10
// becomes the screen less 40.
struct TAboutSize {
    int32_t W = 0, H = 0;
};
TAboutSize AboutPageSize(const std::string& head, TAboutSize box, TAboutSize screen);

class TAboutFormTarvo1 : public QDialog {
public:
    explicit TAboutFormTarvo1(QWidget* parent = nullptr);

    QTextBrowser* Browser = nullptr;
    QTimer* Timer1 = nullptr;
    std::string ForTitle, ForHelp;
    int32_t Tag = 0;
    // Set up by the activation: the caption, the page and the size; false (and the box closes) without a
    // page.
    bool LoadPage();

protected:
    void showEvent(QShowEvent* event) override;
};

// The program's box while it exists (closing frees it).
TAboutFormTarvo1* AboutFormTarvo1();
// delay 0: modal; otherwise shown for delay milliseconds (at least 1000, else 3000) once the page is there.
void ShowAboutFormHtml(int32_t delay);

} // namespace tarvo
