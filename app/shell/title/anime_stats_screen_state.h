#pragma once

// The state of a title's statistics tab: the loads of the statistics (the
// first, manual ones, one on every account change and a silent one every
// 20 s), the watching rail's remembered state, opening a title of the live
// top, and the formatters and sparkline series of the cards. Loads may
// overlap (a live tick does not wait for one under way): each applies as it
// ends, the last to end wins, and one made for a title the section has left
// is dropped.

#include "core/async/clock.h"
#include "core/async/task.h"
#include "shell/title/anime_stats.h"

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqml.h>

#include <functional>

namespace quorvinel {

// 12345 → "12K", 1500 → "1.5K", 1000000 → "1.0M"; below 1000 as it is.
QString statsCompactCount(qint64 count);
// "33,3%" (one decimal, a comma); "0%" without a total.
QString formatStatsPercent(qint64 part, qint64 total);
// "05.03.2024" in local time; empty without a date.
QString formatCommentDate(const std::optional<QDateTime>& date);
// A metric tile's sparkline: the trend under `key` (negatives as 0), twelve
// copies of its one value, or twelve copies of `value` without a trend.
QList<double> statsMetricSeries(const AnimeStats& stats, const QString& key, qint64 value);

// What the tab asks of other services; tests replace single members.
struct AnimeStatsServices {
    std::function<Task<AnimeStats>(qint64 postId)> fetchStats;
    std::function<Task<std::optional<AnimeDetails>>(qint64 id)> fetchAnime;
    std::function<void(QQuickItem* owner, QString text)> showToast;  // 4 s, already translated
    // Shows the modal spinner; the answer closes that one dialog.
    std::function<std::function<void()>(QQuickItem* owner)> showProgress;
    std::function<void(QQuickItem* owner, AnimeDetails title)> openTitle;
    std::function<Task<std::optional<bool>>(QString key)> readBool;
    std::function<Task<bool>(QString key, bool value)> storeBool;

    static AnimeStatsServices& instance();
    static void resetForTesting();
};

class AnimeStatsScreenState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double postId READ postIdNumber WRITE setPostIdNumber NOTIFY changed)
    Q_PROPERTY(QQuickItem* view MEMBER view_ NOTIFY changed)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
    Q_PROPERTY(bool hasStats READ hasStats NOTIFY changed)
    // The statistics as the cards read them; empty without statistics.
    Q_PROPERTY(QVariantMap stats READ statsValue NOTIFY changed)
    Q_PROPERTY(bool watchingRailExpanded READ watchingRailExpanded WRITE setWatchingRailExpanded NOTIFY changed)

public:
    static constexpr std::chrono::seconds kLiveInterval{20};
    static inline const QString kRailKey = QStringLiteral("anime_stats_desktop_watching_rail_expanded_v1");

    explicit AnimeStatsScreenState(QObject* parent = nullptr);
    ~AnimeStatsScreenState() override;

    qint64 postId() const { return postId_; }
    void setPostId(qint64 postId);
    double postIdNumber() const { return double(postId_); }
    void setPostIdNumber(double postId);
    bool loading() const { return loading_; }
    QString errorText() const { return errorText_.value_or(QString()); }
    bool hasStats() const { return stats_.has_value(); }
    const std::optional<AnimeStats>& stats() const { return stats_; }
    QVariantMap statsValue() const;
    bool watchingRailExpanded() const { return railExpanded_; }
    void setWatchingRailExpanded(bool expanded);
    bool liveRefreshRunning() const { return liveTimer_.isActive(); }
    int loadGeneration() const { return generation_; }

    // The tab's start: the account watch, the rail setting, the live timer
    // and the first load; once.
    Q_INVOKABLE void start();
    Q_INVOKABLE void reload() { launchLoad(false); }
    Task<void> loadStats(bool silent = false);
    void startLiveRefresh();
    // The entry at `index` of the live top.
    Q_INVOKABLE void openTopTitleAt(int index);
    Task<void> openTopTitle(WatchingNowEntry entry);

    Q_INVOKABLE QString compactCount(double count) const { return statsCompactCount(qint64(count)); }
    Q_INVOKABLE QString percent(double part, double total) const { return formatStatsPercent(qint64(part), qint64(total)); }
    Q_INVOKABLE QVariantList metricSeries(const QString& key, double value) const;

signals:
    void changed();

private:
    void launchLoad(bool silent);

    qint64 postId_ = 0;
    QPointer<QQuickItem> view_;
    std::optional<AnimeStats> stats_;
    bool loading_ = false;
    std::optional<QString> errorText_;
    bool railExpanded_ = true;
    bool started_ = false;
    int generation_ = 0;
    PeriodicTimer liveTimer_;
    QMetaObject::Connection accountConnection_;
};

}  // namespace quorvinel
