#pragma once

// The settings screen: the selected section, the data several sections
// share (downloads, storage sizes, category names, the app's version) and
// the rows the start page and the desktop sidebar show. The views read the
// layout rules of settings_layout.h through it.

#include "core/async/task.h"
#include "core/downloads/offline_records.h"
#include "core/json.h"
#include "core/storage/storage_cleanup_actions.h"
#include "settings/extra_tab_options.h"
#include "settings/settings_storage_sizes.h"

#include <QSet>

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqml.h>

#include <functional>
#include <memory>

namespace quorvinel {

class SettingsScreenState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString selectedSection READ selectedSection NOTIFY changed)
    Q_PROPERTY(QString downloadsTab READ downloadsTab NOTIFY changed)
    Q_PROPERTY(QString versionText READ versionText NOTIFY changed)
    // The general section's version row: the version and its build number.
    Q_PROPERTY(QString versionRowText READ versionRowText NOTIFY changed)
    Q_PROPERTY(QString platformName READ platformName CONSTANT)
    Q_PROPERTY(bool updateCheckRunning READ updateCheckRunning NOTIFY changed)
    Q_PROPERTY(bool downloadsLoading READ downloadsLoading NOTIFY changed)
    Q_PROPERTY(int downloadGroupCount READ downloadGroupCount NOTIFY changed)
    Q_PROPERTY(qint64 downloadsTotalBytes READ downloadsTotalBytes NOTIFY changed)
    Q_PROPERTY(bool storageSizesLoading READ storageSizesLoading NOTIFY changed)
    Q_PROPERTY(qint64 storageTotalBytes READ storageTotalBytes NOTIFY changed)
    Q_PROPERTY(int releaseSubscriptionCount READ releaseSubscriptionCount NOTIFY changed)
    Q_PROPERTY(bool syncSectionStarted READ syncSectionStarted NOTIFY changed)
    Q_PROPERTY(QVariantMap categoryNames READ categoryNames NOTIFY changed)
    // The sidebar's nine entries and the start page's nine tiles:
    // {id, icon, title, subtitle, value, accent, badge}.
    Q_PROPERTY(QVariantList navEntries READ navEntries NOTIFY changed)
    // The nine section ids, for views that keep one delegate per section.
    Q_PROPERTY(QStringList sectionIds READ sectionIds CONSTANT)
    Q_PROPERTY(QVariantList startTiles READ startTiles NOTIFY changed)
    Q_PROPERTY(QString syncStatusText READ syncStatusText NOTIFY changed)
    Q_PROPERTY(QString syncStatusIcon READ syncStatusIcon NOTIFY changed)
    // The extra home tabs block.
    Q_PROPERTY(bool extraTabsPickerBusy READ extraTabsPickerBusy NOTIFY changed)
    Q_PROPERTY(QString extraTabsSummaryText READ extraTabsSummaryText NOTIFY changed)
    // The notifications section.
    Q_PROPERTY(bool signedIn READ signedIn NOTIFY changed)
    Q_PROPERTY(bool adminOnlyMessagesSaving READ adminOnlyMessagesSaving NOTIFY changed)
    Q_PROPERTY(bool quietHoursSaving READ quietHoursSaving NOTIFY changed)
    Q_PROPERTY(bool notificationsLoading READ notificationsLoading NOTIFY changed)
    Q_PROPERTY(bool notificationsLoaded READ notificationsLoaded NOTIFY changed)
    Q_PROPERTY(QString notificationsError READ notificationsError NOTIFY changed)
    // {postId, title, posterUrl, episode, removing} per entry.
    Q_PROPERTY(QVariantList releaseSubscriptions READ releaseSubscriptionRows NOTIFY changed)
    // The launcher icon variant ("light" when none is stored).
    Q_PROPERTY(QString launcherIconVariant READ launcherIconVariant NOTIFY changed)
    // The screen's view: the dialogs of the clean-ups and the update check
    // open over its window.
    Q_PROPERTY(QQuickItem* view READ view WRITE setView NOTIFY viewChanged)
    // The downloads section: {animeId, title, subtitle, expanded,
    // episodes: [{episodeIndex, number, title, size}]} per downloaded title.
    // The data section's size rows by clean-up key.
    Q_PROPERTY(QVariantMap storageSizeTexts READ storageSizeTexts NOTIFY changed)
    Q_PROPERTY(QVariantList downloadGroups READ downloadGroupRows NOTIFY changed)
    Q_PROPERTY(QString downloadsCardSubtitle READ downloadsCardSubtitle NOTIFY changed)
    Q_PROPERTY(QString downloadsSizeText READ downloadsSizeText NOTIFY changed)
    // The support section: the signed-in login ("—" without one).
    Q_PROPERTY(QString loginText READ loginText NOTIFY changed)
    Q_PROPERTY(bool hasLogin READ hasLogin NOTIFY changed)
    // {id, label, icon, color} of the four donation tiles.
    Q_PROPERTY(QVariantList donationTiles READ donationTiles CONSTANT)

