#include "settings/extra_tabs_picker_state.h"

#include "core/texts/translate.h"

namespace quorvinel {

void ExtraTabsPickerState::start(QList<ExtraTabCategoryOption> options, const QList<int>& initialIds, int maximum) {
    options_ = std::move(options);
    maximum_ = std::max(0, maximum);
    selected_.clear();
    search_.clear();
    for (int id : initialIds) {
        if (selected_.size() >= maximum_) break;
        if (selected_.contains(id)) continue;
        const bool offered = std::any_of(options_.begin(), options_.end(), [id](const auto& o) { return o.id == id; });
        if (offered) selected_ << id;
    }
    emit changed();
    emit selectionChanged();
}

void ExtraTabsPickerState::start(const QVariantList& options, const QVariantList& initialIds, int maximum) {
    QList<ExtraTabCategoryOption> list;
    for (const QVariant& option : options) list << ExtraTabCategoryOption::fromVariant(option.toMap());
    QList<int> ids;
    for (const QVariant& id : initialIds) ids << id.toInt();
    start(std::move(list), ids, maximum);
}

void ExtraTabsPickerState::setSearchText(const QString& text) {
    if (text == search_) return;
    search_ = text;
    emit changed();
}

QList<ExtraTabCategoryOption> ExtraTabsPickerState::visibleOptions() const {
    const QString query = search_.trimmed().toLower();
    if (query.isEmpty()) return options_;
    QList<ExtraTabCategoryOption> shown;
    for (const ExtraTabCategoryOption& option : options_) {
        if (option.name.toLower().contains(query)) shown << option;
    }
    return shown;
}

QVariantList ExtraTabsPickerState::visibleOptionsList() const {
    QVariantList list;
    for (const ExtraTabCategoryOption& option : visibleOptions()) {
        QVariantMap row = option.toVariant();
        row.insert(QStringLiteral("subtitle"), translateText(QStringLiteral("ID ")) + QString::number(option.id));
        list << row;
    }
    return list;
}

QString ExtraTabsPickerState::counterText() const {
    return translateTextWith(QStringLiteral("Категории из «Аниме» · выбрано {current}/{max}"),
                             {{QStringLiteral("current"), QString::number(selected_.size())},
                              {QStringLiteral("max"), QString::number(maximum_)}});
}

void ExtraTabsPickerState::toggle(int id, bool checked) {
    if (checked) {
        if (selected_.contains(id)) return;
        if (selected_.size() >= maximum_) {
            emit limitReached(translateTextWith(QStringLiteral("Можно добавить максимум {count} категорий."),
                                                {{QStringLiteral("count"), QString::number(maximum_)}}));
            emit selectionChanged();  // the box the user ticked goes back to unticked
            return;
        }
        selected_ << id;
    } else {
        if (!selected_.removeOne(id)) return;
    }
    emit selectionChanged();
}

QVariantList ExtraTabsPickerState::selectedIdList() const {
    QVariantList ids;
    for (int id : selected_) ids << id;
    return ids;
}

void ExtraTabsPickerState::reset() {
    selected_.clear();
    search_.clear();
    emit changed();
    emit selectionChanged();
}

ExtraTabsPickerResult ExtraTabsPickerState::result() const {
    ExtraTabsPickerResult out;
    for (const ExtraTabCategoryOption& option : options_) {
        if (out.ids.size() >= maximum_) break;
        if (selected_.contains(option.id) && !out.ids.contains(option.id)) out.ids << option.id;
    }
    return out;
}

void ExtraTabsPickerState::apply() {
    QVariantList ids;
    for (int id : result().ids) ids << id;
    emit applied(ids);
}

}  // namespace quorvinel

#include "moc_extra_tabs_picker_state.cpp"
