#include "core/media_view/preview_player.h"

#include "core/errors.h"

#include <QUrl>

namespace quorvinel {
namespace {

PreviewPlayerFactory& factory() {
    static PreviewPlayerFactory instance;
    return instance;
}

PreviewPlayerPreparation& preparation() {
    static PreviewPlayerPreparation instance;
    return instance;
}

}  // namespace

void installPreviewPlayerFactory(PreviewPlayerFactory f) { factory() = std::move(f); }

void installPreviewPlayerPreparation(PreviewPlayerPreparation p) { preparation() = std::move(p); }

Task<void> preparePreviewPlayers() {
    if (!preparation()) co_return;
    // A copy: the preparation may be replaced while it runs.
    const PreviewPlayerPreparation prepare = preparation();
    try {
        co_await prepare();
    } catch (...) {
    }
}

std::optional<QString> previewLocalFile(const PreviewMediaSource& source) {
    if (!source.isLocalFile) return std::nullopt;
    const QUrl uri(source.uri);
    if (uri.scheme().compare(QLatin1String("file"), Qt::CaseInsensitive) != 0) return std::nullopt;
    const QString path = uri.toLocalFile();
    if (path.isEmpty()) return std::nullopt;
    return path;
}

PreviewPlayerRequest previewPlayerRequest(const PreviewMediaSource& source) {
    if (const std::optional<QString> path = previewLocalFile(source)) {
        return {PreviewPlayerRequest::Kind::File, *path, false};
    }
    return {PreviewPlayerRequest::Kind::Network, source.uri, false};
}

namespace {

PreviewPlayerPtr makePreviewPlayer(const PreviewPlayerRequest& request) {
    if (!factory()) throw StateException(QStringLiteral("No preview player available"));
    std::unique_ptr<PreviewPlayer> made = factory()(request);
    if (!made) throw StateException(QStringLiteral("No preview player available"));
    // A player may still be inside one of its own signals when released.
    return PreviewPlayerPtr(made.release(), [](PreviewPlayer* p) { p->deleteLater(); });
}

}  // namespace

PreviewPlayerPtr createVideoPreviewController(const PreviewMediaSource& source) {
    return makePreviewPlayer(previewPlayerRequest(source));
}

PreviewPlayerPtr createAssetPreviewController(const QString& resource) {
    return makePreviewPlayer({PreviewPlayerRequest::Kind::Asset, resource, false});
}

Task<void> disposePreviewController(PreviewPlayerPtr player) {
    if (!player) co_return;
    try {
        co_await player->pause();
    } catch (...) {
    }
    try {
        co_await player->dispose();
    } catch (...) {
    }
}

}  // namespace quorvinel

#include "moc_preview_player.cpp"
