// The map-service dialog's plain rules: which servers a quick choice shows at a scale and how many
// visible layers keep it remembered, the tests of a new server's title and address, and the probe of a
// new server's capabilities.
#pragma once

#include "foundation/SIGLIB.h" // TDRect

#include <cstdint>
#include <string>

namespace tarvo {

class TWmxObjectList;

// Keys of the quick choices: the buttons' names, and for the two split buttons their captions.
namespace quick {
inline constexpr const char* Kn = "butVyberKn";
inline constexpr const char* Orto = "butVyberOrto";
inline constexpr const char* KnOrto = "butVyberKnOrto";
inline constexpr const char* Nic = "butVyberNic";
inline constexpr const char* Zabaged = "butVyberZabaged";
inline constexpr const char* Zm = "butVyberZm";
inline constexpr const char* RuianOrto = "butVyberRuianOrto";
} // namespace quick

class TWmsQuickRules {
public:
    // Whether the server titled so belongs to the choice at the map scale 1:s (titles and keys exactly).
    static bool QuickChoiceMatch(const std::string& key, const std::string& title, double s);
    // The visible layers a choice shows at the scale; another count forgets the choice.
    static int32_t ExpectedLayers(const std::string& key, double s);
    // Whether the choice depends on the scale (else it is applied at scale 0).
    static bool UsesScale(const std::string& key);
};

// -999 for an empty text; else the last record (from the end) whose title, or address, equals the text
// without regard to case; -1 for none.
int32_t TestServerTitle(const TWmxObjectList& list, const std::string& text);
int32_t TestServerUrl(const TWmxObjectList& list, const std::string& text);
// A title the server file can hold: no "[", "]", "=", "|" or line break.
bool ServerTitleAllowed(const std::string& title);

// What the capabilities of a new server say.
struct TWmsProbe {
    std::string Error;         // "Chyba: " with the server's code and text; empty when they were read
    bool Jtsk = false;         // the first layer offers S-JTSK
    TDRect Extent{};           // the first layer's geographic box in S-JTSK
    int32_t MaxPixW = 0;       // the server's largest image, 0 when it gives none
    int32_t MaxPixH = 0;
    bool Usable() const { return Error.empty() && Jtsk && Extent.X2 >= Extent.X1; }
};
// Reads the capabilities at the address; addresses that are not http or https are refused unasked.
TWmsProbe ProbeWmsServer(const std::string& title, const std::string& url);

} // namespace tarvo
