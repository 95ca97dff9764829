#pragma once

#include "core/async/task.h"
#include "core/settings/app_theme_controller.h"
#include "core/settings/app_ui_mode.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace quorvinel {

class PreferencesStore;

// The ids of "home_extra_category_tabs_v1": pieces between commas, trimmed,
// read as integers; pieces that do not parse, ids below 1 and repeats are
// skipped; at most 5 ids, in the order of the text.
QList<int> parseExtraCategoryTabs(const QString& text);

// The user's options of the whole application. Defaults until load() has run
// once at start-up; afterwards every setter normalises its value, ignores one
// that is not allowed or not different, notifies and then stores the key.
// `changed` is emitted after the load and after every change; QML binds to
// the properties.
//
// A key holding a value of another type gives that one option its default
// (logged once); only a store that cannot be opened fails the load.
class AppSettings : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool loaded READ loaded NOTIFY changed)
    Q_PROPERTY(QString localeCode READ localeCode WRITE setLocaleCode NOTIFY changed)
    Q_PROPERTY(QString chatMessageOrder READ chatMessageOrder WRITE setChatMessageOrder NOTIFY changed)
    Q_PROPERTY(QString defaultPlayerMode READ defaultPlayerMode WRITE setDefaultPlayerMode NOTIFY changed)
    Q_PROPERTY(QString tvPlayerMode READ tvPlayerMode WRITE setTvPlayerMode NOTIFY changed)
    Q_PROPERTY(QString defaultQuality READ defaultQuality WRITE setDefaultQuality NOTIFY changed)
    Q_PROPERTY(QString tvDefaultQuality READ tvDefaultQuality WRITE setTvDefaultQuality NOTIFY changed)
    Q_PROPERTY(QString downloadQuality READ downloadQuality WRITE setDownloadQuality NOTIFY changed)
    Q_PROPERTY(QString tvSidebarMode READ tvSidebarMode WRITE setTvSidebarMode NOTIFY changed)
    Q_PROPERTY(QString homeLayoutMode READ homeLayoutMode WRITE setHomeLayoutMode NOTIFY changed)
    Q_PROPERTY(QString myListLayoutMode READ myListLayoutMode WRITE setMyListLayoutMode NOTIFY changed)
    Q_PROPERTY(bool pmMuteExceptAdmin READ pmMuteExceptAdmin WRITE setPmMuteExceptAdmin NOTIFY changed)
    Q_PROPERTY(bool autoplayNextEpisode READ autoplayNextEpisode WRITE setAutoplayNextEpisode NOTIFY changed)
    Q_PROPERTY(bool trafficSaverEnabled READ trafficSaverEnabled WRITE setTrafficSaverEnabled NOTIFY changed)
    Q_PROPERTY(bool offlineContentCacheEnabled READ offlineContentCacheEnabled WRITE setOfflineContentCacheEnabled NOTIFY changed)
    Q_PROPERTY(bool showRecentlyViewedOnHome READ showRecentlyViewedOnHome WRITE setShowRecentlyViewedOnHome NOTIFY changed)
    Q_PROPERTY(bool showAnimeDescriptionBlock READ showAnimeDescriptionBlock WRITE setShowAnimeDescriptionBlock NOTIFY changed)
    Q_PROPERTY(bool showAnimeCharactersBlock READ showAnimeCharactersBlock WRITE setShowAnimeCharactersBlock NOTIFY changed)
    Q_PROPERTY(bool showAnimeScreenshotsBlock READ showAnimeScreenshotsBlock WRITE setShowAnimeScreenshotsBlock NOTIFY changed)
    Q_PROPERTY(bool showHomeSectionHome READ showHomeSectionHome WRITE setShowHomeSectionHome NOTIFY changed)
    Q_PROPERTY(bool showHomeSectionChina READ showHomeSectionChina WRITE setShowHomeSectionChina NOTIFY changed)
    Q_PROPERTY(bool showHomeSectionNews READ showHomeSectionNews WRITE setShowHomeSectionNews NOTIFY changed)
    Q_PROPERTY(bool showHomeSectionAnnouncements READ showHomeSectionAnnouncements WRITE setShowHomeSectionAnnouncements NOTIFY changed)
    Q_PROPERTY(bool showHomeSectionPreview READ showHomeSectionPreview WRITE setShowHomeSectionPreview NOTIFY changed)
    Q_PROPERTY(bool mixChinaWithHome READ mixChinaWithHome WRITE setMixChinaWithHome NOTIFY changed)
    Q_PROPERTY(bool pushQuietHoursEnabled READ pushQuietHoursEnabled WRITE setPushQuietHoursEnabled NOTIFY changed)
    Q_PROPERTY(bool forceLandscapeInternalPlayerFromEpisodeList READ forceLandscapeInternalPlayerFromEpisodeList WRITE setForceLandscapeInternalPlayerFromEpisodeList NOTIFY changed)
    Q_PROPERTY(bool forceLandscapeVoicePlayer READ forceLandscapeVoicePlayer WRITE setForceLandscapeVoicePlayer NOTIFY changed)
    Q_PROPERTY(bool forceLandscapeWatchRooms READ forceLandscapeWatchRooms WRITE setForceLandscapeWatchRooms NOTIFY changed)
    Q_PROPERTY(bool watchRoomsAnimationsDisabled READ watchRoomsAnimationsDisabled WRITE setWatchRoomsAnimationsDisabled NOTIFY changed)
    Q_PROPERTY(bool dailyWheelAnimationsEnabled READ dailyWheelAnimationsEnabled WRITE setDailyWheelAnimationsEnabled NOTIFY changed)
    Q_PROPERTY(bool showHomeUserFeedTab READ showHomeUserFeedTab WRITE setShowHomeUserFeedTab NOTIFY changed)
    Q_PROPERTY(quorvinel::ui::AppUiMode uiMode READ uiMode WRITE setUiMode NOTIFY changed)
    Q_PROPERTY(QVariant buildUiMode READ buildUiModeValue NOTIFY changed)
    Q_PROPERTY(double fontScale READ fontScale WRITE setFontScale NOTIFY changed)
    Q_PROPERTY(double interfaceScale READ interfaceScale WRITE setInterfaceScale NOTIFY changed)
    Q_PROPERTY(QList<int> homeExtraCategoryTabs READ homeExtraCategoryTabs WRITE setHomeExtraCategoryTabs NOTIFY changed)

