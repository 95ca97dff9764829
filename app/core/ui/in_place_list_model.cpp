#include "core/ui/in_place_list_model.h"

#include <algorithm>

namespace quorvinel {

void InPlaceListModel::setValues(const QVariantList& values) {
    const qsizetype oldCount = values_.size();
    const qsizetype newCount = values.size();
    const qsizetype shorter = std::min(oldCount, newCount);
    // The rows both lists share at the top and at the bottom stay as they are.
    qsizetype head = 0;
    while (head < shorter && values_[head] == values[head]) ++head;
    qsizetype tail = 0;
    while (tail < shorter - head && values_[oldCount - 1 - tail] == values[newCount - 1 - tail]) ++tail;
    if (head == oldCount && head == newCount) return;

    // In between, rows present in both lists take their new values in place.
    const qsizetype oldMiddle = oldCount - head - tail;
    const qsizetype newMiddle = newCount - head - tail;
    const qsizetype kept = std::min(oldMiddle, newMiddle);
    qsizetype first = -1, last = -1;
    for (qsizetype at = head; at < head + kept; ++at) {
        if (values_[at] == values[at]) continue;
        values_[at] = values[at];
        if (first < 0) first = at;
        last = at;
    }
    if (first >= 0) emit dataChanged(index(int(first)), index(int(last)), {ValueRole});
    // The rest of the difference is inserted or removed after them.
    const int at = int(head + kept);
    if (newMiddle > oldMiddle) {
        beginInsertRows({}, at, int(at + newMiddle - oldMiddle - 1));
        for (qsizetype i = 0; i < newMiddle - oldMiddle; ++i) values_.insert(at + i, values[at + i]);
        endInsertRows();
    } else if (oldMiddle > newMiddle) {
        beginRemoveRows({}, at, int(at + oldMiddle - newMiddle - 1));
        values_.remove(at, oldMiddle - newMiddle);
        endRemoveRows();
    }
    emit valuesChanged();
    if (oldCount != newCount) emit countChanged();
}

int InPlaceListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(values_.size());
}

QVariant InPlaceListModel::data(const QModelIndex& index, int role) const {
    if (role != ValueRole || !index.isValid() || index.row() >= values_.size()) return {};
    return values_[index.row()];
}

QHash<int, QByteArray> InPlaceListModel::roleNames() const { return {{ValueRole, "modelData"}}; }

}  // namespace quorvinel

#include "moc_in_place_list_model.cpp"
