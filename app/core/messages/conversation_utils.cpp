#include "core/messages/conversation_utils.h"

#include "core/async/clock.h"
#include "core/decorations/decor_asset_resolvers.h"
#include "core/decorations/member_decor.h"
#include "core/texts/translate.h"
#include "core/values/json_value_readers.h"

namespace quorvinel {
bool decorationsAllowed(const UserProfile& profile) { return profileDecorationsAllowed(profile); }

std::optional<QString> activeFrameKey(const UserProfile& profile) { return memberFrameKey(MemberDecor::of(profile)); }

bool isOnlineNow(const UserProfile& profile) { return profile.isOnlineNow(clock::localNow()); }

bool isWideLandscape(QSizeF screenSize, std::optional<double> layoutWidth) {
    const double width = layoutWidth.value_or(screenSize.width());
    return screenSize.width() > screenSize.height() && width >= 520;
}

double conversationRailWidth(QSizeF screenSize, std::optional<double> layoutWidth) {
    if (!isWideLandscape(screenSize, layoutWidth)) return 76;
    const double width = screenSize.width() * 0.34;
    // NaN would pass std::clamp through.
    if (!(width == width)) return 188;
    return std::clamp(width, 188.0, 260.0);
}

QString messageRetentionLabel(int months) {
    switch (months) {
    case 1: return translateText(QStringLiteral("Старше 1 месяца"));
    case 3: return translateText(QStringLiteral("Старше 3 месяцев"));
    case 6: return translateText(QStringLiteral("Старше 6 месяцев"));
    default: return translateText(QStringLiteral("Не удалять"));
    }
}

QString messageMonthName(int month, const QString& languageCode) { return localizedMonthName(languageCode, month); }

QString messageDayLabel(const QDateTime& time, const QString& languageCode) {
    const QDate day = time.toLocalTime().date();
    const QDate today = clock::localNow().date();
    const qint64 days = day.daysTo(today);
    if (days == 0) return translateText(QStringLiteral("Сегодня"));
    if (days == 1) return translateText(QStringLiteral("Вчера"));
    QString label = QString::number(day.day()) + u' ' + messageMonthName(day.month(), languageCode);
    if (day.year() != today.year()) label += u' ' + QString::number(day.year());
    return label;
}

QString formatConversationTime(const QDateTime& time) {
    const QDateTime local = time.toLocalTime();
    if (local.date() == clock::localNow().date()) return local.toString(QStringLiteral("HH:mm"));
    return local.toString(QStringLiteral("dd.MM"));
}

}  // namespace quorvinel
