// The user's folders for the program's start-up (InitFolders): the documents and the temporary root from
// QStandardPaths, the data and configuration folders by the home-folder rule of the XDG provider (Qt would
// take an unset or relative HOME as it stands).
#pragma once

#include "foundation/DSysUtil_Files.h"

namespace tarvo {

class TQtFolderProvider : public TXdgFolderProvider {
public:
    std::string DocumentsDir() const override;
    std::string TempRoot() const override;
};

} // namespace tarvo
