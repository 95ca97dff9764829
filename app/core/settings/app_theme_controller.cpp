#include "core/settings/app_theme_controller.h"

#include "core/prefs/preferences_store.h"
#include "core/settings/settings_persistence.h"

#include <QPointer>

#include <memory>

namespace quorvinel {
namespace {

using settings_detail::persist;
using settings_detail::readOrDefault;

const QString kModeKey = QStringLiteral("app_theme_mode");
const QString kAutoKey = QStringLiteral("app_theme_auto_by_time");
const QString kAccentKey = QStringLiteral("app_theme_accent_color");
const QString kLoadContext = QStringLiteral("AppThemeController.load");

QString modeName(bool dark) { return dark ? QStringLiteral("dark") : QStringLiteral("light"); }

}  // namespace

AppThemeController::AppThemeController(Clock clock) : clock_(std::move(clock)) {}

AppThemeController& AppThemeController::instance() {
    // Never destroyed: QML singletons and listeners may hold it until exit.
    static AppThemeController* const object = new AppThemeController(nullptr);
    return *object;
}

void AppThemeController::resetForTesting(Clock clock) {
    AppThemeController& theme = instance();
    QObject::disconnect(&theme, &AppThemeController::changed, nullptr, nullptr);
    theme.clock_ = std::move(clock);
    ++theme.generation_;
    theme.dark_ = false;
    theme.autoByTime_ = false;
    theme.accentArgb_ = kDefaultAccentArgb;
}

Task<void> AppThemeController::load() {
    QPointer<AppThemeController> self(this);
    const quint64 generation = generation_;
    auto store = co_await PreferencesStore::instance();
    if (!self || generation != generation_) co_return;
    const auto mode = readOrDefault([&] { return store->getString(kModeKey); }, kLoadContext);
    const auto autoByTime = readOrDefault([&] { return store->getBool(kAutoKey); }, kLoadContext);
    const auto accent = readOrDefault([&] { return store->getInt(kAccentKey); }, kLoadContext);
    dark_ = mode.value_or(QStringLiteral("dark")) == u"dark";
    autoByTime_ = autoByTime.value_or(false);
    // The low 32 bits are the colour, whichever sign the stored integer has.
    accentArgb_ = accent ? quint32(quint64(*accent) & 0xFFFFFFFFu) : kDefaultAccentArgb;
    emit changed();
}

bool AppThemeController::isDark() const {
    if (!autoByTime_) return dark_;
    const int hour = (clock_ ? clock_() : QDateTime::currentDateTime()).time().hour();
    return hour < 7 || hour >= 19;
}

void AppThemeController::setDark(bool dark) {
    if (dark == dark_) return;
    dark_ = dark;
    emit changed();
    persist(kModeKey, modeName(dark), QStringLiteral("AppThemeController.setDark"));
}

void AppThemeController::setAutoByTime(bool on) {
    if (on == autoByTime_) return;
    autoByTime_ = on;
    emit changed();
    persist(kAutoKey, on, QStringLiteral("AppThemeController.setAutoByTime"));
}

void AppThemeController::setAccentColor(const QColor& color) {
    const quint32 argb = color.rgba();
    if (argb == accentArgb_) return;
    accentArgb_ = argb;
    emit changed();
    persist(kAccentKey, qint64(argb), QStringLiteral("AppThemeController.setAccentColor"));
}

void AppThemeController::toggleDark() {
    const bool wasAuto = autoByTime_;
    autoByTime_ = false;
    dark_ = !dark_;
    emit changed();
    // Both keys or neither: a half-stored toggle would come back as another theme.
    const bool dark = dark_;
    launch([wasAuto, dark]() -> Task<void> {
        try {
            auto store = co_await PreferencesStore::instance();
            auto writeBoth = [store, wasAuto, dark]() -> Task<void> {
                if (wasAuto) co_await store->setBool(kAutoKey, false);
                co_await store->setString(kModeKey, modeName(dark));
            };
            Task<void> batch = store->runInBatch(writeBoth);
            co_await batch;
        } catch (...) {
            settings_detail::logFailure(std::current_exception(), QStringLiteral("AppThemeController.toggleDark"));
        }
    });
}

void AppThemeController::refreshAutoTheme() {
    if (autoByTime_) emit changed();
}

bool isAppDarkTheme() { return AppThemeController::instance().isDark(); }

}  // namespace quorvinel
