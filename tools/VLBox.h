// The borderless modal list "TFVLBox": a few lines in a fixed-pitch font at a screen point, the first
// selected; a click on a line chooses it.
#pragma once

#include <QDialog>

#include <cstdint>
#include <functional>
#include <string>

class QListWidget;

namespace tarvo {

class TFVLBox : public QDialog {
public:
    // The header (none when empty) and count lines from the callback.
    TFVLBox(const std::string& header, int32_t count, const std::function<std::string(int32_t)>& item);

    QListWidget* List = nullptr;
    int32_t Header = 0; // the header's line, 0 or 1
};

// Shows the list at (x, y) modally; the chosen line's index, -1 when none.
int32_t VyberZeSeznamu(int32_t x, int32_t y, int32_t count, const std::string& header,
                       const std::function<std::string(int32_t)>& item);

} // namespace tarvo
