#include "core/titles/post_content.h"

#include "core/texts/translate.h"
#include "core/titles/episode_semantics.h"
#include "core/titles/site_post_markup.h"
#include "core/titles/site_post_values.h"
#include "core/titles/title_values.h"
#include "core/values/ecma_regex.h"
#include "core/values/json_value_readers.h"
#include "core/values/server_dates.h"

#include <QRegularExpression>
#include <QSet>
#include <QUrl>

namespace quorvinel {

using namespace titles;

namespace {

constexpr qint64 kSecondsLimit = 1'000'000'000'000;

const QRegularExpression& imageTagPattern() {
    static const QRegularExpression p = ecmaRegex(u"<img[^>]+src\\s*=\\s*[\"']?([^\"'\\s>]+)", EcmaRegexFlag::IgnoreCase);
    return p;
}

const QRegularExpression& engineImagePattern() {
    static const QRegularExpression p =
        ecmaRegex(u"dle_image_begin:([^|>]+?\\.(?:webp|jpg|jpeg|png|gif))", EcmaRegexFlag::IgnoreCase);
    return p;
}

const QRegularExpression& imageAddressPattern() {
    static const QRegularExpression p = ecmaRegex(
        u"(https?://[^\\s\"'<>|]+?\\.(?:webp|jpg|jpeg|png|gif)|//[^\\s\"'<>|]+?\\.(?:webp|jpg|jpeg|png|gif)|"
        u"/uploads[^\\s\"'<>|]+?\\.(?:webp|jpg|jpeg|png|gif))",
        EcmaRegexFlag::IgnoreCase);
    return p;
}

const QRegularExpression& addressStartPattern() {
    static const QRegularExpression p = ecmaRegex(u"^(https?:)?//|^/uploads", EcmaRegexFlag::IgnoreCase);
    return p;
}

std::optional<QDateTime> localFromMilliseconds(qint64 ms) {
    if (ms > kMaxEpochMilliseconds || ms < -kMaxEpochMilliseconds) return std::nullopt;
    QDateTime result = QDateTime::fromMSecsSinceEpoch(ms, Qt::LocalTime);
    if (!result.isValid()) return std::nullopt;
    return result;
}

// One address per picture: the last path segment without a size suffix
// ("a-300x200.jpg" and "a.jpg" are one picture).
QString pictureKey(const QString& url) {
    const QUrl parsed(url, QUrl::TolerantMode);
    if (!parsed.isValid()) return url;
    QString path = parsed.path(QUrl::FullyDecoded);
    if (path.startsWith(u'/')) path.remove(0, 1);
    if (path.isEmpty()) return url;
    const QString segment = path.mid(path.lastIndexOf(u'/') + 1);
    static const QRegularExpression sized = ecmaRegex(u"^(.+?)(-\\d+x\\d+)?(\\.[a-zA-Z0-9]+)$");
    const QRegularExpressionMatch m = sized.match(segment);
    if (m.hasMatch()) return m.captured(1).toLower() + m.captured(3).toLower();
    return segment.toLower();
}

}  // namespace

std::optional<QDateTime> parsePostDate(const Json& value) {
    if (value.is_null()) return std::nullopt;
    QString text = trimmedText(jsonTextForm(value));
    if (text.isEmpty()) return std::nullopt;
    if (const qsizetype space = text.indexOf(u' '); space >= 0) text[space] = u'T';
    return parseIso8601DateTime(text);
}

std::optional<QDateTime> parseNextEpisodeTime(const Json& value) {
    if (value.is_null()) return std::nullopt;
    const QString text = trimmedText(jsonTextForm(value));
    if (text.isEmpty()) return std::nullopt;
    if (const auto n = parseIntegerText(text)) {
        std::optional<QDateTime> instant;
        if (*n <= kSecondsLimit) {
            if (*n >= -kMaxEpochMilliseconds / 1000) instant = localFromMilliseconds(*n * 1000);
        } else {
            instant = localFromMilliseconds(*n);
        }
        if (instant) return instant;
    }
    return parsePostDate(value);
}

std::optional<QString> extractImageUrl(const Json& value) {
    if (value.is_null()) return std::nullopt;
    return extractImageUrl(jsonTextForm(value));
}

std::optional<QString> extractImageUrl(const QString& value) {
    const QString trimmed = trimmedText(value);
    if (trimmed.isEmpty()) return std::nullopt;
    QString r = percentDecodedIfEncodedMarkup(decodeHtmlEntities(trimmed));
    if (const auto m = imageTagPattern().match(r); m.hasMatch()) r = trimmedText(m.captured(1));
    if (const auto m = engineImagePattern().match(r); m.hasMatch()) r = trimmedText(m.captured(1));
    if (const auto m = imageAddressPattern().match(r); m.hasMatch()) r = trimmedText(m.captured(1));
    static const QRegularExpression leading = ecmaRegex(u"^[\\s\"'<>]+");
    static const QRegularExpression trailing = ecmaRegex(u"[\\s\"'<>]+$");
    static const QRegularExpression bars = ecmaRegex(u"\\|+$");
    r.remove(leading).remove(trailing).remove(bars);
    r = trimmedText(r);
    if (r.isEmpty() || r.contains(u'<') || r.contains(u'>') || !addressStartPattern().match(r).hasMatch()) {
        return std::nullopt;
    }
    QString url = trimmedText(normalizeSitePostUrl(r));
    if (url.isEmpty()) return std::nullopt;
    return url;
}

QStringList extractHtmlImageUrls(const QString& text) {
    QStringList urls;
    const QString trimmed = trimmedText(text);
    if (trimmed.isEmpty()) return urls;
    const QString r = percentDecodedIfEncodedMarkup(decodeHtmlEntities(trimmed));
    for (const QRegularExpression* pattern : {&imageTagPattern(), &engineImagePattern(), &imageAddressPattern()}) {
        auto it = pattern->globalMatch(r);
        while (it.hasNext()) {
            const auto url = extractImageUrl(it.next().captured(1));
            if (url && !url->isEmpty() && !urls.contains(*url)) urls.append(*url);
        }
    }
    return urls;
}

void addScreenshotUrls(const std::optional<QString>& text, const std::optional<QString>& poster, QStringList& urls) {
    if (!text || trimmedText(*text).isEmpty()) return;
    static const QRegularExpression address = ecmaRegex(
        u"(https?://[^\\s\"'<>]+\\.(?:webp|jpg|jpeg|png|gif)|/uploads[^\\s\"'<>]+\\.(?:webp|jpg|jpeg|png|gif))",
        EcmaRegexFlag::IgnoreCase);
    auto it = address.globalMatch(*text);
    while (it.hasNext()) {
        const QString group = it.next().captured(1);
        if (trimmedText(group).isEmpty()) continue;
        const QString url = normalizeSitePostUrl(group);
        if (poster && url == *poster) continue;
        if (!urls.contains(url)) urls.append(url);
    }
}

QStringList collectPostScreenshots(const std::optional<Json>& extra, const QString& fullStory,
                                   const std::optional<QString>& poster) {
    const Json none;
    const Json& fields = extra ? *extra : none;
    QStringList urls;
    addScreenshotUrls(valueText(member(fields, "auto_skrin")), poster, urls);
    if (urls.isEmpty()) {
        for (const char* key : {"screenshots", "screenshot", "screen", "screens"}) {
            addScreenshotUrls(valueText(member(fields, key)), poster, urls);
        }
    }
    if (urls.isEmpty()) addScreenshotUrls(fullStory, poster, urls);

    QStringList distinct;
    QSet<QString> keys;
    for (const QString& url : std::as_const(urls)) {
        const QString key = pictureKey(url);
        if (keys.contains(key)) continue;
        keys.insert(key);
        distinct.append(url);
    }
    return distinct;
}

void addPersonName(const std::optional<QString>& text, QStringList& names) {
    const QString name = trimmedText(stripTagsAndDecode(text.value_or(QString())));
    if (name.isEmpty() || addressStartPattern().match(name).hasMatch()) return;
    if (!names.contains(name)) names.append(name);
}

QList<AnimeCharacter> parsePostCharacters(const Json& value) {
    QList<AnimeCharacter> characters;
    if (value.is_null()) return characters;
    QString q = decodeHtmlEntities(jsonTextForm(value));
    if (trimmedText(q).isEmpty()) return characters;
    q = percentDecodedIfEncodedMarkup(q);
    const QStringList images = extractHtmlImageUrls(q);
    if (images.isEmpty() && trimmedText(q).isEmpty()) return characters;

    QStringList names;
    QString s = q;
    s.replace(QStringLiteral("<br>"), QStringLiteral("\n"))
        .replace(QStringLiteral("<br/>"), QStringLiteral("\n"))
        .replace(QStringLiteral("<br />"), QStringLiteral("\n"));
    static const QRegularExpression blocks = ecmaRegex(u"</?(?:p|div|li)\\b[^>]*>", EcmaRegexFlag::IgnoreCase);
    s.replace(blocks, QStringLiteral("\n"));

    for (const QString& raw : s.split(u'\n')) {
        const QString line = trimmedText(raw);
        const qsizetype bar = line.indexOf(u'|');
        if (bar >= 0) addPersonName(line.mid(bar + 1), names);
    }

    static const QRegularExpression imageTag = ecmaRegex(u"<img\\b[^>]*>", EcmaRegexFlag::IgnoreCase);
    static const QRegularExpression caption = ecmaRegex(u"\\b(?:alt|title)\\s*=\\s*([\"'])(.*?)\\1", EcmaRegexFlag::IgnoreCase);
    for (auto it = imageTag.globalMatch(q); it.hasNext();) {
        const auto m = caption.match(it.next().captured(0));
        if (m.hasMatch()) addPersonName(m.captured(2), names);
    }

    static const QRegularExpression afterImage =
        ecmaRegex(u"(<img\\b[^>]*>)(.*?)(?=<img\\b|$)", EcmaRegexFlag::IgnoreCase | EcmaRegexFlag::DotAll);
    static const QRegularExpression leadingTags =
        ecmaRegex(u"^\\s*(?:</?p>|</?div>|</?span>)+", EcmaRegexFlag::IgnoreCase);
    for (auto it = afterImage.globalMatch(s); it.hasNext();) {
        QString text = it.next().captured(2);
        addPersonName(trimmedText(text.remove(leadingTags)), names);
    }

    if (names.isEmpty()) {
        static const QRegularExpression tags = ecmaRegex(u"<[^>]*>");
        QString plain = s;
        plain.replace(imageTag, QStringLiteral("\n"));
        for (QString line : plain.split(u'\n')) {
            line.remove(tags).replace(QStringLiteral("&nbsp;"), QStringLiteral(" "));
            const QString candidate = decodeHtmlEntities(trimmedText(line));
            if (!candidate.isEmpty()) addPersonName(candidate, names);
        }
    }

    const qsizetype count = qMax(names.size(), images.size());
    characters.reserve(count);
    for (qsizetype i = 0; i < count; ++i) {
        characters.append(AnimeCharacter{i < names.size() ? names[i] : translateText(QStringLiteral("Без имени")),
                                         i < images.size() ? std::optional<QString>(images[i]) : std::nullopt});
    }
    return characters;
}

}  // namespace quorvinel
