// "Vyběr zdroje dat": one drawing source picked from a list the caller prepares (the geometric plan asks
// so for the drawings of the cadastral map and of the survey).
#pragma once

#include "appearance/SelGds.h" // TBroGdsDesc

#include <QDialog>

#include <string>
#include <vector>

class QListWidget;

namespace tarvo {

class TGDSource;

class TFSelGds : public QDialog {
public:
    explicit TFSelGds(const std::vector<TBroGdsDesc>& Desc);
    QListWidget* List = nullptr;
};

// The list line: the type right-aligned in seven characters, longer types whole, then the name.
std::string SelGdsRadek(const TBroGdsDesc& d);
// The source selected when the dialog closes, with OK or without (the first one unless another was chosen);
// none for an empty list, which shows nothing.
TGDSource* VyberZdrojDat(const std::vector<TBroGdsDesc>& Desc, const std::string& Caption);

} // namespace tarvo
