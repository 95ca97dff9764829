#include "core/titles/anime_details.h"

#include "core/titles/anime_cache.h"
#include "core/titles/title_values.h"
#include "core/values/ecma_regex.h"
#include "core/values/json_value_readers.h"

#include <QHash>
#include <QSet>

#include <mutex>

namespace quorvinel {

using namespace titles;

struct AnimeDetails::FirstUse {
    std::once_flag indexOnce;
    QHash<int, int> indexByNumber;  // episode number → first index covering it
    std::once_flag countOnce;
    int textCount = 0;
    QList<int> textCountThrough;
};

namespace {

template <typename T>
QVariant detailsOptionalValue(const std::optional<T>& value) {
    // QML sees a none as null.
    return value ? QVariant::fromValue(*value) : QVariant::fromValue(nullptr);
}

template <typename T>
QVariantList gadgetList(const QList<T>& items) {
    QVariantList list;
    list.reserve(items.size());
    for (const T& item : items) list.append(QVariant::fromValue(item));
    return list;
}

Json textOrNull(const std::optional<QString>& value) {
    if (!value) return Json();
    const QString text = trimmedText(*value);
    return text.isEmpty() ? Json() : toJson(text);
}

template <typename T>
Json numberOrNull(const std::optional<T>& value) {
    return value ? Json(*value) : Json();
}

Json dateOrNull(const std::optional<QDateTime>& value) {
    return value ? toJson(storedDateTimeText(*value)) : Json();
}

QStringList trimmedTexts(const Json& value) {
    QStringList texts;
    if (!value.is_array()) return texts;
    for (const Json& item : value) {
        QString text = trimmedValueText(item);
        if (!text.isEmpty()) texts.append(text);
    }
    return texts;
}

bool isTrailerLink(const AnimeEpisodeLink& episode) {
    return extractVideoEmbedUrl(episode.link).toLower().contains(u"/trailers/") ||
           AnimeDetails::episodeSemanticsAt(episode, -1).kind == EpisodeSemanticKind::Trailer;
}

}  // namespace

AnimeDetails::AnimeDetails() : firstUse_(std::make_shared<FirstUse>()) {}

AnimeDetails::AnimeDetails(Fields fields) : f_(std::move(fields)), firstUse_(std::make_shared<FirstUse>()) {}

bool AnimeDetails::operator==(const AnimeDetails& other) const { return f_ == other.f_; }

AnimeDetails AnimeDetails::fromJson(const Json& map) {
    Fields f;
    const Json& episodes = member(map, "episodes");
    if (episodes.is_array()) {
        for (const Json& item : episodes) {
            if (!item.is_object()) continue;
            AnimeEpisodeLink episode{trimmedValueText(member(item, "title")), trimmedValueText(member(item, "link"))};
            if (episode.title.isEmpty() || episode.link.isEmpty() || isTrailerLink(episode)) continue;
            f.episodes.append(std::move(episode));
        }
    }
    const Json& characters = member(map, "characters");
    if (characters.is_array()) {
        for (const Json& item : characters) {
            if (!item.is_object()) continue;
            QString name = trimmedValueText(member(item, "name"));
            if (name.isEmpty()) continue;
            f.characters.append(AnimeCharacter{std::move(name), nonBlankText(member(item, "image_url"))});
        }
    }
    const Json& categories = member(map, "categories");
    if (categories.is_array()) {
        for (const Json& item : categories) {
            if (!item.is_object()) continue;
            const auto id = parseIntegerText(textOrEmpty(member(item, "id")));
            if (!id || *id < 1) continue;
            f.categories.append(AnimeCategory{*id, trimmedValueText(member(item, "name"))});
        }
    }
    f.screenshots = trimmedTexts(member(map, "screenshots"));
    f.alternativeTitles = trimmedTexts(member(map, "alternative_titles"));
    f.id = parseIntegerText(textOrEmpty(member(map, "id"))).value_or(0);
    f.title = trimmedValueText(member(map, "title"));
    f.fullStory = textOrEmpty(member(map, "full_story"));
    f.poster = nonBlankText(member(map, "poster"));
    f.genre = nonBlankText(member(map, "genre"));
    f.year = nonBlankText(member(map, "year"));
    f.type = nonBlankText(member(map, "type"));
    f.currentEpisodeLabel = nonBlankText(member(map, "current_episode_label"));
    f.nextEpisodeLabel = nonBlankText(member(map, "next_episode_label"));
    f.badgeCode = nonBlankText(member(map, "badge_code"));
    f.kodikUrl = nonBlankText(member(map, "kodik_url"));
    f.views = parseIntegerText(textOrEmpty(member(map, "views")));
    f.comments = parseIntegerText(textOrEmpty(member(map, "comments")));
    f.rating = parseRealText(textOrEmpty(member(map, "rating")));
    f.createdAt = parseStoredDateTime(member(map, "created_at"));
    f.updatedAt = parseStoredDateTime(member(map, "updated_at"));
    return AnimeDetails(std::move(f));
}

Json AnimeDetails::toMap() const {
    Json map = Json::object();
    map["id"] = f_.id;
    map["title"] = f_.title.toStdString();
    map["full_story"] = f_.fullStory.toStdString();
    map["poster"] = textOrNull(f_.poster);
    map["genre"] = textOrNull(f_.genre);
    map["year"] = textOrNull(f_.year);
    map["type"] = textOrNull(f_.type);
    map["kodik_url"] = textOrNull(f_.kodikUrl);
    map["current_episode_label"] = textOrNull(f_.currentEpisodeLabel);
    map["next_episode_label"] = textOrNull(f_.nextEpisodeLabel);
    map["badge_code"] = textOrNull(f_.badgeCode);
    map["views"] = numberOrNull(f_.views);
    map["comments"] = numberOrNull(f_.comments);
    map["rating"] = numberOrNull(f_.rating);
    map["created_at"] = dateOrNull(f_.createdAt);
    map["updated_at"] = dateOrNull(f_.updatedAt);
    map["episodes"] = mapList(f_.episodes);
    map["characters"] = mapList(f_.characters);
    map["categories"] = mapList(f_.categories);
    map["chronology"] = mapList(f_.chronology);
    map["screenshots"] = textList(f_.screenshots);
    map["alternative_titles"] = textList(f_.alternativeTitles);
    return map;
}

EpisodeSemantics AnimeDetails::episodeSemanticsAt(const AnimeEpisodeLink& episode, int index) {
    return EpisodeSemanticsCache::read(episode, index);
}

QList<int> AnimeDetails::episodeNumbersAt(const AnimeEpisodeLink& episode, int index) {
    const EpisodeSemantics s = episodeSemanticsAt(episode, index);
    switch (s.kind) {
    case EpisodeSemanticKind::RegularSingle:
    case EpisodeSemanticKind::Unknown: return {s.number.value_or(index + 1)};
    case EpisodeSemanticKind::RegularRange: {
        if (!s.number || !s.rangeEnd || *s.rangeEnd < *s.number) return {index + 1};
        QList<int> numbers;
        numbers.reserve(*s.rangeEnd - *s.number + 1);
        for (int n = *s.number; n <= *s.rangeEnd; ++n) numbers.append(n);
        return numbers;
    }
    case EpisodeSemanticKind::RegularDecimal:
    case EpisodeSemanticKind::RegularSubEpisode:
        return {s.number && *s.number > 0 ? *s.number : index + 1};
    default: return {0};
    }
}

std::optional<int> AnimeDetails::episodeIndexForNumber(int number) const {
    FirstUse& use = *firstUse_;
    std::call_once(use.indexOnce, [&] {
        for (int i = 0; i < f_.episodes.size(); ++i) {
            for (int n : episodeNumbersAt(f_.episodes[i], i)) {
                if (!use.indexByNumber.contains(n)) use.indexByNumber.insert(n, i);
            }
        }
    });
    const auto it = use.indexByNumber.constFind(number);
    if (it == use.indexByNumber.cend()) return std::nullopt;
    return *it;
}

int AnimeDetails::indexOfEpisode(const EpisodeTarget& target) const {
    if (target.episodeArrayIndex && isEpisodeIndex(*target.episodeArrayIndex)) return *target.episodeArrayIndex;
    const QString title = trimmedText(target.episodeTitle).toLower();
    if (!title.isEmpty()) {
        for (int i = 0; i < f_.episodes.size(); ++i) {
            if (trimmedText(f_.episodes[i].title).toLower() == title) return i;
        }
    }
    for (int i = 0; i < f_.episodes.size(); ++i) {
        if (episodeNumbersAt(f_.episodes[i], i).contains(target.episodeNumber)) return i;
    }
    return isEpisodeIndex(target.episodeNumber) ? target.episodeNumber : 0;
}

int AnimeDetails::resolveEpisodeIndex(std::optional<int> arrayIndex, const QString& lowerTitle, int number) const {
    if (arrayIndex && isEpisodeIndex(*arrayIndex)) return *arrayIndex;
    const QString title = trimmedText(lowerTitle);
    if (!title.isEmpty()) {
        for (int i = 0; i < f_.episodes.size(); ++i) {
            if (trimmedText(f_.episodes[i].title).toLower() == title) return i;
        }
    }
    if (const auto index = episodeIndexForNumber(number); index && isEpisodeIndex(*index)) return *index;
    return isEpisodeIndex(number) ? number : 0;
}

int AnimeDetails::episodeNumberTextCount() const {
    episodeNumberTextCountThrough(-1);
    return firstUse_->textCount;
}

int AnimeDetails::episodeNumberTextCountThrough(int index) const {
    FirstUse& use = *firstUse_;
    std::call_once(use.countOnce, [&] {
        QSet<QString> seen;
        use.textCountThrough.reserve(f_.episodes.size());
        for (int i = 0; i < f_.episodes.size(); ++i) {
            for (const QString& text : episodeSemanticsAt(f_.episodes[i], i).numberTexts) seen.insert(text);
            use.textCountThrough.append(int(seen.size()));
        }
        use.textCount = int(seen.size());
    });
    if (index < 0 || use.textCountThrough.isEmpty()) return 0;
    return use.textCountThrough[qMin(index, int(use.textCountThrough.size()) - 1)];
}

QList<int> AnimeDetails::distinctEpisodeCountsUpTo() const {
    episodeNumberTextCountThrough(-1);
    return firstUse_->textCountThrough;
}

int AnimeDetails::watchedEpisodeCountUpTo(int position) const {
    if (position < 0 || f_.episodes.isEmpty()) return 0;
    return qBound(0, episodeNumberTextCountThrough(position), distinctEpisodeCount());
}

int recordedEpisodeNumber(const AnimeDetails& anime, int arrayIndex, int fallbackNumber) {
    if (arrayIndex >= 0 && arrayIndex < anime.episodes().size()) {
        for (int n : AnimeDetails::episodeNumbersAt(anime.episodes()[arrayIndex], arrayIndex)) {
            if (n > 0) return n;
        }
    }
    return qMax(fallbackNumber, 0);
}

QString storedDateTimeText(const QDateTime& value) {
    const QDateTime local = value.toLocalTime();
    const int year = local.date().year();
    // The year as ISO 8601 writes it: four digits, or a sign and six beyond them.
    QString yearText;
    if (year >= 0 && year <= 9999) {
        yearText = QStringLiteral("%1").arg(year, 4, 10, QLatin1Char('0'));
    } else {
        const int astronomical = year < 0 ? year + 1 : year;  // QDate has no year 0
        yearText = (astronomical < 0 ? u'-' : u'+') + QStringLiteral("%1").arg(qAbs(astronomical), 6, 10, QLatin1Char('0'));
    }
    return yearText + local.toString(QStringLiteral("-MM-ddTHH:mm:ss.zzz"));
}

QVariant AnimeDetails::posterValue() const { return detailsOptionalValue(f_.poster); }
QVariant AnimeDetails::genreValue() const { return detailsOptionalValue(f_.genre); }
QVariant AnimeDetails::yearValue() const { return detailsOptionalValue(f_.year); }
QVariant AnimeDetails::typeValue() const { return detailsOptionalValue(f_.type); }
QVariantList AnimeDetails::episodesValue() const { return gadgetList(f_.episodes); }
QVariantList AnimeDetails::charactersValue() const { return gadgetList(f_.characters); }
QVariantList AnimeDetails::categoriesValue() const { return gadgetList(f_.categories); }
QVariantList AnimeDetails::chronologyValue() const { return gadgetList(f_.chronology); }
QVariant AnimeDetails::nextEpisodeAtValue() const { return detailsOptionalValue(f_.nextEpisodeAt); }
QVariant AnimeDetails::nextEpisodeLabelValue() const { return detailsOptionalValue(f_.nextEpisodeLabel); }
QVariant AnimeDetails::currentEpisodeLabelValue() const { return detailsOptionalValue(f_.currentEpisodeLabel); }
QVariant AnimeDetails::badgeCodeValue() const { return detailsOptionalValue(f_.badgeCode); }
QVariant AnimeDetails::kodikUrlValue() const { return detailsOptionalValue(f_.kodikUrl); }
QVariant AnimeDetails::viewsValue() const { return detailsOptionalValue(f_.views); }
QVariant AnimeDetails::commentsValue() const { return detailsOptionalValue(f_.comments); }
QVariant AnimeDetails::ratingValue() const { return detailsOptionalValue(f_.rating); }
QVariant AnimeDetails::userRatingAverageValue() const { return detailsOptionalValue(f_.userRatingAverage); }
QVariant AnimeDetails::userRatingCountValue() const { return detailsOptionalValue(f_.userRatingCount); }
QVariant AnimeDetails::createdAtValue() const { return detailsOptionalValue(f_.createdAt); }
QVariant AnimeDetails::updatedAtValue() const { return detailsOptionalValue(f_.updatedAt); }
QVariant AnimeDetails::listDateValue() const { return detailsOptionalValue(f_.listDate); }

}  // namespace quorvinel

#include "moc_anime_details.cpp"
