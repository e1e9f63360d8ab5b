// Addition of database links: a copy of a DGN drawing whose selected elements get a linkage of a
// chosen kind and entity, one record per element in a dBASE table, and the link descriptor (.DGX) of
// the copy naming the table.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace tarvo {

namespace platform {
class TDbfTable;
}

class TDgnObj;
struct TSelDefParam;

// The link kinds offered, and the one whose linkage is the 8-byte DMRS form.
constexpr uint16_t AddMslXbase = 0x1971;
constexpr uint16_t AddMslDmrs = 0xFF13;

// OK is enabled for an output name, an entity other than 0 and a new table; in revision mode an old
// table named otherwise than the new one (Msg then "Nová tabulka se nesmí jmenovat " + its name).
bool AddMslLzeOK(const std::string& Out, int32_t Enum, const std::string& NovaTabulka, bool Revize,
                 const std::string& StaraTabulka, std::string& Msg);
// A text field can be linked only for a selection by levels and by exactly the text type.
bool AddMslLzeText(const TSelDefParam& Def);

// Where the fields of a table are (-1 absent) and its greatest MSLINK.
struct TAddMslPozice {
    int32_t i_msl = -1, i_mapid = -1, i_delka = -1, i_plocha = -1, I_Cell = -1, I_X = -1, I_Y = -1,
            I_LVL = -1;
    int64_t MaxLink = 0;
};
// The check of a table: nullptr (nothing reported) when the file does not exist; platform::Exception
// "Tabulku nelze použít" LF CR and the faults, each followed by LF CR, for a table without MSLINK or
// MAPID, or whose production index has no tag MSLINK.
std::unique_ptr<platform::TDbfTable> AddMslKontrola(const std::string& File, TAddMslPozice& Poz);

// What the drawing's existing link gives: a multi-table link, its hidden fields, its tables by entity.
struct TAddMslStaryLink {
    bool jeOldMulti = false;
    std::string Hide;
    std::vector<std::pair<int32_t, std::string>> Tabulky; // entity, table name
};

struct TAddMslVolba {
    uint16_t DbTyp = AddMslXbase;
    uint16_t Enum = 1;
    int32_t MapID = 0;
    bool Revize = false;
    std::string NovaTabulka, StaraTabulka;
    int32_t i_Text = -1; // the new table's field receiving texts
};

// The copy into JmDgn, the records appended to the new table (when it exists) and the descriptor.
// Elements whose linkage list is full are copied unchanged and use no number: their count is returned.
// A table that fails its check stops everything before anything is written.
int32_t AddMsl(TDgnObj& Dgn, const std::string& JmDgn, const TAddMslVolba& V, const TAddMslStaryLink& Stary);

// The descriptor's text, CR LF lines: the new table last, the revised entity's old line left out.
std::string AddMslDgxText(const std::string& JmDgn, const TAddMslVolba& V, const TAddMslStaryLink& Stary);

} // namespace tarvo
