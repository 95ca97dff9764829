#include "shell/home/catalog_title_rows.h"

#include <algorithm>
#include <utility>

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

CatalogTitleRows::CatalogTitleRows(QObject* parent) : QAbstractListModel(parent) {
    dropping_.setSingleShot(false);
    dropping_.setInterval(0);
    connect(&dropping_, &QTimer::timeout, this, &CatalogTitleRows::dropSlice);
}

void CatalogTitleRows::dropSlice() {
    const int last = count() - 1;
    const int first = std::max(0, count() - kDropSlice);
    if (last >= 0) {
        beginRemoveRows({}, first, last);
        items_.resize(first);
        endRemoveRows();
        emit countChanged();
    }
    if (!items_.isEmpty()) return;
    dropping_.stop();
    const QList<AnimeDetails> next = std::exchange(pending_, {});
    apply(next);
    emit droppingChanged();
}

void CatalogTitleRows::setItems(const QList<AnimeDetails>& items) {
    if (dropping_.isActive()) {
        pending_ = items;
        return;
    }
    if (items.isEmpty() && items_.size() > kDropSlice) {
        // Emptied: the rows go over the next turns.
        dropping_.start();
        emit droppingChanged();
        return;
    }
    apply(items);
}

void CatalogTitleRows::apply(const QList<AnimeDetails>& items) {
    if (items.isEmpty()) {
        if (items_.isEmpty()) return;
        beginRemoveRows({}, 0, count() - 1);
        items_.clear();
        endRemoveRows();
        emit countChanged();
        return;
    }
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
    // Shared with the state's list: the next unchanged list compares at once.
    items_ = items;
}

int CatalogTitleRows::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : count(); }

QVariant CatalogTitleRows::data(const QModelIndex& index, int role) const {
    if (role != AnimeRole || !index.isValid() || index.row() >= count()) return {};
    return QVariant::fromValue(items_[index.row()]);
}

QHash<int, QByteArray> CatalogTitleRows::roleNames() const { return {{AnimeRole, "anime"}}; }

}  // namespace quorvinel::home

#include "moc_catalog_title_rows.cpp"
