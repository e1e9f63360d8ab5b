// Opening a link field's value through the desktop's handler, in its safe form: only http, https and
// mailto addresses and existing files that are not executable are opened.
#pragma once

#include <QUrl>

#include <functional>
#include <string>

namespace tarvo {

// The desktop's handler; tests replace it.
std::function<bool(const QUrl&)>& HyperlinkOpener();
// The program's web viewer: shows an http or https address; false when the program has none. The shell
// binds it; unbound, web addresses go to the desktop's handler.
std::function<bool(const std::string& url)>& WebLinkViewer();

// Opens the link as a link field stores it: the text up to its first carriage return, "#address#" without
// its marks, "www." as an http address; a relative file name is taken under exPath. Web addresses go to
// the web viewer (else the desktop's handler), mailto addresses and files to the desktop's handler. 0 when
// opened or when the link is empty, else a system error code: EACCES for an executable file or another
// scheme, ENOENT for a missing file, EIO when the handler failed. std::strerror gives the text to show.
int OpenHyperlink(const std::string& link, const std::string& exPath);

} // namespace tarvo
