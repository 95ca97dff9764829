#include "core/downloads/offline_title_record.h"

#include "core/downloads/offline_download_store.h"
#include "core/downloads/offline_title_store.h"
#include "core/texts/translate.h"
#include "core/titles/episode_semantics.h"
#include "core/titles/title_values.h"
#include "core/values/json_value_readers.h"

#include <QMap>

namespace quorvinel {
namespace {

using titles::member;
using titles::nonBlankText;
using titles::textOrEmpty;
using titles::trimmedValueText;

QList<AnimeEpisodeLink> readOfflineEpisodeLinks(const Json& value) {
    QList<AnimeEpisodeLink> episodes;
    if (!value.is_array()) return episodes;
    for (const Json& item : value) {
        if (!item.is_object()) continue;
        AnimeEpisodeLink episode{trimmedValueText(member(item, "title")), trimmedValueText(member(item, "link"))};
        if (episode.title.isEmpty() && episode.link.isEmpty()) continue;
        if (extractVideoEmbedUrl(episode.link).toLower().contains(u"/trailers/")) continue;
        if (episode.title.isEmpty()) {
            episode.title = translateTextWith(QStringLiteral("Серия {number}"), {{QStringLiteral("number"),
                                                                                 episodes.size() + 1}});
        }
        if (AnimeDetails::episodeSemanticsAt(episode, -1).kind == EpisodeSemanticKind::Trailer) continue;
        episodes.append(std::move(episode));
    }
    return episodes;
}

QList<AnimeCharacter> readOfflineCharacters(const Json& value) {
    QList<AnimeCharacter> characters;
    if (!value.is_array()) return characters;
    for (const Json& item : value) {
        if (!item.is_object()) continue;
        QString name = trimmedValueText(member(item, "name"));
        if (name.isEmpty()) continue;
        std::optional<QString> image = nonBlankText(member(item, "image_url"));
        if (!image) image = nonBlankText(member(item, "imageUrl"));
        characters.append(AnimeCharacter{std::move(name), std::move(image)});
    }
    return characters;
}

// The names as stored: the offline record gives back what was saved.
QList<AnimeCategory> readOfflineCategories(const Json& value) {
    QList<AnimeCategory> categories;
    if (!value.is_array()) return categories;
    for (const Json& item : value) {
        if (!item.is_object()) continue;
        const std::optional<qint64> id = parseIntegerText(textOrEmpty(member(item, "id")));
        if (!id || *id < 1) continue;
        categories.append(AnimeCategory{*id, textOrEmpty(member(item, "name"))});
    }
    return categories;
}

QList<FranchiseEntry> readOfflineChronology(const Json& value) {
    QList<FranchiseEntry> chronology;
    if (!value.is_array()) return chronology;
    for (const Json& item : value) {
        if (!item.is_object()) continue;
        FranchiseEntry entry;
        entry.title = trimmedValueText(member(item, "title"));
        if (entry.title.isEmpty()) continue;
        entry.postId = parseIntegerText(textOrEmpty(member(item, "id")));
        entry.url = nonBlankText(member(item, "url"));
        entry.linkedTitle = nonBlankText(member(item, "linked_title"));
        if (!entry.linkedTitle) entry.linkedTitle = nonBlankText(member(item, "linkedTitle"));
        entry.details = nonBlankText(member(item, "details"));
        entry.year = nonBlankText(member(item, "year"));
        chronology.append(std::move(entry));
    }
    return chronology;
}

}  // namespace

std::optional<AnimeDetails> readOfflineTitleRecord(const Json& map) {
    if (!map.is_object()) return std::nullopt;
    // The record's own reader gives the plain fields (ids and counts from
    // their text, dates through parseStoredDateTime); the lists the offline
    // form reads its own way.
    AnimeDetails::Fields f = AnimeDetails::fromJson(map).fields();
    if (f.id < 1 || f.title.isEmpty()) return std::nullopt;
    f.episodes = readOfflineEpisodeLinks(member(map, "episodes"));
    f.characters = readOfflineCharacters(member(map, "characters"));
    f.categories = readOfflineCategories(member(map, "categories"));
    f.chronology = readOfflineChronology(member(map, "chronology"));
    return AnimeDetails(std::move(f));
}

Task<std::optional<AnimeDetails>> loadStoredTitleRecord(qint64 animeId) {
    if (animeId < 1) co_return std::nullopt;
    if (!co_await OfflineDownloadStore::hasDownloadedEpisodes(animeId)) {
        co_await OfflineDownloadStore::deleteStoredTitleRecord(animeId);
        co_return std::nullopt;
    }
    const QMap<QString, Json> titles = co_await OfflineTitleStore::load();
    const auto it = titles.constFind(QString::number(animeId));
    if (it == titles.constEnd()) co_return std::nullopt;
    co_return readOfflineTitleRecord(*it);
}

AnimeDetails offlineTitleRecordOf(const DownloadedAnimeGroup& group, const std::optional<AnimeDetails>& stored) {
    QMap<qint64, DownloadedEpisodeEntry> byIndex;
    for (const DownloadedEpisodeEntry& entry : group.episodes) byIndex.insert(entry.episodeIndex, entry);

    AnimeDetails::Fields f = stored ? stored->fields() : AnimeDetails::Fields{};
    f.id = group.animeId;
    const QList<AnimeEpisodeLink> storedEpisodes = stored ? stored->episodes() : QList<AnimeEpisodeLink>{};
    QList<AnimeEpisodeLink> episodes;
    const qint64 last = byIndex.isEmpty() ? -1 : byIndex.lastKey();
    for (qint64 i = 0; i <= last; ++i) {
        const auto entry = byIndex.constFind(i);
        QString title = entry != byIndex.constEnd() ? entry->episodeTitle.trimmed() : QString();
        if (title.isEmpty() && i < storedEpisodes.size()) title = storedEpisodes[i].title.trimmed();
        if (title.isEmpty()) title = QString::number(i + 1) + QStringLiteral(" серия");
        episodes.append(AnimeEpisodeLink{title, entry != byIndex.constEnd() ? entry->sourceUrl : QString()});
    }
    f.episodes = episodes;

    const QString groupPoster = group.posterUrl.trimmed();
    if (!(stored && stored->poster() && !stored->poster()->trimmed().isEmpty())) {
        f.poster = groupPoster.isEmpty() ? std::nullopt : std::optional(groupPoster);
    }
    const QString groupTitle = group.title.trimmed();
    if (!groupTitle.isEmpty()) {
        f.title = groupTitle;
    } else if (!stored || stored->title().trimmed().isEmpty()) {
        f.title = QStringLiteral("Аниме #") + QString::number(group.animeId);
    }
    return AnimeDetails(std::move(f));
}

Task<AnimeDetails> buildOfflineTitleRecord(DownloadedAnimeGroup group) {
    const std::optional<AnimeDetails> stored = co_await loadStoredTitleRecord(group.animeId);
    co_return offlineTitleRecordOf(group, stored);
}

}  // namespace quorvinel
