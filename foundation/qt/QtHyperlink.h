// Opening a link field's value through the desktop's handler, in its safe form: only http, https and
// mailto addresses and existing files that are not executable are opened.
#pragma once

#include <QUrl>

#include <functional>
#include <string>

namespace tarvo {

// The desktop's handler; tests replace it.
std::function<bool(const QUrl&)>& HyperlinkOpener();

// Opens the link (a relative file name is taken under exPath); 0 when opened, else a system error
// code: EACCES for an executable file or another scheme, ENOENT for a missing file, EIO when the
// handler failed. std::strerror gives the text to show.
int OpenHyperlink(const std::string& link, const std::string& exPath);

} // namespace tarvo
