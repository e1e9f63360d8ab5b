// The end of a scope that writes what the scope did (a batch, a held file): its failure is the scope's
// error, unless the scope already fails; then the end is done as far as it can be and the first error goes on.
#pragma once

#include <exception>

namespace tarvo {

class TScopeEnd {
public:
    // Called from a noexcept(false) destructor.
    template <class F>
    void Run(F&& end) const {
        if (std::uncaught_exceptions() == FChyby) {
            end();
            return;
        }
        try {
            end();
        } catch (const std::exception&) {
        }
    }

private:
    int FChyby = std::uncaught_exceptions(); // the exceptions under way when the scope began
};

} // namespace tarvo