public:
    // What the build fixes: its UI-mode code and its build number.
    struct BuildInfo {
        QString uiModeCode = QStringLiteral("desktop");
        std::function<QString()> buildNumber;  // null, throwing or empty: no number
    };

    static AppSettings& instance();
    // Test seam: the process object back to its defaults, unloaded, for the
    // given build; its listeners are disconnected (the object stays the same).
    static void resetForTesting();
    static void resetForTesting(BuildInfo build);
    // The build information the start-up hands over (the build number is
    // only known to the app); takes effect at the next load.
    void setBuildInfo(BuildInfo build) { build_ = std::move(build); }

    static constexpr double kMinScale = 0.5;
    static constexpr double kMaxScale = 3.0;
    static constexpr int kHiddenCategoryTab = 338;

    // Reads every option once per process; later calls complete at once.
    Task<void> load();

    bool loaded() const { return state_.loaded; }

    QString localeCode() const { return state_.localeCode; }
    void setLocaleCode(const QString& value) { setChoice(&State::localeCode, value); }
    QString chatMessageOrder() const { return state_.chatMessageOrder; }
    void setChatMessageOrder(const QString& value) { setChoice(&State::chatMessageOrder, value); }
    QString defaultPlayerMode() const { return state_.defaultPlayerMode; }
    void setDefaultPlayerMode(const QString& value) { setChoice(&State::defaultPlayerMode, value); }
    QString tvPlayerMode() const { return state_.tvPlayerMode; }
    void setTvPlayerMode(const QString& value) { setChoice(&State::tvPlayerMode, value); }
    QString defaultQuality() const { return state_.defaultQuality; }
    void setDefaultQuality(const QString& value) { setChoice(&State::defaultQuality, value); }
    QString tvDefaultQuality() const { return state_.tvDefaultQuality; }
    void setTvDefaultQuality(const QString& value) { setChoice(&State::tvDefaultQuality, value); }
    QString downloadQuality() const { return state_.downloadQuality; }
    void setDownloadQuality(const QString& value) { setChoice(&State::downloadQuality, value); }
    QString tvSidebarMode() const { return state_.tvSidebarMode; }
    void setTvSidebarMode(const QString& value) { setChoice(&State::tvSidebarMode, value); }
    QString homeLayoutMode() const { return state_.homeLayoutMode; }
    void setHomeLayoutMode(const QString& value) { setChoice(&State::homeLayoutMode, value); }
    QString myListLayoutMode() const { return state_.myListLayoutMode; }
    void setMyListLayoutMode(const QString& value) { setChoice(&State::myListLayoutMode, value); }
    bool pmMuteExceptAdmin() const { return state_.pmMuteExceptAdmin; }
    void setPmMuteExceptAdmin(bool value) { setFlag(&State::pmMuteExceptAdmin, value); }
    bool autoplayNextEpisode() const { return state_.autoplayNextEpisode; }
    void setAutoplayNextEpisode(bool value) { setFlag(&State::autoplayNextEpisode, value); }
    bool trafficSaverEnabled() const { return state_.trafficSaverEnabled; }
    void setTrafficSaverEnabled(bool value) { setFlag(&State::trafficSaverEnabled, value); }
    bool offlineContentCacheEnabled() const { return state_.offlineContentCacheEnabled; }
    void setOfflineContentCacheEnabled(bool value) { setFlag(&State::offlineContentCacheEnabled, value); }
    bool showRecentlyViewedOnHome() const { return state_.showRecentlyViewedOnHome; }
    void setShowRecentlyViewedOnHome(bool value) { setFlag(&State::showRecentlyViewedOnHome, value); }
    bool showAnimeDescriptionBlock() const { return state_.showAnimeDescriptionBlock; }
    void setShowAnimeDescriptionBlock(bool value) { setFlag(&State::showAnimeDescriptionBlock, value); }
    bool showAnimeCharactersBlock() const { return state_.showAnimeCharactersBlock; }
    void setShowAnimeCharactersBlock(bool value) { setFlag(&State::showAnimeCharactersBlock, value); }
    bool showAnimeScreenshotsBlock() const { return state_.showAnimeScreenshotsBlock; }
    void setShowAnimeScreenshotsBlock(bool value) { setFlag(&State::showAnimeScreenshotsBlock, value); }
    bool showHomeSectionHome() const { return state_.showHomeSectionHome; }
    void setShowHomeSectionHome(bool value) { setFlag(&State::showHomeSectionHome, value); }
    bool showHomeSectionChina() const { return state_.showHomeSectionChina; }
    void setShowHomeSectionChina(bool value) { setFlag(&State::showHomeSectionChina, value); }
    bool showHomeSectionNews() const { return state_.showHomeSectionNews; }
    void setShowHomeSectionNews(bool value) { setFlag(&State::showHomeSectionNews, value); }
    bool showHomeSectionAnnouncements() const { return state_.showHomeSectionAnnouncements; }
    void setShowHomeSectionAnnouncements(bool value) { setFlag(&State::showHomeSectionAnnouncements, value); }
    bool showHomeSectionPreview() const { return state_.showHomeSectionPreview; }
    void setShowHomeSectionPreview(bool value) { setFlag(&State::showHomeSectionPreview, value); }
    bool mixChinaWithHome() const { return state_.mixChinaWithHome; }
    void setMixChinaWithHome(bool value) { setFlag(&State::mixChinaWithHome, value); }
    bool pushQuietHoursEnabled() const { return state_.pushQuietHoursEnabled; }
    void setPushQuietHoursEnabled(bool value) { setFlag(&State::pushQuietHoursEnabled, value); }
    bool forceLandscapeInternalPlayerFromEpisodeList() const { return state_.forceLandscapeInternalPlayerFromEpisodeList; }
    void setForceLandscapeInternalPlayerFromEpisodeList(bool value) { setFlag(&State::forceLandscapeInternalPlayerFromEpisodeList, value); }
    bool forceLandscapeVoicePlayer() const { return state_.forceLandscapeVoicePlayer; }
    void setForceLandscapeVoicePlayer(bool value) { setFlag(&State::forceLandscapeVoicePlayer, value); }
    bool forceLandscapeWatchRooms() const { return state_.forceLandscapeWatchRooms; }
    void setForceLandscapeWatchRooms(bool value) { setFlag(&State::forceLandscapeWatchRooms, value); }
    bool watchRoomsAnimationsDisabled() const { return state_.watchRoomsAnimationsDisabled; }
    void setWatchRoomsAnimationsDisabled(bool value) { setFlag(&State::watchRoomsAnimationsDisabled, value); }
    bool dailyWheelAnimationsEnabled() const { return state_.dailyWheelAnimationsEnabled; }
    void setDailyWheelAnimationsEnabled(bool value) { setFlag(&State::dailyWheelAnimationsEnabled, value); }
    bool showHomeUserFeedTab() const { return state_.showHomeUserFeedTab; }
    void setShowHomeUserFeedTab(bool value) { setFlag(&State::showHomeUserFeedTab, value); }

    AppUiMode uiMode() const { return state_.uiMode; }
    void setUiMode(AppUiMode mode);
    // The mode fixed by the build or pinned by an earlier install.
    std::optional<AppUiMode> buildUiMode() const { return state_.buildUiMode; }
    QVariant buildUiModeValue() const;  // for QML: null when none

    double fontScale() const { return state_.fontScale; }
    void setFontScale(double value) { setScale(&State::fontScale, "app_font_scale", value); }
    double interfaceScale() const { return state_.interfaceScale; }
    void setInterfaceScale(double value) { setScale(&State::interfaceScale, "app_interface_scale", value); }

    QList<int> homeExtraCategoryTabs() const { return state_.homeExtraCategoryTabs; }
    void setHomeExtraCategoryTabs(const QList<int>& ids);

