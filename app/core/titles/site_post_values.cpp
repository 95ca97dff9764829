#include "core/titles/site_post_values.h"

#include "core/titles/episode_semantics.h"
#include "core/titles/post_content.h"
#include "core/titles/site_links.h"
#include "core/titles/title_values.h"
#include "core/values/ecma_regex.h"
#include "core/values/json_value_readers.h"

#include <QRegularExpression>

#include <array>
#include <charconv>
#include <cmath>
#include <string>

namespace quorvinel {

using namespace titles;

namespace {

// A double rounded to the nearest integer, halves away from zero; none
// when it is no finite value inside 64 bits.
std::optional<qint64> roundedInteger(double value) {
    const double rounded = std::round(value);
    if (!std::isfinite(rounded) || rounded < -9223372036854775808.0 || rounded >= 9223372036854775808.0) {
        return std::nullopt;
    }
    return qint64(rounded);
}

std::optional<qint64> heldInteger(const Json& value) {
    if (value.is_number_unsigned()) {
        const auto u = value.get<quint64>();
        if (u > quint64(std::numeric_limits<qint64>::max())) return std::nullopt;
        return qint64(u);
    }
    if (value.is_number_integer()) return value.get<qint64>();
    return std::nullopt;
}

// The value's fixed-point text with one decimal read back: ties go to the
// larger magnitude, as the server's language writes them.
double oneDecimal(double value) {
    if (!std::isfinite(value)) return value;
    const double tenfold = value * 10;
    const bool exact = std::fma(value, 10, -tenfold) == 0;
    if (exact && std::fabs(tenfold - std::trunc(tenfold)) == 0.5) {
        return (std::trunc(tenfold) + (tenfold < 0 ? -1 : 1)) / 10;
    }
    char buffer[512];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 1);
    double back = value;
    std::from_chars(buffer, result.ptr, back);
    return back;
}

}  // namespace

std::optional<qint64> parseLooseInt(const Json& value) {
    if (value.is_null()) return std::nullopt;
    if (value.is_number_integer()) return heldInteger(value);
    if (value.is_number_float()) return roundedInteger(value.get<double>());
    if (value.is_object()) {
        for (const char* key : {"value", "count", "total", "views", "news_read"}) {
            if (const auto n = parseLooseInt(member(value, key))) return n;
        }
    }
    const QString text = trimmedText(jsonTextForm(value));
    if (text.isEmpty()) return std::nullopt;
    if (const auto n = parseIntegerText(text)) return n;
    QString cleaned = text;
    cleaned.remove(QStringLiteral("&nbsp;")).remove(u' ').remove(u',').remove(u'.');
    if (const auto n = parseIntegerText(cleaned)) return n;
    static const QRegularExpression digits = ecmaRegex(u"-?\\d+");
    const QRegularExpressionMatch m = digits.match(cleaned);
    if (!m.hasMatch()) return std::nullopt;
    return parseIntegerText(m.capturedView(0));
}

std::optional<qint64> firstLooseInt(const Json& map, std::initializer_list<std::string_view> keys) {
    for (std::string_view key : keys) {
        if (const auto n = parseLooseInt(member(map, key))) return n;
    }
    return std::nullopt;
}

std::optional<double> parseLooseDouble(const Json& value) {
    if (value.is_null()) return std::nullopt;
    if (value.is_number()) return value.get<double>();
    if (value.is_object()) {
        for (const char* key : {"total_rate", "totalRate", "rate", "avg", "average", "value"}) {
            if (const auto d = parseLooseDouble(member(value, key))) return d;
        }
    }
    QString text = trimmedText(jsonTextForm(value));
    if (text.isEmpty()) return std::nullopt;
    return parseRealText(text.replace(u',', u'.'));
}

std::optional<double> firstLooseDouble(const Json& map, std::initializer_list<std::string_view> keys) {
    for (std::string_view key : keys) {
        if (const auto d = parseLooseDouble(member(map, key))) return d;
    }
    return std::nullopt;
}

std::optional<double> readSitePostRating(const Json& post) {
    if (const auto m = parseLooseDouble(member(post, "m_rating")); m && *m > 0) return oneDecimal(*m);
    const auto r = firstLooseDouble(post, {"rating", "rating_avg", "m_rating_sum", "total_rate"});
    if (r && *r > 0 && *r <= 10) return oneDecimal(*r);
    const auto sum = parseLooseDouble(member(post, "m_rating_sum"));
    const auto count = parseLooseDouble(member(post, "m_rating_count"));
    if (sum && count && *count > 0) return oneDecimal(*sum / *count);
    if (r && *r > 0) return oneDecimal(*r);
    return std::nullopt;
}

