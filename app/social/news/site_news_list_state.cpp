#include "social/news/site_news_list_state.h"

#include "core/api/api_failure_texts.h"
#include "core/apiclient/api_client.h"
#include "core/apiclient/transient_request.h"
#include "core/posts/post_date_labels.h"
#include "core/texts/translate.h"
#include "social/news/site_news_values.h"

#include <QPointer>

#include <algorithm>
#include <cmath>

namespace quorvinel {
Json siteNewsPageRequest(int page, const QString& query) {
    Json map = Json::object();
    map["method"] = "getPostList";
    map["category"] = "7";
    map["start"] = qint64(std::max(page, 1) - 1) * kSiteNewsPageSize;
    map["limit"] = kSiteNewsPageSize;
    map["sort"] = "date";
    map["order"] = "DESC";
    const QString trimmed = query.trimmed();
    if (!trimmed.isEmpty()) map["query"] = trimmed.toStdString();
    return map;
}

QList<SiteNewsArticle> readSiteNewsPage(const Json& reply) {
    QList<SiteNewsArticle> articles;
    if (!reply.is_object()) return articles;
    const auto result = reply.find("result");
    if (result == reply.end() || !result->is_array()) return articles;
    for (const Json& element : *result)
        if (element.is_object()) articles << parseSiteNewsArticle(element);
    return articles;
}

QString siteNewsExcerpt(const SiteNewsArticle& article) {
    for (const SiteNewsSection& section : article.sections) {
        const QString text = section.text.trimmed();
        if (!text.isEmpty()) return text;
    }
    return {};
}

SiteNewsListState::SiteNewsListState(QObject* parent) : QObject(parent) {}

void SiteNewsListState::componentComplete() {
    if (started_) return;
    started_ = true;
    load(true, false);
}

void SiteNewsListState::setQuery(const QString& query) {
    if (query.trimmed() == query_.trimmed()) {
        query_ = query;
        return;
    }
    query_ = query;
    emit queryChanged();
    if (!started_) return;
    emit scrollToTopRequested();
    load(true, false);
}

QVariantList SiteNewsListState::itemRows() const {
    QVariantList rows;
    for (const SiteNewsArticle& a : items_) {
        rows << QVariantMap{{QStringLiteral("id"), double(a.id)},
                            {QStringLiteral("title"), translateText(a.title)},
                            {QStringLiteral("dateLabel"), formatFeedDateLabel(a.date)},
                            {QStringLiteral("excerpt"), translateText(siteNewsExcerpt(a))},
                            {QStringLiteral("imageUrl"), a.imageUrl.trimmed()},
                            {QStringLiteral("hasVideo"), !a.videoUrl.trimmed().isEmpty()},
                            {QStringLiteral("views"), news::formatCompactCount(a.views)},
                            {QStringLiteral("comments"), news::formatCompactCount(a.comments)},
                            {QStringLiteral("links"), int(a.links.size())}};
    }
    return rows;
}

QVariantList SiteNewsListState::listRows() const {
    QVariantList rows{QVariantMap{{QStringLiteral("kind"), QStringLiteral("header")}}};
    const QVariantList articles = itemRows();
    for (int i = 0; i < articles.size(); ++i) {
        rows << QVariantMap{{QStringLiteral("kind"), QStringLiteral("card")},
                            {QStringLiteral("article"), articles[i]},
                            {QStringLiteral("position"), i}};
    }
    rows << QVariantMap{{QStringLiteral("kind"), QStringLiteral("footer")}};
    return rows;
}

QVariantMap SiteNewsListState::articleAt(int index) const {
    const QVariantList rows = itemRows();
    return index >= 0 && index < rows.size() ? rows[index].toMap() : QVariantMap();
}

void SiteNewsListState::openArticle(int index) {
    if (index < 0 || index >= items_.size()) return;
    launch([open = SiteNewsServices::instance().openArticlePage, article = items_[index]]() -> Task<void> {
        if (open) co_await open(article);
    });
}

QString SiteNewsListState::subtitle() const {
    const QString q = query_.trimmed();
    if (q.isEmpty()) return translateText(QStringLiteral("Обновления, инструкции и важные материалы Quorvinel"));
    return translateTextWith(QStringLiteral("Поиск: «{query}»"), {{QStringLiteral("query"), q}});
}

QString SiteNewsListState::emptyText() const {
    const QString q = query_.trimmed();
    if (q.isEmpty()) return translateText(QStringLiteral("Новостей пока нет"));
    return translateTextWith(QStringLiteral("По запросу «{query}» новостей не найдено"), {{QStringLiteral("query"), q}});
}

void SiteNewsListState::load(bool reset, bool silent) {
    QPointer<SiteNewsListState> self(this);
    launch([self, reset, silent]() -> Task<void> {
        if (self) co_await self->_load(reset, silent);
    });
}

void SiteNewsListState::onScroll(double offset, double maxExtent) {
    if (!hasMore_ || loading_ || loadingMore_ || refreshing_) return;
    if (!std::isfinite(offset) || !std::isfinite(maxExtent)) return;
    if (offset >= maxExtent - kSiteNewsPrefetchDistance) load(false, false);
}

Task<QList<SiteNewsArticle>> SiteNewsListState::_loadNewsPage(int page, QString query) {
    const Json request = siteNewsPageRequest(page, query);
    const auto send = SiteNewsServices::instance().requestRest;
    const Json reply = co_await retryTransientRequest([send, request] { return send(request); });
    co_return readSiteNewsPage(reply);
}

Task<void> SiteNewsListState::_load(bool reset, bool silent) {
    // A next page never starts beside another load; a reset always does,
    // and the load it replaces finds its generation gone.
    if (!reset && (loading_ || loadingMore_ || refreshing_)) co_return;
    const quint64 gen = ++generation_;
    if (reset) {
        page_ = 1;
        hasMore_ = true;
        error_.reset();
        refreshing_ = silent;
        loading_ = !silent;
        loadingMore_ = false;
    } else {
        loadingMore_ = true;
    }
    emit changed();
    const int asked = reset ? 1 : page_;
    QPointer<SiteNewsListState> self(this);
    std::optional<QList<SiteNewsArticle>> received;
    std::exception_ptr failure;
    try {
        received = co_await _loadNewsPage(asked, query_.trimmed());
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self || gen != generation_) co_return;
    if (received) {
        if (reset) items_.clear();
        items_ += *received;
        hasMore_ = received->size() >= kSiteNewsPageSize;
        page_ = asked + 1;
        error_.reset();
    } else {
        error_ = cleanErrorText(failure);
    }
    loading_ = refreshing_ = loadingMore_ = false;
    emit changed();
}

}  // namespace quorvinel

#include "moc_site_news_list_state.cpp"
