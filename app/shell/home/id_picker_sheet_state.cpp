#include "shell/home/id_picker_sheet_state.h"

#include <QVariantMap>

#include <algorithm>

namespace quorvinel::home {

void IdPickerSheetState::setOptions(const QVariantList& options) {
    options_ = options;
    emit changed();
}

void IdPickerSheetState::setQuery(const QString& query) {
    if (query_ == query) return;
    query_ = query;
    emit changed();
}

QVariantList IdPickerSheetState::shownOptions() const {
    const QString needle = query_.trimmed().toLower();
    QVariantList out;
    for (const QVariant& option : options_) {
        QVariantMap map = option.toMap();
        if (!needle.isEmpty() && !map.value(QStringLiteral("name")).toString().toLower().contains(needle)) {
            continue;
        }
        map.insert(QStringLiteral("checked"), selected_.contains(map.value(QStringLiteral("id")).toLongLong()));
        out << map;
    }
    // By name, character codes only (no locale rules).
    std::stable_sort(out.begin(), out.end(), [](const QVariant& a, const QVariant& b) {
        return QString::compare(a.toMap().value(QStringLiteral("name")).toString(),
                                b.toMap().value(QStringLiteral("name")).toString()) < 0;
    });
    return out;
}

QVariantList IdPickerSheetState::selectedValue() const {
    QVariantList out;
    for (qint64 id : selected_) out << id;
    return out;
}

void IdPickerSheetState::begin(const QVariantList& selection) {
    selected_.clear();
    for (const QVariant& id : selection) {
        bool ok = false;
        const qint64 value = id.toLongLong(&ok);
        if (ok && !selected_.contains(value)) selected_ << value;
    }
    query_.clear();
    emit changed();
}

bool IdPickerSheetState::toggle(qint64 id) {
    if (selected_.removeOne(id)) {
        emit changed();
        return true;
    }
    if (selected_.size() >= maxSelected_) return false;
    selected_ << id;
    emit changed();
    return true;
}

void IdPickerSheetState::clear() {
    selected_.clear();
    emit changed();
}

}  // namespace quorvinel::home

#include "moc_id_picker_sheet_state.cpp"
