// The layers of a registry database written as DGN drawings with database linkages and their link files.
#include "adrexa/CtiRuian.h"

#include "dgn/model/DgnObjN.h"
#include "dgn/model/DgnObjN_Cells.h"
#include "dgn/model/DgnObjN_Komplex.h"
#include "foundation/SIGLIB_Transf.h" // T2DTransf
#include "platform/AnsiCodec.h"
#include "platform/Db.h"
#include "platform/Files.h"
#include "platform/Path.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <charconv>
#include <cstdio>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <exception>
#include <mutex>
#include <optional>
#include <span>
#include <string_view>
#include <system_error>
#include <thread>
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

// Buffers of a row's lists that serve every row: the lists' point counts, their points in metres and as the
// drawing's design points.
struct TSeznamy {
    std::vector<int32_t> Pocty;
    std::vector<TDPoint> Svet;
    std::vector<TLPoint> Body;
};

// The first list of position lists of the record's first item; false when the record does not hold what
// its counts say.
bool PrvniSeznam(std::string_view blob, const T2DTransf& naVykres, TSeznamy& z) {
    const auto* b = reinterpret_cast<const uint8_t*>(blob.data());
    const size_t size = blob.size();
    z.Pocty.clear();
    z.Svet.clear();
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
        z.Pocty.push_back(n);
        z.Svet.reserve(z.Svet.size() + size_t(n));
        for (int32_t i = 0; i < n; ++i, at += 8)
            z.Svet.push_back({Cele(b + at) / 100.0, Cele(b + at + 4) / 100.0});
    }
    z.Body.resize(z.Svet.size());
    DgnWorldToXY(naVykres, z.Svet.data(), z.Svet.size(), z.Body.data());
    return true;
}

// A batch of a layer's lines read ahead of their writing: the rows written, each with its key and its lists'
// number, every list's point count and all their design points; the status lines before the rows of the
// indexes given (the rows counted read and skipped alike); the last batch.
struct TDavkaLinii {
    std::vector<int64_t> Klice;
    std::vector<uint32_t> Seznamu;
    std::vector<int32_t> Pocty;
    std::vector<TLPoint> Body;
    std::vector<std::pair<size_t, int32_t>> Stavy;
    bool Posledni = false;

    void Vyprazdnit() { Klice.clear(), Seznamu.clear(), Pocty.clear(), Body.clear(), Stavy.clear(); }
};

// The geometry rows of a layer stepped and converted to design points by a thread of their own, in two
// batches taken in turn, while the writer puts the batch before into the drawing: the reading and the
// writing each take about half of the time. The thread has the statement (and so the database's
// connection, which the writer does not use meanwhile) and a copy of the drawing's transform until it is
// joined; a writer that stops stops it at its next row.
class TCteniLinii {
public:
    TCteniLinii(TDbStatement& g, const TRuDruh& d, const T2DTransf& naVykres, const std::string& tabulka)
        : FG(g), FDruh(d), FNaVykres(naVykres) {
        for (TDavkaLinii& b : FDavky)
            FVolne.push_back(&b);
        try {
            FVlakno = std::thread([this] { Cist(); });
        } catch (const std::system_error& e) {
            throw ERuianError("Vrstvu " + tabulka + " nelze číst: " + e.what());
        }
    }
    ~TCteniLinii() {
        {
            const std::lock_guard l(FM);
            FKonec = true;
        }
        FC.notify_all();
        FVlakno.join();
    }
    TCteniLinii(const TCteniLinii&) = delete;
    TCteniLinii& operator=(const TCteniLinii&) = delete;

    // The next batch, the one before given back; null after the last. A reading that failed throws its error
    // after the batches it sent, the rows read up to the error among them.
    TDavkaLinii* Dalsi() {
        std::unique_lock l(FM);
        if (FMoje) {
            const bool posledni = FMoje->Posledni;
            FMoje->Vyprazdnit();
            FVolne.push_back(std::exchange(FMoje, nullptr));
            FC.notify_all();
            if (posledni)
                return nullptr;
        }
        FC.wait(l, [this] { return !FPlne.empty() || FChyba; });
        if (FPlne.empty())
            std::rethrow_exception(FChyba);
        FMoje = FPlne.front();
        FPlne.pop_front();
        return FMoje;
    }

private:
    static constexpr size_t DavkaBodu = 1 << 14; // points of a batch: 128 KB

