#include "core/messages/chat_records.h"
#include "core/messages/message_body.h"
#include "support/qml_test_loader.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

using namespace quorvinel;

namespace {

// Views read the rows and the message body as gadgets, by field name.
TEST(MessageRecordsInQml, ViewsReadRowsAndBodies) {
    QTemporaryDir dir;
    const QString path = dir.filePath("Probe.qml");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(R"(import QtQml
QtObject {
    property var dialog
    property var chat
    property var body
    readonly property string summary: dialog.name + "|" + dialog.unread + "|" + (dialog.userGroupId === undefined) + "|"
        + dialog.peer.id + "|" + chat.title + "|" + chat.avatar + "|" + body.text + "|" + body.attachments.length + "|"
        + body.attachments[0].kind + "|" + body.attachments[0].items[0].title + "|" + body.attachments[0].summaryLabel
})");
    file.close();

    const PmDialogListItem dialog = PmDialogListItem::fromDialog(
        PmDialog::fromJson(parseJson(QStringLiteral(R"({"peer_id":4,"peer_name":"Ника","unread":"2"})"))));
    const GroupChatListItem chat = GroupChatListItem::fromGroupChat(
        GroupChat::fromJson(parseJson(QStringLiteral(R"({"chat_id":3,"title":"Чат"})"))));
    const MessageBody body = MessageBody::parse(
        QStringLiteral(R"([[[PM_ATTACHMENT]]]{"type":"anime_recommendation","items":[{"post_id":1,"title":"T"}]}[[[/PM_ATTACHMENT]]]
cap)"));
    test::QmlTestLoader loader;
    QObject* probe = loader.load(QUrl::fromLocalFile(path), {{"dialog", QVariant::fromValue(dialog)},
                                                              {"chat", QVariant::fromValue(chat)},
                                                              {"body", QVariant::fromValue(body)}});
    ASSERT_NE(probe, nullptr) << loader.warnings().join("\n").toStdString();
    EXPECT_EQ(probe->property("summary").toString(),
              QString::fromUtf8("Ника|2|false|4|Чат||cap|1|anime_recommendation|T|Совет аниме"));
    EXPECT_TRUE(loader.warnings().isEmpty()) << loader.warnings().join("\n").toStdString();
}

}  // namespace
