// The element numbers of a drawing source by the grid cells of their boxes.
#include "display/DgBoxCells.h"

#include "foundation/DStream.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace tarvo {

namespace {

// Level 0 has at most 4096 cells each way.
constexpr int32_t MaxLevel = 12;
// Elements to a cell of level 0 at most, as far as the cells go: a redraw tests a few more than it draws,
// and the cells' table stays a fraction of the element numbers.
constexpr int32_t PerCell = 16;
// Boxes kept in memory before they move to a temporary file (1 MB).
constexpr int32_t SpillAt = 65536;
constexpr int32_t BoxBytes = 16;
// Bins of one pass of the centre search; a bin of at most Exact centres is searched among its copies.
constexpr int32_t Bins = 4096;
constexpr int64_t Exact = 65536;

float Down(double v) {
    const float f = static_cast<float>(v);
    return static_cast<double>(f) > v ? std::nextafter(f, -INFINITY) : f;
}

float Up(double v) {
    const float f = static_cast<float>(v);
    return static_cast<double>(f) < v ? std::nextafter(f, INFINITY) : f;
}

bool IsBox(const std::array<float, 4>& b) {
    return std::isfinite(b[0]) && std::isfinite(b[1]) && std::isfinite(b[2]) && std::isfinite(b[3]) &&
           b[0] <= b[2] && b[1] <= b[3];
}

} // namespace

TBoxCells::TBoxCells() = default;
TBoxCells::~TBoxCells() = default;
TBoxCells::TBoxCells(TBoxCells&&) noexcept = default;
TBoxCells& TBoxCells::operator=(TBoxCells&&) noexcept = default;

void TBoxCells::Add(const TDRect& Box) {
    ++FAdded;
    if (!FSpill && FAdded > SpillAt) {
        FSpill = std::make_unique<TBufStream>("$.$", fmCreate, 65536);
        FSpill->WriteBuffer(FBoxes.data(), int32_t(FBoxes.size()) * BoxBytes);
        FBoxes = {};
    }
    PutBox(FAdded, {Down(Box.X1), Down(Box.Y1), Up(Box.X2), Up(Box.Y2)});
}

void TBoxCells::SetBox(int32_t N, const TDRect& Box) {
    if (N >= 1 && N <= FAdded)
        PutBox(N, {Down(Box.X1), Down(Box.Y1), Up(Box.X2), Up(Box.Y2)});
}

void TBoxCells::PutBox(int32_t N, const TBox& b) {
    if (!FSpill) {
        if (N > int32_t(FBoxes.size()))
            FBoxes.push_back(b);
        else
            FBoxes[size_t(N - 1)] = b;
        return;
    }
    FSpill->Seek(int64_t(N - 1) * BoxBytes, TSeekOrigin::soBeginning);
    FSpill->WriteBuffer(b.data(), BoxBytes);
}

void TBoxCells::EachBox(const std::function<void(const TBox&)>& f) {
    if (!FSpill) {
        for (const TBox& b : FBoxes)
            f(b);
        return;
    }
    std::vector<TBox> chunk(4096);
    FSpill->Seek(0, TSeekOrigin::soBeginning);
    for (int32_t done = 0; done < FAdded;) {
        const int32_t n = std::min<int32_t>(int32_t(chunk.size()), FAdded - done);
        FSpill->ReadBuffer(chunk.data(), n * BoxBytes);
        for (int32_t i = 0; i < n; ++i)
            f(chunk[size_t(i)]);
        done += n;
    }
}

double TBoxCells::CentreAt(int32_t axis, int64_t k, int64_t m, double lo, double hi) {
    const auto centre = [axis](const TBox& b) {
        return double(b[size_t(axis)] / 2 + b[size_t(axis) + 2] / 2);
    };
    // The centre sought is the k-th of the m centres within [lo, hi]. A bin's centres are exactly those
    // between its least and greatest, as the bins follow the values in order.
    while (m > Exact && hi > lo) {
        const double w = (hi - lo) / Bins;
        std::vector<int64_t> count(Bins, 0);
        std::vector<double> least(Bins, INFINITY), most(Bins, -INFINITY);
        EachBox([&](const TBox& b) {
            const double v = centre(b);
            if (!IsBox(b) || v < lo || v > hi)
                return;
            const auto i = size_t(std::min<int64_t>(Bins - 1, int64_t((v - lo) / w)));
            ++count[i];
            least[i] = std::min(least[i], v);
            most[i] = std::max(most[i], v);
        });
        size_t i = 0;
        while (k >= count[i])
            k -= count[i++];
        if (count[i] == m)
            break; // one bin holds them all: it can be told apart no further
        m = count[i];
        lo = least[i];
        hi = most[i];
    }
    std::vector<float> v;
    EachBox([&](const TBox& b) {
        const double c = centre(b);
        if (IsBox(b) && c >= lo && c <= hi)
            v.push_back(float(c));
    });
    std::nth_element(v.begin(), v.begin() + std::ptrdiff_t(k), v.end());
    return double(v[size_t(k)]);
}

// The span of the boxes' centres without the thousandth at either end, so that a few elements far
// out do not crowd the rest into a few cells; the ones beyond go to the cells at the edge.
TDRect TBoxCells::Extent() {
    int64_t m = 0;
    double lo[2] = {INFINITY, INFINITY}, hi[2] = {-INFINITY, -INFINITY};
    EachBox([&](const TBox& b) {
        if (!IsBox(b))
            return;
        ++m;
        for (size_t a = 0; a < 2; ++a) {
            const double c = double(b[a] / 2 + b[a + 2] / 2);
            lo[a] = std::min(lo[a], c);
            hi[a] = std::max(hi[a], c);
        }
    });
    if (m == 0)
        return {0, 0, 0, 0};
    const int64_t first = m / 1000, last = m - 1 - first;
    return {CentreAt(0, first, m, lo[0], hi[0]), CentreAt(1, first, m, lo[1], hi[1]),
            CentreAt(0, last, m, lo[0], hi[0]), CentreAt(1, last, m, lo[1], hi[1])};
}

