// The settings screen's data, downloads and support sections: the size
// rows and their clean-ups, the downloaded titles with their deletes, and
// the support links and login.
#include "settings/settings_screen_state.h"

#include "core/build_settings.h"
#include "core/downloads/byte_size_text.h"
#include "core/downloads/offline_download_store.h"
#include "core/errors.h"
#include "core/external_url_launcher.h"
#include "core/service_reset.h"
#include "core/session/user_session.h"
#include "core/storage/storage_cleanup.h"
#include "core/texts/translate.h"
#include "shell/root/root_pages.h"
#include "shell/rootview/root_view_rules.h"

#include <QClipboard>
#include <QDebug>
#include <QGuiApplication>

namespace quorvinel {
namespace {

SettingsScreenState::DataSeams& dataSeams() {
    static SettingsScreenState::DataSeams seams;
    return seams;
}

const ServiceReset dataSeamsReset([] { dataSeams() = {}; });

struct DonationTile {
    const char* id;
    const char* label;
    const char* icon;
    const char* color;
};

constexpr DonationTile kDonationTiles[] = {
    {"vk", "VK", "forum", "#2787F5"},
    {"boosty", "Boosty", "rocket_launch", "#F15F2C"},
    {"patreon", "Patreon", "workspace_premium", "#FF424D"},
    {"donate", "Donate", "favorite", "#8E6BFF"},
};

}  // namespace

void SettingsScreenState::setDataSeamsForTesting(DataSeams seams) {
    dataSeams() = std::move(seams);
}

Task<QList<DownloadedAnimeGroup>> SettingsScreenState::readDownloadGroups() {
    const auto load = dataSeams().loadDownloadGroups;
    if (load) co_return co_await load();
    co_return co_await OfflineDownloadStore::loadDownloadedGroups();
}

void SettingsScreenState::setView(QQuickItem* view) {
    if (view_ == view) return;
    view_ = view;
    cleanupActions_.reset();  // its dialogs follow the view
    emit viewChanged();
}

StorageCleanupActions& SettingsScreenState::cleanupActions() {
    if (cleanupActions_) return *cleanupActions_;
    const QPointer<SettingsScreenState> self(this);
    StorageCleanupActions::Hooks hooks = dataSeams().cleanup;
    // Toasts and reloads only while the screen is there.
    hooks.toast = [self](QString text) {
        if (self) emit self->noticeRequested(text);
    };
    hooks.reloadDownloads = [self]() -> Task<void> {
        if (self) co_await self->reloadDownloads();
    };
    hooks.reloadStorageSizes = [self]() -> Task<void> {
        if (self) co_await self->reloadStorageSizes();
    };
    hooks.shown = [self] { return !self.isNull(); };
    cleanupActions_ = std::make_unique<StorageCleanupActions>(view_, std::move(hooks));
    return *cleanupActions_;
}

// ---- data

QString SettingsScreenState::storageSizeText(const QString& actionKey) const {
    if (storageSizesLoading_) return translateText(QStringLiteral("Подсчитываем размер…"));
    qint64 bytes = 0;
    if (actionKey == u"clear_posters") bytes = storageSizes_.imageCacheBytes;
    else if (actionKey == u"clear_history") bytes = storageSizes_.historyBytes;
    else if (actionKey == u"clear_recent") bytes = storageSizes_.recentBytes;
    else if (actionKey == u"clear_offline_cache") bytes = storageSizes_.screenCacheBytes;
    return translateTextWith(QStringLiteral("Занято: {size}"), {{QStringLiteral("size"), formatByteSize(bytes)}});
}

QVariantMap SettingsScreenState::storageSizeTexts() const {
    QVariantMap texts;
    for (const char* key : {"clear_posters", "clear_history", "clear_recent", "clear_offline_cache"}) {
        texts.insert(QString::fromLatin1(key), storageSizeText(QString::fromLatin1(key)));
    }
    return texts;
}

Task<void> SettingsScreenState::runStorageCleanup(QString actionKey) {
    if (StorageCleanupActions::successMessageKey(actionKey).isEmpty()) co_return;
    co_await cleanupActions().runKeyedAction(actionKey);
}

// ---- downloads

void SettingsScreenState::setDownloadsTab(const QString& tab) {
    if (tab != u"all" && tab != u"settings") return;
    if (tab == downloadsTab_) return;
    downloadsTab_ = tab;
    notify();
}

void SettingsScreenState::setDownloadGroupExpanded(qint64 animeId, bool expanded) {
    if (expanded == expandedDownloadGroups_.contains(animeId)) return;
    if (expanded) expandedDownloadGroups_.insert(animeId);
    else expandedDownloadGroups_.remove(animeId);
    notify();
}

QVariantList SettingsScreenState::downloadGroupRows() const {
    QVariantList rows;
    for (const DownloadedAnimeGroup& group : downloadGroups_) {
        QVariantList episodes;
        for (const DownloadedEpisodeEntry& episode : group.episodes) {
            episodes << QVariantMap{{QStringLiteral("episodeIndex"), episode.episodeIndex},
                                    {QStringLiteral("number"), episode.episodeIndex + 1},
                                    {QStringLiteral("title"), episode.episodeTitle},
                                    {QStringLiteral("size"), formatByteSize(episode.bytes)}};
        }
        const QString subtitle = translateTextWith(
            QStringLiteral("{count} серий · {size}"),
            {{QStringLiteral("count"), qint64(group.episodes.size())}, {QStringLiteral("size"), formatByteSize(group.totalBytes())}});
        rows << QVariantMap{{QStringLiteral("animeId"), group.animeId},
                            {QStringLiteral("title"), group.title},
                            {QStringLiteral("subtitle"), subtitle},
                            {QStringLiteral("expanded"), expandedDownloadGroups_.contains(group.animeId)},
                            {QStringLiteral("episodes"), episodes}};
    }
    return rows;
}

QString SettingsScreenState::downloadsCardSubtitle() const {
    if (downloadGroups_.isEmpty()) {
        return translateText(QStringLiteral("Здесь появятся только тайтлы, где скачана хотя бы одна серия."));
    }
    return translateTextWith(QStringLiteral("{count} аниме · {size}"),
                             {{QStringLiteral("count"), qint64(downloadGroups_.size())},
                              {QStringLiteral("size"), formatByteSize(downloadsTotalBytes_)}});
}

QString SettingsScreenState::downloadsSizeText() const {
    return translateTextWith(QStringLiteral("Занято: {size}"), {{QStringLiteral("size"), formatByteSize(downloadsTotalBytes_)}});
}

Task<void> SettingsScreenState::clearAllDownloads() {
    co_await cleanupActions().deleteAllDownloads();
}

Task<void> SettingsScreenState::deleteDownloadTitle(qint64 animeId) {
    QString title;
    for (const DownloadedAnimeGroup& group : downloadGroups_) {
        if (group.animeId == animeId) title = group.title;
    }
    const QPointer<SettingsScreenState> self(this);
    co_await cleanupActions().deleteTitleDownloads(animeId, title, [self, animeId] {
        if (self && self->expandedDownloadGroups_.remove(animeId)) self->notify();
    });
}

Task<void> SettingsScreenState::deleteDownloadEpisode(qint64 animeId, qint64 episodeIndex) {
    QString title;
    for (const DownloadedAnimeGroup& group : downloadGroups_) {
        if (group.animeId != animeId) continue;
        for (const DownloadedEpisodeEntry& episode : group.episodes) {
            if (episode.episodeIndex == episodeIndex) title = episode.episodeTitle;
        }
    }
    const QPointer<SettingsScreenState> self(this);
    const QString subject = translateTextWith(QStringLiteral("Удалить {title}"), {{QStringLiteral("title"), title}});
    if (!co_await cleanupActions().confirm(subject)) co_return;
    const auto remove = dataSeams().deleteEpisode ? dataSeams().deleteEpisode : &deleteEpisodeDownloadTracked;
    bool failed = false;
    try {
        co_await remove(animeId, episodeIndex);
    } catch (...) {
        qDebug().noquote() << QStringLiteral("Deleting an episode failed: ") + errorTextForm(std::current_exception());
        failed = true;
    }
    // Files left on disk keep their episode listed: the lists show what is there.
    try {
        if (self) co_await self->reloadDownloads();
        if (self) co_await self->reloadStorageSizes();
    } catch (...) {
        failed = true;
    }
    if (!self) co_return;
    emit self->noticeRequested(translateText(failed ? QStringLiteral("Не удалось удалить серию. Попробуйте ещё раз.")
                                                    : QStringLiteral("Скачанная серия удалена")));
}

// ---- support

QString SettingsScreenState::loginText() {
    const std::optional<UserAccount>& account = UserSession::instance().current();
    const QString login = account && account->id >= 1 ? account->name.trimmed() : QString();
    return translateTextWith(QStringLiteral("Логин: {login}"),
                             {{QStringLiteral("login"), login.isEmpty() ? QStringLiteral("—") : login}});
}

bool SettingsScreenState::hasLogin() {
    const std::optional<UserAccount>& account = UserSession::instance().current();
    return account && account->id >= 1 && !account->name.trimmed().isEmpty();
}

QVariantList SettingsScreenState::donationTiles() {
    QVariantList tiles;
    for (const DonationTile& tile : kDonationTiles) {
        tiles << QVariantMap{{QStringLiteral("id"), QString::fromLatin1(tile.id)},
                             {QStringLiteral("label"), QString::fromLatin1(tile.label)},
                             {QStringLiteral("icon"), QString::fromLatin1(tile.icon)},
                             {QStringLiteral("color"), QString::fromLatin1(tile.color)}};
    }
    return tiles;
}

QString SettingsScreenState::supportLink(const QString& id) {
    if (id == u"telegram") return BuildSettings::supportTelegramLink();
    if (id == u"vk") return BuildSettings::donateVkLink();
    if (id == u"boosty") return BuildSettings::donateBoostyLink();
    if (id == u"patreon") return BuildSettings::donatePatreonLink();
    if (id == u"donate") return BuildSettings::donateWebLink();
    return {};
}

Task<void> SettingsScreenState::openSupportLink(QString id) {
    const QUrl link(supportLink(id).trimmed(), QUrl::StrictMode);
    // Only a parsed outside web address leaves the app; the launcher's
    // answer is not shown, the row or tile simply stays where it is.
    if (link.isValid() && !link.isRelative() && isOutsideLinkScheme(link)) (void)co_await openExternalUrl(link);
}

Task<void> SettingsScreenState::reportProblem() {
    if (!signedIn()) {
        emit noticeRequested(translateKeyedText(QStringLiteral("guest_login_hint")));
        co_return;
    }
    // The messages hub on its second tab.
    co_await pushRootPage(RootViewRules::instance().navigator(), QStringLiteral("messagesHubScreen"),
                          translateKeyedText(QStringLiteral("messages")), {{QStringLiteral("startSection"), 1}});
}

void SettingsScreenState::copyLogin(QObject* sheet) {
    if (!hasLogin()) return;
    const QString login = UserSession::instance().current()->name.trimmed();
    if (QClipboard* clipboard = QGuiApplication::clipboard()) clipboard->setText(login);
    if (sheet && sheet->property("visible").toBool()) QMetaObject::invokeMethod(sheet, "close");
    emit noticeRequested(translateKeyedText(QStringLiteral("copied")));
}

}  // namespace quorvinel
