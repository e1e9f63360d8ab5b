// The symbol picker "Značky": the symbols of the program's symbol font in a sorted list, the chosen one
// previewed on a private black view and handed to the symbol tool (1247 with its parameters). The tool
// uses it in drawings without a feature catalogue.
#pragma once

#include "display/DgData.h"
#include "display/GdsResFont.h" // TGdsSymParam1
#include "shell/ShellWindows.h"

#include <QDialog>

#include <memory>

class QListWidget;

namespace tarvo {

namespace platform {
class TBitmap;
}

class TFVlozXXX_;
class TGDBroker;
class TGDView;
class TQtViewControl;

// The preview's source: no elements, only the target the symbol library draws into.
class TMalujZnb_Y : public TGDSource {
public:
    TMalujZnb_Y() : TGDSource("ZNB") {}
    TDRect GetExtents() override { return {-1, -1, 1, 1}; }
    TEntita* GetFirstElemPrim() override { return nullptr; }
    TEntita* GetNextElemPrim() override { return nullptr; }
};

class TFPogZnb : public QDialog, public TShellWindow {
public:
    TFPogZnb();
    ~TFPogZnb() override;

    void Show() override;
    void Hide() override { QDialog::hide(); }
    bool Showing() const override { return isVisible(); }

    // The tool that hears of the chosen symbol.
    void SetEditForm(TFVlozXXX_* form) { FForm = form; }
    // The list's current symbol drawn and sent to the tool.
    void Announce();

    QListWidget* List = nullptr;
    TQtViewControl* Preview = nullptr;
    TGdsSymParam1 Chosen;

private:
    void Draw();
    std::unique_ptr<TGDBroker> FBroker;
    std::unique_ptr<TGDView> FView;
    std::unique_ptr<platform::TBitmap> FImage;
    TMalujZnb_Y* FSource = nullptr; // the broker's
    TFVlozXXX_* FForm = nullptr;
};

} // namespace tarvo
