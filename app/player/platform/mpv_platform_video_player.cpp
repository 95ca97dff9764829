#include "player/platform/mpv_platform_video_player.h"

#include "core/errors.h"
#include "player/hls/hls_source_rules.h"

#include <QFileInfo>
#include <QPointer>

#include <algorithm>
#include <cmath>

namespace quorvinel::player {
namespace {

Micros secondsToMicros(double seconds) {
    if (!std::isfinite(seconds) || seconds <= 0) return Micros{0};
    return Micros(qint64(std::llround(seconds * 1e6)));
}


}  // namespace

MpvPlatformVideoPlayer::MpvPlatformVideoPlayer(mpv::MpvBackend& backend, PlatformVideoSource source,
                                               bool videoOutput, QList<std::pair<QString, QString>> overrides,
                                               QObject* parent)
    : PlatformVideoPlayer(parent),
      backend_(backend),
      source_(std::move(source)),
      withVideoOutput_(videoOutput),
      overrides_(std::move(overrides)) {}

QObject* MpvPlatformVideoPlayer::videoOutput() const { return mpv_ ? mpv_->videoOutput() : nullptr; }

MpvPlatformVideoPlayer::~MpvPlatformVideoPlayer() {
    disposed_ = true;
    if (mpv_) mpv_->dispose();
}

QString MpvPlatformVideoPlayer::loadTarget(const PlatformVideoSource& source) {
    switch (source.kind) {
    case PlatformVideoSource::Kind::Network: return source.location;
    case PlatformVideoSource::Kind::File:
        // A file URL: a path is never read as a protocol or an option.
        return QUrl::fromLocalFile(QFileInfo(source.location).absoluteFilePath()).toString(QUrl::FullyEncoded);
    case PlatformVideoSource::Kind::Asset: {
        QString path = source.location;
        if (path.startsWith(QLatin1String("qrc:"))) path = path.mid(4);
        else if (path.startsWith(QLatin1Char(':'))) path = path.mid(1);
        while (path.startsWith(QLatin1String("//"))) path = path.mid(1);
        if (!path.startsWith(QLatin1Char('/'))) path.prepend(QLatin1Char('/'));
        // The module's resource stream answers "qrc://" addresses.
        return QStringLiteral("qrc://") + path;
    }
    }
    return source.location;
}

QVariantMap MpvPlatformVideoPlayer::loadOptions(const PlatformVideoSource& source) {
    QVariantMap options;
    // The hint spares FFmpeg's guess on links that do not look like playlists.
    if (source.kind == PlatformVideoSource::Kind::Network && source.hlsHint) {
        options.insert(QStringLiteral("demuxer-lavf-format"), QStringLiteral("hls"));
    }
    return options;
}

QString MpvPlatformVideoPlayer::headerFields(const PlatformVideoSource& source) {
    if (source.kind != PlatformVideoSource::Kind::Network) return {};
    QList<std::pair<QString, QString>> fields;
    for (const auto& [name, value] : source.headers) fields.append({QString::fromUtf8(name), QString::fromUtf8(value)});
    return mpv::mpvHeaderFieldList(fields);
}

PlayerValue MpvPlatformVideoPlayer::value() const {
    PlayerValue v;
    v.duration = secondsToMicros(duration_);
    v.size = QSizeF(size_.isValid() ? size_ : QSize(0, 0));
    v.position = secondsToMicros(position_);
    if (cacheTime_ > position_) v.buffered = {BufferedRange{v.position, secondsToMicros(cacheTime_)}};
    v.isInitialized = initialized_ && !disposed_;
    v.isPlaying = !paused_ && !error_;
    v.isLooping = looping_;
    v.isBuffering = !error_ && (pausedForCache_ || seeking_);
    v.volume = volume_;
    v.playbackSpeed = speed_;
    v.errorDescription = error_;
    v.isCompleted = eof_ && !looping_;
    return v;
}

void MpvPlatformVideoPlayer::changed() {
    if (!disposed_) emit valueChanged();
}

void MpvPlatformVideoPlayer::connectPlayer() {
    using mpv::MpvPlayer;
    MpvPlayer* p = mpv_.get();
    connect(p, &MpvPlayer::pauseChanged, this, [this](bool paused) { paused_ = paused; changed(); });
    connect(p, &MpvPlayer::pausedForCacheChanged, this, [this](bool waiting) { pausedForCache_ = waiting; changed(); });
    connect(p, &MpvPlayer::seekingChanged, this, [this](bool seeking) { seeking_ = seeking; changed(); });
    connect(p, &MpvPlayer::timePosChanged, this, [this](double s) { position_ = s; changed(); });
    connect(p, &MpvPlayer::durationChanged, this, [this](double s) { duration_ = s; changed(); });
    connect(p, &MpvPlayer::demuxerCacheTimeChanged, this, [this](double s) { cacheTime_ = s; changed(); });
    connect(p, &MpvPlayer::speedChanged, this, [this](double s) { if (s > 0) speed_ = s; changed(); });
    connect(p, &MpvPlayer::volumeChanged, this, [this](double v) { volume_ = std::clamp(v / 100.0, 0.0, 1.0); changed(); });
    connect(p, &MpvPlayer::eofReachedChanged, this, [this](bool reached) {
        // libmpv ends a network stream as complete when its remaining
        // segments fail; that is a failure, not the end of the video.
        if (reached && !looping_ && source_.kind == PlatformVideoSource::Kind::Network &&
            hls::isEarlyEnd(secondsToMicros(position_), secondsToMicros(duration_))) {
            // libmpv paused itself at that end (keep-open), the viewer did
            // not: the value before the error says playback went on.
            if (wantsPlaying_ && paused_) {
                paused_ = false;
                changed();
            }
            error_ = hls::unstableStreamText();
            changed();
            return;
        }
        eof_ = reached;
        changed();
    });
    connect(p, &MpvPlayer::videoSizeChanged, this, [this](QSize size) {
        size_ = size;
        if (opening_ && size.width() > 0 && size.height() > 0) opening_->complete();
        changed();
    });
    connect(p, &MpvPlayer::fileError, this, [this](const QString& text) {
        // A broken source ends the opening at once instead of at the
        // opener's time-out.
        if (opening_ && !opening_->isCompleted()) {
            opening_->completeError(mpv::MpvError(text));
            return;
        }
        error_ = text.isEmpty() ? QStringLiteral("playback failed") : text;
        changed();
    });
}

Task<void> MpvPlatformVideoPlayer::initialize() {
    if (disposed_ || initialized_) co_return;
    if (initializing_) {
        co_await *initializing_;
        co_return;
    }
    mpv_ = std::make_unique<mpv::MpvPlayer>();
    connectPlayer();
    Completer<void> opened;
    opening_ = opened;
    const Task<void> outcome = opened.task();
    initializing_ = outcome;
    QPointer<MpvPlatformVideoPlayer> self(this);
    QVariantList load{QStringLiteral("loadfile"), loadTarget(source_), QStringLiteral("replace")};
    const QVariantMap options = loadOptions(source_);
    if (!options.isEmpty()) load << QVariant(options);
    try {
        // libmpv's start and the render context are made off the interface
        // thread: made here, they held it in the step that started the episode.
        co_await mpv_->start(backend_, withVideoOutput_, overrides_);
        // On the player, not the file: entries a plain playlist expands to
        // carry the headers too.
        const QString fields = headerFields(source_);
        if (self && !disposed_ && !fields.isEmpty())
            co_await mpv_->setProperty(QStringLiteral("http-header-fields"), fields);
        if (self && !disposed_) co_await mpv_->command(load);
    } catch (...) {
        opened.completeError(std::current_exception());
    }
    if (!self) {
        // Deleted meanwhile: the failure that says so ends here, seen.
        if (outcome.isReady()) {
            try {
                co_await outcome;
            } catch (...) {
            }
        }
        co_return;
    }
    std::exception_ptr failure;
    try {
        co_await outcome;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self) co_return;
    opening_.reset();
    if (failure) std::rethrow_exception(failure);
    if (disposed_) co_return;
    initialized_ = true;
    changed();
}

Task<void> MpvPlatformVideoPlayer::play() {
    if (disposed_ || !mpv_) co_return;
    wantsPlaying_ = true;
    co_await mpv_->setPaused(false);
}

Task<void> MpvPlatformVideoPlayer::pause() {
    if (disposed_ || !mpv_) co_return;
    wantsPlaying_ = false;
    co_await mpv_->setPaused(true);
}

Task<void> MpvPlatformVideoPlayer::seekTo(Micros position) {
    if (disposed_ || !mpv_) co_return;
    co_await mpv_->seek(std::max(position, Micros{0}));
}

Task<void> MpvPlatformVideoPlayer::setVolume(double volume) {
    if (disposed_ || !mpv_) co_return;
    const double limited = std::isfinite(volume) ? std::clamp(volume, 0.0, 1.0) : 0.0;
    co_await mpv_->setVolume(limited * 100.0);
}

Task<void> MpvPlatformVideoPlayer::setPlaybackSpeed(double speed) {
    if (!(speed > 0) || !std::isfinite(speed)) {
        throw PreconditionError(QStringLiteral("Playback speed must be above zero: %1").arg(speed));
    }
    if (disposed_ || !mpv_) co_return;
    co_await mpv_->setSpeed(speed);
}

Task<void> MpvPlatformVideoPlayer::setLooping(bool looping) {
    if (disposed_) co_return;
    looping_ = looping;
    if (mpv_) co_await mpv_->setProperty(QStringLiteral("loop-file"), looping ? QStringLiteral("inf") : QStringLiteral("no"));
    changed();
}

Task<void> MpvPlatformVideoPlayer::command(const QVariantList& args) {
    if (disposed_ || !mpv_) throw StateException(QStringLiteral("the player is not open"));
    co_await mpv_->command(args);
}

Task<void> MpvPlatformVideoPlayer::dispose() {
    if (disposed_) co_return;
    disposed_ = true;
    if (opening_) opening_->completeError(StateException(QStringLiteral("the player was disposed")));
    if (mpv_) {
        disconnect(mpv_.get(), nullptr, this, nullptr);
        mpv_->dispose();
    }
    co_return;
}

}  // namespace quorvinel::player

#include "moc_mpv_platform_video_player.cpp"
