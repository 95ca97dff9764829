#pragma once

// The voice-over catalog of one title: its translations (voice-overs and
// subtitle tracks), their seasons and episode entries with player links.
// Immutable values read tolerantly from the server's JSON; an episode entry
// may cover a range of episodes.

#include "core/json.h"
#include "core/progress/kodik_watch_progress.h"

#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>

#include <optional>

namespace quorvinel {

struct KodikEpisode {
    Q_GADGET
    Q_PROPERTY(qint64 number MEMBER number CONSTANT)
    Q_PROPERTY(qint64 lastNumber MEMBER lastNumber CONSTANT)
    Q_PROPERTY(QString episodeLabel MEMBER episodeLabel CONSTANT)
    Q_PROPERTY(QString title MEMBER title CONSTANT)
    Q_PROPERTY(QString link MEMBER link CONSTANT)
    Q_PROPERTY(QString playerUrl MEMBER playerUrl CONSTANT)
    Q_PROPERTY(QStringList screenshots MEMBER screenshots CONSTANT)
    Q_PROPERTY(QString rangeLabel READ rangeLabel CONSTANT)
    Q_PROPERTY(QString label READ label CONSTANT)

public:
    qint64 number = 1;      // first episode of the entry, 1..10000
    qint64 lastNumber = 0;  // 0 in entries built on the client
    QString episodeLabel;
    QString title;
    QString link;
    QString playerUrl;
    QStringList screenshots;

    static KodikEpisode fromJson(const Json& map);

    // The entry's last episode: client-built entries cover their own number.
    qint64 end() const { return std::max(number, lastNumber); }
    Q_INVOKABLE bool containsNumber(qint64 n) const;
    QString rangeLabel() const;
    QString label() const;
    bool operator==(const KodikEpisode&) const = default;
};

struct KodikSeason {
    Q_GADGET
    Q_PROPERTY(qint64 number MEMBER number CONSTANT)
    Q_PROPERTY(QString title MEMBER title CONSTANT)
    Q_PROPERTY(qint64 episodeCount MEMBER episodeCount CONSTANT)

public:
    qint64 number = 1;  // 1..1000
    QString title;
    qint64 episodeCount = 0;
    QList<KodikEpisode> episodes;  // by first number, then end

    static KodikSeason fromJson(const Json& map);

    const KodikEpisode* episodeContaining(qint64 n) const;
    bool operator==(const KodikSeason&) const = default;
};

struct KodikTranslation {
    Q_GADGET
    Q_PROPERTY(QString id MEMBER id CONSTANT)
    Q_PROPERTY(QString title MEMBER title CONSTANT)
    Q_PROPERTY(QString type MEMBER type CONSTANT)
    Q_PROPERTY(QString playerUrl MEMBER playerUrl CONSTANT)
    Q_PROPERTY(QString quality MEMBER quality CONSTANT)
    Q_PROPERTY(QStringList qualities MEMBER qualities CONSTANT)
    Q_PROPERTY(qint64 episodeCount MEMBER episodeCount CONSTANT)
    Q_PROPERTY(bool isDefault MEMBER isDefault CONSTANT)
    Q_PROPERTY(QString displayTitle READ displayTitle CONSTANT)
    Q_PROPERTY(bool isSubtitleType READ isSubtitleType CONSTANT)

public:
    QString id;
    QString title;
    QString type = QStringLiteral("voice");
    QString apiBaseLink;
    QString baseLink;
    QString playerUrl;
    QString quality;
    QStringList qualities;
    qint64 episodeCount = 0;  // 0..10000
    qint64 firstEpisode = 0;  // 0..10000
    qint64 lastSeason = 1;    // 1..1000
    qint64 lastEpisode = 0;   // 0..10000
    QList<KodikSeason> seasons;  // by number
    bool isDefault = false;

    static KodikTranslation fromJson(const Json& map);

    const KodikSeason* seasonNumbered(qint64 number) const;
    std::optional<qint64> numericId() const;
    QString apiOrBaseLink() const;
    bool isSubtitleType() const;
    QString displayTitle() const;
    bool operator==(const KodikTranslation&) const = default;
};

struct KodikCatalog {
    Q_GADGET
    Q_PROPERTY(qint64 postId MEMBER postId CONSTANT)
    Q_PROPERTY(QString playerLink MEMBER playerLink CONSTANT)
    Q_PROPERTY(QString uid MEMBER uid CONSTANT)
    Q_PROPERTY(QString source MEMBER source CONSTANT)
    Q_PROPERTY(bool hasKodikToken MEMBER hasKodikToken CONSTANT)
    Q_PROPERTY(QStringList qualities MEMBER qualities CONSTANT)
    Q_PROPERTY(qint64 generatedAt MEMBER generatedAt CONSTANT)
    Q_PROPERTY(bool isEmpty READ isEmpty CONSTANT)

public:
    qint64 postId = 0;
    QString playerLink;
    QString uid;     // the partner identifier the server chose
    QString source;  // "local_fallback", "local_fallback_tv" for client-built catalogs
    bool hasKodikToken = false;
    QList<KodikTranslation> translations;
    QStringList qualities;
    qint64 generatedAt = 0;  // unix seconds

    static KodikCatalog fromJson(const Json& map);

    bool isEmpty() const { return translations.isEmpty(); }
    const KodikTranslation* translationFor(const KodikWatchProgress& progress) const;
    bool operator==(const KodikCatalog&) const = default;
};

QString episodeNumberLabel(const KodikWatchProgress& progress);
QString episodeDisplayLabel(const KodikWatchProgress& progress);
QString catalogEpisodeTitle(const KodikTranslation* translation, const KodikWatchProgress& progress);
QString catalogEpisodeScreenshot(const KodikTranslation* translation, const KodikWatchProgress& progress);
// The links a voice-over entry may open, best first: the episode's player
// address and link, the translation's API base, base and player links, the
// catalogue's link and the entry's own (missing ones empty), each normalised.
QStringList voiceOverLinkCandidates(const KodikEpisode* episode, const KodikTranslation* translation,
                                    const QString& catalogLink, const QString& baseLink);
QString catalogEpisodeScreenshotAnyTranslation(const KodikCatalog& catalog, const KodikWatchProgress& progress,
                                               const KodikTranslation* translation);
bool isAutoQualityLabel(const QString& label);

}  // namespace quorvinel

Q_DECLARE_METATYPE(quorvinel::KodikEpisode)
Q_DECLARE_METATYPE(quorvinel::KodikSeason)
Q_DECLARE_METATYPE(quorvinel::KodikTranslation)
Q_DECLARE_METATYPE(quorvinel::KodikCatalog)
