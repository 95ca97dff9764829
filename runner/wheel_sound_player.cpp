#include "wheel_sound_player.h"

#include "core/async/clock.h"
#include "core/channels/method_channel.h"
#include "core/errors.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QVariantMap>
#include <QtEndian>

#include <chrono>
#include <cmath>

namespace quorvinel::runner {

namespace {

const QString kWheelSoundChannel = QStringLiteral("anime_app/daily_wheel_sfx");
const QString kTickAsset = QStringLiteral("assets/sounds/daily_wheel_spin_tick.wav");
const QString kSoundsPrefix = QStringLiteral("assets/sounds/");
const QString kNotPcm = QStringLiteral("The bundled wheel tick must be 16-bit PCM audio");

quint32 le32(const QByteArray& bytes, qsizetype at) {
    return qFromLittleEndian<quint32>(reinterpret_cast<const uchar*>(bytes.constData() + at));
}
quint16 le16(const QByteArray& bytes, qsizetype at) {
    return qFromLittleEndian<quint16>(reinterpret_cast<const uchar*>(bytes.constData() + at));
}

std::unique_ptr<WheelSoundPlayer>& processPlayer() {
    static std::unique_ptr<WheelSoundPlayer> player;
    return player;
}

}  // namespace

std::variant<ParsedTickWave, QString> parseTickWave(const QByteArray& file) {
    if (file.size() < 44 || file.left(4) != "RIFF" || file.mid(8, 4) != "WAVE") {
        return QStringLiteral("The bundled wheel tick is not a valid RIFF/WAVE sample");
    }
    const quint64 riffSize = le32(file, 4);
    if (riffSize < 4 || riffSize + 8 > quint64(file.size())) {
        return QStringLiteral("The bundled wheel tick has a truncated RIFF container");
    }
    const quint64 end = riffSize + 8;
    quint64 offset = 12;
    bool haveFormat = false;
    int formatTag = 0, channels = 0, bitsPerSample = 0;
    quint32 sampleRate = 0, bytesPerSecond = 0;
    int blockAlign = 0;
    QByteArray pcm;
    while (offset + 8 <= end) {
        const QByteArray id = file.mid(qsizetype(offset), 4);
        const quint64 size = le32(file, qsizetype(offset) + 4);
        if (size > end - offset - 8) return QStringLiteral("The bundled wheel tick contains a truncated WAV chunk");
        const qsizetype body = qsizetype(offset) + 8;
        if (id == "fmt ") {
            if (size < 16) return QStringLiteral("The bundled wheel tick has an invalid PCM format chunk");
            formatTag = le16(file, body);
            channels = le16(file, body + 2);
            sampleRate = le32(file, body + 4);
            bytesPerSecond = le32(file, body + 8);
            blockAlign = le16(file, body + 12);
            bitsPerSample = le16(file, body + 14);
            haveFormat = true;
        } else if (id == "data") {
            pcm = file.mid(body, qsizetype(size));
        }
        quint64 next = offset + 8 + size;
        if (size % 2 == 1) {
            if (next + 1 > end) return QStringLiteral("The bundled wheel tick is missing a WAV padding byte");
            next += 1;
        }
        offset = next;
    }
    const bool valid = offset == end && haveFormat && !pcm.isEmpty() && formatTag == 1 &&
                       (channels == 1 || channels == 2) && sampleRate != 0 && bitsPerSample == 16 &&
                       blockAlign == channels * 2 && quint64(bytesPerSecond) == quint64(channels) * 2 * sampleRate &&
                       pcm.size() % blockAlign == 0;
    if (!valid) return kNotPcm;
    return ParsedTickWave{{channels, int(sampleRate), int(bytesPerSecond), blockAlign}, pcm};
}

ResolvedSoundAsset resolveSoundAsset(const QString& asset, const QString& extension, const QString& soundsFolder) {
    QString path = asset;
    path.replace(u'\\', u'/');
    if (!path.startsWith(kSoundsPrefix)) return {{}, QStringLiteral("Only bundled assets/sounds files may be played")};
    const QString name = path.mid(kSoundsPrefix.size());
    if (name.isEmpty() || name == u"." || name == u".." || name.contains(u'/') || name.contains(u':') ||
        name.contains(u'"')) {
        return {{}, QStringLiteral("The sound asset path is not a direct bundled file")};
    }
    if (name.contains(QChar(0)) || soundsFolder.isEmpty()) {
        return {{}, QStringLiteral("The bundled sound asset path could not be decoded")};
    }
    // The extension from the last dot; a name whose only dot leads has none.
    const qsizetype dot = name.lastIndexOf(u'.');
    const QString ext = dot > 0 ? name.mid(dot) : QString();
    if (ext.compare(extension, Qt::CaseInsensitive) != 0) {
        return {{}, QStringLiteral("The sound asset has an unsupported file extension")};
    }
    const QString folder = QFileInfo(soundsFolder).canonicalFilePath();
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
        return {{}, QStringLiteral("The bundled sounds directory is unavailable")};
    }
    const QString candidate = QFileInfo(QDir(soundsFolder).filePath(name)).canonicalFilePath();
    // Links are followed: one that leads out of the folder is refused. The
    // folder is compared exactly, as this file system tells letter case apart.
    if (candidate.isEmpty() || QFileInfo(candidate).absolutePath() != folder || !QFileInfo(candidate).isFile()) {
        return {{}, QStringLiteral("The requested bundled sound asset does not exist")};
    }
    return {candidate, {}};
}