void TBoxCells::Clear() {
    *this = TBoxCells();
}

TBoxCells::TCells TBoxCells::CellsOf(const TDRect& b) const {
    const auto cell = [this](double v, double from, double size) {
        const double c = std::floor((v - from) / size);
        return c <= 0 ? 0 : c >= FSide - 1 ? FSide - 1 : static_cast<int32_t>(c);
    };
    return {cell(b.X1, FExt.X1, FCellX), cell(b.Y1, FExt.Y1, FCellY), cell(b.X2, FExt.X1, FCellX),
            cell(b.Y2, FExt.Y1, FCellY)};
}

std::pair<int32_t, int32_t> TBoxCells::Place(const std::array<float, 4>& b) const {
    const int32_t top = int32_t(FLevels.size()) - 1;
    if (!IsBox(b))
        return {top, 0};
    const TCells c = CellsOf({b[0], b[1], b[2], b[3]});
    const int32_t l = BlockLevel(c.X1, c.Y1, c.X2, c.Y2, top);
    return {l, (c.Y1 >> l) * FLevels[size_t(l)].Side + (c.X1 >> l)};
}

void TBoxCells::Build() {
    FCount = FAdded;
    FBuilt = true;
    FExt = Extent();
    int32_t k = 0;
    while (k < MaxLevel && (int64_t(PerCell) << (2 * k)) < FCount)
        ++k;
    FSide = 1 << k;
    FCellX = FExt.X2 > FExt.X1 ? (FExt.X2 - FExt.X1) / FSide : 1;
    FCellY = FExt.Y2 > FExt.Y1 ? (FExt.Y2 - FExt.Y1) / FSide : 1;
    FLevels.assign(size_t(k + 1), {});
    for (int32_t l = 0; l <= k; ++l) {
        FLevels[size_t(l)].Side = FSide >> l;
        FLevels[size_t(l)].First.assign(size_t(FSide >> l) * size_t(FSide >> l) + 1, 0);
    }
    // Counts by block after it, summed into each block's start; the elements go in in their order, so
    // each block ascends. Filling moves each start to the block's end, which is the next block's start:
    // a shift by one puts them back.
    EachBox([this](const TBox& b) {
        const auto [l, at] = Place(b);
        ++FLevels[size_t(l)].First[size_t(at) + 1];
    });
    uint32_t sum = 0;
    for (TLevel& lv : FLevels)
        for (uint32_t& f : lv.First)
            f = sum += f;
    FWidth = FCount < (1 << 24) ? 3 : 4;
    FNums.resize(size_t(FCount) * size_t(FWidth));
    int32_t n = 0;
    EachBox([&](const TBox& b) {
        const auto [l, at] = Place(b);
        PutNum(FLevels[size_t(l)].First[size_t(at)]++, ++n);
    });
    uint32_t start = 0;
    for (TLevel& lv : FLevels) {
        std::copy_backward(lv.First.begin(), lv.First.end() - 2, lv.First.end() - 1);
        std::swap(lv.First.front(), start);
        start = lv.First.back();
    }
    FBoxes = {};
    FSpill.reset();
}

const std::vector<int32_t>* TBoxCells::Entries(const TDRect& Area) {
    if (!FBuilt)
        return nullptr;
    const TDRect a = {std::min(Area.X1, Area.X2), std::min(Area.Y1, Area.Y2), std::max(Area.X1, Area.X2),
                      std::max(Area.Y1, Area.Y2)};
    if (!(a.X1 <= a.X2 && a.Y1 <= a.Y2))
        return nullptr; // not a number
    const TCells q = CellsOf(a);
    if (int64_t(q.X2 - q.X1 + 1) * (q.Y2 - q.Y1 + 1) * 4 >= int64_t(FSide) * FSide)
        return nullptr;
    FAnswer.clear();
    const size_t most = size_t(FCount) / 4;
    for (size_t l = 0; l < FLevels.size(); ++l) {
        const TLevel& lv = FLevels[l];
        // An element kept at its lower-left block may reach one block to the right and one up.
        const int32_t x1 = std::max((q.X1 >> l) - 1, 0), x2 = q.X2 >> l;
        const int32_t y1 = std::max((q.Y1 >> l) - 1, 0), y2 = q.Y2 >> l;
        for (int32_t y = y1; y <= y2; ++y) {
            const size_t row = size_t(y) * size_t(lv.Side);
            for (uint32_t i = lv.First[row + size_t(x1)]; i < lv.First[row + size_t(x2) + 1]; ++i)
                FAnswer.push_back(Num(i));
        }
        if (FAnswer.size() > most)
            return nullptr;
    }
    std::sort(FAnswer.begin(), FAnswer.end());
    return &FAnswer;
}

int32_t TBoxWalk::After(int32_t Cur) {
    if (!FNums)
        return Cur < INT32_MAX ? Cur + 1 : INT32_MAX;
    const std::vector<int32_t>& a = *FNums;
    if ((FPos > 0 && a[FPos - 1] > Cur) || (FPos < a.size() && a[FPos] <= Cur))
        FPos = size_t(std::upper_bound(a.begin(), a.end(), Cur) - a.begin());
    return FPos < a.size() ? a[FPos++] : INT32_MAX;
}

} // namespace tarvo
