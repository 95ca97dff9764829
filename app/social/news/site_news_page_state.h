#pragma once

// One news article on its own page: the hero, the video, the sections and
// the links, a reload by the article's id, the comments sheet's title, and
// opening its links (web links only, after the outside-link warning) and its
// video (https only, in the app's own web page).

#include "core/async/task.h"
#include "core/json.h"
#include "social/news/site_news_article.h"

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QQuickItem>
#include <QQuickTextDocument>
#include <QVariant>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace quorvinel {

// The "getPostList" map of one article by its id; "where" is made from the
// integer alone.
Json siteNewsByIdRequest(qint64 id);
// The article of a by-id reply: the first element of a non-empty result list
// when it is a map; none otherwise.
std::optional<SiteNewsArticle> readSiteNewsById(const Json& reply);
// The web links a news page may open: http or https with a host.
bool isNewsWebLink(const QUrl& url);

class SiteNewsPageState : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    // The article handed over by the list (a SiteNewsArticle); read once.
    Q_PROPERTY(QVariant article READ articleValue WRITE setArticle NOTIFY changed)
    // The page item: toasts, the link warning and the web page open over it.
    Q_PROPERTY(QQuickItem* context READ context WRITE setContext NOTIFY contextChanged)
    // { id, title, dateLabel, imageUrl, videoUrl, views, comments,
    //   commentCount, commentBadge, linkCount, sections: [{title, text}],
    //   links: [{label, url}], quickLinks (the first two) }
    Q_PROPERTY(QVariantMap view READ view NOTIFY changed)
    Q_PROPERTY(bool refreshing READ refreshing NOTIFY changed)
    Q_PROPERTY(QString commentsTitle READ commentsTitle NOTIFY changed)

public:
    explicit SiteNewsPageState(QObject* parent = nullptr);
    ~SiteNewsPageState() override;

    void classBegin() override {}
    void componentComplete() override;

    QVariant articleValue() const;
    void setArticle(const QVariant& article);
    void setArticle(const SiteNewsArticle& article);
    const SiteNewsArticle& article() const { return article_; }
    QQuickItem* context() const { return context_; }
    void setContext(QQuickItem* context);
    QVariantMap view() const;
    bool refreshing() const { return refreshing_; }
    QString commentsTitle() const;

    Q_INVOKABLE void refresh();
    Q_INVOKABLE void openExternalLink(const QString& link);
    Q_INVOKABLE void openVideoInApp(const QString& link);
    // Spaces a section's lines at 1.42 of the font's height (TextEdit has no
    // line height of its own).
    Q_INVOKABLE void spaceSectionLines(QQuickTextDocument* document) const;

    Task<std::optional<SiteNewsArticle>> _loadNewsById(qint64 id);
    Task<void> _refresh();
    Task<void> _openExternalLink(QString link);
    void _openVideoInApp(const QString& link);

signals:
    void changed();
    void contextChanged();

private:
    static constexpr double kSectionLineHeightPercent = 142;
    bool shown() const;

    SiteNewsArticle article_;
    bool hasArticle_ = false;
    bool refreshing_ = false;
    bool registered_ = false;
    QPointer<QQuickItem> context_;
};

}  // namespace quorvinel
