// The database link of a DGN drawing layer as its link file names it: the kind chosen from the link
// file's database type, the link set up on the drawing's linkage index, and the kinds that live in
// subsystems above this one reached through a small factory port.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace tarvo {

class TDgxObject;
class TGdsDbLink;
class TGdsDgn;

// Link kinds built elsewhere (the register links, the cemetery and table-window links); each makes
// the link of the drawing for the link file, with the database type iDbt. Unbound or without a link:
// that kind is not available and the drawing opens without a link.
struct TDgnSourceLinkKinds {
    using TMake = std::function<std::shared_ptr<TGdsDbLink>(TGdsDgn& Gds, const TDgxObject& Dgx, uint16_t iDbt)>;
    TMake EnLink;    // "EN_CUZAK": the register link, its class chosen by the NYSPA catalogue
    TMake HrobLink;  // "HROBY1"
    TMake TableLink; // "ASIADO"
};
TDgnSourceLinkKinds& DgnSourceLinkKinds();

// Sets up the layer's link (bound to DgnGdsHooks().CreateDbLink). A failure frees the link, leaves the
// drawing without one and writes one protocol line naming its reason; nothing raises.
void CreateDgnSourceLink(TGdsDgn& Gds);

} // namespace tarvo
