#include "core/widgets/avatar_rules.h"

#include "core/messages/chat_records.h"

#include <QTextBoundaryFinder>

#include <cmath>

namespace quorvinel {
namespace {

double size(double value) { return std::isfinite(value) && value > 0 ? value : 0; }

}  // namespace

QString avatarLetter(const QString& name) {
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty()) return QStringLiteral("?");
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, trimmed);
    const qsizetype end = finder.toNextBoundary();
    return trimmed.left(end > 0 ? end : trimmed.size()).toUpper();
}

UserAvatarGeometry userAvatarGeometry(double radius, double frameExtra) {
    const double r = size(radius);
    const double extra = size(frameExtra);
    const double d = 2 * r;
    return {d, d + extra + 2, d + extra + 4, 0.78 * r};
}

std::optional<QString> avatarUrlOf(const std::optional<QString>& avatar) { return siteUrlWithAvatarCacheBust(avatar); }

}  // namespace quorvinel
