#include "display/DgData_DbList.h"

#include "display/DgData.h"

#include <algorithm>

namespace tarvo {

TGdsDbList::TGdsDbList(TGDSource* AGds) : FExtDbLink(AGds->ExtDbLink), FGDS(AGds) {}

TGdsDbList::~TGdsDbList() {
    Clear();
}

int32_t TGdsDbList::AddGdsDbLink(std::shared_ptr<TGdsDbLink> Value) {
    if (!Value)
        return -1;
    auto it = std::find(FItems.begin(), FItems.end(), Value);
    if (it == FItems.end()) {
        Value->DbList = this;
        it = FItems.insert(FItems.end(), std::move(Value));
    }
    FDbLink = it->get();
    return static_cast<int32_t>(it - FItems.begin());
}

void TGdsDbList::Clear() {
    for (auto& link : FItems)
        if (link->DbList == this)
            link->DbList = nullptr;
    FItems.clear();
    FDbLink = nullptr;
}

} // namespace tarvo
