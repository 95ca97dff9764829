#include "core/decorations/prize_asset_icon.h"

#include "core/values/ecma_regex.h"

#include <QRegularExpression>

namespace quorvinel {
namespace {

const QString kIconFolder = QStringLiteral("assets/daily_carousel/prize_icons/");

bool isDecorationType(const QString& type) {
    return type.startsWith(QLatin1String("profile_")) || type == u"avatar" || type == u"frame" ||
           type == u"background" || type == u"header";
}

qint64 trailingNumber(const QString& key) {
    static const QRegularExpression pattern = ecmaRegex(u"(?:^|_)(\\d+)$");
    const QRegularExpressionMatch match = pattern.match(key);
    if (!match.hasMatch()) return 0;
    bool ok = false;
    const qint64 number = match.captured(1).toLongLong(&ok);
    return ok ? number : 0;
}

}  // namespace

std::optional<QString> prizeAssetIconPath(bool isDecoration, const QString& key, const QString& type, qint64 value,
                                          qint64 amount) {
    const QString t = type.trimmed().toLower();
    const QString k = key.trimmed().toLower();
    if (isDecoration || isDecorationType(t)) return std::nullopt;
    qint64 n = amount;
    if (n < 1) n = trailingNumber(k);
    if (n < 1) n = value;
    if (t == u"xp" || t.contains(QLatin1String("experience")) || k.startsWith(QLatin1String("xp_"))) {
        const char* size = n < 50 ? "small" : n < 100 ? "medium" : n > 999 ? "jackpot" : "large";
        return kIconFolder + QStringLiteral("xp_potion_") + QLatin1String(size) + QStringLiteral(".webp");
    }
    if (t == u"bonus_spins" || t == u"spins" || t.contains(QLatin1String("spin")) || k.contains(QLatin1String("spin")) ||
        k.contains(QLatin1String("roll"))) {
        const char* size = n <= 1 ? "single" : n <= 3 ? "triple" : n > 24 ? "legendary" : "five";
        return kIconFolder + QStringLiteral("spin_scroll_") + QLatin1String(size) + QStringLiteral(".webp");
    }
    return std::nullopt;
}

}  // namespace quorvinel
