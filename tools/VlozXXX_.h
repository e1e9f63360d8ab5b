// The base of every tool window: a modeless dialog over the map while one drawing command runs, bound to
// the work drawing that the command's start names, handed the command's events, and the store's edit
// form. It sees the keys and the wheel before its controls so that the map keys work while it has the
// focus.
#pragma once

#include "shell/ShellWindows.h"
#include "foundation/DSysUtil_Types.h" // TVariant
#include "store/DWorkObj_Records.h"    // TMenuFastFnRec
#include "workdrawing/DWorkGds_Windows.h"

#include <QDialog>

#include <cstdint>
#include <functional>

namespace tarvo {

class TAbstractRepos;
class TColButton;
class TColFilBtn;
class TFillButton;
class TElemObj;
class TGdsPoly;

namespace platform {
struct TMessage;
}

constexpr uint32_t GDM_TOOLCLOSED = 1274; // posted to the main window when a tool window is closed

class TFVlozXXX_ : public QDialog, public TShellWindow, public TToolWindow {
public:
    // The help context of the form; a request for context 10 is swallowed.
    explicit TFVlozXXX_(int32_t helpContext);
    ~TFVlozXXX_() override;

    uint16_t ActIDF() const { return FActIDF; }
    TGdsPoly* GDS() const { return FGDS; }
    int32_t HelpContext() const { return FHelpContext; }

    // The slots tools override, in this order.
    void SetGDS(TGdsPoly* Value) override;
    void ReleaseGds(TGdsPoly* drawing) override;
    void SetActIDF(uint16_t) override {}
    void PisCaption() override {}
    void DoDleElem() override {}
    void SetJeDleElem(bool v) override { JeDleElem = v; }
    void SetProjRec(const TMenuFastFnRec& r) override { ProjRec = r; }
    virtual void SetFixEdLineSmer(int32_t) {}
    virtual void GetParamFromElem(TElemObj&) {}
    virtual void SetActBarva(const TVariant&) {}
    virtual void SetActSila(uint8_t) {}

    // The registry's window.
    void Show() override;
    void Hide() override;
    bool Showing() const override;
    platform::TReceiverId Receiver() const override { return FReceiver; }
    int32_t EditFormMsg(int32_t, int32_t) override { return 0; }
    // The help request of the window: true when it was answered (context 10 is swallowed).
    bool HelpRequest(int32_t context);

    uint16_t FActIDF = 0;
    TAbstractRepos* FObj = nullptr;
    TGdsPoly* FGDS = nullptr;
    TMenuFastFnRec ProjRec;
    bool JeDleElem = false;

protected:
    // The window's messages; the base takes 1276 and 1252. Tools call it for what they do not take.
    virtual void HandleMessage(platform::TMessage& m);
    // What the tool does each time it appears, and when it hides (the close box included).
    virtual void FormShow() {}
    virtual void FormHide() {}
    // The base's close: JeDleElem cleared and 1274 posted to the main window.
    void FormClose();
    // A colour or fill button set on the store's map colours and to the index, without its OnChange
    // (which hears only what the user picks).
    void PaintColour(TColFilBtn& b, int colour);
    // The fill button's colour and pattern. A stored pattern above 7 is left as it is and shown solid,
    // as the map draws it.
    void PaintFill(TFillButton& b, int colour, int pattern);
    // The active view takes the store's map colours, so that the colour buttons show that palette.
    void ShowStoreColours();
    // The pointer entering a control.
    static void OnEnter(QWidget& w, std::function<void()> entered);

    bool eventFilter(QObject* watched, QEvent* event) override;
    // Esc closes the window as its close box does, so that the command ends with it.
    void keyPressEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void InstallKeyPreview(QObject& o);
    struct TSeenKey {
        const void* Event = nullptr;
        uint64_t Time = 0;
        int Key = 0;
        int Type = 0;
        bool operator==(const TSeenKey&) const = default;
    } FSeenKey;
    int32_t FHelpContext = 0;
    platform::TReceiverId FReceiver = 0;
};

} // namespace tarvo
