#pragma once

// Opening a title through the home screen's route hook, awaited until it
// closes, then the opener's continue-watching reload; and opening a recently
// viewed entry on its episode and position. The home screen holds a
// ContinueWatchingOpener and hands it its hooks.

#include "core/async/task.h"
#include "core/recent/recently_viewed_entry.h"
#include "core/titles/anime_details.h"
#include "core/titles/title_route_args.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <optional>

namespace quorvinel {

struct OpenTitleOptions {
    bool recordSearch = false;
    int initialTab = 0;
    std::optional<int> episodeIndex;
    std::optional<qint64> startPositionSeconds;
    bool startWatching = false;
    bool playDownloaded = false;
    bool fromTitleCache = false;
    bool offlineMode = false;
};

// What the opening screen lends the opener.
struct TitleOpenerHooks {
    std::function<bool()> isShown;
    std::function<Task<void>()> rememberCurrentSearch;  // before a search result opens
    std::function<Task<void>()> loadContinueWatching;   // after the route closed
    std::function<std::optional<AnimeDetails>(qint64 id)> loadedItem;  // a loaded catalog card's record
    std::function<void()> repaint;                      // the markers changed
    std::function<void(QString text)> showToast;        // 4 s, already translated
    // The toast of an unexpected failure while opening a recent entry; empty:
    // the failure's own text, as apiErrorMessage words it.
    QString openFailedText;
    // Defaults: the home screen's title route hook, fetchAnimeById.
    std::function<Task<void>(TitleRouteArgs)> pushRoute;
    std::function<Task<std::optional<AnimeDetails>>(qint64 id)> fetchAnime;
};

class ContinueWatchingOpener : public QObject {
    Q_OBJECT
public:
    explicit ContinueWatchingOpener(TitleOpenerHooks hooks, QObject* parent = nullptr);

    Task<void> openTitle(AnimeDetails title, OpenTitleOptions options = {});
    // A second call for the same title while one runs is ignored.
    Task<void> openContinueWatchingEntry(RecentlyViewedEntry entry);

    std::optional<qint64> openingRecentId() const { return openingRecentId_; }

    static inline const QString kCacheOpenFailedText =
        QStringLiteral("Не удалось открыть тайтл из кеша. Откройте его заново, чтобы сохранить серии локально.");

private:
    bool shown() const { return !hooks_.isShown || hooks_.isShown(); }
    void repaint() const {
        if (hooks_.repaint) hooks_.repaint();
    }

    TitleOpenerHooks hooks_;
    std::optional<qint64> openingRecentId_;
};

}  // namespace quorvinel
