#include "core/enums/app_enums.h"

#include <gtest/gtest.h>

#include <QMetaEnum>

#include <tuple>

namespace quorvinel {
namespace {

using namespace enums;

using AllEnums = std::tuple<
    AppFormFactor, ui::AppUiMode, AnimeHomeSectionKind, AnimeLayoutMode, TvAnimeHomeSection, TvHomeCarouselKind,
    AnimeHydrationMode, MessageDialogSort, MessagesAppBarAction, FriendReadFilter, FriendSortOrder, EpisodesHeaderAction,
    WindowsHlsCommandRunResult, DailyWheelReactionTone, SpeechTailSide, HeroineAuraPass, WatchRoomsScope,
    EpisodeSemanticKind, DeviceSyncProgressKind, DeviceSyncActivity, ProfileFavoritesActiveTab, WatchRoomPlayerType,
    WatchRoomVisibility, DailyWheelRootTarget, FriendFeedFilter, FriendUsersScreenMode, ForwardTargetType,
    KodikVideoScaleMode, MyListSortMode, NativePromoScreenMode, DeleteChoice, RankTab, PublicProfileDesktopTab,
    RemoteAdPlacement, AppReachabilityStatus, DesktopSidebarRefreshTarget, MessageQuickSwitchMode, RemoteAdVariantType,
    RemoteAdWebLinkOpenMode, ChatUrlAction, KodikPlayerToolsPlacement, MessageFormatAction, PmAttachmentKind,
    AnimeGalleryKind, AuthGateKind, AuthMode, FriendRequestNoticeAction, ProfileDecorHubKind, SupportBoardCardMode,
    UserRankBadgeVariant>;

// The C++ enumerators and the written names must never drift apart: same
// count, same order (the C++ name is the written name with a capital).
template <class E>
void expectNamesMatchDeclaration() {
    const QMetaEnum meta = QMetaEnum::fromType<E>();
    const QString type = QString::fromLatin1(AppEnumInfo<E>::name.data(), qsizetype(AppEnumInfo<E>::name.size()));
    ASSERT_EQ(meta.keyCount(), enumValueCount<E>()) << type.toStdString();
    for (int i = 0; i < meta.keyCount(); ++i) {
        const E value = static_cast<E>(i);
        QString key = QString::fromLatin1(meta.key(i));
        key[0] = key[0].toLower();
        EXPECT_EQ(meta.value(i), i) << type.toStdString();
        EXPECT_EQ(enumValueName(value), key) << type.toStdString();
        EXPECT_EQ(enumTextForm(value), type + u'.' + key);
        EXPECT_EQ(enumFromValueName<E>(key), value) << key.toStdString();
        EXPECT_EQ(enumFromIndex<E>(i), value);
    }
    EXPECT_EQ(enumFromIndex<E>(-1), std::nullopt);
    EXPECT_EQ(enumFromIndex<E>(enumValueCount<E>()), std::nullopt);
}

TEST(AppEnumsTest, NamesFollowTheDeclarationOfEveryEnumeration) {
    std::apply([](auto... values) { (expectNamesMatchDeclaration<decltype(values)>(), ...); }, AllEnums{});
    EXPECT_EQ(std::tuple_size_v<AllEnums>, 50);
}

TEST(AppEnumsTest, TextFormsAndFixedPositions) {
    EXPECT_EQ(enumTextForm(AppReachabilityStatus::Unknown), "AppReachabilityStatus.unknown");
    EXPECT_EQ(enumIndex(AppReachabilityStatus::Unknown), 0);
    EXPECT_EQ(enumTextForm(ui::AppUiMode::Tablet), "AppUiMode.tablet");
    EXPECT_EQ(enumValueName(ui::AppUiMode::Tablet), "tablet");
    EXPECT_EQ(enumTextForm(TvAnimeHomeSection::China), "_TvAnimeHomeSection.china");
    EXPECT_EQ(enumIndex(TvAnimeHomeSection::China), 4);
    EXPECT_EQ(enumIndex(RankTab::Month), 0);
    EXPECT_EQ(enumIndex(RemoteAdVariantType::GameTeaser), 3);
    EXPECT_EQ(enumIndex(RemoteAdVariantType::TvNative), 4);
    EXPECT_EQ(enumValueCount<AppFormFactor>(), 4);
    EXPECT_EQ(enumValueCount<EpisodeSemanticKind>(), 11);
    EXPECT_EQ(enumValueCount<MessageFormatAction>(), 12);
    EXPECT_EQ(enumValueName(MessageDialogSort::NewestFirst), "newestFirst");
    EXPECT_EQ(remoteAdPlacementKey(RemoteAdPlacement::Desktop), "desktop");
    EXPECT_EQ(enumFromValueName<AppFormFactor>(u"Desktop"), std::nullopt) << "stored names match exactly";
    EXPECT_EQ(enumFromValueName<AppFormFactor>(u""), std::nullopt);
}

}  // namespace
}  // namespace quorvinel
