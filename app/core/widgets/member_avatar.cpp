#include "core/widgets/member_avatar.h"

#include "core/decorations/decor_asset_resolvers.h"
#include "core/messages/chat_records.h"
#include "core/net/site_url_normalisation.h"

namespace quorvinel {
QVariantMap MemberAvatar::toMap() const {
    return {{QStringLiteral("name"), name},
            {QStringLiteral("photoUrl"), photoUrl},
            {QStringLiteral("decorationPath"), decorationPath},
            {QStringLiteral("framePath"), framePath}};
}

MemberAvatar memberAvatarOf(const MemberDecor& member, const QString& fallbackUrl) {
    MemberAvatar avatar;
    avatar.name = member.name;
    const std::optional<QString> busted = siteUrlWithAvatarCacheBust(member.avatarUrl);
    avatar.photoUrl = busted ? *busted : normalizeMediaUrl(fallbackUrl.trimmed()).trimmed();
    if (const auto key = memberDecorationKey(member)) avatar.decorationPath = profileAvatarAssetPath(*key).value_or(QString());
    if (const auto key = memberFrameKey(member)) avatar.framePath = profileFrameAssetPath(*key).value_or(QString());
    return avatar;
}

MemberAvatar memberAvatarOf(const UserProfile& profile, const QString& fallbackUrl) {
    return memberAvatarOf(MemberDecor::of(profile), fallbackUrl);
}

MemberAvatar plainMemberAvatar(const QString& name, const QString& avatarUrl) {
    MemberDecor member;
    member.name = name;
    return memberAvatarOf(member, avatarUrl);
}

AvatarLayers avatarLayers(bool hasDecoration, AvatarMediaState decoration, bool hasPhoto, AvatarMediaState photo) {
    AvatarLayers layers;
    layers.decoration = hasDecoration && decoration != AvatarMediaState::Failed;
    layers.photo = !layers.decoration && hasPhoto && photo != AvatarMediaState::Failed;
    const bool pictureReady = (layers.decoration && decoration == AvatarMediaState::Ready) ||
                              (layers.photo && photo == AvatarMediaState::Ready);
    layers.letter = !pictureReady;
    return layers;
}

}  // namespace quorvinel
