#pragma once

#include "core/async/task.h"
#include "core/service_reset.h"

#include <QColor>
#include <QObject>

namespace quorvinel {

// The user's appearance choice: light or dark, an automatic switch by the time
// of day (dark from 19:00 to 06:59), and an accent colour. Light until load()
// has run; with nothing stored, loading gives dark. `changed` is emitted after
// the load and every change, after the signal of the property that changed;
// setters notify first and then store. The time of day comes from the app's
// clock (core/async/clock.h).
class AppThemeController : public QObject {
    Q_OBJECT
    // The effective theme; with autoByTime on it follows the clock, and is
    // re-announced only through refreshAutoTheme().
    Q_PROPERTY(bool darkMode READ isDark NOTIFY darkModeChanged)
    Q_PROPERTY(bool dark READ storedDark WRITE setDark NOTIFY darkChanged)
    Q_PROPERTY(bool autoByTime READ autoByTime WRITE setAutoByTime NOTIFY autoByTimeChanged)
    Q_PROPERTY(QColor accentColor READ accentColor WRITE setAccentColor NOTIFY accentColorChanged)

public:
    static constexpr quint32 kDefaultAccentArgb = 0xFF4699DF;

    static AppThemeController& instance();

    // Reads "app_theme_mode", "app_theme_auto_by_time" and
    // "app_theme_accent_color", then notifies once.
    Task<void> load();

    bool isDark() const;
    bool storedDark() const { return dark_; }
    bool autoByTime() const { return autoByTime_; }
    QColor accentColor() const { return QColor::fromRgba(accentArgb_); }
    quint32 accentArgb() const { return accentArgb_; }

    void setDark(bool dark);
    void setAutoByTime(bool on);
    // Completes when the colour is stored (at once when unchanged); fails
    // when the store refused it, after the change was already announced.
    Task<void> setAccentColor(const QColor& color);
    // Turns the automatic switch off, then flips the stored dark flag.
    Q_INVOKABLE void toggleDark();
    // Notifies when autoByTime is on, so the clock is read again.
    Q_INVOKABLE void refreshAutoTheme();

signals:
    void changed();
    // Right before darkModeChanged, while the views still show the old
    // theme (the root view keeps a picture of it to fade out).
    void darkModeChanging();
    void darkModeChanged();
    void darkChanged();
    void autoByTimeChanged();
    void accentColorChanged();

private:
    AppThemeController() = default;
    // Back to the state before loading, in place, announcing what changes.
    // Runs through resetServicesForTesting().
    void resetToDefaults();
    static const ServiceReset testReset_;
    // The effective theme as `wasDark` was before a change: announces it when
    // it differs.
    void announceDarkMode(bool wasDark);

    quint64 generation_ = 0;  // a load of an earlier generation was reset away
    bool dark_ = false;
    bool autoByTime_ = false;
    quint32 accentArgb_ = kDefaultAccentArgb;
};

// The effective theme of the process controller.
bool isAppDarkTheme();

}  // namespace quorvinel
