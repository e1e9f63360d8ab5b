// The main window's frame: the multiple-document area, the progress label and gauge of the status
// line, the main window's receiver on the message bus, and the command table and global helper it
// creates in this order. Closing asks through the helper; the end closes the map windows last first.
#pragma once

#include "platform/Messages.h"

#include <QMainWindow>

#include <memory>

class QLabel;
class QMdiArea;
class QProgressBar;

namespace tarvo {

class TProgressGauge;
class TProgressLabel;

class TMainForm : public QMainWindow {
public:
    // Raises ECmdLstNumbering when the command table's numbering fails (the lines were shown).
    TMainForm();
    ~TMainForm() override;

    QMdiArea* MdiArea() const { return FMdi; }
    QLabel* LabProgress() const { return FLabProgress; }
    QProgressBar* Gauge1() const { return FGauge1; }
    TProgressLabel* ProgressLabel() const { return FProgressLabel.get(); }
    TProgressGauge* ProgressGauge() const { return FProgressGauge.get(); }
    platform::TReceiverId Receiver() const { return FReceiver; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void HandleMessage(platform::TMessage& m);
    void Destroy();

    QMdiArea* FMdi;
    QLabel* FLabProgress;
    QProgressBar* FGauge1;
    std::unique_ptr<TProgressLabel> FProgressLabel;
    std::unique_ptr<TProgressGauge> FProgressGauge;
    platform::TReceiverId FReceiver = 0;
    bool FDestroyed = false;
};

} // namespace tarvo
