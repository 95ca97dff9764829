#include "core/api/json_reply_decoding.h"
#include "core/errors.h"
#include "support/run_task.h"

#include <QCoreApplication>
#include <QMutex>
#include <QThread>

#include <gtest/gtest.h>

namespace quorvinel {
namespace {

using test::runTask;

// A JSON object of exactly `size` characters.
QString objectOfSize(qsizetype size) {
    const QString head = QStringLiteral("{\"status\":\"ok\",\"pad\":\"");
    const QString tail = QStringLiteral("\"}");
    return head + QString(size - head.size() - tail.size(), u'ж') + tail;
}

TEST(JsonReplyDecodingTest, DecodesObjectsInKeyOrderWithIntegersKept) {
    const Json map = decodeJsonMap(QStringLiteral(R"( {"z":1,"a":2.0,"m":{"k":"в"}} )"));
    ASSERT_TRUE(map.is_object());
    EXPECT_EQ(dumpJsonText(map), QStringLiteral(R"({"z":1,"a":2.0,"m":{"k":"в"}})"));
    EXPECT_TRUE(map["z"].is_number_integer());
    EXPECT_TRUE(map["a"].is_number_float());
}

TEST(JsonReplyDecodingTest, ValuesThatAreNoObjectFailWithTheFormatText) {
    for (const QString& text : {QStringLiteral("[1,2]"), QStringLiteral("\"text\""), QStringLiteral("42"),
                                QStringLiteral("null")}) {
        try {
            decodeJsonMap(text);
            ADD_FAILURE() << "no failure for " << text.toStdString();
        } catch (const MessageException& e) {
            EXPECT_EQ(e.message(), QStringLiteral("Неожиданный формат ответа: ") + text);
        }
    }
    const QString longArray = QStringLiteral("[") + QString(300, u'1') + QStringLiteral("]");
    try {
        decodeJsonMap(longArray);
        ADD_FAILURE();
    } catch (const MessageException& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Неожиданный формат ответа: ") + longArray.left(240));
    }
    EXPECT_THROW(decodeJsonMap(QStringLiteral("{\"a\":")), FormatException);
    EXPECT_THROW(decodeJsonMap(QStringLiteral("<html>")), FormatException);
    EXPECT_THROW(decodeJsonMap(QString()), FormatException);
}

TEST(JsonReplyDecodingTest, ShortTextsDecodeAtOnceLongOnesOnAWorker) {
    const QString shortText = objectOfSize(kBackgroundJsonDecodeThreshold - 1);
    const QString longText = objectOfSize(kBackgroundJsonDecodeThreshold);
    ASSERT_EQ(shortText.size(), 65'535);
    ASSERT_EQ(longText.size(), 65'536);

    Task<Json> inline_ = decodeJsonMapInBackground(shortText);
    EXPECT_TRUE(inline_.isReady()) << "decoded on the UI thread, before the call returns";
    EXPECT_EQ(inline_.result()["status"], "ok");

    // Each long text gets a short-lived thread of its own, not a pooled one.
    QMutex seenMutex;
    QStringList seenNames;
    QList<QThread*> seenThreads;
    setJsonDecodeWorkerObserverForTesting([&] {
        QMutexLocker lock(&seenMutex);
        seenNames << QThread::currentThread()->objectName();
        seenThreads << QThread::currentThread();
    });
    Task<Json> worker = decodeJsonMapInBackground(longText);
    EXPECT_FALSE(worker.isReady()) << "handed to a worker";
    const Json map = runTask(worker);
    EXPECT_EQ(map["status"], "ok");
    EXPECT_EQ(map["pad"].get<std::string>().size(), size_t(65'536 - 24) * 2) << "two UTF-8 bytes per letter";
    EXPECT_EQ(runTask(decodeJsonMapInBackground(longText))["status"], "ok");
    setJsonDecodeWorkerObserverForTesting({});
    QMutexLocker lock(&seenMutex);
    EXPECT_EQ(seenNames, QStringList(2, QStringLiteral("quorvinel_api_json_decode")));
    ASSERT_EQ(seenThreads.size(), 2);
    EXPECT_NE(seenThreads[0], QCoreApplication::instance()->thread());
}

TEST(JsonReplyDecodingTest, FailuresOnTheWorkerReachTheCaller) {
    QString malformed = objectOfSize(kBackgroundJsonDecodeThreshold + 10);
    malformed.chop(1);  // no closing brace
    Task<Json> broken = decodeJsonMapInBackground(malformed);
    EXPECT_FALSE(broken.isReady());
    EXPECT_THROW(runTask(broken), FormatException);

    const QString array = QStringLiteral("[\"") + QString(kBackgroundJsonDecodeThreshold, u'a') + QStringLiteral("\"]");
    try {
        runTask(decodeJsonMapInBackground(array));
        ADD_FAILURE();
    } catch (const MessageException& e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Неожиданный формат ответа: [\"aaa")));
        EXPECT_EQ(e.message().size(), 27 + 240);
    }

    Task<Json> small = decodeJsonMapInBackground(QStringLiteral("[1,2]"));
    ASSERT_TRUE(small.isReady());
    EXPECT_THROW(small.result(), MessageException);
}

}  // namespace
}  // namespace quorvinel
