/*
 * Finds the first record with a field that begins with the sought text, ignoring case. Run keeps
 * text, field and success between calls, so that a repeated search can go on without asking;
 * RunInGrid adds the grid's current row as the start and shows the result. A row number is a hit,
 * -1 no hit, -2 no search made.
 */
#include "foundation/qt/ResultSearch.h"

#include "platform/DataSet.h"
#include "platform/DataSetText.h" // FieldText
#include "platform/Utf8.h"

#include <QAbstractItemView>
#include <QLabel>

#include <algorithm>

namespace tarvo {

int32_t NajdiVeVysledku(const platform::TDataSet& d, int32_t field, const std::string& text, int32_t from) {
    const std::string upper = platform::UpperCaseUtf8(text);
    const auto begins = [&](int32_t r, int32_t f) {
        // rfind with position 0 tests the beginning only: "nov" finds "Novák" but not "Janov".
        return platform::UpperCaseUtf8(platform::FieldText(d.Value(r, f))).rfind(upper, 0) == 0;
    };
    for (int32_t r = std::max(from, 0); r < d.RecordCount(); ++r)
        for (int32_t f = field < 0 ? 0 : field; f < (field < 0 ? d.FieldCount() : field + 1); ++f)
            if ((field >= 0 || d.FieldVisible(f)) && begins(r, f))
                return r;
    return -1;
}

int32_t TResultSearch::Run(const platform::TDataSet& d, bool next, int32_t current, const TAsk& ask) {
    int32_t from = 0;
    // Going on from row 4 starts at 5. After a search without a hit Next is false, so the question
    // is asked again and the search starts at 0.
    if (next && Next) {
        from = std::max(current + 1, 0);
    } else {
        const auto asked = ask ? ask() : std::nullopt;
        // A cancelled question leaves the previous text and field in place.
        if (!asked)
            return -2;
        Text = asked->first;
        Field = asked->second;
    }
    const int32_t r = NajdiVeVysledku(d, Field.empty() ? -1 : d.FindField(Field), Text, from);
    Next = r >= 0;
    return r;
}

std::string TResultSearch::Label(const std::string& everywhere) const {
    return (Field.empty() ? everywhere : "V " + Field) + " hledám \"" + Text + "\"";
}

int32_t TResultSearch::RunInGrid(const platform::TDataSet& d, bool next, QAbstractItemView& grid,
                                 QLabel& label, const TAsk& ask) {
    if (!d.Active() || d.RecordCount() == 0)
        return -2;
    const QModelIndex at = grid.currentIndex();
    // The grid's row number is used as the record number, both here and for the hit.
    const int32_t r = Run(d, next, at.isValid() ? at.row() : -1, ask);
    if (r == -2)
        return r;
    label.setText(QString::fromStdString(Label("Všude")));
    if (r >= 0)
        grid.setCurrentIndex(grid.model()->index(r, 0));
    return r;
}

} // namespace tarvo