QString bundledSoundsFolder() {
    const QString exe = QCoreApplication::applicationDirPath();
    if (exe.isEmpty()) return {};
    return QDir(exe).filePath(QStringLiteral("data/bundle/assets/sounds"));
}

WheelSoundPlayer::WheelSoundPlayer(std::unique_ptr<WheelSoundOutput> output, QString soundsFolder)
    : output_(std::move(output)), soundsFolder_(std::move(soundsFolder)) {
    wallMicros_ = [] {
        using namespace std::chrono;
        return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
    };
    steadyNanos_ = [] {
        using namespace std::chrono;
        return duration_cast<nanoseconds>(steady_clock::now().time_since_epoch()).count();
    };
}

WheelSoundPlayer::~WheelSoundPlayer() { releaseSounds(); }

WheelSoundPlayer& WheelSoundPlayer::instance() {
    auto& player = processPlayer();
    if (!player) player = std::make_unique<WheelSoundPlayer>(makeQtWheelSoundOutput(), bundledSoundsFolder());
    return *player;
}

void WheelSoundPlayer::destroyInstance() { processPlayer().reset(); }

void WheelSoundPlayer::setInstanceForTesting(std::unique_ptr<WheelSoundPlayer> player) {
    processPlayer() = std::move(player);
}

void WheelSoundPlayer::setClocksForTesting(WallClockMicros wall, SteadyNanos steady) {
    wallMicros_ = std::move(wall);
    steadyNanos_ = std::move(steady);
}

void WheelSoundPlayer::preloadTickSample() {
    if (preloadAttempted_) return;
    preloadAttempted_ = true;
    const ResolvedSoundAsset resolved = resolveSoundAsset(kTickAsset, QStringLiteral(".wav"), soundsFolder_);
    if (!resolved.error.isEmpty()) {
        lastError_ = resolved.error;
        return;
    }
    QFile file(resolved.path);
    if (!file.open(QIODevice::ReadOnly)) {
        lastError_ = QStringLiteral("The bundled wheel tick could not be opened");
        return;
    }
    const qint64 size = file.size();
    if (size < 44 || size > kMaxTickFileBytes) {
        lastError_ = QStringLiteral("The bundled wheel tick has an invalid WAV size");
        return;
    }
    const QByteArray bytes = file.readAll();
    if (bytes.size() != size) {
        lastError_ = QStringLiteral("The bundled wheel tick could not be read");
        return;
    }
    auto parsed = parseTickWave(bytes);
    if (const QString* error = std::get_if<QString>(&parsed)) {
        lastError_ = *error;
        return;
    }
    tickFile_ = bytes;
    tickWave_ = std::get<ParsedTickWave>(std::move(parsed));
    lastError_.clear();
    tickReady_ = output_->prepareTick(resolved.path, tickWave_);
}

QString WheelSoundPlayer::playTickSample(std::optional<qint64> deadline) {
    // A late tick is dropped before anything else is checked.
    if (deadline && *deadline > 0 && wallMicros_() > *deadline) return {};
    if (tickFile_.isEmpty()) {
        return lastError_.isEmpty() ? QStringLiteral("The bundled wheel tick is unavailable") : lastError_;
    }
    const qint64 now = steadyNanos_();
    if (lastTickStart_ != 0 && now - lastTickStart_ < kMinTickSpacingNs) return {};
    if (tickReady_) {
        if (output_->tickPlaying()) return {};
        if (output_->startTick()) {
            lastTickStart_ = now;
            return {};
        }
        // The device failed: it is not used again until the next preload.
        output_->releaseTick();
        tickReady_ = false;
    }
    // From memory, never cutting off a fallback tick that still plays: this
    // one then does not start, and says so.
    if (!output_->tickFallbackPlaying() && output_->startTickFallback(tickWave_)) {
        lastTickStart_ = now;
        return {};
    }
    return QStringLiteral("Windows could not start the bundled wheel tick");
}

