#include "core/titles/site_post_markup.h"

#include "core/titles/episode_semantics.h"
#include "core/titles/site_post_values.h"
#include "core/titles/title_values.h"
#include "core/values/ecma_regex.h"
#include "core/values/json_value_readers.h"

#include <QRegularExpression>
#include <QSet>

namespace quorvinel {

using namespace titles;

namespace {

constexpr auto kIgnoreCaseDotAll = EcmaRegexFlag::IgnoreCase | EcmaRegexFlag::DotAll;

const QRegularExpression& tagPattern() {
    static const QRegularExpression p = ecmaRegex(u"<[^>]*>", EcmaRegexFlag::Multiline | EcmaRegexFlag::IgnoreCase);
    return p;
}

}  // namespace

QString stripTagsAndDecode(const QString& text) {
    QString s = text;
    s.remove(tagPattern()).replace(QStringLiteral("&nbsp;"), QStringLiteral(" "));
    return decodeHtmlEntities(trimmedText(s));
}

QString stripSitePostMarkup(const QString& text) {
    static const QRegularExpression bbLink = ecmaRegex(u"\\[url\\s*=\\s*[^\\]]+\\](.*?)\\[/url\\]", kIgnoreCaseDotAll);
    static const QRegularExpression formatting = ecmaRegex(
        u"\\[/?(?:spoiler|list|ol|ul|li|b|i|u|s|strike|color|size|font|center|left|right|justify|quote|code)(?:=[^\\]]*)?\\]",
        EcmaRegexFlag::IgnoreCase);
    static const QRegularExpression bullet = ecmaRegex(u"\\[\\*\\]");
    QString s = decodeHtmlEntities(text);
    s.replace(bbLink, QStringLiteral("\\1"));
    s.replace(formatting, QStringLiteral(" "));
    s.replace(bullet, QStringLiteral(" "));
    return stripTagsAndDecode(s);
}

QString cleanListItemText(const QString& text) {
    static const QRegularExpression spaces = ecmaRegex(u"\\s+");
    static const QRegularExpression leadingBullet = ecmaRegex(u"^\\s*(?:\\[\\*\\]|\\*)\\s*");
    static const QRegularExpression leadingNumber = ecmaRegex(u"^\\s*\\d+[\\.)]\\s+");
    static const QRegularExpression leadingMarks = ecmaRegex(u"^[-\u2013\u2014,.;:]+\\s*");
    static const QRegularExpression trailingMarks = ecmaRegex(u"\\s*[-\u2013\u2014,.;:]+$");
    QString s = stripSitePostMarkup(text);
    s.replace(u'\u2022', u' ').replace(u'\u00B7', u' ');
    s = trimmedText(s.replace(spaces, QStringLiteral(" ")));
    s = trimmedText(s.remove(leadingBullet));
    s = trimmedText(s.remove(leadingNumber));
    s = trimmedText(s.remove(leadingMarks));
    s = trimmedText(s.remove(trailingMarks));
    return s;
}

SitePostLink readFirstLink(const QString& text) {
    static const QRegularExpression anchor = ecmaRegex(
        u"<a\\b[^>]*\\bhref\\s*=\\s*(?:\"([^\"]*)\"|'([^']*)'|([^\\s>]+))[^>]*>(.*?)</a>", kIgnoreCaseDotAll);
    static const QRegularExpression bbLink = ecmaRegex(u"\\[url\\s*=\\s*([^\\]]+)\\](.*?)\\[/url\\]", kIgnoreCaseDotAll);
    static const QRegularExpression quotesAround = ecmaRegex(u"^[\\s\"']+|[\"'\\s]+$");
    const QString t = decodeHtmlEntities(text);
    if (const auto m = anchor.match(t); m.hasMatch()) {
        QString url;
        for (int group = 1; group <= 3; ++group) {
            if (m.capturedStart(group) >= 0) {
                url = m.captured(group);
                break;
            }
        }
        url = trimmedText(url);
        if (!url.isEmpty()) return {url, cleanListItemText(trimmedText(m.captured(4)))};
    }
    if (const auto m = bbLink.match(t); m.hasMatch()) {
        QString url = trimmedText(m.captured(1));
        url = trimmedText(url.remove(quotesAround));
        if (!url.isEmpty()) return {url, cleanListItemText(trimmedText(m.captured(2)))};
    }
    return {};
}

std::optional<qint64> extractPostIdFromUrl(const QString& url) {
    const QString s = trimmedText(decodeHtmlEntities(trimmedText(url)));
    if (s.isEmpty()) return std::nullopt;
    static const QRegularExpression query =
        ecmaRegex(u"(?:^|[?&])(?:newsid|news_id|post_id|id)=(\\d+)", EcmaRegexFlag::IgnoreCase);
    static const QRegularExpression path = ecmaRegex(u"/(?:anime/)?(\\d+)(?:[-_/\\.]|$)", EcmaRegexFlag::IgnoreCase);
    for (const QRegularExpression* pattern : {&query, &path}) {
        const auto m = pattern->match(s);
        if (!m.hasMatch()) continue;
        if (const auto id = parseIntegerText(m.capturedView(1)); id && *id > 0) return id;
    }
    return std::nullopt;
}

std::optional<QString> extractTrailingYear(const QString& text) {
    static const QRegularExpression year = ecmaRegex(u"\\b(19\\d{2}|20\\d{2}|21\\d{2})\\b");
    static const QRegularExpression closing = ecmaRegex(u"^[\\)\\]\\},.;:!?\\s-]+$");
    QRegularExpressionMatch last;
    for (auto it = year.globalMatch(text); it.hasNext();) last = it.next();
    if (!last.hasMatch()) return std::nullopt;
    const QString rest = trimmedText(QStringView(text).mid(last.capturedEnd(0)));
    if (rest.isEmpty() || closing.match(rest).hasMatch()) return last.captured(1);
    return std::nullopt;
}

std::optional<QString> textAfterLinkText(const QString& title, const std::optional<QString>& linkText) {
    const QString l = trimmedText(linkText.value_or(QString()));
    if (title.isEmpty() || l.isEmpty()) return std::nullopt;
    const QString lowerTitle = title.toLower();
    const QString lowerLink = l.toLower();
    const qsizetype at = lowerTitle.indexOf(lowerLink);
    if (at < 0) return std::nullopt;
    // Lower-casing can change a text's length ("İ"); the cut stays inside the title.
    const qsizetype end = qMin(at + lowerLink.size(), title.size());
    QString rest = title.mid(end);
    qsizetype lead = 0;
    while (lead < rest.size() && isTrimSpace(rest[lead].unicode())) ++lead;
    rest.remove(0, lead);
    if (rest.isEmpty()) return std::nullopt;
    return rest;
}

QList<FranchiseEntry> parseFranchiseEntries(const Json& raw) {
    QList<FranchiseEntry> entries;
    if (raw.is_null()) return entries;
    const QString q = trimmedText(decodeHtmlEntities(jsonTextForm(raw)));
    if (q.isEmpty()) return entries;

    QStringList items;
    static const QRegularExpression listItem = ecmaRegex(u"<li[^>]*>(.*?)</li>", kIgnoreCaseDotAll);
    bool anyItem = false;
    for (auto it = listItem.globalMatch(q); it.hasNext();) {
        anyItem = true;
        const QString item = trimmedText(it.next().captured(1));
        if (!item.isEmpty()) items.append(item);
    }
    if (!anyItem) {
        static const QRegularExpression breaks = ecmaRegex(
            u"<br\\s*/?>|</li\\s*>|<li[^>]*>|\\[/li\\]|\\[li(?:=[^\\]]*)?\\]|\\[\\*\\]", EcmaRegexFlag::IgnoreCase);
        static const QRegularExpression lineRuns = ecmaRegex(u"\\n+");
        QString lines = q;
        lines.replace(breaks, QStringLiteral("\n"));
        for (const QString& line : lines.split(lineRuns)) {
            const QString item = trimmedText(line);
            if (!item.isEmpty()) items.append(item);
        }
    }

    QSet<QString> seen;
    for (const QString& item : std::as_const(items)) {
        const QString title = cleanListItemText(item);
        if (title.isEmpty()) continue;
        const QString lowerTitle = title.toLower();
        // The list's own headings.
        if (lowerTitle.contains(u"это аниме состоит из") || lowerTitle == u"хронология" || lowerTitle == u"состав") continue;

        const SitePostLink link = readFirstLink(item);
        const QString urlText = trimmedText(link.url.value_or(QString()));
        FranchiseEntry entry;
        entry.title = title;
        if (!urlText.isEmpty()) {
            entry.url = normalizeSitePostUrl(urlText);
            entry.postId = extractPostIdFromUrl(urlText);
        }
        const QString linkText = trimmedText(link.text.value_or(QString()));
        if (!linkText.isEmpty()) entry.linkedTitle = linkText;
        entry.details = textAfterLinkText(title, entry.linkedTitle);
        entry.year = extractTrailingYear(title);

        const QString key = entry.postId ? QStringLiteral("id:") + QString::number(*entry.postId)
                            : entry.url  ? QStringLiteral("url:") + entry.url->toLower()
                                         : QStringLiteral("title:") + lowerTitle;
        if (seen.contains(key)) continue;
        seen.insert(key);
        entries.append(std::move(entry));
    }
    return entries;
}

QStringList readNameList(const Json& raw, const std::optional<QString>& exclude) {
    QStringList names;
    if (raw.is_null()) return names;
    QString text = jsonTextForm(raw);
    if (trimmedText(text).isEmpty()) return names;
    // Entities and tags are resolved before the split: the ";" of "&amp;" and
    // the "/" of "</i>" would otherwise cut names apart. A tag stands between
    // names, so it separates them like a line break.
    text = decodeHtmlEntities(text);
    text.replace(QStringLiteral("<br>"), QStringLiteral("\n"))
        .replace(QStringLiteral("<br/>"), QStringLiteral("\n"))
        .replace(QStringLiteral("<br />"), QStringLiteral("\n"));
    text.replace(tagPattern(), QStringLiteral("\n"));
    static const QRegularExpression separators = ecmaRegex(u"[\\n,;/]+");
    const QString excluded = trimmedText(exclude.value_or(QString())).toLower();
    QSet<QString> taken;
    for (QString piece : text.split(separators)) {
        piece.replace(QStringLiteral("&nbsp;"), QStringLiteral(" "));
        const QString name = trimmedText(decodeHtmlEntities(trimmedText(piece)));
        if (name.isEmpty()) continue;
        const QString lower = name.toLower();
        if (lower == excluded || taken.contains(lower)) continue;
        taken.insert(lower);
        names.append(name);
    }
    return names;
}

std::optional<QString> readReleaseBadge(const Json& raw) {
    if (raw.is_null()) return std::nullopt;
    const QString text = trimmedText(jsonTextForm(raw));
    if (text.isEmpty()) return std::nullopt;
    static const QRegularExpression separators = ecmaRegex(u"[|,;/\\\\]+");
    const QString first = trimmedText(text.split(separators).constFirst()).toLower();
    for (QStringView code : {u"ongoing", u"movie", u"ova", u"full", u"anons"}) {
        if (first == code) return first;
    }
    return std::nullopt;
}

}  // namespace quorvinel
