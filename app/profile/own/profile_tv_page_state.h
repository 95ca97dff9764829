#pragma once

// The signed-in user's profile on TV: one load at a time of the account,
// its achievements, its statistics and its pinned titles, shown together;
// the settings screen, the pinned titles and logout. The cards' own rules
// (counter values, tile sizes, meta lines) are here too, where tests reach
// them.

#include "core/async/task.h"
#include "core/profile/pinned_favorite_entry.h"
#include "core/titles/anime_details.h"
#include "core/users/profile_stats.h"
#include "core/users/user_account.h"
#include "core/users/user_achievements.h"

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

namespace quorvinel {

// What the page asks of the service and the app; unset members use the real ones.
struct ProfileTvPageServices {
    std::function<Task<UserAccount>(qint64 userId)> loadAccount;
    std::function<Task<UserAchievements>(qint64 userId)> loadAchievements;
    std::function<Task<ProfileStats>(qint64 userId)> loadStats;
    std::function<Task<QList<PinnedFavoriteEntry>>(qint64 userId)> loadPinned;
    std::function<Task<std::optional<AnimeDetails>>(qint64 postId)> fetchTitle;
    std::function<Task<void>()> refreshDecorCatalog;
    // Pushes "profileSettingsScreen"; completes when it closes.
    std::function<Task<void>(QQuickItem* view, qint64 userId)> openSettings;
    std::function<Task<void>(QQuickItem* view, AnimeDetails title)> openTitle;
    std::function<Task<void>()> logout;
    std::function<void(QQuickItem* view, QString text)> showToast;
};

// The four counters of the header card, in order: label and value.
struct ProfileTvCounter {
    QString label;
    QString value;
};
QList<ProfileTvCounter> profileTvCounters(const std::optional<ProfileStats>& stats, bool statsLoading);
// "compact" below 178 px, "medium" below 230, "large" from 230.
QString profileTvCounterTileSize(double width);
// The pinned row's meta line: label, "Эп. {n}", "из {total}" joined by " • ".
QString profileTvPinnedMeta(const PinnedFavoriteEntry& entry);
// The header's badge chips: the group chip, then the points chip above 0.
QStringList profileTvBadgeLabels(const QString& groupTitle, qint64 points);

// The cards' layout rules as QML reads them.
class ProfileTvRules : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;
    // The two action cards side by side from 760 px.
    Q_INVOKABLE static bool actionsSideBySide(double width) { return width >= 760; }
    Q_INVOKABLE static bool actionCardCompact(double screenWidth) { return screenWidth <= 1280; }
    Q_INVOKABLE static QString counterTileSize(double width) { return profileTvCounterTileSize(width); }
    // Where a focused card's top goes: 0.14 of the viewport, within the content.
    Q_INVOKABLE static double scrollTargetFor(double cardY, double viewportHeight, double contentHeight);
};

class ProfileTvPageState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickItem* view READ view WRITE setView NOTIFY viewChanged)
    Q_PROPERTY(bool signedIn READ signedIn NOTIFY changed)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(int buildGeneration READ buildGeneration NOTIFY changed)
    Q_PROPERTY(QVariant account READ qmlAccount NOTIFY changed)
    Q_PROPERTY(QString accountName READ accountName NOTIFY changed)
    Q_PROPERTY(QString aboutText READ aboutText NOTIFY changed)
    Q_PROPERTY(bool headerSoundMuted READ headerSoundMuted NOTIFY changed)
    Q_PROPERTY(QString headerPath READ headerPath NOTIFY changed)
    Q_PROPERTY(QString framePath READ framePath NOTIFY changed)
    Q_PROPERTY(QString avatarDecorPath READ avatarDecorPath NOTIFY changed)
    Q_PROPERTY(QString avatarUrl READ avatarUrl NOTIFY changed)
    Q_PROPERTY(int points READ qmlPoints NOTIFY changed)
    Q_PROPERTY(QStringList badgeLabels READ badgeLabels NOTIFY changed)
    // [{label, value}] ×4.
    Q_PROPERTY(QVariantList counters READ qmlCounters NOTIFY changed)
    // [{name, imageUrl}] of the obtained achievements.
    Q_PROPERTY(QVariantList achievementTiles READ qmlAchievementTiles NOTIFY changed)
    // [{postId, title, posterUrl, meta}].
    Q_PROPERTY(QVariantList pinnedRows READ qmlPinnedRows NOTIFY changed)

public:
    explicit ProfileTvPageState(QObject* parent = nullptr);
    ~ProfileTvPageState() override;

    void setServices(ProfileTvPageServices services) { services_ = std::move(services); }
    // What pages made from now on start with (views made by QML in tests).
    static void setInitialServicesForTesting(ProfileTvPageServices services);

    QQuickItem* view() const { return view_; }
    void setView(QQuickItem* view);
    bool signedIn() const;
    bool loading() const { return loading_; }
    int buildGeneration() const { return buildGeneration_; }
    QVariant qmlAccount() const;
    QString accountName() const;
    QString aboutText() const;
    bool headerSoundMuted() const;
    QString headerPath() const;
    QString framePath() const;
    QString avatarDecorPath() const;
    QString avatarUrl() const;
    qint64 points() const { return achievements_ ? achievements_->points : 0; }
    int qmlPoints() const { return int(points()); }
    QStringList badgeLabels() const;
    QVariantList qmlCounters() const;
    QVariantList qmlAchievementTiles() const;
    QVariantList qmlPinnedRows() const;

    const std::optional<UserAchievements>& achievements() const { return achievements_; }
    const std::optional<ProfileStats>& stats() const { return stats_; }
    const QList<PinnedFavoriteEntry>& pinned() const { return pinned_; }

    // The session listener, the decoration refresh, then the load after the
    // first frame; once.
    Q_INVOKABLE void start();
    Task<void> reload();
    Task<QList<PinnedFavoriteEntry>> refreshPinnedPosters(QList<PinnedFavoriteEntry> entries);
    Task<void> openPinnedTitle(PinnedFavoriteEntry entry);
    Task<void> openSettings();
    Task<void> logout();

    Q_INVOKABLE void requestReload();
    Q_INVOKABLE void requestPinned(int index);
    Q_INVOKABLE void requestSettings();
    Q_INVOKABLE void requestLogout();

signals:
    void viewChanged();
    void changed();

private:
    void rebuild();
    void toast(const QString& text);
    ProfileTvPageServices effective() const;

    ProfileTvPageServices services_;
    QPointer<QQuickItem> view_;
    bool started_ = false;
    bool loading_ = false;
    int buildGeneration_ = 0;
    std::optional<UserAchievements> achievements_;
    std::optional<ProfileStats> stats_;
    QList<PinnedFavoriteEntry> pinned_;
};

}  // namespace quorvinel
