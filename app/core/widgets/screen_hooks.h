#pragma once

// Small state hooks of screens of other areas, kept here so each screen
// calls one tested rule: the watch-room creation sheet's first player
// choice, the synopsis block's expansion, the photo viewer's disposal order,
// the wheel scene's foreground flag, the leaderboard's decoration refresh
// and the recommendation sheet's paging.

#include "core/async/task.h"
#include "core/enums/app_enums.h"
#include "core/titles/anime_details.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

namespace quorvinel {

// Voice when no episode has a link and the title has a voice-over link.
WatchRoomPlayerType initialWatchRoomPlayerType(const AnimeDetails& title);

// Whether an expanded synopsis stays expanded when the block shows `next`
// in place of `previous`: same title and same description.
bool synopsisStaysExpanded(const AnimeDetails& previous, const AnimeDetails& next);
// "Читать далее" collapsed, "Свернуть" expanded (untranslated).
QString synopsisToggleLabel(bool expanded);
// Collapsed: 4 lines; expanded: 0, no limit.
int synopsisMaxLines(bool expanded);

// The photo viewer's controllers, disposed page first, then every zoom.
struct PhotoViewerControllers {
    std::function<void()> disposePage;
    QList<std::function<void()>> disposeZooms;
    void dispose();
};

// The wheel scene's foreground flag: true at creation, then whether the
// last lifecycle change was to resumed.
class ForegroundFlag {
public:
    bool value() const { return value_; }
    // True when the flag changed (the scene rebuilds and re-applies its
    // throttled push and looping animations).
    bool onLifecycleChanged(bool resumed);

private:
    bool value_ = true;
};

// The leaderboard's start: the decoration catalogue refreshed without
// force, then `rebuild` while `screen` still lives.
Task<void> refreshDecorationsThenRebuild(QPointer<QObject> screen, std::function<void()> rebuild);

// The recommendation sheet's list of the user's own titles, paged.
class RecommendAnimeSheetPaging : public QObject {
    Q_OBJECT

public:
    static constexpr int kPageSize = 30;
    static constexpr double kNearEnd = 280;

    struct PageRequest {
        QString filter;
        QString search;  // trimmed
        int start = 0;
        int limit = kPageSize;
        bool operator==(const PageRequest&) const = default;
    };
    using PageLoader = std::function<Task<QList<AnimeDetails>>(PageRequest)>;

    explicit RecommendAnimeSheetPaging(PageLoader loader, QObject* parent = nullptr);

    // Titles with an id of 1 or more and a non-empty title, one per id: at
    // the place of its first occurrence, with its last record.
    static QList<AnimeDetails> mergeTitles(const QList<AnimeDetails>& titles);

    Task<void> loadFirstPage(QString filter, QString search);
    Task<void> loadNextPage();
    // The list's scroll listener: asks for the next page when less than
    // 280 remain to the end of the scroll extent.
    void onListScrolled(bool attached, double offset, double maxExtent);

    bool loading() const { return loading_; }
    bool loadingMore() const { return loadingMore_; }
    bool hasMore() const { return hasMore_; }
    int received() const { return received_; }
    const QList<AnimeDetails>& titles() const { return titles_; }
    const QString& error() const { return error_; }

signals:
    void changed();

private:
    PageLoader loader_;
    QString filter_;
    QString search_;
    bool loading_ = false;
    bool loadingMore_ = false;
    bool hasMore_ = true;
    int received_ = 0;
    quint64 generation_ = 0;
    QList<AnimeDetails> titles_;
    QString error_;
};

}  // namespace quorvinel
