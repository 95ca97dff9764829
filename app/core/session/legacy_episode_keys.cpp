#include "core/session/legacy_episode_keys.h"

namespace quorvinel {

const QRegularExpression& legacyLastEpisodePattern() {
    static const QRegularExpression pattern(QStringLiteral("^last_episode_(\\d+)(_continue)?$"));
    return pattern;
}

const QRegularExpression& legacyLastPositionPattern() {
    static const QRegularExpression pattern(QStringLiteral("^last_position_(\\d+)_(\\d+)$"));
    return pattern;
}

const QRegularExpression& legacyEpisodeCompletedPattern() {
    static const QRegularExpression pattern(QStringLiteral("^episode_completed_(\\d+)_(\\d+)$"));
    return pattern;
}

bool isLegacyEpisodeKey(const QString& key) {
    return legacyLastEpisodePattern().match(key).hasMatch() || legacyLastPositionPattern().match(key).hasMatch() ||
           legacyEpisodeCompletedPattern().match(key).hasMatch();
}

std::optional<QString> scopedLegacyProgressKey(const QString& key, QStringView scope) {
    if (!isLegacyEpisodeKey(key)) return std::nullopt;
    for (const QLatin1String prefix : {QLatin1String("last_episode_"), QLatin1String("last_position_"),
                                       QLatin1String("episode_completed_")}) {
        if (key.startsWith(prefix)) {
            return QString(prefix) + QStringLiteral("scope_") + scope.toString() + u'_' + key.mid(prefix.size());
        }
    }
    return std::nullopt;
}

}  // namespace quorvinel
