// The least user-and-password dialog: the account, the password, "OK" and "Storno".
#pragma once

#include "shell/ShellWindows.h"

namespace tarvo {

class TFUserHeslo : public TUserPasswordWindow {
public:
    void Show() override {}
    void Hide() override {}
    bool Showing() const override { return false; }
    bool Zadej(const std::string& suffix, std::string& user, std::string& password) override;
};

} // namespace tarvo
