// A drop-down list of line types: each item shows its entry number and a sample of its dash pattern
// from the program's line-style tables. Typcary is the position in the list, which holds only the
// entries whose style is registered.
#pragma once

#include <QComboBox>

#include <functional>
#include <utility>
#include <vector>

class QPainter;

namespace tarvo {

// The drawn runs [from, to) of a line style's sample from x0 to right (inclusive): the style's values in
// millimetres (each the end of a dash or gap from the period's start) at round(1 / screen millimetres per
// pixel) + 1 pixels a millimetre, dash and gap alternating across periods, each step at least a pixel, while
// a period starts inside the sample. A code 0 or one not registered: one solid run.
std::vector<std::pair<int, int>> LsDashRuns(int32_t Code, int x0, int right);

// Draws one item of a line-type list on R: the entry's number and its pattern sample, white on a
// selected item, black otherwise. A code 0 or one not registered draws a solid line.
void DrawLsItem(QPainter& p, const QRect& R, const QString& Text, int32_t Code, bool Selected);

class TLsComboBox : public QComboBox {
public:
    explicit TLsComboBox(QWidget* parent = nullptr);

    int32_t Typcary() const { return FTypcary; }
    void SetTypcary(int32_t Value);
    // Fills the list from the line-style tables again and selects the stored position.
    void Fill();
    // The line-type entry (0 to 22) of a list position; -1 outside the list.
    int32_t EntryAt(int32_t Position) const;
    // The list position of a line-type entry; -1 when the entry is not listed.
    int32_t PositionOf(int32_t Entry) const;

    std::function<void(TLsComboBox&)> OnChange;
    std::function<void(TLsComboBox&)> OnClick;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void Changed();
    int32_t FTypcary = 0;
    bool FFilling = false;
};

} // namespace tarvo