public:
    explicit SettingsScreenState(QObject* parent = nullptr);
    ~SettingsScreenState() override;

    // Once: the initial section and downloads tab, then the four loads.
    Q_INVOKABLE void start(const QString& initialSection = {}, const QString& initialDownloadsTab = {});
    Q_INVOKABLE void selectSection(const QString& id);
    // Back from a section to the start page; false on the start page itself.
    Q_INVOKABLE bool returnToStart();
    // What a build that shows `id` starts (the sync section's first start).
    Q_INVOKABLE void sectionShown(const QString& id);
    Q_INVOKABLE void checkForUpdates();

    // The data section: a size row's text ("clear_posters", "clear_history",
    // "clear_recent", "clear_offline_cache") and its clean-up.
    Q_INVOKABLE QString storageSizeText(const QString& actionKey) const;
    Q_INVOKABLE void runStorageCleanupFromView(const QString& actionKey) {
        launch([this, actionKey] { return runStorageCleanup(actionKey); });
    }
    // The downloads section.
    Q_INVOKABLE void setDownloadsTab(const QString& tab);
    Q_INVOKABLE void setDownloadGroupExpanded(qint64 animeId, bool expanded);
    Q_INVOKABLE void clearAllDownloadsFromView() { launch([this] { return clearAllDownloads(); }); }
    Q_INVOKABLE void deleteDownloadTitleFromView(qint64 animeId) {
        launch([this, animeId] { return deleteDownloadTitle(animeId); });
    }
    Q_INVOKABLE void deleteDownloadEpisodeFromView(qint64 animeId, qint64 episodeIndex) {
        launch([this, animeId, episodeIndex] { return deleteDownloadEpisode(animeId, episodeIndex); });
    }
    // The support section: the report row, the links ("telegram", "vk",
    // "boosty", "patreon", "donate") and the login copy (closes `sheet`).
    Q_INVOKABLE void reportProblemFromView() { launch([this] { return reportProblem(); }); }
    Q_INVOKABLE void openSupportLinkFromView(const QString& id) { launch([this, id] { return openSupportLink(id); }); }
    Q_INVOKABLE void copyLogin(QObject* sheet);
    static QString supportLink(const QString& id);

    // The extra home tabs: loads the options (forced) and raises
    // `extraTabsPickerRequested`; nothing while a load runs.
    Q_INVOKABLE void openExtraTabsPicker();
    // The picker's answer: stores the tabs and refreshes their names.
    Q_INVOKABLE void applyExtraTabsPickerResult(const QVariantList& ids);
    Q_INVOKABLE void clearExtraTabs();
    // Both scales back to 1.0 at once.
    Q_INVOKABLE void resetScales();

    // The notifications section's switches and rows.
    Q_INVOKABLE void loadNotificationsFromView(bool force) { launch([this, force] { return loadNotifications(force); }); }
    Q_INVOKABLE void setQuietHoursFromView(bool on) { launch([this, on] { return setQuietHours(on); }); }
    Q_INVOKABLE void setPmAdminOnlyFromView(bool on) { launch([this, on] { return setPmAdminOnly(on); }); }
    Q_INVOKABLE void disableReleaseSubscriptionAt(int index);

    // Section layout rules for the views.
    Q_INVOKABLE static QVariantMap layoutPreviewShape(const QString& mode);
    Q_INVOKABLE static double layoutPreviewTileAlpha(int index);
    Q_INVOKABLE static bool chinaTileUsesSwitch(double width);
    Q_INVOKABLE static bool landscapeRowIsWide(double width);
    Q_INVOKABLE static double launcherIconTileWidth(double available);
    Q_INVOKABLE static double interfacePreviewBubbleWidth(double available);
    Q_INVOKABLE static double displayedScale(double scale);
    Q_INVOKABLE static QString scalePercentText(double scale);

    // Layout rules for the views; formFactor is an AppFormFactor value.
    Q_INVOKABLE static QString sectionTitle(const QString& id);
    Q_INVOKABLE static bool isCompactLayout(int formFactor, double width, double height);
    // 0: unlimited.
    Q_INVOKABLE static double maxContentWidth(int formFactor, bool compact);
    Q_INVOKABLE static bool usesTwoPane(bool desktop, double width);
    Q_INVOKABLE static double sidebarWidth(double bodyWidth);
    Q_INVOKABLE static int sectionGridColumns(bool compact, int formFactor, double width);
    Q_INVOKABLE static int startTileColumns(bool compact, double width);
    Q_INVOKABLE static QString deviceIcon(int formFactor);
    Q_INVOKABLE static QString formFactorWord(int formFactor);
    // Bindings name `selected` so they follow it.
    Q_INVOKABLE static QString shownSection(const QString& selected, bool twoPane);
    Q_INVOKABLE QUrl sectionView(const QString& id) const;
    Q_INVOKABLE bool hasSectionView(const QString& id) const { return !sectionView(id).isEmpty(); }
    // The AppFormFactor value of the attached FormFactor's answers.
    Q_INVOKABLE static int formFactorCode(bool tv, bool desktop, bool tablet);

    const QString& selectedSection() const { return selectedSection_; }
    const QString& downloadsTab() const { return downloadsTab_; }
    QString versionText() const;
    QString versionRowText() const;
    static QString platformName();
    bool updateCheckRunning() const { return updateCheckRunning_; }
    bool downloadsLoading() const { return downloadsLoading_; }
    int downloadGroupCount() const { return downloadGroupCount_; }
    qint64 downloadsTotalBytes() const { return downloadsTotalBytes_; }
    bool storageSizesLoading() const { return storageSizesLoading_; }
    const SettingsStorageSizes& storageSizes() const { return storageSizes_; }
    qint64 storageTotalBytes() const { return storageSizes_.total(); }
    int releaseSubscriptionCount() const { return int(releaseSubscriptions_.size()); }
    bool syncSectionStarted() const { return syncSectionStarted_; }
    QVariantMap categoryNames() const { return categoryNames_; }
    QVariantList navEntries() const;
    static QStringList sectionIds();
    QVariantList startTiles() const;
    QString syncStatusText() const;
    QString syncStatusIcon() const;
    bool extraTabsPickerBusy() const { return extraTabsPickerBusy_; }
    QString extraTabsSummaryText() const;
    static bool signedIn();
    bool adminOnlyMessagesSaving() const { return adminOnlyMessagesSaving_; }
    bool quietHoursSaving() const { return quietHoursSaving_; }
    bool notificationsLoading() const { return notificationsLoading_; }
    bool notificationsLoaded() const { return notificationsLoaded_; }
    QString notificationsError() const { return notificationsError_.value_or(QString()); }
    const QList<Json>& releaseSubscriptionEntries() const { return releaseSubscriptions_; }
    QVariantList releaseSubscriptionRows() const;
    const QSet<qint64>& subscriptionsBeingRemoved() const { return subscriptionsBeingRemoved_; }
    const QString& launcherIconVariant() const { return launcherIconVariant_; }
    QQuickItem* view() const { return view_; }
    void setView(QQuickItem* view);
    const QList<DownloadedAnimeGroup>& downloadGroups() const { return downloadGroups_; }
    const QSet<qint64>& expandedDownloadGroups() const { return expandedDownloadGroups_; }
    QVariantList downloadGroupRows() const;
    QVariantMap storageSizeTexts() const;
    QString downloadsCardSubtitle() const;
    QString downloadsSizeText() const;
    static QString loginText();
    static bool hasLogin();
    static QVariantList donationTiles();

    // What the data and downloads actions use in place of the dialogs and
    // the real deletes (tests); unset members keep the real ones.
    struct DataSeams {
        StorageCleanupActions::Hooks cleanup;
        std::function<Task<void>(qint64 animeId, qint64 episodeIndex)> deleteEpisode;
        std::function<Task<QList<DownloadedAnimeGroup>>()> loadDownloadGroups;
    };
    static void setDataSeamsForTesting(DataSeams seams);

    // The loads; each ends without effect once the screen is gone.
    Task<void> reloadDownloads();
    Task<QList<DownloadedAnimeGroup>> readDownloadGroups();
    Task<void> reloadStorageSizes();
    Task<void> refreshExtraTabNames();
    Task<void> openExtraTabsPickerFlow();
    Task<void> loadNotifications(bool force = false);
    Task<void> setQuietHours(bool on);
    Task<void> setPmAdminOnly(bool on);
    Task<void> disableReleaseSubscription(Json entry);
    // The data and downloads actions: each asks first; nothing after a no.
    Task<void> runStorageCleanup(QString actionKey);
    Task<void> clearAllDownloads();
    Task<void> deleteDownloadTitle(qint64 animeId);
    Task<void> deleteDownloadEpisode(qint64 animeId, qint64 episodeIndex);
    Task<void> reportProblem();
    Task<void> openSupportLink(QString id);
    // Brings the sync engine up and reloads its state once per screen; with
    // `force` (after a sign-in) again.
    Task<void> startDeviceSyncSection(bool force = false);

