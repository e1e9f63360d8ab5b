// The export of a graphic-notes drawing (a work drawing without a feature catalogue) to DGN V7 by
// appearance: every combination of kind, level, colour, style, weight, font and symbol the drawing uses
// is a row of a table whose DGN half (level, colour, style, weight, font) the user sets, saved to and
// read from ".pof" files; the export writes the drawing's polygons, polylines, texts and dimension texts
// into a new design file. The window TFPogDgn shows it.
#pragma once

#include "store/PogToDgn.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tarvo {

class TDgnObj;
class TElemObj;
class TGdsPoly;

// One row of the grid: the drawing's appearance ("POG", read only) and its DGN choice ("DGN").
struct TPogDgnRow {
    bool Zapnuto = true;
    uint8_t Typ = 0, Lvl = 0, Col = 0, Tloustka = 0;
    int16_t Styl = 0;
    uint16_t Fnt = 0;  // texts only
    uint16_t Symb = 0; // symbols only, not shown
    uint16_t LvlDgn = 0, ColDgn = 0, TlDgn = 0, FntDgn = 0;
    int16_t StylDgn = 0;
    std::string Bunka;  // not shown
    uint16_t Index = 0; // the row's record in the table
};

class TPogDgn {
public:
    TPogDgn();
    ~TPogDgn();
    TPogDgn(const TPogDgn&) = delete;
    TPogDgn& operator=(const TPogDgn&) = delete;

    void SetGds(TGdsPoly* drawing) { FGds = drawing; }
    TGdsPoly* Gds() const { return FGds; }

    // FormShow: the table of the combinations of every element, and the grid; false, the grid empty,
    // when the drawing uses none (the window stays inert: it holds no commands). True after the
    // drawing's symbol associations were cleared.
    bool FormShow();
    // The combinations of one element not in the table yet, each proposing its own DGN values held to
    // what the grid's DGN half takes (TPogToDgn's ranges), as they will be written.
    void PridejKombinace(TElemObj& El);
    // The grid of the table's lines, symbols and texts, in table order.
    void TabulkaDoMrizky();
    // The grid's state and DGN values into the rows' records.
    void MrizkaDoTabulky();
    // "Uložit do souboru": the grid into the table and the table into the file; raises the writer's error.
    void Uloz(const std::string& FileName);
    // "Načíst ze souboru": the DGN values of the file's switched-on lines into the table, held to what a
    // design file takes, and the grid anew (every row on). Raises the reader's error, the table left as it was.
    void Nacti(const std::string& FileName);
    // OK: the design file chosen (create mode, over StartDir with SeedName) and written under the wait
    // cursor. False when no file was chosen. An error of the export is raised after the model was completed and freed.
    bool BtnOKClick(const std::string& StartDir);
    // The drawing's enabled elements into the open design file; the view windows set afterwards, also
    // after an error.
    void ExportPog();

    // "Ano" / "Ne" of the state column, and a typed text that switches it on (its first letter A or T).
    static std::string ZapnutoText(bool on) { return on ? "Ano" : "Ne"; }
    static bool ZapnutoZTextu(std::string_view text);

    TPogToDgn mPog;
    std::vector<TPogDgnRow> Mrizka;
    std::string DgnName, SeedName;
    std::unique_ptr<TDgnObj> Dgn;

private:
    // The enabled elements by their records, into Dgn.
    void ZapisPrvky();

    TGdsPoly* FGds = nullptr;
};

} // namespace tarvo
