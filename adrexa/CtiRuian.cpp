#include "adrexa/CtiRuian.h"

#include "foundation/DSysUtil_DateTime.h"
#include "foundation/DSysUtil_Files.h"
#include "platform/Db.h"
#include "platform/Files.h"
#include "platform/Format.h"
#include "platform/IniFile.h"
#include "platform/Path.h"
#include "platform/Stream.h"
#include "platform/Utf8.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <string_view>
#include <tuple>

namespace tarvo::adrexa {

namespace {

using platform::TDbConnection;
using platform::TDbStatement;

std::string Radek(std::string_view tabulka, int32_t pocet, std::string_view mezera) {
    return std::string(tabulka) + std::string(mezera) + std::to_string(pocet);
}

// The template of a reader kind: in the working folder, then beside the program and in the
// installation folders.
std::string Sablona(int32_t druhCtecky) {
    if (druhCtecky != 1 && druhCtecky != 2)
        throw ERuianError("Neznamy typ XML !");
    const std::string name = druhCtecky == 1 ? "JxRuianN0.sqlite" : "JxRuianNK0.sqlite";
    std::string found = platform::FindFileNoCase(name);
    if (found.empty())
        found = FindInstallFile(name);
    if (found.empty())
        throw ERuianError(name + " nenalezen!");
    return found;
}

void Bind(TDbStatement& s, int i, const TRuSloupec& sloupec, const TRuHodnota& h) {
    if (const auto* v = std::get_if<int32_t>(&h))
        s.BindInt64(i, *v);
    else if (const auto* l = std::get_if<int64_t>(&h))
        s.BindInt64(i, *l);
    else if (const auto* d = std::get_if<double>(&h)) {
        if (sloupec.Typ != TRuTyp::Datum) {
            s.BindDouble(i, *d);
        } else {
            const std::string iso = DateTimeToIsoStr(*d);
            if (iso.empty()) // a date that did not convert
                s.BindNull(i);
            else
                s.BindText(i, iso);
        }
    } else if (const auto* t = std::get_if<std::string>(&h))
        s.BindTextRef(i, *t);
    else if (const auto* b = std::get_if<bool>(&h))
        s.BindInt64(i, *b ? 1 : 0);
    else
        s.BindNull(i);
}

std::string Vlozeni(std::string_view tabulka, size_t sloupcu) {
    std::string sql = "INSERT INTO " + platform::QuoteDbName(tabulka) + " VALUES (";
    for (size_t i = 0; i < sloupcu; ++i)
        sql += i ? ", ?" : "?";
    return sql + ")";
}

constexpr char RuSekce[] = "FRuianImport";
// The settings' defaults name the Windows installation folder, which here is the program's.
constexpr char RuSeedVychozi[] = "C:\\LYXN\\DIKAT\\SDMAPM2D.DGN";
constexpr char RuCellVychozi[] = "C:\\LYXN\\dikat\\KATASTR.CEL";
constexpr std::string_view RuInstalace = "c:/lyxn/";

// A stored file name: below the Windows installation folder the program's installation file, else the
// file itself, absolute or relative to the settings file's folder, its folders and name in any case (either
// separator); the stored text when neither is there.
std::string NastavenySoubor(const std::string& ulozeny, const std::string& ini) {
    std::string n = ulozeny;
    std::replace(n.begin(), n.end(), '\\', '/');
    std::string found;
    if (n.size() > RuInstalace.size() && platform::SameTextUtf8(n.substr(0, RuInstalace.size()), RuInstalace))
        found = FindInstallFile(n.substr(RuInstalace.size()));
    if (found.empty() && !n.empty())
        found = platform::FindPathNoCase(platform::ExtractFilePath(ini), n);
    return found.empty() ? ulozeny : found;
}

} // namespace

// The settings file is read once; one that cannot be read gives the defaults.
TFRuianImport::TFRuianImport() : FIni(IniFileName()) {
    FSeedUlozeny = RuSeedVychozi;
    FCellUlozeny = RuCellVychozi;
    if (!FIni.empty()) {
        try {
            const platform::TMemIniFile f(FIni);
            FSeedUlozeny = f.ReadString(RuSekce, "SeedName", RuSeedVychozi);
            FCellUlozeny = f.ReadString(RuSekce, "CellName", RuCellVychozi);
        } catch (const platform::Exception&) {
            FIni.clear(); // and it is left as it is
        }
    }
    SeedName = FSeedNalezeny = NastavenySoubor(FSeedUlozeny, FIni);
    CellName = FCellNalezeny = NastavenySoubor(FCellUlozeny, FIni);
}

// A name still the one read keeps its stored form, so the file stays valid where the program moves; a
// value the file cannot hold leaves its key as it was.
TFRuianImport::~TFRuianImport() {
    if (FIni.empty())
        return;
    try {
        platform::TMemIniFile f(FIni);
        for (const auto& [key, name, nalezeny, ulozeny] :
             {std::tuple{"SeedName", &SeedName, &FSeedNalezeny, &FSeedUlozeny},
              std::tuple{"CellName", &CellName, &FCellNalezeny, &FCellUlozeny}}) {
            try {
                f.WriteString(RuSekce, key, *name == *nalezeny ? *ulozeny : *name);
            } catch (const platform::Exception&) { // a line break: the key keeps what it held
            }
        }
        f.UpdateFile();
    } catch (const platform::Exception&) {
        // settings that cannot be written are lost, as the rest of the program's
    }
}

int32_t TFRuianImport::RodinaSouboru(const std::string& fileName) {
    std::string head = platform::ReadWholeFile(fileName, 1023);
    for (char& c : head)
        c = char(std::toupper(uint8_t(c)));
    const size_t end = head.find('>');
    if (head.substr(0, end).find("<?XML V") == std::string::npos)
        return -1;
    const size_t lt = end == std::string::npos ? std::string::npos : head.find('<', end);
    if (lt == std::string::npos)
        return 0;
    const std::string_view root = std::string_view(head).substr(lt + 1);
    if (root.starts_with("VF:VYMENNYFORMAT"))
        return 1;
    if (root.starts_with("BASE:SPATIALDATASET"))
        return 2;
    return 0;
}

std::string TFRuianImport::Import(const std::string& xmlName, const std::string& dbName, int32_t druhCtecky,
                                  const TRuStatus& status, std::vector<std::string>& vrstvy) {
    std::string name = dbName.empty() ? xmlName : dbName;
    if (platform::ExtractFilePath(name).empty())
        name = platform::ExtractFilePath(xmlName) + name;
    name = platform::ChangeFileExt(name, ".sqlite");
    FStatus = status;
    // The caller's list takes the lines only when the database is complete.
    std::vector<std::string> lines;
    FVrstvy = &lines;
    vrstvy.clear();
    Stav("Založení databáze", false);
    const std::string sablona = Sablona(druhCtecky);
    platform::WriteDbFileAtomic(
        name, [&](const std::string& unique) { Naplnit(xmlName, sablona, unique, druhCtecky); });
    vrstvy = std::move(lines);
    return name;
}

void TFRuianImport::KopieDo(const std::string& from, const std::string& unique) {
    const std::string bytes = platform::ReadWholeFile(from);
    const platform::TFileHandle f = platform::OpenFileByMode(unique, platform::fmOpenWrite);
    if (!platform::WriteAll(f.Fd(), bytes.data(), bytes.size()))
        throw platform::EFCreateError("Soubor nelze zapsat " + unique + ": " + platform::OsErrorText(errno));
}

// The template's copy filled in one transaction; the file is new, so it needs no journal.
void TFRuianImport::Naplnit(const std::string& xmlName, const std::string& sablona, const std::string& unique,
                            int32_t druhCtecky) {
    KopieDo(sablona, unique);
    FDruh = 0;
    FOtevrena = false;
    FRadku = 0;
    // A template may come from the working folder: its schema is not trusted.
    TDbConnection db(unique, TDbConnection::TOpen::ReadWrite);
    db.Distrust();
    db.Exec("PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF");
    FDb = &db;
    struct TKonec {
        TFRuianImport& F;
        ~TKonec() {
            F.FTabulka.reset();
            F.FGeom.reset();
            F.FDb = nullptr;
        }
    } konec{*this};
    platform::TDbTransaction t(db);
    FGeom = std::make_unique<TDbStatement>(db.Prepare(Vlozeni("TABGEOM", 9)));
    Stav("Tabulka  Řadků", false);
    FReader.Load(xmlName, druhCtecky, this);
    ZavritTabulku();
    db.Exec("CREATE INDEX IF NOT EXISTS TABGEOM_MapID ON TABGEOM (MapID)");
    t.Commit();
}

void TFRuianImport::Stav(const std::string& text, bool pump) {
    if (FStatus)
        FStatus(text, pump);
}

// The table being filled ends: its line, and in the layer list when it is a layer table.
void TFRuianImport::ZavritTabulku() {
    if (!FOtevrena)
        return;
    const std::string line = Radek(RuDruh(FDruh).Tabulka, FRadku, "   ");
    Stav(line, true);
    if (FVrstva)
        FVrstvy->push_back(line);
    FTabulka.reset();
    FOtevrena = false;
}

void TFRuianImport::OtevritTabulku(uint8_t druh) {
    ZavritTabulku();
    FRadku = 0;
    FDruh = druh;
    const TRuDruh& d = RuDruh(druh);
    // A table that cannot be opened ends the import with the database's message.
    FTabulka = std::make_unique<TDbStatement>(FDb->Prepare(Vlozeni(d.Tabulka, d.Sloupce.size())));
    FOtevrena = true;
    FVrstva = d.MapID != RuZadny;
    Stav(std::string(d.Tabulka), false);
}

void TFRuianImport::Zaznam(const TRuZaznam& zaznam, const TRN_GeomObj* geometrie) {
    if (zaznam.Druh != FDruh)
        OtevritTabulku(zaznam.Druh);
    const TRuDruh& d = RuDruh(zaznam.Druh);
    // A row that fails is lost and the import goes on.
    try {
        for (size_t i = 0; i < d.Sloupce.size(); ++i)
            Bind(*FTabulka, int(i) + 1, d.Sloupce[i], zaznam.Hodnoty[i]);
        FTabulka->Step();
        FTabulka->Reset();
    } catch (const platform::Exception&) {
        FTabulka->Reset();
        return;
    }
    if (d.MapID == RuZadny || !geometrie)
        return;
    ++FRadku;
    try {
        TLRect box;
        geometrie->Serialize(FGeometrie, box);
        TDbStatement& g = *FGeom;
        g.BindInt64(1, zaznam.Cislo(int32_t(d.Sloupce.size()) - 1)); // the row's ID, its last column
        g.BindInt64(2, geometrie->RecordKind);
        g.BindInt64(3, geometrie->ObjectId);
        g.BindInt64(4, geometrie->LineType);
        g.BindInt64(5, box.X1);
        g.BindInt64(6, box.Y1);
        g.BindInt64(7, box.X2);
        g.BindInt64(8, box.Y2);
        g.BindBlob(9, std::string_view(reinterpret_cast<const char*>(FGeometrie.data()), FGeometrie.size()));
        g.Step();
        g.Reset();
    } catch (const platform::Exception&) { // also a geometry too large for its record
        FGeom->Reset();
    }
    // Progress counts the layer rows written, so the soil-quality parts and protection modes and a row
    // that failed pump nothing.
    if (FRadku % 100 == 0)
        Stav(Radek(d.Tabulka, FRadku, "   "), true);
}

std::vector<std::string> TFRuianImport::Vrstvy(const std::string& dbName) {
    std::vector<std::string> list;
    TDbConnection db(platform::ChangeFileExt(dbName, ".sqlite"), TDbConnection::TOpen::ReadOnly);
    db.Distrust();
    TDbStatement tabulky = db.Prepare("SELECT TableName FROM Tabulky");
    while (tabulky.Step()) {
        // Only the kinds' own tables are opened, by their names quoted; a table that fails is skipped.
        const TRuDruh* d = RuDruhTabulky(tabulky.ColumnTextView(0));
        if (!d)
            continue;
        try {
            const std::vector<std::string> sloupce = db.Columns(d->Tabulka);
            if (std::none_of(sloupce.begin(), sloupce.end(),
                             [](const std::string& c) { return platform::SameTextUtf8(c, "MAPID"); }))
                continue;
            TDbStatement pocet = db.Prepare("SELECT COUNT(*) FROM " + platform::QuoteDbName(d->Tabulka));
            if (pocet.Step() && pocet.ColumnInt64(0) > 0)
                list.push_back(Radek(d->Tabulka, int32_t(pocet.ColumnInt64(0)), "  "));
        } catch (const platform::EDbError&) {
        }
    }
    return list;
}

} // namespace tarvo::adrexa
