// The rows of a drawing's centroid index for the list views of the centroid windows: each record's text and
// colours as the window gives them, the number of rows as the index had it at the last reset.
#pragma once

#include <QAbstractListModel>

#include <functional>
#include <string>

namespace tarvo {

class TAbstractRepos;
struct TCentrIndex2;

// The record at row of the store's centroid index; none past its end (it may have shrunk since a view
// counted its rows) or without an index.
const TCentrIndex2* CentrZaznam(const TAbstractRepos* r, int row);

class TCentrIndexModel : public QAbstractListModel {
public:
    using TRadek = std::function<std::string(const TCentrIndex2&)>;
    // The background or foreground of a record (the role asked), or an empty value for the view's own.
    using TBarva = std::function<QVariant(const TCentrIndex2&, int role)>;
    TCentrIndexModel(TRadek radek, TBarva barva, QObject* parent);

    // The store's index (none: no rows), its rows counted now.
    void Nastav(TAbstractRepos* r);
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& i, int role) const override;

    TAbstractRepos* R = nullptr;

private:
    TRadek FRadek;
    TBarva FBarva;
    int N = 0;
};

} // namespace tarvo
