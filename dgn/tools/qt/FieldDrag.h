// What the windows over a table share: the list of its columns that a column is dragged from, the
// entries that take a dropped column name, a number typed into an entry, and a colour button.
#pragma once

#include <QObject>
#include <QTableWidget>

class QLineEdit;

namespace tarvo {

class TColButton;

namespace platform {
class TDataSet;
}

// The column list "Položka", "Hodnota": a drag carries the name of the column in the current row.
class TColumnList : public QTableWidget {
public:
    explicit TColumnList(QWidget* parent);

protected:
    QMimeData* mimeData(const QList<QTableWidgetItem*>&) const override;
    QStringList mimeTypes() const override { return {"text/plain"}; }
};

// One row of the list per column of the table with its value in the record (none outside the records).
void ShowFieldRecord(QTableWidget* List, const platform::TDataSet& Data, int32_t Record);

// An entry (QLineEdit) watched by it takes a dropped column name whole, as if typed.
class TColumnDrop : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// The entry's number (a decimal comma taken as a point), otherwise when it holds none.
double EditNumber(const QLineEdit* e, double otherwise);

// A colour button over the program's colour table, set to the index.
TColButton* ColourIndex(QWidget* parent, int index, const char* hint);

} // namespace tarvo
