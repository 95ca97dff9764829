#include "core/catalog/top_list_entry.h"

#include "core/catalog/catalog_readers.h"
#include "core/catalog/poster_image_url.h"
#include "core/net/site_url_normalisation.h"
#include "core/texts/translate.h"
#include "core/titles/site_post_values.h"
#include "core/values/json_value_readers.h"
#include "core/values/number_format.h"

#include <QRegularExpression>

#include <cmath>

namespace quorvinel {
namespace {

// A missing value reads as no text.
QString textForm(const Json& value) { return value.is_null() ? QString() : jsonTextForm(value); }

const Json& field(const Json& map, const char* key) { return jsonValueAt(map, key); }

// An integer read from the value's text form ("12", 12), else none.
std::optional<qint64> integerOf(const Json& value) {
    if (value.is_null()) return std::nullopt;
    return parseIntegerText(jsonTextForm(value));
}

// The first candidate that is not blank, trimmed.
QString firstNonBlank(std::initializer_list<QString> candidates) {
    for (const QString& candidate : candidates) {
        const QString trimmed = candidate.trimmed();
        if (!trimmed.isEmpty()) return trimmed;
    }
    return {};
}

// A number from a number, a rating map or a text with "," or "." as the
// decimal sign (else its first number).
std::optional<double> looseNumber(const Json& value) {
    if (value.is_null()) return std::nullopt;
    if (value.is_number()) return value.get<double>();
    if (value.is_object()) {
        for (const char* key : {"total_rate", "totalRate", "rate", "avg", "average", "value"}) {
            const auto it = value.find(key);
            if (it == value.end()) continue;
            if (const std::optional<double> inner = looseNumber(*it)) return inner;
        }
    }
    QString text = textForm(value).trimmed();
    if (text.isEmpty()) return std::nullopt;
    text.replace(u',', u'.');
    bool ok = false;
    const double parsed = text.toDouble(&ok);
    if (ok && std::isfinite(parsed)) return parsed;
    static const QRegularExpression number(QStringLiteral("-?\\d+(?:\\.\\d+)?"));
    const QRegularExpressionMatch match = number.match(text);
    if (!match.hasMatch()) return std::nullopt;
    const double first = match.captured(0).toDouble(&ok);
    return ok && std::isfinite(first) ? std::optional<double>(first) : std::nullopt;
}

std::optional<double> ratingOf(const Json& map) {
    std::optional<double> primary;
    for (const char* key : {"rating", "rating_avg", "total_rate", "m_rating"}) {
        const auto it = map.find(key);
        if (it == map.end()) continue;
        primary = looseNumber(*it);
        break;
    }
    const auto oneDecimal = [](double v) { return QString::number(v, 'f', 1).toDouble(); };
    if (primary && *primary > 0 && *primary <= 10) return oneDecimal(*primary);
    const double sum = looseNumber(field(map, "m_rating_sum")).value_or(0);
    const double count = looseNumber(field(map, "m_rating_count")).value_or(0);
    if (sum > 0 && sum <= 10) return oneDecimal(sum);
    if (count > 0) return oneDecimal(sum / count);
    if (primary && *primary > 0) return oneDecimal(*primary);
    if (sum > 0) return oneDecimal(sum);
    return std::nullopt;
}

QString posterOf(const Json& map, const Json& extra) {
    const auto candidate = [](const Json& from, const char* key) {
        return extractFirstImageUrl(textForm(from.is_object() ? field(from, key) : Json()));
    };
    for (const char* key : {"poster_url", "posterUrl", "poster", "poster_image", "poster_img"}) {
        if (const QString found = candidate(map, key); !found.isEmpty()) return normalizeMediaUrl(found);
    }
    for (const char* key : {"poster_url", "posterUrl", "poster", "poster_image", "poster_img", "poster_small",
                            "poster_medium", "poster_big"}) {
        if (const QString found = candidate(extra, key); !found.isEmpty()) return normalizeMediaUrl(found);
    }
    if (const QString found = candidate(map, "full_story"); !found.isEmpty()) return normalizeMediaUrl(found);
    return {};
}

}  // namespace

TopListEntry TopListEntry::fromJson(const Json& map) {
    TopListEntry entry;
    const Json extra = parseExtraFields(field(map, "xfields")).value_or(Json::object());
    const auto extraText = [&](const char* key) { return textForm(field(extra, key)); };
    entry.position = int(integerOf(field(map, "position")).value_or(0));
    entry.animeId = integerOf(field(map, "id")).value_or(0);
    entry.title = textForm(field(map, "title")).trimmed();
    entry.posterUrl = posterOf(map, extra);
    entry.year = firstNonBlank({textForm(field(map, "year")), extraText("year")});
    entry.type = firstNonBlank({textForm(field(map, "type")), extraText("type")});
    entry.episodeLabel = firstNonBlank({textForm(field(map, "current_episode_label")), extraText("seria"),
                                        extraText("titleseria"), extraText("newepisodeseria")});
    entry.rating = ratingOf(map);
    std::optional<qint64> views = integerOf(field(map, "news_read"));
    if (!views) views = integerOf(field(map, "views"));
    entry.views = std::max<qint64>(0, views.value_or(0));
    return entry;
}

QString TopListEntry::viewsText() const {
    if (views < 1) return translateText(QStringLiteral("Без просмотров"));
    return translateTextWith(QStringLiteral("{count} просмотров"), {{QStringLiteral("count"), formatGroupedDigits(views)}});
}

QString TopListEntry::ratingText() const {
    return rating && *rating > 0 ? QString::number(*rating, 'f', 1) : QStringLiteral("—");
}

QList<TopListEntry> parseTopListItems(const Json& payload) {
    QList<TopListEntry> out;
    const auto it = payload.is_object() ? payload.find("items") : payload.end();
    if (!payload.is_object() || it == payload.end() || !it->is_array()) return out;
    for (const Json& item : *it) {
        if (item.is_object()) out << TopListEntry::fromJson(item);
    }
    return out;
}

bool topListHasMore(const Json& payload) {
    if (!payload.is_object()) return false;
    const auto it = payload.find("has_more");
    if (it == payload.end()) return false;
    if (it->is_number_integer()) return it->get<qint64>() == 1;
    if (it->is_string()) {
        bool ok = false;
        const qint64 value = QString::fromStdString(it->get<std::string>()).trimmed().toLongLong(&ok);
        return ok && value == 1;
    }
    return false;  // true, 1.0 and the like do not parse as an integer
}

}  // namespace quorvinel

#include "moc_top_list_entry.cpp"
