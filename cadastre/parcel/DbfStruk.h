// The dBASE tables in which cadastral lists are exchanged with other tools: parcel lists with land kind,
// soil valuation or protection, register-style parcel tables, point tables and the tables of the area
// and topology tools. A structure builder writes the empty table when given a file name (and returns
// nothing), else returns the structure for the caller to fill, its language byte the one it would write.
#pragma once

#include "foundation/DSysUtil_Catalog.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tarvo {

class TXbaseStruct;

// Flag bits of the register-style parcel table.
enum : int32_t {
    NyspaMslink = 2,   // MSLINK (without bit 8)
    NyspaKodPar = 4,   // KOD_PAR and PAR_ID as text (without bit 8)
    NyspaVfk = 8,      // KATUZE, the cadastral PAR_ID and TEL_ID; fewer register columns
    NyspaJenKlic = 16, // KATUZE and the parcel number only
};

// The parcel key (KATUZE, PARSKUP, ZDP, SK12, PARCIS, PARPOD, PARDIL, KATUZE_PUV), then the given fields.
std::unique_ptr<TXbaseStruct> VytvorDbfKlic(const std::vector<TMapJmDbPar>& Dalsi);

std::unique_ptr<TXbaseStruct> DbfStrukXlsKU(const std::string& FileName);
std::unique_ptr<TXbaseStruct> DbfStrukXlsBon(const std::string& FileName);
std::unique_ptr<TXbaseStruct> VytvorDbfOchrana(const std::string& FileName);
std::unique_ptr<TXbaseStruct> VytvorDbfVymeraLV(const std::string& FileName);
std::unique_ptr<TXbaseStruct> VytvorDbfCisla(const std::string& FileName);
std::unique_ptr<TXbaseStruct> VytvorDbfNyspa(const std::string& FileName, int32_t Flags);
std::unique_ptr<TXbaseStruct> VytvorDbfBody(const std::string& FileName);
std::unique_ptr<TXbaseStruct> VytvorDbfVyber(const std::string& FileName);
// Write the table; nothing without a file name.
void VytvorDbfCislaSoubor(const std::string& FileName);
void VytvorDbfNyspaSoubor(const std::string& FileName, int32_t Flags);
void VytvorDbfVyberSoubor(const std::string& FileName);

// Tables written from text definitions, always with language-driver byte 31.
void VytvorDbfMapListy(const std::string& FileName);
// The work table of the register check of parcel texts is the map-sheet table.
inline void DbfStrukSpiTst(const std::string& FileName) {
    VytvorDbfMapListy(FileName);
}
void VytvorDbfHrany(const std::string& FileName);
void DbfStrukPlochy(const std::string& FileName, bool Stavby, bool Stav);
void VytvorDbfBonDily(const std::string& FileName);
void VytvorDbfStavby(const std::string& FileName);
void VytvorDbfParcely(const std::string& FileName);

} // namespace tarvo
