#pragma once

// One news post of the site as a record: counters, one picture, one video,
// the titled text sections and the links of its "Дополнительно" field. The
// reader never fails: a missing or odd value gives its default.

#include "core/json.h"

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QMetaType>
#include <QRegularExpressionMatch>
#include <QString>

#include <initializer_list>
#include <optional>

namespace quorvinel {

struct SiteNewsSection {
    QString title;
    QString text;
    bool operator==(const SiteNewsSection&) const = default;
};

struct SiteNewsLink {
    QString label;
    QString url;
    bool operator==(const SiteNewsLink&) const = default;
};

struct SiteNewsArticle {
    qint64 id = 0;
    QString title;
    std::optional<QDateTime> date;
    qint64 views = 0;
    qint64 comments = 0;
    QString imageUrl;
    QString videoUrl;
    QList<SiteNewsSection> sections;
    QList<SiteNewsLink> links;
};

SiteNewsArticle parseSiteNewsArticle(const Json& post);

QMap<QString, QString> parseNewsExtraFields(const QString& text);
qint64 readLooseCount(const Json& value);
QString pickNewsImage(const Json& post, const QMap<QString, QString>& fields, const QString& full, const QString& shortStory);
QString findFirstImageUrl(const QString& text);
bool hasImageExtension(const QString& address);
QString decodeBasicEntities(const QString& text);
QString unescapeNewsText(const QString& text);
// An absolute address, or "" when none can be made.
QString normalizeNewsUrl(const QString& raw);
QList<SiteNewsLink> extractNewsLinks(const QString& text);
QString linkHostLabel(const QString& address);
QString newsHtmlToText(const QString& text, bool dropLinks = false);
QString firstNonEmptyGroup(const QRegularExpressionMatch& match, std::initializer_list<int> groups);

}  // namespace quorvinel

Q_DECLARE_METATYPE(quorvinel::SiteNewsArticle)
