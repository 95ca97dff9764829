#include "core/settings/app_theme_controller.h"

#include "core/async/clock.h"
#include "core/prefs/preferences_store.h"
#include "core/settings/settings_persistence.h"
#include "core/startup/start_routines.h"

#include <QPointer>

#include <memory>
#include <stdexcept>

namespace quorvinel {
namespace {

using settings_detail::persist;
using settings_detail::persistNow;
using settings_detail::settled;
using settings_detail::readOrDefault;

const QString kModeKey = QStringLiteral("app_theme_mode");
const QString kAutoKey = QStringLiteral("app_theme_auto_by_time");
const QString kAccentKey = QStringLiteral("app_theme_accent_color");
const QString kThemeLoadContext = QStringLiteral("AppThemeController.load");

QString modeName(bool dark) { return dark ? QStringLiteral("dark") : QStringLiteral("light"); }

// Start-up loads the theme before the first frame, after the settings.
const StartRoutineRegistration themeLoadRoutine{{QStringLiteral("AppThemeController.load"), StartPhase::BeforeFirstFrame,
                                            300, [] { return AppThemeController::instance().load(); }}};

}  // namespace

AppThemeController& AppThemeController::instance() {
    // Never destroyed: QML singletons and listeners may hold it until exit.
    static AppThemeController* const object = new AppThemeController;
    return *object;
}

const ServiceReset AppThemeController::testReset_([] { instance().resetToDefaults(); });

void AppThemeController::resetToDefaults() {
    const bool wasDark = isDark();
    const bool changedDark = dark_, changedAuto = autoByTime_, changedAccent = accentArgb_ != kDefaultAccentArgb;
    ++generation_;
    dark_ = false;
    autoByTime_ = false;
    accentArgb_ = kDefaultAccentArgb;
    if (changedDark) emit darkChanged();
    if (changedAuto) emit autoByTimeChanged();
    if (changedAccent) emit accentColorChanged();
    announceDarkMode(wasDark);
    emit changed();
}

void AppThemeController::announceDarkMode(bool wasDark) {
    if (isDark() == wasDark) return;
    emit darkModeChanging();
    emit darkModeChanged();
}

Task<void> AppThemeController::load() {
    QPointer<AppThemeController> self(this);
    const quint64 generation = generation_;
    auto store = co_await PreferencesStore::instance();
    if (!self || generation != generation_) co_return;
    const bool wasDark = isDark();
    const bool oldDark = dark_, oldAuto = autoByTime_;
    const quint32 oldAccent = accentArgb_;
    const auto mode = readOrDefault([&] { return store->getString(kModeKey); }, kThemeLoadContext);
    const auto autoByTime = readOrDefault([&] { return store->getBool(kAutoKey); }, kThemeLoadContext);
    const auto accent = readOrDefault([&] { return store->getInt(kAccentKey); }, kThemeLoadContext);
    dark_ = mode.value_or(QStringLiteral("dark")) == u"dark";
    autoByTime_ = autoByTime.value_or(false);
    // The low 32 bits are the colour, whichever sign the stored integer has.
    accentArgb_ = accent ? quint32(quint64(*accent) & 0xFFFFFFFFu) : kDefaultAccentArgb;
    if (dark_ != oldDark) emit darkChanged();
    if (autoByTime_ != oldAuto) emit autoByTimeChanged();
    if (accentArgb_ != oldAccent) emit accentColorChanged();
    announceDarkMode(wasDark);
    emit changed();
}

bool AppThemeController::isDark() const {
    if (!autoByTime_) return dark_;
    const int hour = clock::localNow().time().hour();
    return hour < 7 || hour >= 19;
}

void AppThemeController::setDark(bool dark) {
    if (dark == dark_) return;
    const bool wasDark = isDark();
    dark_ = dark;
    emit darkChanged();
    announceDarkMode(wasDark);
    emit changed();
    persist(kModeKey, modeName(dark), QStringLiteral("AppThemeController.setDark"));
}

void AppThemeController::setAutoByTime(bool on) {
    if (on == autoByTime_) return;
    const bool wasDark = isDark();
    autoByTime_ = on;
    emit autoByTimeChanged();
    announceDarkMode(wasDark);
    emit changed();
    persist(kAutoKey, on, QStringLiteral("AppThemeController.setAutoByTime"));
}

namespace {
// Fails when the store refused the colour (already logged).
Task<void> storeAccent(qint64 argb) {
    if (co_await persistNow(kAccentKey, argb, QStringLiteral("AppThemeController.setAccentColor"))) co_return;
    throw std::runtime_error("The accent colour could not be stored");
}
}  // namespace

Task<void> AppThemeController::setAccentColor(const QColor& color) {
    const quint32 argb = color.rgba();
    if (argb == accentArgb_) return Task<void>::ready();
    accentArgb_ = argb;
    emit accentColorChanged();
    emit changed();
    Task<void> write = storeAccent(qint64(argb));
    (void)settled(write);
    return write;
}

void AppThemeController::toggleDark() {
    // The automatic switch goes off first, then the opposite of the theme in
    // effect is stored: one tap always changes what the user sees, also when
    // the clock had chosen the look.
    const bool wasAuto = autoByTime_;
    const bool wasDark = isDark();
    const bool dark = !wasDark;
    // The clock may already have shown the opposite of the stored flag.
    const bool flagChanges = dark != dark_;
    autoByTime_ = false;
    dark_ = dark;
    if (wasAuto) emit autoByTimeChanged();
    if (flagChanges) emit darkChanged();
    announceDarkMode(wasDark);
    emit changed();
    // Both keys or neither: a half-stored toggle would come back as another
    // theme.
    launch([wasAuto, flagChanges, dark]() -> Task<void> {
        try {
            auto store = co_await PreferencesStore::instance();
            auto writeBoth = [store, wasAuto, flagChanges, dark]() -> Task<void> {
                if (wasAuto) co_await store->setBool(kAutoKey, false);
                if (flagChanges) co_await store->setString(kModeKey, modeName(dark));
            };
            Task<void> batch = store->runInBatch(writeBoth);
            co_await batch;
        } catch (...) {
            settings_detail::logFailure(std::current_exception(), QStringLiteral("AppThemeController.toggleDark"));
        }
    });
}

void AppThemeController::refreshAutoTheme() {
    if (!autoByTime_) return;
    // The clock may have moved the effective theme on.
    emit darkModeChanged();
    emit changed();
}

bool isAppDarkTheme() { return AppThemeController::instance().isDark(); }

}  // namespace quorvinel

#include "moc_app_theme_controller.cpp"
