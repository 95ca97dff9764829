// The stand-in's group chat photos and recommendations through the client's
// requests: photos stored in the message, the evening chat's temporary
// photo fetched back (with its fault switches and its expiry), the weekly
// quota and both recommendation sends.

#include "core/apiclient/api_client.h"
#include "core/errors.h"
#include "core/messages/evening_media.h"
#include "core/messages/message_body.h"
#include "core/messages/messages_api.h"
#include "group_chat_replies.h"
#include "messages/starts/recommendation_quota.h"
#include "stand_in_client_test.h"
#include "support/fake_clock.h"
#include "support/run_task.h"

namespace quorvinel {
namespace {

using test::runTask;

class StandInGroupChatPhotosTest : public test::StandInClientTest {
protected:
    void SetUp() override {
        StandInClientTest::SetUp();
        service.groupChats().setClock([this] { return now; });
        service.groupChats().reset();
        UserAccount account;
        account.id = 1;
        account.name = QStringLiteral("demo");
        account.userHash = QStringLiteral("stand-in-session-1");
        ASSERT_TRUE(runTask(UserSession::instance().save(account)));
    }
    template <class T>
    QString failureOf(Task<T> task) {
        try {
            runTask(task);
        } catch (const FormatException& e) {
            return e.message();
        } catch (const std::exception&) {
            return stripExceptionPrefix(std::current_exception());
        }
        return {};
    }
    PmAttachment sendPhoto(qint64 chat, const QString& text) {
        MessagesApi::GroupChatSend send;
        send.text = text;
        send.clientNonce = QStringLiteral("chat-%1-photo-%2").arg(chat).arg(++nonce);
        send.attachmentItemsJson =
            QString::fromStdString(Json::array({Json{{"base64", QByteArray("abc").toBase64().toStdString()},
                                                     {"filename", "кадр.png"},
                                                     {"mime", "image/png"}}})
                                       .dump());
        runTask(MessagesApi::sendGroupChatMessage(chat, send, 1));
        const GroupChatMessagePage page = runTask(MessagesApi::getGroupChatMessages(chat, 1, false, 1));
        EXPECT_EQ(page.messages.size(), 1);
        const MessageBody body = MessageBody::parse(page.messages.value(0).text);
        EXPECT_EQ(body.attachments.size(), 1u);
        EXPECT_EQ(body.text.trimmed(), text);
        return body.attachments.isEmpty() ? PmAttachment{} : body.attachments.front();
    }

    long long now = QDateTime::currentSecsSinceEpoch();
    int nonce = 0;
};

TEST_F(StandInGroupChatPhotosTest, PhotosAreStoredAndTheEveningOnesFetchedBack) {
    const PmAttachment plain = sendPhoto(40, QString());
    EXPECT_EQ(plain.kind, PmAttachmentKind::Image);
    EXPECT_EQ(plain.name, u"кадр.png");
    EXPECT_FALSE(isEveningChatMedia(plain));

    const PmAttachment evening = sendPhoto(41, QStringLiteral("вечерний кадр"));
    ASSERT_TRUE(isValidEveningPhoto(evening)) << evening.url.toStdString();
    const EveningPhoto photo =
        runTask(MessagesApi::getEveningChatMedia(1, 41, evening.mediaId, evening.sessionKey));
    EXPECT_EQ(photo.bytes, QByteArray("abc"));

    struct Case {
        const char* sw;
        const char* failure;
    } cases[] = {{"bad-size", "Размер временного фото не совпадает"},
                 {"bad-mime", "Сервер вернул не изображение"},
                 {"gone", "Временное фото уже удалено"}};
    for (const Case& c : cases) {
        service.setMethodSwitch(QStringLiteral("getEveningChatMedia"), QString::fromLatin1(c.sw));
        EXPECT_EQ(failureOf(MessagesApi::getEveningChatMedia(1, 41, evening.mediaId, evening.sessionKey)),
                  QString::fromUtf8(c.failure))
            << c.sw;
        service.setMethodSwitch(QStringLiteral("getEveningChatMedia"), QString::fromLatin1(c.sw), false);
    }
    now += 3601;
    EXPECT_EQ(failureOf(MessagesApi::getEveningChatMedia(1, 41, evening.mediaId, evening.sessionKey)),
              u"Временное фото уже удалено");
}

TEST_F(StandInGroupChatPhotosTest, RecommendationsCountAgainstTheWeeklyQuotaOutsideTheEveningChat) {
    AnimeRecommendationQuota quota = readAnimeRecommendationQuota(runTask(MessagesApi::getAnimeRecommendationQuota(1)));
    EXPECT_EQ(quota.limit, 3);
    EXPECT_EQ(quota.remaining, 3);
    for (int i = 0; i < 3; ++i) {
        runTask(MessagesApi::sendAnimeRecommendation(QStringLiteral("chat"), 40, {1001 + i},
                                                     QStringLiteral("chat-40-rec-%1").arg(i), 1));
    }
    EXPECT_EQ(failureOf(MessagesApi::sendAnimeRecommendation(QStringLiteral("chat"), 40, {1005},
                                                             QStringLiteral("chat-40-rec-9"), 1)),
              u"Лимит рекомендаций на этой неделе исчерпан");
    quota = readAnimeRecommendationQuota(runTask(MessagesApi::getAnimeRecommendationQuota(1)));
    EXPECT_EQ(quota.remaining, 0);
    // The evening chat's own send has no weekly limit.
    runTask(MessagesApi::sendEveningAnimeRecommendation(41, {1001, 1002}, QStringLiteral("chat-41-rec-1"), 0, 1));
    const GroupChatMessagePage page = runTask(MessagesApi::getGroupChatMessages(41, 1, false, 1));
    ASSERT_EQ(page.messages.size(), 1);
    const MessageBody body = MessageBody::parse(page.messages[0].text);
    ASSERT_EQ(body.attachments.size(), 1u);
    EXPECT_EQ(body.attachments[0].items.size(), 2);
}

}  // namespace
}  // namespace quorvinel