signals:
    void changed();

private:
    // Every value the object holds, so that a reset can return to the
    // defaults in place (QML and listeners keep the same object).
    struct State {
        bool loaded = false;
        QString localeCode = QStringLiteral("ru");
        QString chatMessageOrder = QStringLiteral("bottom");
        QString defaultPlayerMode = QStringLiteral("internal");
        QString tvPlayerMode = QStringLiteral("auto");
        QString defaultQuality = QStringLiteral("720");
        QString tvDefaultQuality = QStringLiteral("auto");
        QString downloadQuality = QStringLiteral("720");
        QString tvSidebarMode = QStringLiteral("icons");
        QString homeLayoutMode = QStringLiteral("grid2");
        QString myListLayoutMode = QStringLiteral("list");
        bool pmMuteExceptAdmin = false;
        bool autoplayNextEpisode = true;
        bool trafficSaverEnabled = false;
        bool offlineContentCacheEnabled = true;
        bool showRecentlyViewedOnHome = true;
        bool showAnimeDescriptionBlock = true;
        bool showAnimeCharactersBlock = true;
        bool showAnimeScreenshotsBlock = true;
        bool showHomeSectionHome = true;
        bool showHomeSectionChina = true;
        bool showHomeSectionNews = true;
        bool showHomeSectionAnnouncements = true;
        bool showHomeSectionPreview = true;
        bool mixChinaWithHome = false;
        bool pushQuietHoursEnabled = false;
        bool forceLandscapeInternalPlayerFromEpisodeList = false;
        bool forceLandscapeVoicePlayer = false;
        bool forceLandscapeWatchRooms = false;
        bool watchRoomsAnimationsDisabled = false;
        bool dailyWheelAnimationsEnabled = true;
        bool showHomeUserFeedTab = true;
        AppUiMode uiMode = AppUiMode::Auto;
        std::optional<AppUiMode> buildUiMode;
        double fontScale = 1.0;
        double interfaceScale = 1.0;
        QList<int> homeExtraCategoryTabs;
    };

    struct ChoiceField {
        QString State::*member;
        const char* key;
        const char* fallback;
        QStringList allowed;
    };
    struct FlagField {
        bool State::*member;
        const char* key;
        bool fallback;
    };
    static const std::vector<ChoiceField>& choiceFields();
    static const std::vector<ChoiceField>& layoutFields();
    static const std::vector<FlagField>& flagFields();

    explicit AppSettings(BuildInfo build);
    Task<void> runLoad();
    Task<void> applyUiMode(std::shared_ptr<PreferencesStore> store);
    void setChoice(QString State::*member, const QString& value);
    void setFlag(bool State::*member, bool value);
    void setScale(double State::*member, const char* key, double value);

    BuildInfo build_;
    Task<void> loading_;
    quint64 generation_ = 0;  // a load of an earlier generation was reset away
    State state_;
};

}  // namespace quorvinel
