#include "social/news/site_news_page_state.h"

#include "core/apiclient/transient_request.h"
#include "core/posts/post_date_labels.h"
#include "core/texts/translate.h"
#include "core/ui/desktop_navigation_controller.h"
#include "social/news/site_news_services.h"
#include "social/news/site_news_values.h"

#include <QLoggingCategory>
#include <QTextBlock>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QUrl>

namespace quorvinel {
namespace {

Q_LOGGING_CATEGORY(lcNewsPage, "quorvinel.social.news")

QVariantList sectionRows(const SiteNewsArticle& a) {
    QVariantList rows;
    for (const SiteNewsSection& s : a.sections)
        rows << QVariantMap{{QStringLiteral("title"), translateText(s.title)}, {QStringLiteral("text"), s.text}};
    return rows;
}

QVariantList linkRows(const SiteNewsArticle& a, qsizetype limit) {
    QVariantList rows;
    for (const SiteNewsLink& l : a.links) {
        if (rows.size() >= limit) break;
        rows << QVariantMap{{QStringLiteral("label"), translateText(l.label)}, {QStringLiteral("url"), l.url}};
    }
    return rows;
}

}  // namespace

Json siteNewsByIdRequest(qint64 id) {
    Json map = Json::object();
    map["method"] = "getPostList";
    map["category"] = "7";
    map["start"] = 0;
    map["limit"] = 1;
    map["sort"] = "id";
    map["order"] = "DESC";
    map["where"] = Json::array({"id = " + std::to_string(id)});
    return map;
}

std::optional<SiteNewsArticle> readSiteNewsById(const Json& reply) {
    if (!reply.is_object()) return std::nullopt;
    const auto result = reply.find("result");
    if (result == reply.end() || !result->is_array() || result->empty() || !result->front().is_object())
        return std::nullopt;
    return parseSiteNewsArticle(result->front());
}

bool isNewsWebLink(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == u"http" || scheme == u"https") && !url.host().isEmpty();
}

SiteNewsPageState::SiteNewsPageState(QObject* parent) : QObject(parent) {}

SiteNewsPageState::~SiteNewsPageState() {
    if (registered_) DesktopNavigationController::instance().removeScreenRefreshHandler(this);
}

void SiteNewsPageState::componentComplete() {
    if (registered_) return;
    registered_ = true;
    // The desktop top bar's refresh reloads this article while the page is the newest screen.
    QPointer<SiteNewsPageState> self(this);
    DesktopNavigationController::instance().setScreenRefreshHandler(this, [self]() -> Task<void> {
        if (self) co_await self->_refresh();
    });
}

QVariant SiteNewsPageState::articleValue() const { return QVariant::fromValue(article_); }

void SiteNewsPageState::setArticle(const QVariant& article) {
    if (article.canConvert<SiteNewsArticle>()) setArticle(article.value<SiteNewsArticle>());
}

void SiteNewsPageState::setArticle(const SiteNewsArticle& article) {
    // The page keeps its own copy from the first hand-over; a refresh replaces it.
    if (hasArticle_) return;
    hasArticle_ = true;
    article_ = article;
    emit changed();
}

void SiteNewsPageState::setContext(QQuickItem* context) {
    if (context_ == context) return;
    context_ = context;
    emit contextChanged();
}

bool SiteNewsPageState::shown() const { return !context_.isNull(); }

QVariantMap SiteNewsPageState::view() const {
    const SiteNewsArticle& a = article_;
    return {{QStringLiteral("id"), double(a.id)},
            {QStringLiteral("title"), translateText(a.title)},
            {QStringLiteral("dateLabel"), formatFeedDateLabel(a.date)},
            {QStringLiteral("imageUrl"), a.imageUrl.trimmed()},
            {QStringLiteral("videoUrl"), a.videoUrl.trimmed()},
            {QStringLiteral("views"), news::formatCompactCount(a.views)},
            {QStringLiteral("comments"), news::formatCompactCount(a.comments)},
            {QStringLiteral("commentCount"), double(a.comments)},
            {QStringLiteral("commentBadge"), a.comments > 0 ? news::formatCompactCount(a.comments) : QString()},
            {QStringLiteral("linkCount"), int(a.links.size())},
            {QStringLiteral("sections"), sectionRows(a)},
            {QStringLiteral("links"), linkRows(a, a.links.size())},
            {QStringLiteral("quickLinks"), linkRows(a, 2)}};
}

