// The headless sync tool on two homes of one account against the stand-in.

#include "stand_in_client_test.h"
#include "support/run_task.h"

#include <QProcess>
#include <QTemporaryDir>

namespace quorvinel {
namespace {

struct ToolRun {
    int status = -1;
    QStringList lines;
    QString errors;
};

class DeviceSyncToolTest : public test::StandInClientTest {
protected:
    // One run of the tool in `home`; the stand-in answers meanwhile.
    ToolRun run(const QTemporaryDir& home, QStringList args) {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME"}) env.insert(name, home.path());
        process.setProcessEnvironment(env);
        process.start(QStringLiteral(QUORVINEL_DEVICE_SYNC_BINARY),
                      QStringList{"--user-id", "1", "--user-hash", "stand-in-session-1"} + args);
        EXPECT_TRUE(test::spinUntil([&] { return process.state() == QProcess::NotRunning; }, std::chrono::seconds(60)));
        ToolRun out;
        out.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        for (const QByteArray& line : process.readAllStandardOutput().split('\n')) {
            if (!line.trimmed().isEmpty()) out.lines << QString::fromUtf8(line);
        }
        out.errors = QString::fromUtf8(process.readAllStandardError());
        return out;
    }
    // A sync run; once more when the first ended offline (on a loaded
    // machine the reachability probe's deadline can pass).
    ToolRun syncRun(const QTemporaryDir& home) {
        ToolRun out = run(home, {"sync"});
        if (out.status == 1 && out.lines.value(0).contains(QLatin1String("\"activity\":\"offline\""))) {
            out = run(home, {"sync"});
        }
        EXPECT_EQ(out.status, 0) << out.lines.join('\n').toStdString() << '\n' << out.errors.toStdString();
        return out;
    }
    QStringList items(const QTemporaryDir& home) {
        QStringList lines = run(home, {"items"}).lines;
        lines.sort();
        return lines;
    }
    QTemporaryDir homeA;
    QTemporaryDir homeB;
};

TEST_F(DeviceSyncToolTest, TwoHomesConvergeAndDeletionsPropagate) {
    EXPECT_EQ(run(homeA, {"seed", "3", "--title-base", "1100"}).status, 0);
    syncRun(homeA);
    const ToolRun b = syncRun(homeB);
    ASSERT_EQ(b.status, 0);
    const Json line = parseJson(b.lines.value(0).toUtf8());
    EXPECT_EQ(line["activity"], "idle");
    EXPECT_EQ(line["pending"], 0);
    EXPECT_EQ(items(homeA).size(), 5);  // the demo account's two and the three seeded
    EXPECT_EQ(items(homeA), items(homeB));

    EXPECT_EQ(run(homeB, {"remove-title", "1100", "2"}).status, 0);
    syncRun(homeB);
    syncRun(homeA);
    EXPECT_EQ(items(homeA).size(), 3);
    EXPECT_EQ(items(homeA), items(homeB));
    EXPECT_FALSE(items(homeA).join('\n').contains("recent:1100:"));
}

TEST_F(DeviceSyncToolTest, ABatchLostOnTheWayIsSentAgainWithItsIdAndSequence) {
    EXPECT_EQ(run(homeA, {"sync"}).status, 0);
    EXPECT_EQ(run(homeA, {"seed", "2"}).status, 0);
    service.setMethodSwitch("syncDeviceProgress", "reset");
    EXPECT_EQ(run(homeA, {"sync"}).status, 1);
    Json lost;
    for (const standin::ServedRequest& request : service.served()) {
        if (request.body.is_object() && request.body.value("method", "") == "syncDeviceProgress") lost = request.body;
    }
    ASSERT_TRUE(lost.is_object());
    service.setMethodSwitch("syncDeviceProgress", "reset", false);
    EXPECT_EQ(run(homeA, {"sync"}).status, 0);
    const QList<Json> sent = service.bodiesOf("syncDeviceProgress");
    ASSERT_FALSE(sent.isEmpty());
    EXPECT_EQ(sent[0]["batch_id"], lost["batch_id"]);
    EXPECT_EQ(sent[0]["client_seq"], lost["client_seq"]);
    EXPECT_EQ(sent[0]["items"], lost["items"]);
}

TEST_F(DeviceSyncToolTest, ThePreviewListsTheSeededTitleAndThePrefsSwitchSyncOff) {
    EXPECT_EQ(run(homeA, {"sync"}).status, 0);
    EXPECT_EQ(run(homeA, {"seed", "1", "--title-base", "1200"}).status, 0);
    const ToolRun preview = run(homeA, {"preview"});
    ASSERT_EQ(preview.status, 0);
    ASSERT_EQ(preview.lines.size(), 1);
    const Json change = parseJson(preview.lines[0].toUtf8());
    EXPECT_EQ(change["anime_id"], 1200);
    EXPECT_TRUE(change["account_changes"].get<bool>());
    EXPECT_TRUE(change["account"].is_null());

    const ToolRun off = run(homeA, {"prefs", "0", "1"});
    ASSERT_EQ(off.status, 0) << off.lines.join('\n').toStdString();
    EXPECT_EQ(parseJson(off.lines.value(0).toUtf8())["enabled"], false);
    EXPECT_EQ(service.bodiesOf("setDeviceSyncPreferences").last()["auto_sync"], 0);
    EXPECT_EQ(run(homeA, {"preview"}).status, 1);  // nothing to preview with sync off
    EXPECT_EQ(run(homeA, {"prefs", "1", "1"}).status, 0);
}

TEST_F(DeviceSyncToolTest, BadUsageExitsWithTwo) {
    for (const QStringList& args : {QStringList{}, QStringList{"seed"}, QStringList{"seed", "x"},
                                    QStringList{"remove-title", "5", "0"}, QStringList{"sync", "--now"},
                                    QStringList{"items", "1"}, QStringList{"whatever"}, QStringList{"preview", "1"},
                                    QStringList{"prefs", "1"}, QStringList{"prefs", "2", "0"}}) {
        EXPECT_EQ(run(homeA, args).status, 2) << args.join(' ').toStdString();
    }
}

}  // namespace
}  // namespace quorvinel
