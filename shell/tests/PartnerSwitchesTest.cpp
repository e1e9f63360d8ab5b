#include "shell/PartnerSwitches.h"

#include <gtest/gtest.h>

namespace tarvo {
namespace {

TEST(PartnerSwitches, NamesFromTheCommandLine) {
    struct Case {
        std::vector<std::string> Params;
        std::string Partner, Own;
    };
    const Case cases[] = {
        {{"-IC:PartnerMain", "-OC:Chan7", "C:\\data\\a.qyd"}, "PartnerMain", "Chan7"},
        {{"/oc:Chan7"}, "", "Chan7"},
        {{"OC:Chan7"}, "", ""},        // no lead character: the name is "C"
        {{"/OC:"}, "", ""},            // an empty own name: no channel
        {{"/OC:a", "/OC:b"}, "", "b"}, // a later switch replaces an earlier one
        {{"/OC:a:b"}, "", ""},         // the value is everything after the first colon, no name
        {{"-IC:A", "-IC:B"}, "B", ""},
        {{"-OC:../x"}, "", ""},                  // not a name of the channel
        {{"C:\\x.qyd", ":OC", "/XX:1"}, "", ""}, // drive letters and other names are no switches
    };
    for (const Case& c : cases) {
        const TChannelNames n = ReadChannelSwitches(c.Params);
        EXPECT_EQ(n.Partner, c.Partner) << c.Params.front();
        EXPECT_EQ(n.Own, c.Own) << c.Params.front();
    }
}

} // namespace
} // namespace tarvo