QString SiteNewsPageState::commentsTitle() const {
    return translateText(translateText(QStringLiteral("Комментарии")) + QStringLiteral(" (") +
                         news::formatCompactCount(article_.comments) + u')');
}

void SiteNewsPageState::refresh() {
    QPointer<SiteNewsPageState> self(this);
    launch([self]() -> Task<void> {
        if (self) co_await self->_refresh();
    });
}

void SiteNewsPageState::openExternalLink(const QString& link) {
    QPointer<SiteNewsPageState> self(this);
    launch([self, link]() -> Task<void> {
        if (self) co_await self->_openExternalLink(link);
    });
}

void SiteNewsPageState::openVideoInApp(const QString& link) { _openVideoInApp(link); }

void SiteNewsPageState::spaceSectionLines(QQuickTextDocument* document) const {
    QTextDocument* text = document ? document->textDocument() : nullptr;
    if (!text) return;
    QTextBlockFormat spaced;
    spaced.setLineHeight(kSectionLineHeightPercent, QTextBlockFormat::ProportionalHeight);
    // Block by block: a whole-document selection asks for a layout the text
    // item may not have built yet.
    for (QTextBlock block = text->begin(); block.isValid(); block = block.next()) {
        const QTextBlockFormat current = block.blockFormat();
        if (current.lineHeightType() == spaced.lineHeightType() && current.lineHeight() == spaced.lineHeight()) continue;
        QTextCursor(block).mergeBlockFormat(spaced);
    }
}

Task<std::optional<SiteNewsArticle>> SiteNewsPageState::_loadNewsById(qint64 id) {
    if (id <= 0) co_return std::nullopt;
    const Json request = siteNewsByIdRequest(id);
    const auto send = SiteNewsServices::instance().requestRest;
    const Json reply = co_await retryTransientRequest([send, request] { return send(request); });
    co_return readSiteNewsById(reply);
}

Task<void> SiteNewsPageState::_refresh() {
    if (refreshing_) co_return;
    refreshing_ = true;
    emit changed();
    QPointer<SiteNewsPageState> self(this);
    std::optional<SiteNewsArticle> found;
    bool failed = false;
    try {
        found = co_await _loadNewsById(article_.id);
    } catch (...) {
        failed = true;
    }
    if (!self || !self->shown()) co_return;
    const auto& services = SiteNewsServices::instance();
    if (found) {
        article_ = *found;
        services.showToast(context_, QStringLiteral("Новость обновлена"));
    } else if (failed) {
        services.showToast(context_, QStringLiteral("Не удалось обновить новость"));
    }
    refreshing_ = false;
    emit changed();
}

Task<void> SiteNewsPageState::_openExternalLink(QString link) {
    const QUrl url(link.trimmed(), QUrl::StrictMode);
    // An article's body may carry any scheme; only web links leave the page.
    if (!isNewsWebLink(url)) {
        qCInfo(lcNewsPage) << "news link refused: not a web link";
        co_return;
    }
    QPointer<SiteNewsPageState> self(this);
    bool failed = false;
    try {
        co_await SiteNewsServices::instance().openLink(context_, url.toString());
    } catch (...) {
        failed = true;
    }
    if (failed && self && self->shown())
        SiteNewsServices::instance().showToast(context_, QStringLiteral("Не удалось открыть ссылку"));
}

void SiteNewsPageState::_openVideoInApp(const QString& link) {
    const QString trimmed = link.trimmed();
    if (trimmed.isEmpty() || !shown()) return;
    const QUrl url(trimmed, QUrl::StrictMode);
    // The app's web page runs in the persistent profile: https pages only;
    // anything else takes the outside-link path with its warning.
    if (!url.isValid() || url.scheme().toLower() != u"https" || url.host().isEmpty()) {
        openExternalLink(trimmed);
        return;
    }
    const auto& services = SiteNewsServices::instance();
    if (services.openInAppPage(context_, url)) return;
    // No web page screen in this build: the browser shows the video.
    launch([open = services.openInBrowser, url]() -> Task<void> {
        if (!co_await open(url)) qCWarning(lcNewsPage) << "the desktop did not open the news video";
    });
}

}  // namespace quorvinel

#include "moc_site_news_page_state.cpp"
