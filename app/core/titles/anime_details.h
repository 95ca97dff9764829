#pragma once

// AnimeDetails: the one record of a title that the catalog, search, home,
// lists, schedule, comments, the title page and the players pass around. It
// is an immutable value (a changed title is a new record, built from its
// Fields); QML reads it as a gadget. fromSitePost reads the server's posts,
// fromJson the record's own map form, toMap writes that form.

#include "core/json.h"
#include "core/titles/anime_records.h"
#include "core/titles/episode_semantics.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <memory>
#include <optional>

namespace quorvinel {

// The episode a recently viewed entry points at: its "episode_array_index",
// "episode_title" and "episode_index".
struct EpisodeTarget {
    std::optional<int> episodeArrayIndex;
    QString episodeTitle;
    int episodeNumber = 0;
};

class AnimeDetails {
    Q_GADGET
    Q_PROPERTY(qint64 id READ id CONSTANT)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString fullStory READ fullStory CONSTANT)
    Q_PROPERTY(QVariant poster READ posterValue CONSTANT)
    Q_PROPERTY(QVariant genre READ genreValue CONSTANT)
    Q_PROPERTY(QVariant year READ yearValue CONSTANT)
    Q_PROPERTY(QVariant type READ typeValue CONSTANT)
    Q_PROPERTY(QVariantList episodes READ episodesValue CONSTANT)
    Q_PROPERTY(QVariantList characters READ charactersValue CONSTANT)
    Q_PROPERTY(QVariantList categories READ categoriesValue CONSTANT)
    Q_PROPERTY(QVariantList chronology READ chronologyValue CONSTANT)
    Q_PROPERTY(QStringList screenshots READ screenshots CONSTANT)
    Q_PROPERTY(QVariant nextEpisodeAt READ nextEpisodeAtValue CONSTANT)
    Q_PROPERTY(QVariant nextEpisodeLabel READ nextEpisodeLabelValue CONSTANT)
    Q_PROPERTY(QVariant currentEpisodeLabel READ currentEpisodeLabelValue CONSTANT)
    Q_PROPERTY(QVariant badgeCode READ badgeCodeValue CONSTANT)
    Q_PROPERTY(QStringList alternativeTitles READ alternativeTitles CONSTANT)
    Q_PROPERTY(QVariant kodikUrl READ kodikUrlValue CONSTANT)
    Q_PROPERTY(QVariant views READ viewsValue CONSTANT)
    Q_PROPERTY(QVariant comments READ commentsValue CONSTANT)
    Q_PROPERTY(QVariant rating READ ratingValue CONSTANT)
    Q_PROPERTY(QVariant userRatingAverage READ userRatingAverageValue CONSTANT)
    Q_PROPERTY(QVariant userRatingCount READ userRatingCountValue CONSTANT)
    Q_PROPERTY(QVariant createdAt READ createdAtValue CONSTANT)
    Q_PROPERTY(QVariant updatedAt READ updatedAtValue CONSTANT)
    Q_PROPERTY(QVariant listDate READ listDateValue CONSTANT)
    Q_PROPERTY(int episodeNumberTextCount READ episodeNumberTextCount CONSTANT)

public:
    struct Fields {
        qint64 id = 0;  // the site post id; 0 when absent
        QString title;
        QString fullStory;  // HTML or BBCode as the site stores it
        std::optional<QString> poster;
        std::optional<QString> genre;
        std::optional<QString> year;
        std::optional<QString> type;
        QList<AnimeEpisodeLink> episodes;  // playable ones in list order, no trailers
        QList<AnimeCharacter> characters;
        QList<AnimeCategory> categories;
        QList<FranchiseEntry> chronology;
        QStringList screenshots;
        std::optional<QDateTime> nextEpisodeAt;
        std::optional<QString> nextEpisodeLabel;
        std::optional<QString> currentEpisodeLabel;
        std::optional<QString> badgeCode;  // "ongoing", "movie", "ova", "full" or "anons"
        QStringList alternativeTitles;
        std::optional<QString> kodikUrl;
        std::optional<qint64> views;
        std::optional<qint64> comments;
        std::optional<double> rating;  // one decimal
        std::optional<double> userRatingAverage;
        std::optional<qint64> userRatingCount;
        std::optional<QDateTime> createdAt;
        std::optional<QDateTime> updatedAt;
        std::optional<QDateTime> listDate;  // when the title entered the user's list

        bool operator==(const Fields&) const = default;
    };

    AnimeDetails();
    explicit AnimeDetails(Fields fields);

    // The record's own map form (a recently viewed entry's cached title).
    static AnimeDetails fromJson(const Json& map);
    // One raw post of the site, as the server's title replies carry it.
    static AnimeDetails fromSitePost(const Json& post);

