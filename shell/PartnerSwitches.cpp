/*
 * Splits each command-line parameter at its first colon into a switch name and a value, keeps the
 * values of IC and OC, and blanks a value that fails the channel's name check.
 */
#include "shell/PartnerSwitches.h"

#include "platform/channel/Channel.h"

#include <strings.h>

namespace tarvo {

TChannelNames ReadChannelSwitches(const std::vector<std::string>& params) {
    TChannelNames names;
    for (const std::string& p : params) {
        const size_t colon = p.find(':');
        // With the colon in first place there is no lead character to skip, so ":x" is passed
        // over.
        if (colon == std::string::npos || colon < 1)
            continue;
        const std::string name = p.substr(1, colon - 1);
        const std::string value = p.substr(colon + 1);
        if (::strcasecmp(name.c_str(), "IC") == 0)
            names.Partner = value;
        else if (::strcasecmp(name.c_str(), "OC") == 0)
            names.Own = value;
    }
    // A name the channel cannot carry counts as none.
    for (std::string* n : {&names.Partner, &names.Own})
        if (!platform::ValidChannelName(*n))
            n->clear();
    return names;
}

} // namespace tarvo
