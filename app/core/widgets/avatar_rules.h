#pragma once

// The geometry and texts of the user avatar view and the avatar address of
// user records.

#include <QString>

#include <optional>

namespace quorvinel {

// The first character (grapheme) of the trimmed name, upper-cased; "?" for a
// blank name. A first UTF-16 unit alone would show half of "😀" or "𝔸".
QString avatarLetter(const QString& name);

struct UserAvatarGeometry {
    double diameter = 0;   // the avatar circle
    double frameSide = 0;  // d + frame extra + 2
    double viewSide = 0;   // d + frame extra + 4, the whole view
    double letterSize = 0; // 0.78 × radius
};

// A radius or frame extra that is negative or not a number counts as 0, so
// no box is ever negative.
UserAvatarGeometry userAvatarGeometry(double radius, double frameExtra);

// The record's avatar with the avatar cache-bust parameter; none when the
// record has no avatar.
std::optional<QString> avatarUrlOf(const std::optional<QString>& avatar);
template <typename Record>
std::optional<QString> avatarUrlOf(const Record& record) {
    return avatarUrlOf(record.avatarUrl);
}

}  // namespace quorvinel
