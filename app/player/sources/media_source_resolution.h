#pragma once

// The network half of an episode's source preparation: the mirror probe, the
// quality variants of an HLS master and the warm-up requests.

#include "core/async/task.h"
#include "player/sources/prepared_source.h"
#include "player/sources/source_cache.h"

#include <QList>
#include <QString>
#include <QUrl>

#include <chrono>
#include <optional>

namespace quorvinel::player {

inline constexpr std::chrono::milliseconds kMasterReadTimeout{8000};
inline constexpr std::chrono::milliseconds kWarmUpTimeout{5000};
inline constexpr std::chrono::milliseconds kPreparationProbeTimeout{5000};

// The quality menu of a master playlist's text: "Авто" (the master itself)
// first, then one entry per stream in the playlist's order, labelled by the
// stream's height, else its bandwidth, else "Поток"; relative URIs resolved
// against `masterUrl`. A media playlist gives "Авто" alone.
QList<QualityVariant> qualityVariantsFromMaster(const QString& body, const QUrl& masterUrl);

// The text of a master playlist: one GET (8 s, media headers, a fresh
// client); none for a status other than 200. Failures propagate.
Task<std::optional<QString>> fetchMasterPlaylistText(QUrl master);

// _fetchQualityVariants: GETs the master (8 s, media headers, a fresh
// client); empty for no http(s) address or a status other than 200.
Task<QList<QualityVariant>> fetchQualityVariants(QString url);

// How a warm-up tells a playlist or manifest by its path: the watch tab's by
// the name it ends with, the TV player's by a name anywhere in it.
enum class WarmUpPlaylistRule { PathEndsWith, PathContains };

// One cheap request (GET for a playlist or manifest, else HEAD; 5 s) so the
// host has the media ready; never fails.
Task<void> warmUpMediaUrl(QString url, WarmUpPlaylistRule rule = WarmUpPlaylistRule::PathEndsWith);

// The resolution the watch tab's source cache runs.
class MediaSourceResolution final : public SourceResolution {
public:
    Task<QString> probe(QString url, QList<int> excludedMirrors, std::optional<int> mirror) override;
    Task<QList<QualityVariant>> readVariants(QString url) override { return fetchQualityVariants(std::move(url)); }
    Task<void> warmUp(QString url) override { return warmUpMediaUrl(std::move(url)); }
};

}  // namespace quorvinel::player
