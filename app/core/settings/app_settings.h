#pragma once

#include "core/async/task.h"
#include "core/service_reset.h"
#include "core/settings/app_settings_fields.h"
#include "core/settings/app_theme_controller.h"
#include "core/settings/app_ui_mode.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace quorvinel {

class PreferencesStore;

// The ids of "home_extra_category_tabs_v1": pieces between commas, trimmed,
// read as integers; pieces that do not parse, ids below 1 and repeats are
// skipped; at most 5 ids, in the order of the text.
QList<int> parseExtraCategoryTabs(const QString& text);

// The user's options of the whole application. Defaults until load() has run
// once at start-up; afterwards every setter normalises its value, ignores one
// that is not allowed or not different, notifies and then stores the key.
// Every option has its own NOTIFY signal, so a binding re-evaluates only for
// its own option; `changed` follows after the load and after every change.
//
// A key holding a value of another type gives that one option its default
// (logged once); only a store that cannot be opened fails the load.
class AppSettings : public QObject {
    Q_OBJECT

// One property, getter, setter and NOTIFY signal per row of the table.
#define QUORVINEL_SETTINGS_TEXT(name, Name, key, fallback, allowed)            \
    Q_PROPERTY(QString name READ name WRITE set##Name NOTIFY name##Changed)    \
public:                                                                        \
    QString name() const { return state_.name; }                               \
    Task<void> set##Name(const QString& value) { return setChoice(&State::name, value); } \
    Q_SIGNAL void name##Changed();
#define QUORVINEL_SETTINGS_FLAG(name, Name, key, fallback)                     \
    Q_PROPERTY(bool name READ name WRITE set##Name NOTIFY name##Changed)       \
public:                                                                        \
    bool name() const { return state_.name; }                                  \
    Task<void> set##Name(bool value) { return setFlag(&State::name, value); } \
    Q_SIGNAL void name##Changed();
#define QUORVINEL_SETTINGS_SCALE(name, Name, key)                              \
    Q_PROPERTY(double name READ name WRITE set##Name NOTIFY name##Changed)     \
public:                                                                        \
    double name() const { return state_.name; }                                \
    Task<void> set##Name(double value) { return setScale(&State::name, value); } \
    Q_SIGNAL void name##Changed();

    QUORVINEL_APP_SETTINGS(QUORVINEL_SETTINGS_TEXT, QUORVINEL_SETTINGS_FLAG, QUORVINEL_SETTINGS_SCALE,
                           QUORVINEL_SETTINGS_TEXT)

    Q_PROPERTY(bool loaded READ loaded NOTIFY loadedChanged)
    Q_PROPERTY(quorvinel::ui::AppUiMode uiMode READ uiMode WRITE setUiMode NOTIFY uiModeChanged)
    Q_PROPERTY(QVariant buildUiMode READ buildUiModeValue NOTIFY buildUiModeChanged)
    Q_PROPERTY(QList<int> homeExtraCategoryTabs READ homeExtraCategoryTabs WRITE setHomeExtraCategoryTabs
                   NOTIFY homeExtraCategoryTabsChanged)

public:
    // What the build fixes: its UI-mode code and its build number.
    struct BuildInfo {
        QString uiModeCode = QStringLiteral("desktop");
        std::function<QString()> buildNumber;  // null, throwing or empty: no number
    };

    static AppSettings& instance();
    // The build information the start-up hands over (the build number is
    // only known to the app); takes effect at the next load. Tests set it
    // after resetServicesForTesting(), which restores the default.
    void setBuildInfo(BuildInfo build) { build_ = std::move(build); }

    static constexpr double kMinScale = 0.5;
    static constexpr double kMaxScale = 3.0;
    static constexpr int kHiddenCategoryTab = 338;

    // Reads every option once per process; later calls complete at once.
    Task<void> load();

    bool loaded() const { return state_.loaded; }

    AppUiMode uiMode() const { return state_.uiMode; }
    void setUiMode(AppUiMode mode);
    // The mode fixed by the build or pinned by an earlier install.
    std::optional<AppUiMode> buildUiMode() const { return state_.buildUiMode; }
    QVariant buildUiModeValue() const;  // for QML: null when none

    QList<int> homeExtraCategoryTabs() const { return state_.homeExtraCategoryTabs; }
    // Ids below 1, 338 and repeats are skipped; the first 5 others stay, in
    // their order.
    void setHomeExtraCategoryTabs(const QList<int>& ids);
    // Empties the extra tabs and removes their key. Were no section left,
    // Главная comes back on, so the home screen always has a tab.
    void clearExtraCategoryTabs();
    static constexpr int kMaxExtraCategoryTabs = 5;

    // The six home section switches that are on plus the extra tabs. A
    // section switch never turns off while this is 1 or less.
    Q_INVOKABLE int visibleHomeSectionCount() const;

    // Completes when every option changed so far has been written (the store
    // writes in order); never fails.
    Task<void> whenStored() const { return lastWrite_; }
    // Both scales back to 1.0 at once; nothing is written when they are.
    Task<void> resetScales();

    // The players whose full-screen system UI is active; in memory only, the
    // load empties it.
    const QSet<QString>& activeFullscreenFlags() const { return activeFullscreenFlags_; }
    Task<void> setTvPlayerFullscreenActive(bool active);
    // Lets the platform redo its system UI after the flags changed; nothing
    // to redo on the desktop.
    static Task<void> applySystemUiState() { return Task<void>::ready(); }

signals:
    // After the load and after every change, following the option's own
    // signal.
    void changed();
    void loadedChanged();
    void uiModeChanged();
    void buildUiModeChanged();
    void homeExtraCategoryTabsChanged();
    // A changed option could not be stored (already logged); the value
    // stays in effect until the app ends.
    void storeFailed(const QString& key);

private:
#define QUORVINEL_SETTINGS_STATE_TEXT(name, Name, key, fallback, allowed) QString name = QStringLiteral(fallback);
#define QUORVINEL_SETTINGS_STATE_FLAG(name, Name, key, fallback) bool name = fallback;
#define QUORVINEL_SETTINGS_STATE_SCALE(name, Name, key) double name = 1.0;
    // Every value the object holds, so that a reset can return to the
    // defaults in place (QML and listeners keep the same object).
    struct State {
        bool loaded = false;
        QUORVINEL_APP_SETTINGS(QUORVINEL_SETTINGS_STATE_TEXT, QUORVINEL_SETTINGS_STATE_FLAG,
                               QUORVINEL_SETTINGS_STATE_SCALE, QUORVINEL_SETTINGS_STATE_TEXT)
        AppUiMode uiMode = AppUiMode::Auto;
        std::optional<AppUiMode> buildUiMode;
        QList<int> homeExtraCategoryTabs;
    };
#undef QUORVINEL_SETTINGS_STATE_TEXT
#undef QUORVINEL_SETTINGS_STATE_FLAG
#undef QUORVINEL_SETTINGS_STATE_SCALE

    using Signal = void (AppSettings::*)();
    struct ChoiceField {
        QString State::*member;
        const char* key;
        const char* fallback;
        QStringList allowed;
        Signal notify;
    };
    struct FlagField {
        bool State::*member;
        const char* key;
        bool fallback;
        Signal notify;
    };
    struct ScaleField {
        double State::*member;
        const char* key;
        Signal notify;
    };
    static const std::vector<ChoiceField>& choiceFields();
    static const std::vector<ChoiceField>& layoutFields();
    static const std::vector<FlagField>& flagFields();
    static const std::vector<ScaleField>& scaleFields();

    explicit AppSettings(BuildInfo build);
    // Back to the defaults and the default build, unloaded; every option
    // that changes announces it. Runs through resetServicesForTesting().
    void resetToDefaults();
    static const ServiceReset testReset_;
    Task<void> runLoad();
    Task<void> applyUiMode(std::shared_ptr<PreferencesStore> store);
    // Each completes when its write has finished (at once when nothing
    // changed) and fails when the store refused it.
    Task<void> setChoice(QString State::*member, const QString& value);
    Task<void> setFlag(bool State::*member, bool value);
    Task<void> setScale(double State::*member, double value);
    // Emits the signal of every option that differs from `before`, then changed().
    void announceChanges(const State& before);

    BuildInfo build_;
    Task<void> loading_;
    Task<void> lastWrite_ = Task<void>::ready();
    quint64 generation_ = 0;  // a load of an earlier generation was reset away
    State state_;
    QSet<QString> activeFullscreenFlags_;
};

#undef QUORVINEL_SETTINGS_TEXT
#undef QUORVINEL_SETTINGS_FLAG
#undef QUORVINEL_SETTINGS_SCALE

}  // namespace quorvinel
