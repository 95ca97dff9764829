#include "settings/settings_screen_state.h"

#include "core/boot/cache_version_check.h"
#include "core/catalog/site_categories.h"
#include "core/downloads/byte_size_text.h"
#include "core/downloads/offline_download_store.h"
#include "core/errors.h"
#include "core/session/user_session.h"
#include "core/settings/app_settings.h"
#include "core/settings/app_theme_controller.h"
#include "core/texts/translate.h"
#include "core/prefs/preferences_store.h"
#include "settings/settings_layout.h"
#include "settings/settings_section_layout.h"
#include "settings/settings_screen_hooks.h"
#include "sync/device_sync_controller.h"

#include <QColor>
#include <QDebug>
#include <QPointer>
#include <QTimer>

namespace quorvinel {
namespace {

AppFormFactor formFactorOf(int value) {
    return value >= int(AppFormFactor::Phone) && value <= int(AppFormFactor::Tv) ? AppFormFactor(value)
                                                                                 : AppFormFactor::Phone;
}

// One row of the sidebar or the start page; `keyedTitle`: the title is an
// interface key.
struct SectionRow {
    const char* id;
    const char* icon;
    const char* title;
    bool keyedTitle;
    const char* subtitle;
    const char* accent;  // nullptr: a theme colour given by the caller
};

// The sidebar (a few subtitles, icons and accents differ from the tiles').
constexpr SectionRow kSidebarRows[] = {
    {"general", "tune", "Основное", false, "Язык, тема и версия приложения", nullptr},
    {"playback", "play_circle_outline", "playback", true, "Плеер, качество, автопроигрывание", "#E85D75"},
    {"notifications", "notifications_none", "notifications", true, "Push, тихие часы и подписки на серии", "#7C5CFF"},
    {"appearance", "palette", "appearance", true, "Цвет, главная и карточки релизов", nullptr},
    {"screen", "desktop_windows", "Экран и масштаб", false, "Автоповорот и масштаб приложения 50–300%", "#17BEBB"},
    {"data", "storage", "Данные", false, "Кеш, история, офлайн-данные", "#2FBF71"},
    {"sync", "cloud_sync", "Синхронизация", false, "Прогресс просмотра и ваши устройства", "#6C8CFF"},
    {"downloads", "download_done", "Скачанное", false, "Скачанные серии и качество загрузки", "#FFA62B"},
    {"support", "support_agent", "support", true, "Сообщить об ошибке, донат, Telegram", "#8E6BFF"},
};

constexpr SectionRow kTileRows[] = {
    {"general", "tune", "Основное", false, "Язык, тема и версия приложения", nullptr},
    {"playback", "play_circle_outline", "playback", true, "Плеер, качество, автопроигрывание", "#E85D75"},
    {"notifications", "notifications_none", "notifications", true, "Push, тихие часы и подписки на серии", "#6C63FF"},
    {"appearance", "palette", "appearance", true, "Цвет, главная и карточки релизов", nullptr},
    {"screen", "screen_rotation_alt", "Экран", false, "Горизонтальный запуск плееров и масштаб 50–300%", "#17BEBB"},
    {"data", "storage", "Данные", false, "Кеш, история, офлайн-данные", "#2FBF71"},
    {"sync", "cloud_sync", "Синхронизация", false, "Прогресс просмотра и устройства аккаунта", "#6C8CFF"},
    {"downloads", "download_done", "Скачанное", false, "Скачанные серии и качество загрузки", "#FFA62B"},
    {"support", "support_agent", "support", true, "Сообщить об ошибке, донат, Telegram", "#8E6BFF"},
};

QVariantMap rowMap(const SectionRow& row, const QString& themeAccent, const QString& value, const QString& badge) {
    const QString id = QString::fromLatin1(row.id);
    const QString accent = row.accent ? QString::fromLatin1(row.accent) : themeAccent;
    return {{QStringLiteral("id"), id},
            {QStringLiteral("icon"), QString::fromLatin1(row.icon)},
            {QStringLiteral("title"), row.keyedTitle ? translateKeyedText(QString::fromUtf8(row.title))
                                                     : translateText(QString::fromUtf8(row.title))},
            {QStringLiteral("subtitle"), translateText(QString::fromUtf8(row.subtitle))},
            {QStringLiteral("value"), value},
            {QStringLiteral("accent"), accent},
            {QStringLiteral("badge"), badge}};
}

// Only read here: nothing in this build changes the launcher icon.
QString readLauncherIconVariant() {
    const Task<std::shared_ptr<PreferencesStore>> store = PreferencesStore::instance();
    if (!store.isReady() || store.hasError()) return QStringLiteral("light");
    try {
        const std::optional<QString> value = store.result()->getString(QStringLiteral("app_launcher_icon_variant_v1"));
        if (value && value->trimmed() == u"dark") return QStringLiteral("dark");
    } catch (...) {
    }
    return QStringLiteral("light");
}

QString countBadge(qint64 count) { return count > 0 ? QString::number(count) : QString(); }

}  // namespace

bool SettingsScreenState::signedIn() { return UserSession::instance().currentUserId() >= 1; }

SettingsScreenHooks& SettingsScreenHooks::instance() {
    static SettingsScreenHooks hooks;
    return hooks;
}

SettingsScreenState::SettingsScreenState(QObject* parent) : QObject(parent) {
    notificationsUserId_ = UserSession::instance().currentUserId();
}

SettingsScreenState::~SettingsScreenState() {
    for (const QMetaObject::Connection& listener : listeners_) disconnect(listener);
}

void SettingsScreenState::start(const QString& initialSection, const QString& initialDownloadsTab) {
    if (started_) return;
    started_ = true;
    listeners_ << connect(&AppSettings::instance(), &AppSettings::changed, this, &SettingsScreenState::notify);
    listeners_ << connect(&AppThemeController::instance(), &AppThemeController::changed, this,
                          &SettingsScreenState::notify);
    listeners_ << connect(&DeviceSyncController::instance(), &DeviceSyncController::changed, this,
                          &SettingsScreenState::notify);
    listeners_ << connect(&UserSession::instance(), &UserSession::revisionChanged, this,
                          &SettingsScreenState::userMaybeChanged);
    selectedSection_ = settings::normalizeSection(initialSection);
    downloadsTab_ = settings::normalizeDownloadsTab(initialDownloadsTab);
    try {
        const AppVersionInfo info = AppVersionInfo::current();
        if (!info.versionName.trimmed().isEmpty()) {
            version_ = info.versionName.trimmed();
            buildNumber_ = info.buildNumber.trimmed();
        }
    } catch (...) {
        qDebug().noquote() << QStringLiteral("Unable to read the app version: ") + errorTextForm(std::current_exception());
    }
    launcherIconVariant_ = readLauncherIconVariant();
    notify();
    launch([this]() -> Task<void> {
        try {
            co_await reloadDownloads();
        } catch (...) {
        }
    });
    launch([this] { return reloadStorageSizes(); });
    launch([this] { return refreshExtraTabNames(); });
}

void SettingsScreenState::selectSection(const QString& id) {
    const QString section = settings::normalizeSection(id);
    if (section != selectedSection_) {
        selectedSection_ = section;
        notify();
    }
    // A chosen sync section always reloads the engine's state; a rebuild that
    // merely shows it starts it once per screen (sectionShown).
    if (section == u"sync") launch([this] { return startDeviceSyncSection(true); });
    // A load already running is not started twice.
    if (section == u"notifications") launch([this] { return loadNotifications(false); });
}

bool SettingsScreenState::returnToStart() {
    if (selectedSection_ == u"home") return false;
    selectedSection_ = QStringLiteral("home");
    notify();
    return true;
}

void SettingsScreenState::sectionShown(const QString& id) {
    if (id == u"sync") launch([this] { return startDeviceSyncSection(false); });
}

void SettingsScreenState::checkForUpdates() {
    const auto& check = SettingsScreenHooks::instance().checkForUpdates;
    if (!check || updateCheckRunning_) return;
    updateCheckRunning_ = true;
    notify();
    const QPointer<SettingsScreenState> self(this);
    auto toast = [self](QString text) {
        if (self) emit self->noticeRequested(text);
    };
    launch([self, check, view = view_, toast]() -> Task<void> {
        try {
            co_await check(view, toast);
        } catch (...) {
            qDebug().noquote() << QStringLiteral("Update check failed: ") + errorTextForm(std::current_exception());
        }
        if (!self) co_return;
        self->updateCheckRunning_ = false;
        self->notify();
    });
}

// ---- loads

Task<void> SettingsScreenState::reloadDownloads() {
    QPointer<SettingsScreenState> self(this);
    // The rows stay while it reads, without the loading state: emptied for a
    // moment, the list is built again and the page scrolls back to its top.
    QList<DownloadedAnimeGroup> groups;
    bool failed = false;
    try {
        groups = co_await readDownloadGroups();
    } catch (...) {
        failed = true;
        qDebug().noquote() << QStringLiteral("Unable to read the downloads: ") + errorTextForm(std::current_exception());
    }
    if (!self) co_return;
    downloadsLoading_ = false;
    // A failed read keeps the lists of the last one that worked: an empty
    // list would tell that the downloads are gone. The failure stays here, so
    // a clean-up that asked for the reload is not told as failed.
    if (failed) {
        notify();
        co_return;
    }
    downloadGroups_ = groups;
    downloadGroupCount_ = int(groups.size());
    downloadsTotalBytes_ = 0;
    QSet<qint64> present;
    for (const DownloadedAnimeGroup& group : groups) {
        downloadsTotalBytes_ += group.totalBytes();
        present.insert(group.animeId);
    }
    // A title that is gone and comes back later starts folded.
    expandedDownloadGroups_.intersect(present);
    notify();
}

Task<void> SettingsScreenState::reloadStorageSizes() {
    QPointer<SettingsScreenState> self(this);
    // Only the newest call stores: a measurement started before a clean-up
    // and ending after the clean-up's own would put back the sizes it freed.
    const int generation = ++storageGeneration_;
    storageSizesLoading_ = true;
    notify();
    SettingsStorageSizes sizes;
    try {
        sizes = co_await measureSettingsStorageSizes();
    } catch (...) {
        sizes = {};
        qDebug().noquote() << QStringLiteral("Unable to measure the storage: ") + errorTextForm(std::current_exception());
    }
    if (!self || generation != storageGeneration_) co_return;
    storageSizes_ = sizes;
    storageSizesLoading_ = false;
    notify();
}

Task<void> SettingsScreenState::startDeviceSyncSection(bool force) {
    if (syncSectionStarted_ && !force) co_return;
    syncSectionStarted_ = true;
    QPointer<SettingsScreenState> self(this);
    // After the frame that shows the section.
    Completer<void> frame;
    QTimer::singleShot(0, this, [frame] { frame.complete(); });
    QObject::connect(this, &QObject::destroyed, [frame] { frame.complete(); });
    co_await frame.task();
    if (!self) co_return;
    co_await DeviceSyncController::instance().ensureInitialized();
    if (!self || selectedSection_ != u"sync") co_return;
    co_await DeviceSyncController::instance().reloadState();
}

// ---- what the views show

QString SettingsScreenState::versionText() const { return version_.value_or(QStringLiteral("—")); }

QString SettingsScreenState::versionRowText() const {
    if (!version_) return QStringLiteral("—");
    return buildNumber_.isEmpty() ? *version_ : *version_ + QStringLiteral(" (") + buildNumber_ + u')';
}

QString SettingsScreenState::platformName() { return settings::platformName(); }

QString SettingsScreenState::sectionTitle(const QString& id) { return settings::sectionTitle(id); }

bool SettingsScreenState::isCompactLayout(int formFactor, double width, double height) {
    return settings::isCompactLayout(formFactorOf(formFactor), width, height);
}

double SettingsScreenState::maxContentWidth(int formFactor, bool compact) {
    return settings::maxContentWidth(formFactorOf(formFactor), compact).value_or(0);
}

bool SettingsScreenState::usesTwoPane(bool desktop, double width) { return settings::usesTwoPane(desktop, width); }

double SettingsScreenState::sidebarWidth(double bodyWidth) { return settings::sidebarWidth(bodyWidth); }

int SettingsScreenState::sectionGridColumns(bool compact, int formFactor, double width) {
    return settings::sectionGridColumns(compact, formFactorOf(formFactor), width);
}

int SettingsScreenState::startTileColumns(bool compact, double width) {
    return settings::startTileColumns(compact, width);
}

QString SettingsScreenState::deviceIcon(int formFactor) { return settings::deviceIcon(formFactorOf(formFactor)); }

QString SettingsScreenState::formFactorWord(int formFactor) {
    return settings::formFactorWord(formFactorOf(formFactor));
}

QString SettingsScreenState::shownSection(const QString& selected, bool twoPane) {
    return settings::shownSection(selected, twoPane);
}

int SettingsScreenState::formFactorCode(bool tv, bool desktop, bool tablet) {
    if (tv) return int(AppFormFactor::Tv);
    if (desktop) return int(AppFormFactor::Desktop);
    return int(tablet ? AppFormFactor::Tablet : AppFormFactor::Phone);
}

QUrl SettingsScreenState::sectionView(const QString& id) const {
    // The sections this area builds itself; the others come from their areas.
    static const QHash<QString, QString> kOwnViews{
        {QStringLiteral("general"), QStringLiteral("SettingsGeneralView.qml")},
        {QStringLiteral("playback"), QStringLiteral("SettingsPlaybackView.qml")},
        {QStringLiteral("notifications"), QStringLiteral("SettingsNotificationsView.qml")},
        {QStringLiteral("appearance"), QStringLiteral("SettingsAppearanceView.qml")},
        {QStringLiteral("screen"), QStringLiteral("SettingsScreenScaleView.qml")},
        {QStringLiteral("sync"), QStringLiteral("DeviceSyncView.qml")},
        {QStringLiteral("data"), QStringLiteral("SettingsDataView.qml")},
        {QStringLiteral("downloads"), QStringLiteral("SettingsDownloadsView.qml")},
        {QStringLiteral("support"), QStringLiteral("SettingsSupportView.qml")},
    };
    const QUrl registered = SettingsScreenHooks::instance().sectionViews.value(id);
    if (registered.isEmpty() && kOwnViews.contains(id))
        return QUrl(QStringLiteral("qrc:/Quorvinel/Settings/") + kOwnViews.value(id));
    return registered;
}

QStringList SettingsScreenState::sectionIds() {
    QStringList ids;
    for (const SectionRow& row : kSidebarRows) ids << QString::fromLatin1(row.id);
    return ids;
}

QVariantList SettingsScreenState::navEntries() const {
    // The theme's primary colour is its accent.
    const QString accent = AppThemeController::instance().accentColor().name(QColor::HexArgb);
    QVariantList entries;
    for (const SectionRow& row : kSidebarRows) {
        const QString id = QString::fromLatin1(row.id);
        QString badge;
        if (id == u"notifications") badge = countBadge(releaseSubscriptionCount());
        if (id == u"downloads") badge = countBadge(downloadGroupCount_);
        entries << rowMap(row, accent, {}, badge);
    }
    return entries;
}

QVariantList SettingsScreenState::startTiles() const {
    const AppSettings& s = AppSettings::instance();
    const AppThemeController& theme = AppThemeController::instance();
    const DeviceSyncController& sync = DeviceSyncController::instance();
    const QString accent = theme.accentColor().name(QColor::HexArgb);
    const bool user = signedIn();
    QVariantList tiles;
    for (const SectionRow& row : kTileRows) {
        const QString id = QString::fromLatin1(row.id);
        QString value;
        QString badge;
        if (id == u"general") {
            value = settings::themeLabel(theme.autoByTime(), theme.isDark());
        } else if (id == u"playback") {
            value = settings::qualityLabel(s.defaultQuality());
        } else if (id == u"notifications") {
            value = settings::quietHoursLabel(s.pushQuietHoursEnabled());
            badge = countBadge(releaseSubscriptionCount());
        } else if (id == u"appearance") {
            value = settings::homeLayoutLabel(s.homeLayoutMode());
        } else if (id == u"screen") {
            value = settings::scaleLabel(s.interfaceScale(), s.fontScale());
        } else if (id == u"data") {
            value = storageSizesLoading_ ? translateText(QStringLiteral("Подсчёт…")) : formatByteSize(storageSizes_.total());
        } else if (id == u"sync") {
            value = settings::syncSummary(user, sync.activity(), sync.pendingCount(), sync.enabled(), sync.autoSync());
            if (user) badge = countBadge(sync.pendingCount());
        } else if (id == u"downloads") {
            value = downloadGroupCount_ > 0
                        ? QString::number(downloadGroupCount_) + QStringLiteral(" · ") + formatByteSize(downloadsTotalBytes_)
                        : translateText(QStringLiteral("Пока пусто"));
            badge = countBadge(downloadGroupCount_);
        } else if (id == u"support") {
            value = translateText(QStringLiteral("Помощь проекту"));
        }
        tiles << rowMap(row, accent, value, badge);
    }
    return tiles;
}

QString SettingsScreenState::syncStatusText() const {
    const DeviceSyncController& sync = DeviceSyncController::instance();
    return settings::syncStatus(signedIn(), sync.activity(), sync.enabled());
}

QString SettingsScreenState::syncStatusIcon() const {
    return settings::syncStatusIcon(DeviceSyncController::instance().enabled());
}

// ---- section layout rules

QVariantMap SettingsScreenState::layoutPreviewShape(const QString& mode) {
    const settings::LayoutPreviewShape shape = settings::layoutPreviewShape(mode);
    return {{QStringLiteral("kind"), shape.kind},
            {QStringLiteral("columns"), shape.columns},
            {QStringLiteral("aspect"), shape.aspect},
            {QStringLiteral("gap"), shape.gap}};
}

double SettingsScreenState::layoutPreviewTileAlpha(int index) { return settings::layoutPreviewTileAlpha(index); }

bool SettingsScreenState::chinaTileUsesSwitch(double width) { return settings::chinaTileUsesSwitch(width); }

bool SettingsScreenState::landscapeRowIsWide(double width) { return settings::landscapeRowIsWide(width); }

double SettingsScreenState::launcherIconTileWidth(double available) { return settings::launcherIconTileWidth(available); }

double SettingsScreenState::interfacePreviewBubbleWidth(double available) {
    return settings::interfacePreviewBubbleWidth(available);
}

double SettingsScreenState::displayedScale(double scale) { return settings::displayedScale(scale); }

QString SettingsScreenState::scalePercentText(double scale) { return settings::scalePercentText(scale); }

}  // namespace quorvinel

#include "moc_settings_screen_state.cpp"
