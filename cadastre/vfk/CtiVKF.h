// The VFK import: every block that the import kind accepts becomes a table of the work database, with
// the table of cadastral areas KATUZE, the header table HLAVICKA and the indexes (VfkSchema.md).
// A new database is built under a temporary name and takes its place only when complete; a
// supplementary import works inside one transaction and leaves the database as it was on failure. The
// work databases hold the owners' personal data: they are private to the user.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

namespace tarvo {

class TPlochyVfkGpObj;
class TVFKObj;
namespace platform {
class TDbConnection;
class TDbStatement;
} // namespace platform

// Import modes.
constexpr int32_t VfkNovaDb = 0;
constexpr int32_t VfkKontrolni = 1;
constexpr int32_t VfkDoplnkova = 2;

// Creates the indexes of a work database, logging the statements that fail; a read-only connection
// is replaced by a second, writable one on the same file.
void VytvorIndexyVfk(platform::TDbConnection& db, std::vector<std::string>* log);

// The import entry: the test-data scrambler (behind the developer setting), the pseudonymised-data question
// (and the conversion), then the import with its status and error lists headed. True when the import
// finished; a failure is shown as "Exception: ". The database name is used in mode 2 only; the lists and the
// panel may be absent.
bool CtiVfk(const std::string& vfkName, const std::string& dbName,
            const std::function<void(const std::string&)>& progBar, int32_t importuTyp, int32_t typImport,
            std::vector<std::string>* err, std::vector<std::string>* stav);

// Builds the structure file of the VFK export from a sample file, with the decimal separator "." for the
// run; returns the file's name (in the user's data folder unless another folder is given). An
// unsupported version raises "Nepodporovana verze " with its text and writes nothing.
std::string CtiStrukturuVfk(const std::string& vfkName, const std::string& folder = {});

// Appends the parcels of the new state (PAR rows of context 3) of the VFK file to the table of parcel
// areas, with their land kind and area; the number of records added. Without a table nothing is read.
int32_t CtiNovyStavPar(const std::string& vfkName, TPlochyVfkGpObj* table);

// A developer's tool, which the import entry runs only behind the developer setting
// (TVfkPorts::TestovaciData): true when both "names.txt" and "addresses.txt" lie beside the VFK file and
// its OPSUB rows were scrambled (the original kept as ".vfkbck").
bool ZamichejTestovaciData(const std::string& vfkName);

class TFVfkImport {
public:
    TFVfkImport();
    ~TFVfkImport();
    TFVfkImport(const TFVfkImport&) = delete;
    TFVfkImport& operator=(const TFVfkImport&) = delete;

    // The import proper; dbName is used in mode 2 only. Raises on failures that end the import.
    void Makej(const std::string& dbName);

    std::string FileName; // the VFK file; "=!" when the import has finished
    std::string JmMdb;    // the work database
    int32_t TypImport = VfkNovaDb;
    int32_t ImportuTyp = 0;
    std::vector<std::string>* Stav = nullptr; // status lines, UTF-8
    std::vector<std::string>* Err = nullptr;  // error lines, UTF-8
    std::function<void(const std::string&)> ProgBar;
    std::function<void()> OnPump; // processes pending messages
    int32_t ErrCount = 0;         // errors and warnings of the import so far

    std::string Panel1;
    std::vector<std::string> ListBox1;
    std::vector<int64_t> KATUZE_KODL; // in the order met
    int32_t iStav_Dat = -1, iPriznak_Kontextu = -1, iDATUM_VZNIKU = -1, iPODDELENI_CISLA_PAR = -1;

private:
    struct TBlok;
    // Reads the VFK file into the open database.
    void Importuj();
    void Progress(const std::string& blok, int32_t rows);
    void AddErr(const std::string& line);
    // False when the block's table cannot be had (its rows are then read and dropped).
    bool CreateTable(TBlok& b);
    void ImportBlok();
    void SkipBlok();
    void BlockLine(const std::string& blok, int32_t rows);
    // Notes an area code; false when it was met before.
    bool PridejKatuze(int64_t kod);
    // The error line of a row that a unique index of the table refuses.
    void OpakovanaVeta(const TBlok& b, const std::string& engineText);
    void DoplnKatuze();
    void SmazDuplicityHP();
    void ZapisHlavicku();

    std::unordered_set<int64_t> FKatuzeKody; // KATUZE_KODL's codes
    std::unique_ptr<TVFKObj> VFK;
    std::unique_ptr<platform::TDbConnection> FDb;
};

} // namespace tarvo
