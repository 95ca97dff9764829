#include "core/media_view/looping_video_state.h"

#include <QPointer>

namespace quorvinel {
namespace {

Task<void> ignoringFailure(Task<void> step) {
    try {
        co_await step;
    } catch (...) {
    }
}

}  // namespace

LoopingVideoState::LoopingVideoState(QObject* parent) : QObject(parent) {}

LoopingVideoState::~LoopingVideoState() {
    if (controller_) launch([old = std::move(controller_)] { return disposePreviewController(old); });
}

QString LoopingVideoState::resourceOf(const QString& asset) {
    if (asset.startsWith(QLatin1String("qrc:")) || asset.startsWith(QLatin1Char(':'))) return asset;
    QString path = asset;
    while (path.startsWith(QLatin1Char('/'))) path.remove(0, 1);
    return QStringLiteral("qrc:/") + path;
}

void LoopingVideoState::loadSource(const QString& asset) {
    launch([self = QPointer(this), asset]() -> Task<void> {
        if (!self) return Task<void>::ready();
        return self->load(asset);
    });
}

Task<void> LoopingVideoState::load(QString asset) {
    if (asset == currentAsset_ && (initialised_ || loading_)) co_return;
    QPointer<LoopingVideoState> self(this);
    const quint64 load = ++loads_;
    // Only the newest load ends the loading state.
    auto finish = [&] {
        if (self && self->loads_ == load) {
            self->loading_ = false;
            emit self->changed();
        }
    };
    loading_ = true;
    PreviewPlayerPtr old = std::move(controller_);
    currentAsset_ = asset;
    initialised_ = false;
    emit changed();
    if (old) co_await disposePreviewController(std::move(old));
    if (!self) co_return;

    // The player's library loads off this thread first; the poster stands
    // in meanwhile.
    co_await preparePreviewPlayers();
    // A newer load has taken over meanwhile.
    if (!self || self->loads_ != load) co_return;

    PreviewPlayerPtr player;
    try {
        player = createAssetPreviewController(resourceOf(asset));
        co_await player->initialize();
        co_await player->setLooping(true);
        co_await ignoringFailure(player->setVolume(0));
        co_await ignoringFailure(player->play());
        if (self && self->currentAsset_ == asset && self->loads_ == load) {
            self->controller_ = player;
            self->initialised_ = player->isInitialized();
            finish();
            emit self->ready(asset);
        } else {
            launch([player] { return disposePreviewController(player); });
            finish();
        }
        co_return;
    } catch (...) {
    }
    if (player) launch([player] { return disposePreviewController(player); });
    if (!self) co_return;
    if (currentAsset_ == asset && loads_ == load) {
        currentAsset_.clear();
        controller_.reset();
        initialised_ = false;
    }
    finish();
    emit failed(asset);
}

}  // namespace quorvinel

#include "moc_looping_video_state.cpp"
