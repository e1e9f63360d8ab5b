// The captions a window shows: its labels, buttons and group titles.
#pragma once

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>

#include <algorithm>
#include <string>
#include <vector>

namespace tarvo::test {

// Texts come grouped by kind, not by place in the window. findChildren searches every level below
// w but leaves out w itself, and duplicates stay.
inline std::vector<std::string> WidgetTexts(const QWidget& w) {
    std::vector<std::string> t;
    for (const QLabel* l : w.findChildren<QLabel*>())
        t.push_back(l->text().toStdString());
    for (const QAbstractButton* b : w.findChildren<QAbstractButton*>())
        t.push_back(b->text().toStdString());
    for (const QGroupBox* g : w.findChildren<QGroupBox*>())
        t.push_back(g->title().toStdString());
    return t;
}

// Whole strings are compared, so s must include a button's mnemonic '&'.
inline bool HasText(const std::vector<std::string>& t, const std::string& s) {
    return std::find(t.begin(), t.end(), s) != t.end();
}

} // namespace tarvo::test
