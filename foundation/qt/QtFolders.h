// The user's folders from QStandardPaths, for the program's start-up (InitFolders).
#pragma once

#include "foundation/DSysUtil_Files.h"

namespace tarvo {

class TQtFolderProvider : public TXdgFolderProvider {
public:
    std::string DocumentsDir() const override;
    std::string AppDataDir() const override;
    std::string ConfigDir() const override;
    std::string TempRoot() const override;
};

} // namespace tarvo
