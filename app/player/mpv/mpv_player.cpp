#include "player/mpv/mpv_player.h"

#include <QPointer>

#include <clocale>
#include <memory>

namespace quorvinel::mpv {

QString mpvHeaderFieldList(const QList<std::pair<QString, QString>>& headers) {
    QStringList items;
    for (const auto& [name, value] : headers) {
        QString item = name + QStringLiteral(": ") + value;
        item.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
        item.replace(QLatin1Char(','), QLatin1String("\\,"));
        items << item;
    }
    return items.join(QLatin1Char(','));
}

MpvVideoOutput::MpvVideoOutput(MpvPlayer* player) : QObject(player), core_(player->core_) {}

MpvVideoFramePtr MpvVideoOutput::latestFrame() const { return core_ ? core_->latestFrame() : nullptr; }

MpvPlayer::MpvPlayer(MpvBackend& backend, const QList<std::pair<QString, QString>>& overrides, QObject* parent)
    : MpvPlayer(backend, false, overrides, parent) {}

MpvPlayer::MpvPlayer(MpvBackend& backend, bool videoOutput, const QList<std::pair<QString, QString>>& overrides,
                     QObject* parent)
    : QObject(parent), started_(true) {
    // libmpv refuses to start under any other numeric locale.
    std::setlocale(LC_NUMERIC, "C");
    QString error;
    MpvPlayerCore* core = backend.createPlayer(overrides, videoOutput, events(), error);
    if (!core) throw MpvError(error);
    take(core);
}

MpvPlayer::MpvPlayer(QObject* parent) : QObject(parent) {}

MpvPlayer::~MpvPlayer() { dispose(); }

MpvPlayerEvents MpvPlayer::events() {
    QPointer<MpvPlayer> self(this);
    MpvPlayerEvents events;
    events.property = [self](MpvObserved id, const QVariant& value) {
        if (self) self->onProperty(id, value);
    };
    events.endFileError = [self](const QString& text) {
        if (self) emit self->fileError(text);
    };
    events.frameReady = [self] {
        if (self && self->output_) emit self->output_->frameReady();
    };
    return events;
}

void MpvPlayer::take(MpvPlayerCore* core) {
    core_ = core;
    if (core_->hasVideoOutput()) output_ = new MpvVideoOutput(this);
}

Task<void> MpvPlayer::start(MpvBackend& backend, bool videoOutput, const QList<std::pair<QString, QString>>& overrides) {
    if (disposed_) return Task<void>::fromError(std::make_exception_ptr(MpvError("the player was disposed")));
    if (started_) return Task<void>::fromError(std::make_exception_ptr(MpvError("the player was started before")));
    started_ = true;
    std::setlocale(LC_NUMERIC, "C");
    Completer<void> started;
    QPointer<MpvPlayer> self(this);
    backend.createPlayerLater(overrides, videoOutput, events(), [self, started](MpvPlayerCore* core, const QString& error) {
        if (!core) {
            started.completeError(std::make_exception_ptr(MpvError(error)));
        } else if (!self || self->disposed_) {
            core->destroy();
            started.completeError(std::make_exception_ptr(MpvError("the player was disposed")));
        } else {
            self->take(core);
            started.complete();
        }
    });
    return started.task();
}

void MpvPlayer::dispose() {
    disposed_ = true;
    if (!core_) return;
    if (output_) output_->core_ = nullptr;
    std::exchange(core_, nullptr)->destroy();
    if (output_) emit output_->frameReady();  // views drop the last frame
    for (Completer<void>& c : std::exchange(inFlight_, {})) {
        c.completeError(std::make_exception_ptr(MpvError("the player was disposed")));
    }
}

Task<void> MpvPlayer::run(std::function<void(MpvPlayerCore::Done)> start) {
    if (!core_) return Task<void>::fromError(std::make_exception_ptr(MpvError("the player was disposed")));
    Completer<void> completer;
    const quint64 id = ++lastId_;
    inFlight_.insert(id, completer);
    start([this, id](const QString& error) {
        Completer<void> completer = inFlight_.take(id);
        if (error.isEmpty()) completer.complete();
        else completer.completeError(std::make_exception_ptr(MpvError(error)));
    });
    return completer.task();
}

Task<void> MpvPlayer::command(const QVariantList& args) {
    return run([this, args](MpvPlayerCore::Done done) { core_->command(args, std::move(done)); });
}

Task<void> MpvPlayer::setProperty(const QString& name, const QVariant& value) {
    return run([this, name, value](MpvPlayerCore::Done done) { core_->setProperty(name, value, std::move(done)); });
}

Task<void> MpvPlayer::loadFile(const QString& url, std::chrono::microseconds start,
                               const QHash<QString, QString>& headers) {
    QVariantMap options;
    if (start >= std::chrono::microseconds(1)) options.insert("start", QString::number(start.count() / 1e6, 'f', 6));
    if (!headers.isEmpty()) {
        QList<std::pair<QString, QString>> fields;
        for (auto it = headers.begin(); it != headers.end(); ++it) fields.append({it.key(), it.value()});
        options.insert("http-header-fields", mpvHeaderFieldList(fields));
    }
    // mpv 0.35's loadfile: url, flags, options (no index argument yet).
    QVariantList args{"loadfile", url, "replace"};
    if (!options.isEmpty()) args << QVariant(options);
    return command(args);
}

Task<void> MpvPlayer::seek(std::chrono::microseconds position) {
    return command({"seek", position.count() / 1e6, "absolute"});
}

void MpvPlayer::onProperty(MpvObserved id, const QVariant& value) {
    switch (id) {
    case MpvObserved::Pause: emit pauseChanged(value.toBool()); break;
    case MpvObserved::PausedForCache: emit pausedForCacheChanged(value.toBool()); break;
    case MpvObserved::Seeking: emit seekingChanged(value.toBool()); break;
    case MpvObserved::TimePos: emit timePosChanged(value.toDouble()); break;
    case MpvObserved::Duration: emit durationChanged(value.toDouble()); break;
    case MpvObserved::DemuxerCacheTime: emit demuxerCacheTimeChanged(value.toDouble()); break;
    case MpvObserved::Speed: emit speedChanged(value.toDouble()); break;
    case MpvObserved::Volume: emit volumeChanged(value.toDouble()); break;
    case MpvObserved::VideoParams: emit videoSizeChanged(value.toSize()); break;
    case MpvObserved::EofReached: emit eofReachedChanged(value.toBool()); break;
    }
}

}  // namespace quorvinel::mpv

#include "moc_mpv_player.cpp"
