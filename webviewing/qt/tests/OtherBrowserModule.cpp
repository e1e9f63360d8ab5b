// A browser module of another interface version: the program refuses it before making a view.
#include "platform/browser/BrowserView.h"

extern "C" __attribute__((visibility("default"))) int tarvo_browser_interface() {
    return tarvo::platform::BrowserInterfaceVersion + 1;
}

extern "C" __attribute__((visibility("default"))) tarvo::platform::TBrowserView*
tarvo_make_browser_view(QWidget*) {
    return nullptr;
}
