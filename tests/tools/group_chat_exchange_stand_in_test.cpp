// Two headless group chat members ("demo" and "newnick") in the seeded chat
// over the stand-in: three messages each arrive in order at the other, a
// reaction of one shows at the other, an edit shows "изменено", and a send
// whose reply was lost is found on the server, not sent twice.

#include "group_chat_replies.h"
#include "stand_in_client_test.h"
#include "support/run_task.h"

#include <QProcess>
#include <QTemporaryDir>

namespace quorvinel {
namespace {

class GroupChatExchangeEndToEnd : public test::StandInClientTest {
protected:
    void SetUp() override {
        StandInClientTest::SetUp();
        service.groupChats().reset();
    }
    std::unique_ptr<QProcess> start(const QTemporaryDir& home, QStringList args) {
        auto process = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME"}) env.insert(name, home.path());
        env.insert("QT_QPA_PLATFORM", "offscreen");
        process->setProcessEnvironment(env);
        process->start(QStringLiteral(QUORVINEL_PM_EXCHANGE_BINARY), args);
        return process;
    }
    static QStringList linesOf(QProcess& process) {
        QStringList lines;
        for (const QByteArray& line : process.readAllStandardOutput().split('\n')) {
            if (!line.trimmed().isEmpty()) lines << QString::fromUtf8(line);
        }
        return lines;
    }
    static QStringList textsOf(const QStringList& lines, const QString& kind) {
        QStringList texts;
        for (const QString& line : lines) {
            const QStringList parts = line.split(u' ');
            if (parts.size() >= 3 && parts[0] == kind) texts << parts.mid(2).join(u' ');
        }
        return texts;
    }
    int storedCount(const std::string& text) {
        int count = 0;
        for (const auto& m : service.groupChats().messages()) count += m.chat == 40 && m.text == text;
        return count;
    }
    QTemporaryDir homeA;
    QTemporaryDir homeB;
};

TEST_F(GroupChatExchangeEndToEnd, ThreeMessagesEachWayAReactionAndAnEdit) {
    const QStringList fromDemo{"demo writes one", "demo writes two", "demo writes three"};
    const QStringList fromNewnick{"newnick answers one", "newnick answers two", "newnick answers three"};
    QStringList argsA{"--login", "demo", "--password", "demo", "--chat", "40", "--react", "heart",
                      "--expect-edited", "newnick fixed three", "--linger", "3", "--seconds", "110"};
    QStringList argsB{"--login", "newnick", "--password", "secret1", "--chat", "40", "--edit", "newnick fixed three",
                      "--expect-reaction", "1", "--linger", "3", "--seconds", "110"};
    for (const QString& t : fromDemo) argsA << "--say" << t;
    for (const QString& t : fromNewnick) argsA << "--expect" << t;
    for (const QString& t : fromNewnick) argsB << "--say" << t;
    for (const QString& t : fromDemo) argsB << "--expect" << t;
    auto a = start(homeA, argsA);
    auto b = start(homeB, argsB);
    ASSERT_TRUE(test::spinUntil([&] { return a->state() == QProcess::NotRunning && b->state() == QProcess::NotRunning; },
                                std::chrono::seconds(130)));
    const QStringList outA = linesOf(*a);
    const QStringList outB = linesOf(*b);
    EXPECT_EQ(a->exitCode(), 0) << outA.join('\n').toStdString() << a->readAllStandardError().toStdString();
    EXPECT_EQ(b->exitCode(), 0) << outB.join('\n').toStdString() << b->readAllStandardError().toStdString();
    EXPECT_EQ(textsOf(outA, "sent"), fromDemo);
    // The edit may reach "demo" before the third answer did: then that answer
    // arrives in its edited form.
    QStringList editedBeforeSeen = fromNewnick;
    editedBeforeSeen.last() = QStringLiteral("newnick fixed three");
    const QStringList gotByDemo = textsOf(outA, "got");
    EXPECT_TRUE(gotByDemo == fromNewnick || gotByDemo == editedBeforeSeen) << gotByDemo.join('\n').toStdString();
    EXPECT_EQ(textsOf(outB, "sent"), fromNewnick);
    EXPECT_EQ(textsOf(outB, "got"), fromDemo);
    EXPECT_EQ(textsOf(outA, "edited"), QStringList{"newnick fixed three"});
    EXPECT_TRUE(std::any_of(outB.begin(), outB.end(), [](const QString& l) { return l.startsWith(u"reaction "); }))
        << outB.join('\n').toStdString();
    EXPECT_EQ(storedCount("newnick answers three"), 0);
    EXPECT_EQ(storedCount("newnick fixed three"), 1);
    EXPECT_EQ(service.rejectedCount(), 0);
}

TEST_F(GroupChatExchangeEndToEnd, AnAmbiguousSendIsReconciledWithoutADuplicate) {
    service.setMethodSwitch(QStringLiteral("sendGroupChatMessage"), QStringLiteral("ambiguous"));
    auto a = start(homeA, {"--login", "demo", "--password", "demo", "--chat", "40", "--say", "lost-reply",
                           "--seconds", "30"});
    ASSERT_TRUE(test::spinUntil([&] { return storedCount("lost-reply") == 1; }, std::chrono::seconds(30)));
    ASSERT_TRUE(test::spinUntil([&] { return a->state() == QProcess::NotRunning; }, std::chrono::seconds(40)));
    const QStringList out = linesOf(*a);
    EXPECT_EQ(a->exitCode(), 0) << out.join('\n').toStdString() << a->readAllStandardError().toStdString();
    EXPECT_EQ(textsOf(out, "sent"), QStringList{"lost-reply"}) << out.join('\n').toStdString();
    EXPECT_EQ(storedCount("lost-reply"), 1);
}

}  // namespace
}  // namespace quorvinel
