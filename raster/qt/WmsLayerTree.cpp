/*
 * Turns the flat layer list of a server's capabilities into nodes linked by index and keeps the
 * server's active-layer list in step with them. Build fills Nodes, Branch collects a subtree, and
 * the switching methods work on what Branch returns. A node index is a position in Nodes, so it
 * holds until the next Build or Clear.
 */
#include "raster/qt/WmsLayerTree.h"

#include "raster/UWmsData.h"

#include <algorithm>
#include <cstdio>

namespace tarvo {

namespace {
// The diagonal of a 0.28 mm pixel in metres: a scale hint over it is a scale number.
constexpr double ScaleHintPixel = 0.000396;
} // namespace

void TWmsLayerTree::Build(TWmsData& wms, bool groupMarks) {
    Nodes.clear();
    const TWmsLayerList& layers = wms.Capability().FLayers;
    const TWmsActLayers& act = wms.ActLayers();
    // last[l] is the latest node met at level l, and a layer hangs under the latest node one level
    // up. Levels 0, 1, 2, 1 give the fourth node the parent 0. A parent therefore has a lower
    // index than its children.
    std::array<int32_t, MaxLevels> last{};
    last.fill(-1);
    int32_t untitled = 0;
    for (int32_t i = 0; i < layers.Count(); ++i) {
        TWmsLayer* layer = layers.Layer(i);
        TWmsTreeNode node;
        node.Layer = layer;
        if (!layer->FTitle.empty()) {
            node.Text = layer->FTitle;
        } else {
            char buf[24];
            std::snprintf(buf, sizeof buf, "??_%d", ++untitled);
            node.Text = buf;
        }
        if (groupMarks && layer->FName.empty())
            node.Text += "  *";
        const int32_t entry = act.IndexOfLayer(layer);
        node.State = entry >= 0 && act.Data(entry).Active() ? 2 : 1;
        const auto level = static_cast<size_t>(std::clamp<int32_t>(layer->FLvl, 0, MaxLevels - 1));
        if (!Nodes.empty() && level > 0)
            node.Parent = last[level - 1];
        const auto at = static_cast<int32_t>(Nodes.size());
        if (node.Parent >= 0)
            Nodes[static_cast<size_t>(node.Parent)].Children.push_back(at);
        Nodes.push_back(std::move(node));
        last[level] = at;
    }
}

std::vector<int32_t> TWmsLayerTree::Branch(int32_t node) const {
    std::vector<int32_t> out;
    if (node < 0 || static_cast<size_t>(node) >= Nodes.size())
        return out;
    out.push_back(node);
    // out grows while it is walked, so descendants follow level by level; the index stays usable
    // when push_back moves the storage.
    for (size_t i = 0; i < out.size(); ++i)
        for (const int32_t c : Nodes[static_cast<size_t>(out[i])].Children)
            out.push_back(c);
    return out;
}

void TWmsLayerTree::SetBranchState(int32_t node, int32_t state) {
    for (const int32_t n : Branch(node))
        Nodes[static_cast<size_t>(n)].State = state;
}

void TWmsLayerTree::Toggle(int32_t node) {
    if (node < 0 || static_cast<size_t>(node) >= Nodes.size())
        return;
    // The node's own state decides for the branch: an off node with some children on turns them
    // all on.
    SetBranchState(node, Nodes[static_cast<size_t>(node)].State == 1 ? 2 : 1);
    ApplyNodeStates(node);
}

void TWmsLayerTree::ApplyNodeStates(int32_t node) const {
    for (const int32_t n : Branch(node)) {
        const TWmsTreeNode& t = Nodes[static_cast<size_t>(n)];
        if (!t.Layer)
            continue;
        if (t.State == 2) {
            t.Layer->AddToActLayers();
        } else {
            // Switching off keeps the entry; a layer without one needs nothing.
            TWmsActLayers& act = t.Layer->Wms()->ActLayers();
            if (const int32_t entry = act.IndexOfLayer(t.Layer); entry >= 0)
                act.Data(entry).SetActive(false);
        }
    }
}

std::array<std::string, 3> WmsLayerInfo(const TWmsLayer* layer, bool verze3) {
    if (!layer)
        return {"Název:", "Popis: ", ""};
    double lo = layer->FMinScale, hi = layer->FMaxScale;
    // A hint of 3.96 gives 3.96 / 0.000396 = 10000.
    if (!verze3) {
        lo /= ScaleHintPixel;
        hi /= ScaleHintPixel;
    }
    char scale[96];
    if (hi != 0)
        std::snprintf(scale, sizeof scale, "Meřítko 1:%0.0f - 1:%0.0f", lo, hi);
    else
        std::snprintf(scale, sizeof scale, "Meřítko 1:%0.0f - bez omezení", lo);
    return {"Název: " + layer->FTitle + (layer->Fqueryable ? " (I)" : ""), "Popis: " + layer->Abstract(), scale};
}

} // namespace tarvo
