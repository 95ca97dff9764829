#include "player/hls/hls_source_rules.h"

#include "core/texts/translate.h"

#include <QUrl>

namespace quorvinel::player::hls {

bool isLocalMediaSource(const QString& uri) {
    const QString scheme = QUrl(uri).scheme().toLower();
    return scheme.isEmpty() || scheme == QLatin1String("file") || scheme.size() == 1;
}

QString ffmpegProtocolWhitelist(const QString& uri) {
    return isLocalMediaSource(uri) ? QStringLiteral("udp,rtp,tcp,tls,data,file,http,https,crypto")
                                   : QStringLiteral("http,https,tls,tcp,crypto,data");
}

QString lavfDemuxerOptions(const QString& uri) {
    return QStringLiteral("allowed_extensions=ALL,allowed_segment_extensions=ALL,extension_picky=0,"
                          "protocol_whitelist=[%1]")
        .arg(ffmpegProtocolWhitelist(uri));
}

bool isEarlyEnd(std::chrono::microseconds position, std::chrono::microseconds duration) {
    return duration > std::chrono::microseconds{0} && position < duration - kEarlyEndTolerance;
}

QString unstableStreamText() {
    return translateText(QStringLiteral("Не удалось стабильно загрузить видеопоток. Попробуйте ещё раз."));
}

}  // namespace quorvinel::player::hls
