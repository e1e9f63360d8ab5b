// A large RUIAN exchange file for the registry import benchmark, in the element layout of the basic
// file of a municipality (OB_UKSH): a municipality, its parts and cadastral areas, then parcels with
// rings of 5 to 200 points, soil-quality parts and protection modes in the sample's proportions
// (2,696 and 2,441 to 3,172 parcels), buildings with house numbers (310) and address points (221), all
// with fresh ids.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

namespace tarvo::bench {

// Builds synthetic XML in one string buffer, writes it to disk in pieces of about 1 MiB and
// tallies the elements and bytes written. Parcels are added until a byte budget is reached; the
// numbers of buildings and addresses then follow from the parcel count, so the sections cannot be
// reordered. The helper lambdas share the buffer, the file, the counts and one random state, so
// adding or moving a single draw changes everything generated after it. The seed is fixed, so one
// build repeats the same file for the same target size.
struct TRuianCounts {
    int64_t Parcels = 0, SoilParts = 0, Protections = 0, Buildings = 0, Addresses = 0, Bytes = 0;
};

// Writes about targetBytes to the file; the counts of what it wrote.
inline TRuianCounts GenerateRuian(const std::string& fileName, int64_t targetBytes) {
    TRuianCounts n;
    FILE* f = std::fopen(fileName.c_str(), "wb");
    // A file that cannot be opened gives all-zero counts, the same result as a failed close at the
    // end.
    if (!f)
        return n;
    // Must not be zero: the xorshift steps below map zero to itself, and every draw would then be
    // 0.
    uint64_t seed = 88172645463325252ull;
    auto rnd = [&seed](uint64_t m) {
        seed ^= seed << 13, seed ^= seed >> 7, seed ^= seed << 17;
        return seed % m;
    };
    std::string s;
    s.reserve(1 << 20);
    auto flush = [&] {
        n.Bytes += int64_t(s.size());
        std::fwrite(s.data(), 1, s.size(), f);
        s.clear();
    };
    // snprintf returns the length it needed, not what it stored, so the clamp limits the append to
    // the 1023 characters that fit and turns a negative error result into nothing. A longer piece
    // would be cut without notice, which is why long fixed text goes straight into s.
    auto add = [&s](const char* format, auto... args) {
        char buf[1024];
        const int k = std::snprintf(buf, sizeof buf, format, args...);
        s.append(buf, size_t(std::clamp(k, 0, int(sizeof buf) - 1)));
    };
    // Both axes of EPSG:5514 are negative over the country, so callers pass positive metres and
    // the sign is set here: 773000.5 and 999000 become "-773000.50 -999000.00".
    auto pos = [&](double e, double north) { add("%.2f %.2f", -e, -north); };
    const char* srs = " srsName=\"urn:ogc:def:crs:EPSG::5514\" srsDimension=\"2\"";
    s += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<vf:VymennyFormat";
    for (const char* p : {"vf", "obi", "oki", "pui", "coi", "kui", "zji", "pai", "com", "soi", "ami", "uli"})
        add(" xmlns:%s=\"urn:cz:isvs:ruian:schemas:%s:v1\"", p, p);
    s +=
        " xmlns:gml=\"http://www.opengis.net/gml/3.2\"><vf:Hlavicka><vf:VerzeVFR>1.3</vf:VerzeVFR>"
        "<vf:TypSouboru>OB_UKSH</vf:TypSouboru></vf:Hlavicka><vf:Data>"
        "<vf:Obce><vf:Obec gml:id=\"OB.564729\"><obi:Kod>564729</obi:Kod><obi:Nazev>Děčany</obi:Nazev>"
        "<obi:Okres><oki:Kod>3506</oki:Kod></obi:Okres><obi:Pou><pui:Kod>1805</pui:Kod></obi:Pou>"
        "<obi:NutsLau>CZ0423564729</obi:NutsLau></vf:Obec></vf:Obce>"
        "<vf:CastiObci><vf:CastObce gml:id=\"CO.24899\"><coi:Kod>24899</coi:Kod><coi:Nazev>Děčany</coi:Nazev>"
        "<coi:Obec><obi:Kod>564729</obi:Kod></coi:Obec></vf:CastObce></vf:CastiObci>"
        "<vf:KatastralniUzemi><vf:KatastralniUzemi gml:id=\"KU.624896\"><kui:Kod>624896</kui:Kod>"
        "<kui:Nazev>Děčany</kui:Nazev><kui:ExistujeDigitalniMapa>true</kui:ExistujeDigitalniMapa>"
        "<kui:Obec><obi:Kod>564729</obi:Kod></kui:Obec></vf:KatastralniUzemi></vf:KatastralniUzemi>"
        "<vf:Zsj><vf:Zsj gml:id=\"ZJ.1\"><zji:Kod>1</zji:Kod><zji:Nazev>Děčany</zji:Nazev>"
        "<zji:KatastralniUzemi><kui:Kod>624896</kui:Kod></zji:KatastralniUzemi></vf:Zsj></"
        "vf:Zsj><vf:Parcely>";
    // The file's sections in order: parcels take about nine tenths of the bytes, as in the sample.
    const int64_t parcelBytes = targetBytes * 9 / 10;
    // The sum of flushed and still buffered bytes is the true length so far, so the budget is
    // overrun by less than one parcel. The header counts too: a target of 0 gives no parcels at
    // all, yet still one building and one address.
    for (int64_t id = 1063405506; n.Bytes + int64_t(s.size()) < parcelBytes; id += 1000) {
        const double e = 773000 + double(rnd(100000)) / 10, north = 999000 + double(rnd(100000)) / 10;
        add("<vf:Parcela gml:id=\"PA.%lld\"><pai:Id>%lld</pai:Id><pai:KmenoveCislo>%d</pai:KmenoveCislo>",
            (long long)id, (long long)id, int(1 + rnd(3000)));
        if (rnd(3172) >= 913)
            add("<pai:PododdeleniCisla>%d</pai:PododdeleniCisla>", int(1 + rnd(60)));
        add("<pai:VymeraParcely>%d</pai:VymeraParcely><pai:DruhCislovaniKod>2</pai:DruhCislovaniKod>"
            "<pai:DruhPozemkuKod>%d</pai:DruhPozemkuKod><pai:KatastralniUzemi><kui:Kod>624896</kui:Kod>"
            "</pai:KatastralniUzemi><pai:PlatiOd>1999-12-03T00:00:00</pai:PlatiOd><pai:IdTransakce>%d"
            "</pai:IdTransakce><pai:RizeniId>%lld</pai:RizeniId>",
            int(10 + rnd(90000)), rnd(3172) < 358 ? 13 : 2, int(rnd(600000)),
            (long long)(1370594506 + rnd(1 << 20)));
        // Drawn separately from the protection below, so a parcel may have both, either or
        // neither; about 85 % pass here and 77 % there.
        if (rnd(3172) < 2696) {
            s += "<pai:BonitovaneDily><com:BonitovanyDil>";
            add("<com:Vymera>%d</com:Vymera><com:BonitovanaJednotkaKod>%d</com:BonitovanaJednotkaKod>"
                "<com:IdTranskace>348123</com:IdTranskace><com:RizeniId>27125117010</com:RizeniId>",
                int(1 + rnd(5000)), int(10000 + rnd(80000)));
            s += "</com:BonitovanyDil></pai:BonitovaneDily>";
            ++n.SoilParts;
        }
        if (rnd(3172) < 2441) {
            add("<pai:ZpusobyOchranyPozemku><com:ZpusobOchrany><com:Kod>%d</com:Kod><com:TypOchranyKod>6"
                "</com:TypOchranyKod><com:IdTransakce>336291</com:IdTransakce><com:RizeniId>26878578010"
                "</com:RizeniId></com:ZpusobOchrany></pai:ZpusobyOchranyPozemku>",
                int(1 + rnd(40)));
            ++n.Protections;
        }
        add("<pai:Geometrie><pai:DefinicniBod><gml:Point gml:id=\"DPA.%lld\"%s><gml:pos>", (long long)id,
            srs);
        pos(e, north);
        add("</gml:pos></gml:Point></pai:DefinicniBod><pai:OriginalniHranice><gml:Polygon "
            "gml:id=\"HPA.%lld\"%s>"
            "<gml:exterior><gml:LinearRing><gml:posList>",
            (long long)id, srs);
        // The lower bound of 5 also keeps the divisor points - 1 below above zero.
        const int points = int(5 + rnd(196));
        for (int i = 0; i < points; ++i) {
            if (i)
                s += ' ';
            // The modulo brings the last point back to angle 0, so its text equals the first and
            // the ring is closed. With 5 points, i % 4 runs 0, 1, 2, 3, 0: a square's four corners
            // and the first again.
            const double a = 6.283185307179586 * (i % (points - 1)) / (points - 1);
            pos(e + 20 * std::cos(a), north + 20 * std::sin(a));
        }
        s += "</gml:posList></gml:LinearRing></gml:exterior></gml:Polygon></pai:OriginalniHranice></"
             "pai:Geometrie>"
             "</vf:Parcela>";
        ++n.Parcels;
        // The 16 KiB margin exceeds the longest parcel (200 points of at most 23 characters plus
        // the tags), so the buffer stays within its reserved 1 MiB.
        if (s.size() > (1 << 20) - 16384)
            flush();
    }
    s += "</vf:Parcely><vf:StavebniObjekty>";
    // Whole-number division, with 1 added so that neither section is empty: 100 parcels give 10
    // buildings and 7 addresses. Addresses never outnumber buildings, which the references below
    // rely on.
    const int64_t buildings = n.Parcels * 310 / 3172 + 1, addresses = n.Parcels * 221 / 3172 + 1;
    for (int64_t i = 0; i < buildings; ++i) {
        const double e = 773000 + double(rnd(100000)) / 10, north = 999000 + double(rnd(100000)) / 10;
        add("<vf:StavebniObjekt "
            "gml:id=\"SO.%lld\"><soi:Kod>%lld</soi:Kod><soi:CislaDomovni><com:CisloDomovni>%d"
            "</com:CisloDomovni></soi:CislaDomovni><soi:TypStavebnihoObjektuKod>1</"
            "soi:TypStavebnihoObjektuKod>"
            "<soi:CastObce><coi:Kod>24899</coi:Kod></soi:CastObce><soi:IdTransakce>%d</soi:IdTransakce>"
            "<soi:Dokonceni>2011-03-01T00:00:00</soi:Dokonceni><soi:Geometrie><soi:DefinicniBod><gml:Point%s>"
            "<gml:pos>",
            (long long)(16534174 + i), (long long)(16534174 + i), int(1 + i % 999), int(rnd(600000)), srs);
        pos(e, north);
        add("</gml:pos></gml:Point></"
            "soi:DefinicniBod><soi:OriginalniHranice><gml:MultiSurface%s><gml:surfaceMember>"
            "<gml:Polygon><gml:exterior><gml:LinearRing><gml:posList>",
            srs);
        // A rectangle of 12 by 9 m whose fifth point repeats the first to close the ring.
        pos(e, north), s += ' ', pos(e + 12, north), s += ' ', pos(e + 12, north + 9), s += ' ';
        pos(e, north + 9), s += ' ', pos(e, north);
        s += "</gml:posList></gml:LinearRing></gml:exterior></gml:Polygon></gml:surfaceMember></"
             "gml:MultiSurface>"
             "</soi:OriginalniHranice></soi:Geometrie></vf:StavebniObjekt>";
        ++n.Buildings;
        if (s.size() > (1 << 20) - 16384)
            flush();
    }
    s += "</vf:StavebniObjekty><vf:AdresniMista>";
    for (int64_t i = 0; i < addresses; ++i) {
        // Address i refers to building i by the same base code and repeats its house number
        // through the same 1 + i % 999, so both formulas must change together.
        add("<vf:AdresniMisto "
            "gml:id=\"AD.%lld\"><ami:Kod>%lld</ami:Kod><ami:CisloDomovni>%d</ami:CisloDomovni>"
            "<ami:Psc>41115</ami:Psc><ami:StavebniObjekt><soi:Kod>%lld</soi:Kod></ami:StavebniObjekt>"
            "<ami:IdTransakce>0</"
            "ami:IdTransakce><ami:Geometrie><ami:DefinicniBod><ami:AdresniBod><gml:Point%s>"
            "<gml:pos>",
            (long long)(16653670 + i), (long long)(16653670 + i), int(1 + i % 999), (long long)(16534174 + i),
            srs);
        pos(773000 + double(rnd(100000)) / 10, 999000 + double(rnd(100000)) / 10);
        s += "</gml:pos></gml:Point></ami:AdresniBod></ami:DefinicniBod></ami:Geometrie></vf:AdresniMisto>";
        ++n.Addresses;
        if (s.size() > (1 << 20) - 16384)
            flush();
    }
    s += "</vf:AdresniMista></vf:Data></vf:VymennyFormat>\n";
    // Writes the remaining tail; only now does Bytes cover the whole file.
    flush();
    // Closing writes out what stdio still buffers, so a full disk may show only here; the counts
    // are then zeroed.
    if (std::fclose(f) != 0)
        n = {};
    return n;
}

} // namespace tarvo::bench
