// The management screens in another language: every fixed text they show,
// from the labels' rules and from the views' own sources, has its translation.

#include "core/texts/translate.h"
#include "messages/group_manage/group_chat_member_labels.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace quorvinel;

namespace {

const QRegularExpression& cyrillic() {
    static const QRegularExpression re(QStringLiteral("[\\x{0400}-\\x{04FF}]"));
    return re;
}

struct LanguageScope {
    explicit LanguageScope(const char* code) {
        const QString language = QString::fromLatin1(code);
        setAppLanguageSource([language] { return language; });
    }
    ~LanguageScope() { setAppLanguageSource({}); }
};

// Each qsTr("…") text the management views write, by file.
QList<std::pair<QString, QString>> viewTexts() {
    static const QRegularExpression call(QStringLiteral("qsTr\\(\"((?:[^\"\\\\]|\\\\.)*)\"\\)"));
    QList<std::pair<QString, QString>> out;
    QDirIterator files(QStringLiteral(":/Quorvinel/Messages/GroupManage"), {QStringLiteral("*.qml")}, QDir::Files);
    while (files.hasNext()) {
        QFile file(files.next());
        if (!file.open(QIODevice::ReadOnly)) continue;
        const QString source = QString::fromUtf8(file.readAll());
        for (auto it = call.globalMatch(source); it.hasNext();)
            out.append({file.fileName().section(u'/', -1), it.next().captured(1)});
    }
    return out;
}

}  // namespace

TEST(GroupManageTextsTest, InEnglishNothingIsLeftInRussian) {
    const LanguageScope english("en");
    QStringList shown;
    for (const char* code : {"make_mod", "remove_mod", "kick", "block", "title"})
        shown << memberActionLabel(QString::fromLatin1(code));
    for (const char* code : {"CHAT_CREATE", "CHAT_RENAME", "CHAT_AVATAR", "CHAT_CLOSE", "CHAT_OPEN", "CHAT_DELETE",
                             "MEMBER_ADD", "MEMBER_REMOVE", "MOD_ADD", "MOD_REMOVE", "PIN", "UNPIN", "MSG_DELETE_MOD",
                             "MEMBER_BLOCK", "MEMBER_BLOCK_TEMP", "MEMBER_BLOCK_PERM", "MEMBER_UNBLOCK"})
        shown << groupChatActionLabel(QString::fromLatin1(code));
    for (const bool evening : {false, true}) {
        for (const qint64 role : {0, 1, 2}) {
            for (const qint64 siteGroup : {1, 4}) {
                GroupChatMember m;
                m.role = role;
                m.siteGroup = siteGroup;
                shown << memberRoleLabel(m, evening);
            }
        }
    }
    const QDateTime now(QDate(2026, 3, 10), QTime(12, 0), Qt::UTC);
    GroupChatMember online;
    online.isOnline = true;
    GroupChatMember never;
    never.isOnline = false;
    GroupChatMember seen = never;
    seen.lastOnlineAt = now.addDays(-1);
    for (const GroupChatMember& m : {online, never, seen}) shown << memberPresenceText(m, now, QStringLiteral("en"));
    for (const QVariant& reason : groupChatReportReasons()) shown << reason.toMap().value(QStringLiteral("label")).toString();
    // The texts the screens' actions write into confirmations and notices.
    for (const char* text : {"Роли участников меняются через меню рядом с именем",
                             "Откройте список участников и нажмите на кнопку действий",
                             "Сообщения старше выбранного срока будут удаляться у всех участников. "
                             "Уже устаревшие сообщения могут быть удалены сразу.",
                             "Исключить участника?", "На административную беседу нельзя отправлять жалобы",
                             "навсегда", "1 час", "12 часов", "1 день", "1 месяц"})
        shown << translateText(QString::fromUtf8(text));
    for (const char* text : {"Исключить {name}?", "{name} заблокирован навсегда", "{name} заблокирован на {period}"})
        shown << translateTextWith(QString::fromUtf8(text), {{QStringLiteral("name"), QStringLiteral("Anna")},
                                                             {QStringLiteral("period"), QStringLiteral("1 hour")}});
    for (const QString& text : shown) EXPECT_FALSE(cyrillic().match(text).hasMatch()) << text.toStdString();

    const QList<std::pair<QString, QString>> views = viewTexts();
    ASSERT_GT(views.size(), 50) << "the views' sources are read from the resources";
    for (const auto& [file, text] : views) {
        const QString english = translateText(text);
        EXPECT_FALSE(cyrillic().match(english).hasMatch()) << file.toStdString() << ": " << text.toStdString();
    }
}
