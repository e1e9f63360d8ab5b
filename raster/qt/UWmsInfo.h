// "Wms info": the answers of map servers to a feature-information request, one tab per answering layer,
// the selected one shown in a browser that runs no scripts and loads nothing from the network. Web links
// open in the user's browser; the browser's menu offers the print preview.
#pragma once

#include <QWidget>

#include <functional>
#include <string>
#include <vector>

class QMenu;
class QTabBar;
class QTextBrowser;
class QUrl;

namespace tarvo {

class TFWmsInfo : public QWidget {
public:
    // Local resources of the pages (style sheets, pictures) come only from the folder given.
    explicit TFWmsInfo(std::string styleDir, QWidget* Parent = nullptr);
    ~TFWmsInfo() override;

    // No tabs, no answers, an empty page.
    void Clear();
    // Takes the answer, prepares it, appends and selects its tab and shows the window (not modal).
    void AddInfo(std::string answer, const std::string& caption);
    // The prepared answers, in tab order.
    const std::vector<std::string>& Answers() const { return sth; }

    // Opens an http or https link outside the program (the desktop's browser); tests record it.
    std::function<void(const QUrl&)> OpenLink;
    // Called whenever the window hides.
    std::function<void()> OnHide;

    QTabBar* TabSet1 = nullptr;
    QTextBrowser* WebBrowser1 = nullptr;
    QMenu* PopupMenu1 = nullptr; // "Náhled tisku"

protected:
    void hideEvent(QHideEvent* Event) override;

private:
    void ShowTab(int index);
    void LinkClicked(const QUrl& url);
    void ShowMenu(const QPoint& at);
    void PrintPreview();

    std::vector<std::string> sth;
};

} // namespace tarvo
