// Application assets for libmpv: "qrc:///media/intro.mp4" reads the Qt
// resource ":/media/intro.mp4". Only resources are reachable this way, never
// a file: the path always gets the resource prefix. mpv counts this protocol
// as unsafe, so a playlist from the network cannot name it.
#include "player/mpv/mpv_resource_stream.h"

#include <mpv/client.h>
#include <mpv/stream_cb.h>

#include <QByteArray>
#include <QFile>
#include <QString>

#include <algorithm>
#include <cstring>

namespace quorvinel::mpv {
namespace {

// One opened asset; resources are small and already in memory.
struct Asset {
    QByteArray bytes;
    qint64 offset = 0;
};

int64_t readAsset(void* cookie, char* buffer, uint64_t size) {
    auto* asset = static_cast<Asset*>(cookie);
    const qint64 left = asset->bytes.size() - asset->offset;
    const qint64 count = std::min<qint64>(left, qint64(std::min<uint64_t>(size, uint64_t(INT64_MAX))));
    if (count <= 0) return 0;
    std::memcpy(buffer, asset->bytes.constData() + asset->offset, size_t(count));
    asset->offset += count;
    return count;
}

int64_t seekAsset(void* cookie, int64_t offset) {
    auto* asset = static_cast<Asset*>(cookie);
    if (offset < 0 || offset > asset->bytes.size()) return MPV_ERROR_GENERIC;
    asset->offset = offset;
    return offset;
}

int64_t assetSize(void* cookie) { return static_cast<Asset*>(cookie)->bytes.size(); }

void closeAsset(void* cookie) { delete static_cast<Asset*>(cookie); }

int openAsset(void*, char* uri, mpv_stream_cb_info* info) {
    QString path = QString::fromUtf8(uri);
    if (!path.startsWith(QLatin1String("qrc://"))) return MPV_ERROR_LOADING_FAILED;
    path = path.mid(6);
    if (!path.startsWith(QLatin1Char('/'))) path.prepend(QLatin1Char('/'));
    QFile file(QLatin1Char(':') + path);
    if (!file.open(QIODevice::ReadOnly)) return MPV_ERROR_LOADING_FAILED;
    auto* asset = new Asset{file.readAll(), 0};
    info->cookie = asset;
    info->read_fn = readAsset;
    info->seek_fn = seekAsset;
    info->size_fn = assetSize;
    info->close_fn = closeAsset;
    return 0;
}

}  // namespace

bool addResourceStream(mpv_handle* handle) {
    return mpv_stream_cb_add_ro(handle, "qrc", nullptr, openAsset) >= 0;
}

}  // namespace quorvinel::mpv
