// The settings screen's extra home tabs: the names of the chosen tabs and
// the picker flow.
#include "settings/settings_screen_state.h"

#include "core/settings/app_settings.h"

#include <QPointer>

namespace quorvinel {
namespace {

QVariantMap namesMap(const QList<ExtraTabCategoryOption>& options) {
    QVariantMap names;
    for (const ExtraTabCategoryOption& option : options) names.insert(QString::number(option.id), option.name);
    return names;
}

}  // namespace

QString SettingsScreenState::extraTabsSummaryText() const {
    QHash<int, QString> names;
    for (auto it = categoryNames_.cbegin(); it != categoryNames_.cend(); ++it) names.insert(it.key().toInt(), it.value().toString());
    return quorvinel::extraTabsSummaryText(AppSettings::instance().homeExtraCategoryTabs(), names);
}

Task<void> SettingsScreenState::refreshExtraTabNames() {
    QPointer<SettingsScreenState> self(this);
    extraTabsPickerBusy_ = true;
    notify();
    const ExtraTabCategories categories = co_await loadExtraTabCategories(false);
    if (!self) co_return;
    categoryNames_ = namesMap(categories.options);
    extraTabsPickerBusy_ = false;
    notify();
}

void SettingsScreenState::openExtraTabsPicker() {
    if (extraTabsPickerBusy_) return;
    launch([this] { return openExtraTabsPickerFlow(); });
}

Task<void> SettingsScreenState::openExtraTabsPickerFlow() {
    if (extraTabsPickerBusy_) co_return;
    QPointer<SettingsScreenState> self(this);
    extraTabsPickerBusy_ = true;
    notify();
    const ExtraTabCategories categories = co_await loadExtraTabCategories(true);
    if (!self) co_return;
    extraTabsPickerBusy_ = false;
    categoryNames_ = namesMap(categories.options);
    notify();

    const QList<int> current = AppSettings::instance().homeExtraCategoryTabs();
    // The built-in list names only a few categories: the user's other tabs
    // stay as they are and take their places out of the picker's limit.
    extraTabsKeptOutsidePicker_.clear();
    if (categories.fallback) {
        for (int id : current) {
            const bool offered = std::any_of(categories.options.begin(), categories.options.end(),
                                             [id](const auto& o) { return o.id == id; });
            if (!offered) extraTabsKeptOutsidePicker_ << id;
        }
    }
    QVariantList options;
    for (const ExtraTabCategoryOption& option : categories.options) options << option.toVariant();
    QVariantList ids;
    for (int id : current) ids << id;
    const int maximum = std::max(0, AppSettings::kMaxExtraCategoryTabs - int(extraTabsKeptOutsidePicker_.size()));
    emit extraTabsPickerRequested(options, ids, maximum);
}

void SettingsScreenState::applyExtraTabsPickerResult(const QVariantList& ids) {
    QList<int> chosen;
    for (const QVariant& id : ids) chosen << id.toInt();
    chosen << extraTabsKeptOutsidePicker_;
    extraTabsKeptOutsidePicker_.clear();
    // None chosen is a clear, which brings Главная back when the tabs were
    // the home screen's only sections.
    if (chosen.isEmpty()) AppSettings::instance().clearExtraCategoryTabs();
    else AppSettings::instance().setHomeExtraCategoryTabs(chosen);
    launch([this] { return refreshExtraTabNames(); });
}

void SettingsScreenState::clearExtraTabs() { AppSettings::instance().clearExtraCategoryTabs(); }

void SettingsScreenState::resetScales() {
    launch([]() -> Task<void> {
        try {
            co_await AppSettings::instance().resetScales();
        } catch (...) {
            // Already logged and told through storeFailed.
        }
    });
}

}  // namespace quorvinel
