/*
 * Connects the coordinate import window to the program: a registry entry that forwards to the one
 * open window, and the ports through which that window reaches the dialogs, the command table and
 * the helper. The handlers look up the command table and the helper at the moment of the call, so
 * they can be bound before those exist. ResetAscToSez empties the ports and leaves the registry
 * entry in place.
 */
#include "shell/app/AscToSezWindow.h"

#include "display/DgContext.h" // Disp
#include "display/GdsPm.h"     // TGDSpom
#include "pointlists/qt/AsctoSez.h"
#include "shell/DMainPom.h"
#include "shell/ShellContext.h"
#include "shell/ShellDialogs.h"
#include "shell/ShellWindows.h"
#include "shell/UActLst.h"
#include "workdrawing/DWorkGds_Windows.h" // TAsctoSezWindow

namespace tarvo {

namespace {

// The registry's entry of the import: the one window while it exists, as the work drawing and the
// drawing import ask for it.
class TAscToSezShellWindow : public TShellWindow, public TAsctoSezWindow {
public:
    // The window needs a list to work on, so it is opened by Run and not from here.
    void Show() override {}
    void Hide() override {
        if (TFAsctoSez* w = AsctoSezOkno())
            w->hide();
    }
    bool Showing() const override { return AsctoSezOkno() && AsctoSezOkno()->isVisible(); }
    void Close() override {
        if (TFAsctoSez* w = AsctoSezOkno())
            w->close();
    }
    bool WorksOnList(const TXyzObj0* list) const override {
        // Compares addresses: an equal copy of the list is not the list worked on.
        return AsctoSezOkno() && &AsctoSezOkno()->Axyz() == list;
    }
    void Run(TXyzObj0& list, int32_t kind) override { RunAscToSez(list, kind); }
};

// "Caption|*.A;*.B|..." as Qt writes it: "Caption (*.A *.B);;...".
std::string QtFiltr(const std::string& f) {
    // "Texty|*.TXT;*.ASC|Vše|*.*" becomes "Texty (*.TXT *.ASC);;Vše (*.*)"; a last caption without
    // a "|" after it is dropped.
    std::string out;
    size_t i = 0;
    while (i < f.size()) {
        const size_t a = f.find('|', i);
        if (a == std::string::npos)
            break;
        size_t b = f.find('|', a + 1);
        if (b == std::string::npos)
            b = f.size();
        std::string masky = f.substr(a + 1, b - a - 1);
        for (char& c : masky)
            if (c == ';')
                c = ' ';
        out += (out.empty() ? "" : ";;") + f.substr(i, a - i) + " (" + masky + ")";
        i = b + 1;
    }
    return out;
}

} // namespace

void BindAscToSez() {
    ShellWindows().Register(TWinClass::TFAsctoSez, [] { return std::make_unique<TAscToSezShellWindow>(); });
    TAscToSezPorts& p = AscToSezPorts();
    p.OpenFile = [](const std::string& title, const std::string& ext, const std::string& filter,
                    const std::string& name) {
        TFileDialogSpec spec;
        spec.Title = title;
        spec.DefaultExt = ext;
        spec.Filter = QtFiltr(filter);
        // A name holding "*" is a mask and not a file, so the dialog starts with an empty name.
        spec.FileName = name.find('*') == std::string::npos ? name : "";
        if (TMainPom* pom = MainPomPtr())
            spec.InitialDir = pom->DataPath;
        return ShellDialogs().OpenFileName(spec);
    };
    p.GetEnabledFn = [] {
        const TFCmdLst* table = CmdLstPtr();
        // Without a command table the pointer is empty, and the caller has to reckon with that.
        return table ? table->GetEnabledFn() : std::unique_ptr<TEBits>();
    };
    p.SetEnabledFn = [](const TEBits& bits) {
        if (TFCmdLst* table = CmdLstPtr())
            table->SetEnabledFn(&bits);
    };
    p.SetFnEnabled = [](const std::vector<uint16_t>& fns) {
        if (TFCmdLst* table = CmdLstPtr())
            table->SetFnEnabled(fns);
    };
    p.Spom = []() -> TGDSpom0* { return Disp().SpomGlob; };
    p.NaznacBod = [](const TDPoint& pt) {
        if (TMainPom* pom = MainPomPtr())
            pom->NaznacAktBod(pt);
    };
    p.ShowMessage = [](const std::string& text) { ShellDialogs().ShowMessage(text); };
}

void ResetAscToSez() {
    AscToSezPorts() = {};
}

} // namespace tarvo
