#include "messages/group_manage/group_chat_member_labels.h"

#include "core/texts/translate.h"
#include "core/values/date_texts.h"

#include <QHash>
#include <QVariantMap>

namespace quorvinel {
namespace {

bool creatorRole(qint64 role) { return role == GroupChatMemberRole::kCreator; }
bool staffRole(qint64 role) { return role == GroupChatMemberRole::kCreator || role == GroupChatMemberRole::kModerator; }

}  // namespace

QString memberRoleLabel(const GroupChatMember& member, bool evening) {
    if (evening) {
        if (member.siteGroup == 1) return translateText(QStringLiteral("Администратор сайта"));
        if (member.role > 0) return translateText(QStringLiteral("Модератор"));
    } else {
        if (member.role == GroupChatMemberRole::kCreator) return translateText(QStringLiteral("Создатель"));
        if (member.role == GroupChatMemberRole::kModerator) return translateText(QStringLiteral("Модератор"));
    }
    return translateText(QStringLiteral("Участник"));
}

QString groupChatActionLabel(const QString& code) {
    static const QHash<QString, QString> labels{
        {QStringLiteral("CHAT_CREATE"), QStringLiteral("создал беседу")},
        {QStringLiteral("CHAT_RENAME"), QStringLiteral("изменил название")},
        {QStringLiteral("CHAT_AVATAR"), QStringLiteral("изменил аватар")},
        {QStringLiteral("CHAT_CLOSE"), QStringLiteral("закрыл беседу")},
        {QStringLiteral("CHAT_OPEN"), QStringLiteral("открыл беседу")},
        {QStringLiteral("CHAT_DELETE"), QStringLiteral("удалил беседу")},
        {QStringLiteral("MEMBER_ADD"), QStringLiteral("добавил участника")},
        {QStringLiteral("MEMBER_REMOVE"), QStringLiteral("исключил участника")},
        {QStringLiteral("MOD_ADD"), QStringLiteral("назначил модератора")},
        {QStringLiteral("MOD_REMOVE"), QStringLiteral("снял модератора")},
        {QStringLiteral("PIN"), QStringLiteral("закрепил сообщение")},
        {QStringLiteral("UNPIN"), QStringLiteral("открепил сообщение")},
        {QStringLiteral("MSG_DELETE_MOD"), QStringLiteral("удалил сообщение")},
        {QStringLiteral("MEMBER_BLOCK"), QStringLiteral("временно заблокировал участника")},
        {QStringLiteral("MEMBER_BLOCK_TEMP"), QStringLiteral("временно заблокировал участника")},
        {QStringLiteral("MEMBER_BLOCK_PERM"), QStringLiteral("заблокировал участника навсегда")},
        {QStringLiteral("MEMBER_UNBLOCK"), QStringLiteral("снял блок с участника")},
    };
    const auto it = labels.constFind(code);
    return it == labels.constEnd() ? code.trimmed() : translateText(*it);
}

QString formatLastSeen(const QDateTime& at, const QString& languageCode, const QDateTime& now) {
    const QString language = languageCode.toLower();
    const QDateTime local = at.toLocalTime();
    const QDate day = local.date();
    const QDate today = now.toLocalTime().date();
    const qint64 days = day.daysTo(today);
    const QString clock = formatClockTime(local);
    const bool otherYear = day.year() != today.year();
    const QString month = localizedMonthName(language, day.month());
    const QString dayNumber = QString::number(day.day());
    const QString year = QString::number(day.year());
    if (language == u"uk") {
        if (days == 0) return QStringLiteral("сьогодні о ") + clock;
        if (days == 1) return QStringLiteral("вчора о ") + clock;
        return dayNumber + u' ' + month + (otherYear ? u' ' + year : QString()) + QStringLiteral(" о ") + clock;
    }
    if (language == u"en") {
        if (days == 0) return QStringLiteral("today at ") + clock;
        if (days == 1) return QStringLiteral("yesterday at ") + clock;
        return month + u' ' + dayNumber + (otherYear ? QStringLiteral(", ") + year : QString()) +
               QStringLiteral(" at ") + clock;
    }
    if (days == 0) return QStringLiteral("сегодня в ") + clock;
    if (days == 1) return QStringLiteral("вчера в ") + clock;
    return dayNumber + u' ' + month + (otherYear ? u' ' + year : QString()) + QStringLiteral(" в ") + clock;
}

QString memberRoleLine(const GroupChatMember& member, bool evening) {
    QStringList parts{memberRoleLabel(member, evening)};
    const QString title = member.customTitle.trimmed();
    if (!title.isEmpty()) parts << title;
    const QString action = member.recentAction.trimmed();
    if (member.siteGroup == 1 && !action.isEmpty() && member.recentActionAt) {
        parts << groupChatActionLabel(action) + QStringLiteral(" · ") + formatShortDateTime(*member.recentActionAt);
    }
    return parts.join(QStringLiteral(" · "));
}

QString memberPresenceText(const GroupChatMember& member, const QDateTime& now, const QString& languageCode) {
    if (memberIsOnline(member, now)) return translateText(QStringLiteral("в сети"));
    if (!member.lastOnlineAt) return translateText(QStringLiteral("давно не заходил(а)"));
    return translateText(QStringLiteral("был(а)")) + u' ' + formatLastSeen(*member.lastOnlineAt, languageCode, now);
}

bool memberHasActionMenu(const GroupChatManageViewer& viewer, qint64 viewerId, const GroupChatMember& member) {
    return viewerId > 0 && member.userId != viewerId && groupChatManageVisibility(viewer).canModerate;
}

bool canBlockMember(const GroupChatManageViewer& viewer, qint64 viewerId, const GroupChatMember& member) {
    if (viewer.infoOnly) return false;
    if (viewerId <= 0 || member.userId == viewerId) return false;
    if (member.siteGroup == 1) return false;
    if (viewer.evening) return viewer.siteAdmin && !creatorRole(member.role);
    if (creatorRole(viewer.myRole)) return !creatorRole(member.role);
    if (staffRole(viewer.myRole)) return !staffRole(member.role);
    return false;
}

QStringList memberActionItems(const GroupChatManageViewer& viewer, qint64 viewerId, const GroupChatMember& member) {
    const bool creator = creatorRole(viewer.myRole);
    const bool staff = staffRole(viewer.myRole);
    QStringList items;
    if ((creator || (viewer.evening && viewer.siteAdmin)) && !creatorRole(member.role)) {
        items << (member.role == GroupChatMemberRole::kModerator ? QStringLiteral("remove_mod")
                                                                 : QStringLiteral("make_mod"));
    }
    if (!viewer.evening && ((creator && !creatorRole(member.role)) || (!creator && staff && !staffRole(member.role)))) {
        items << QStringLiteral("kick");
    }
    if (canBlockMember(viewer, viewerId, member)) items << QStringLiteral("block");
    items << QStringLiteral("title");
    return items;
}

QString memberActionLabel(const QString& code) {
    if (code == u"make_mod") return translateText(QStringLiteral("Сделать модератором"));
    if (code == u"remove_mod") return translateText(QStringLiteral("Снять модератора"));
    if (code == u"kick") return translateText(QStringLiteral("Исключить"));
    if (code == u"block") return translateText(QStringLiteral("Заблокировать"));
    if (code == u"title") return translateText(QStringLiteral("Задать приписку"));
    return code;
}

QVariantList groupChatReportReasons() {
    static const std::pair<const char*, const char*> reasons[] = {
        {"insult", "Оскорбления / травля"}, {"spam", "Спам / реклама"},
        {"fraud", "Мошенничество"},         {"adult", "Материал 18+"},
        {"threats", "Угрозы"},              {"rules", "Нарушение правил сайта"},
        {"personal", "Личные данные"},      {"other", "Другое"},
    };
    QVariantList out;
    for (const auto& [value, label] : reasons) {
        out << QVariantMap{{QStringLiteral("value"), QString::fromLatin1(value)},
                           {QStringLiteral("label"), translateText(QString::fromUtf8(label))}};
    }
    return out;
}

}  // namespace quorvinel
