// The filter bar under a query result's grid: one field per shown column, named "Filtr<column>", each
// edit reported with its column. Hidden until the user turns filtering on.
#pragma once

#include <QWidget>

#include <functional>

class QString;

namespace tarvo {

class TResultFilterBar : public QWidget {
public:
    using TEdited = std::function<void(int column, const QString& text)>;
    TResultFilterBar(QWidget* parent, TEdited edited);
    // New empty fields for the columns, as wide as width(column) when given.
    void Fill(int columns, const std::function<int(int)>& width = {});
    // No fields.
    void Empty();
    // The fields' texts cleared.
    void ClearTexts();

private:
    TEdited FEdited;
};

} // namespace tarvo
