#include "core/voiceover/kodik_catalog.h"

#include "core/values/json_value_readers.h"
#include "core/voiceover/kodik_json_readers.h"
#include "core/voiceover/kodik_links.h"

#include <QSet>

#include <algorithm>

namespace quorvinel {
namespace {

constexpr qint64 kMaxEpisode = 10'000;
constexpr qint64 kMaxSeason = 1'000;

QString textAt(const Json& map, std::initializer_list<std::string_view> keys) {
    return readJsonString(firstNonNullValue(map, keys));
}

qint64 intAt(const Json& map, std::initializer_list<std::string_view> keys, qint64 fallback) {
    return readKodikInt(firstNonNullValue(map, keys), fallback);
}

// A map's entry keys arrive as text; a list element may be anything.
template <class T>
QList<T> readEntries(const Json& value, const char* keyName) {
    QList<T> result;
    if (value.is_array()) {
        for (const Json& element : value) {
            if (element.is_object()) result << T::fromJson(element);
        }
    } else if (value.is_object()) {
        for (const auto& [key, entry] : value.items()) {
            if (entry.is_object()) {
                Json copy = entry;
                if (!copy.contains(keyName)) copy[keyName] = key;
                result << T::fromJson(copy);
            } else if constexpr (std::is_same_v<T, KodikEpisode>) {
                result << T::fromJson(Json{{"episode", key}, {"player_url", entry}});
            }
        }
    }
    return result;
}

}  // namespace

KodikEpisode KodikEpisode::fromJson(const Json& map) {
    KodikEpisode episode;
    episode.number = std::clamp<qint64>(intAt(map, {"episode", "number", "num"}, 1), 1, kMaxEpisode);
    episode.lastNumber = readKodikEpisodeEnd(map, episode.number);
    episode.episodeLabel = readKodikEpisodeLabel(map, episode.number, episode.lastNumber);
    episode.title = textAt(map, {"title", "name", "episode_title"});
    episode.link = textAt(map, {"link", "url"});
    episode.playerUrl = textAt(map, {"player_url", "source_url", "iframe_url", "link"});
    episode.screenshots = readKodikStringList(jsonValueAt(map, "screenshots"), 5);
    return episode;
}

bool KodikEpisode::containsNumber(qint64 n) const { return n >= 1 && number <= n && n <= end(); }

QString KodikEpisode::rangeLabel() const {
    const QString own = episodeLabel.trimmed();
    if (!own.isEmpty()) return own;
    if (end() == number) return QString::number(number);
    return QString::number(number) + u'-' + QString::number(end());
}

QString KodikEpisode::label() const {
    if (!title.isEmpty()) return title;
    return rangeLabel() + QStringLiteral(" серия");
}

KodikSeason KodikSeason::fromJson(const Json& map) {
    KodikSeason season;
    season.number = std::clamp<qint64>(intAt(map, {"season", "number", "num"}, 1), 1, kMaxSeason);
    season.title = textAt(map, {"title", "name"});
    season.episodes = readEntries<KodikEpisode>(jsonValueAt(map, "episodes"), "episode");
    std::stable_sort(season.episodes.begin(), season.episodes.end(), [](const KodikEpisode& a, const KodikEpisode& b) {
        return a.number != b.number ? a.number < b.number : a.end() < b.end();
    });
    season.episodeCount = readKodikInt(jsonValueAt(map, "episode_count"), 0);
    if (season.episodeCount < 1) season.episodeCount = season.episodes.size();
    return season;
}

const KodikEpisode* KodikSeason::episodeContaining(qint64 n) const {
    for (const KodikEpisode& episode : episodes) {
        if (episode.containsNumber(n)) return &episode;
    }
    return nullptr;
}

KodikTranslation KodikTranslation::fromJson(const Json& map) {
    KodikTranslation translation;
    translation.seasons = readEntries<KodikSeason>(jsonValueAt(map, "seasons"), "season");
    std::stable_sort(translation.seasons.begin(), translation.seasons.end(),
                     [](const KodikSeason& a, const KodikSeason& b) { return a.number < b.number; });
    translation.id = textAt(map, {"translation_id", "id"});
    translation.title = textAt(map, {"translation_title", "title"});
    const Json& type = firstNonNullValue(map, {"translation_type", "type"});
    translation.type = type.is_null() ? QStringLiteral("voice") : readJsonString(type);
    translation.apiBaseLink = textAt(map, {"api_base_link", "translation_base_link", "api_link", "original_link"});
    translation.baseLink = textAt(map, {"base_link", "link", "url"});
    translation.playerUrl = textAt(map, {"player_url", "source_url", "iframe_url", "base_link"});
    translation.quality = textAt(map, {"quality", "quality_label"});
    if (!translation.quality.isEmpty()) translation.qualities << translation.quality;
    for (const QString& quality : readKodikStringList(jsonValueAt(map, "qualities"), 20)) {
        if (!translation.qualities.contains(quality)) translation.qualities << quality;
    }
    translation.episodeCount = std::clamp<qint64>(intAt(map, {"episode_count", "episodes_count"}, 0), 0, kMaxEpisode);
    translation.firstEpisode = std::clamp<qint64>(intAt(map, {"first_episode", "episode_first"}, 0), 0, kMaxEpisode);
    translation.lastSeason = std::clamp<qint64>(intAt(map, {"last_season"}, 1), 1, kMaxSeason);
    translation.lastEpisode = std::clamp<qint64>(intAt(map, {"last_episode"}, 0), 0, kMaxEpisode);
    translation.isDefault = readKodikBool(firstNonNullValue(map, {"is_default", "is_current"}));
    return translation;
}

const KodikSeason* KodikTranslation::seasonNumbered(qint64 number) const {
    for (const KodikSeason& season : seasons) {
        if (season.number == number) return &season;
    }
    return nullptr;
}

std::optional<qint64> KodikTranslation::numericId() const {
    const std::optional<qint64> parsed = parseIntegerText(id);
    if (parsed && *parsed >= 1) return parsed;
    return std::nullopt;
}

QString KodikTranslation::apiOrBaseLink() const {
    const QString api = apiBaseLink.trimmed();
    return api.isEmpty() ? baseLink.trimmed() : api;
}

bool KodikTranslation::isSubtitleType() const { return type.toLower().contains(QLatin1String("sub")); }

QString KodikTranslation::displayTitle() const {
    if (!title.isEmpty()) return title;
    if (!id.isEmpty()) {
        return (isSubtitleType() ? QStringLiteral("Субтитры") : QStringLiteral("Озвучка")) + QStringLiteral(" #") + id;
    }
    return isSubtitleType() ? QStringLiteral("Субтитры") : QStringLiteral("Kodik");
}

KodikCatalog KodikCatalog::fromJson(const Json& map) {
    KodikCatalog catalog;
    const Json& list = firstNonNullValue(map, {"translations", "items"});
    if (list.is_array()) {
        for (const Json& element : list) {
            if (!element.is_object()) continue;
            KodikTranslation translation = KodikTranslation::fromJson(element);
            if (translation.seasons.isEmpty() && translation.playerUrl.isEmpty()) continue;
            catalog.translations << std::move(translation);
        }
    }
    catalog.postId = intAt(map, {"post_id", "anime_id"}, 0);
    catalog.playerLink = textAt(map, {"player_link", "kodik_url"});
    catalog.uid = textAt(map, {"uid"});
    catalog.source = textAt(map, {"source"});
    catalog.hasKodikToken = readKodikBool(jsonValueAt(map, "has_kodik_token"));
    catalog.qualities = readKodikStringList(jsonValueAt(map, "qualities"), 20);
    catalog.generatedAt = intAt(map, {"generated_at"}, 0);
    return catalog;
}

const KodikTranslation* KodikCatalog::translationFor(const KodikWatchProgress& progress) const {
    if (progress.translationId && *progress.translationId >= 1) {
        for (const KodikTranslation& translation : translations) {
            if (translation.numericId() == progress.translationId) return &translation;
        }
    }
    const QString wanted = progress.translationTitle.trimmed().toLower();
    if (!wanted.isEmpty()) {
        for (const KodikTranslation& translation : translations) {
            if (translation.displayTitle().trimmed().toLower() == wanted) return &translation;
        }
    }
    for (const KodikTranslation& translation : translations) {
        if (translation.isDefault) return &translation;
    }
    return translations.isEmpty() ? nullptr : &translations.first();
}

QString episodeNumberLabel(const KodikWatchProgress& progress) {
    if (!progress.episode || *progress.episode < 1) return QStringLiteral("Фильм");
    return QString::number(*progress.episode) + QStringLiteral(" серия");
}

QString episodeDisplayLabel(const KodikWatchProgress& progress) {
    const QString own = progress.episodeTitle.trimmed();
    return own.isEmpty() ? episodeNumberLabel(progress) : own;
}

namespace {

const KodikEpisode* progressEntry(const KodikTranslation* translation, const KodikWatchProgress& progress) {
    if (!translation || !progress.episode || *progress.episode < 1) return nullptr;
    const KodikSeason* season = translation->seasonNumbered(progress.season.value_or(1));
    return season ? season->episodeContaining(*progress.episode) : nullptr;
}

QString firstScreenshot(const KodikEpisode* episode) {
    if (!episode) return {};
    for (const QString& shot : episode->screenshots) {
        if (!shot.trimmed().isEmpty()) return shot.trimmed();
    }
    return {};
}

}  // namespace

QString catalogEpisodeTitle(const KodikTranslation* translation, const KodikWatchProgress& progress) {
    if (const KodikEpisode* episode = progressEntry(translation, progress)) {
        const QString label = episode->label().trimmed();
        if (!label.isEmpty()) return label;
    }
    return episodeDisplayLabel(progress).trimmed();
}

QString catalogEpisodeScreenshot(const KodikTranslation* translation, const KodikWatchProgress& progress) {
    const QString shot = firstScreenshot(progressEntry(translation, progress));
    return shot.isEmpty() ? progress.screenshotUrl.trimmed() : shot;
}

QStringList voiceOverLinkCandidates(const KodikEpisode* episode, const KodikTranslation* translation,
                                    const QString& catalogLink, const QString& baseLink) {
    const QStringList raw{episode ? episode->playerUrl : QString(), episode ? episode->link : QString(),
                          translation ? translation->apiBaseLink : QString(), translation ? translation->baseLink : QString(),
                          translation ? translation->playerUrl : QString(), catalogLink, baseLink};
    QStringList out;
    for (const QString& link : raw) out << normalizeKodikLink(link);
    return out;
}

QString catalogEpisodeScreenshotAnyTranslation(const KodikCatalog& catalog, const KodikWatchProgress& progress,
                                               const KodikTranslation* translation) {
    const QString own = catalogEpisodeScreenshot(translation, progress);
    if (!own.isEmpty()) return own;
    if (!progress.episode || *progress.episode < 1) return {};
    for (const KodikTranslation& candidate : catalog.translations) {
        const QString shot = firstScreenshot(progressEntry(&candidate, progress));
        if (!shot.isEmpty()) return shot;
    }
    return {};
}

bool isAutoQualityLabel(const QString& label) {
    const QString text = label.trimmed().toLower();
    return text.isEmpty() || text == u"auto" || text == u"авто";
}

}  // namespace quorvinel

#include "moc_kodik_catalog.cpp"
