// The registry database import: an exchange file recognised by its family, loaded into a new registry
// database made from its template (one row per record and one geometry row per layer record), and the
// layer list of an existing registry database. One object serves one operation.
#pragma once

#include "adrexa/RuLoadXml.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tarvo::platform {
class TDbConnection;
class TDbStatement;
} // namespace tarvo::platform

namespace tarvo::adrexa {

// The title of the boxes that show the import's errors.
constexpr std::string_view RuImportTitulek = "Import Ruian Xml";

// A status text; pump asks to let the event loop run (the main window's guarded pump).
using TRuStatus = std::function<void(const std::string& text, bool pump)>;
// Where no seed design file exists: the DGN dialog in create mode, started in the folder with the drawing
// proposed; gives the drawing it made (empty when cancelled) and the seed chosen there.
using TRuVyberSeed =
    std::function<std::string(const std::string& folder, const std::string& dgnName, std::string& seed)>;

// A written layer whose drawing refused elements (a text too long, a line of too many vertices), and how
// many; or whose points ended for want of their cell, and why.
struct TRuOdmitnute {
    std::string Vrstva;
    int32_t Prvku = 0;
    std::string Body; // empty when the points were written
};

class TFRuianImport : private TRuSink {
public:
    TFRuianImport();
    ~TFRuianImport() override;
    TFRuianImport(const TFRuianImport&) = delete;
    TFRuianImport& operator=(const TFRuianImport&) = delete;

    // -1 without an XML declaration before the first ">", 1 for an exchange-format root, 2 for a
    // cadastral data set, 0 for another root; a file that cannot be read raises its error.
    static int32_t RodinaSouboru(const std::string& fileName);

    // The database named, without a folder in the XML file's folder, without a name the XML file's own
    // name, always with the extension ".sqlite". It is built from the template of the reader kind under
    // a temporary name and replaces an older one only when complete: after a failure the older file is
    // as it was and the error is raised. vrstvy receives "%s   %d" for every layer table filled.
    // Returns the database's name.
    std::string Import(const std::string& xmlName, const std::string& dbName, int32_t druhCtecky,
                       const TRuStatus& status, std::vector<std::string>& vrstvy);

    // "%s  %d" for each table of the database's layer list that has rows and a MapID column.
    std::vector<std::string> Vrstvy(const std::string& dbName);

    // Each named layer (names separated by ";") of the database written as <folder>/<NAME>.dgn, a copy
    // of the seed, with its boundaries, a text or cell at each definition point, every element linked to
    // its row, and the link file <NAME>.dgx beside it; a name not in the layer list is skipped. Gives the
    // layers whose drawings refused elements or whose points a missing cell library or cell ended.
    std::vector<TRuOdmitnute> ZapsatVrstvy(const std::string& dbName, std::string_view vrstvy,
                                           const TRuStatus& status);

    // The seed design file and the cell library of the point symbols, kept in the program's settings
    // (read when the object is made, written when it is freed); the installation's by default.
    std::string SeedName, CellName;
    // Bound by the program's window; without it a missing seed ends the writing.
    TRuVyberSeed VyberSeed;

private:
    void Zaznam(const TRuZaznam& zaznam, const TRN_GeomObj* geometrie) override;
    void Naplnit(const std::string& xmlName, const std::string& sablona, const std::string& unique,
                 int32_t druhCtecky);
    void OtevritTabulku(uint8_t druh);
    void ZavritTabulku();
    void Stav(const std::string& text, bool pump);
    void ZapsatVrstvu(platform::TDbConnection& db, const TRuDruh& d, const std::string& dbName);
    // The layer's elements into the drawing file; whether its link file is due.
    bool ZapsatDgn(platform::TDbConnection& db, const TRuDruh& d, const std::string& dbName,
                   const std::string& file);
    // A file's bytes into the unique file of the atomic writer.
    static void KopieDo(const std::string& from, const std::string& unique);

    TRU_XmlLoad FReader;
    TRuStatus FStatus;
    std::vector<std::string>* FVrstvy = nullptr;
    platform::TDbConnection* FDb = nullptr;
    std::unique_ptr<platform::TDbStatement> FTabulka, FGeom;
    uint8_t FDruh = 0;                        // the kind of the table being filled, 0 before the first
    bool FOtevrena = false;                   // that table is open
    bool FVrstva = false;                     // and goes into the layer list
    int32_t FRadku = 0;                       // rows appended to it
    std::vector<uint8_t> FGeometrie;          // the geometry record, one buffer for every row
    bool FTextovaVrstva = false;              // the layer written last took texts
    std::vector<TRuOdmitnute> FOdmitnute;     // of the writing that runs
    std::string FIni;                         // the settings file, "" without one that can be read
    std::string FSeedUlozeny, FCellUlozeny;   // the settings' texts as read
    std::string FSeedNalezeny, FCellNalezeny; // and the files they named then
};

} // namespace tarvo::adrexa
