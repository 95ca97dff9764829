#include "core/titles/site_post_reader.h"

#include "core/errors.h"
#include "core/texts/translate.h"
#include "core/titles/anime_details.h"
#include "core/titles/post_content.h"
#include "core/titles/site_post_episodes.h"
#include "core/titles/site_post_markup.h"
#include "core/titles/site_post_values.h"
#include "core/titles/title_values.h"
#include "core/values/ecma_regex.h"
#include "core/values/json_value_readers.h"

namespace quorvinel {

using namespace titles;

namespace {

const Json& extraField(const std::optional<Json>& extra, std::string_view key) {
    static const Json none;
    return extra ? member(*extra, key) : none;
}

std::optional<QString> extraText(const std::optional<Json>& extra, std::string_view key) {
    return valueText(extraField(extra, key));
}

QList<AnimeEpisodeLink> readEpisodes(const std::optional<Json>& extra) {
    QList<AnimeEpisodeLink> episodes = parseEpisodePlayerField(extraField(extra, "paluerfull"));
    const Json& series = extraField(extra, "series_list");
    if (episodes.isEmpty() && series.is_object()) {
        for (auto it = series.begin(); it != series.end(); ++it) {
            if (it.value().is_null()) continue;
            episodes.append(AnimeEpisodeLink{QString::fromStdString(it.key()), jsonTextForm(it.value())});
        }
    }
    QList<AnimeEpisodeLink> playable;
    playable.reserve(episodes.size());
    for (const AnimeEpisodeLink& episode : std::as_const(episodes)) {
        if (!isTrailerEpisode(episode)) playable.append(episode);
    }
    return sortEpisodeLinks(playable);
}

std::optional<QString> readKodikUrl(const std::optional<Json>& extra) {
    const auto raw = extraText(extra, "kodik");
    if (!raw || trimmedText(*raw).isEmpty()) return std::nullopt;
    QString s = trimmedText(*raw);
    if (s.startsWith(u"[video=")) {
        s.remove(0, 7);
    } else if (const qsizetype video = s.indexOf(u"video="); video >= 0) {
        s = s.mid(video + 6);
    }
    if (const qsizetype bars = s.indexOf(u"||"); bars >= 0) s.truncate(bars);
    s = trimmedText(s.remove(u']'));
    if (s.isEmpty()) return std::nullopt;
    // A link that normalises to nothing (an e-mail address) is no player link.
    QString url = normalizeSitePostUrl(s);
    if (url.isEmpty()) return std::nullopt;
    return url;
}

std::optional<qint64> readViews(const Json& post) {
    if (auto n = firstLooseInt(post, {"news_read", "views", "view", "cnt_view", "newsRead", "view_count",
                                      "views_count", "read_count", "post_views"})) {
        return n;
    }
    static const Json empty = Json::object();
    const Json* extras = &empty;
    for (const char* key : {"post_extras", "extras", "stats"}) {
        if (const Json& value = member(post, key); value.is_object()) {
            extras = &value;
            break;
        }
    }
    if (auto n = firstLooseInt(*extras, {"news_read", "views", "view", "cnt_view", "count", "total"})) return n;
    return findViewCountDeep(post);
}

}  // namespace

AnimeDetails sitePostItemToAnimeDetails(const Json& item) {
    if (!item.is_object()) throw FormatException(QStringLiteral("A post list element is not a map"));
    return AnimeDetails::fromSitePost(item);
}

AnimeDetails AnimeDetails::fromSitePost(const Json& post) {
    Fields f;
    f.fullStory = textOrEmpty(member(post, "full_story"));
    const QString shortStory = textOrEmpty(member(post, "short_story"));
    const std::optional<Json> extra = parseExtraFields(member(post, "xfields"));
    f.poster = readSitePostPoster(post, extra, shortStory, f.fullStory);
    f.genre = extraText(extra, "genre");
    f.year = extraText(extra, "year");
    f.type = extraText(extra, "type");
    f.episodes = readEpisodes(extra);
    f.characters = parsePostCharacters(extraField(extra, "person"));
    f.chronology = parseFranchiseEntries(extraField(extra, "animelist"));
    collectCategories(member(post, "category"), [&](std::optional<qint64> id, const std::optional<QString>& name) {
        addCategory(f.categories, id, name);
    });
    f.nextEpisodeAt = parseNextEpisodeTime(extra && hasValue(*extra, "newepisode") ? extraField(extra, "newepisode")
                                                                                    : extraField(extra, "nextepizod"));
    f.nextEpisodeLabel = extraText(extra, "newepisodeseria");
    if (!f.nextEpisodeLabel) f.nextEpisodeLabel = extraText(extra, "titleseria");
    f.currentEpisodeLabel = extraText(extra, "seria");
    f.badgeCode = readReleaseBadge(extra && hasValue(*extra, "badge") ? extraField(extra, "badge") : member(post, "badge"));
    f.alternativeTitles = readNameList(extraField(extra, "names"), valueText(member(post, "title")));
    f.kodikUrl = readKodikUrl(extra);
    f.screenshots = collectPostScreenshots(extra, f.fullStory, f.poster);
    f.views = readViews(post);
    f.comments = firstLooseInt(post, {"comm_num", "comments", "comment_count"});
    f.rating = readSitePostRating(post);
    f.userRatingAverage = firstLooseDouble(post, {"user_rate_avg", "userRateAvg", "my_rate_avg", "myRateAvg"});
    f.userRatingCount = firstLooseInt(post, {"user_rate_count", "userRateCount", "my_rate_count", "myRateCount"});
    f.createdAt = parsePostDate(member(post, "date"));
    f.updatedAt = parsePostDate(member(post, "editdate"));
    if (!f.updatedAt) f.updatedAt = f.createdAt;
    f.listDate = parsePostDate(member(post, "list_date"));
    if (!f.listDate) f.listDate = parsePostDate(member(post, "listDate"));
    for (const char* key : {"id", "post_id", "postId", "news_id", "newsId", "list_post_id", "listPostId"}) {
        if (const auto id = parseLooseInt(member(post, key)); id && *id > 0) {
            f.id = *id;
            break;
        }
    }
    const auto title = valueText(member(post, "title"));
    f.title = title ? *title : translateText(QStringLiteral("Без названия"));
    return AnimeDetails(std::move(f));
}

bool isMissingColumnError(const QString& failureText) {
    const QString text = failureText.toLower();
    for (QStringView marker : {u"anime_extended_fields_unsupported", u"news_read", u"dle_post_extras", u"unknown column",
                               u"no such column", u"field list", u"sqlstate[42", u"42s22"}) {
        if (text.contains(marker)) return true;
    }
    return false;
}

bool isMissingColumnError(const std::exception& failure) {
    if (const auto* app = dynamic_cast<const AppException*>(&failure)) return isMissingColumnError(app->textForm());
    return isMissingColumnError(QString::fromUtf8(failure.what()));
}

bool isMissingColumnError(std::exception_ptr failure) { return isMissingColumnError(errorTextForm(failure)); }

}  // namespace quorvinel
