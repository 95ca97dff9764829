#include "core/profile/pinned_favorite_entry.h"

#include "core/net/server_mirrors.h"
#include "core/net/site_url_normalisation.h"
#include "core/users/user_xfields.h"
#include "core/values/ecma_regex.h"
#include "core/values/json_value_readers.h"

namespace quorvinel {

namespace {

// "Present" here means a non-null value under the key.
const Json& firstPinnedValue(const Json& map, std::initializer_list<std::string_view> keys) {
    return firstNonNullValue(map, keys);
}

bool hasPinnedValue(const Json& map, std::string_view key) { return !jsonValueAt(map, key).is_null(); }

// The integer reading of the pinned records: null 0, an integer itself,
// anything else its text parsed, else the fallback.
qint64 pinnedIntOf(const Json& value, qint64 fallback = 0) {
    if (value.is_null()) return 0;
    if (value.is_number_integer()) return value.get<qint64>();
    bool ok = false;
    const qint64 parsed = jsonTextForm(value).trimmed().toLongLong(&ok, 10);
    return ok ? parsed : fallback;
}

// A value's text parsed as an integer; none when it is no number.
std::optional<qint64> pinnedTextInt(const Json& value) {
    bool ok = false;
    const qint64 parsed = jsonTextForm(value).trimmed().toLongLong(&ok, 10);
    return ok ? std::optional<qint64>(parsed) : std::nullopt;
}

QString xfieldsPoster(const Json& map, std::initializer_list<const char*> keys) {
    const Json& raw = jsonValueAt(map, "xfields");
    if (raw.is_null()) return {};
    const XfieldsMap fields = parseXfields(std::optional<QString>(jsonTextForm(raw)));
    for (const char* key : keys) {
        const auto it = fields.constFind(QString::fromLatin1(key));
        if (it != fields.constEnd()) return it->trimmed();
    }
    return {};
}

}  // namespace

Json normalizePostCardJson(const Json& map) {
    Json out = map.is_object() ? map : Json::object();
    const Json& id = firstPinnedValue(out, {"postId", "post_id", "post", "id", "news_id"});
    out["postId"] = id.is_null() ? 0 : pinnedTextInt(id).value_or(0);
    out["title"] = toJson(readJsonString(firstPinnedValue(out, {"title", "name", "post_title"})));

    const Json& posterValue =
        firstPinnedValue(out, {"posterUrl", "poster_url", "poster", "poster_image", "poster_img", "image", "img"});
    QString poster = posterValue.is_null() ? QString() : jsonTextForm(posterValue);
    if (poster.trimmed().isEmpty() && hasPinnedValue(out, "xfields")) {
        poster = xfieldsPoster(out, {"poster", "poster_url", "poster_image", "poster_img", "posterUrl", "poster_small",
                                     "poster_medium", "poster_big"});
    }
    out["posterUrl"] = toJson(normalizeMediaUrl(poster));

    if (!hasPinnedValue(out, "listTypeLabel") && hasPinnedValue(out, "list_type_label"))
        out["listTypeLabel"] = toJson(jsonTextForm(out["list_type_label"]));
    const auto copyCount = [&](const char* canonical, const char* snake) {
        if (hasPinnedValue(out, canonical) || !hasPinnedValue(out, snake)) return;
        const std::optional<qint64> count = pinnedTextInt(out[snake]);
        out[canonical] = count ? Json(*count) : Json();
    };
    copyCount("epWatched", "ep_watched");
    copyCount("epTotal", "ep_total");
    return out;
}

PinnedFavoriteEntry PinnedFavoriteEntry::fromJson(const Json& map) {
    PinnedFavoriteEntry entry;
    entry.postId = pinnedIntOf(firstPinnedValue(map, {"postId", "post_id", "id", "news_id"}));
    entry.title = readJsonString(firstPinnedValue(map, {"title", "name", "post_title"}));
    if (entry.title.isEmpty()) entry.title = kUntitled;
    QString poster = readJsonString(
        firstPinnedValue(map, {"posterUrl", "poster_url", "poster", "img", "image", "poster_img", "poster_image"}));
    if (poster.isEmpty() && hasPinnedValue(map, "xfields")) {
        poster = xfieldsPoster(map,
                               {"poster", "poster_url", "poster_image", "poster_img", "poster_small", "poster_medium",
                                "poster_big"});
    }
    entry.posterUrl = normalizePosterLink(poster);
    entry.listTypeLabel =
        readJsonString(firstPinnedValue(map, {"listTypeLabel", "list_type_label", "listType", "list_type", "type_label"}));
    const Json& watched = firstPinnedValue(map, {"epWatched", "ep_watched", "episode_watched"});
    if (!watched.is_null()) entry.epWatched = pinnedIntOf(watched);
    const Json& total = firstPinnedValue(map, {"epTotal", "ep_total", "episode_total"});
    if (!total.is_null()) entry.epTotal = pinnedIntOf(total);
    return entry;
}

PinnedFavoriteEntry PinnedFavoriteEntry::withPoster(const QString& poster) const {
    PinnedFavoriteEntry copy = *this;
    copy.posterUrl = poster;
    return copy;
}

QString normalizePosterLink(const QString& text) {
    QString link = text.trimmed();
    if (link.isEmpty()) return {};
    if (link.toLower().startsWith(QLatin1String("mailto:"))) return {};
    static const QRegularExpression kEmail = ecmaRegex(u"^[^\\s/@]+@[^\\s/@]+\\.[^\\s/@]+$");
    if (!link.startsWith(QLatin1String("@http")) && !link.startsWith(QLatin1String("@//")) &&
        kEmail.match(link).hasMatch())
        return {};
    if (link.startsWith(QLatin1Char('@'))) link.remove(0, 1);
    ServerMirrors& mirrors = ServerMirrors::instance();
    if (link.startsWith(QLatin1String("//"))) return mirrors.normalizeSiteUrl(QStringLiteral("https:") + link);
    if (link.startsWith(QLatin1Char('/'))) return mirrors.normalizeSiteUrl(defaultApiBaseUrl() + link);
    if (link.startsWith(QLatin1String("http"))) return mirrors.normalizeSiteUrl(link);
    return mirrors.normalizeSiteUrl(defaultApiBaseUrl() + QLatin1Char('/') + link);
}

}  // namespace quorvinel
