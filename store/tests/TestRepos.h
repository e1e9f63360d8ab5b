// Test fixture: a small element store that records what element buffers ask of it.
#pragma once

#include "store/DWorkObj.h"

#include <cstring>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace tarvo::test {

class TTestRepos : public TAbstractRepos {
public:
    const TElemObj* MainActObj() const override { return Main; }
    void SaveElement(TElemObj& el, bool) override {
        if (FailSave)
            throw std::runtime_error("zápis selhal");
        ++Saves;
        el.ElStat &= ~esAll;
    }
    void WriteAdrEntry(int32_t elInd, const TObjIndex& entry) override { Entries.emplace_back(elInd, entry); }
    int32_t GetData(void* buffer, int32_t len) override {
        const int32_t n = std::min<int32_t>(len, int32_t(Data.size() - DataPos));
        if (n > 0)
            std::memcpy(buffer, Data.data() + DataPos, size_t(n));
        DataPos += size_t(n);
        return n;
    }

    const TElemObj* Main = nullptr;
    bool FailSave = false;
    int32_t Saves = 0;
    std::vector<std::pair<int32_t, TObjIndex>> Entries;
    std::vector<uint8_t> Data; // what GetData reads from
    size_t DataPos = 0;
};

} // namespace tarvo::test
