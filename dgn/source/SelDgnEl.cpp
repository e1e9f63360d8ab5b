/*
 * Holds the decisions behind the element filter: which levels a mouse drag sets, which levels,
 * types and cell names a drawing uses, and how the choice turns into a selection definition. In
 * the grid a press fixes the mode and the start cell, further moves apply that mode through
 * Pouzij, and Uvolni ends the drag. The drawing queries give sets in the same form that
 * SestavSelDef accepts, so they can serve as a starting choice.
 */
#include "dgn/source/SelDgnEl.h"

#include "dgn/model/DgnObjN.h"

#include <algorithm>
#include <set>

namespace tarvo {

int32_t TDgnLvlGrid::Vrstva(int32_t Row, int32_t Col) {
    if (Row < 0 || Col < 0 || Row >= Rozmer || Col >= Rozmer)
        return 0;
    // Row 7, column 6 gives 7 * 8 + 6 + 1 = 63, the last level; column 7 gives 64 and so 0.
    const int32_t l = Row * Rozmer + Col + 1;
    return l <= 63 ? l : 0;
}

void TDgnLvlGrid::Stisk(int32_t Row, int32_t Col, bool Shift) {
    const int32_t l = Vrstva(Row, Col);
    if (l == 0)
        return;
    // The inverse of the pressed cell's state, fixed for the whole drag: pressing a set cell
    // clears the cells passed over, whatever state they had.
    nastav = !FLvl.test(static_cast<size_t>(l - 1));
    okno = Shift;
    RowNum1 = Row;
    ColNum1 = Col;
    FTahne = true;
    // Without this, a press on the cell where the last drag ended would look like no movement, and
    // Tah would skip it.
    xRow = xCol = -1;
    Tah(Row, Col);
}

void TDgnLvlGrid::Tah(int32_t Row, int32_t Col) {
    if (!FTahne || Vrstva(Row, Col) == 0 || (Row == xRow && Col == xCol))
        return; // each cell once per pass over it
    xRow = Row;
    xCol = Col;
    if (!okno) {
        Pouzij(Row, Col);
        return;
    }
    // The minimum and maximum let the drag run in any direction from the pressed cell; Pouzij
    // passes over the inert cell if it lies inside.
    for (int32_t r = std::min(Row, RowNum1); r <= std::max(Row, RowNum1); ++r)
        for (int32_t c = std::min(Col, ColNum1); c <= std::max(Col, ColNum1); ++c)
            Pouzij(r, c);
}

void TDgnLvlGrid::Prepni(int32_t Row, int32_t Col) {
    if (const int32_t l = Vrstva(Row, Col))
        FLvl.flip(static_cast<size_t>(l - 1));
}

void TDgnLvlGrid::Pouzij(int32_t Row, int32_t Col) {
    if (const int32_t l = Vrstva(Row, Col))
        FLvl.set(static_cast<size_t>(l - 1), nastav);
}

TDgnLvl PouziteVrstvy(const TDgnObj& Dgn) {
    TDgnLvl l;
    // Level i goes to bit i - 1, as in the grid; LvlArr[0] is not looked at.
    for (size_t i = 1; i < 64; ++i)
        if (Dgn.LvlArr[i] > 0)
            l.set(i - 1);
    return l;
}

TSelTypSet PouziteTypy(const TDgnObj& Dgn) {
    TSelTypSet s;
    for (size_t t = 1; t < Dgn.TypArr.size(); ++t) {
        if (Dgn.TypArr[t] <= 0 || t == DgnEndMarker)
            continue;
        // Type 104 becomes 4 and matches the entry {4, 104} by its first number, so either type
        // marks the same entry.
        const size_t typ = t > 100 ? t - 100 : t;
        for (size_t i = 0; i < SelTyp.size(); ++i)
            if (SelTyp[i].Typy[0] == typ)
                s.set(i);
    }
    return s;
}

std::vector<std::string> NazvyCell(TDgnObj& Dgn) {
    std::set<std::string> names;
    Dgn.StartElemList();
    // The body is loaded last in the test, so elements of other types cost no more than their
    // header.
    while (Dgn.NextElemHdr())
        if (Dgn.Elem.ElTyp == 2 && !Dgn.Elem.ElZru && Dgn.GetElemTelo())
            names.insert(Dgn.ElemCellName(Dgn.Elem));
    return {names.begin(), names.end()};
}

void SestavSelDef(const TSelDgnVolba& V, TSelDefParam& Def) {
    Def.Clear();
    // The choice alone: no option bit of the cleared definition stays, and no old symbology.
    Def.SelStat = 0;
    Def.Symb = 0;
    if (V.Vrstvy) {
        Def.SelStat |= ssLevels;
        Def.LvlD = *V.Vrstvy;
    }
    if (V.Typy) {
        Def.SelStat |= ssTypes;
        Def.TypD.reset();
        for (size_t i = 0; i < SelTyp.size(); ++i)
            if (V.Typy->test(i))
                for (const uint8_t t : SelTyp[i].Typy)
                    if (t)
                        Def.TypD.set(t);
    }
    if (V.Vlastnosti) {
        Def.SelStat |= ssSymbology;
        if (V.Barva) {
            // Symb packs colour, weight and style into one word: colour 12, weight 2 and style 3
            // give 3072 + 16 + 3 = 3091. The bits in SelStat tell a chosen value of 0 from a
            // property that was not chosen.
            Def.Symb = static_cast<uint16_t>(Def.Symb + *V.Barva * 256);
            Def.SelStat |= ssColour;
        }
        if (V.Sila) {
            Def.Symb = static_cast<uint16_t>(Def.Symb + *V.Sila * 8);
            Def.SelStat |= ssWeight;
        }
        if (V.Styl) {
            Def.Symb = static_cast<uint16_t>(Def.Symb + *V.Styl);
            Def.SelStat |= ssStyle;
        }
    }
    if (V.Cell) {
        Def.SelStat |= ssCells;
        std::vector<std::string> n = *V.Cell;
        std::sort(n.begin(), n.end());
        Def.CellNames = std::move(n);
    }
}

} // namespace tarvo
