// The program's list of selected parcels "Výběr parcel" as the drawings see it, over entries that the
// test keeps.
#pragma once

#include "workdrawing/DWorkGds_Okna.h"

#include <vector>

namespace tarvo::test {

class TParcelListFake : public TFQyoObjSelPort {
public:
    explicit TParcelListFake(std::vector<TSelObjRecN>& entries) : Entries(entries) {}
    void DeselectGds(TGDSource*) override {}
    int32_t PocElement() const override { return int32_t(Entries.size()); }
    bool GetElement(int32_t i, TSelObjRecN& e) const override {
        if (i < 0 || i >= PocElement())
            return false;
        e = Entries[size_t(i)];
        return true;
    }
    int32_t DuplLink(const TSelObjRecN& e) const override {
        for (size_t i = 0; i < Entries.size(); ++i)
            if (Entries[i].v == e.v && Entries[i].o == e.o)
                return int32_t(i);
        return -1;
    }
    void AddElement(const TSelObjRecN& e) override { Entries.push_back(e); }

    std::vector<TSelObjRecN>& Entries;
};

} // namespace tarvo::test
