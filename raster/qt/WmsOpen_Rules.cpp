/*
 * These are pure decisions for the map-service dialog plus one probe of a server. Fixed keys and
 * titles are compared as exact strings, and the map scale s (1:s) shifts the answer for some keys.
 * QuickChoiceMatch, ExpectedLayers and UsesScale each name the keys on their own, so a change to
 * one choice has to be carried through all three. The title and address lookups share one search,
 * and ProbeWmsServer returns its failures as text in the result.
 */
#include "raster/qt/WmsOpen_Rules.h"

#include "platform/Exception.h"
#include "platform/Utf8.h" // SameTextUtf8, UpperCaseUtf8
#include "raster/UWmsData.h"
#include "raster/UWmsPom.h"

#include <initializer_list>

namespace tarvo {

namespace {

bool OneOf(const std::string& title, std::initializer_list<const char*> titles) {
    for (const char* t : titles)
        if (title == t)
            return true;
    return false;
}

// Orthophoto years: the menu caption "Ortofoto 2018" shows "Ortofoto_2018", and so on.
bool OrthophotoYear(const std::string& key, const std::string& title) {
    for (const char* year : {"2018", "2015", "2012", "2009", "2006", "2003"})
        if (key == std::string("Ortofoto ") + year)
            return title == std::string("Ortofoto_") + year;
    // A key without a listed year ends here, so this is also the answer QuickChoiceMatch gives for
    // an unknown key.
    return false;
}

// The field is a pointer to a string member, which lets title and address share the search. The
// index is tested before it is lowered, so the unsigned counter stops at 0 and an empty list gives
// -1.
template <class TField>
int32_t LastEqual(const TWmxObjectList& list, const std::string& text, TField field) {
    if (text.empty())
        return -999;
    for (size_t i = list.Count(); i-- > 0;)
        if (platform::SameTextUtf8(list[i].*field, text))
            return static_cast<int32_t>(i);
    return -1;
}

} // namespace

bool TWmsQuickRules::QuickChoiceMatch(const std::string& key, const std::string& title, double s) {
    using namespace quick;
    if (key == Kn)
        return title == "CUZK_KN";
    if (key == Orto)
        return title == "Ortofoto_1";
    if (key == KnOrto)
        return OneOf(title, {"CUZK_KN", "Ortofoto_1"});
    if (key == Zabaged)
        return title == "CUZK_BodPole";
    // At 1:1500 this is ZABAGED_POL, from 1:2000 upwards CUZK_ZM; one server shows at a time, so
    // ExpectedLayers stays at 1.
    if (key == Zm)
        return title == (s < 2000 ? "ZABAGED_POL" : "CUZK_ZM");
    if (key == RuianOrto)
        return OneOf(title, {"RUIAN", "Ortofoto_1"});
    // At 1:100000 just DTM TI and DTM DI match, at 1:50000 all four do. ExpectedLayers answers 2
    // and 4 for these scales and has to keep the same limit of 50000.
    if (key == "DTM ZPS + DTI")
        return (s <= 200000 && OneOf(title, {"DTM TI", "DTM DI"})) ||
               (s <= 50000 && OneOf(title, {"DTM ZPS linie", "DTM ZPS plochy"}));
    if (key == "DTM ZPS")
        return s <= 50000 && OneOf(title, {"DTM ZPS linie", "DTM ZPS plochy"});
    if (key == "Mapa se stínováním")
        return OneOf(title, {"CUZK_ZM", "DMR_5G_stinovani"});
    if (key == "Věcná břemena")
        return title == "CUZK_KN_bremena";
    if (key == "LPIS půdní bloky")
        return title == "LPIS_DPB";
    if (key == "Sklon terénu")
        return title == "DMR_5G_sklon";
    if (key == "Ortofoto CIR")
        return title == "Ortofoto_CIR";
    // The second title joins from 1:10000, the same limit at which ExpectedLayers goes from 1 to
    // 2.
    if (key == "Ortofoto 50. léta")
        return title == "Ortofoto_hist" || (s >= 10000 && title == "Ortofoto_hist_roky");
    if (key == "III. vojenské mapování")
        return title == "III_vojenske_mapovani";
    if (key == "II. vojenské mapování")
        return title == "II_vojenske_mapovani";
    return OrthophotoYear(key, title);
}

int32_t TWmsQuickRules::ExpectedLayers(const std::string& key, double s) {
    if (key == "DTM ZPS + DTI")
        return s <= 50000 ? 4 : 2;
    if (key == quick::KnOrto || key == "Mapa se stínováním" || key == quick::RuianOrto || key == "DTM ZPS")
        return 2;
    if (key == "Ortofoto 50. léta" && s >= 10000)
        return 2;
    return 1;
}

bool TWmsQuickRules::UsesScale(const std::string& key) {
    // These are the keys for which QuickChoiceMatch reads s; a new rule that depends on the scale
    // needs its key here too.
    return key == quick::Zm || key == "Ortofoto 50. léta" || key == "DTM ZPS + DTI" || key == "DTM ZPS";
}

int32_t TestServerTitle(const TWmxObjectList& list, const std::string& text) {
    return LastEqual(list, text, &TWebServerReg::FTitle);
}

int32_t TestServerUrl(const TWmxObjectList& list, const std::string& text) {
    return LastEqual(list, text, &TWebServerReg::FURL);
}

bool ServerTitleAllowed(const std::string& title) {
    return title.find_first_of("[]=|\r\n") == std::string::npos;
}

TWmsProbe ProbeWmsServer(const std::string& title, const std::string& url) {
    TWmsProbe probe;
    const std::string upper = platform::UpperCaseUtf8(url);
    if (!upper.starts_with("HTTP://") && !upper.starts_with("HTTPS://")) {
        probe.Error = "Chyba: URL\r\nAdresa serveru musí začínat http:// nebo https://";
        return probe;
    }
    TWmsData wms(false);
    wms.ActSRS = "EPSG:5514";
    try {
        wms.SetHost(title, url);
    } catch (const platform::Exception& e) {
        probe.Error = std::string("Chyba: XML\r\n") + e.what();
        return probe;
    }
    if (!wms.ErrCode.empty()) {
        probe.Error = "Chyba: " + wms.ErrCode + "\r\n" + wms.ErrText;
        return probe;
    }
    TWmsLayerList& layers = wms.Capability().FLayers;
    // No layers leaves Error empty but Jtsk false, so Usable() is false without an error text.
    if (layers.Count() == 0)
        return probe;
    std::string sys;
    layers.TestBoudings(wms.ActSRS, sys);
    const TWmsLayer& first = *layers.Layer(0);
    // WMS 1.1.1 announces reference systems as SRS and 1.3.0 as CRS, so either list counts.
    probe.Jtsk = first.IndexOfSRS(sys) >= 0 || first.IndexOfCRS(sys) >= 0;
    if (!probe.Jtsk)
        return probe;
    LatLonToJtskBox(first.FLatLonBoundingBox, probe.Extent);
    probe.MaxPixW = wms.MaxPixW();
    probe.MaxPixH = wms.MaxPixH();
    return probe;
}

} // namespace tarvo
