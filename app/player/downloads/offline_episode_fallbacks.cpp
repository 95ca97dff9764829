#include "player/downloads/offline_episode_fallbacks.h"

#include "core/downloads/offline_download_store.h"
#include "core/texts/translate.h"
#include "core/ui/app_toast.h"

#include <QQuickItem>

namespace quorvinel {

OfflineFallback damagedOfflineEpisodeFallback(bool tabShown, bool offlineOnly, const QString& onlineLink) {
    OfflineFallback fallback;
    if (tabShown && !offlineOnly && !onlineLink.trimmed().isEmpty()) {
        fallback.playOnline = true;
        fallback.notice = translateText(QStringLiteral("Повреждённый офлайн-файл удалён. Запускаем серию онлайн."));
        return fallback;
    }
    fallback.errorText =
        translateText(QStringLiteral("Офлайн-файл серии повреждён. Удалите серию и скачайте её заново."));
    return fallback;
}

OfflineFallback windowsShortFragmentFallback(bool tabShown, const QString& onlineLink) {
    OfflineFallback fallback;
    if (!tabShown) return fallback;
    if (!onlineLink.trimmed().isEmpty()) {
        fallback.playOnline = true;
        fallback.notice = translateText(
            QStringLiteral("Windows открыл скачанную серию как короткий фрагмент. Запускаем онлайн-источник."));
        return fallback;
    }
    fallback.errorText = translateText(QStringLiteral(
        "Локальный HLS-плейлист не удалось открыть полностью. Попробуйте удалить и скачать серию заново."));
    return fallback;
}

Task<void> deleteDamagedOfflineEpisode(qint64 animeId, qint64 episodeIndex) {
    if (episodeIndex < 0) co_return;
    try {
        co_await OfflineDownloadStore::deleteDownloadedEpisode(animeId, episodeIndex);
    } catch (const std::exception& e) {
        qWarning("Could not delete a damaged offline episode: %s", e.what());
    }
}

void showOfflineFallbackNotice(const QPointer<QQuickItem>& owner, const OfflineFallback& fallback) {
    if (fallback.notice.isEmpty()) return;
    AppToastData data;
    data.message = fallback.notice;
    data.duration = std::chrono::milliseconds(4000);
    if (owner) showAppToast(owner.data(), std::move(data));
}

}  // namespace quorvinel
