#pragma once

// What a member's avatar shows, decided once for every view that draws a
// member: the picture address, the avatar decoration, the frame, and which
// of the decoration, the photo and the letter circle is on screen while the
// pictures load or fail.

#include "core/decorations/member_decor.h"
#include "core/users/user_profile.h"

#include <QMetaType>
#include <QString>
#include <QVariantMap>

#include <optional>

namespace quorvinel {

// The resolved paths the avatar view takes; empty texts for none.
struct MemberAvatar {
    Q_GADGET
    Q_PROPERTY(QString name MEMBER name CONSTANT)
    Q_PROPERTY(QString photoUrl MEMBER photoUrl CONSTANT)
    Q_PROPERTY(QString decorationPath MEMBER decorationPath CONSTANT)
    Q_PROPERTY(QString framePath MEMBER framePath CONSTANT)

public:
    QString name;
    QString photoUrl;
    QString decorationPath;
    QString framePath;

    // {name, photoUrl, decorationPath, framePath}
    QVariantMap toMap() const;
    bool operator==(const MemberAvatar&) const = default;
};

// The member's avatar: the picture with the avatar cache-bust parameter (the
// fallback address of the row, normalised, when the member has none), the
// decoration and the frame resolved to asset paths.
MemberAvatar memberAvatarOf(const MemberDecor& member, const QString& fallbackUrl = QString());
MemberAvatar memberAvatarOf(const UserProfile& profile, const QString& fallbackUrl = QString());
// A row that knows the member by name and address only: no decorations.
MemberAvatar plainMemberAvatar(const QString& name, const QString& avatarUrl);

enum class AvatarMediaState { Loading, Ready, Failed };

struct AvatarLayers {
    bool decoration = false;  // the decoration is shown (loading or ready)
    bool photo = false;       // the photo is shown (loading or ready)
    bool letter = false;      // the letter circle is visible under them
    bool operator==(const AvatarLayers&) const = default;
};

// The decoration wins while it has not failed, then the photo while it has
// not failed; the letter circle stands until the shown picture is ready, so
// an avatar is never an empty disc while it loads or after a failure.
AvatarLayers avatarLayers(bool hasDecoration, AvatarMediaState decoration, bool hasPhoto, AvatarMediaState photo);

}  // namespace quorvinel

Q_DECLARE_METATYPE(quorvinel::MemberAvatar)
