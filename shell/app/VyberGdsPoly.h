// The chooser of several open work drawings by their file names ("Vyberte výkresy pro vložení").
#pragma once

#include <QDialog>

#include <cstdint>
#include <string>
#include <vector>

class QListWidget;

namespace tarvo {

class TFVyberGdsPolyM : public QDialog {
public:
    TFVyberGdsPolyM(const std::string& prompt, const std::vector<std::string>& files, QWidget* parent = nullptr);
    // The indexes of the ticked drawings, in list order.
    std::vector<int32_t> Chosen() const;
    QListWidget* List() const { return FList; }

private:
    QListWidget* FList;
};

// The ticked drawings when the user confirms, none otherwise.
std::vector<int32_t> VyberGdsPolyM(const std::string& prompt, const std::vector<std::string>& files);

} // namespace tarvo
