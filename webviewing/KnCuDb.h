// The parcel list written into cadastral work databases: a new database from the installed empty one
// (KATUZE, TEL, PAR, OPSUBR and VLA, to be opened like a VFK import's), or the ownership sheets, owners
// and ownership rows added to a drawing's registry-and-cadastre database whose PAR holds the parcels.
// Rows go in by column name with bound values; the list and its texts are left as they are.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace tarvo {

namespace platform {
class TDbConnection;
}
class TKnCuCSVData;

// The empty work database the new one is made from, beside the program.
constexpr const char* KnDbSablona = "RuianIskn0.sqlite";

// What the exports take from the program: the codes of the land kinds and uses by their texts (0 for
// none) and the protocol's notes.
struct TKnDbHost {
    std::function<int32_t(const std::string&)> DruhKod, VyuzKod;
    std::function<void(const std::string&)> Poznamka;
};

// "Vytvořit MDB ": the new database under Target, written whole or not at all (an earlier file stays as
// it was on any failure). Raises EFOpenError "RuianIskn0.sqlite nenalezen!" when the template (Sablona,
// empty: the installed one) is missing.
void NovaKnDb(TKnCuCSVData& D, const std::string& Target, const TKnDbHost& Host, std::string Sablona = {});
// "LV do MDB RUIAN": the sheets, the parcels' links to them, the subjects and the ownership rows into the
// open database, in one exclusive transaction: all or, on a database error, nothing.
void LvDoKnDb(TKnCuCSVData& D, platform::TDbConnection& Db, const TKnDbHost& Host);

// The parts of a share "numerator/denominator"; 1/1 for an empty text, one without "/" or parts that are
// no whole numbers.
void PodilCasti(const std::string& Podil, int64_t& Citatel, int64_t& Jmenovatel);
// The index in the legal-word table of the word the name (upper-cased in a to z only) contains, searched
// from the last word; -1 for none.
int32_t PravniSlovo(const std::string& Nazev);

} // namespace tarvo