std::optional<qint64> findViewCountDeep(const Json& value) {
    if (value.is_array()) {
        for (const Json& item : value) {
            if (const auto n = findViewCountDeep(item)) return n;
        }
        return std::nullopt;
    }
    if (!value.is_object()) return std::nullopt;
    static const std::array<QStringView, 10> counterKeys = {u"news_read",  u"views",       u"view",
                                                            u"cnt_view",   u"newsread",    u"view_count",
                                                            u"views_count", u"read_count", u"post_views",
                                                            u"count_view"};
    for (auto it = value.begin(); it != value.end(); ++it) {
        const QString key = trimmedText(QString::fromStdString(it.key())).toLower();
        if (std::find(counterKeys.begin(), counterKeys.end(), key) != counterKeys.end()) {
            if (const auto n = parseLooseInt(it.value())) return n;
        }
        if (const auto n = findViewCountDeep(it.value())) return n;
    }
    return std::nullopt;
}

std::optional<Json> parseExtraFields(const Json& raw) {
    if (raw.is_null()) return std::nullopt;
    if (raw.is_object()) return raw;
    const QString text = trimmedText(jsonTextForm(raw));
    if (text.isEmpty()) return std::nullopt;
    Json fields = Json::object();
    for (const QString& part : text.split(QStringLiteral("||"))) {
        const QString piece = trimmedText(part);
        if (piece.isEmpty()) continue;
        const qsizetype bar = piece.indexOf(u'|');
        if (bar <= 0) continue;
        const QString name = trimmedText(QStringView(piece).left(bar));
        if (name.isEmpty()) continue;
        fields[name.toStdString()] = piece.mid(bar + 1).toStdString();
    }
    if (fields.empty()) return std::nullopt;
    return fields;
}

bool looksLikeHostAddress(const QString& text) {
    const QString t = trimmedText(text);
    if (t.isEmpty()) return false;
    static const QRegularExpression host = ecmaRegex(
        u"^(?:[a-z0-9-]+\\.)+[a-z0-9-]+(?::\\d+)?(?:/|$)|^\\d{1,3}(?:\\.\\d{1,3}){3}(?::\\d+)?(?:/|$)",
        EcmaRegexFlag::IgnoreCase);
    return host.match(t).hasMatch();
}

QString normalizeSitePostUrl(const QString& raw) {
    QString s = decodeHtmlEntities(trimmedText(raw));
    if (s.isEmpty()) return QString();
    if (s.toLower().startsWith(u"mailto:")) return QString();
    static const QRegularExpression email = ecmaRegex(u"^[^\\s/@]+@[^\\s/@]+\\.[^\\s/@]+$");
    if (!s.startsWith(u"@http") && !s.startsWith(u"@//") && email.match(s).hasMatch()) return QString();
    if (s.startsWith(u"[video=")) {
        s.remove(0, 7);
    } else if (const qsizetype video = s.indexOf(u"video="); video >= 0) {
        s.remove(0, video + 6);
    }
    if (const qsizetype bars = s.indexOf(u"||"); bars >= 0) s.truncate(bars);
    s.remove(u']').remove(u'"').remove(u'\'');
    s = trimmedText(s);
    if (s.isEmpty()) return QString();
    if (s.startsWith(u"//")) {
        s.prepend(u"https:");
    } else if (s.startsWith(u'/')) {
        s.prepend(siteDefaultApiBase());
    } else if (looksLikeHostAddress(s)) {
        s.prepend(u"https://");
    } else if (!s.startsWith(u"http")) {
        s = siteDefaultApiBase() + u'/' + s;
    }
    return siteNormalizeUrl(s);
}

std::optional<QString> readSitePostPoster(const Json& post, const std::optional<Json>& extra,
                                          const QString& shortStory, const QString& fullStory) {
    const Json none;
    const Json& fields = extra ? *extra : none;
    const auto first = [](const Json& map, std::initializer_list<const char*> keys) -> std::optional<QString> {
        for (const char* key : keys) {
            if (auto url = extractImageUrl(member(map, key)); url && !url->isEmpty()) return url;
        }
        return std::nullopt;
    };
    const std::initializer_list<const char*> posterKeys = {"poster",      "poster_url",   "posterUrl",
                                                           "poster_image", "poster_img",  "poster_small",
                                                           "poster_medium", "poster_big", "poster_full"};
    auto found = first(post, posterKeys);
    if (!found) found = first(fields, posterKeys);
    if (!found) found = first(fields, {"cover", "image_news", "image_post", "image_preview"});
    if (found) return siteNormalizeUrl(*found);

    QStringList pictures = extractHtmlImageUrls(shortStory);
    if (pictures.isEmpty()) {
        found = first(post, {"image", "img", "thumb", "thumbnail"});
        if (!found) found = first(fields, {"thumb", "thumbnail", "image", "img"});
        if (found) return siteNormalizeUrl(*found);
        pictures = extractHtmlImageUrls(fullStory);
        if (pictures.isEmpty()) return std::nullopt;
    }
    return siteNormalizeUrl(pictures.first());
}

}  // namespace quorvinel
