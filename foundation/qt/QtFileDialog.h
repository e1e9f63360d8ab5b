// The program's file dialogs: drawn by Qt, not the desktop, and Czech throughout. Qt's file list
// writes its sizes and dates in the system locale, whatever the program's, and calls every folder
// "Folder", which no installed translation covers; the dialog shows its own Czech columns instead.
#pragma once

#include <QFileDialog>

namespace tarvo {

class TCzechFileDialog : public QFileDialog {
public:
    explicit TCzechFileDialog(QWidget* parent, const QString& caption = {}, const QString& dir = {},
                              const QString& filter = {});
};

// As QFileDialog's static functions, through the Czech dialog; empty when cancelled.
QString OpenFileNameCz(QWidget* parent, const QString& caption, const QString& dir, const QString& filter);
QString SaveFileNameCz(QWidget* parent, const QString& caption, const QString& dir, const QString& filter);
QString ExistingDirectoryCz(QWidget* parent, const QString& caption, const QString& dir);

} // namespace tarvo
