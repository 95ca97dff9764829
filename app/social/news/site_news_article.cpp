#include "social/news/site_news_article.h"

#include "core/net/server_mirrors.h"
#include "social/news/site_news_values.h"

#include <QRegularExpression>
#include <QSet>
#include <QUrl>

#include <cmath>

namespace quorvinel {
namespace {

using RE = QRegularExpression;
constexpr auto kCaseDot = RE::CaseInsensitiveOption | RE::DotMatchesEverythingOption;

const RE& re(const char* pattern, RE::PatternOptions options = RE::NoPatternOption) {
    // One compiled pattern per literal; the literals live for the program.
    thread_local QHash<QString, RE> cache;
    const QString key = QString::number(int(options)) + u':' + QString::fromUtf8(pattern);
    auto it = cache.find(key);
    if (it == cache.end()) it = cache.insert(key, RE(QString::fromUtf8(pattern), options | RE::UseUnicodePropertiesOption));
    return *it;
}

QString textOf(const Json& post, const char* key) {
    if (!post.is_object()) return {};
    const auto it = post.find(key);
    if (it == post.end() || it->is_null()) return {};
    if (it->is_string()) return QString::fromStdString(it->get<std::string>());
    if (it->is_number_integer()) return QString::number(it->get<qint64>());
    if (it->is_number_float()) return QString::number(it->get<double>());
    return {};
}

bool has(const Json& post, const char* key) { return post.is_object() && post.contains(key); }

QString lineEscapes(QString text) {
    text.replace(QLatin1String("\\r\\n"), QLatin1String("\n"));
    text.replace(QLatin1String("\\n"), QLatin1String("\n"));
    text.replace(QLatin1String("\\r"), QLatin1String("\n"));
    return text;
}

QString sameTextKey(const QString& text) { return text.simplified().toLower(); }

const char* const kBareAddress = R"~((?:https?:)?//[^\s<>()"']+)~";

}  // namespace

QMap<QString, QString> parseNewsExtraFields(const QString& text) {
    QMap<QString, QString> fields;
    if (text.trimmed().isEmpty()) return fields;
    for (const QString& piece : text.split(QStringLiteral("||"))) {
        if (piece.trimmed().isEmpty()) continue;
        const qsizetype p = piece.indexOf(u'|');
        if (p <= 0) continue;
        auto unpack = [](QString part) {
            part.replace(QLatin1String("&#124;"), QLatin1String("|"));
            part.replace(QLatin1String("__NEWL__"), QLatin1String("\n"));
            return lineEscapes(part);
        };
        const QString name = unpack(piece.left(p)).trimmed();
        if (name.isEmpty()) continue;
        fields.insert(name, unpack(piece.mid(p + 1)));
    }
    return fields;
}

qint64 readLooseCount(const Json& value) {
    if (value.is_null()) return 0;
    if (value.is_number_integer()) return value.get<qint64>();
    if (value.is_number_unsigned()) return qint64(std::min<quint64>(value.get<quint64>(), quint64(INT64_MAX)));
    if (value.is_number_float()) {
        const double d = std::round(value.get<double>());
        // 1e300 and the like do not fit a count.
        if (!std::isfinite(d) || std::fabs(d) >= 9.2e18) return 0;
        return qint64(d);
    }
    if (!value.is_string()) return 0;
    const QString text = QString::fromStdString(value.get<std::string>()).trimmed();
    bool ok = false;
    const qint64 whole = text.toLongLong(&ok);
    if (ok) return whole;
    const QRegularExpressionMatch m = re(R"(-?\d+)").match(text);
    if (!m.hasMatch()) return 0;
    const qint64 first = m.captured(0).toLongLong(&ok);
    return ok ? first : 0;
}

QString decodeBasicEntities(const QString& text) {
    if (text.isEmpty()) return text;
    QString t = text;
    t.replace(QLatin1String("&nbsp;"), QLatin1String(" "));
    t.replace(QLatin1String("&amp;"), QLatin1String("&"));
    t.replace(QLatin1String("&quot;"), QLatin1String("\""));
    t.replace(QLatin1String("&#039;"), QLatin1String("'"));
    t.replace(QLatin1String("&apos;"), QLatin1String("'"));
    t.replace(QLatin1String("&lt;"), QLatin1String("<"));
    t.replace(QLatin1String("&gt;"), QLatin1String(">"));
    QString out;
    qsizetype last = 0;
    QRegularExpressionMatchIterator it = re(R"(&#(\d+);)").globalMatch(t);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        out += t.mid(last, m.capturedStart() - last);
        out += decodeNumericEntity(m);
        last = m.capturedEnd();
    }
    out += t.mid(last);
    return out;
}

