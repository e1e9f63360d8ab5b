// The C library's numeric locale set for a test and put back as it was, also when the test fails.
#pragma once

#include <clocale>
#include <string>

namespace tarvo::test {

class TNumericLocaleGuard {
public:
    TNumericLocaleGuard() {
        const char* old = std::setlocale(LC_NUMERIC, nullptr);
        FSaved = old ? old : "C";
    }
    ~TNumericLocaleGuard() { std::setlocale(LC_NUMERIC, FSaved.c_str()); }
    TNumericLocaleGuard(const TNumericLocaleGuard&) = delete;
    TNumericLocaleGuard& operator=(const TNumericLocaleGuard&) = delete;
    // A locale with a decimal comma (scripts/install-deps.sh generates the Czech one); false when none is
    // installed.
    static bool DesetinnaCarka() {
        return std::setlocale(LC_NUMERIC, "cs_CZ.UTF-8") || std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    }

private:
    std::string FSaved;
};

} // namespace tarvo::test
