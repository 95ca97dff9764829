// libFuzzer target over the title record's readers: episode labels
// (classifyEpisodeLabel) and raw site posts (AnimeDetails::fromSitePost),
// with the map form and the recently viewed cache built from the result.
//
// The first byte chooses what the rest is:
//   0 mod 3: an episode label, read at index (byte / 3) % 8 − 1;
//   1 mod 3: a post as JSON text;
//   2 mod 3: post fields separated by U+001E, in the order of kFieldKeys
//            (so the packed "xfields" text and the stories mutate directly).

#include "core/titles/anime_cache.h"
#include "core/titles/anime_details.h"
#include "core/titles/episode_semantics.h"
#include "core/titles/site_links.h"
#include "core/titles/site_post_episodes.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <cstdlib>

namespace {

using namespace quorvinel;

const char* const kFieldKeys[] = {"xfields", "full_story", "short_story", "category", "title", "news_read",
                                  "rating",  "date",       "poster",      "id",       "badge"};

void check(bool condition) {
    if (!condition) std::abort();
}

void readLabel(const QString& title, int index) {
    const AnimeEpisodeLink episode{title, QString()};
    const EpisodeSemantics s = classifyEpisodeLabel(episode, index);
    switch (s.kind) {
    case EpisodeSemanticKind::RegularRange:
        check(s.number && s.rangeEnd && *s.number < *s.rangeEnd && *s.rangeEnd - *s.number <= 500);
        check(s.numberTexts.size() == *s.rangeEnd - *s.number + 1);
        break;
    case EpisodeSemanticKind::RegularSingle:
    case EpisodeSemanticKind::RegularDecimal:
    case EpisodeSemanticKind::RegularSubEpisode:
    case EpisodeSemanticKind::Unknown: check(s.numberTexts.size() == 1 && s.number.has_value()); break;
    default: check(s.numberTexts.isEmpty()); break;
    }
    check(AnimeDetails::episodeSemanticsAt(episode, index) == s);
    check(!AnimeDetails::episodeNumbersAt(episode, index).isEmpty());
    extractVideoEmbedUrl(title);
}

void readPost(const Json& post) {
    const AnimeDetails anime = AnimeDetails::fromSitePost(post);
    for (const AnimeEpisodeLink& episode : anime.episodes()) check(!isTrailerEpisode(episode));
    check(sortEpisodeLinks(anime.episodes()).size() == anime.episodes().size());
    const int count = int(anime.episodes().size());
    const int index = anime.indexOfEpisode({std::nullopt, anime.title(), 3});
    check(count == 0 ? index == 0 : index >= 0 && index < count);
    check(anime.episodeNumberTextCountThrough(count - 1) == anime.episodeNumberTextCount());
    recordedEpisodeNumber(anime, 0, 1);

    const Json map = anime.toMap();
    (void)dumpJson(map);
    const AnimeDetails back = AnimeDetails::fromJson(map);
    check(back.id() == anime.id());
    const Json cache = buildAnimeCache(back, map, anime.poster().value_or(QString()));
    (void)AnimeDetails::fromJson(cache);
}

Json fieldsPost(const QString& text) {
    Json post = Json::object();
    const QStringList parts = text.split(QChar(0x1E));
    for (qsizetype i = 0; i < parts.size() && i < qsizetype(std::size(kFieldKeys)); ++i) {
        post[kFieldKeys[i]] = parts[i].toStdString();
    }
    return post;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    installSiteLinkResolver({[] { return QStringLiteral("https://api.example.invalid"); },
                             [](const QString& url) { return url.trimmed(); }});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const uint8_t mode = data[0];
    const char* rest = reinterpret_cast<const char*>(data + 1);
    const size_t length = size - 1;
    switch (mode % 3) {
    case 0: readLabel(QString::fromUtf8(rest, qsizetype(length)), int(mode / 3 % 8) - 1); break;
    case 1: {
        const Json post = Json::parse(rest, rest + length, nullptr, false);
        if (!post.is_discarded()) readPost(post);
        break;
    }
    default: readPost(fieldsPost(QString::fromUtf8(rest, qsizetype(length)))); break;
    }
    return 0;
}
