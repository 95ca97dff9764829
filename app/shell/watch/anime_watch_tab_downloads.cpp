// The header menu's downloads ("Скачать все серии", "Скачать последнюю")
// over the download queue, the episode report with its server call, and the
// character notice the view shows.

#include "shell/watch/anime_watch_tab_state.h"

#include "core/api/api_failure_texts.h"
#include "core/errors.h"
#include "core/api/download_cancellations.h"
#include "core/apiclient/api_client.h"
#include "core/async/async.h"
#include "core/downloads/episode_download_queue.h"
#include "core/session/user_session.h"
#include "core/settings/app_settings.h"
#include "core/texts/translate.h"
#include "core/ui/app_toast.h"
#include "shell/watch/anime_watch_tab_hooks.h"

#include <QMetaMethod>

namespace quorvinel::watch {

// ---------------------------------------------------------------- episode sets

QVariantMap AnimeWatchTabState::downloadRowState(int index) const {
    const EpisodeDownloadQueue& queue = EpisodeDownloadQueue::instance();
    const std::optional<EpisodeDownloadProgress> progress = queue.progressOf(animeId(), index);
    const bool active = isEpisodeWaitingForDownload(index);
    return {{QStringLiteral("downloaded"), f_.downloadedIndices.contains(index)},
            {QStringLiteral("active"), active},
            {QStringLiteral("queued"), active && progress && progress->queued},
            {QStringLiteral("progress"), progress ? std::clamp(progress->progress, 0.0, 1.0) : 0.0},
            {QStringLiteral("cancelRequested"), active && progress && progress->cancelRequested}};
}

QList<int> AnimeWatchTabState::_downloadableEpisodeIndices() const {
    QList<int> order;
    for (int i = 0; i < model_.size(); ++i) order.append(i);
    if (model_.newestFirst()) std::reverse(order.begin(), order.end());
    const QList<AnimeEpisodeLink>& episodes = anime().episodes();
    QList<int> out;
    for (const int index : order) {
        if (index >= 0 && index < episodes.size() && !episodes[index].link.trimmed().isEmpty()) out.append(index);
    }
    return out;
}

std::optional<int> AnimeWatchTabState::_latestDownloadableEpisode() const {
    const QList<int> indices = _downloadableEpisodeIndices();
    if (indices.isEmpty()) return std::nullopt;
    return *std::max_element(indices.begin(), indices.end());
}

QList<int> AnimeWatchTabState::_pendingDownloadIndices() const {
    QList<int> out;
    for (const int index : _downloadableEpisodeIndices()) {
        if (!f_.downloadedIndices.contains(index) && !isEpisodeWaitingForDownload(index)) out.append(index);
    }
    return out;
}

void AnimeWatchTabState::_notify(const QString& text) {
    if (!isMounted()) return;
    emit toastShown(text);
    showTextToast(view_, text);
}

// ---------------------------------------------------------------- header downloads

Task<void> AnimeWatchTabState::_downloadAllEpisodes() {
    const QList<int> downloadable = _downloadableEpisodeIndices();
    if (downloadable.isEmpty()) {
        _notify(translateText(QStringLiteral("Серии для скачивания пока недоступны")));
        co_return;
    }
    const QList<int> pending = _pendingDownloadIndices();
    if (pending.isEmpty()) {
        const bool allDownloaded = std::all_of(downloadable.begin(), downloadable.end(),
                                               [this](int index) { return f_.downloadedIndices.contains(index); });
        _notify(translateText(allDownloaded ? QStringLiteral("Все серии уже скачаны")
                                            : QStringLiteral("Все серии уже скачаны или уже стоят в очереди")));
        co_return;
    }
    const AnimeDetails title = anime();
    const QString quality = AppSettings::instance().downloadQuality();
    QPointer<AnimeWatchTabState> self(this);
    for (const int index : pending) {
        Task<DownloadedEpisodeEntry> job = EpisodeDownloadQueue::instance().enqueue(title, index, quality);
        launch([self, job]() -> Task<void> {
            if (self) co_await self->_awaitEpisodeDownload(job, false, false);
        });
    }
    if (!self) co_return;
    _notify(translateTextWith(QStringLiteral("Добавлено в очередь: {count}. Одновременно скачивается до 5 серий."),
                              {{QStringLiteral("count"), QString::number(pending.size())}}));
}

Task<void> AnimeWatchTabState::_downloadLatestEpisode() {
    const std::optional<int> latest = _latestDownloadableEpisode();
    if (!latest) {
        _notify(translateText(QStringLiteral("Последняя серия пока недоступна для скачивания")));
        co_return;
    }
    if (f_.downloadedIndices.contains(*latest)) {
        _notify(translateText(QStringLiteral("Последняя серия уже скачана")));
        co_return;
    }
    if (isEpisodeWaitingForDownload(*latest)) {
        _notify(translateText(QStringLiteral("Последняя серия уже стоит в очереди на скачивание")));
        co_return;
    }
    Task<DownloadedEpisodeEntry> job =
        EpisodeDownloadQueue::instance().enqueue(anime(), *latest, AppSettings::instance().downloadQuality());
    _notify(translateText(QStringLiteral("Последняя серия добавлена в очередь на скачивание")));
    co_await _awaitEpisodeDownload(job, true, true);
}

Task<void> AnimeWatchTabState::_awaitEpisodeDownload(Task<DownloadedEpisodeEntry> job, bool announceSuccess,
                                                     bool announceFailure) {
    QPointer<AnimeWatchTabState> self(this);
    std::exception_ptr failure;
    std::optional<DownloadedEpisodeEntry> entry;
    try {
        entry = co_await job;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self) co_return;
    if (entry) {
        if (isMounted()) _markEpisodeDownloaded(*entry);
        co_await _reloadDownloadedEpisodes();
        if (self && announceSuccess) _notify(translateText(QStringLiteral("Серия сохранена для офлайн-просмотра")));
        co_return;
    }
    co_await _reloadDownloadedEpisodes();
    if (!self || !announceFailure || !isMounted()) co_return;
    bool cancelled = false;
    try {
        std::rethrow_exception(failure);
    } catch (const EpisodeDownloadCancelled&) {
        // By type: a time-out's text may read as a cancel.
        cancelled = true;
    } catch (const std::exception& other) {
        cancelled = QString::fromUtf8(other.what()).contains(QStringLiteral("Загрузка отменена"));
    } catch (...) {
    }
    _notify(cancelled ? translateText(QStringLiteral("Загрузка отменена, серия удалена"))
                      : apiErrorMessage(failure, translateText(QStringLiteral("скачать серию"))));
}

// ---------------------------------------------------------------- report

QVariantList AnimeWatchTabState::reportReasons() {
    static const std::pair<const char*, const char*> kReasons[] = {
        {"episode_not_working", "Не работает серия"},
        {"episodes_mixed", "Серии в перемешку"},
        {"wrong_dub", "В озвучке не то аниме"},
        {"wrong_episode", "Не та серия / перепутана ссылка"},
        {"bad_quality", "Проблема с качеством или звуком"},
        {"other", "Другое"},
    };
    QVariantList out;
    for (const auto& [key, text] : kReasons) {
        out.append(QVariantMap{{QStringLiteral("value"), QString::fromUtf8(key)},
                               {QStringLiteral("label"), translateText(QString::fromUtf8(text))}});
    }
    return out;
}

Task<void> AnimeWatchTabState::_reportEpisode() {
    if (model_.size() == 0) co_return;
    QPointer<AnimeWatchTabState> self(this);
    const qint64 userId = UserSession::instance().currentUserId();
    if (userId < 1) {
        _notify(translateText(QStringLiteral("Авторизуйтесь, чтобы отправить жалобу")));
        if (const auto& open = AnimeWatchTabHooks::instance().openSignInSheet) {
            open(*this, [self] {
                if (self && self->isMounted()) emit self->changed();
            });
        }
        co_return;
    }
    const int current = currentEpisodeIndex();
    const int openingIndex = f_.currentEpisode ? std::clamp(current, 0, model_.size() - 1) : 0;
    // Without a view to show the dialog there is nothing to send.
    if (!isSignalConnected(QMetaMethod::fromSignal(&AnimeWatchTabState::episodeReportRequested))) co_return;
    if (pendingReport_) pendingReport_->complete(QVariant());
    pendingReport_.emplace();
    Task<QVariant> answer = pendingReport_->task();
    emit episodeReportRequested(kDefaultReportReason, openingIndex);
    const QVariant result = co_await answer;
    if (!self || !isMounted() || !result.isValid() || result.isNull()) co_return;
    const QVariantMap map = result.toMap();
    bool indexOk = false;
    int index = map.value(QStringLiteral("episodeIndex")).toInt(&indexOk);
    if (!indexOk || !map.contains(QStringLiteral("episodeIndex"))) index = openingIndex;
    const QString reason = map.contains(QStringLiteral("reason")) ? map.value(QStringLiteral("reason")).toString()
                                                                  : QStringLiteral("other");
    const QString message = map.value(QStringLiteral("message")).toString();
    try {
        co_await reportAnimeEpisode(index, model_.episodeLabelWithTitle(index), message, animeId(), reason, userId);
        if (self) _notify(translateText(QStringLiteral("Жалоба отправлена модераторам")));
    } catch (...) {
        if (self) _notify(apiErrorMessage(std::current_exception(), translateText(QStringLiteral("отправить жалобу"))));
    }
}

void AnimeWatchTabState::answerEpisodeReport(const QVariant& result) {
    if (!pendingReport_) return;
    const Completer<QVariant> answer = *pendingReport_;
    pendingReport_.reset();
    answer.complete(result);
}

QVariantList AnimeWatchTabState::reportPickerMatches(const QString& query) const {
    const QString q = query.trimmed().toLower();
    QVariantList out;
    for (int i = 0; i < model_.size(); ++i) {
        if (q.isEmpty() || model_.episodeLabelWithTitle(i).toLower().contains(q) || QString::number(i + 1).contains(q))
            out.append(i);
    }
    return out;
}

Task<void> AnimeWatchTabState::reportAnimeEpisode(int episodeIndex, QString episodeTitle, QString message,
                                                  qint64 animeId, QString reason, qint64 userId) {
    const QString userHash = co_await UserSession::instance().requireUserHash(userId);
    Json map = Json::object();
    map["method"] = "reportAnimeEpisode";
    map["user_id"] = QString::number(userId).toStdString();
    map["user_hash"] = userHash.toStdString();
    map["post_id"] = QString::number(animeId).toStdString();
    map["episode_index"] = QString::number(episodeIndex).toStdString();
    map["episode_title"] = episodeTitle.trimmed().toStdString();
    map["reason"] = reason.trimmed().toStdString();
    if (const QString text = message.trimmed(); !text.isEmpty()) map["message"] = text.toStdString();
    const Json reply = co_await ApiClient::request(std::move(map), ApiClient::BareFailure::ToCaller);
    // Only "success" means the moderators have it ("ok" included, anything else did not arrive).
    const std::string status = reply.is_object() && reply.value("status", Json()).is_string()
                                   ? reply["status"].get<std::string>()
                                   : std::string();
    if (status == "success") co_return;
    const Json text = reply.is_object() ? reply.value("message", Json()) : Json();
    throw MessageException(text.is_string() && !text.get<std::string>().empty()
                               ? QString::fromStdString(text.get<std::string>())
                               : translateText(QStringLiteral("Не удалось отправить жалобу")));
}

// ---------------------------------------------------------------- character notice

Task<int> AnimeWatchTabState::_showCharacterNotice(QVariantMap notice) {
    if (!isMounted() || !isSignalConnected(QMetaMethod::fromSignal(&AnimeWatchTabState::characterNoticeRequested))) {
        co_return -1;
    }
    if (pendingNotice_) pendingNotice_->complete(-1);
    pendingNotice_.emplace();
    Task<int> answer = pendingNotice_->task();
    emit characterNoticeRequested(notice);
    co_return co_await answer;
}

Task<int> AnimeWatchTabState::_showNoticeDialog(AnimeWatchTabHooks::NoticeDialog dialog) {
    if (const auto& show = AnimeWatchTabHooks::instance().showNoticeDialog) co_return co_await show(*this, std::move(dialog));
    co_return co_await _showCharacterNotice({{QStringLiteral("title"), dialog.title},
                                             {QStringLiteral("message"), dialog.message},
                                             {QStringLiteral("picture"), dialog.imageName},
                                             {QStringLiteral("pictureSize"), dialog.pictureSize},
                                             {QStringLiteral("offsetX"), dialog.offsetX},
                                             {QStringLiteral("offsetY"), dialog.offsetY},
                                             {QStringLiteral("icon"), dialog.icon},
                                             {QStringLiteral("actions"), dialog.actions},
                                             {QStringLiteral("actionIcons"), dialog.actionIcons},
                                             {QStringLiteral("tone"), dialog.tone}});
}

void AnimeWatchTabState::answerCharacterNotice(int action) {
    if (!pendingNotice_) return;
    const Completer<int> answer = *pendingNotice_;
    pendingNotice_.reset();
    answer.complete(action);
}

}  // namespace quorvinel::watch
