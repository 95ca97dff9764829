#pragma once

// The site's news, newest first, twelve a page, with an optional search:
// blocking, silent and next-page loads. Every load carries a generation, so
// a new search or a refresh always wins over a load still on its way.

#include "core/async/task.h"
#include "core/json.h"
#include "social/news/site_news_article.h"
#include "social/news/site_news_services.h"

#include <QList>
#include <QObject>
#include <QQmlParserStatus>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

namespace quorvinel {

inline constexpr int kSiteNewsPageSize = 12;
inline constexpr double kSiteNewsPrefetchDistance = 520;

// The "getPostList" map of one page, keys in the server's order.
Json siteNewsPageRequest(int page, const QString& query);
// The articles of a reply: none when "result" is no list; maps only.
QList<SiteNewsArticle> readSiteNewsPage(const Json& reply);
// The first section with text, trimmed; "" for none.
QString siteNewsExcerpt(const SiteNewsArticle& article);

class SiteNewsListState : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY queryChanged)
    // [{ id, title, dateLabel, excerpt, imageUrl, hasVideo, views, comments, links }]
    Q_PROPERTY(QVariantList items READ itemRows NOTIFY changed)
    // The list's rows: { kind: "header" }, { kind: "card", article, position }…, { kind: "footer" }.
    Q_PROPERTY(QVariantList rows READ listRows NOTIFY changed)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(bool refreshing READ refreshing NOTIFY changed)
    Q_PROPERTY(bool loadingMore READ loadingMore NOTIFY changed)
    Q_PROPERTY(bool hasMore READ hasMore NOTIFY changed)
    Q_PROPERTY(QString error READ errorText NOTIFY changed)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY queryChanged)
    Q_PROPERTY(QString emptyText READ emptyText NOTIFY queryChanged)

public:
    explicit SiteNewsListState(QObject* parent = nullptr);

    void classBegin() override {}
    void componentComplete() override;

    QString query() const { return query_; }
    // A different trimmed text scrolls up and reloads; the same does nothing.
    void setQuery(const QString& query);
    const QList<SiteNewsArticle>& items() const { return items_; }
    QVariantList itemRows() const;
    QVariantList listRows() const;
    bool loading() const { return loading_; }
    bool refreshing() const { return refreshing_; }
    bool loadingMore() const { return loadingMore_; }
    bool hasMore() const { return hasMore_; }
    std::optional<QString> error() const { return error_; }
    QString errorText() const { return error_.value_or(QString()); }
    int page() const { return page_; }
    QString subtitle() const;
    QString emptyText() const;

    Q_INVOKABLE void load(bool reset = false, bool silent = false);
    Q_INVOKABLE void refresh() { load(true, true); }
    // The list's scroll position: the next page within 520 of the end.
    Q_INVOKABLE void onScroll(double offset, double maxExtent);
    // The article behind a card, for the host that opens its page.
    Q_INVOKABLE QVariantMap articleAt(int index) const;
    // Opens the article page of the card at `index`.
    Q_INVOKABLE void openArticle(int index);

    Task<QList<SiteNewsArticle>> _loadNewsPage(int page, QString query);
    Task<void> _load(bool reset, bool silent);

signals:
    void changed();
    void queryChanged();
    // The view scrolls back to the top.
    void scrollToTopRequested();

private:
    QString query_;
    bool started_ = false;
    QList<SiteNewsArticle> items_;
    bool loading_ = true;
    bool refreshing_ = false;
    bool loadingMore_ = false;
    bool hasMore_ = true;
    std::optional<QString> error_;
    int page_ = 1;
    quint64 generation_ = 0;
};

}  // namespace quorvinel
