#include "shell/title/anime_stats_screen_state.h"

#include "core/api/api_failure_texts.h"
#include "core/catalog/anime_lookup.h"
#include "core/prefs/preferences_store.h"
#include "core/session/user_session.h"
#include "core/texts/translate.h"
#include "core/ui/app_toast.h"
#include "shell/title/blocking_progress.h"
#include "shell/title/title_opener.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>

#include <cmath>

namespace quorvinel {
namespace {

AnimeStatsServices realStatsServices() {
    AnimeStatsServices s;
    s.fetchStats = [](qint64 postId) { return fetchAnimeStats(postId); };
    s.fetchAnime = [](qint64 id) { return fetchAnimeById(id); };
    s.showToast = [](QQuickItem* owner, QString text) {
        AppToastData data;
        data.message = text;
        if (owner) showAppToast(owner, data);
    };
    s.showProgress = [](QQuickItem* owner) { return showBlockingProgress(owner); };
    s.openTitle = [](QQuickItem*, AnimeDetails title) {
        TitleRouteArgs args;
        args.anime = std::move(title);
        // On the app's navigator, over the page that holds the tab.
        launch([args] { return pushAnimeTitleRoute(args, nullptr); });
    };
    s.readBool = [](QString key) -> Task<std::optional<bool>> {
        const std::shared_ptr<PreferencesStore> store = co_await PreferencesStore::instance();
        co_return store->getBool(key);
    };
    s.storeBool = [](QString key, bool value) -> Task<bool> {
        const std::shared_ptr<PreferencesStore> store = co_await PreferencesStore::instance();
        co_return co_await store->setBool(key, value);
    };
    return s;
}

QString compactPart(double value, const char* suffix) {
    const QString number = value < 10 ? QString::number(value, 'f', 1) : QString::number(std::llround(value));
    return number + QLatin1String(suffix);
}

QVariant optionalDate(const std::optional<QDateTime>& date) { return date ? QVariant(*date) : QVariant(); }

QVariantMap commentValue(const AnimeStatsComment& c) {
    return {{QStringLiteral("author"), c.author},       {QStringLiteral("text"), c.text},
            {QStringLiteral("avatarUrl"), c.avatarUrl.value_or(QString())},
            {QStringLiteral("rating"), double(c.rating)}, {QStringLiteral("likes"), double(c.likes)},
            {QStringLiteral("dislikes"), double(c.dislikes)}, {QStringLiteral("date"), optionalDate(c.date)},
            {QStringLiteral("dateText"), formatCommentDate(c.date)}};
}

}  // namespace

QString statsCompactCount(qint64 count) {
    if (count >= 1'000'000) return compactPart(double(count) / 1'000'000, "M");
    if (count >= 1'000) return compactPart(double(count) / 1'000, "K");
    return QString::number(count);
}

QString formatStatsPercent(qint64 part, qint64 total) {
    if (total <= 0) return QStringLiteral("0%");
    return QString::number(double(part) * 100 / double(total), 'f', 1).replace(u'.', u',') + u'%';
}

QString formatCommentDate(const std::optional<QDateTime>& date) {
    if (!date || !date->isValid()) return QString();
    return date->toLocalTime().toString(QStringLiteral("dd.MM.yyyy"));
}

QList<double> statsMetricSeries(const AnimeStats& stats, const QString& key, qint64 value) {
    const QList<qint64> trend = stats.trends.value(key);
    if (trend.isEmpty()) return QList<double>(12, double(std::max<qint64>(value, 0)));
    if (trend.size() == 1) return QList<double>(12, double(std::max<qint64>(trend[0], 0)));
    QList<double> out;
    for (qint64 n : trend) out << double(std::max<qint64>(n, 0));
    return out;
}

AnimeStatsServices& AnimeStatsServices::instance() {
    static AnimeStatsServices services = realStatsServices();
    return services;
}

void AnimeStatsServices::resetForTesting() { instance() = realStatsServices(); }

AnimeStatsScreenState::AnimeStatsScreenState(QObject* parent) : QObject(parent) {}

AnimeStatsScreenState::~AnimeStatsScreenState() {
    liveTimer_.stop();
    QObject::disconnect(accountConnection_);
}

void AnimeStatsScreenState::setPostIdNumber(double postId) {
    setPostId(std::isfinite(postId) ? qint64(postId) : 0);
}

void AnimeStatsScreenState::setPostId(qint64 postId) {
    if (postId == postId_) return;
    postId_ = postId;
    if (!started_) {
        emit changed();
        return;
    }
    // Another title: its own statistics, from nothing.
    stats_.reset();
    errorText_.reset();
    startLiveRefresh();
    launchLoad(false);
}

void AnimeStatsScreenState::start() {
    if (started_) return;
    started_ = true;
    AnimeStatsServices& services = AnimeStatsServices::instance();
    accountConnection_ = connect(&UserSession::instance(), &UserSession::revisionChanged, this, [this] {
        startLiveRefresh();
        launchLoad(false);
    });
    QPointer<AnimeStatsScreenState> self(this);
    launch([self, read = services.readBool]() -> Task<void> {
        std::optional<bool> stored;
        try {
            stored = co_await read(kRailKey);
        } catch (...) {
            co_return;  // the rail keeps its state
        }
        if (!self || !stored || *stored == self->railExpanded_) co_return;
        self->railExpanded_ = *stored;
        emit self->changed();
    });
    startLiveRefresh();
    launchLoad(false);  // sets the loading flag before the first frame
}

void AnimeStatsScreenState::startLiveRefresh() {
    if (liveTimer_.isActive()) return;
    QPointer<AnimeStatsScreenState> self(this);
    // A tick does not wait for a load still under way.
    liveTimer_.start(kLiveInterval, [self] {
        if (self) self->launchLoad(true);
    });
}

void AnimeStatsScreenState::launchLoad(bool silent) {
    QPointer<AnimeStatsScreenState> self(this);
    launch([self, silent]() -> Task<void> {
        if (self) co_await self->loadStats(silent);
    });
}

Task<void> AnimeStatsScreenState::loadStats(bool silent) {
    QPointer<AnimeStatsScreenState> self(this);
    ++generation_;
    const qint64 postId = postId_;
    if (!silent) {
        loading_ = true;
        errorText_.reset();
        emit changed();
    }
    std::optional<AnimeStats> result;
    std::exception_ptr failure;
    try {
        result = co_await AnimeStatsServices::instance().fetchStats(postId);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self) co_return;
    // Loads of one title apply as they end, the last to end wins; one for
    // a title the section has left is dropped.
    if (postId != postId_) co_return;
    if (result) {
        stats_ = std::move(result);
        loading_ = false;
        errorText_.reset();
        emit changed();
        co_return;
    }
    if (!silent || !stats_) {
        loading_ = false;
        errorText_ = apiErrorMessage(failure, QStringLiteral("загрузить статистику"));
        emit changed();
    }
}

void AnimeStatsScreenState::setWatchingRailExpanded(bool expanded) {
    if (expanded != railExpanded_) {
        railExpanded_ = expanded;
        emit changed();
    }
    launch([expanded]() -> Task<void> {
        try {
            co_await AnimeStatsServices::instance().storeBool(kRailKey, expanded);
        } catch (...) {
            // The rail keeps its state for this run.
        }
    });
}

void AnimeStatsScreenState::openTopTitleAt(int index) {
    if (!stats_ || index < 0 || index >= stats_->watchingTop.size()) return;
    QPointer<AnimeStatsScreenState> self(this);
    launch([self, entry = stats_->watchingTop[index]]() -> Task<void> {
        if (self) co_await self->openTopTitle(entry);
    });
}

Task<void> AnimeStatsScreenState::openTopTitle(WatchingNowEntry entry) {
    QPointer<AnimeStatsScreenState> self(this);
    AnimeStatsServices& services = AnimeStatsServices::instance();
    if (entry.postId <= 0) co_return;
    if (entry.postId == postId_) {
        services.showToast(view_, translateText(QStringLiteral("Вы уже на странице этого тайтла.")));
        co_return;
    }
    std::optional<AnimeDetails> record;
    if (entry.anime && entry.anime->id() >= 1 && !entry.anime->fullStory().trimmed().isEmpty()) {
        record = entry.anime;
    } else {
        const std::function<void()> closeProgress = services.showProgress(view_);
        std::exception_ptr failure;
        try {
            record = co_await services.fetchAnime(entry.postId);
        } catch (...) {
            failure = std::current_exception();
        }
        if (closeProgress) closeProgress();
        if (!self) co_return;
        if (!record) {
            services.showToast(view_, failure ? translateText(QStringLiteral("Не удалось открыть тайтл: ")) +
                                                    cleanErrorText(failure)
                                              : translateText(QStringLiteral("Не удалось открыть тайтл из топа онлайн.")));
            co_return;
        }
    }
    services.openTitle(view_, *record);
}

QVariantMap AnimeStatsScreenState::statsValue() const {
    if (!stats_) return {};
    const AnimeStats& s = *stats_;
    QVariantList lists;
    for (const ListStatusCount& row : s.listEntries) {
        lists << QVariantMap{{QStringLiteral("listType"), double(row.listType)},
                             {QStringLiteral("label"), row.label},
                             {QStringLiteral("count"), double(row.count)}};
    }
    QVariantList top;
    for (const WatchingNowEntry& entry : s.watchingTop) {
        top << QVariantMap{{QStringLiteral("postId"), double(entry.postId)},
                           {QStringLiteral("watchers"), double(entry.watchers)},
                           {QStringLiteral("title"), entry.title},
                           {QStringLiteral("poster"), entry.anime ? entry.anime->poster().value_or(QString()) : QString()}};
    }
    QVariantList best;
    for (const AnimeStatsComment& c : s.bestComments) best << commentValue(c);
    QVariantList worst;
    for (const AnimeStatsComment& c : s.worstComments) worst << commentValue(c);
    return {{QStringLiteral("views"), double(s.views)},
            {QStringLiteral("comments"), double(s.comments)},
            {QStringLiteral("totalInLists"), double(s.totalInLists)},
            {QStringLiteral("favorites"), double(s.favorites)},
            {QStringLiteral("currentWatchers"), double(s.currentWatchers)},
            {QStringLiteral("listEntries"), lists},
            {QStringLiteral("watchingTop"), top},
            {QStringLiteral("bestComments"), best},
            {QStringLiteral("worstComments"), worst}};
}

QVariantList AnimeStatsScreenState::metricSeries(const QString& key, double value) const {
    QVariantList out;
    if (!stats_) return out;
    for (double v : statsMetricSeries(*stats_, key, std::isfinite(value) ? qint64(value) : 0)) out << v;
    return out;
}

}  // namespace quorvinel

#include "moc_anime_stats_screen_state.cpp"
