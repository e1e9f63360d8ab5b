/*
 * Keeps object identifiers in a sorted table of square grid cells, to find the object nearest a
 * point or those in the cells under a rectangle. AddBod and DelBod create a cell on first use and
 * drop it when empty. NejBlizsi visits the cells within the tolerance, weighs their objects with
 * the caller's distance function and ranks them in Bliz, which SeradDuplicity then narrows to a
 * leading group. Each search overwrites that array and its counts. Keys of point cells carry no
 * offset while cell rectangles do, so the two numberings must not be mixed.
 */
#include "display/lVybOci.h"

#include "platform/Exception.h"

#include <algorithm>
#include <memory>
#include <utility>

namespace tarvo {

namespace {

// Puts cell -1 at 32767 and cell 0 at 32768, so that 16-bit numbers compare in the right order
// across zero.
constexpr int32_t CellOffset = 32768;
constexpr double DuplTol = 0.1; // nearest points this much farther than the first count as its group

// Cell numbers c1..c2 as 16-bit components; a range of more than 65536 cells holds every component once.
template <class F> bool ProSlozky(int64_t c1, int64_t c2, F f) {
    if (c2 - c1 >= 65536) {
        c1 = 0;
        c2 = 65535;
    }
    // The mask turns the range -1..1 into 65535, 0, 1; a true from f ends the walk and is passed
    // up.
    for (int64_t c = c1; c <= c2; ++c)
        if (f(static_cast<uint16_t>(c & 0xFFFF)))
            return true;
    return false;
}

int32_t CompOko(const void* Key, const TLOkoSite* Item) {
    // Keys compare as signed numbers, so 0xFFFFFFFF sorts before 0. Searching and inserting must
    // share this order.
    const auto a = static_cast<int32_t>(*static_cast<const uint32_t*>(Key));
    const auto b = static_cast<int32_t>(Item->ID);
    return a < b ? -1 : a > b ? 1 : 0;
}

} // namespace

// TLOkoSite

int32_t TLOkoSite::AddObj(int32_t bID) {
    const auto it = std::lower_bound(FItems.begin(), FItems.end(), bID);
    // Taken as a number before the insert, which may invalidate the iterator.
    const auto index = static_cast<int32_t>(it - FItems.begin());
    if (it == FItems.end() || *it != bID)
        FItems.insert(it, bID);
    return index;
}

bool TLOkoSite::DelObj(int32_t bID) {
    int32_t index;
    if (!NajdiObj(bID, index))
        return false;
    FItems.erase(FItems.begin() + index);
    return true;
}

// On a miss Index is the place where bID would be inserted.
bool TLOkoSite::NajdiObj(int32_t bID, int32_t& Index) const {
    const auto it = std::lower_bound(FItems.begin(), FItems.end(), bID);
    Index = static_cast<int32_t>(it - FItems.begin());
    return it != FItems.end() && *it == bID;
}

// TLOciSite: cell rectangles

TLOciSite::TLOciSite(int32_t aKrok, int32_t aTol, bool RowsOfY) : Krok(aKrok), Tol(aTol), FRowsOfY(RowsOfY) {
    // Every cell number is a division by Krok.
    if (aKrok <= 0)
        throw platform::ERangeError();
}

TLOkoLim TLOciSite::NulOkoLim() {
    // Deliberately inverted, so the first limits merged by OkoLToOkoL replace it whole.
    return {TLOkoID::Of(65535, 65535), TLOkoID::Of(0, 0)};
}

TLOkoID TLOciSite::GetOkoID(const TLPoint& b) const {
    const auto part = [this](int32_t v) {
        // Division truncates toward zero: with Krok 100, 250 gives 32770 and everything from -99
        // to 99 gives 32768. The 64-bit sum cannot overflow when the offset is added.
        return static_cast<uint16_t>((int64_t{v / Krok} + CellOffset) & 0xFFFF);
    };
    return TLOkoID::Of(part(b.X), part(b.Y));
}

TLPoint TLOciSite::OkoIDXY(TLOkoID o) const {
    // With Krok 100, 32770 gives 200; for a negative cell this is the corner nearest zero, so
    // 32767 gives -100.
    return {Krok * (o.x() - CellOffset), Krok * (o.y() - CellOffset)};
}

TLOkoLim TLOciSite::XY_OkoL(const TLPoint& b) const {
    const TLOkoID o = GetOkoID(b);
    return {o, o};
}

void TLOciSite::XYToOkoL(const TLPoint& b, TLOkoLim& L) const {
    OkoLToOkoL(XY_OkoL(b), L);
}

void TLOciSite::OkoLToOkoL(const TLOkoLim& lim1, TLOkoLim& lim2) {
    lim2.p1 = TLOkoID::Of(std::min(lim1.p1.x(), lim2.p1.x()), std::min(lim1.p1.y(), lim2.p1.y()));
    lim2.p2 = TLOkoID::Of(std::max(lim1.p2.x(), lim2.p2.x()), std::max(lim1.p2.y(), lim2.p2.y()));
}

bool TLOciSite::PrunikOkoL(const TLOkoLim& lim1, const TLOkoLim& lim2) {
    // Bounds are inclusive: sharing one border cell is enough.
    return lim1.p1.x() <= lim2.p2.x() && lim2.p1.x() <= lim1.p2.x() && lim1.p1.y() <= lim2.p2.y() &&
           lim2.p1.y() <= lim1.p2.y();
}

// TLOciSite: point cells

uint32_t TLOciSite::BodOko(int32_t X, int32_t Y) const {
    // With Krok 100, -150 gives component 65535. Cells 65536 apart share a key; NejBlizsi sorts
    // such objects out by distance, ProKazdyVlim does not.
    return TLOkoID::Of(static_cast<uint16_t>((X / Krok) & 0xFFFF), static_cast<uint16_t>((Y / Krok) & 0xFFFF))
        .L;
}

TLOkoSite* TLOciSite::NajdiOko(uint32_t key, int32_t& Index) const {
    return BinSearch(CompOko, &key, Index);
}

int32_t TLOciSite::AddBod(const TLPoint& b, int32_t bID) {
    const uint32_t key = BodOko(b.X, b.Y);
    int32_t index;
    TLOkoSite* cell = NajdiOko(key, index);
    if (cell == nullptr) {
        // The failed search left index at the insertion place, which keeps the table sorted.
        Insert(index, std::make_unique<TLOkoSite>(key));
        cell = Items(index);
    }
    cell->AddObj(bID);
    return index;
}

int32_t TLOciSite::DelBod(const TLPoint& b, int32_t bID) {
    int32_t index;
    TLOkoSite* cell = NajdiOko(BodOko(b.X, b.Y), index);
    if (cell == nullptr)
        return -1;
    // The point must lie in the cell the object was added under. The returned index does not tell
    // whether the object was there, and it may be that of a cell just removed.
    cell->DelObj(bID);
    if (cell->Count() == 0)
        Delete(index);
    return index;
}

void TLOciSite::ZaradBliz(const tOciBliz& b) {
    // An object registered under several points can turn up in more than one visited cell.
    for (int32_t i = 0; i < nBliz; ++i)
        if (Bliz[static_cast<size_t>(i)].id == b.id)
            return;
    int32_t pos = 0;
    // Equal distances go behind earlier ones, so the visiting order decides ties.
    while (pos < nBliz && Bliz[static_cast<size_t>(pos)].d <= b.d)
        ++pos;
    if (pos >= MaxBliz)
        return;
    // When the array is full the shift drops the farthest entry.
    const int32_t last = std::min(nBliz, MaxBliz - 1);
    for (int32_t i = last; i > pos; --i)
        Bliz[static_cast<size_t>(i)] = Bliz[static_cast<size_t>(i - 1)];
    Bliz[static_cast<size_t>(pos)] = b;
    nBliz = std::min(nBliz + 1, MaxBliz);
}

void TLOciSite::SeradDuplicity() {
    nDupl = 1;
    // Measured from the nearest, not from neighbour to neighbour: distances 0, 0.08 and 0.15 make
    // a group of two. The caller guarantees at least one entry.
    while (nDupl < nBliz && Bliz[static_cast<size_t>(nDupl)].d - Bliz[0].d <= DuplTol)
        ++nDupl;
    if (nDupl <= 1)
        return;
    const auto same = [this](int32_t i) {
        int32_t n = 0;
        for (int32_t j = 0; j < nDupl; ++j)
            n += Bliz[static_cast<size_t>(j)].yx == Bliz[static_cast<size_t>(i)].yx;
        return n;
    };
    // An entry counts itself, so starting at 1 means only a shared yx can win; on equal counts the
    // one met first stays.
    int32_t winner = -1, most = 1;
    for (int32_t i = 0; i < nDupl; ++i) {
        const int32_t n = same(i);
        if (n > most) {
            most = n;
            winner = i;
        }
    }
    if (winner < 0) {
        nDupl = 1;
        return;
    }
    if (most == nDupl)
        return;
    // For yx values A B C B the winner is index 1: the swaps give B A C B, then B B C A, and nDupl
    // becomes 2. The front entry need no longer be the nearest.
    std::swap(Bliz[0], Bliz[static_cast<size_t>(winner)]);
    int32_t k = 1;
    for (int32_t j = 1; j < nDupl; ++j)
        if (Bliz[static_cast<size_t>(j)].yx == Bliz[0].yx)
            std::swap(Bliz[static_cast<size_t>(k++)], Bliz[static_cast<size_t>(j)]);
    nDupl = most;
}

int32_t TLOciSite::NejBlizsi(const TLPoint& b, const TDelkaLBlizkeko& dist) {
    nBliz = 0;
    nDupl = 0;
    // Widened to 64 bits because the point plus or minus Tol may leave the 32-bit range. With Krok
    // 100 and Tol 10, X 195 covers cells 1 and 2.
    const int64_t x1 = (int64_t{b.X} - Tol) / Krok, x2 = (int64_t{b.X} + Tol) / Krok;
    const int64_t y1 = (int64_t{b.Y} - Tol) / Krok, y2 = (int64_t{b.Y} + Tol) / Krok;
    const auto weigh = [&](uint16_t x, uint16_t y) {
        int32_t index;
        const TLOkoSite* cell = NajdiOko(TLOkoID::Of(x, y).L, index);
        for (int32_t i = 0; cell != nullptr && i < cell->Count(); ++i) {
            tOciBliz e;
            e.id = cell->Items(i);
            e.d = dist(b, e.id, e.yx);
            if (e.d <= Tol)
                ZaradBliz(e);
        }
        // False keeps the walk going; a nearer object may lie in any later cell.
        return false;
    };
    if (FRowsOfY)
        ProSlozky(y1, y2, [&](uint16_t y) { return ProSlozky(x1, x2, [&](uint16_t x) { return weigh(x, y); }); });
    else
        ProSlozky(x1, x2, [&](uint16_t x) { return ProSlozky(y1, y2, [&](uint16_t y) { return weigh(x, y); }); });
    if (nBliz == 0)
        return -1;
    // Has to precede the return, as it may put another object in front.
    SeradDuplicity();
    return Bliz[0].id;
}

int32_t TLOciSite::GetBlizky(int32_t Index) const {
    // Reaches all ranked entries, not just the nDupl leading ones.
    return Index < 0 || Index >= nBliz ? -1 : Bliz[static_cast<size_t>(Index)].id;
}

bool TLOciSite::ProKazdyVlim(const TLRect& lim, const std::function<bool(int32_t ind)>& fnc) const {
    // Works by whole cells, so fnc also gets objects outside lim and may get one identifier
    // repeatedly. It must not add or remove objects, as the live lists are being walked.
    return ProSlozky(lim.Y1 / Krok, lim.Y2 / Krok, [&](uint16_t y) {
        return ProSlozky(lim.X1 / Krok, lim.X2 / Krok, [&](uint16_t x) {
            int32_t index;
            const TLOkoSite* cell = NajdiOko(TLOkoID::Of(x, y).L, index);
            for (int32_t i = 0; cell != nullptr && i < cell->Count(); ++i)
                if (fnc(cell->Items(i)))
                    return true;
            return false;
        });
    });
}

} // namespace tarvo
