#pragma once

// What the news list, the article page and the by-id screen reach outside
// themselves; tests replace each one.

#include "core/async/task.h"
#include "core/json.h"
#include "core/titles/anime_details.h"
#include "social/news/site_news_article.h"

#include <QPointer>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

class QQuickItem;

namespace quorvinel {

struct SiteNewsServices {
    std::function<Task<Json>(Json request)> requestRest;
    // A 4 s text toast over `context`'s window.
    std::function<void(QQuickItem* context, QString text)> showToast;
    // The outside-link opener with its warning.
    std::function<Task<void>(QPointer<QQuickItem> context, QString link)> openLink;
    // The app's own web page for `url`; false when no such page can open.
    std::function<bool(QQuickItem* context, QUrl url)> openInAppPage;
    // The desktop's browser; false when nothing opened.
    std::function<Task<bool>(QUrl url)> openInBrowser;
    std::function<Task<std::optional<AnimeDetails>>(qint64 id)> fetchAnimeById;
    // Pushes the article page on the app's navigator; completes when it closes.
    std::function<Task<void>(SiteNewsArticle article)> openArticlePage;

    static SiteNewsServices& instance();
    static QUrl articlePageUrl();
    static QUrl postByIdScreenUrl();
    static void resetForTesting();
};

// Fills the home screen's news slot and the notices' site-post screen (run
// at start-up).
void registerSiteNewsHooks();

}  // namespace quorvinel
