// The cadastral link of a drawing set (.VRG) as the set reaches it: its register link with the windows the
// register's Qt libraries make.
#pragma once

#include <memory>

namespace tarvo {

class TGDSource;
class TVrgKnLinkPort;

std::unique_ptr<TVrgKnLinkPort> NewVrgKnLink(TGDSource& Owner);

} // namespace tarvo
