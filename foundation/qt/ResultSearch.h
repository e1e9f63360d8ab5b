// The search in a result table shown by a grid ("Najdi další", F3): a value and a field asked once,
// then each further search goes on from the row after the current one.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>

class QAbstractItemView;
class QLabel;

namespace tarvo {

namespace platform {
class TDataSet;
}

// The first row from `from` whose field (with -1 any shown field) begins with the text, without regard
// to case; -1 when none.
int32_t NajdiVeVysledku(const platform::TDataSet& d, int32_t field, const std::string& text, int32_t from);

struct TResultSearch {
    // The question of the value and the field (empty: every shown field); nothing when cancelled.
    using TAsk = std::function<std::optional<std::pair<std::string, std::string>>()>;

    std::string Text, Field;
    bool Next = false; // the last search found a row: the next one goes on after the current row

    // Asks unless `next` and a search is under way, then searches from the row after `current` (from
    // the first row for a new search). The row found, -1 when none, -2 when the question was cancelled.
    int32_t Run(const platform::TDataSet& d, bool next, int32_t current, const TAsk& ask);
    // The label of the search: "V " and the field, or `everywhere` for every field (the windows word it
    // differently), " hledám " and the value in double quotes.
    std::string Label(const std::string& everywhere) const;
    // The search of a window's result grid: from the grid's current row, the label set and the row found
    // made current; as `Run`, -2 also for an empty or closed table.
    int32_t RunInGrid(const platform::TDataSet& d, bool next, QAbstractItemView& grid, QLabel& label,
                      const TAsk& ask);
};

} // namespace tarvo
