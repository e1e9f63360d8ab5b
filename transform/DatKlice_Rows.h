// What the two identical-point lists share: the owning list of rows with the current row, the number of
// active rows and the key type, a change of either recomputing the list's keys, and a row's active flag.
#pragma once

#include "foundation/SIGLIB_Transf.h" // tr_podob

#include <cstdint>
#include <memory>
#include <vector>

namespace tarvo {

// A row of List: its active flag, whose change moves the list's active count.
template <class List> class TDatKliceRow {
public:
    explicit TDatKliceRow(List* aOwn) : own(aOwn) {}
    bool akt() const { return fakt; }
    // A change moves the list's active count, which recomputes the keys.
    void Setakt(bool Value) {
        if (Value == fakt)
            return;
        fakt = Value;
        own->SetActCount(own->ActCount() + (Value ? 1 : -1));
    }
    // The flag as a grid cell's value (read only: a change goes through Setakt).
    const bool* AktPtr() const { return &fakt; }

protected:
    List* own;
    bool fakt = false;
};

// The rows of a list; List recomputes in PocitejKlic and clears its result in ClearResult.
template <class Row> class TDatKliceRows {
public:
    virtual ~TDatKliceRows() = default;

    int32_t Count() const { return static_cast<int32_t>(FRows.size()); }
    // None outside the list.
    Row* Radek(int32_t i) const {
        return i >= 0 && i < Count() ? FRows[static_cast<size_t>(i)].get() : nullptr;
    }
    // Every row freed, one empty row as the current one, no key; nothing is recomputed.
    void ClearRadky() {
        FRows.clear();
        FActCount = 0;
        ClearResult();
        AddRadek();
    }
    // An empty row at the end, which becomes the current one.
    Row* AddRadek() {
        FRows.push_back(std::make_unique<Row>(static_cast<typename Row::TOwner*>(this)));
        ActIndex = Count() - 1;
        ActRad = FRows.back().get();
        return ActRad;
    }
    // Nothing for an index outside; an active row's removal recomputes the keys.
    void DelRadek(int32_t i) {
        Row* r = Radek(i);
        if (!r)
            return;
        const bool active = r->akt();
        if (r == ActRad) {
            ActRad = nullptr;
            ActIndex = -1;
        } else if (ActIndex > i) {
            --ActIndex;
        }
        FRows.erase(FRows.begin() + i);
        if (active)
            SetActCount(FActCount - 1);
    }
    int32_t TypTransf() const { return FTypTransf; }
    void SetTypTransf(int32_t Value) {
        if (Value == FTypTransf)
            return;
        FTypTransf = Value;
        PocitejKlic();
    }
    int32_t ActCount() const { return FActCount; }
    void SetActCount(int32_t Value) {
        if (Value == FActCount)
            return;
        FActCount = Value;
        PocitejKlic();
    }
    virtual void PocitejKlic() = 0;
    virtual void ClearResult() = 0;

    int32_t ActIndex = -1;
    Row* ActRad = nullptr;

protected:
    std::vector<std::unique_ptr<Row>> FRows;
    int32_t FTypTransf = tr_podob;
    int32_t FActCount = 0;
};

} // namespace tarvo
