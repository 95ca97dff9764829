#include "core/users/user_url_normalizers.h"

#include "core/values/json_value_readers.h"

namespace quorvinel {
namespace {

QString passMedia(const Json& value) { return readJsonString(value); }

std::optional<QString> passAvatar(const Json& value) { return nonEmptyText(value); }

UserUrlNormalizers& normalizers() {
    static UserUrlNormalizers current{passMedia, passAvatar};
    return current;
}

}  // namespace

void setUserUrlNormalizers(UserUrlNormalizers next) {
    normalizers().media = next.media ? std::move(next.media) : passMedia;
    normalizers().avatar = next.avatar ? std::move(next.avatar) : passAvatar;
}

QString normalizeUserMediaUrl(const Json& value) { return normalizers().media(value); }

std::optional<QString> normalizeUserAvatarUrl(const Json& value) { return normalizers().avatar(value); }

}  // namespace quorvinel
