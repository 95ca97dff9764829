#pragma once

// The app's own enumerations, in one place so every area uses the same
// values in the same declaration order (stored indexes and comparisons rely
// on it). C++ values start upper-case because QML reads only such values;
// the names the app writes (logs, stored names) are the lower-case ones of
// AppEnumInfo, read through enumValueName / enumTextForm.
//
// Enumerations whose names start with "_" belong to one screen or service;
// here they drop the underscore and stay in the enums namespace, while their
// text forms keep it. Positions that exist only to keep the indexes of the
// used values are named ReservedN.

#include "core/settings/app_ui_mode.h"

#include <QLatin1StringView>
#include <QObject>
#include <QString>

#include <array>
#include <optional>
#include <string_view>
#include <type_traits>

namespace quorvinel {
namespace enums {
Q_NAMESPACE

enum class AppFormFactor { Phone, Tablet, Desktop, Tv };
Q_ENUM_NS(AppFormFactor)
enum class AnimeHomeSectionKind { Home, China, News, Announcements, Preview, Category, UserFeed };
Q_ENUM_NS(AnimeHomeSectionKind)
enum class AnimeLayoutMode { Grid2, Grid3, Grid4, Grid6, List, Description };
Q_ENUM_NS(AnimeLayoutMode)
enum class TvAnimeHomeSection { Home, Reserved1, Reserved2, Reserved3, China };
Q_ENUM_NS(TvAnimeHomeSection)
enum class TvHomeCarouselKind { Series, Movies, Ova, Announcements };
Q_ENUM_NS(TvHomeCarouselKind)
enum class AnimeHydrationMode { Skip, Background, Blocking };
Q_ENUM_NS(AnimeHydrationMode)
enum class MessageDialogSort { Standard, NewestFirst, OldestFirst, UnreadOnly, ReadOnly, RecentOnly };
Q_ENUM_NS(MessageDialogSort)
enum class MessagesAppBarAction { CreateGroup, AddUser, Favorites, BlockedUsers, Settings };
Q_ENUM_NS(MessagesAppBarAction)
enum class FriendReadFilter { All, Unread, Read };
Q_ENUM_NS(FriendReadFilter)
enum class FriendSortOrder { Newest, Oldest };
Q_ENUM_NS(FriendSortOrder)
enum class EpisodesHeaderAction { DownloadAll, DownloadLast, Report, Sort, PlayerSettings };
Q_ENUM_NS(EpisodesHeaderAction)
enum class WindowsHlsCommandRunResult { Completed, Busy };
Q_ENUM_NS(WindowsHlsCommandRunResult)
enum class DailyWheelReactionTone { Celebration, Encouragement };
Q_ENUM_NS(DailyWheelReactionTone)
enum class SpeechTailSide { None, Left, Right };
Q_ENUM_NS(SpeechTailSide)
enum class HeroineAuraPass { Back, Front };
Q_ENUM_NS(HeroineAuraPass)
enum class WatchRoomsScope { Post, Mine, Public };
Q_ENUM_NS(WatchRoomsScope)
enum class EpisodeSemanticKind {
    RegularSingle, RegularRange, RegularDecimal, RegularSubEpisode, Film, Ova, Ona, Special, OtherSpecial, Trailer,
    Unknown
};
Q_ENUM_NS(EpisodeSemanticKind)
enum class DeviceSyncProgressKind { Recent, Kodik };
Q_ENUM_NS(DeviceSyncProgressKind)
enum class DeviceSyncActivity { Idle, Loading, Syncing, Offline, Locked, Error };
Q_ENUM_NS(DeviceSyncActivity)
enum class ProfileFavoritesActiveTab { Anime, Characters };
Q_ENUM_NS(ProfileFavoritesActiveTab)
enum class WatchRoomPlayerType { Internal, Voice };
Q_ENUM_NS(WatchRoomPlayerType)
enum class WatchRoomVisibility { Public, Private };
Q_ENUM_NS(WatchRoomVisibility)
enum class DailyWheelRootTarget { Home, Schedule, MyList, Profile, Messages };
Q_ENUM_NS(DailyWheelRootTarget)
enum class FriendFeedFilter { All, Newest, Oldest, Polls, Quizzes };
Q_ENUM_NS(FriendFeedFilter)
enum class FriendUsersScreenMode { Friends, Mutual, Suggestions };
Q_ENUM_NS(FriendUsersScreenMode)
enum class ForwardTargetType { Pm, Group };
Q_ENUM_NS(ForwardTargetType)
enum class KodikVideoScaleMode { Normal, Zoom, Stretch };
Q_ENUM_NS(KodikVideoScaleMode)
enum class MyListSortMode { Newest, Oldest, TitleAsc, TitleDesc, MyRatingDesc };
Q_ENUM_NS(MyListSortMode)
enum class NativePromoScreenMode { Teaser };
Q_ENUM_NS(NativePromoScreenMode)
enum class DeleteChoice { Me, All };
Q_ENUM_NS(DeleteChoice)
enum class RankTab { Month };
Q_ENUM_NS(RankTab)
enum class PublicProfileDesktopTab { Activity, Profile, Friends };
Q_ENUM_NS(PublicProfileDesktopTab)
enum class RemoteAdPlacement { Mobile, Desktop, Tv };
Q_ENUM_NS(RemoteAdPlacement)
enum class AppReachabilityStatus { Unknown, Online, Offline };
Q_ENUM_NS(AppReachabilityStatus)
enum class DesktopSidebarRefreshTarget { RecentWatching, DailyWheel, All };
Q_ENUM_NS(DesktopSidebarRefreshTarget)
enum class MessageQuickSwitchMode { Pm, Group };
Q_ENUM_NS(MessageQuickSwitchMode)
enum class RemoteAdVariantType { Webview, NativeTeaser, Reserved2, GameTeaser, TvNative };
Q_ENUM_NS(RemoteAdVariantType)
enum class RemoteAdWebLinkOpenMode { Webview, ExternalBrowser, PartialCustomTabs };
Q_ENUM_NS(RemoteAdWebLinkOpenMode)
enum class ChatUrlAction { Copy, Share, OpenInBrowser };
Q_ENUM_NS(ChatUrlAction)
enum class KodikPlayerToolsPlacement { Hidden, FloatingOverlay, BottomBar };
Q_ENUM_NS(KodikPlayerToolsPlacement)
enum class MessageFormatAction {
    Bold, Italic, Underline, Strike, Quote, Monospace, Spoiler, Link, BulletList, NumberedList, IndentIncrease,
    IndentDecrease
};
Q_ENUM_NS(MessageFormatAction)
enum class PmAttachmentKind { Image, Pdf, AnimeRecommendation, Unknown };
Q_ENUM_NS(PmAttachmentKind)
enum class AnimeGalleryKind { Character, Screenshot };
Q_ENUM_NS(AnimeGalleryKind)
enum class AuthGateKind { Profile, MyList, Feed };
Q_ENUM_NS(AuthGateKind)
enum class AuthMode { Login, Register, Reset };
Q_ENUM_NS(AuthMode)
enum class FriendRequestNoticeAction { Accept, Reject };
Q_ENUM_NS(FriendRequestNoticeAction)
enum class ProfileDecorHubKind { Header, Frame, Avatar, Background };
Q_ENUM_NS(ProfileDecorHubKind)
enum class SupportBoardCardMode { Announcement, Info };
Q_ENUM_NS(SupportBoardCardMode)
enum class UserRankBadgeVariant { Profile, Comment };
Q_ENUM_NS(UserRankBadgeVariant)

// Name and value names of an enumeration, in declaration order.
template <class E>
struct AppEnumInfo;

#define QUORVINEL_APP_ENUM_INFO(Enum, Name, ...)                                         \
    template <>                                                                          \
    struct AppEnumInfo<Enum> {                                                           \
        static constexpr std::string_view name = Name;                                   \
        static constexpr auto values = std::to_array<std::string_view>({__VA_ARGS__}); \
    };

QUORVINEL_APP_ENUM_INFO(AppFormFactor, "AppFormFactor", "phone", "tablet", "desktop", "tv")
QUORVINEL_APP_ENUM_INFO(ui::AppUiMode, "AppUiMode", "auto", "mobile", "tablet", "desktop", "tv")
QUORVINEL_APP_ENUM_INFO(AnimeHomeSectionKind, "_AnimeHomeSectionKind", "home", "china", "news", "announcements", "preview", "category", "userFeed")
QUORVINEL_APP_ENUM_INFO(AnimeLayoutMode, "_AnimeLayoutMode", "grid2", "grid3", "grid4", "grid6", "list", "description")
QUORVINEL_APP_ENUM_INFO(TvAnimeHomeSection, "_TvAnimeHomeSection", "home", "reserved1", "reserved2", "reserved3", "china")
QUORVINEL_APP_ENUM_INFO(TvHomeCarouselKind, "_TvHomeCarouselKind", "series", "movies", "ova", "announcements")
QUORVINEL_APP_ENUM_INFO(AnimeHydrationMode, "AnimeHydrationMode", "skip", "background", "blocking")
QUORVINEL_APP_ENUM_INFO(MessageDialogSort, "MessageDialogSort", "standard", "newestFirst", "oldestFirst", "unreadOnly", "readOnly", "recentOnly")
QUORVINEL_APP_ENUM_INFO(MessagesAppBarAction, "_MessagesAppBarAction", "createGroup", "addUser", "favorites", "blockedUsers", "settings")
QUORVINEL_APP_ENUM_INFO(FriendReadFilter, "_FriendReadFilter", "all", "unread", "read")
QUORVINEL_APP_ENUM_INFO(FriendSortOrder, "_FriendSortOrder", "newest", "oldest")
QUORVINEL_APP_ENUM_INFO(EpisodesHeaderAction, "_EpisodesHeaderAction", "downloadAll", "downloadLast", "report", "sort", "playerSettings")
QUORVINEL_APP_ENUM_INFO(WindowsHlsCommandRunResult, "WindowsHlsCommandRunResult", "completed", "busy")
QUORVINEL_APP_ENUM_INFO(DailyWheelReactionTone, "DailyWheelReactionTone", "celebration", "encouragement")
QUORVINEL_APP_ENUM_INFO(SpeechTailSide, "_SpeechTailSide", "none", "left", "right")
QUORVINEL_APP_ENUM_INFO(HeroineAuraPass, "_HeroineAuraPass", "back", "front")
QUORVINEL_APP_ENUM_INFO(WatchRoomsScope, "_WatchRoomsScope", "post", "mine", "public")
QUORVINEL_APP_ENUM_INFO(EpisodeSemanticKind, "_EpisodeSemanticKind", "regularSingle", "regularRange", "regularDecimal", "regularSubEpisode", "film", "ova", "ona", "special", "otherSpecial", "trailer", "unknown")
QUORVINEL_APP_ENUM_INFO(DeviceSyncProgressKind, "DeviceSyncProgressKind", "recent", "kodik")
QUORVINEL_APP_ENUM_INFO(DeviceSyncActivity, "DeviceSyncActivity", "idle", "loading", "syncing", "offline", "locked", "error")
QUORVINEL_APP_ENUM_INFO(ProfileFavoritesActiveTab, "ProfileFavoritesActiveTab", "anime", "characters")
QUORVINEL_APP_ENUM_INFO(WatchRoomPlayerType, "WatchRoomPlayerType", "internal", "voice")
QUORVINEL_APP_ENUM_INFO(WatchRoomVisibility, "WatchRoomVisibility", "public", "private")
QUORVINEL_APP_ENUM_INFO(DailyWheelRootTarget, "DailyWheelRootTarget", "home", "schedule", "myList", "profile", "messages")
QUORVINEL_APP_ENUM_INFO(FriendFeedFilter, "FriendFeedFilter", "all", "newest", "oldest", "polls", "quizzes")
QUORVINEL_APP_ENUM_INFO(FriendUsersScreenMode, "FriendUsersScreenMode", "friends", "mutual", "suggestions")
QUORVINEL_APP_ENUM_INFO(ForwardTargetType, "ForwardTargetType", "pm", "group")
QUORVINEL_APP_ENUM_INFO(KodikVideoScaleMode, "_KodikVideoScaleMode", "normal", "zoom", "stretch")
QUORVINEL_APP_ENUM_INFO(MyListSortMode, "MyListSortMode", "newest", "oldest", "titleAsc", "titleDesc", "myRatingDesc")
QUORVINEL_APP_ENUM_INFO(NativePromoScreenMode, "NativePromoScreenMode", "teaser")
QUORVINEL_APP_ENUM_INFO(DeleteChoice, "_DeleteChoice", "me", "all")
QUORVINEL_APP_ENUM_INFO(RankTab, "RankTab", "month")
QUORVINEL_APP_ENUM_INFO(PublicProfileDesktopTab, "_PublicProfileDesktopTab", "activity", "profile", "friends")
QUORVINEL_APP_ENUM_INFO(RemoteAdPlacement, "_RemoteAdPlacement", "mobile", "desktop", "tv")
QUORVINEL_APP_ENUM_INFO(AppReachabilityStatus, "AppReachabilityStatus", "unknown", "online", "offline")
QUORVINEL_APP_ENUM_INFO(DesktopSidebarRefreshTarget, "DesktopSidebarRefreshTarget", "recentWatching", "dailyWheel", "all")
QUORVINEL_APP_ENUM_INFO(MessageQuickSwitchMode, "MessageQuickSwitchMode", "pm", "group")
QUORVINEL_APP_ENUM_INFO(RemoteAdVariantType, "RemoteAdVariantType", "webview", "nativeTeaser", "reserved2", "gameTeaser", "tvNative")
QUORVINEL_APP_ENUM_INFO(RemoteAdWebLinkOpenMode, "RemoteAdWebLinkOpenMode", "webview", "externalBrowser", "partialCustomTabs")
QUORVINEL_APP_ENUM_INFO(ChatUrlAction, "_ChatUrlAction", "copy", "share", "openInBrowser")
QUORVINEL_APP_ENUM_INFO(KodikPlayerToolsPlacement, "KodikPlayerToolsPlacement", "hidden", "floatingOverlay", "bottomBar")
QUORVINEL_APP_ENUM_INFO(MessageFormatAction, "MessageFormatAction", "bold", "italic", "underline", "strike", "quote", "monospace", "spoiler", "link", "bulletList", "numberedList", "indentIncrease", "indentDecrease")
QUORVINEL_APP_ENUM_INFO(PmAttachmentKind, "PmAttachmentKind", "image", "pdf", "animeRecommendation", "unknown")
QUORVINEL_APP_ENUM_INFO(AnimeGalleryKind, "_AnimeGalleryKind", "character", "screenshot")
QUORVINEL_APP_ENUM_INFO(AuthGateKind, "AuthGateKind", "profile", "myList", "feed")
QUORVINEL_APP_ENUM_INFO(AuthMode, "_AuthMode", "login", "register", "reset")
QUORVINEL_APP_ENUM_INFO(FriendRequestNoticeAction, "FriendRequestNoticeAction", "accept", "reject")
QUORVINEL_APP_ENUM_INFO(ProfileDecorHubKind, "ProfileDecorHubKind", "header", "frame", "avatar", "background")
QUORVINEL_APP_ENUM_INFO(SupportBoardCardMode, "_SupportBoardCardMode", "announcement", "info")
QUORVINEL_APP_ENUM_INFO(UserRankBadgeVariant, "UserRankBadgeVariant", "profile", "comment")

#undef QUORVINEL_APP_ENUM_INFO

template <class E>
concept AppEnum = std::is_enum_v<E> && requires { AppEnumInfo<E>::values; };

// Declaration index: 0 for the first value.
template <AppEnum E>
constexpr int enumIndex(E value) {
    return static_cast<int>(value);
}

template <AppEnum E>
constexpr int enumValueCount() {
    return int(AppEnumInfo<E>::values.size());
}

// The value's name alone ("tablet"): the form that is stored.
template <AppEnum E>
QString enumValueName(E value) {
    const std::string_view name = AppEnumInfo<E>::values.at(size_t(enumIndex(value)));
    return QLatin1StringView(name.data(), qsizetype(name.size())).toString();
}

// "AppUiMode.tablet": the form of logs and debugging output.
template <AppEnum E>
QString enumTextForm(E value) {
    const std::string_view name = AppEnumInfo<E>::name;
    return QLatin1StringView(name.data(), qsizetype(name.size())) + u'.' + enumValueName(value);
}

// The value of a stored name, matched exactly; none for an unknown name
// (each owner decides its fallback).
template <AppEnum E>
std::optional<E> enumFromValueName(QStringView name) {
    const auto& values = AppEnumInfo<E>::values;
    for (size_t i = 0; i < values.size(); ++i) {
        if (name == QLatin1StringView(values[i].data(), qsizetype(values[i].size()))) return static_cast<E>(i);
    }
    return std::nullopt;
}

template <AppEnum E>
std::optional<E> enumFromIndex(int index) {
    if (index < 0 || index >= enumValueCount<E>()) return std::nullopt;
    return static_cast<E>(index);
}

// Each placement's key text is its name.
inline QString remoteAdPlacementKey(RemoteAdPlacement placement) { return enumValueName(placement); }

}  // namespace enums

// The enumerations other areas share, by their plain names.
using enums::AppEnumInfo;
using enums::AppFormFactor;
using enums::AnimeHydrationMode;
using enums::MessageDialogSort;
using enums::WindowsHlsCommandRunResult;
using enums::DailyWheelReactionTone;
using enums::DeviceSyncProgressKind;
using enums::DeviceSyncActivity;
using enums::ProfileFavoritesActiveTab;
using enums::WatchRoomPlayerType;
using enums::WatchRoomVisibility;
using enums::DailyWheelRootTarget;
using enums::FriendFeedFilter;
using enums::FriendUsersScreenMode;
using enums::ForwardTargetType;
using enums::MyListSortMode;
using enums::NativePromoScreenMode;
using enums::RankTab;
using enums::AppReachabilityStatus;
using enums::DesktopSidebarRefreshTarget;
using enums::MessageQuickSwitchMode;
using enums::RemoteAdVariantType;
using enums::RemoteAdWebLinkOpenMode;
using enums::KodikPlayerToolsPlacement;
using enums::MessageFormatAction;
using enums::PmAttachmentKind;
using enums::AuthGateKind;
using enums::FriendRequestNoticeAction;
using enums::ProfileDecorHubKind;
using enums::UserRankBadgeVariant;
using enums::enumIndex;
using enums::enumValueCount;
using enums::enumValueName;
using enums::enumTextForm;
using enums::enumFromValueName;
using enums::enumFromIndex;

}  // namespace quorvinel
