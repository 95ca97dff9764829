#include "core/notices/notice_dialog_content.h"

#include "core/notices/notice_readers.h"
#include "core/texts/translate.h"
#include "core/values/json_value_readers.h"

namespace quorvinel {

NoticeDialogContent buildMonthRankNoticeContent(qint64 position, const QString& title, const QString& body) {
    const QString place = QString::number(position);
    const auto filled = [&place](const char16_t* text) {
        return translateText(QString::fromUtf16(text)).replace(QStringLiteral("{position}"), place);
    };
    NoticeDialogContent content;
    content.kicker = position >= 1 && position <= 3 ? filled(u"Топ-{position}") : translateText(QStringLiteral("Месячный рейтинг"));
    content.title = !title.isEmpty() ? title : translateText(QStringLiteral("Ваш итог месяца готов"));
    if (!body.isEmpty()) {
        content.body = body;
    } else if (position < 1) {
        content.body = translateText(QStringLiteral(
            "Итоги месячного рейтинга уже готовы — загляните в профиль и посмотрите результат."));
    } else {
        content.body = filled(u"Вы заняли #{position} место в месячном рейтинге просмотров профиля. Отличный результат!");
    }
    if (position >= 1) content.highlight = filled(u"Место в рейтинге: #{position}");
    content.bullets = {
        translateText(QStringLiteral("Высокое место усиливает активность и заметность профиля.")),
        translateText(QStringLiteral("Продолжайте общаться и развивать профиль, чтобы подняться ещё выше.")),
        translateText(QStringLiteral("В новом месяце рейтинг начинается заново — это шанс выбиться в топ.")),
    };
    content.buttonLabel = translateText(QStringLiteral("Супер"));
    content.footer = translateText(QStringLiteral("Спасибо за активность — именно она делает сообщество живым."));
    content.pictureAsset = QStringLiteral("assets/notice_characters/month_rank.webp");
    content.gradientStart = QColor(0x10, 0x29, 0x4B);
    content.gradientEnd = QColor(0x4E, 0xA4, 0xFF);
    content.accent = QColor(0x4E, 0xA4, 0xFF);
    content.icon = QStringLiteral("trophy");
    return content;
}

NoticeDialogContent buildNoticeDialog(const Json& notice) {
    const QString type = readJsonString(jsonValueAt(notice, "type"));
    const QString title = readJsonString(jsonValueAt(notice, "title"));
    const QString body = readJsonString(jsonValueAt(notice, "body"));
    if (type == u"month_rank_result") {
        const Json normalized = normalizeNotice(notice);
        const qint64 position = parseIntegerText(readJsonString(jsonValueAt(normalized, "position"))).value_or(0);
        return buildMonthRankNoticeContent(position, title, body);
    }
    const bool hasTarget = noticeHasTarget(notice);
    NoticeDialogContent content;
    content.kicker = translateText(QStringLiteral("Инфо-оповещение"));
    content.title = !title.isEmpty() ? title : translateText(QStringLiteral("Новое уведомление"));
    content.body = !body.isEmpty() ? body : translateText(QStringLiteral("У вас есть новое системное уведомление."));
    content.bullets << noticeTargetHint(notice);
    if (hasTarget) content.bullets << translateText(QStringLiteral("Нажмите кнопку ниже, чтобы перейти к материалу."));
    content.buttonLabel = translateText(hasTarget ? QStringLiteral("Открыть") : QStringLiteral("Понятно"));
    // The general notice's character, shipped with the app.
    content.pictureAsset = QStringLiteral("assets/notice_characters/general_notice.webp");
    content.gradientStart = QColor(0x13, 0x3B, 0x5C);
    content.gradientEnd = QColor(0x4E, 0xA4, 0xFF);
    content.accent = QColor(0x4E, 0xA4, 0xFF);
    content.icon = QStringLiteral("bell");
    return content;
}

}  // namespace quorvinel

#include "moc_notice_dialog_content.cpp"
