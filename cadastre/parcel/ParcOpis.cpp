#include "cadastre/parcel/ParcOpis.h"

#include "platform/Print.h"

namespace tarvo {

std::string SkParcName(int32_t kind) {
    static const char* const names[12] = {"KN stavební",   "KN pozemková", "EN",           "PK stav.",
                                          "PK pozem.",     "Příděl stav.", "Příděl pozem.", "Jiné KU stav.",
                                          "Jiné KU pozem.", "Příděl stav.", "Příděl pozem.", "EN jine KU"};
    return kind >= 1 && kind <= 12 ? names[kind - 1] : std::string();
}

namespace {

// Calls f for each line of the description that is to be written.
template <class F> void EachLine(const TOpisLine& Opis0, bool SkipEmpty, F f) {
    std::string s;
    while (Opis0(s))
        if (!SkipEmpty || !s.empty())
            f(s);
}

} // namespace

bool NextOpisLine(int32_t& RadOpis, std::vector<std::string>& Lines,
                  const std::function<std::vector<std::string>()>& Make, std::string& s) {
    if (RadOpis == 0)
        Lines = Make();
    if (RadOpis < 0 || RadOpis >= static_cast<int32_t>(Lines.size())) {
        s.clear();
        RadOpis = 0;
        Lines.clear();
        return false;
    }
    s = Lines[static_cast<size_t>(RadOpis++)];
    return true;
}

void OpisToPrn(const TOpisLine& Opis0, const TAddPrn& AddPrn, bool SkipEmpty) {
    if (!AddPrn)
        return;
    EachLine(Opis0, SkipEmpty, [&](const std::string& s) { AddPrn(true, s); });
    AddPrn(true, "");
}

std::string OpisToText(const TOpisLine& Opis0, bool SkipEmpty) {
    std::string text;
    bool first = true;
    EachLine(Opis0, SkipEmpty, [&](const std::string& s) {
        text += (first ? "" : "\n") + s;
        first = false;
    });
    return text;
}

void OpisToPrinter(const TOpisLine& Opis0, platform::TPrintTextFile& Prn, bool SkipEmpty) {
    const std::string blanks(10, ' ');
    try {
        Prn.SetFont("Curier", 12, true, false);
        for (int i = 0; i < 3; ++i)
            Prn.WriteLine("");
        bool first = true;
        EachLine(Opis0, SkipEmpty, [&](const std::string& s) {
            Prn.WriteLine(blanks + s);
            if (first)
                Prn.SetFont("Curier", 10, true, true);
            first = false;
        });
    } catch (...) {
        try {
            Prn.Close();
        } catch (...) {
        }
        throw;
    }
    Prn.Close();
}

} // namespace tarvo
