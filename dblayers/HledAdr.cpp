/*
 * Builds the request of a geocoding search, picks the JSON out of the answer's HTML and keeps the
 * matches in a list sorted by distance. CtiNalezy turns the body into matches, which Pridej takes
 * one at a time. The list's map finds a point by its final name and its vector holds the order
 * shown, so both must change together.
 */
#include "dblayers/HledAdr.h"

#include "platform/Exception.h"
#include "platform/Format.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace tarvo {

namespace {
constexpr const char* Cesta =
    "/arcgis/rest/services/RUIAN/Vyhledavaci_sluzba_nad_daty_RUIAN/MapServer/exts/GeocodeSOE";
constexpr int MaxCislo = 15; // "N (2)" ... "N (15)"
} // namespace

std::string HledAdrUrl(const std::string& host, bool parcela, const std::string& text) {
    return host + Cesta + (parcela ? "/tables/0" : "") + "/find?text=" + platform::HttpEncode(text);
}

platform::THttpOptions HledAdrOptions() {
    platform::THttpOptions o;
    o.ConnectTimeoutMs = 10000;
    o.TimeoutSec = 60;
    o.UserAgent = "LYX6 RESTClient/1.0";
    o.Headers = {"Accept: application/json;q=0.8,", "Accept-Charset: utf-8, *;q=0.8",
                 "Content-Type: application/json"};
    return o;
}

std::vector<THledAdrNalez> CtiNalezy(const std::string& body) {
    const size_t pre = body.find("<pre>");
    const size_t from = pre == std::string::npos ? 0 : pre + 5;
    const size_t to = body.find("</pre>", from);
    if (to == std::string::npos)
        return {};
    std::vector<THledAdrNalez> r;
    try {
        const nlohmann::json doc =
            nlohmann::json::parse(body.begin() + std::ptrdiff_t(from), body.begin() + std::ptrdiff_t(to));
        for (const nlohmann::json& l : doc.at("locations")) {
            const nlohmann::json& g = l.at("feature").at("geometry");
            // The axes change places and signs: x = -740000, y = -1040000 becomes X 1040000, Y
            // 740000.
            r.push_back(
                {l.at("name").get<std::string>(), {-g.at("y").get<double>(), -g.at("x").get<double>()}});
        }
    } catch (const nlohmann::json::exception& e) {
        throw platform::Exception(e.what());
    }
    return r;
}

void THledAdrSeznam::Clear() {
    FXY.clear();
    FJmena.clear();
}

double THledAdrSeznam::Vzdalenost(const std::string& name, const TDPoint& ref) const {
    const auto it = FXY.find(name);
    return it == FXY.end() ? 1e20 : std::hypot(it->second.X - ref.X, it->second.Y - ref.Y);
}

bool THledAdrSeznam::Pridej(const THledAdrNalez& n, const TDPoint& ref) {
    std::string name = n.Name;
    // A third match of the same name finds the plain form and "(2)" taken and becomes "(3)". With
    // "(15)" taken too, i reaches 16 and the method returns before anything is stored.
    for (int i = 2; FXY.count(name) != 0; ++i) {
        if (i > MaxCislo)
            return false;
        name = n.Name + " (" + std::to_string(i) + ")";
    }
    FXY[name] = n.P;
    FJmena.push_back(name);
    const double d = Vzdalenost(name, ref);
    // One insertion step moves the new name forward past those farther away; the strict comparison
    // keeps equal distances in arrival order. It relies on the rest being sorted already, so ref
    // must stay the same until Clear.
    for (size_t i = FJmena.size() - 1; i > 0 && Vzdalenost(FJmena[i - 1], ref) > d; --i)
        std::swap(FJmena[i - 1], FJmena[i]);
    return true;
}

const TDPoint* THledAdrSeznam::Bod(const std::string& name) const {
    const auto it = FXY.find(name);
    return it == FXY.end() ? nullptr : &it->second;
}

std::string HledAdrPocet(size_t n) {
    if (n == 0)
        return "Nic se nenašlo.";
    if (n == 1)
        return "1 nalezená adresa.";
    return platform::Format(n <= 4 ? "%d nalezené adresy" : "%d nalezených adres", {int32_t(n)});
}

std::string HledAdrJtsk(const TDPoint& p) {
    return platform::Format("%.3f,%.3f", {p.Y, p.X});
}

} // namespace tarvo
