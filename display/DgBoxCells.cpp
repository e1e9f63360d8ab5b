// The element numbers of a drawing source by the grid cells of their boxes.
#include "display/DgBoxCells.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace tarvo {

namespace {

// Level 0 has at most 4096 cells each way.
constexpr int32_t MaxLevel = 12;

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

// The span of the boxes' centres without the thousandth at either end, so that a few elements far
// out do not crowd the rest into a few cells; the ones beyond go to the cells at the edge.
TDRect Extent(const std::vector<std::array<float, 4>>& boxes) {
    std::vector<float> xs, ys;
    for (const auto& b : boxes)
        if (IsBox(b)) {
            xs.push_back(b[0] / 2 + b[2] / 2);
            ys.push_back(b[1] / 2 + b[3] / 2);
        }
    if (xs.empty())
        return {0, 0, 0, 0};
    const size_t lo = xs.size() / 1000, hi = xs.size() - 1 - lo;
    const auto at = [](std::vector<float>& v, size_t i) {
        std::nth_element(v.begin(), v.begin() + std::ptrdiff_t(i), v.end());
        return double(v[i]);
    };
    return {at(xs, lo), at(ys, lo), at(xs, hi), at(ys, hi)};
}

} // namespace

void TBoxCells::Add(const TDRect& Box) {
    FBoxes.push_back({Down(Box.X1), Down(Box.Y1), Up(Box.X2), Up(Box.Y2)});
}

void TBoxCells::SetBox(int32_t N, const TDRect& Box) {
    if (N >= 1 && N <= int32_t(FBoxes.size()))
        FBoxes[size_t(N - 1)] = {Down(Box.X1), Down(Box.Y1), Up(Box.X2), Up(Box.Y2)};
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
    FCount = int32_t(FBoxes.size());
    FBuilt = true;
    FExt = Extent(FBoxes);
    int32_t k = 0;
    while (k < MaxLevel && (int64_t(4) << (2 * k)) < FCount)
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
    // each block ascends.
    for (const auto& b : FBoxes) {
        const auto [l, at] = Place(b);
        ++FLevels[size_t(l)].First[size_t(at) + 1];
    }
    uint32_t sum = 0;
    for (TLevel& lv : FLevels)
        for (uint32_t& f : lv.First)
            f = sum += f;
    FNums.resize(size_t(FCount));
    std::vector<std::vector<uint32_t>> next(FLevels.size());
    for (size_t l = 0; l < FLevels.size(); ++l)
        next[l] = FLevels[l].First;
    for (int32_t n = 1; n <= FCount; ++n) {
        const auto [l, at] = Place(FBoxes[size_t(n - 1)]);
        FNums[next[size_t(l)][size_t(at)]++] = n;
    }
    FBoxes = {};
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
            FAnswer.insert(FAnswer.end(), FNums.begin() + lv.First[row + size_t(x1)],
                           FNums.begin() + lv.First[row + size_t(x2) + 1]);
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
