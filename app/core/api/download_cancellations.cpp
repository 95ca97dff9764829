#include "core/api/download_cancellations.h"

#include "core/texts/translate.h"

namespace quorvinel {

UpdateDownloadCancelled::UpdateDownloadCancelled()
    : AppException(translateText(QStringLiteral("Загрузка обновления отменена"))) {}

EpisodeDownloadCancelled::EpisodeDownloadCancelled()
    : AppException(translateText(QStringLiteral("Загрузка отменена"))) {}

}  // namespace quorvinel
