#pragma once

// The home screen's shown titles as a list model for the views' repeaters.
// A page appended below the titles inserts rows and a title whose record
// changed in place updates its row, so the cards already made stay; only
// another list (a new search) resets the model. A list emptied (a tab
// switch or a refresh waits for its titles behind the progress indicator)
// drops its rows a slice per turn of the event loop from the end: a card
// costs about as much to destroy as to make, and a section's worth of them
// destroyed at once stalled the interface thread. A list set meanwhile
// waits for the last slice (the views hide the rows while `dropping`), so
// no card of the old list shows with the new one.

#include "core/titles/anime_details.h"

#include <QAbstractListModel>
#include <QList>
#include <QTimer>

namespace quorvinel::home {

class CatalogTitleRows : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    Q_PROPERTY(bool dropping READ isDropping NOTIFY droppingChanged)

public:
    enum Role { AnimeRole = Qt::UserRole + 1 };

    // The rows an emptied list drops per turn.
    static constexpr int kDropSlice = 4;

    explicit CatalogTitleRows(QObject* parent = nullptr);

    void setItems(const QList<AnimeDetails>& items);
    const QList<AnimeDetails>& items() const { return items_; }
    int count() const { return int(items_.size()); }
    // Rows of an emptied list still to drop.
    bool isDropping() const { return dropping_.isActive(); }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void countChanged();
    void droppingChanged();

private:
    void dropSlice();
    void apply(const QList<AnimeDetails>& items);

    QList<AnimeDetails> items_;
    // The list set while dropping, applied after the last slice.
    QList<AnimeDetails> pending_;
    QTimer dropping_;
};

}  // namespace quorvinel::home