QString unescapeNewsText(const QString& text) {
    QString t = decodeBasicEntities(text);
    t.replace(re(R"(\\(["'/]))"), QStringLiteral("\\1"));
    return lineEscapes(t);
}

bool hasImageExtension(const QString& address) {
    const QString lower = address.toLower();
    for (const char* ext : {".webp", ".jpg", ".jpeg", ".png", ".gif"})
        if (lower.contains(QLatin1String(ext))) return true;
    return false;
}

QString normalizeNewsUrl(const QString& raw) {
    QString s = decodeBasicEntities(raw).trimmed();
    if (s.isEmpty()) return {};
    if (s.startsWith(QLatin1String("[video="))) s = s.mid(7);
    else if (const qsizetype at = s.indexOf(QLatin1String("video=")); at >= 0) s = s.mid(at + 6);
    if (const qsizetype cut = s.indexOf(QLatin1String("||")); cut >= 0) s.truncate(cut);
    s.remove(u']');
    s = s.trimmed();
    s.remove(re(R"(^["']+|["']+$)"));
    s = s.trimmed();
    s.remove(re(R"([\]\[\s]+$)"));
    s = s.trimmed();
    if (s.isEmpty()) return {};
    if (s.startsWith(QLatin1String("//"))) return QStringLiteral("https:") + s;
    if (s.startsWith(u'/')) return ServerMirrors::instance().normalizeSiteUrl(s);
    if (re(R"(^[a-z][a-z0-9+.-]*:)", RE::CaseInsensitiveOption).match(s).hasMatch()) return s;
    if (re(R"(^[\w.-]+\.[a-z]{2,}(/.*)?$)", RE::CaseInsensitiveOption).match(s).hasMatch()) return QStringLiteral("https://") + s;
    return {};
}

QString findFirstImageUrl(const QString& text) {
    if (text.trimmed().isEmpty()) return {};
    const QString t = decodeBasicEntities(text);
    struct Search {
        const char* pattern;
        int group;
    };
    static const Search searches[] = {
        {R"(\[img\]\s*(.*?)\s*\[/img\])", 1},
        {R"~(<img\b[^>]*?\bsrc\s*=\s*(?:"([^"]*)"|'([^']*)')[^>]*>)~", -1},
        {R"~((?:https?:)?//[^\s<>()"']+\.(?:webp|jpg|jpeg|png|gif)(?:\?[^\s<>()"']*)?)~", 0},
        {R"~(/uploads/[^\s<>()"']+\.(?:webp|jpg|jpeg|png|gif)(?:\?[^\s<>()"']*)?)~", 0},
    };
    for (const Search& search : searches) {
        const QRegularExpressionMatch m = re(search.pattern, kCaseDot).match(t);
        if (!m.hasMatch()) continue;
        const QString found = search.group >= 0 ? m.captured(search.group) : firstNonEmptyGroup(m, {1, 2});
        const QString url = normalizeNewsUrl(found.trimmed());
        if (hasImageExtension(url)) return url;
    }
    return {};
}

QString pickNewsImage(const Json& post, const QMap<QString, QString>& fields, const QString& full, const QString& shortStory) {
    const QStringList candidates{textOf(post, "image"),         textOf(post, "poster"),
                                 textOf(post, "foto"),          fields.value(QStringLiteral("image")),
                                 fields.value(QStringLiteral("poster")), fields.value(QStringLiteral("posterfull")),
                                 fields.value(QStringLiteral("screens")), fields.value(QStringLiteral("auto_skrin")),
                                 full,                          shortStory};
    for (const QString& candidate : candidates) {
        const QString url = findFirstImageUrl(candidate);
        if (!url.isEmpty()) return ServerMirrors::instance().normalizeSiteUrl(url);
    }
    return {};
}

QString linkHostLabel(const QString& address) {
    const QUrl url(address);
    QString host = url.isValid() ? url.host().toLower() : QString();
    host.remove(re(R"(^www\.)"));
    return host.isEmpty() ? QStringLiteral("Ссылка") : host;
}

QString firstNonEmptyGroup(const QRegularExpressionMatch& match, std::initializer_list<int> groups) {
    if (!match.hasMatch()) return {};
    for (int group : groups) {
        if (group > match.lastCapturedIndex()) continue;
        const QString text = match.captured(group).trimmed();
        if (!text.isEmpty()) return text;
    }
    return {};
}

QString newsHtmlToText(const QString& text, bool dropLinks) {
    if (text.trimmed().isEmpty()) return {};
    QString t = unescapeNewsText(text);
    t.replace(re(R"(\[img\].*?\[/img\])", kCaseDot), QStringLiteral("\n"));
    t.replace(re(R"(<img\b[^>]*>)", kCaseDot), QStringLiteral("\n"));
    if (dropLinks) {
        t.replace(re(R"(<a\b[^>]*>.*?</a>)", kCaseDot), QStringLiteral("\n"));
        t.replace(re(kBareAddress, RE::CaseInsensitiveOption), QStringLiteral("\n"));
    } else {
        t.replace(re(R"(<a\b[^>]*>(.*?)</a>)", kCaseDot), QStringLiteral("\\1"));
    }
    t.replace(re(R"(<\s*br\s*/?\s*>)", RE::CaseInsensitiveOption), QStringLiteral("\n"));
    t.replace(re(R"(</\s*(p|div|li|h\d)\s*>)", RE::CaseInsensitiveOption), QStringLiteral("\n"));
    t.replace(re(R"(<[^>]+>)", kCaseDot), QStringLiteral(" "));
    t.replace(u'\r', u'\n');
    t.replace(re(R"([ \t\x0B\f]+)"), QStringLiteral(" "));
    t.replace(re(R"( *\n *)"), QStringLiteral("\n"));
    t.replace(re(R"(\n{3,})"), QStringLiteral("\n\n"));
    return t.trimmed();
}

