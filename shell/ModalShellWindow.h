// A shell window whose form is made for each showing, runs modally over the main window and is freed once
// its loop has returned; OnHide is called then. One showing at a time.
#pragma once

#include "foundation/qt/QtForms.h" // TQtPlacementTarget
#include "foundation/qt/QtLoops.h"
#include "shell/ShellWindows.h"

#include <QWidget>

#include <functional>
#include <utility>

namespace tarvo {

template <class TForm> class TModalShellWindow : public TShellWindow {
public:
    // Closes the form while it runs: its loop returns.
    void Hide() override {
        if (FWidget)
            FWidget->close();
    }
    bool Showing() const override { return FWidget != nullptr; }
    // The form while it shows.
    TForm* Form() const { return FForm; }

protected:
    // TForm(args..., main window) prepared and run; nothing while one shows.
    template <class... TArgs> void RunModal(const std::function<void(TForm&)>& prepare, TArgs&&... args) {
        if (FWidget)
            return;
        {
            TForm w(std::forward<TArgs>(args)..., TQtPlacementTarget::MainForm());
            struct TKonec {
                TModalShellWindow& Okno;
                ~TKonec() { Okno.FForm = nullptr, Okno.FWidget = nullptr; }
            } konec{*this};
            FForm = &w;
            FWidget = &w;
            if (prepare)
                prepare(w);
            ExecDialog(w);
        }
        if (OnHide)
            OnHide();
    }

private:
    TForm* FForm = nullptr;
    QWidget* FWidget = nullptr; // the same, for what needs no complete form
};

} // namespace tarvo
