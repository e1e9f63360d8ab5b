// The window "Informace o objektu": what the drawing sources know about the objects at the place the
// user last pointed at, as read-only text. One resident window, hidden and shown, never freed between.
#pragma once

#include "display/DGBroker_Blizke.h" // TInfObjWindow

#include <QWidget>

class QAction;
class QMenu;
class QPlainTextEdit;

namespace tarvo {

class TFInfObj : public QWidget, public TInfObjWindow {
public:
    explicit TFInfObj(QWidget* parent = nullptr);

    QPlainTextEdit* LBox2() const { return FLBox2; }
    QMenu* PopupMenu1() const { return FPopupMenu1; }
    QAction* Koprovat1() const { return FKoprovat1; }

    void Clear() override;
    // Rewrites the text from the application's nearby-object finder; the caret goes to the start also
    // when a source fails (the failure travels on).
    void PisBlizke();

    bool FShowing() const override { return isVisible(); }
    void PisBlizke(const TBlizkeGds& Bl, const std::vector<std::string>& Lines) override;

    // Enables "Kopírovat" only with a selection of at least one character.
    void PopupMenu1Popup();

protected:
    void hideEvent(QHideEvent* event) override;

private:
    QPlainTextEdit* FLBox2;
    QMenu* FPopupMenu1;
    QAction* FKoprovat1;
};

// The message a hidden form posts to the main window, lParam the form (QWidget*).
constexpr uint32_t GDM_FORMHIDDEN = 1330;

} // namespace tarvo
