#pragma once

// The home screen's shown titles as a list model for the views' repeaters.
// A page appended below the titles inserts rows and a title whose record
// changed in place updates its row, so the cards already made stay; only
// another list (a tab switch, a new search) resets the model.

#include "core/titles/anime_details.h"

#include <QAbstractListModel>
#include <QList>

namespace quorvinel::home {

class CatalogTitleRows : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role { AnimeRole = Qt::UserRole + 1 };

    using QAbstractListModel::QAbstractListModel;

    void setItems(const QList<AnimeDetails>& items);
    const QList<AnimeDetails>& items() const { return items_; }
    int count() const { return int(items_.size()); }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void countChanged();

private:
    QList<AnimeDetails> items_;
};

}  // namespace quorvinel::home
