#include "shell/home/catalog_title_rows.h"

namespace quorvinel::home {

namespace {

// The rows `from` and `to` share from the top, compared by title.
qsizetype sharedTitles(const QList<AnimeDetails>& from, const QList<AnimeDetails>& to) {
    const qsizetype end = std::min(from.size(), to.size());
    qsizetype at = 0;
    while (at < end && from[at].id() == to[at].id()) ++at;
    return at;
}

}  // namespace

void CatalogTitleRows::setItems(const QList<AnimeDetails>& items) {
    if (items == items_) return;
    const qsizetype shared = sharedTitles(items_, items);
    if (shared < items_.size()) {
        // Another list: its cards are made anew.
        beginResetModel();
        items_ = items;
        endResetModel();
        emit countChanged();
        return;
    }
    // The same titles at the top: records refreshed in place, then the
    // rows appended below.
    qsizetype first = -1, last = -1;
    for (qsizetype at = 0; at < shared; ++at) {
        if (items_[at] == items[at]) continue;
        items_[at] = items[at];
        if (first < 0) first = at;
        last = at;
    }
    if (first >= 0) emit dataChanged(index(int(first)), index(int(last)), {AnimeRole});
    if (items.size() > shared) {
        beginInsertRows({}, int(shared), int(items.size() - 1));
        items_ << items.mid(shared);
        endInsertRows();
        emit countChanged();
    }
}

int CatalogTitleRows::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : count(); }

QVariant CatalogTitleRows::data(const QModelIndex& index, int role) const {
    if (role != AnimeRole || !index.isValid() || index.row() >= count()) return {};
    return QVariant::fromValue(items_[index.row()]);
}

QHash<int, QByteArray> CatalogTitleRows::roleNames() const { return {{AnimeRole, "anime"}}; }

}  // namespace quorvinel::home

#include "moc_catalog_title_rows.cpp"
