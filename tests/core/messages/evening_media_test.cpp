// The evening chat's temporary photos: the attachment tests, the checks of
// the fetch reply in their order, the request against a loopback mirror,
// and the in-memory cache on a fake clock (LRU, one shared fetch, a reset
// mid-fetch, expiry and the capped sweep timer).

#include "core/apiclient/apiclient_test_support.h"
#include "core/errors.h"
#include "core/messages/evening_media.h"
#include "core/messages/messages_api.h"
#include "core/texts/translate.h"
#include "message_test_support.h"
#include "support/fake_clock.h"

#include <QCoreApplication>

#include <deque>

using namespace quorvinel;
using namespace std::chrono_literals;
using test::runTask;

namespace {

const QString kSession = QStringLiteral("0123456789abcdef01234567");
const QString kMedia = QStringLiteral("0123456789abcdef0123456789abcdef");

QString mediaIdOf(int n) { return QStringLiteral("%1").arg(n, 32, 16, QLatin1Char('0')); }

PmAttachment photoAttachment(const QString& media = kMedia, qint64 expiresAt = 0) {
    PmAttachment a;
    a.kind = PmAttachmentKind::Image;
    a.url = QStringLiteral("quorvinel-evening-media://") + kSession + u'/' + media;
    a.mime = QStringLiteral("image/jpeg");
    a.size = 10;
    a.storage = QStringLiteral("redis_evening");
    a.mediaId = media;
    a.chatId = 9;
    a.sessionKey = kSession;
    a.expiresAt = expiresAt;
    return a;
}

template <class F>
QString failureText(F&& f) {
    try {
        f();
    } catch (const FormatException& e) {
        return e.message();
    } catch (const PreconditionError& e) {
        return e.message();
    } catch (const std::exception&) {
        return stripExceptionPrefix(std::current_exception());
    }
    return {};
}

TEST(EveningMediaUriTest, SchemeCaseHexLengthsAndFieldAgreement) {
    struct Case {
        QString url;
        bool parses;
    } cases[] = {
        {QStringLiteral("quorvinel-evening-media://") + kSession + u'/' + kMedia, true},
        {QStringLiteral("  quorvinel-evening-media://") + kSession + u'/' + kMedia + QStringLiteral(" "), true},
        {QStringLiteral("QUORVINEL-EVENING-MEDIA://") + kSession + u'/' + kMedia, false},
        {QStringLiteral("quorvinel-evening-media://") + kSession.toUpper() + u'/' + kMedia, false},
        {QStringLiteral("quorvinel-evening-media://") + kSession.left(23) + u'/' + kMedia, false},
        {QStringLiteral("quorvinel-evening-media://") + kSession + u'/' + kMedia + QStringLiteral("0"), false},
        {QStringLiteral("https://example.invalid/a.jpg"), false},
    };
    for (const Case& c : cases) {
        const auto uri = parseEveningMediaUri(c.url);
        EXPECT_EQ(uri.has_value(), c.parses) << c.url.toStdString();
        if (uri) EXPECT_EQ(*uri, (EveningMediaUri{kSession, kMedia}));
    }

    PmAttachment a = photoAttachment(kMedia, 2'000'000'000);
    EXPECT_TRUE(isValidEveningPhoto(a));
    EXPECT_TRUE(isEveningChatMedia(a));
    PmAttachment upper = a;
    upper.url = upper.url.toUpper();
    upper.storage.clear();
    // Routed as evening media, yet not a valid photo.
    EXPECT_TRUE(isEveningChatMedia(upper));
    EXPECT_FALSE(isValidEveningPhoto(upper));
    PmAttachment plain = a;
    plain.url = QStringLiteral("https://example.invalid/a.jpg");
    EXPECT_TRUE(isEveningChatMedia(plain));  // by its storage
    EXPECT_FALSE(isValidEveningPhoto(plain));
    const std::function<void(PmAttachment&)> breaks[] = {
        [](PmAttachment& x) { x.mediaId = mediaIdOf(7); },
        [](PmAttachment& x) { x.expiresAt = 0; },
        [](PmAttachment& x) { x.chatId = 0; },
        [](PmAttachment& x) { x.mime = QStringLiteral("text/plain"); },
        [](PmAttachment& x) { x.kind = PmAttachmentKind::Pdf; },
    };
    for (const auto& brk : breaks) {
        PmAttachment x = a;
        brk(x);
        EXPECT_FALSE(isValidEveningPhoto(x));
    }
    for (const char* gone : {"Session mismatch", "Фото удалено", "photo expired", "Сессия вечернего чата завершена"})
        EXPECT_TRUE(isEveningMediaGoneError(QString::fromUtf8(gone))) << gone;
    EXPECT_FALSE(isEveningMediaGoneError(QStringLiteral("Нет связи")));
}

// A deleted photo's failure reads as the bare text, untranslated, as logs
// and error texts show it; the message stays for catch sites.
TEST(EveningMediaUriTest, DeletedPhotoTextFormIsTheBareText) {
    for (const char* language : {"ru", "en"}) {
        SCOPED_TRACE(language);
        setAppLanguageSource([language] { return QString::fromLatin1(language); });
        const EveningPhotoDeletedError error;
        EXPECT_EQ(error.textForm(), u"Временное фото уже удалено");
        EXPECT_EQ(error.message(), u"Временное фото уже удалено");
    }
    setAppLanguageSource({});
}

TEST(EveningMediaUriTest, ReplyChecksInTheirOrder) {
    const qint64 now = 1'700'000'000'000;
    const QByteArray bytes("0123456789");
    const auto reply = [&](std::function<void(Json&)> edit) {
        Json r{{"media_id", kMedia.toStdString()},
               {"mime", "image/png"},
               {"size", "10"},
               {"base64", bytes.toBase64().toStdString()},
               {"expires_at", 1'700'000'100}};
        if (edit) edit(r);
        return r;
    };
    struct Case {
        std::function<void(Json&)> edit;
        const char* failure;
    } cases[] = {
        {nullptr, ""},
        {[](Json& r) { r["media_id"] = mediaIdOf(3).toStdString(); }, "Некорректный идентификатор фото"},
        {[](Json& r) { r["mime"] = "text/html"; }, "Сервер вернул не изображение"},
        {[](Json& r) { r["size"] = "3145729"; }, "Некорректный размер временного фото"},
        {[](Json& r) { r.erase("size"); }, "Некорректный размер временного фото"},
        {[](Json& r) { r["base64"] = std::string(4'194'305, 'A'); }, "Временное фото превышает допустимый размер"},
        {[](Json& r) { r["base64"] = "   "; }, "Временное фото превышает допустимый размер"},
        {[](Json& r) { r["base64"] = "!!!!"; }, "Сервер вернул повреждённое фото"},
        {[](Json& r) { r["size"] = 11; }, "Размер временного фото не совпадает"},
        {[](Json& r) { r["expires_at"] = 0; }, "Не указан срок хранения временного фото"},
        {[](Json& r) { r["expires_at"] = 1'699'999'999; }, "Временное фото уже удалено"},
    };
    for (const Case& c : cases) {
        const Json r = reply(c.edit);
        EXPECT_EQ(failureText([&] { readEveningPhotoReply(r, kMedia, now); }), QString::fromUtf8(c.failure)) << c.failure;
    }
    // A mime that is no picture fails before an oversized body is looked at.
    const Json both = reply([](Json& r) {
        r["mime"] = "text/html";
        r["base64"] = std::string(4'194'305, 'A');
    });
    EXPECT_EQ(failureText([&] { readEveningPhotoReply(both, kMedia, now); }), u"Сервер вернул не изображение");
    const EveningPhoto photo = readEveningPhotoReply(reply(nullptr), kMedia, now);
    EXPECT_EQ(photo.bytes, bytes);
    EXPECT_EQ(photo.expiresAtMs, 1'700'000'100'000);
    EXPECT_EQ(failureText([] { readEveningPhotoReply(Json::array(), kMedia, 0); }), u"Сервер не вернул временное фото");
}

class EveningMediaRequestTest : public test::ApiClientTestBase {
protected:
    void SetUp() override {
        ApiClientTestBase::SetUp();
        UserSession::instance().rememberUserHash(1, QStringLiteral("h1"));
    }
};

TEST_F(EveningMediaRequestTest, EveningMediaSendsTheChatAndTurnsGoneIntoDeleted) {
    // Kept until 2100: the real clock decides the expiry here.
    const QByteArray body = QByteArray(R"({"status":"success","result":{"media_id":")") + kMedia.toLatin1() +
                            R"(","mime":"image/png","size":3,"base64":"YWJj","expires_at":4102444800,"name":"x"}})";
    mirrors.script(0, {test::jsonReply(body),
                       test::jsonReply(R"({"status":"error","message":"Evening session mismatch"})"),
                       test::jsonReply(R"({"status":"error","message":"Нет прав"})")});
    const EveningPhoto photo =
        runTask(MessagesApi::getEveningChatMedia(1, 9, QStringLiteral(" ") + kMedia.toUpper(), kSession.toUpper()));
    EXPECT_EQ(photo.bytes, QByteArray("abc"));
    std::vector<std::string> rows;
    const Json sentBody = bodyOf(mirrors.last(0));
    for (const auto& item : sentBody.items()) rows.push_back(item.key() + "=" + item.value().get<std::string>());
    EXPECT_EQ(rows, (std::vector<std::string>{"method=getEveningChatMedia", "user_id=1", "user_hash=h1", "chat_id=9",
                                              "media_id=" + kMedia.toStdString(), "session_key=" + kSession.toStdString()}));
    EXPECT_EQ(failureText([&] { runTask(MessagesApi::getEveningChatMedia(1, 9, kMedia, kSession)); }),
              u"Временное фото уже удалено");
    EXPECT_EQ(failureText([&] { runTask(MessagesApi::getEveningChatMedia(1, 9, kMedia, kSession)); }), u"Нет прав");
    // Checked before anything is sent.
    const size_t before = mirrors.servers[0]->requests().size();
    EXPECT_EQ(failureText([&] { runTask(MessagesApi::getEveningChatMedia(0, 9, kMedia, kSession)); }),
              u"Не указаны пользователь или чат");
    EXPECT_EQ(failureText([&] { runTask(MessagesApi::getEveningChatMedia(1, 9, kMedia.left(31), kSession)); }),
              u"Некорректная ссылка временного фото");
    EXPECT_EQ(mirrors.servers[0]->requests().size(), before);
}

// The cache over a fetch the test answers.
class EveningMediaCacheTest : public ::testing::Test {
protected:
    struct Held {
        QString mediaId;
        qint64 userId;
        Completer<EveningPhoto> reply;
    };
    EveningMediaCache cache{[this](qint64 userId, qint64, QString mediaId, QString) -> Task<EveningPhoto> {
        held.push_back(Held{mediaId, userId, {}});
        co_return co_await held.back().reply.task();
    }};
    // Expiries are in whole seconds from the clock's start.
    qint64 at(qint64 seconds) const { return startSeconds + seconds; }
    EveningPhoto photo(const QString& media, qint64 size, qint64 expirySeconds) const {
        return EveningPhoto{media, size, at(expirySeconds) * 1000, QByteArray(int(size), 'x')};
    }
    void answer(size_t i, EveningPhoto p) { held[i].reply.complete(std::move(p)); }
    static bool loaded(const Task<EveningPhoto>& t) { return t.isReady() && !t.hasError(); }
    template <class T>
    static QString failureOf(const Task<T>& t) {
        return failureText([&] { runTask(t); });
    }

    test::FakeClock clock{QDateTime::fromSecsSinceEpoch(1'700'000'000)};
    const qint64 startSeconds = 1'700'000'000;
    std::deque<Held> held;
};

TEST_F(EveningMediaCacheTest, EveningMediaCacheSharesOneFetchAndServesFromMemory) {
    const PmAttachment a = photoAttachment(kMedia, at(600));
    const Task<EveningPhoto> first = cache.load(a, 1);
    const Task<EveningPhoto> second = cache.load(a, 1);
    ASSERT_EQ(held.size(), 1u);
    answer(0, photo(kMedia, 10, 900));
    ASSERT_TRUE(loaded(first) && loaded(second));
    EXPECT_EQ(runTask(second).bytes, runTask(first).bytes);
    EXPECT_TRUE(cache.holds(eveningMediaCacheKey(a, 1)));
    EXPECT_TRUE(loaded(cache.load(a, 1)));
    EXPECT_EQ(held.size(), 1u);

    // No request for a past expiry, nor without a user, nor for a bad link.
    EXPECT_EQ(failureOf(cache.load(photoAttachment(mediaIdOf(1), at(-1)), 1)), u"Временное фото уже удалено");
    PmAttachment badLink = photoAttachment(mediaIdOf(2), at(600));
    badLink.url = badLink.url.toUpper();
    EXPECT_EQ(failureOf(cache.load(badLink, 1)), u"Некорректная ссылка временного фото");
    EXPECT_EQ(held.size(), 1u);
    EXPECT_EQ(failureOf(cache.load(a, 0)), u"Нужно войти, чтобы открыть временное фото");
    EXPECT_EQ(held.size(), 1u);
    // Signing out emptied the cache.
    EXPECT_EQ(cache.entryCount(), 0);
}

TEST_F(EveningMediaCacheTest, EveningMediaCacheRefusesAMismatchedReplyAndStoresNoFailure) {
    const PmAttachment a = photoAttachment(kMedia, at(600));
    const Task<EveningPhoto> wrong = cache.load(a, 1);
    EveningPhoto short_ = photo(kMedia, 10, 900);
    short_.bytes.chop(1);
    answer(0, short_);
    EXPECT_EQ(failureOf(wrong), u"Сервер вернул некорректное временное фото");
    const Task<EveningPhoto> late = cache.load(a, 1);
    ASSERT_EQ(held.size(), 2u);  // the failure was not kept
    clock.advance(700s);
    answer(1, photo(kMedia, 10, 900));
    // The attachment's own expiry passed while the reply was under way.
    EXPECT_EQ(failureOf(late), u"Временное фото уже удалено");
    EXPECT_EQ(cache.entryCount(), 0);
}

TEST_F(EveningMediaCacheTest, EveningMediaCacheResetMidFetchStillAnswersButStoresNothing) {
    const PmAttachment a = photoAttachment(kMedia, at(600));
    const Task<EveningPhoto> before = cache.load(a, 1);
    cache.reset();
    answer(0, photo(kMedia, 10, 900));
    EXPECT_TRUE(loaded(before));
    EXPECT_FALSE(cache.holds(eveningMediaCacheKey(a, 1)));
    // Another user's load empties the cache, and a fetch of the first user's
    // that settles later is not kept.
    const Task<EveningPhoto> mine = cache.load(a, 1);
    answer(1, photo(kMedia, 10, 900));
    ASSERT_TRUE(cache.holds(eveningMediaCacheKey(a, 1)));
    const Task<EveningPhoto> pending = cache.load(photoAttachment(mediaIdOf(5), at(600)), 1);
    const Task<EveningPhoto> theirs = cache.load(a, 2);
    EXPECT_FALSE(theirs.isReady());
    EXPECT_EQ(cache.entryCount(), 0);
    answer(2, photo(mediaIdOf(5), 10, 900));
    EXPECT_TRUE(loaded(pending));
    EXPECT_EQ(cache.entryCount(), 0);
    answer(3, photo(kMedia, 10, 900));
    EXPECT_TRUE(loaded(theirs));
    EXPECT_TRUE(cache.holds(eveningMediaCacheKey(a, 2)));
}

TEST_F(EveningMediaCacheTest, EveningMediaCachePushesOutTheLeastRecentlyUsed) {
    QList<PmAttachment> list;
    for (int i = 0; i < 21; ++i) {
        list << photoAttachment(mediaIdOf(i + 1), at(600));
        cache.load(list.last(), 1);
        answer(held.size() - 1, photo(mediaIdOf(i + 1), 10, 900));
        // Touch the first photo again so the second one is the oldest.
        if (i == 1) cache.load(list.first(), 1);
    }
    EXPECT_EQ(cache.entryCount(), 20);
    EXPECT_TRUE(cache.holds(eveningMediaCacheKey(list[0], 1)));
    EXPECT_FALSE(cache.holds(eveningMediaCacheKey(list[1], 1)));

    // Bytes: three of 3 MiB fit 24 MiB only with the oldest gone.
    cache.reset();
    const qint64 big = 3'145'728;
    for (int i = 0; i < 9; ++i) {
        cache.load(photoAttachment(mediaIdOf(100 + i), at(600)), 1);
        answer(held.size() - 1, photo(mediaIdOf(100 + i), big, 900));
    }
    EXPECT_EQ(cache.entryCount(), 8);
    EXPECT_LE(cache.byteTotal(), kEveningMediaCacheBytes);
    EXPECT_FALSE(cache.holds(eveningMediaCacheKey(photoAttachment(mediaIdOf(100), at(600)), 1)));
}

TEST_F(EveningMediaCacheTest, EveningMediaCacheExpiresAtTheEarlierTimeOnOneCappedTimer) {
    const PmAttachment soon = photoAttachment(mediaIdOf(1), at(600));   // the reply says later
    const PmAttachment later = photoAttachment(mediaIdOf(2), at(900));  // the reply says earlier
    cache.load(soon, 1);
    answer(0, photo(mediaIdOf(1), 10, 5000));
    cache.load(later, 1);
    answer(1, photo(mediaIdOf(2), 10, 300));
    EXPECT_EQ(clock.pendingTimers(), 1);
    clock.advance(301s);
    EXPECT_FALSE(cache.holds(eveningMediaCacheKey(later, 1)));
    EXPECT_TRUE(cache.holds(eveningMediaCacheKey(soon, 1)));
    clock.advance(300s);
    EXPECT_EQ(cache.entryCount(), 0);
    EXPECT_FALSE(cache.sweepArmed());

    // A photo kept for years: the timer waits an hour at a time.
    const qint64 years = 10LL * 365 * 24 * 3600;
    const PmAttachment far = photoAttachment(mediaIdOf(3), at(years));
    cache.load(far, 1);
    answer(2, photo(mediaIdOf(3), 10, years));
    ASSERT_TRUE(clock.nextDue());
    EXPECT_EQ(*clock.nextDue(), std::chrono::milliseconds(3'600'000));
    clock.advance(3'600s);
    EXPECT_TRUE(cache.holds(eveningMediaCacheKey(far, 1)));
    ASSERT_TRUE(clock.nextDue());
    EXPECT_EQ(*clock.nextDue(), std::chrono::milliseconds(3'600'000));
}

}  // namespace