    // The map form with its 22 keys in order.
    Json toMap() const;

    const Fields& fields() const { return f_; }
    qint64 id() const { return f_.id; }
    const QString& title() const { return f_.title; }
    const QString& fullStory() const { return f_.fullStory; }
    const std::optional<QString>& poster() const { return f_.poster; }
    const std::optional<QString>& genre() const { return f_.genre; }
    const std::optional<QString>& year() const { return f_.year; }
    const std::optional<QString>& type() const { return f_.type; }
    const QList<AnimeEpisodeLink>& episodes() const { return f_.episodes; }
    const QList<AnimeCharacter>& characters() const { return f_.characters; }
    const QList<AnimeCategory>& categories() const { return f_.categories; }
    const QList<FranchiseEntry>& chronology() const { return f_.chronology; }
    const QStringList& screenshots() const { return f_.screenshots; }
    const std::optional<QDateTime>& nextEpisodeAt() const { return f_.nextEpisodeAt; }
    const std::optional<QString>& nextEpisodeLabel() const { return f_.nextEpisodeLabel; }
    const std::optional<QString>& currentEpisodeLabel() const { return f_.currentEpisodeLabel; }
    const std::optional<QString>& badgeCode() const { return f_.badgeCode; }
    const QStringList& alternativeTitles() const { return f_.alternativeTitles; }
    const std::optional<QString>& kodikUrl() const { return f_.kodikUrl; }
    const std::optional<qint64>& views() const { return f_.views; }
    const std::optional<qint64>& comments() const { return f_.comments; }
    const std::optional<double>& rating() const { return f_.rating; }
    const std::optional<double>& userRatingAverage() const { return f_.userRatingAverage; }
    const std::optional<qint64>& userRatingCount() const { return f_.userRatingCount; }
    const std::optional<QDateTime>& createdAt() const { return f_.createdAt; }
    const std::optional<QDateTime>& updatedAt() const { return f_.updatedAt; }
    const std::optional<QDateTime>& listDate() const { return f_.listDate; }

    // Episode labels.
    static EpisodeSemantics episodeSemanticsAt(const AnimeEpisodeLink& episode, int index);
    static QList<int> episodeNumbersAt(const AnimeEpisodeLink& episode, int index);
    // The list index of the episode a recently viewed entry points at.
    int indexOfEpisode(const EpisodeTarget& target) const;
    // The same from loose values; `lowerTitle` is already lower-cased.
    int resolveEpisodeIndex(std::optional<int> arrayIndex, const QString& lowerTitle, int number) const;
    // The first list index whose label covers a number (computed once per record).
    std::optional<int> episodeIndexForNumber(int number) const;

    // Distinct episode-number texts over all episodes, and over the episodes
    // up to and including an index (the watch tab's watched counter).
    int episodeNumberTextCount() const;
    int episodeNumberTextCountThrough(int index) const;
    // The same keys as the watched counter names them: distinct episode keys
    // over the whole list, the running count per list entry, and the count
    // up to a position (0 for a negative position or an empty list; the
    // position clamped to the list, the value clamped to 0..total).
    int distinctEpisodeCount() const { return episodeNumberTextCount(); }
    QList<int> distinctEpisodeCountsUpTo() const;
    int watchedEpisodeCountUpTo(int position) const;

    bool operator==(const AnimeDetails& other) const;

private:
    struct FirstUse;
    bool isEpisodeIndex(int index) const { return index >= 0 && index < f_.episodes.size(); }

    QVariant posterValue() const;
    QVariant genreValue() const;
    QVariant yearValue() const;
    QVariant typeValue() const;
    QVariantList episodesValue() const;
    QVariantList charactersValue() const;
    QVariantList categoriesValue() const;
    QVariantList chronologyValue() const;
    QVariant nextEpisodeAtValue() const;
    QVariant nextEpisodeLabelValue() const;
    QVariant currentEpisodeLabelValue() const;
    QVariant badgeCodeValue() const;
    QVariant kodikUrlValue() const;
    QVariant viewsValue() const;
    QVariant commentsValue() const;
    QVariant ratingValue() const;
    QVariant userRatingAverageValue() const;
    QVariant userRatingCountValue() const;
    QVariant createdAtValue() const;
    QVariant updatedAtValue() const;
    QVariant listDateValue() const;

    Fields f_;
    // Values computed on first use; copies of a record share them.
    std::shared_ptr<FirstUse> firstUse_;
};

// The episode number the recently viewed store records for a watched episode.
int recordedEpisodeNumber(const AnimeDetails& anime, int arrayIndex, int fallbackNumber);

// Date-times of the map form: local time, "yyyy-MM-ddTHH:mm:ss.zzz".
QString storedDateTimeText(const QDateTime& value);

}  // namespace quorvinel
