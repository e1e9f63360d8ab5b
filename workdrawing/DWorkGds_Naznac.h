// The body of indicated measurements as the drawing's edits change it in place.
#pragma once

#include "store/DWorkObj.h"
#include "store/DWorkObj_Dim.h"

#include <cstddef>
#include <cstring>

namespace tarvo {

// The body of indicated measurements: the vertex count, a reserved word, then the vertices (vertex 0
// the station), short or long by the store's point numbers.
class TNaznacBody {
public:
    TNaznacBody(TElemObj& el, bool longForm) : FEl(el), FLong(longForm) {}

    int32_t Count() const { return FEl.NaznacNve(); }
    TLPoint Pos(int32_t i) const { return FEl.GetNaznaXYL(i); }
    // The index of a vertex at p from `from` on, skipping `skip`; -1 none.
    int32_t Find(const TLPoint& p, int32_t from, int32_t skip = -1) const {
        for (int32_t i = from, n = Count(); i < n; ++i)
            if (i != skip && Pos(i) == p)
                return i;
        return -1;
    }
    void Set(int32_t i, const TNaznacMerVertN& v) {
        uint8_t* at = Vertex(i);
        if (FLong) {
            std::memcpy(at, &v, sizeof v);
            return;
        }
        TNaznacMerVert s;
        s.Flag = v.Flag;
        s.Cb = v.Cb.c3;
        s.PL = v.PL;
        s.Atr = v.Atr;
        std::memcpy(at, &s, sizeof s);
    }
    void SetPos(int32_t i, const TLPoint& p) {
        std::memcpy(Vertex(i) + (FLong ? offsetof(TNaznacMerVertN, PL) : offsetof(TNaznacMerVert, PL)), &p,
                    sizeof p);
    }
    // The number in the vertex's own form.
    void SetCb(int32_t i, const TCisloBoduK& cb) {
        if (FLong)
            std::memcpy(Vertex(i) + offsetof(TNaznacMerVertN, Cb), &cb, sizeof cb);
        else
            std::memcpy(Vertex(i) + offsetof(TNaznacMerVert, Cb), &cb.c3, sizeof cb.c3);
    }
    void SetAtr(int32_t i, const TWRect& atr) {
        const size_t ofs = FLong ? offsetof(TNaznacMerVertN, Atr) : offsetof(TNaznacMerVert, Atr);
        std::memcpy(Vertex(i) + ofs, &atr, sizeof atr);
    }
    // Grows or shrinks to n vertices; the body's length follows.
    void Resize(int32_t n) {
        const int32_t len = int32_t(NaznacHdrLen) + n * Size();
        FEl.SetDataMemL(int32_t(ElemHeadLen) + len);
        const int32_t old = int32_t(NaznacHdrLen) + Count() * Size();
        if (len > old)
            std::memset(FEl.ed() + old, 0, size_t(len - old));
        const auto count = uint16_t(n);
        std::memcpy(FEl.ed(), &count, 2);
        FEl.eh().DLen = len;
    }
    void Delete(int32_t i) {
        const int32_t n = Count();
        std::memmove(Vertex(i), Vertex(i) + Size(), size_t((n - i - 1) * Size()));
        Resize(n - 1);
    }

private:
    int32_t Size() const {
        return FLong ? int32_t(sizeof(TNaznacMerVertN)) : int32_t(sizeof(TNaznacMerVert));
    }
    uint8_t* Vertex(int32_t i) { return FEl.ed() + NaznacHdrLen + size_t(i) * size_t(Size()); }

    TElemObj& FEl;
    bool FLong;
};

} // namespace tarvo
