#include "core/channels/method_channel.h"
#include "support/fake_clock.h"
#include "support/run_task.h"
#include "wheel_sound_player.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtEndian>

#include "support/qt_printers.h"

namespace quorvinel::runner {
namespace {

using test::runTask;

// A RIFF/WAVE file: a "fmt " chunk of the given shape and `dataBytes` of PCM.
QByteArray wave(int channels, int bits, int dataBytes, int formatTag = 1) {
    auto le32 = [](quint32 v) {
        QByteArray b(4, 0);
        qToLittleEndian(v, b.data());
        return b;
    };
    auto le16 = [](quint16 v) {
        QByteArray b(2, 0);
        qToLittleEndian(v, b.data());
        return b;
    };
    const int rate = 44100;
    const int align = channels * bits / 8;
    QByteArray fmt = le16(quint16(formatTag)) + le16(quint16(channels)) + le32(rate) + le32(quint32(rate * align)) +
                     le16(quint16(align)) + le16(quint16(bits));
    QByteArray body = "WAVE" + QByteArray("fmt ") + le32(16) + fmt + "data" + le32(quint32(dataBytes)) +
                      QByteArray(dataBytes, '\x01');
    return "RIFF" + le32(quint32(body.size())) + body;
}

// Sets the RIFF size to the file's length minus 8 after a change.
QByteArray withRiffSize(QByteArray file) {
    qToLittleEndian(quint32(file.size() - 8), file.data() + 4);
    return file;
}

TEST(WheelTickWave, AcceptsOnly16BitPcmInAnExactContainer) {
    struct Case {
        const char* name;
        QByteArray file;
        const char* error;  // null: accepted
    };
    const QByteArray good = wave(1, 16, 100);
    QByteArray oddChunk = good;
    oddChunk.insert(12, QByteArray("junk") + QByteArray("\x03\x00\x00\x00", 4) + QByteArray("abc"));
    QByteArray paddedChunk = good;
    paddedChunk.insert(12, QByteArray("junk") + QByteArray("\x03\x00\x00\x00", 4) + QByteArray("abc\0", 4));
    const char* notPcm = "The bundled wheel tick must be 16-bit PCM audio";
    const Case cases[] = {
        {"mono", good, nullptr},
        {"stereo", wave(2, 16, 400), nullptr},
        {"bytes after the container", good + "trailing", nullptr},
        {"padded odd chunk", withRiffSize(paddedChunk), nullptr},
        {"8-bit", wave(1, 8, 100), notPcm},
        {"24-bit", wave(1, 24, 102), notPcm},
        {"3 channels", wave(3, 16, 96), notPcm},
        {"float", wave(1, 16, 100, 3), notPcm},
        {"stray bytes inside", withRiffSize(good + "xyz"), notPcm},
        {"data not whole frames", wave(2, 16, 6), notPcm},
        {"odd chunk without padding", withRiffSize(oddChunk), "The bundled wheel tick contains a truncated WAV chunk"},
        {"43 bytes", good.left(43), "The bundled wheel tick is not a valid RIFF/WAVE sample"},
        {"no WAVE", QByteArray(good).replace(8, 4, "AVI "), "The bundled wheel tick is not a valid RIFF/WAVE sample"},
        {"truncated", good.left(good.size() - 1), "The bundled wheel tick has a truncated RIFF container"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto parsed = parseTickWave(c.file);
        if (!c.error) {
            ASSERT_TRUE(std::holds_alternative<ParsedTickWave>(parsed)) << std::get<QString>(parsed).toStdString();
        } else {
            ASSERT_TRUE(std::holds_alternative<QString>(parsed));
            EXPECT_EQ(std::get<QString>(parsed), c.error);
        }
    }
    // An odd chunk at the container's end whose padding byte lies outside.
    QByteArray lastOdd = good + "LIST" + QByteArray("\x01\x00\x00\x00", 4) + "x";
    EXPECT_EQ(std::get<QString>(parseTickWave(withRiffSize(lastOdd))),
              "The bundled wheel tick is missing a WAV padding byte");
}

class FakeOutput : public WheelSoundOutput {
public:
    struct Log {
        int ticks = 0;
        QStringList results;
        QList<int> levels;
        int resultStops = 0;
        int tickStops = 0;
        bool tickPlaying = false;
        bool tickFails = false;
        bool prepared = false;
        bool noDevice = false;
        int fallbacks = 0;
        int fallbackStops = 0;
        bool fallbackPlaying = false;
        bool fallbackFails = false;
        // Held outcomes of result sounds; none: each plays at once.
        std::optional<Completer<QString>> outcome;
    };
    explicit FakeOutput(std::shared_ptr<Log> log) : log_(std::move(log)) {}
    bool prepareTick(const QString&, const ParsedTickWave&) override {
        return log_->prepared = !log_->noDevice;
    }
    bool tickPlaying() const override { return log_->tickPlaying; }
    bool startTick() override {
        if (log_->tickFails) return false;
        ++log_->ticks;
        return true;
    }
    void stopTick() override { ++log_->tickStops; }
    void releaseTick() override { log_->prepared = false; }
    bool startTickFallback(const ParsedTickWave& wave) override {
        if (log_->fallbackFails || wave.pcm.isEmpty()) return false;
        ++log_->fallbacks;
        return true;
    }
    bool tickFallbackPlaying() const override { return log_->fallbackPlaying; }
    void stopTickFallback() override { ++log_->fallbackStops; }
    Task<QString> startResult(const QString& path, int level) override {
        log_->results << path;
        log_->levels << level;
        if (log_->outcome) return log_->outcome->task();
        return Task<QString>::fromValue(QString());
    }
    void stopResult() override { ++log_->resultStops; }

private:
    std::shared_ptr<Log> log_;
};

class WheelSoundChannelTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(root.isValid());
        sounds = QDir(root.path()).filePath("data/bundle/assets/sounds");
        ASSERT_TRUE(QDir().mkpath(sounds));
        write("daily_wheel_spin_tick.wav", wave(1, 16, 2000));
        write("win.mp3", "ID3");
        write("loud.MP3", "ID3");
        write("tick.wav", "RIFF");
        ASSERT_TRUE(QDir().mkpath(sounds + "/sub"));
        write("sub/deep.mp3", "ID3");
        QFile outside(root.filePath("outside.mp3"));
        ASSERT_TRUE(outside.open(QIODevice::WriteOnly));
        ASSERT_TRUE(QFile::link(root.filePath("outside.mp3"), QDir(sounds).filePath("link.mp3")));
        makePlayer();
        registerWheelSoundChannel();
    }
    void TearDown() override {
        unregisterWheelSoundChannel();
        WheelSoundPlayer::setInstanceForTesting(nullptr);
    }
    void write(const QString& name, const QByteArray& bytes) {
        QFile file(QDir(sounds).filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    void makePlayer() {
        auto player = std::make_unique<WheelSoundPlayer>(std::make_unique<FakeOutput>(log), sounds);
        player->setClocksForTesting([this] { return wallMicros; }, [this] { return steadyNanos; });
        player->preloadTickSample();
        WheelSoundPlayer::setInstanceForTesting(std::move(player));
    }
    // The error code and message of a call; empty on success.
    QString call(const QString& method, const QVariantMap& arguments = {}) {
        try {
            runTask(MethodChannel(QStringLiteral("anime_app/daily_wheel_sfx")).invokeMethod(method, arguments));
            return {};
        } catch (const MethodChannelError& e) {
            return e.code() + QStringLiteral(": ") + e.message();
        }
    }
    QString tick(const QVariant& deadline = {}, const QString& asset = "assets/sounds/daily_wheel_spin_tick.wav") {
        QVariantMap args{{"asset", asset}};
        if (deadline.isValid()) args.insert("deadlineEpochMicroseconds", deadline);
        return call("playTick", args);
    }

    QTemporaryDir root;
    QString sounds;
    std::shared_ptr<FakeOutput::Log> log = std::make_shared<FakeOutput::Log>();
    qint64 wallMicros = 1'700'000'000'000'000;
    qint64 steadyNanos = 5'000'000'000;
};

TEST_F(WheelSoundChannelTest, TickAssetDeadlineAndSpacing) {
    EXPECT_EQ(tick({}, "assets\\sounds\\daily_wheel_spin_tick.wav"), "");
    EXPECT_EQ(log->ticks, 1);
    EXPECT_EQ(tick({}, "assets/sounds/Daily_wheel_spin_tick.wav"),
              "daily_wheel_sfx_invalid_asset: Only the preloaded bundled wheel tick may be played");
    EXPECT_EQ(call("playTick", {}), "daily_wheel_sfx_invalid_arguments: A non-empty bundled sound asset is required");
    EXPECT_EQ(call("playTick", {{"asset", 5}}),
              "daily_wheel_sfx_invalid_arguments: A non-empty bundled sound asset is required");

    steadyNanos += 20'000'000;  // 20 ms later: too close
    EXPECT_EQ(tick(), "");
    EXPECT_EQ(log->ticks, 1);
    steadyNanos += 28'000'000;  // 48 ms after the last one that played
    log->tickPlaying = true;
    EXPECT_EQ(tick(), "");
    EXPECT_EQ(log->ticks, 1) << "the last tick still sounds";
    log->tickPlaying = false;
    EXPECT_EQ(tick(QVariant::fromValue<qint64>(wallMicros - 1)), "");
    EXPECT_EQ(log->ticks, 1) << "past its deadline";
    for (const QVariant& noDeadline :
         {QVariant::fromValue<qint64>(0), QVariant::fromValue<qint64>(-5), QVariant(double(wallMicros - 1) + 0.5)}) {
        steadyNanos += 50'000'000;
        const int before = log->ticks;
        EXPECT_EQ(tick(noDeadline), "");
        EXPECT_EQ(log->ticks, before + 1) << noDeadline.toString().toStdString();
    }

    // stopAll ends the sounds and lets the next tick play at once.
    EXPECT_EQ(call("stopAll"), "");
    EXPECT_EQ(log->tickStops, 1);
    const int before = log->ticks;
    EXPECT_EQ(tick(), "");
    EXPECT_EQ(log->ticks, before + 1);

    log->tickFails = true;
    log->fallbackFails = true;
    steadyNanos += 50'000'000;
    EXPECT_EQ(tick(), "daily_wheel_sfx_playback_failed: Windows could not start the bundled wheel tick");
    EXPECT_EQ(call("other"), "not_implemented: No implementation found for method other on channel anime_app/daily_wheel_sfx");
}

TEST_F(WheelSoundChannelTest, ResultAssetRulesAndVolume) {
    struct Case {
        const char* asset;
        const char* error;
    };
    const Case cases[] = {
        {"assets/sounds/win.mp3", ""},
        {"assets\\sounds\\win.mp3", ""},
        {"assets/sounds/loud.MP3", ""},
        {"Assets/sounds/win.mp3", "Only bundled assets/sounds files may be played"},
        {"sounds/win.mp3", "Only bundled assets/sounds files may be played"},
        {"assets/sounds/../x.mp3", "The sound asset path is not a direct bundled file"},
        {"assets/sounds/sub/deep.mp3", "The sound asset path is not a direct bundled file"},
        {"assets/sounds/c:win.mp3", "The sound asset path is not a direct bundled file"},
        {"assets/sounds/\"win.mp3", "The sound asset path is not a direct bundled file"},
        {"assets/sounds/..", "The sound asset path is not a direct bundled file"},
        {"assets/sounds/tick.wav", "The sound asset has an unsupported file extension"},
        {"assets/sounds/.mp3", "The sound asset has an unsupported file extension"},
        {"assets/sounds/missing.mp3", "The requested bundled sound asset does not exist"},
        {"assets/sounds/link.mp3", "The requested bundled sound asset does not exist"},
    };
    for (const Case& c : cases) {
        const QString error = call("playAsset", {{"asset", c.asset}});
        EXPECT_EQ(error, *c.error ? QStringLiteral("daily_wheel_sfx_invalid_asset: ") + c.error : QString()) << c.asset;
    }
    EXPECT_EQ(log->results.size(), 3);
    EXPECT_EQ(log->results[0], QFileInfo(QDir(sounds).filePath("win.mp3")).canonicalFilePath());

    log->levels.clear();
    const QVariant volumes[] = {QVariant(), QVariant(1.5), QVariant(-1), QVariant(0.5), QVariant(std::nan("")),
                                QVariant(QStringLiteral("0.3"))};
    for (const QVariant& volume : volumes) {
        QVariantMap args{{"asset", "assets/sounds/win.mp3"}};
        if (volume.isValid()) args.insert("volume", volume);
        EXPECT_EQ(call("playAsset", args), "");
    }
    EXPECT_EQ(log->levels, (QList<int>{780, 1000, 0, 500, 780, 780}));
    EXPECT_GE(log->resultStops, 6) << "each result sound stops the one before";
}

TEST_F(WheelSoundChannelTest, TickFileFailuresAreReportedByEveryTick) {
    struct Case {
        QByteArray file;
        const char* error;
    };
    const Case cases[] = {
        {wave(1, 16, 2000).left(43), "The bundled wheel tick has an invalid WAV size"},
        {wave(1, 16, 524'288), "The bundled wheel tick has an invalid WAV size"},
        {wave(1, 8, 2000), "The bundled wheel tick must be 16-bit PCM audio"},
    };
    for (const Case& c : cases) {
        write("daily_wheel_spin_tick.wav", c.file);
        makePlayer();
        EXPECT_EQ(tick(), QStringLiteral("daily_wheel_sfx_playback_failed: ") + c.error);
        steadyNanos += 100'000'000;
        EXPECT_EQ(tick(), QStringLiteral("daily_wheel_sfx_playback_failed: ") + c.error) << "reported again";
    }
    QFile::remove(QDir(sounds).filePath("daily_wheel_spin_tick.wav"));
    makePlayer();
    EXPECT_EQ(tick(), "daily_wheel_sfx_playback_failed: The requested bundled sound asset does not exist");
    QDir(sounds).removeRecursively();
    makePlayer();
    EXPECT_EQ(tick(), "daily_wheel_sfx_playback_failed: The bundled sounds directory is unavailable");
    EXPECT_EQ(log->ticks, 0);
}

using WheelTickFallback = WheelSoundChannelTest;

TEST_F(WheelTickFallback, WithoutItsDeviceTheTickPlaysFromMemory) {
    log->noDevice = true;
    makePlayer();
    const int stops = log->fallbackStops;
    EXPECT_FALSE(log->prepared);
    EXPECT_EQ(tick(), "");
    EXPECT_EQ(log->fallbacks, 1);
    EXPECT_EQ(log->ticks, 0);

    // One that still sounds is neither cut off nor doubled: this tick does
    // not start.
    steadyNanos += 50'000'000;
    log->fallbackPlaying = true;
    EXPECT_EQ(tick(), "daily_wheel_sfx_playback_failed: Windows could not start the bundled wheel tick");
    EXPECT_EQ(log->fallbacks, 1);
    EXPECT_EQ(log->fallbackStops, stops);
    log->fallbackPlaying = false;

    steadyNanos += 50'000'000;
    log->fallbackFails = true;
    EXPECT_EQ(tick(), "daily_wheel_sfx_playback_failed: Windows could not start the bundled wheel tick");
    log->fallbackFails = false;

    EXPECT_EQ(call("stopAll"), "");
    EXPECT_EQ(log->fallbackStops, stops + 1);
    EXPECT_EQ(tick(), "") << "the next tick plays at once";
    EXPECT_EQ(log->fallbacks, 2);
}

TEST_F(WheelTickFallback, AFailedStartClosesTheDeviceAndFallsBack) {
    ASSERT_TRUE(log->prepared);
    log->tickFails = true;
    EXPECT_EQ(tick(), "");
    EXPECT_FALSE(log->prepared) << "the device is let go until the next preload";
    EXPECT_EQ(log->fallbacks, 1);
    log->tickFails = false;
    steadyNanos += 50'000'000;
    EXPECT_EQ(tick(), "");
    EXPECT_EQ(log->ticks, 0) << "the fallback stays in use";
    EXPECT_EQ(log->fallbacks, 2);
}

using WheelResultSoundOutcome = WheelSoundChannelTest;

TEST_F(WheelResultSoundOutcome, TheReplyWaitsForTheFirstOutcomeUpTo500Ms) {
    test::FakeClock clock;
    const QVariantMap win{{"asset", "assets/sounds/win.mp3"}};
    MethodChannel channel(QStringLiteral("anime_app/daily_wheel_sfx"));

    // Fails after 300 ms: the caller hears of it.
    log->outcome = Completer<QString>();
    Task<QVariant> failing = channel.invokeMethod("playAsset", win);
    clock.advance(std::chrono::milliseconds(300));
    EXPECT_FALSE(failing.isReady());
    log->outcome->complete(QStringLiteral("Could not decode the stream"));
    ASSERT_TRUE(test::spinUntil([&] { return failing.isReady(); }));
    try {
        failing.result();
        ADD_FAILURE() << "a failure reported as success";
    } catch (const MethodChannelError& e) {
        EXPECT_EQ(e.code(), "daily_wheel_sfx_playback_failed");
        EXPECT_EQ(e.message(), "Could not decode the stream");
    }

    // Still opening at 500 ms: success then, whatever comes later.
    log->outcome = Completer<QString>();
    Task<QVariant> slow = channel.invokeMethod("playAsset", win);
    clock.advance(std::chrono::milliseconds(499));
    EXPECT_FALSE(slow.isReady());
    clock.advance(std::chrono::milliseconds(1));
    ASSERT_TRUE(test::spinUntil([&] { return slow.isReady(); }));
    EXPECT_NO_THROW(slow.result());
    log->outcome->complete(QStringLiteral("late"));
}

}  // namespace
}  // namespace quorvinel::runner

namespace quorvinel::runner {
namespace {

// An unplayable result file is reported, not answered as playing. The
// clock stands still, so the real player's outcome is waited for whatever
// the machine's load.
void expectCorruptFileFails(WheelSoundPlayer& player) {
    test::FakeClock clock;
    QTemporaryDir broken;
    ASSERT_TRUE(broken.isValid());
    QFile corrupt(QDir(broken.path()).filePath("daily_wheel_xp_win.mp3"));
    ASSERT_TRUE(corrupt.open(QIODevice::WriteOnly));
    corrupt.write(QByteArray(4096, '\x5a'));
    corrupt.close();
    Task<QString> outcome = player.playResultSound(corrupt.fileName(), 0.5);
    ASSERT_TRUE(test::spinUntil([&] { return outcome.isReady(); }, std::chrono::seconds(60)));
    EXPECT_FALSE(outcome.result().isEmpty());
    player.stopAllSounds();
}

// Whatever the machine's sound, the platform output answers and never hangs.
TEST(WheelSoundRealOutput, AnswersWithoutASoundServer) {
    const QString sounds = QStringLiteral(QUORVINEL_SOURCE_DIR "/assets/sounds");
    WheelSoundPlayer player(makeQtWheelSoundOutput(), sounds);
    player.preloadTickSample();
    EXPECT_TRUE(player.tickLoaded()) << "the bundled tick passes the checks: " << player.lastError().toStdString();
    player.playTickSample(std::nullopt);
    const ResolvedSoundAsset win =
        resolveSoundAsset(QStringLiteral("assets/sounds/daily_wheel_jackpot_win.mp3"), QStringLiteral(".mp3"), sounds);
    ASSERT_TRUE(win.error.isEmpty()) << win.error.toStdString();
    runTask(player.playResultSound(win.path, 0.2));
    test::spinFor(std::chrono::milliseconds(100));
    expectCorruptFileFails(player);
    player.stopAllSounds();
    player.releaseSounds();
    EXPECT_FALSE(player.tickLoaded());
}

// The platform output on a real sound server: a null sink of PulseAudio
// where one answers, skipped otherwise.
TEST(WheelSoundRealOutput, PlaysTheBundledTickAndAResultSound) {
    const QString pactl = QStandardPaths::findExecutable(QStringLiteral("pactl"));
    if (pactl.isEmpty()) GTEST_SKIP() << "no PulseAudio client";
    QProcess info;
    info.start(pactl, {QStringLiteral("info")});
    if (!info.waitForFinished(3000) || info.exitCode() != 0) GTEST_SKIP() << "no PulseAudio server answers";
    QProcess sink;
    sink.start(pactl, {QStringLiteral("load-module"), QStringLiteral("module-null-sink"),
                       QStringLiteral("sink_name=quorvinel_wheel_test")});
    sink.waitForFinished(3000);
    const QByteArray module = sink.readAllStandardOutput().trimmed();
    qputenv("PULSE_SINK", "quorvinel_wheel_test");

    const QString sounds = QStringLiteral(QUORVINEL_SOURCE_DIR "/assets/sounds");
    WheelSoundPlayer player(makeQtWheelSoundOutput(), sounds);
    player.preloadTickSample();
    EXPECT_TRUE(player.tickLoaded()) << player.lastError().toStdString();
    EXPECT_EQ(player.playTickSample(std::nullopt), "");
    const ResolvedSoundAsset win =
        resolveSoundAsset(QStringLiteral("assets/sounds/daily_wheel_xp_win.mp3"), QStringLiteral(".mp3"), sounds);
    ASSERT_TRUE(win.error.isEmpty()) << win.error.toStdString();
    EXPECT_EQ(runTask(player.playResultSound(win.path, 0.5)), "");
    test::spinFor(std::chrono::milliseconds(600));
    player.stopAllSounds();

    expectCorruptFileFails(player);

    // Without its device the tick plays from memory through the sink.
    EXPECT_TRUE(makeQtWheelSoundOutput()->startTickFallback(std::get<ParsedTickWave>(parseTickWave(wave(1, 16, 8820)))));
    test::spinFor(std::chrono::milliseconds(300));
    if (!module.isEmpty()) QProcess::execute(pactl, {QStringLiteral("unload-module"), QString::fromLatin1(module)});
}

}  // namespace
}  // namespace quorvinel::runner
