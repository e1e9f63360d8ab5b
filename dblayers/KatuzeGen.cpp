/*
 * Gathers municipalities and cadastral areas from all sources in memory, then writes them to a new
 * SQLite file. Cti streams through a source and expands one feature at a time, CtiKu turns an
 * area's element into a TKu, and Zapis creates the tables and fills them. All sources are read
 * before writing because an area carries only its municipality's code; its district is found
 * through the municipality, which may stand in a later source.
 */
#include "dblayers/KatuzeGen.h"

#include "dblayers/PrehledKU.h" // KuGeomBlob
#include "landtake/OperaceGml.h"
#include "platform/Db.h"
#include "platform/xml/Xml.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

namespace tarvo {

namespace {

using platform::TXmlNode;

struct TKu {
    int32_t Kod = 0, ObecKod = 0;
    std::string Nazev;
    TDPoint DefB;
    std::vector<TLPoint> Obvod; // 0.01 m
    TLRect Box;
};

struct TObec {
    std::string Nazev;
    int32_t OkresKod = 0;
};

// 0 stands for a missing element, text without a leading number or one too large for stol; Cti
// drops an area whose code comes out so.
int32_t Cislo(TXmlNode n) {
    if (!n)
        return 0;
    try {
        return static_cast<int32_t>(std::stol(n.Text()));
    } catch (const std::exception&) {
        return 0;
    }
}

// An empty node is accepted and answered with an empty node, so calls can be nested: Dite(Dite(e,
// "Obec"), "Kod") is empty when there is no Obec, and Cislo makes 0 of it.
TXmlNode Dite(TXmlNode n, std::string_view local) {
    if (!n)
        return {};
    const std::vector<TXmlNode> c = n.ChildElements(local);
    return c.empty() ? TXmlNode() : c.front();
}

// The first element of that local name at any depth below n.
TXmlNode Hledej(TXmlNode n, std::string_view local) {
    // Goes depth first in document order, so a match inside an earlier child wins over a later
    // child of n itself.
    for (TXmlNode c : n.ChildNodes()) {
        if (!c.IsElement())
            continue;
        if (c.LocalName() == local)
            return c;
        if (TXmlNode d = Hledej(c, local))
            return d;
    }
    return {};
}

// Rounding matters because products can fall just short: 0.29 * 100 is 28.999999999999996, which a
// plain cast would cut to 28.
int32_t Setiny(double v) {
    return static_cast<int32_t>(std::llround(v * 100));
}

TKu CtiKu(TXmlNode e) {
    TKu ku;
    ku.Kod = Cislo(Dite(e, "Kod"));
    if (TXmlNode n = Dite(e, "Nazev"))
        ku.Nazev = n.Text();
    ku.ObecKod = Cislo(Dite(Dite(e, "Obec"), "Kod"));
    const TXmlNode geom = Dite(e, "Geometrie");
    if (TXmlNode pos = Hledej(Dite(geom, "DefinicniBod"), "pos")) {
        TGmlPos p;
        p.nacistGml(pos, true, -1);
        if (p.nacteno)
            ku.DefB = {p.bod.X, p.bod.Y};
    }
    if (TXmlNode ms = Hledej(Dite(geom, "OriginalniHranice"), "MultiSurface")) {
        TGmlMultiSurface s;
        s.nacistGml(ms);
        // The outline is the first exterior ring; the table's blob holds one ring.
        for (size_t i = 0; i < s.listBodXYZ.size() && s.listBodPol[i] == 0; ++i)
            ku.Obvod.push_back({Setiny(s.listBodXYZ[i].X), Setiny(s.listBodXYZ[i].Y)});
    }
    // The box starts inside out, so the first point replaces all four limits.
    ku.Box = {std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::max(),
              std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::min()};
    for (const TLPoint& p : ku.Obvod) {
        ku.Box.X1 = std::min(ku.Box.X1, p.X);
        ku.Box.Y1 = std::min(ku.Box.Y1, p.Y);
        ku.Box.X2 = std::max(ku.Box.X2, p.X);
        ku.Box.Y2 = std::max(ku.Box.Y2, p.Y);
    }
    // Without points the extreme start values would remain in the box and be written to the table.
    if (ku.Obvod.empty())
        ku.Box = {};
    return ku;
}

void Cti(const std::string& source, std::vector<TKu>& kus, std::map<int32_t, TObec>& obce) {
    platform::TXmlReader r;
    r.OpenFile(source);
    bool more = r.Read();
    while (more) {
        // Features carry a gml:id; their containers of the same name do not.
        if (r.NodeType() == platform::TXmlNodeType::Element && r.HasAttribute("gml:id") &&
            (r.LocalName() == "KatastralniUzemi" || r.LocalName() == "Obec")) {
            const TXmlNode e = r.Expand();
            if (e.LocalName() == "Obec")
                obce[Cislo(Dite(e, "Kod"))] = {Dite(e, "Nazev") ? Dite(e, "Nazev").Text() : std::string(),
                                               Cislo(Dite(Dite(e, "Okres"), "Kod"))};
            else if (TKu ku = CtiKu(e); ku.Kod > 0)
                kus.push_back(std::move(ku));
            // Skip passes over the whole feature, so elements inside it are not examined again,
            // and it already stops on the next node; another Read here would lose that one.
            more = r.Skip();
        } else {
            more = r.Read();
        }
    }
}

void Zapis(platform::TDbConnection& db, const std::vector<TKu>& kus, const std::map<int32_t, TObec>& obce) {
    db.Exec("CREATE TABLE KATUZE (KOD INTEGER PRIMARY KEY, NAZEV TEXT, PORCIS INTEGER, CIS_RADA INTEGER, "
            "SXKU DOUBLE, SYKU DOUBLE, X1 INTEGER, Y1 INTEGER, X2 INTEGER, Y2 INTEGER, KRAJ_KOD INTEGER, "
            "OKRES_KOD INTEGER, OBEC_KOD INTEGER, CISLO_KP INTEGER, NAZEV_KP TEXT, DKM TEXT, \"KM-D\" TEXT, "
            "PUVOD_MAPY TEXT, S_JTSK TEXT, STAV_DIG TEXT);"
            "CREATE INDEX KATUZE_NAZEV ON KATUZE (NAZEV);"
            "CREATE TABLE KUGEOM (Kod INTEGER PRIMARY KEY, Geom BLOB);"
            "CREATE TABLE kraje (KRAJ_KOD INTEGER PRIMARY KEY, KRAJ_NAZEV TEXT);"
            "CREATE TABLE okresy (OKRES_KOD INTEGER PRIMARY KEY, OKRES_NAZEV TEXT);"
            "CREATE TABLE obce (OBEC_KOD INTEGER PRIMARY KEY, OBEC_NAZEV TEXT);"
            "CREATE TABLE kpu (CISLO_KP INTEGER PRIMARY KEY, NAZEV_KP TEXT);");
    // One transaction spans all the inserts; otherwise SQLite would commit each row on its own,
    // which is far slower.
    platform::TDbTransaction t(db);
    // The values go by position, so they must follow the column order of CREATE TABLE above;
    // fields not taken from the sources get 0 or an empty text.
    platform::TDbStatement ku = db.Prepare(
        "INSERT OR REPLACE INTO KATUZE VALUES (?1, ?2, 0, 0, ?3, ?4, ?5, ?6, ?7, ?8, 0, ?9, ?10, 0, "
        "'', '', '', '', '', '')");
    platform::TDbStatement geom = db.Prepare("INSERT OR REPLACE INTO KUGEOM VALUES (?1, ?2)");
    for (const TKu& k : kus) {
        const auto o = obce.find(k.ObecKod);
        ku.BindInt64(1, k.Kod);
        ku.BindText(2, k.Nazev);
        ku.BindDouble(3, k.DefB.X);
        ku.BindDouble(4, k.DefB.Y);
        ku.BindInt64(5, k.Box.X1);
        ku.BindInt64(6, k.Box.Y1);
        ku.BindInt64(7, k.Box.X2);
        ku.BindInt64(8, k.Box.Y2);
        ku.BindInt64(9, o == obce.end() ? 0 : o->second.OkresKod);
        ku.BindInt64(10, k.ObecKod);
        ku.Step();
        ku.Reset();
        // An area without an outline keeps its KATUZE row but gets none in KUGEOM.
        if (k.Obvod.empty())
            continue;
        geom.BindInt64(1, k.Kod);
        geom.BindBlob(2, KuGeomBlob(k.Obvod));
        geom.Step();
        geom.Reset();
    }
    platform::TDbStatement obec = db.Prepare("INSERT OR REPLACE INTO obce VALUES (?1, ?2)");
    // Several municipalities can share a district, so a repeated code is ignored; the name stays
    // empty.
    platform::TDbStatement okres = db.Prepare("INSERT OR IGNORE INTO okresy VALUES (?1, '')");
    for (const auto& [kod, o] : obce) {
        obec.BindInt64(1, kod);
        obec.BindText(2, o.Nazev);
        obec.Step();
        obec.Reset();
        okres.BindInt64(1, o.OkresKod);
        okres.Step();
        okres.Reset();
    }
    t.Commit();
}

} // namespace

int KatuzeGen(const std::vector<std::string>& sources, const std::string& target) {
    std::vector<TKu> kus;
    std::map<int32_t, TObec> obce;
    for (const std::string& s : sources)
        Cti(s, kus, obce);
    // The connection is local to the callback, so it is closed before WriteDbFileAtomic goes on
    // with the file.
    platform::WriteDbFileAtomic(target, [&](const std::string& uniqueName) {
        platform::TDbConnection db(uniqueName, platform::TDbConnection::TOpen::Create);
        Zapis(db, kus, obce);
    });
    return static_cast<int>(kus.size());
}

} // namespace tarvo
