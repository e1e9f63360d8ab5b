// The registry's address and parcel search without its window: the request of a free-text search, the
// matches read from the service's answer and their list, named apart and ordered nearest first.
#pragma once

#include "foundation/SIGLIB.h" // TDPoint
#include "platform/Http.h"     // THttpOptions

#include <map>
#include <string>
#include <vector>

namespace tarvo {

struct THledAdrNalez {
    std::string Name;
    TDPoint P; // the program's S-JTSK axes, metres
};

// The search address for the text on the service at Host (addresses, or parcels).
std::string HledAdrUrl(const std::string& host, bool parcela, const std::string& text);
// The request's headers and client name, fixed by the service.
platform::THttpOptions HledAdrOptions();

// The matches of an answer in answer order: the JSON between the first "<pre>" (or the start) and the
// next "</pre>"; none without "</pre>". Raises platform::Exception with the JSON reader's error for a
// document that is not the service's.
std::vector<THledAdrNalez> CtiNalezy(const std::string& body);

// slXY with the list shown: every match under a name of its own, the list nearest to the reference
// point first, equal distances in the order the matches came.
class THledAdrSeznam {
public:
    void Clear();
    // False when the name and its fourteen numbered forms are all taken (the match is dropped).
    bool Pridej(const THledAdrNalez& n, const TDPoint& ref);
    const std::vector<std::string>& Jmena() const { return FJmena; }
    const TDPoint* Bod(const std::string& name) const;

private:
    double Vzdalenost(const std::string& name, const TDPoint& ref) const;

    std::map<std::string, TDPoint> FXY;
    std::vector<std::string> FJmena;
};

// The count label's text.
std::string HledAdrPocet(size_t n);
// The point as the coordinate field shows it: y, a comma, x, three decimals each.
std::string HledAdrJtsk(const TDPoint& p);

} // namespace tarvo