QList<SiteNewsLink> extractNewsLinks(const QString& text) {
    QList<SiteNewsLink> links;
    if (text.trimmed().isEmpty()) return links;
    const QString p = unescapeNewsText(text);
    QSet<QString> seen;
    auto step = [&](const QString& address, const QString& label) {
        const QString u = normalizeNewsUrl(address);
        if (u.isEmpty() || seen.contains(u.toLower())) return;
        seen.insert(u.toLower());
        QString shown = newsHtmlToText(label).trimmed();
        if (shown.isEmpty() || shown.size() > 80) shown = linkHostLabel(u);
        links << SiteNewsLink{shown, u};
    };
    const RE& anchor = re(R"(<a\b[^>]*>(.*?)</a>)", kCaseDot);
    QRegularExpressionMatchIterator anchors = anchor.globalMatch(p);
    while (anchors.hasNext()) {
        const QRegularExpressionMatch m = anchors.next();
        const QString whole = m.captured(0);
        const QString href = firstNonEmptyGroup(
            re(R"~(href\s*=\s*(?:"([^"]*)"|'([^']*)'|([^\s>]+)))~", kCaseDot).match(whole), {1, 2, 3});
        const QString title = firstNonEmptyGroup(
            re(R"~(title\s*=\s*(?:"([^"]*)"|'([^']*)'|([^\s>]+)))~", kCaseDot).match(whole), {1, 2, 3});
        step(href, title.isEmpty() ? m.captured(1) : title);
    }
    QString bare = p;
    bare.replace(anchor, QStringLiteral(" "));
    QRegularExpressionMatchIterator addresses = re(kBareAddress, RE::CaseInsensitiveOption).globalMatch(bare);
    while (addresses.hasNext()) {
        QString address = addresses.next().captured(0);
        address.remove(re(R"([\]\[.,;:!?]+$)"));
        step(address, QString());
    }
    return links;
}

SiteNewsArticle parseSiteNewsArticle(const Json& post) {
    SiteNewsArticle article;
    const QString full = textOf(post, "full_story");
    const QString shortStory = textOf(post, "short_story");
    const QMap<QString, QString> fields = parseNewsExtraFields(textOf(post, "xfields"));
    article.videoUrl = normalizeNewsUrl(fields.value(QStringLiteral("videonew")).trimmed());
    article.imageUrl = pickNewsImage(post, fields, full, shortStory);
    auto section = [&](const QString& title, const QString& raw, bool dropLinks) {
        if (raw.trimmed().isEmpty()) return;
        const QString text = newsHtmlToText(raw, dropLinks).trimmed();
        if (text.isEmpty()) return;
        const QString key = sameTextKey(text);
        for (const SiteNewsSection& s : article.sections)
            if (sameTextKey(s.text) == key) return;
        article.sections << SiteNewsSection{title, text};
    };
    section(QStringLiteral("Новость"), full, false);
    section(QStringLiteral("Кратко"), shortStory, false);
    section(QStringLiteral("Описание"), fields.value(QStringLiteral("new1")), false);
    section(QStringLiteral("Подробности"), fields.value(QStringLiteral("new2")), false);
    section(QStringLiteral("Детали"), fields.value(QStringLiteral("new3")), false);
    section(QStringLiteral("Важно"), fields.value(QStringLiteral("new4")), false);
    section(QStringLiteral("Дополнительно"), fields.value(QStringLiteral("new5")), true);
    QSet<QString> kept;
    for (const SiteNewsLink& link : extractNewsLinks(fields.value(QStringLiteral("new5")))) {
        const QString key = link.url.toLower();
        if (key.isEmpty() || kept.contains(key)) continue;
        kept.insert(key);
        article.links << link;
    }
    const Json none;
    auto value = [&](const char* key) -> const Json& { return has(post, key) ? post.at(key) : none; };
    article.id = readLooseCount(has(post, "id") ? value("id") : value("post_id"));
    const QString title = textOf(post, "title").trimmed();
    article.title = title.isEmpty() ? QStringLiteral("Новость") : title;
    article.date = parseNewsDate(has(post, "date") ? value("date") : value("created_at"));
    auto firstPresent = [&](std::initializer_list<const char*> keys) -> qint64 {
        for (const char* key : keys)
            if (has(post, key)) return readLooseCount(value(key));
        return 0;
    };
    article.views = firstPresent({"news_read", "views", "view_count"});
    article.comments = firstPresent({"comm_num", "comments", "comments_count"});
    return article;
}

}  // namespace quorvinel
