#include "player/hls/mpv_windows_hls_player.h"

#include <algorithm>

#include "core/errors.h"
#include "player/hls/hls_source_rules.h"
#include "player/mpv/mpv_module_loader.h"
#include "player/mpv/mpv_player.h"

#include <QSize>

#include <cmath>

namespace quorvinel::player::hls {
namespace {

std::chrono::microseconds fromSeconds(double seconds) {
    if (!std::isfinite(seconds) || seconds < 0) return std::chrono::microseconds{0};
    return std::chrono::microseconds(qint64(std::llround(seconds * 1e6)));
}


}  // namespace

mpv::MpvBackend& loadMpvBackend() {
    mpv::MpvModuleLoader& loader = mpv::MpvModuleLoader::instance();
    mpv::MpvBackend* backend = loader.load();
    if (!backend) throw MessageException(QStringLiteral("libmpv is unavailable: ") + loader.error());
    return *backend;
}

MpvWindowsHlsPlayer::MpvWindowsHlsPlayer(mpv::MpvBackend& backend, bool videoOutput,
                                         const QList<std::pair<QString, QString>>& overrides) {
    try {
        player_ = std::make_unique<mpv::MpvPlayer>(backend, videoOutput, overrides);
    } catch (const mpv::MpvError& e) {
        throw MessageException(QStringLiteral("libmpv refused to start: ") + e.text());
    }
    using P = mpv::MpvPlayer;
    connect(player_.get(), &P::pauseChanged, this, [this](bool paused) {
        state_.playing = !paused;
        emit playingChanged(state_.playing);
    });
    connect(player_.get(), &P::pausedForCacheChanged, this, [this](bool waiting) {
        pausedForCache_ = waiting;
        updateBuffering();
    });
    // A seek, and the start of a file, wait for data like a stall does.
    connect(player_.get(), &P::seekingChanged, this, [this](bool seeking) {
        seeking_ = seeking;
        updateBuffering();
    });
    connect(player_.get(), &P::timePosChanged, this, [this](double s) {
        state_.position = fromSeconds(s);
        emit positionChanged(state_.position);
    });
    connect(player_.get(), &P::durationChanged, this, [this](double s) {
        state_.duration = fromSeconds(s);
        emit durationChanged(state_.duration);
    });
    connect(player_.get(), &P::demuxerCacheTimeChanged, this, [this](double s) {
        state_.bufferEnd = fromSeconds(s);
        emit bufferChanged(state_.bufferEnd);
    });
    connect(player_.get(), &P::speedChanged, this, [this](double speed) {
        state_.rate = speed;
        emit rateChanged(speed);
    });
    connect(player_.get(), &P::volumeChanged, this, [this](double volume) {
        state_.volume = volume;
        emit volumeChanged(volume);
    });
    connect(player_.get(), &P::videoSizeChanged, this, [this](QSize size) {
        const bool known = size.width() >= 0 && size.height() >= 0;
        state_.width = known ? size.width() : 0;
        state_.height = known ? size.height() : 0;
        emit widthChanged(known ? QVariant(size.width()) : QVariant());
        emit heightChanged(known ? QVariant(size.height()) : QVariant());
    });
    connect(player_.get(), &P::eofReachedChanged, this, [this](bool reached) { emit completedChanged(reached); });
    connect(player_.get(), &P::fileError, this, [this](const QString& text) { emit errorOccurred(text); });
}

MpvWindowsHlsPlayer::~MpvWindowsHlsPlayer() {
    if (player_) player_->dispose();
}

QObject* MpvWindowsHlsPlayer::videoOutput() const { return player_ ? player_->videoOutput() : nullptr; }

void MpvWindowsHlsPlayer::updateBuffering() {
    const bool buffering = pausedForCache_ || seeking_;
    if (buffering == state_.buffering) return;
    state_.buffering = buffering;
    emit bufferingChanged(buffering);
}

QString MpvWindowsHlsPlayer::headerFields(const QHash<QString, QString>& headers) {
    QList<std::pair<QString, QString>> fields;
    for (auto it = headers.begin(); it != headers.end(); ++it) fields.append({it.key(), it.value()});
    std::sort(fields.begin(), fields.end());  // a stable text for one set of headers
    return mpv::mpvHeaderFieldList(fields);
}

QVariantList MpvWindowsHlsPlayer::loadfileArguments(const WindowsHlsMedia& media) {
    QVariantMap options;
    if (media.start >= std::chrono::microseconds(1)) {
        options.insert(QStringLiteral("start"), QString::number(double(media.start.count()) / 1e6, 'f', 6));
    }
    // Per file: a network source's playlists reach network protocols only.
    options.insert(QStringLiteral("demuxer-lavf-o"), lavfDemuxerOptions(media.uri));
    return {QStringLiteral("loadfile"), media.uri, QStringLiteral("replace"), QVariant(options)};
}

Task<void> MpvWindowsHlsPlayer::setProperty(const QString& name, const QString& value) {
    return player_->setProperty(name, value);
}

Task<void> MpvWindowsHlsPlayer::command(const QVariantList& args) { return player_->command(args); }

Task<void> MpvWindowsHlsPlayer::playerOpenDirect(const WindowsHlsMedia& media) {
    // The headers belong to the player, not to the file: entries a plain
    // playlist expands to are files of their own and would go without them.
    // libmpv runs the two requests in order; a refused header list shows in
    // the requests, not in the open.
    const Task<void> headers = player_->setProperty(QStringLiteral("http-header-fields"), headerFields(media.headers));
    launch([headers]() -> Task<void> {
        try {
            co_await headers;
        } catch (...) {
        }
    });
    return player_->command(loadfileArguments(media));
}

Task<void> MpvWindowsHlsPlayer::playerPlayDirect() { return player_->setPaused(false); }
Task<void> MpvWindowsHlsPlayer::playerPauseDirect() { return player_->setPaused(true); }
Task<void> MpvWindowsHlsPlayer::playerSeekDirect(std::chrono::microseconds position) {
    return player_->seek(position);
}
Task<void> MpvWindowsHlsPlayer::playerSetRateDirect(double rate) { return player_->setSpeed(rate); }
Task<void> MpvWindowsHlsPlayer::playerSetVolumeDirect(double volume) { return player_->setVolume(volume); }

Task<void> MpvWindowsHlsPlayer::playerDisposeDirect() {
    player_->dispose();
    return Task<void>::ready();
}

}  // namespace quorvinel::player::hls

#include "moc_mpv_windows_hls_player.cpp"
