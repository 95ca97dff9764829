#pragma once

// The per-episode progress keys older versions wrote without a user scope,
// and their twins in a scope.

#include <QRegularExpression>
#include <QString>
#include <QStringView>

#include <optional>

namespace quorvinel {

// "^last_episode_(\d+)(_continue)?$", "^last_position_(\d+)_(\d+)$" and
// "^episode_completed_(\d+)_(\d+)$".
const QRegularExpression& legacyLastEpisodePattern();
const QRegularExpression& legacyLastPositionPattern();
const QRegularExpression& legacyEpisodeCompletedPattern();

// "last_episode_<id>[_continue]", "last_position_<id>_<index>" and
// "episode_completed_<id>_<index>".
bool isLegacyEpisodeKey(const QString& key);
// The key in `scope` ("u7"): last_episode_12_continue → last_episode_scope_u7_12_continue;
// none for any other key.
std::optional<QString> scopedLegacyProgressKey(const QString& key, QStringView scope);

}  // namespace quorvinel
