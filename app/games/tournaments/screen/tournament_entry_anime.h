#pragma once

// Opening the title page behind a tournament entry by its post id, with the
// notices the tournament views show when that is not possible.

#include "core/async/task.h"
#include "core/titles/anime_details.h"
#include "core/titles/title_route_args.h"

#include <QObject>
#include <QQuickItem>
#include <QString>
#include <QtQml/qqml.h>

#include <functional>
#include <optional>



namespace quorvinel {

// What the opener reaches; tests put their own in.
struct TournamentEntryAnimeServices {
    std::function<Task<std::optional<AnimeDetails>>(qint64 postId)> fetchAnime;
    // Pushes the title page on `navigator`; completes when it closes.
    std::function<Task<void>(TitleRouteArgs args, QQuickItem* navigator)> pushRoute;
    std::function<void(QQuickItem* context, QString text)> showNotice;
    // The navigator the context's page lives on, and its top page.
    std::function<QQuickItem*(QQuickItem* context)> navigatorOf;
    std::function<QQuickItem*(QQuickItem* navigator)> topPageOf;

    static TournamentEntryAnimeServices& instance();
    static void resetForTesting();
};

// Post id ≤ 0: a notice only. Otherwise the title is fetched; nothing more
// happens when the asking view, its navigator or its top page has changed
// by then; else a notice for a missing title or a failure, or the page.
Task<void> openTournamentEntryAnime(QQuickItem* context, qint64 sourcePostId, QString title);

// The QML road: TournamentEntryAnime.open(item, postId, title).
class TournamentEntryAnime : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;
    Q_INVOKABLE void open(QQuickItem* context, qint64 sourcePostId, const QString& title);
};

}  // namespace quorvinel
