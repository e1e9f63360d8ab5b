// Stand-ins for the hooks whose owners are not in the program yet: each does what the lower library
// does headless, under the name of the subsystem that will bind the real thing.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace tarvo {

struct TStandInName {
    std::string Owner; // the subsystem that binds the real hook
    std::string Hook;
};

class TStandIns {
public:
    TStandIns();
    ~TStandIns();
    TStandIns(const TStandIns&) = delete;
    TStandIns& operator=(const TStandIns&) = delete;

    // Binds every stand-in.
    void Bind();
    // The hooks a stand-in serves, in the order of the table.
    static const std::vector<TStandInName>& Names();

    struct TImpl; // the stand-ins' objects, which the table's rows bind

private:
    std::unique_ptr<TImpl> F;
};

} // namespace tarvo
