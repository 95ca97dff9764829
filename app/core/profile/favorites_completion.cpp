#include "core/async/clock.h"
#include "core/catalog/anime_lookup.h"
#include "core/profile/profile_api.h"

#include <QHash>
#include <QUrl>

#include <vector>

namespace quorvinel {

namespace {

struct FavoriteTitleCacheEntry {
    qint64 postId = 0;
    std::optional<AnimeDetails> title;
    std::chrono::steady_clock::time_point expiry;
};

struct FavoriteTitleLoad {
    quint64 id = 0;
    Task<std::optional<AnimeDetails>> task;
};

struct FavoriteTitleMaps {
    // Oldest first.
    std::vector<FavoriteTitleCacheEntry> entries;
    QHash<qint64, FavoriteTitleLoad> loads;
    quint64 lastLoadId = 0;
};

FavoriteTitleMaps& favoriteTitles() {
    static FavoriteTitleMaps maps;
    return maps;
}

std::vector<FavoriteTitleCacheEntry>::iterator findFavoriteTitle(qint64 postId) {
    auto& entries = favoriteTitles().entries;
    return std::find_if(entries.begin(), entries.end(), [&](const auto& e) { return e.postId == postId; });
}

// The usable entry of a post; an expired one is removed.
const FavoriteTitleCacheEntry* liveFavoriteTitle(qint64 postId) {
    auto it = findFavoriteTitle(postId);
    if (it == favoriteTitles().entries.end()) return nullptr;
    if (clock::steadyNow() < it->expiry) return &*it;
    favoriteTitles().entries.erase(it);
    return nullptr;
}

void storeFavoriteTitle(qint64 postId, std::optional<AnimeDetails> title) {
    auto& entries = favoriteTitles().entries;
    if (auto it = findFavoriteTitle(postId); it != entries.end()) entries.erase(it);
    const auto life = title ? ProfileApi::kFoundTitleLife : ProfileApi::kMissingTitleLife;
    entries.push_back({postId, std::move(title), clock::steadyNow() + life});
    while (entries.size() > size_t(ProfileApi::kFavoriteTitleCacheSize)) entries.erase(entries.begin());
}

AnimeDetails reducedTitle(const AnimeDetails& full) {
    AnimeDetails::Fields fields;
    fields.id = full.id();
    fields.title = full.title();
    fields.poster = full.poster();
    for (const AnimeCharacter& character : full.characters()) fields.characters << AnimeCharacter{character.name, character.imageUrl};
    return AnimeDetails(std::move(fields));
}

Task<std::optional<AnimeDetails>> runFavoriteTitleLoad(qint64 postId, quint64 loadId) {
    std::optional<AnimeDetails> found;
    std::exception_ptr failure;
    try {
        Task<std::optional<AnimeDetails>> lookup = fetchAnimeById(postId);
        if (std::optional<AnimeDetails> title = co_await std::move(lookup)) found = reducedTitle(*title);
    } catch (...) {
        failure = std::current_exception();
    }
    storeFavoriteTitle(postId, found);
    auto& loads = favoriteTitles().loads;
    if (const auto it = loads.constFind(postId); it != loads.constEnd() && it->id == loadId) loads.remove(postId);
    if (failure) std::rethrow_exception(failure);
    co_return found;
}

// A lookup whose failure counts as no title.
Task<std::optional<AnimeDetails>> lookupOrNone(qint64 postId) {
    try {
        co_return co_await ProfileApi::lookupFavoriteTitle(postId);
    } catch (...) {
        co_return std::nullopt;
    }
}

QString trimmedOrEmpty(const std::optional<QString>& text) { return text ? text->trimmed() : QString(); }

}  // namespace

Task<std::optional<AnimeDetails>> ProfileApi::lookupFavoriteTitle(qint64 postId) {
    if (const FavoriteTitleCacheEntry* entry = liveFavoriteTitle(postId))
        return Task<std::optional<AnimeDetails>>::fromValue(entry->title);
    FavoriteTitleMaps& maps = favoriteTitles();
    if (const auto it = maps.loads.constFind(postId); it != maps.loads.constEnd()) return it->task;
    const quint64 id = ++maps.lastLoadId;
    Task<std::optional<AnimeDetails>> load = runFavoriteTitleLoad(postId, id);
    // A load that finished at once has already stored its answer.
    if (!load.isReady()) maps.loads.insert(postId, {id, load});
    return load;
}

Task<ProfileFavorites> ProfileApi::completeFavorites(ProfileFavorites favorites) {
    QList<qint64> ids;
    const auto gatherTitles = [&] {
        for (const FavoriteAnimeEntry& entry : favorites.anime)
            if (entry.postId > 0 && entry.posterUrl.trimmed().isEmpty() && !ids.contains(entry.postId)) ids << entry.postId;
    };
    const auto gatherCharacters = [&] {
        for (const FavoriteCharacterEntry& entry : favorites.characters)
            if (entry.postId > 0 && entry.characterImage.trimmed().isEmpty() && !ids.contains(entry.postId))
                ids << entry.postId;
    };
    if (favorites.activeTab == ProfileFavoritesActiveTab::Characters) {
        gatherCharacters();
        gatherTitles();
    } else {
        gatherTitles();
        gatherCharacters();
    }
    if (ids.isEmpty()) co_return favorites;

    QHash<qint64, AnimeDetails> found;
    QList<qint64> pending;
    for (qint64 id : ids) {
        if (const FavoriteTitleCacheEntry* entry = liveFavoriteTitle(id)) {
            if (entry->title) found.insert(id, *entry->title);
            continue;
        }
        pending << id;
    }
    pending = pending.mid(0, kLookupsPerCompletion);
    for (qsizetype start = 0; start < pending.size(); start += kLookupGroup) {
        const QList<qint64> group = pending.mid(start, kLookupGroup);
        std::vector<Task<std::optional<AnimeDetails>>> lookups;
        for (qint64 id : group) lookups.push_back(lookupOrNone(id));
        for (size_t i = 0; i < lookups.size(); ++i) {
            if (std::optional<AnimeDetails> title = co_await lookups[i]) found.insert(group[qsizetype(i)], *title);
        }
    }
    if (found.isEmpty()) co_return favorites;

    bool changed = false;
    QList<FavoriteAnimeEntry> anime = favorites.anime;
    for (FavoriteAnimeEntry& entry : anime) {
        const auto it = found.constFind(entry.postId);
        if (it == found.constEnd() || !entry.posterUrl.trimmed().isEmpty()) continue;
        const QString poster = trimmedOrEmpty(it->poster());
        if (poster.isEmpty()) continue;
        entry.posterUrl = poster;
        changed = true;
    }
    QList<FavoriteCharacterEntry> characters = favorites.characters;
    for (FavoriteCharacterEntry& entry : characters) {
        const auto it = found.constFind(entry.postId);
        if (it == found.constEnd()) continue;
        const AnimeDetails& title = *it;
        QString image = entry.characterImage.trimmed();
        if (image.isEmpty() && !title.characters().isEmpty()) {
            const QList<AnimeCharacter>& cast = title.characters();
            const std::optional<int> match = matchTitleCharacterIndex(
                entry.characterName, image, entry.characterIndex, int(cast.size()),
                [&](int i) { return cast[i].name; }, [&](int i) { return trimmedOrEmpty(cast[i].imageUrl); });
            if (match) image = trimmedOrEmpty(cast[*match].imageUrl);
        }
        const QString poster =
            entry.animePosterUrl.trimmed().isEmpty() ? trimmedOrEmpty(title.poster()) : entry.animePosterUrl.trimmed();
        const QString animeTitle =
            entry.animeTitle.trimmed().isEmpty() ? title.title().trimmed() : entry.animeTitle;
        if (image == entry.characterImage.trimmed() && poster == entry.animePosterUrl.trimmed() &&
            animeTitle == entry.animeTitle)
            continue;
        entry.characterImage = image;
        entry.animePosterUrl = poster;
        entry.animeTitle = animeTitle;
        changed = true;
    }
    if (!changed) co_return favorites;
    favorites.anime = std::move(anime);
    favorites.characters = std::move(characters);
    co_return favorites;
}

void ProfileApi::resetFavoriteTitlesForTesting() {
    favoriteTitles().entries.clear();
    favoriteTitles().loads.clear();
}

qsizetype ProfileApi::favoriteTitleCacheSize() { return qsizetype(favoriteTitles().entries.size()); }

std::optional<int> matchTitleCharacterIndex(const QString& wantedName, const QString& wantedImage, qint64 wantedIndex,
                                            int count, const std::function<QString(int)>& nameAt,
                                            const std::function<QString(int)>& imageAt) {
    const QString wantName = normalizeCharacterName(wantedName);
    const QString wantImage = normalizeImagePath(wantedImage);
    if (wantName.isEmpty() && wantImage.isEmpty()) return std::nullopt;
    const auto matches = [&](int i) {
        if (!wantName.isEmpty() && wantName != normalizeCharacterName(nameAt(i))) return false;
        if (wantImage.isEmpty()) return true;
        const QString image = normalizeImagePath(imageAt(i));
        return wantImage == image ||
               (!image.isEmpty() && (image.endsWith(wantImage) || wantImage.endsWith(image)));
    };
    if (wantedIndex >= 0 && wantedIndex < count && matches(int(wantedIndex))) return int(wantedIndex);
    std::optional<int> only;
    for (int i = 0; i < count; ++i) {
        if (!matches(i)) continue;
        if (only) return std::nullopt;
        only = i;
    }
    return only;
}

QString normalizeCharacterName(const QString& text) { return text.simplified().toLower(); }

QString normalizeImagePath(const QString& text) {
    QString path = text.trimmed().toLower().replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (path.isEmpty()) return path;
    const QUrl url(path, QUrl::StrictMode);
    if (url.isValid()) {
        path = url.path();
    } else {
        const qsizetype cut = path.indexOf(QRegularExpression(QStringLiteral("[?#]")));
        if (cut >= 0) path.truncate(cut);
    }
    static const QRegularExpression kSlashes(QStringLiteral("/{2,}"));
    return path.replace(kSlashes, QStringLiteral("/"));
}

}  // namespace quorvinel
