#include "core/widgets/feed_comment_texts.h"

#include "core/async/clock.h"
#include "core/messages/message_plain_text.h"
#include "core/texts/translate.h"

#include <QLocale>
#include <QRegularExpression>

namespace quorvinel {

QString feedCommentAuthorName(const QString& name) {
    const QString trimmed = name.trimmed();
    return trimmed.isEmpty() ? translateText(QStringLiteral("Пользователь")) : trimmed;
}

QString feedCommentPostTitle(const QString& title) {
    const QString trimmed = title.trimmed();
    return trimmed.isEmpty() ? translateText(QStringLiteral("Пост")) : trimmed;
}

QString feedCommentPreview(const QString& text) {
    static const QRegularExpression whitespace(QStringLiteral("\\s+"));
    const QString plain = bbcodeToPlainText(text).replace(whitespace, QStringLiteral(" ")).trimmed();
    return plain.isEmpty() ? translateText(QStringLiteral("Комментарий без текста")) : plain;
}

QString relativeDayLabel(const std::optional<QDateTime>& time, const QDateTime& now, const QString& language) {
    if (!time || !time->isValid()) return {};
    // Calendar days in local time, so a daylight-saving change moves nothing.
    const QDate day = time->toLocalTime().date();
    const QDate today = now.toLocalTime().date();
    if (day == today) return translateText(QStringLiteral("Сегодня"));
    if (day == today.addDays(-1)) return translateText(QStringLiteral("Вчера"));
    if (day.year() == today.year()) return QLocale(language).toString(day, QStringLiteral("d MMMM"));
    return day.toString(QStringLiteral("dd.MM.yyyy"));
}

QString relativeDayLabel(const std::optional<QDateTime>& time) {
    return relativeDayLabel(time, clock::localNow(), appLanguage());
}

}  // namespace quorvinel