Task<QString> WheelSoundPlayer::playResultSound(QString path, double volume) {
    output_->stopResult();
    const double clamped = std::isfinite(volume) ? std::clamp(volume, 0.0, 1.0) : 0.78;
    Task<QString> outcome = output_->startResult(path, int(clamped * 1000));
    try {
        co_return co_await clock::withTimeout(outcome, kResultOutcomeWait, QStringLiteral("wheel result sound"));
    } catch (const TimeoutException&) {
        // Still opening: it plays on its own; a later failure is only logged.
        co_return QString();
    } catch (const std::exception& e) {
        co_return QString::fromUtf8(e.what());
    }
}

void WheelSoundPlayer::stopAllSounds() {
    output_->stopTick();
    output_->stopTickFallback();
    lastTickStart_ = 0;
    output_->stopResult();
}

void WheelSoundPlayer::releaseSounds() {
    stopAllSounds();
    output_->releaseTick();
    tickReady_ = false;
    tickFile_.clear();
    tickWave_ = {};
    lastError_.clear();
    preloadAttempted_ = false;
    lastTickStart_ = 0;
}

namespace {

// A text under `key` that is not empty.
QString textArgument(const QVariantMap& arguments, const QString& key) {
    const QVariant value = arguments.value(key);
    return value.typeId() == QMetaType::QString ? value.toString() : QString();
}

std::optional<qint64> integerArgument(const QVariantMap& arguments, const QString& key) {
    const QVariant value = arguments.value(key);
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
        return value.toLongLong();
    default:
        return std::nullopt;
    }
}

std::optional<double> numberArgument(const QVariantMap& arguments, const QString& key) {
    const QVariant value = arguments.value(key);
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
        return value.toDouble();
    default:
        return std::nullopt;
    }
}

MethodChannelError playbackFailed(const QString& text) {
    return MethodChannelError(QStringLiteral("daily_wheel_sfx_playback_failed"), text);
}
MethodChannelError invalidAsset(const QString& text) {
    return MethodChannelError(QStringLiteral("daily_wheel_sfx_invalid_asset"), text);
}

}  // namespace

void registerWheelSoundChannel() {
    MethodChannel::setHandler(kWheelSoundChannel, [](const QString& method, const QVariant& raw) -> Task<QVariant> {
        WheelSoundPlayer& player = WheelSoundPlayer::instance();
        if (method == u"stopAll") {
            player.stopAllSounds();
            co_return QVariant();
        }
        if (method != u"playTick" && method != u"playAsset") throw methodNotImplemented(kWheelSoundChannel, method);
        const QVariantMap arguments = raw.toMap();
        const QString asset = textArgument(arguments, QStringLiteral("asset"));
        if (asset.isEmpty()) {
            throw MethodChannelError(QStringLiteral("daily_wheel_sfx_invalid_arguments"),
                                     QStringLiteral("A non-empty bundled sound asset is required"));
        }
        if (method == u"playTick") {
            if (QString(asset).replace(u'\\', u'/') != kTickAsset) {
                throw invalidAsset(QStringLiteral("Only the preloaded bundled wheel tick may be played"));
            }
            const QString error =
                player.playTickSample(integerArgument(arguments, QStringLiteral("deadlineEpochMicroseconds")));
            if (!error.isEmpty()) throw playbackFailed(error);
            co_return QVariant();
        }
        const ResolvedSoundAsset resolved = resolveSoundAsset(asset, QStringLiteral(".mp3"), player.soundsFolder());
        if (!resolved.error.isEmpty()) throw invalidAsset(resolved.error);
        const QString error = co_await player.playResultSound(
            resolved.path, numberArgument(arguments, QStringLiteral("volume")).value_or(0.78));
        if (!error.isEmpty()) throw playbackFailed(error);
        co_return QVariant();
    });
}

void unregisterWheelSoundChannel() { MethodChannel::removeHandler(kWheelSoundChannel); }

}  // namespace quorvinel::runner
