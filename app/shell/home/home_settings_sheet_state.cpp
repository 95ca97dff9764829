#include "shell/home/home_settings_sheet_state.h"

#include "core/settings/app_settings.h"
#include "core/texts/translate.h"
#include "core/ui/app_toast.h"

namespace quorvinel::home {

HomeSettingsSheetState::HomeSettingsSheetState(QObject* parent) : QObject(parent) {
    layoutChange_ = [](QString mode) -> Task<void> {
        AppSettings::instance().setHomeLayoutMode(mode);
        co_return;
    };
}

void HomeSettingsSheetState::start() {
    if (started_) return;
    started_ = true;
    connect(&AppSettings::instance(), &AppSettings::changed, this, &HomeSettingsSheetState::changed);
    connect(&AppSettings::instance(), &AppSettings::storeFailed, this, [this](const QString&) {
        toast(QStringLiteral("Не удалось сохранить настройку"));
    });
}

void HomeSettingsSheetState::toast(const QString& text) {
    if (!shown_) return;
    const QString shown = translateText(text);
    emit toastRequested(shown);
    if (view_) showTextToast(view_, shown);
}

void HomeSettingsSheetState::open() {
    shown_ = true;
    if (applyingMode_ == layoutChangeRunning_) return;
    applyingMode_ = layoutChangeRunning_;
    emit changed();
}

void HomeSettingsSheetState::setCurrentMode(const QString& mode) {
    if (selectedMode_ == mode) return;
    selectedMode_ = mode;
    emit changed();
}

QVariantList HomeSettingsSheetState::shownCategories() const {
    const QString query = categoryQuery_.trimmed().toLower();
    const QList<int> stored = AppSettings::instance().homeExtraCategoryTabs();
    QVariantList out;
    for (const QVariant& option : categoryOptions_) {
        QVariantMap map = option.toMap();
        const QString name = map.value(QStringLiteral("name")).toString();
        if (!query.isEmpty() && !name.toLower().contains(query)) continue;
        map.insert(QStringLiteral("chosen"), stored.contains(map.value(QStringLiteral("id")).toInt()));
        out << map;
    }
    return out;
}

QString HomeSettingsSheetState::extraTabsSummary() const {
    if (categoryOptions_.isEmpty()) return translateText(QStringLiteral("Категории пока не загрузились."));
    QStringList names;
    for (int id : AppSettings::instance().homeExtraCategoryTabs()) {
        for (const QVariant& option : categoryOptions_) {
            const QVariantMap map = option.toMap();
            if (map.value(QStringLiteral("id")).toInt() == id) names << translateText(map.value(QStringLiteral("name")).toString());
        }
    }
    if (names.isEmpty()) return translateText(QStringLiteral("Нажми, чтобы открыть список категорий."));
    return names.join(QStringLiteral(" • "));
}

bool HomeSettingsSheetState::canResetExtraTabs() const {
    const AppSettings& settings = AppSettings::instance();
    const int extra = int(settings.homeExtraCategoryTabs().size());
    return extra > 0 && settings.visibleHomeSectionCount() > extra;
}

QString HomeSettingsSheetState::keyedText(const QString& key) const { return translateKeyedText(key); }

Task<void> HomeSettingsSheetState::selectLayout(QString mode) {
    if (applyingMode_ || mode == selectedMode_) co_return;
    QPointer<HomeSettingsSheetState> self(this);
    selectedMode_ = mode;
    applyingMode_ = true;
    layoutChangeRunning_ = true;
    emit changed();
    std::exception_ptr failure;
    try {
        const auto change = layoutChange_;
        co_await change(mode);
    } catch (...) {
        failure = std::current_exception();
    }
    if (self) self->layoutChangeRunning_ = false;
    if (self && self->shown_) {
        self->applyingMode_ = false;
        emit self->changed();
    }
    if (failure) std::rethrow_exception(failure);
}

void HomeSettingsSheetState::selectLayoutFromView(const QString& mode) {
    launch([self = QPointer(this), mode]() -> Task<void> {
        if (!self) co_return;
        try {
            co_await self->selectLayout(mode);
        } catch (...) {
            // The sheet does not show a failed layout change; the screen does.
        }
    });
}

Task<void> HomeSettingsSheetState::onMixChinaChanged(bool value) {
    // The word comes once the choice is stored; a failed write has its own
    // notice (storeFailed) and no confirmation.
    QPointer<HomeSettingsSheetState> self(this);
    co_await AppSettings::instance().setMixChinaWithHome(value);
    if (!self) co_return;
    self->toast(value ? QStringLiteral("Китай теперь показывается на Главной.")
                      : QStringLiteral("Китай снова скрыт из Главной."));
}

void HomeSettingsSheetState::setMixChina(bool value) {
    launch([self = QPointer(this), value]() -> Task<void> {
        if (!self) co_return;
        try {
            co_await self->onMixChinaChanged(value);
        } catch (...) {
            // The store's failure notice has been shown.
        }
    });
}

void HomeSettingsSheetState::toggleExtraCategoryTab(qint64 categoryId, bool selected) {
    AppSettings& settings = AppSettings::instance();
    QList<int> ids = settings.homeExtraCategoryTabs();
    const bool present = ids.contains(int(categoryId));
    if (selected && !present) {
        if (ids.size() < maxExtraTabs_) {
            ids << int(categoryId);
            settings.setHomeExtraCategoryTabs(ids);
        } else {
            toast(translateTextWith(QStringLiteral("Можно добавить максимум {count} категорий."),
                                    {{QStringLiteral("count"), maxExtraTabs_}}));
        }
    } else if (!selected && present) {
        if (settings.visibleHomeSectionCount() > 1) {
            ids.removeAll(int(categoryId));
            settings.setHomeExtraCategoryTabs(ids);
        } else {
            toast(translateKeyedText(QStringLiteral("hide_home_sections_sub")));
        }
    }
}

void HomeSettingsSheetState::clearExtraTabs() {
    if (canResetExtraTabs()) AppSettings::instance().clearExtraCategoryTabs();
}

void HomeSettingsSheetState::setSectionHidden(const QString& key, bool hidden) {
    AppSettings& settings = AppSettings::instance();
    if (hidden && settings.visibleHomeSectionCount() <= 1) {
        toast(translateKeyedText(QStringLiteral("hide_home_sections_sub")));
        return;
    }
    const bool shown = !hidden;
    if (key == u"home") settings.setShowHomeSectionHome(shown);
    else if (key == u"china") settings.setShowHomeSectionChina(shown);
    else if (key == u"user_feed") settings.setShowHomeUserFeedTab(shown);
    else if (key == u"news") settings.setShowHomeSectionNews(shown);
    else if (key == u"announcements") settings.setShowHomeSectionAnnouncements(shown);
    else if (key == u"preview") settings.setShowHomeSectionPreview(shown);
}

}  // namespace quorvinel::home

#include "moc_home_settings_sheet_state.cpp"
