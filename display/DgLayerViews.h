// What a layer keeps and does for each view that shows it: its settings block of the view's
// parameter, and a drawing straight onto every such view.
#pragma once

#include "display/DgData.h" // FeatParCreated, FeatParCopied, FeatParFreed

#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <type_traits>

namespace tarvo {

class TGDSource;
class TGDView;
class TGdsVParam;

// Points Par's settings at Block of Len bytes (none: at nothing).
void PointParAt(TGdsVParam& Par, void* Block, int32_t Len);
// The block Par points at when it is Len bytes long, else none.
const void* ParBlockOf(const TGdsVParam& Par, int32_t Len);

// The settings blocks of a layer's view parameters: each parameter points at a block of its own,
// which lives until the parameter is freed.
template <class T> class TViewParBlocks {
    static_assert(std::is_trivially_copyable_v<T>);

public:
    // Serves the created, copied and freed notices of a view parameter; false for other notices.
    // A created parameter gets a block that Init(T&) fills; a copied one a copy of the block it still
    // points at when that is of this kind, else one that Init fills.
    template <class F> bool Serve(TGdsVParam& Par, int32_t Typ, F&& Init) {
        if (Typ == FeatParCreated || Typ == FeatParCopied) {
            auto block = std::make_unique<T>();
            const void* old = Typ == FeatParCopied ? ParBlockOf(Par, Len) : nullptr;
            if (old)
                std::memcpy(block.get(), old, sizeof(T));
            else
                Init(*block);
            PointParAt(Par, block.get(), Len);
            FBlocks[&Par] = std::move(block);
            return true;
        }
        if (Typ == FeatParFreed) {
            if (FBlocks.erase(&Par))
                PointParAt(Par, nullptr, 0);
            return true;
        }
        return false;
    }
    // Par's block; none for a parameter without one.
    T* Of(const TGdsVParam* Par) const {
        auto it = FBlocks.find(Par);
        return it == FBlocks.end() ? nullptr : it->second.get();
    }
    void Clear() { FBlocks.clear(); }

private:
    static constexpr int32_t Len = int32_t(sizeof(T));
    std::map<const TGdsVParam*, std::unique_ptr<T>> FBlocks;
};

// Draw for every view of G's broker that shows G and has a window (ToBitmap: a back bitmap), with
// that surface as the view's drawing canvas for the call; Draw makes the view current itself. G is
// held for the walk, which stops when G is leaving.
void DrawInViews(TGDSource& G, bool ToBitmap, const std::function<void(TGDView&)>& Draw);
// DrawInViews for one picked element of G in drawing mode Mode: views whose parameter hides or excludes G
// are passed over; in each other the view is current with G's drawing parameters, mode 3 draws with the
// display core's XOR pen mode (restored afterwards), and what Draw drew is flushed.
void DrawSelInViews(TGDSource& G, uint16_t Mode, const std::function<void(TGDView&)>& Draw);

} // namespace tarvo