signals:
    void changed();
    // The picker's options ({id, name, order}), the current tab ids and the
    // number the picker may choose.
    void extraTabsPickerRequested(const QVariantList& options, const QVariantList& currentIds, int maximum);
    void toastRequested(const QString& text);
    // A toast over the whole screen, whichever section shows.
    void noticeRequested(const QString& text);
    void viewChanged();

private:
    StorageCleanupActions& cleanupActions();
    void notify() { emit changed(); }
    void userMaybeChanged();

    bool started_ = false;
    std::optional<QString> version_;
    QString buildNumber_;
    bool updateCheckRunning_ = false;
    QString selectedSection_ = QStringLiteral("home");
    QString downloadsTab_ = QStringLiteral("all");
    bool downloadsLoading_ = true;
    int downloadGroupCount_ = 0;
    QList<DownloadedAnimeGroup> downloadGroups_;
    QSet<qint64> expandedDownloadGroups_;
    QPointer<QQuickItem> view_;
    std::unique_ptr<StorageCleanupActions> cleanupActions_;
    qint64 downloadsTotalBytes_ = 0;
    bool storageSizesLoading_ = true;
    SettingsStorageSizes storageSizes_;
    QVariantMap categoryNames_;
    bool extraTabsPickerBusy_ = false;
    // The user's tab ids the built-in options do not name: kept through a
    // picker that offered only those.
    QList<int> extraTabsKeptOutsidePicker_;
    bool adminOnlyMessagesSaving_ = false;
    bool quietHoursSaving_ = false;
    bool notificationsLoading_ = false;
    bool notificationsLoaded_ = false;
    std::optional<QString> notificationsError_;
    QList<Json> releaseSubscriptions_;
    QSet<qint64> subscriptionsBeingRemoved_;
    qint64 notificationsUserId_ = 0;
    int notificationsGeneration_ = 0;
    QString launcherIconVariant_ = QStringLiteral("light");
    bool syncSectionStarted_ = false;
    int storageGeneration_ = 0;
    QList<QMetaObject::Connection> listeners_;
};

}  // namespace quorvinel
