#pragma once

// The TV player's quality options: the variants of an HLS master playlist
// sorted by height with "Авто" (the master) last, the default choice, the
// step down after a failure, and the choice the run remembers.

#include "core/async/task.h"
#include "player/sources/prepared_source.h"

#include <QList>
#include <QMetaType>
#include <QString>
#include <QUrl>

#include <optional>

namespace quorvinel::tv {

struct TvQualityOption {
    QString label;
    QString url;
    std::optional<int> height;
    bool isAuto = false;
    friend bool operator==(const TvQualityOption&, const TvQualityOption&) = default;
};

// "auto"; else the height when it is 1 or more; else the label trimmed and
// lower-cased.
QString tvQualityKey(const TvQualityOption& option);
// Ascending height (missing: after every real one), then label.
bool compareTvQualityOptions(const TvQualityOption& a, const TvQualityOption& b);

// The key the user last chose or the last quality fallback moved to; lives
// for the run, not stored.
QString lastTvQualityKey();
void setLastTvQualityKey(const QString& key);

// The options of a master playlist's text at `masterUrl`: one per variant
// URI (a repeated URI once, in its first place), sorted, "Авто" last.
QList<TvQualityOption> parseTvQualityOptions(const QString& body, const QUrl& masterUrl);
// _loadQualityOptions: the link (on its own player mirror, else on the
// preferred one), GET with the media
// headers (8 s); no options for a link that is no .m3u8 URL or a status
// other than 200. Failures of the request propagate.
Task<QList<TvQualityOption>> loadTvQualityOptions(QString url);

// _chooseQuality: the option matching the preferred one's key or label,
// else the default.
std::optional<TvQualityOption> chooseTvQuality(const QList<TvQualityOption>& options,
                                               const std::optional<TvQualityOption>& preferred,
                                               const QString& defaultSetting);
// _defaultQuality: the remembered key, else tv_default_quality (a height:
// the first at least that high; "auto": the highest plain option).
std::optional<TvQualityOption> defaultTvQuality(const QList<TvQualityOption>& options, const QString& remembered,
                                                const QString& defaultSetting);
// _nearestQualityAtLeast.
std::optional<TvQualityOption> nearestQualityAtLeast(const QList<TvQualityOption>& options, int height);
// _pickFallbackQuality: the next lower option after `failed` (or after the
// option playing `currentMediaUrl`); none below the lowest; after "Авто"
// the first of 720p or less.
std::optional<TvQualityOption> pickFallbackQuality(const QList<TvQualityOption>& options,
                                                   const std::optional<TvQualityOption>& failed,
                                                   const QString& currentMediaUrl);

// The source cache keeps menu entries as label and URL; the TV options
// travel through it and come back whole.
player::QualityVariant toQualityVariant(const TvQualityOption& option);
TvQualityOption tvQualityOptionFrom(const player::QualityVariant& variant);
QList<TvQualityOption> tvQualityOptionsFrom(const QList<player::QualityVariant>& variants);

}  // namespace quorvinel::tv

Q_DECLARE_METATYPE(quorvinel::tv::TvQualityOption)
