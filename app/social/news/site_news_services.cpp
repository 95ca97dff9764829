#include "social/news/site_news_services.h"

#include "core/apiclient/api_client.h"
#include "core/catalog/anime_lookup.h"
#include "core/external_url_launcher.h"
#include "core/posts/external_link_opener.h"
#include "core/ui/app_toast.h"
#include "shell/title/title_opener.h"
#include "social/news/site_news_page_state.h"

namespace quorvinel {
namespace {

SiteNewsServices realNewsServices() {
    SiteNewsServices s;
    s.requestRest = [](Json request) { return ApiClient::requestRest(std::move(request)); };
    s.showToast = [](QQuickItem* context, QString text) { showTextToast(QPointer<QQuickItem>(context), text); };
    s.openLink = [](QPointer<QQuickItem> context, QString link) { return quorvinel::openExternalLink(context, link); };
    s.openInAppPage = [](QQuickItem* context, QUrl url) { return openInAppWebPage(context, url); };
    s.openInBrowser = [](QUrl url) { return openExternalUrl(url); };
    s.fetchAnimeById = [](qint64 id) { return quorvinel::fetchAnimeById(id); };
    s.openArticlePage = [](SiteNewsArticle article) {
        return pushPageUntilClosed(SiteNewsServices::articlePageUrl(),
                                   {{QStringLiteral("article"), QVariant::fromValue(article)}});
    };
    return s;
}

}  // namespace

QUrl SiteNewsServices::articlePageUrl() { return QUrl(QStringLiteral("qrc:/Quorvinel/Social/News/SiteNewsPage.qml")); }

QUrl SiteNewsServices::postByIdScreenUrl() {
    return QUrl(QStringLiteral("qrc:/Quorvinel/Social/News/SitePostByIdScreen.qml"));
}

SiteNewsServices& SiteNewsServices::instance() {
    static SiteNewsServices s = realNewsServices();
    return s;
}

void SiteNewsServices::resetForTesting() { instance() = realNewsServices(); }

}  // namespace quorvinel
