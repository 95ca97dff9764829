#include "shell/downloads/downloads_indicator_state.h"

#include "core/settings/app_settings.h"
#include "core/texts/translate.h"
#include "core/ui/form_factor_context.h"

#include <QVariantMap>

#include <cmath>

namespace quorvinel::downloads {

QString downloadsBadgeText(int count) { return count > 9 ? QStringLiteral("9+") : QString::number(count); }

QString downloadsPercentText(double progress) {
    return QString::number(qint64(std::round(sanitizedDownloadProgress(progress) * 100))) + u'%';
}

DownloadsIndicatorState::DownloadsIndicatorState(QObject* parent) : QObject(parent) {
    listen();
    connect(&AppSettings::instance(), &AppSettings::uiModeChanged, this, &DownloadsIndicatorState::changed);
}

void DownloadsIndicatorState::listen() {
    disconnect(queueConnection_);
    EpisodeDownloadQueue* queue = queue_ ? queue_.data() : &EpisodeDownloadQueue::instance();
    queueConnection_ = connect(queue, &EpisodeDownloadQueue::changed, this, &DownloadsIndicatorState::changed);
}

void DownloadsIndicatorState::setQueueForTesting(EpisodeDownloadQueue* queue) {
    queue_ = queue;
    listen();
    emit changed();
}

void DownloadsIndicatorState::setView(QQuickItem* view) {
    if (view_ == view) return;
    view_ = view;
    emit viewChanged();
    emit changed();
}

bool DownloadsIndicatorState::isTv() const {
    if (AppSettings::instance().uiMode() == ui::AppUiMode::Tv) return true;
    return view_ && FormFactorContext::of(view_).isTv();
}

QString DownloadsIndicatorState::label() const { return translateKeyedText(QStringLiteral("downloads_active")); }

QVariantList DownloadsIndicatorState::groups() const {
    QVariantList rows;
    for (const DownloadTitleGroup& group : queue().titleGroups()) {
        const QString title = group.title.trimmed();
        rows.append(QVariantMap{
            {QStringLiteral("animeId"), group.animeId},
            {QStringLiteral("title"), title.isEmpty() ? label() : title},
            {QStringLiteral("episodesLabel"), group.episodesLabel},
            {QStringLiteral("progress"), sanitizedDownloadProgress(group.progress)},
            {QStringLiteral("percentText"), downloadsPercentText(group.progress)},
        });
    }
    return rows;
}

}  // namespace quorvinel::downloads

#include "moc_downloads_indicator_state.cpp"
