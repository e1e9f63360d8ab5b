// The tree of a WMS server's layers as the map-service windows show it: one node per layer of the
// capabilities in document order, nested by the layers' levels (16 remembered), each on or off by the
// server's active-layer list; switching a node switches its whole branch and the active list follows.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace tarvo {

class TWmsData;
class TWmsLayer;

struct TWmsTreeNode {
    std::string Text;
    TWmsLayer* Layer = nullptr;
    int32_t Parent = -1;           // -1 for a top node
    int32_t State = 1;             // 1 off, 2 on
    std::vector<int32_t> Children; // in document order
};

class TWmsLayerTree {
public:
    static constexpr size_t MaxLevels = 16;

    // Group layers (without a name, which cannot be requested) get "  *" when groupMarks is set.
    void Build(TWmsData& wms, bool groupMarks);
    void Clear() { Nodes.clear(); }
    // The node and every descendant, the node first.
    std::vector<int32_t> Branch(int32_t node) const;
    void SetBranchState(int32_t node, int32_t state);
    // Off becomes on and on off, for the whole branch; then the active-layer list follows it.
    void Toggle(int32_t node);
    // On makes each layer of the branch active (a new entry when it has none), off an entry inactive.
    void ApplyNodeStates(int32_t node) const;

    std::vector<TWmsTreeNode> Nodes;
};

// The three description lines of a layer: "Název: ..." with " (I)" for feature information, "Popis: ...",
// and the scale range (scale hints of servers older than 1.3 turned into scale numbers).
std::array<std::string, 3> WmsLayerInfo(const TWmsLayer* layer, bool verze3);

} // namespace tarvo
