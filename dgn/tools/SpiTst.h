// The check of a cadastral DGN drawing's parcel-number texts against the register: the register's
// parcels of the enabled groups go into a work table, every parcel text is matched to them, and a
// protocol lists texts without a parcel, duplicate texts and parcels without a text. On request also
// the texts with their map sheets ("ParcList.txt"), the ownership sheets by map sheet ("LvListy.txt")
// and the drawing's link descriptor.
#pragma once

#include "dgn/source/DgnGds.h" // TFeatTstRecParcA
#include "foundation/SIGLIB.h" // TDPoint

#include <array>
#include <cstdint>
#include <string>
#include <utility>

namespace tarvo {

class TDgnObj;

// What the cadastral MSLINK tool passes to the check.
struct TSpiTstPar {
    TFeatTstRecParcA Masky; // the frame's records
    uint16_t SetSkup = 0;   // bit n: group n enabled
    // "Různě zobraz." of the pairs, by their first column (1, 4, 6, 8).
    std::array<bool, 10> Gra{};
    std::array<int32_t, 10> x_Sk{}; // register code = group + x_Sk[group]
    bool Mdb = false;               // the work-database register, else the NYSPA tables
    std::string Register;           // the NYSPA parcel table or the work database
    std::string Protokol;
    int32_t Mer = 0; // map sheets 0 "1 : 5000", 1 "1 : 2000", 2 "1 : 1000", 3 "1 : 500"
    bool CbxDbRel = false;
    std::string Entity;
    int32_t Katuze = 0; // the cadastral-area code
    int32_t Funkce = 1; // 1 MSLINK and check, 2 check, 3 texts to map sheets, 4 ownership sheets
};

// The counters and the current text, as the tool shows them.
struct TSpiTstStav {
    int32_t parskup = 0, parcis = 0, parpod = 0;
    TDPoint DefBod;
    std::string ParcTx; // 8-bit, as in the drawing
    int32_t npc = 0, ndpc = 0;
    int32_t err2 = 3; // 0 a parcel number, 1 a group's text unusable, 2 a text of no group, 3 no text
};

// The register increments of the groups: 1 for a first column whose "Různě zobraz." is checked.
std::array<int32_t, 10> RegisterIncrements(const std::array<bool, 10>& Gra);

// The map sheet of a point: MP50 the base sheet's key (column x 256 + row, four digits at least), MAPA
// the sheet indices down to the scale Mer.
std::pair<std::string, std::string> SpiMapSheet(const TDPoint& p, int32_t Mer);
// MAPA as the ownership-sheet list shows it: "-" after the first digit, "/" after the third.
std::string SpiMapText(const std::string& Mapa);
// The share of an ownership row from PODIL: the digits before the last five, "/", the last five
// without leading zeros; empty for five digits or fewer.
std::string SpiShare(const std::string& Podil);

// The two mask texts: slot g of the first describes register group g, of the second the differently
// drawn texts of group g; each 72 hex digits, low nibble first; the second empty when all zero.
std::pair<std::string, std::string> SpiMaskTexts(const TFeatTstRecParcA& Masky,
                                                 const std::array<bool, 10>& Gra);

// The area's serial number in a NYSPA file name ("NYSPA007.DBF" 7); 0 when none.
int32_t NyspaPorCis(const std::string& FileName);

// A database file as the drawing Dgn's .dgx names it: absolute, or with Rel its folder relative to the
// drawing's and its name.
std::string DgxDatabaseName(const std::string& Dgn, const std::string& Db, bool Rel);

// The link descriptor beside F (its ".DGX", replaced) that function 1 writes: the register as the
// drawing's database, and with an area code above 99999 the area and the mask texts. Nothing when the
// register gives no link (a work database with a code up to 99999, a NYSPA table without a serial).
void SpiTstDescriptor(const std::string& F, const TSpiTstPar& P);

// The check of drawing F (Input when F is its file, else F opened here) against P's register. Raises
// "Nenalezena tabulka PARcel" before any file is written; any other error stops the check after the
// protocol got its end lines.
void SpiTst(TDgnObj* Input, const std::string& F, const TSpiTstPar& P, TSpiTstStav& S);

} // namespace tarvo
