#pragma once

// A post as its card reads it in QML: every text already translated and
// abbreviated, the author's pictures resolved.

#include "core/posts/user_post.h"

#include <QString>
#include <QVariantMap>

namespace quorvinel {

// `me`: the signed-in user's id (0 for nobody); `reacting`: a reaction of
// this card is on its way.
QVariantMap userPostCardMap(const UserPost& post, qint64 me, const QString& languageCode, bool reacting);

}  // namespace quorvinel
