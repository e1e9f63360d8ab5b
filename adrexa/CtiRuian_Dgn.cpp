// The layers of a registry database written as DGN drawings with database linkages and their link files.
#include "adrexa/CtiRuian.h"

#include "dgn/model/DgnObjN.h"
#include "dgn/model/DgnObjN_Cells.h"
#include "dgn/model/DgnObjN_Komplex.h"
#include "platform/AnsiCodec.h"
#include "platform/Db.h"
#include "platform/Files.h"
#include "platform/Path.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cmath>
#include <cstring>
#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

namespace tarvo::adrexa {

namespace {

using platform::TDbConnection;
using platform::TDbStatement;

// The scale denominators of the texts and symbols by layer: a state-level file's, and the others'.
int32_t Meritko(int32_t mapId, bool statni) {
    struct TRadek {
        int32_t Statni, Jine;
    };
    static constexpr TRadek radky[] = {
        {0, 0},           {1500000, 1500000}, {1500000, 1500000}, {1500000, 1500000}, {1200000, 1200000},
        {500000, 500000}, {100000, 100000},   {100000, 100000},   {75000, 25000},     {75000, 25000},
        {50000, 25000},   {50000, 5000},      {50000, 5000},      {50000, 5000},      {25000, 2500},
        {1000, 1000},     {1000, 1000},       {5000, 5000},       {5000, 5000}};
    if (mapId < 1 || mapId > 18)
        return 1000;
    return statni ? radky[mapId].Statni : radky[mapId].Jine;
}

int32_t Cele(const uint8_t* p) {
    int32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

// The first list of position lists of the record's first item: the lists' point counts and all their
// points as the drawing's design points, in buffers that serve every row; false when the record does not
// hold what its counts say.
bool PrvniSeznam(std::string_view blob, const TDgnObj& dgn, std::vector<int32_t>& pocty,
                 std::vector<TLPoint>& body) {
    const auto* b = reinterpret_cast<const uint8_t*>(blob.data());
    const size_t size = blob.size();
    pocty.clear();
    body.clear();
    // The body holds at least the first list's count.
    if (size < 24 || Cele(b + 16) < 4 || size_t(Cele(b + 16)) > size - 20)
        return false;
    const size_t konec = 20 + size_t(Cele(b + 16));
    const int32_t seznamu = Cele(b + 20);
    if (seznamu < 0 || size_t(seznamu) > (konec - 24) / 8)
        return false;
    size_t at = 24;
    for (int32_t s = 0; s < seznamu; ++s) {
        if (at + 8 > konec)
            return false;
        const int32_t n = Cele(b + at);
        at += 8;
        if (n < 0 || size_t(n) > (konec - at) / 8)
            return false;
        pocty.push_back(n);
        for (int32_t i = 0; i < n; ++i, at += 8)
            body.push_back(dgn.WorldToXY({Cele(b + at) / 100.0, Cele(b + at + 4) / 100.0}));
    }
    return true;
}

// A field of a presentation, fields separated by single blanks and numbered from 1; empty when missing.
std::string_view Pole(std::string_view stav, int32_t cislo) {
    for (int32_t i = 1; i < cislo; ++i) {
        const size_t blank = stav.find(' ');
        if (blank == std::string_view::npos)
            return {};
        stav.remove_prefix(blank + 1);
    }
    return stav.substr(0, stav.find(' '));
}

// A size field in millimetres: the default when missing, not a number, not finite or not above 0.
double PoleVelikost(std::string_view stav, int32_t cislo, double vychozi) {
    const std::string_view f = Pole(stav, cislo);
    double v = 0;
    const auto [end, ec] = std::from_chars(f.data(), f.data() + f.size(), v);
    return ec == std::errc() && end == f.data() + f.size() && std::isfinite(v) && v > 0 ? v : vychozi;
}

// A whole-number field in its range; 0 when missing, not a number or outside it.
int32_t PoleCele(std::string_view stav, int32_t cislo, int32_t nejvic) {
    const std::string_view f = Pole(stav, cislo);
    int32_t v = 0;
    const auto [end, ec] = std::from_chars(f.data(), f.data() + f.size(), v);
    return ec == std::errc() && end == f.data() + f.size() && v >= 0 && v <= nejvic ? v : 0;
}

struct TPrezentace {
    int32_t Kod = 0;
    int32_t Typ = 0; // 1 a line, 4 a text, 7 a cell
    std::string Stav;
};

class TVrstvaDgn {
public:
    TVrstvaDgn(TDgnObj& dgn, const TRuDruh& d) : FDgn(dgn), FDruh(d) {}

    // Clears the pending linkages and sets the row's.
    void Vazba(int64_t klic) {
        FDgn.nDb_AtrN = 0;
        if (FDruh.MapID == 15)
            FDgn.AddDB_Link64(65521, uint16_t(FDruh.MapID), klic);
        else
            FDgn.AddDB_Link(6513, uint16_t(FDruh.MapID), int32_t(uint32_t(uint64_t(klic))));
    }

    // One position list in design points: a line string of at most 101 vertices, else a complex element of
    // such parts, each after the first starting at the end of the one before; a shape unless the layer is of
    // lines.
    void Linie(std::span<const TLPoint> body, int64_t klic) {
        if (body.size() < 2)
            return; // a single point makes no line
        const bool cary = FDruh.MapID == 17 || FDruh.MapID == 19;
        Vazba(klic);
        DgnDlouhaLinie(FDgn, body, !cary, DgnMaxVertices, uint8_t(FDruh.MapID), 2, 0);
    }

private:
    TDgnObj& FDgn;
    const TRuDruh& FDruh;
};

} // namespace

std::vector<TRuOdmitnute> TFRuianImport::ZapsatVrstvy(const std::string& dbName, std::string_view vrstvy,
                                                      const TRuStatus& status) {
    FStatus = status;
    FOdmitnute.clear();
    const std::string name = platform::ChangeFileExt(dbName, ".sqlite");
    TDbConnection db(name, TDbConnection::TOpen::ReadOnly);
    db.Distrust();
    while (!vrstvy.empty()) {
        const size_t semicolon = vrstvy.find(';');
        const std::string_view vrstva = vrstvy.substr(0, semicolon);
        vrstvy = semicolon == std::string_view::npos ? std::string_view() : vrstvy.substr(semicolon + 1);
        if (vrstva.empty())
            continue;
        Stav(std::string(vrstva), false);
        // The layer list's row of the name, and the kind's own table.
        TDbStatement t = db.Prepare("SELECT TableName FROM Tabulky");
        const TRuDruh* d = nullptr;
        while (!d && t.Step())
            if (platform::SameTextUtf8(t.ColumnTextView(0), vrstva))
                d = RuDruhTabulky(t.ColumnTextView(0));
        if (d && d->MapID != RuZadny)
            ZapsatVrstvu(db, *d, name);
    }
    return std::exchange(FOdmitnute, {});
}

void TFRuianImport::ZapsatVrstvu(TDbConnection& db, const TRuDruh& d, const std::string& dbName) {
    std::string dgnName = platform::ExtractFilePath(dbName) + std::string(d.Tabulka) + ".dgn";
    if (SeedName.empty() || !platform::FileExists(SeedName)) {
        // The drawing the dialog makes from the seed chosen there, which the next layers take.
        std::string seed;
        dgnName = VyberSeed ? VyberSeed(platform::ExtractFilePath(dbName), dgnName, seed) : std::string();
        if (dgnName.empty() || seed.empty())
            throw ERuianError("Zárodečný výkres " + SeedName + " nenalezen!");
        SeedName = seed;
    }
    // The drawing is made under a name of its own and takes its name only when every element was written;
    // the link file follows it, or an older one goes.
    bool dgx = false;
    platform::WriteFileAtomicByName(dgnName, [&](const std::string& unique) {
        KopieDo(SeedName, unique);
        dgx = ZapsatDgn(db, d, dbName, unique);
    });
    const std::string dgxName = platform::SideFileName(dgnName, ".dgx");
    if (!dgx) {
        std::remove(dgxName.c_str());
        return;
    }
    const bool texty = FTextovaVrstva;
    const std::string tabulka(d.Tabulka);
    const std::string text =
        "[START]\r\nDATABASE=" + platform::ExtractFileName(dbName) +
        "\r\nDb_TYP=ASIADO\r\nDGN_Entity=" + std::to_string(d.MapID) + "\r\nTABLEName=" + tabulka +
        (texty ? "\r\nFILE.TEXT=NAZEV" : "\r\nFILE.TEXT=KOD") +
        (d.MapID == 15 ? "\r\nFILE.LINK=ID" : "\r\nFILE.LINK=KOD") + "\r\nKU_Cis=0\r\nKU_PORCIS=1\r\n";
    platform::WriteFileAtomic(dgxName, platform::AnsiCodec().FromUtf8(text));
}

bool TFRuianImport::ZapsatDgn(TDbConnection& db, const TRuDruh& d, const std::string& dbName,
                              const std::string& file) {
    TDgnObj dgn(file, platform::fmOpenReadWrite | platform::fmShareDenyWrite, nullptr);
    dgn.SetMerDgn(1000);
    TVrstvaDgn vrstva(dgn, d);
    const std::string tabulka(d.Tabulka);
    // The failure is this error alone: the drawing's close does not try the write-back again.
    const auto nelze = [&] {
        dgn.DropUnsynced();
        return ERuianError("Výkres " + tabulka + " nelze zapsat");
    };

    // Lines.
    TDbStatement g = db.Prepare("SELECT ObjektId, TYPPPD_LINE, Geometrie, ID FROM TABGEOM WHERE MapID = ?");
    g.BindInt64(1, d.MapID);
    int32_t radku = 0;
    std::vector<int32_t> pocty;
    std::vector<TLPoint> body;
    while (g.Step()) {
        if (++radku % 100 == 0)
            Stav(tabulka + "-line    " + std::to_string(radku), true);
        const std::string_view blob = g.ColumnBlob(2);
        if (g.ColumnInt64(1) <= 0 || blob.size() < 8 ||
            Cele(reinterpret_cast<const uint8_t*>(blob.data()) + 4) != d.MapID)
            continue;
        if (!PrvniSeznam(blob, dgn, pocty, body))
            continue; // a record that does not hold what it says writes nothing
        // A parcel's boundary links to its row's identifier, the key its text carries.
        const int64_t klic = d.MapID == 15 ? g.ColumnInt64(3) : g.ColumnInt64(0);
        size_t od = 0;
        for (const int32_t n : pocty) {
            vrstva.Linie(std::span<const TLPoint>(body).subspan(od, size_t(n)), klic);
            od += size_t(n);
        }
        if (dgn.ErrWriteDgn)
            throw nelze();
    }

    // Points.
    // A state-level file is named for it ("ST_..."), as the registry names its files; its folder does not
    // count, nor an "ST" inside another name ("OB_TEST").
    const bool statni = platform::ExtractFileName(dbName).rfind("ST", 0) == 0;
    const double u = dgn.mmToE_U * Meritko(d.MapID, statni);
    double vyska = 1.7 * u, sirka = 1.5 * u;
    uint8_t font = 23;
    auto level = uint8_t(d.MapID + 30);
    bool textova = false, konec = d.MapID == 17 || d.MapID == 19 || RuSloupec(d, "TYPPPD_SYMB") < 0 ||
                                  RuSloupec(d, "DefX") < 0;
    std::optional<TPrezentace> prezentace;
    std::vector<TPrezentace> cache;
    std::string bunka;
    uint16_t symbologieBunky = 0;
    TDbStatement typppd = db.Prepare("SELECT KOD, TYP_PRVKU, PRITOMNY_STAV FROM TYPPPD WHERE KOD = ?");
    // The columns by their names, whatever their order in the file; one the kind lacks reads NULL.
    std::string sloupce;
    for (const char* c : {"TYPPPD_SYMB", "DefX", "DefY", "Nazev", "Kod", "ID"})
        sloupce += (sloupce.empty() ? "" : ", ") + (RuSloupec(d, c) >= 0 ? platform::QuoteDbName(c) : "NULL");
    TDbStatement r = db.Prepare("SELECT " + sloupce + " FROM " + platform::QuoteDbName(tabulka));
    int32_t bodu = 0;
    radku = 0;
    const bool bezBodu = d.MapID == 17 || d.MapID == 19;
    if (bezBodu)
        bodu = r.Step() ? 1 : 0; // a line layer with rows gets its link file as a text layer
    while (!konec && r.Step()) {
        const int32_t symb = int32_t(r.ColumnInt64(0));
        if (symb > 0 && (!prezentace || prezentace->Kod != symb)) {
            auto cached =
                std::find_if(cache.begin(), cache.end(), [&](const TPrezentace& p) { return p.Kod == symb; });
            if (cached == cache.end()) {
                typppd.Reset();
                typppd.BindInt64(1, symb);
                if (!typppd.Step())
                    break; // a code the list does not have ends the layer's points
                if (cache.size() == 2)
                    cache.erase(cache.begin());
                cache.push_back({symb, int32_t(typppd.ColumnInt64(1)), typppd.ColumnText(2)});
                cached = cache.end() - 1;
            }
            prezentace = *cached;
            if (prezentace->Typ == 1)
                break;
            textova = prezentace->Typ == 4;
            if (textova) {
                const double mm = PoleVelikost(prezentace->Stav, 5, 2);
                vyska = mm * u;
                sirka = PoleVelikost(prezentace->Stav, 8, 0.75 * mm) * u;
                font = uint8_t(PoleCele(prezentace->Stav, 6, 255));
            } else if (prezentace->Typ == 7) {
                try {
                    dgn.SetCelLib(CellName);
                } catch (const platform::Exception&) {
                    break; // no cell library: the layer's points end
                }
                bunka = std::string(Pole(prezentace->Stav, 5)).substr(0, 7);
                if (!dgn.CelLib || !dgn.CelLib->FindCell(bunka))
                    break;
                symbologieBunky = TDgnObj::WriteSymbology(uint8_t(PoleCele(prezentace->Stav, 2, 255)),
                                                          PoleCele(prezentace->Stav, 3, 31), 0);
            }
            if (d.MapID == 15)
                level = symb == 18 ? 18 : 28;
        }
        ++bodu;
        if (++radku % 100 == 0)
            Stav(tabulka + "-popis    " + std::to_string(radku), true);
        const double x = r.ColumnDouble(1), y = r.ColumnDouble(2);
        if (std::abs(x) <= 0.01 || !prezentace)
            continue;
        vrstva.Vazba(d.MapID == 15 ? r.ColumnInt64(5) : r.ColumnInt64(4));
        TDPoint p;
        dgn.WorldToDgn({x, y}, p);
        if (textova) {
            const std::string text = r.ColumnText(3);
            dgn.OutText(0, level, 0, 2, 0, 2, font, 0, false, sirka, vyska, 0, p, text, true);
        } else if (prezentace->Typ == 7) {
            dgn.CelLib->GetCelName(bunka, dgn.CelLib->ActCel);
            int32_t ier = 0;
            dgn.PlaceCell2d(*dgn.CelLib, {int32_t(std::lround(p.X)), int32_t(std::lround(p.Y))}, 1.0, 1.0, 0,
                            0, level, symbologieBunky, 0, ier);
        }
        dgn.nDb_AtrN = 0;
    }
    dgn.nDb_AtrN = 0;
    // The drawing's last window is written back now, so that a failure counts before the file takes its name.
    if (!dgn.SyncFile() || dgn.ErrWriteDgn)
        throw nelze();
    if (dgn.Odmitnuto > 0)
        FOdmitnute.push_back({tabulka, dgn.Odmitnuto});
    FTextovaVrstva = textova || bezBodu;
    return bodu > 0; // no link file when the points ended on the first row
}

} // namespace tarvo::adrexa
