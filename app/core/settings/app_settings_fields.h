#pragma once

// The options of AppSettings that follow one of four plain shapes, one row
// each, in the order of the settings table. A row gives the property, its
// getter and setter, its own NOTIFY signal, its default and its place in the
// load: adding such an option is adding its row.
//
//   CHOICE(name, Name, key, default, (allowed...))  text, trimmed and lower-cased,
//                                                   read in the first pass of the load
//   FLAG(name, Name, key, default)                  bool
//   SCALE(name, Name, key)                          real, 1.0, clamped to 0.5..3.0
//   LAYOUT(name, Name, key, default, (allowed...))  a CHOICE read after the scales
//
// The options with rules of their own (uiMode, buildUiMode,
// homeExtraCategoryTabs, loaded) are written out in AppSettings.
#define QUORVINEL_APP_SETTINGS(CHOICE, FLAG, SCALE, LAYOUT)                                                         \
    CHOICE(localeCode, LocaleCode, "app_locale_code", "ru", ("ru", "uk", "en"))                                     \
    FLAG(pmMuteExceptAdmin, PmMuteExceptAdmin, "pm_mute_except_admin", false)                                       \
    CHOICE(chatMessageOrder, ChatMessageOrder, "chat_message_order", "bottom", ("bottom", "top"))                   \
    CHOICE(defaultPlayerMode, DefaultPlayerMode, "default_player_mode", "internal", ("internal", "voice"))          \
    CHOICE(tvPlayerMode, TvPlayerMode, "tv_player_mode", "auto", ("auto", "internal", "native"))                    \
    FLAG(autoplayNextEpisode, AutoplayNextEpisode, "autoplay_next_episode", true)                                   \
    CHOICE(defaultQuality, DefaultQuality, "default_quality", "720", ("auto", "1080", "720", "480", "360"))         \
    CHOICE(tvDefaultQuality, TvDefaultQuality, "tv_default_quality", "auto", ("auto", "1080", "720", "480", "360")) \
    CHOICE(downloadQuality, DownloadQuality, "download_quality", "720", ("1080", "720", "480", "360"))              \
    FLAG(trafficSaverEnabled, TrafficSaverEnabled, "traffic_saver_enabled", false)                                  \
    FLAG(offlineContentCacheEnabled, OfflineContentCacheEnabled, "offline_content_cache_enabled", true)             \
    FLAG(showRecentlyViewedOnHome, ShowRecentlyViewedOnHome, "show_recently_viewed_on_home", true)                  \
    FLAG(showAnimeDescriptionBlock, ShowAnimeDescriptionBlock, "show_anime_description_block", true)                \
    FLAG(showAnimeCharactersBlock, ShowAnimeCharactersBlock, "show_anime_characters_block", true)                   \
    FLAG(showAnimeScreenshotsBlock, ShowAnimeScreenshotsBlock, "show_anime_screenshots_block", true)                \
    FLAG(showHomeSectionHome, ShowHomeSectionHome, "show_home_section_home", true)                                  \
    FLAG(showHomeSectionChina, ShowHomeSectionChina, "show_home_section_china", true)                               \
    FLAG(showHomeSectionNews, ShowHomeSectionNews, "show_home_section_news", true)                                  \
    FLAG(showHomeSectionAnnouncements, ShowHomeSectionAnnouncements, "show_home_section_announcements", true)       \
    FLAG(showHomeSectionPreview, ShowHomeSectionPreview, "show_home_section_preview_v1", true)                      \
    FLAG(mixChinaWithHome, MixChinaWithHome, "mix_china_with_home_v1", false)                                       \
    CHOICE(tvSidebarMode, TvSidebarMode, "tv_sidebar_mode", "icons", ("standard", "icons", "icons_only"))           \
    FLAG(pushQuietHoursEnabled, PushQuietHoursEnabled, "push_quiet_hours_enabled", false)                           \
    FLAG(forceLandscapeInternalPlayerFromEpisodeList, ForceLandscapeInternalPlayerFromEpisodeList,                  \
         "force_landscape_internal_player_from_episode_list", false)                                                \
    FLAG(forceLandscapeVoicePlayer, ForceLandscapeVoicePlayer, "force_landscape_voice_player", false)               \
    FLAG(forceLandscapeWatchRooms, ForceLandscapeWatchRooms, "force_landscape_watch_rooms", false)                  \
    FLAG(watchRoomsAnimationsDisabled, WatchRoomsAnimationsDisabled, "watch_rooms_animations_disabled_v1", false)   \
    FLAG(dailyWheelAnimationsEnabled, DailyWheelAnimationsEnabled, "daily_wheel_animations_enabled_v1", true)       \
    SCALE(fontScale, FontScale, "app_font_scale")                                                                   \
    SCALE(interfaceScale, InterfaceScale, "app_interface_scale")                                                    \
    LAYOUT(homeLayoutMode, HomeLayoutMode, "anime_home_layout_mode_v1", "grid2",                                    \
           ("grid2", "grid3", "grid4", "grid6", "list", "description"))                                             \
    LAYOUT(myListLayoutMode, MyListLayoutMode, "my_list_layout_mode_v1", "list", ("list", "grid2", "grid3"))        \
    FLAG(showHomeUserFeedTab, ShowHomeUserFeedTab, "show_home_user_feed_tab_v1", true)

// Expands a row's parenthesised list: QStringList QUORVINEL_SETTINGS_LIST ("a", "b").
#define QUORVINEL_SETTINGS_LIST(...) {__VA_ARGS__}
#define QUORVINEL_SETTINGS_SKIP(...)
