// What a drawing and its coordinate list hold after the list was built from the drawing, as one number:
// every list record in record order (its time stamp left out), every element's entry and bytes in
// element order, and the protocol lines. A faster way of building the list is checked against the
// figure the way it replaced gave on the same generated data.
#pragma once

#include "foundation/DStream_RecFile.h"
#include "pointlists/SezObj0.h"
#include "pointlists/SezXYZ0.h"
#include "store/DWorkObj.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace tarvo::test {

class TLinkFingerprint {
public:
    void Add(const void* data, size_t n) {
        const auto* p = static_cast<const uint8_t*>(data);
        for (size_t i = 0; i < n; ++i)
            H = (H ^ p[i]) * 1099511628211ull; // FNV-1a
    }
    void Add(const std::string& s) { Add(s.data(), s.size()); }

    void AddList(TXyzObj0& list) {
        auto* data = dynamic_cast<TXyzDataXYZ_0*>(list.XYZData());
        if (!data)
            return;
        std::vector<uint8_t> raw(size_t(data->RecLen()));
        for (int32_t i = 1; i <= data->GetCount(); ++i) {
            if (!data->ReadRec(raw.data(), i))
                continue;
            TLSezRec_2 l;
            data->FromRaw(raw.data(), l);
            l.DT = 0;
            Add(&l, sizeof l);
        }
    }

    // The elements from first on: a new drawing's own ones before them carry the time it was made.
    void AddElements(TAbstractRepos& r, int32_t first) {
        TElemObj& el = *r.wSt.ActObj;
        for (int32_t i = first; r.AdrF && i <= r.AdrF->NumRec(); ++i) {
            if (!r.ReadElInd(i, el))
                continue;
            Add(&el.ElIdx, sizeof el.ElIdx);
            Add(el.PelSpan().data(), el.PelSpan().size());
            Add(el.AtrSpan().data(), el.AtrSpan().size());
        }
    }

    uint64_t H = 1469598103934665603ull;
};

} // namespace tarvo::test
