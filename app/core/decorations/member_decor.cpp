#include "core/decorations/member_decor.h"

#include "core/decorations/decor_asset_resolvers.h"
#include "core/values/json_value_readers.h"

namespace quorvinel {
namespace {

std::optional<QString> meaningfulKey(const std::optional<QString>& key) {
    if (!key) return std::nullopt;
    return meaningfulText(Json(key->toStdString()));
}

}  // namespace

bool profileDecorationsAllowed(const UserProfile& profile) { return profile.groupId == 1 || profile.decorActive; }

MemberDecor MemberDecor::of(const UserProfile& profile) {
    return {profile.name,           profile.avatarUrl,    profileDecorationsAllowed(profile), profile.frameKey,
            profile.avatarDecorKey, profile.rankFrameKey, profile.rankFrameMonth};
}

MemberDecor MemberDecor::of(const UserAccount& account) {
    return {account.name,
            account.avatarUrl,
            account.groupId.value_or(0) == 1 || account.decorationsActive,
            account.profileFrameKey,
            account.profileAvatarKey,
            account.rankFrameKey,
            account.rankFrameMonth};
}

std::optional<QString> memberFrameKey(const MemberDecor& member, std::optional<qint64> yearMonth) {
    if (member.frameKey && member.frameKey->trimmed().toLower() == u"none") return std::nullopt;
    if (const auto chosen = meaningfulKey(member.frameKey); chosen && member.decorationsAllowed) return chosen;
    const auto rank = meaningfulKey(member.rankFrameKey);
    if (rank && member.rankFrameMonth && *member.rankFrameMonth == yearMonth.value_or(currentYearMonth())) return rank;
    return std::nullopt;
}

std::optional<QString> memberDecorationKey(const MemberDecor& member) {
    if (!member.decorationsAllowed) return std::nullopt;
    return meaningfulKey(member.avatarDecorKey);
}

}  // namespace quorvinel
