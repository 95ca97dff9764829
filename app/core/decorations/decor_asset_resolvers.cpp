#include "core/decorations/decor_asset_resolvers.h"

#include "core/async/clock.h"
#include "core/decorations/decor_asset_names.h"
#include "core/decorations/profile_decor_catalog.h"
#include "core/values/ecma_regex.h"

namespace quorvinel {
namespace {

const QString kNone = QStringLiteral("none");


std::optional<QString> nonEmpty(const QString& text) {
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}

std::optional<QString> lookUp(const QHash<QString, QString>& map, const QString& key) {
    return nonEmpty(map.value(key));
}

bool isBareMediaFileName(const QString& value) {
    static const QRegularExpression mediaExtension =
        ecmaRegex(u"\\.(jpe?g|png|gif|webp|apng|webm|mp4|m4v|mov)$", EcmaRegexFlag::IgnoreCase);
    return mediaExtension.match(value).hasMatch() && !value.contains(QLatin1Char('/')) &&
           !value.contains(QLatin1Char('\\'));
}

}  // namespace

int currentYearMonth() {
    const QDate today = clock::localNow().date();
    return today.year() * 100 + today.month();
}

std::optional<QString> profileAvatarAssetPath(const QString& raw) {
    const QString value = trimmedText(raw);
    if (value.isEmpty() || value == kNone) return std::nullopt;
    if (isDirectDecorAssetRef(value)) {
        if (auto path = normalizeDecorAssetPath(value, QStringLiteral("profile_avatars")); path && !path->isEmpty()) {
            return path;
        }
    }
    if (auto path = lookUp(ProfileDecorCatalog::avatarPaths(), value)) return path;
    if (auto path = lookUp(decorAssetPathMap(ProfileDecorCatalog::prizeAvatars()), value)) return path;
    if (startsWithAny(value, {"wheel_avatar_", "daily_avatar_", "carousel_avatar_", "exclusive_avatar_",
                              "profile_avatar_", "photo_"})) {
        return QStringLiteral("assets/profile_avatars/%1.webp").arg(value);
    }
    if (value.startsWith(QLatin1String("avatar_"))) return QStringLiteral("assets/avatar_users/%1.webp").arg(value);
    return std::nullopt;
}

std::optional<QString> profileFrameAssetPath(const QString& raw, bool includeRankFrames) {
    const QString value = trimmedText(raw);
    if (value.isEmpty() || value == kNone) return std::nullopt;
    if (isDirectDecorAssetRef(value)) {
        if (auto path = normalizeDecorAssetPath(value, QStringLiteral("profile_frames")); path && !path->isEmpty()) {
            return path;
        }
    }
    if (isBareMediaFileName(value)) return QStringLiteral("assets/profile_frames/") + value;
    const QHash<QString, QString> frames =
        includeRankFrames ? ProfileDecorCatalog::frameAndRankFramePaths() : ProfileDecorCatalog::framePaths();
    if (auto path = lookUp(frames, value)) return path;
    if (auto path = lookUp(decorAssetPathMap(ProfileDecorCatalog::prizeFrames()), value)) return path;
    if (startsWithAny(value, {"wheel_frame_", "daily_frame_", "carousel_frame_", "exclusive_frame_", "profile_frame_",
                              "frame_", "rank_"})) {
        return QStringLiteral("assets/profile_frames/%1.webp").arg(value);
    }
    return std::nullopt;
}

std::optional<QString> profileAvatarKeyOf(const UserAccount& account) {
    const QString key = trimmedText(account.profileAvatarKey.value_or(QString()));
    if (key.isEmpty() || key == kNone) return std::nullopt;
    return key;
}

bool hasCurrentRankFrame(const UserAccount& account) {
    if (trimmedText(account.rankFrameKey.value_or(QString())).isEmpty()) return false;
    return account.rankFrameMonth.value_or(0) == currentYearMonth();
}

std::optional<QString> profileFrameKeyOf(const UserAccount& account) {
    const QString chosen = trimmedText(account.profileFrameKey.value_or(QString()));
    if (chosen == kNone) return std::nullopt;
    if (!chosen.isEmpty()) return chosen;
    if (hasCurrentRankFrame(account)) return nonEmpty(trimmedText(account.rankFrameKey.value_or(QString())));
    return std::nullopt;
}

}  // namespace quorvinel