    TDavkaLinii* Volna() {
        std::unique_lock l(FM);
        FC.wait(l, [this] { return FKonec.load() || !FVolne.empty(); });
        if (FKonec)
            return nullptr;
        TDavkaLinii* b = FVolne.front();
        FVolne.pop_front();
        return b;
    }
    void Odeslat(TDavkaLinii* b) {
        {
            const std::lock_guard l(FM);
            FPlne.push_back(b);
        }
        FC.notify_all();
    }
    // The reading's error for Dalsi, with the batch the reader held: a batch once sent is the writer's.
    void Selhat(TDavkaLinii* b, std::exception_ptr e) {
        {
            const std::lock_guard l(FM);
            FChyba = std::move(e);
            if (b)
                FPlne.push_back(b);
        }
        FC.notify_all();
    }

    void Cist() {
        TDavkaLinii* b = nullptr;
        try {
            if (!(b = Volna()))
                return;
            TSeznamy z;
            int32_t radku = 0;
            while (!FKonec && FG.Step()) {
                if (++radku % 100 == 0)
                    b->Stavy.emplace_back(b->Klice.size(), radku);
                const std::string_view blob = FG.ColumnBlob(2);
                if (FG.ColumnInt64(1) <= 0 || blob.size() < 8 ||
                    Cele(reinterpret_cast<const uint8_t*>(blob.data()) + 4) != FDruh.MapID)
                    continue;
                if (!PrvniSeznam(blob, FNaVykres, z))
                    continue; // a record that does not hold what it says writes nothing
                // A parcel's boundary links to its row's identifier, the key its text carries.
                b->Klice.push_back(FDruh.MapID == 15 ? FG.ColumnInt64(3) : FG.ColumnInt64(0));
                b->Seznamu.push_back(uint32_t(z.Pocty.size()));
                b->Pocty.insert(b->Pocty.end(), z.Pocty.begin(), z.Pocty.end());
                b->Body.insert(b->Body.end(), z.Body.begin(), z.Body.end());
                if (b->Body.size() >= DavkaBodu) {
                    Odeslat(std::exchange(b, nullptr));
                    if (!(b = Volna()))
                        return;
                }
            }
            b->Posledni = true;
            Odeslat(std::exchange(b, nullptr));
        } catch (...) {
            Selhat(b, std::current_exception());
        }
    }

    TDbStatement& FG;
    const TRuDruh& FDruh;
    const T2DTransf FNaVykres;
    std::array<TDavkaLinii, 2> FDavky;
    std::deque<TDavkaLinii*> FVolne, FPlne;
    TDavkaLinii* FMoje = nullptr;     // the writer's
    std::exception_ptr FChyba;        // the reading's, set once as the reader ends
    std::atomic<bool> FKonec = false; // the writer stops: the reader ends at its next row
    std::mutex FM;
    std::condition_variable FC;
    std::thread FVlakno;
};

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

// A presentation of the code list as the points take it, its fields parsed once: a text's height, width
// (in millimetres) and font, a cell's name and symbology.
struct TPrezentace {
    int32_t Kod = 0;
    int32_t Typ = 0; // 1 a line, 4 a text, 7 a cell
    double Vyska = 0, Sirka = 0;
    uint8_t Font = 0;
    std::string Bunka;
    uint16_t Symbologie = 0;
};

