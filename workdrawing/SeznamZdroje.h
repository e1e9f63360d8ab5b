// The coordinate list behind a drawing source, and a source found again by its list's open number after the
// program ran (a chooser, a dialog): a source closed meanwhile is found no more.
#pragma once

#include <cstdint>

namespace tarvo {

class TGDBroker;
class TGDSource;
class TXyzObj0;

// The list of a work drawing or of a list layer; none for other sources.
TXyzObj0* SeznamZdroje(TGDSource* g);
// The broker's source whose list has that open number (TXyzObj0::Otevreni); none for 0 or when it has closed.
TGDSource* ZdrojSeznamu(const TGDBroker& bro, uint64_t otevreni);

} // namespace tarvo
