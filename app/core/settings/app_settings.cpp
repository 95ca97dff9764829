#include "core/settings/app_settings.h"

#include "core/prefs/preferences_store.h"
#include "core/settings/settings_persistence.h"

#include <QPointer>

#include <cmath>
#include <limits>

namespace quorvinel {
namespace {

using settings_detail::persist;
using settings_detail::persistNow;
using settings_detail::readOrDefault;

const QString kLoadContext = QStringLiteral("AppSettings.load");
const QString kPreferredUiModeKey = QStringLiteral("preferred_ui_mode");
const QString kInstallBuildUiModeKey = QStringLiteral("install_build_ui_mode");
const QString kBuildSignatureKey = QStringLiteral("applied_build_preferred_ui_mode_signature");
const QString kExtraTabsKey = QStringLiteral("home_extra_category_tabs_v1");
constexpr int kMaxExtraTabs = 5;

// Trimmed and lower-cased, or none when not among `allowed`.
std::optional<QString> normalizedChoice(const QString& value, const QStringList& allowed) {
    const QString normalized = value.trimmed().toLower();
    if (!allowed.contains(normalized)) return std::nullopt;
    return normalized;
}

std::optional<double> clampedScale(double value) {
    // NaN would pass any clamp unchanged and reach every size in the app.
    if (std::isnan(value)) return std::nullopt;
    return std::clamp(value, AppSettings::kMinScale, AppSettings::kMaxScale);
}

QList<int> withoutHiddenTab(QList<int> ids) {
    ids.removeAll(AppSettings::kHiddenCategoryTab);
    return ids;
}

QString joinIds(const QList<int>& ids) {
    QStringList parts;
    for (int id : ids) parts << QString::number(id);
    return parts.join(QLatin1Char(','));
}

}  // namespace

QList<int> parseExtraCategoryTabs(const QString& text) {
    QList<int> ids;
    for (const QString& piece : text.split(QLatin1Char(','))) {
        bool ok = false;
        const qint64 id = piece.trimmed().toLongLong(&ok);
        if (!ok || id <= 0 || id > std::numeric_limits<int>::max() || ids.contains(int(id))) continue;
        ids << int(id);
        if (ids.size() == kMaxExtraTabs) break;
    }
    return ids;
}

const std::vector<AppSettings::ChoiceField>& AppSettings::choiceFields() {
    static const std::vector<ChoiceField> fields = {
        {&State::localeCode, "app_locale_code", "ru", {"ru", "uk", "en"}},
        {&State::chatMessageOrder, "chat_message_order", "bottom", {"bottom", "top"}},
        {&State::defaultPlayerMode, "default_player_mode", "internal", {"internal", "voice"}},
        {&State::tvPlayerMode, "tv_player_mode", "auto", {"auto", "internal", "native"}},
        {&State::defaultQuality, "default_quality", "720", {"auto", "1080", "720", "480", "360"}},
        {&State::tvDefaultQuality, "tv_default_quality", "auto", {"auto", "1080", "720", "480", "360"}},
        {&State::downloadQuality, "download_quality", "720", {"1080", "720", "480", "360"}},
        {&State::tvSidebarMode, "tv_sidebar_mode", "icons", {"standard", "icons", "icons_only"}},
    };
    return fields;
}

const std::vector<AppSettings::ChoiceField>& AppSettings::layoutFields() {
    static const std::vector<ChoiceField> fields = {
        {&State::homeLayoutMode, "anime_home_layout_mode_v1", "grid2", {"grid2", "grid3", "grid4", "grid6", "list", "description"}},
        {&State::myListLayoutMode, "my_list_layout_mode_v1", "list", {"list", "grid2", "grid3"}},
    };
    return fields;
}

const std::vector<AppSettings::FlagField>& AppSettings::flagFields() {
    static const std::vector<FlagField> fields = {
        {&State::pmMuteExceptAdmin, "pm_mute_except_admin", false},
        {&State::autoplayNextEpisode, "autoplay_next_episode", true},
        {&State::trafficSaverEnabled, "traffic_saver_enabled", false},
        {&State::offlineContentCacheEnabled, "offline_content_cache_enabled", true},
        {&State::showRecentlyViewedOnHome, "show_recently_viewed_on_home", true},
        {&State::showAnimeDescriptionBlock, "show_anime_description_block", true},
        {&State::showAnimeCharactersBlock, "show_anime_characters_block", true},
        {&State::showAnimeScreenshotsBlock, "show_anime_screenshots_block", true},
        {&State::showHomeSectionHome, "show_home_section_home", true},
        {&State::showHomeSectionChina, "show_home_section_china", true},
        {&State::showHomeSectionNews, "show_home_section_news", true},
        {&State::showHomeSectionAnnouncements, "show_home_section_announcements", true},
        {&State::showHomeSectionPreview, "show_home_section_preview_v1", true},
        {&State::mixChinaWithHome, "mix_china_with_home_v1", false},
        {&State::pushQuietHoursEnabled, "push_quiet_hours_enabled", false},
        {&State::forceLandscapeInternalPlayerFromEpisodeList, "force_landscape_internal_player_from_episode_list", false},
        {&State::forceLandscapeVoicePlayer, "force_landscape_voice_player", false},
        {&State::forceLandscapeWatchRooms, "force_landscape_watch_rooms", false},
        {&State::watchRoomsAnimationsDisabled, "watch_rooms_animations_disabled_v1", false},
        {&State::dailyWheelAnimationsEnabled, "daily_wheel_animations_enabled_v1", true},
        {&State::showHomeUserFeedTab, "show_home_user_feed_tab_v1", true},
    };
    return fields;
}

AppSettings::AppSettings(BuildInfo build) : build_(std::move(build)) {}

AppSettings& AppSettings::instance() {
    // Never destroyed: QML singletons and listeners may hold it until exit.
    static AppSettings* const object = new AppSettings(BuildInfo{});
    return *object;
}

void AppSettings::resetForTesting() { resetForTesting(BuildInfo{}); }

void AppSettings::resetForTesting(BuildInfo build) {
    AppSettings& settings = instance();
    QObject::disconnect(&settings, &AppSettings::changed, nullptr, nullptr);
    settings.build_ = std::move(build);
    settings.loading_ = {};
    ++settings.generation_;
    settings.state_ = State{};
}

QVariant AppSettings::buildUiModeValue() const {
    if (!state_.buildUiMode) return {};
    return QVariant::fromValue(*state_.buildUiMode);
}

Task<void> AppSettings::load() {
    if (state_.loaded) return Task<void>::ready();
    // A second call during the load waits for the same one.
    if (!loading_.isValid() || loading_.isReady()) loading_ = runLoad();
    return loading_;
}

Task<void> AppSettings::runLoad() {
    QPointer<AppSettings> self(this);
    const quint64 generation = generation_;
    const auto current = [&] { return self && generation_ == generation; };
    auto store = co_await PreferencesStore::instance();
    if (!current()) co_return;
    const auto text = [&](const QString& key) {
        return readOrDefault([&] { return store->getString(key); }, kLoadContext);
    };

    for (const ChoiceField& field : choiceFields()) {
        const auto value = text(QString::fromLatin1(field.key));
        state_.*field.member = normalizedChoice(value.value_or(QString()), field.allowed).value_or(field.fallback);
    }
    for (const FlagField& field : flagFields()) {
        const QString key = QString::fromLatin1(field.key);
        state_.*field.member = readOrDefault([&] { return store->getBool(key); }, kLoadContext).value_or(field.fallback);
    }

    if (!state_.showHomeSectionHome && !state_.showHomeSectionChina && !state_.showHomeUserFeedTab && !state_.showHomeSectionNews &&
        !state_.showHomeSectionAnnouncements && !state_.showHomeSectionPreview) {
        state_.showHomeSectionHome = true;
        co_await persistNow(QStringLiteral("show_home_section_home"), true, kLoadContext);
        if (!current()) co_return;
    }

    co_await applyUiMode(store);
    if (!current()) co_return;

    for (auto [member, key] : {std::pair{&State::fontScale, "app_font_scale"},
                               std::pair{&State::interfaceScale, "app_interface_scale"}}) {
        const QString name = QString::fromLatin1(key);
        const auto value = readOrDefault([&] { return store->getDouble(name); }, kLoadContext);
        state_.*member = value ? clampedScale(*value).value_or(1.0) : 1.0;
    }
    for (const ChoiceField& field : layoutFields()) {
        const auto value = text(QString::fromLatin1(field.key));
        state_.*field.member = normalizedChoice(value.value_or(QString()), field.allowed).value_or(field.fallback);
    }
    state_.homeExtraCategoryTabs = withoutHiddenTab(parseExtraCategoryTabs(text(kExtraTabsKey).value_or(QString())));

    state_.loaded = true;
    emit changed();
}

// The build's mode wins on every start; without one, a mode pinned by an
// earlier install, else the user's preference.
Task<void> AppSettings::applyUiMode(std::shared_ptr<PreferencesStore> store) {
    // Only the writes follow the awaits; they touch nothing of this object.
    const auto text = [&](const QString& key) {
        return readOrDefault([&] { return store->getString(key); }, kLoadContext);
    };
    const std::optional<QString> preferred = text(kPreferredUiModeKey);
    const std::optional<QString> install = text(kInstallBuildUiModeKey);
    const std::optional<AppUiMode> build = uiModeFromBuildCode(build_.uiModeCode);

    if (build) {
        state_.uiMode = *build;
        state_.buildUiMode = *build;
        const QString name = appUiModeName(*build);
        QString number;
        try {
            if (build_.buildNumber) number = build_.buildNumber().trimmed();
        } catch (...) {
            number.clear();
        }
        const QString signature = number.isEmpty() ? name : name + QLatin1Char('@') + number;
        if (preferred != name) co_await persistNow(kPreferredUiModeKey, name, kLoadContext);
        if (install != name) co_await persistNow(kInstallBuildUiModeKey, name, kLoadContext);
        if (text(kBuildSignatureKey) != signature) co_await persistNow(kBuildSignatureKey, signature, kLoadContext);
        co_return;
    }

    std::optional<AppUiMode> pinned = pinnedUiMode(install.value_or(QString()));
    if (!pinned) pinned = pinnedUiMode(preferred.value_or(QString()));
    state_.buildUiMode = pinned;
    state_.uiMode = pinned ? *pinned : parseUiModePreference(preferred.value_or(QString()));
    const QString name = appUiModeName(state_.uiMode);
    if (preferred != name) co_await persistNow(kPreferredUiModeKey, name, kLoadContext);
    if (pinned && install != appUiModeName(*pinned)) {
        co_await persistNow(kInstallBuildUiModeKey, appUiModeName(*pinned), kLoadContext);
    }
}

void AppSettings::setChoice(QString State::*member, const QString& value) {
    for (const auto* fields : {&choiceFields(), &layoutFields()}) {
        for (const ChoiceField& field : *fields) {
            if (field.member != member) continue;
            const auto normalized = normalizedChoice(value, field.allowed);
            if (!normalized || *normalized == state_.*member) return;
            state_.*member = *normalized;
            emit changed();
            persist(QString::fromLatin1(field.key), *normalized, QStringLiteral("AppSettings.set"));
            return;
        }
    }
}

void AppSettings::setFlag(bool State::*member, bool value) {
    for (const FlagField& field : flagFields()) {
        if (field.member != member) continue;
        if (state_.*member == value) return;
        state_.*member = value;
        emit changed();
        persist(QString::fromLatin1(field.key), value, QStringLiteral("AppSettings.set"));
        return;
    }
}

void AppSettings::setScale(double State::*member, const char* key, double value) {
    const auto clamped = clampedScale(value);
    if (!clamped || std::abs(*clamped - state_.*member) < 0.001) return;
    state_.*member = *clamped;
    emit changed();
    persist(QString::fromLatin1(key), *clamped, QStringLiteral("AppSettings.set"));
}

void AppSettings::setUiMode(AppUiMode mode) {
    if (mode == state_.uiMode) return;
    state_.uiMode = mode;
    emit changed();
    persist(kPreferredUiModeKey, appUiModeName(mode), QStringLiteral("AppSettings.setUiMode"));
}

void AppSettings::setHomeExtraCategoryTabs(const QList<int>& ids) {
    const QList<int> normalized = withoutHiddenTab(parseExtraCategoryTabs(joinIds(ids)));
    if (normalized == state_.homeExtraCategoryTabs) return;
    state_.homeExtraCategoryTabs = normalized;
    emit changed();
    persist(kExtraTabsKey, joinIds(normalized), QStringLiteral("AppSettings.setHomeExtraCategoryTabs"));
}

}  // namespace quorvinel