TPrezentace Prezentace(int32_t kod, int32_t typ, std::string_view stav) {
    TPrezentace p;
    p.Kod = kod;
    p.Typ = typ;
    if (typ == 4) {
        p.Vyska = PoleVelikost(stav, 5, 2);
        p.Sirka = PoleVelikost(stav, 8, 0.75 * p.Vyska);
        p.Font = uint8_t(PoleCele(stav, 6, 255));
    } else if (typ == 7) {
        p.Bunka = std::string(Pole(stav, 5)).substr(0, 7);
        p.Symbologie = TDgnObj::WriteSymbology(uint8_t(PoleCele(stav, 2, 255)), PoleCele(stav, 3, 31), 0);
    }
    return p;
}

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
    {
        TCteniLinii cteni(g, d, dgn.FromWorld(), tabulka);
        while (TDavkaLinii* b = cteni.Dalsi()) {
            size_t stav = 0, seznam = 0, od = 0;
            const auto stavy = [&](size_t pred) {
                for (; stav < b->Stavy.size() && b->Stavy[stav].first <= pred; ++stav)
                    Stav(tabulka + "-line    " + std::to_string(b->Stavy[stav].second), true);
            };
            for (size_t r = 0; r < b->Klice.size(); ++r) {
                stavy(r);
                for (uint32_t k = 0; k < b->Seznamu[r]; ++k) {
                    const auto n = size_t(b->Pocty[seznam++]);
                    vrstva.Linie(std::span<const TLPoint>(b->Body).subspan(od, n), b->Klice[r]);
                    od += n;
                }
                if (dgn.ErrWriteDgn)
                    throw nelze();
            }
            stavy(SIZE_MAX);
        }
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
    std::optional<TPrezentace> prezentace; // a copy: the cache below changes
    std::string konecBodu; // why the points ended before the layer's end, when a cell was missing
    std::vector<TPrezentace> cache;
    cache.reserve(2);
    TDbStatement typppd = db.Prepare("SELECT KOD, TYP_PRVKU, PRITOMNY_STAV FROM TYPPPD WHERE KOD = ?");
    // The columns by their names, whatever their order in the file; one the kind lacks reads NULL.
    std::string sloupce;
    for (const char* c : {"TYPPPD_SYMB", "DefX", "DefY", "Nazev", "Kod", "ID"})
        sloupce += (sloupce.empty() ? "" : ", ") + (RuSloupec(d, c) >= 0 ? platform::QuoteDbName(c) : "NULL");
    TDbStatement r = db.Prepare("SELECT " + sloupce + " FROM " + platform::QuoteDbName(tabulka));
    int32_t bodu = 0, radku = 0;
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
                cache.push_back(Prezentace(symb, int32_t(typppd.ColumnInt64(1)), typppd.ColumnTextView(2)));
                cached = cache.end() - 1;
            }
            prezentace = *cached;
            if (prezentace->Typ == 1)
                break;
            textova = prezentace->Typ == 4;
            if (textova) {
                vyska = prezentace->Vyska * u;
                sirka = prezentace->Sirka * u;
                font = prezentace->Font;
            } else if (prezentace->Typ == 7) {
                // Without the cell the layer's points end, and the end box says why.
                try {
                    if (!dgn.CelLib)
                        dgn.SetCelLib(CellName); // once for the layer
                } catch (const platform::Exception&) {
                    konecBodu = "knihovnu buněk " + CellName + " nelze otevřít";
                    break;
                }
                if (!dgn.CelLib || !dgn.CelLib->FindCell(prezentace->Bunka)) {
                    konecBodu = "buňka " + prezentace->Bunka + " v knihovně buněk " + CellName + " není";
                    break;
                }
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
            dgn.OutText(0, level, 0, 2, 0, 2, font, 0, false, sirka, vyska, 0, p, r.ColumnTextView(3), true);
        } else if (prezentace->Typ == 7) {
            dgn.CelLib->GetCelName(prezentace->Bunka, dgn.CelLib->ActCel);
            int32_t ier = 0;
            dgn.PlaceCell2d(*dgn.CelLib, {int32_t(std::lround(p.X)), int32_t(std::lround(p.Y))}, 1.0, 1.0, 0,
                            0, level, prezentace->Symbologie, 0, ier);
        }
        dgn.nDb_AtrN = 0;
    }
    dgn.nDb_AtrN = 0;
    // The drawing's last window is written back now, so that a failure counts before the file takes its name.
    if (!dgn.SyncFile() || dgn.ErrWriteDgn)
        throw nelze();
    if (dgn.Odmitnuto > 0 || !konecBodu.empty())
        FOdmitnute.push_back({tabulka, dgn.Odmitnuto, konecBodu});
    FTextovaVrstva = textova || bezBodu;
    return bodu > 0; // no link file when the points ended on the first row
}

} // namespace tarvo::adrexa
