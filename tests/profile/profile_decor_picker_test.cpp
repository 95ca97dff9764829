#include "core/async/async.h"
#include "core/decorations/profile_decor_catalog.h"
#include "core/json.h"
#include "profile/settings/profile_decor_picker_state.h"
#include "support/run_task.h"

#include <gtest/gtest.h>

namespace quorvinel {
namespace {

using test::runTask;

void settle() {
    for (int i = 0; i < 8; ++i) runTask(async::yieldToLoop());
}

QStringList keysOf(const QList<DecorAssetItem>& items) {
    QStringList keys;
    for (const DecorAssetItem& item : items) keys << item.key;
    return keys;
}

QStringList tileKeys(const ProfileDecorPickerState& state) {
    QStringList keys;
    for (const QVariant& tile : state.tiles()) keys << tile.toMap().value("key").toString();
    return keys;
}

UserAccount accountWithGrants(const char* grantsJson) {
    UserAccount account;
    account.id = 1;
    account.name = "demo";
    account.activeDecorGrants = readDecorGrants(parseJson(QByteArray(grantsJson)));
    return account;
}

class ProfileDecorPickerTest : public ::testing::Test {
protected:
    void SetUp() override { ProfileDecorCatalog::resetForTesting(); }
    void TearDown() override { ProfileDecorCatalog::resetForTesting(); }

    // A picker whose grants load waits for `release` (or answers at once).
    std::unique_ptr<ProfileDecorPickerState> makePicker(UserAccount account, ProfileDecorGrantKeys grants = {},
                                                        QString kind = QStringLiteral("frame")) {
        auto picker = std::make_unique<ProfileDecorPickerState>(std::move(account), std::move(kind));
        picker->setGrantsLoader([this, grants](qint64 userId) -> Task<ProfileDecorGrantKeys> {
            requestedFor = userId;
            co_await gate.task();
            co_return grants;
        });
        return picker;
    }

    Completer<void> gate;
    qint64 requestedFor = 0;
};

TEST_F(ProfileDecorPickerTest, ProfileDecorPickerStartOpensOnFrameClampsTabsAndDropsLateGrants) {
    for (const auto& [kind, index] : {std::pair{"frame", 1}, {"header", 0}, {"background", 3}, {"sticker", 1}}) {
        auto picker = makePicker(UserAccount{}, {}, QString::fromLatin1(kind));
        picker->start();
        EXPECT_EQ(picker->selectedIndex(), index) << kind;
        picker->markClosed();
        gate.complete();
        gate = Completer<void>();
        settle();
    }

    auto picker = makePicker(accountWithGrants("{}"), {{"profile_frame", {"frame_9"}}});
    picker->start();
    EXPECT_TRUE(picker->loadingGrants()) << "the load starts at once, not awaited";
    EXPECT_EQ(requestedFor, 1);
    requestedFor = 0;
    launch([&picker]() -> Task<void> { co_await picker->loadActiveGrants(); });
    settle();
    EXPECT_EQ(requestedFor, 0) << "no second load while one runs";
    picker->onTabChanged(0);
    EXPECT_EQ(picker->selectedIndex(), 0);
    picker->onTabChanged(9);
    EXPECT_EQ(picker->selectedIndex(), 3) << "clamped before it is compared";
    picker->onTabChanged(-4);
    EXPECT_EQ(picker->selectedIndex(), 0);

    // Closed while the grants load: the reply changes nothing.
    picker->markClosed();
    gate.complete();
    settle();
    EXPECT_TRUE(picker->exclusiveKeys(ProfileDecorHubKind::Frame).isEmpty());
    EXPECT_TRUE(picker->loadingGrants());
}

TEST_F(ProfileDecorPickerTest, ProfileDecorPickerVariantsExclusiveKeysSynthesisMergeAndSort) {
    ProfileDecorCatalog::apply(parseJson(QByteArray(R"({
        "frames": [{"key":"frame_10","path":"assets/profile_frames/frame_10.webp"},
                   {"key":"frame_2","path":"assets/profile_frames/frame_2.webp","title":"Обычная"},
                   {"key":"frame_gold","path":"assets/profile_frames/frame_gold.webp","sort":-1}],
        "daily_wheel": {"frames": [{"key":"frame_2","path":"assets/daily_wheel/frame_sakura.webp","title":"Сакура"}]}
    })")));
    UserAccount account = accountWithGrants(
        R"({"profile_frame":[{"key":" frame_2 ","expires_at":0},{"key":"none"},{"key":"  "}]})");
    account.profileFrameKey = QStringLiteral(" frame_10 ");

    // Loaded keys first, then the account's, trimmed, without "none" and blanks.
    EXPECT_EQ(profileDecorExclusiveKeys(ProfileDecorHubKind::Frame, {" frame_x ", "frame_2"}, account),
              (QStringList{"frame_x", "frame_2"}));

    const QList<DecorAssetItem> exclusive =
        profileDecorExclusiveVariants(ProfileDecorHubKind::Frame, {"frame_x", "frame_2"});
    ASSERT_EQ(keysOf(exclusive), (QStringList{"frame_2", "frame_x"}));
    EXPECT_EQ(exclusive[0].title, "Сакура") << "the catalogue's exclusive entry";
    EXPECT_TRUE(exclusive[0].path.endsWith("frame_sakura.webp"));
    EXPECT_EQ(exclusive[1].title, "Эксклюзивная рамка") << "made up for a key the catalogue lacks";
    EXPECT_EQ(exclusive[1].kind, "frame");
    EXPECT_FALSE(exclusive[1].path.isEmpty());

    // Merged in place by key; the current one first, then sort order, then
    // the keys' natural order.
    const QList<DecorAssetItem> listed = profileDecorListedVariants(
        profileDecorCatalogVariants(ProfileDecorHubKind::Frame), exclusive, false,
        profileDecorCurrentKey(account, ProfileDecorHubKind::Frame));
    EXPECT_EQ(keysOf(listed), (QStringList{"frame_10", "frame_gold", "frame_2", "frame_x"}));
    EXPECT_EQ(listed[2].title, exclusive[0].title) << "the exclusive entry replaced the regular one";
    EXPECT_EQ(keysOf(profileDecorListedVariants({}, exclusive, true, std::nullopt)),
              (QStringList{"frame_2", "frame_x"}));

    // Chips: an end time shows "До …"; none, or only the server's load, "Эксклюзив".
    const UserAccount timed = accountWithGrants(R"({"profile_frame":[{"key":"frame_2","expires_at":1709640000}]})");
    EXPECT_TRUE(profileDecorExclusiveChip(ProfileDecorHubKind::Frame, "frame_2", timed).startsWith("До "));
    EXPECT_EQ(profileDecorExclusiveChip(ProfileDecorHubKind::Frame, "frame_2", account), "Эксклюзив");
    EXPECT_EQ(profileDecorExclusiveChip(ProfileDecorHubKind::Frame, "frame_x", timed), "Эксклюзив");

    // Without a catalogue: built-in headers and frames, nothing else.
    ProfileDecorCatalog::resetForTesting();
    EXPECT_EQ(profileDecorCatalogVariants(ProfileDecorHubKind::Header).size(), 6);
    EXPECT_EQ(profileDecorCatalogVariants(ProfileDecorHubKind::Header)[0].path, "assets/profile_headers/header_1.webp");
    EXPECT_EQ(profileDecorCatalogVariants(ProfileDecorHubKind::Frame).size(), 6);
    EXPECT_TRUE(profileDecorCatalogVariants(ProfileDecorHubKind::Avatar).isEmpty());
    EXPECT_TRUE(profileDecorCatalogVariants(ProfileDecorHubKind::Background).isEmpty());
}

TEST_F(ProfileDecorPickerTest, ProfileDecorPickerVariantsFilterAndRemoveFollowTheGrants) {
    UserAccount account = accountWithGrants("{}");
    account.profileFrameKey = QStringLiteral("none");
    auto picker = makePicker(account, {{"profile_avatar", {"avatar_neko"}}, {"wheel_sticker", {"s1"}}});
    picker->start();
    EXPECT_EQ(picker->filterOptions().size(), 1) << "no exclusive option before the grants";
    EXPECT_FALSE(picker->removeEnabled()) << "a current key \"none\" marks nothing";
    EXPECT_EQ(picker->gridKey(), "decor-grid-frame-all-0");

    gate.complete();
    settle();
    EXPECT_FALSE(picker->loadingGrants());
    ASSERT_EQ(picker->filterOptions().size(), 2) << "offered on every tab";
    picker->chooseFilter(true);
    EXPECT_EQ(picker->listLength(), 0);
    EXPECT_EQ(picker->emptyText(), "Активных эксклюзивов для этого раздела пока нет.");
    EXPECT_EQ(picker->gridKey(), "decor-grid-frame-exclusive-2");
    picker->onTabChanged(2);
    EXPECT_EQ(tileKeys(*picker), QStringList{"avatar_neko"});
    const QVariantMap tile = picker->tiles()[0].toMap();
    EXPECT_EQ(tile["objectName"], "decor-tile-avatar-exclusive-avatar_neko");
    EXPECT_EQ(tile["chip"], "Эксклюзив");
    EXPECT_EQ(tile["tooltip"], "Эксклюзивное фото");

    bool finished = false;
    QObject::connect(picker.get(), &ProfileDecorPickerState::finished, [&finished] { finished = true; });
    picker->removeCurrent();
    EXPECT_FALSE(finished) << "no current avatar decoration to remove";
    picker->choose("avatar_neko");
    ASSERT_TRUE(finished);
    EXPECT_EQ(picker->selection()->kind, "avatar");
    EXPECT_EQ(picker->selection()->key, "avatar_neko");
    EXPECT_FALSE(picker->selection()->remove);
}

TEST_F(ProfileDecorPickerTest, ProfileDecorPickerGridGrowsBySixAndResets) {
    Json frames = Json::array();
    for (int i = 1; i <= 10; ++i)
        frames.push_back(Json{{"key", "frame_" + std::to_string(i)},
                              {"path", "assets/profile_frames/frame_" + std::to_string(i) + ".webp"}});
    ProfileDecorCatalog::apply(Json{{"frames", frames}});
    auto picker = makePicker(accountWithGrants(R"({"profile_header":["header_7"]})"));
    picker->start();
    EXPECT_EQ(picker->shownCount(), 6);

    // A long grid scrolled far from its end keeps 6; near the end shows 10.
    picker->reportScroll(1, true, true, 1000, 0);
    EXPECT_EQ(picker->shownCount(), 6);
    picker->reportScroll(1, true, true, 1000, 821);
    EXPECT_EQ(picker->shownCount(), 10);
    EXPECT_EQ(tileKeys(*picker).last(), "frame_10");

    // The grants' arrival resets every tab to 6.
    gate.complete();
    settle();
    EXPECT_EQ(picker->shownCount(), 6);
    EXPECT_EQ(picker->gridGeneration(), 1);

    // A grid that does not fill the sheet grows once per frame from its last tile.
    picker->reportScroll(1, false, false, 0, 0);
    picker->tileBuilt(5);
    picker->tileBuilt(5);
    EXPECT_EQ(picker->shownCount(), 6) << "after the frame, not at once";
    settle();
    EXPECT_EQ(picker->shownCount(), 10);

    // A reset between the build and the frame drops the pending growth.
    picker->chooseFilter(false);
    picker->tileBuilt(5);
    picker->chooseFilter(false);
    settle();
    EXPECT_EQ(picker->shownCount(), 6);

    for (const auto& [width, columns] : {std::pair{329.0, 2}, {330.0, 3}, {900.0, 3}}) {
        EXPECT_EQ(profileDecorGridColumns(width), columns) << width;
    }
    EXPECT_DOUBLE_EQ(profileDecorTileAspect(ProfileDecorHubKind::Header, 720), 1.58);
    EXPECT_DOUBLE_EQ(profileDecorTileAspect(ProfileDecorHubKind::Background, 900), 1.58);
    EXPECT_DOUBLE_EQ(profileDecorTileAspect(ProfileDecorHubKind::Header, 719), 1.0);
    EXPECT_DOUBLE_EQ(profileDecorTileAspect(ProfileDecorHubKind::Frame, 900), 1.0);
    EXPECT_DOUBLE_EQ(profileDecorFrameAvatarSize(100), 71);
    EXPECT_DOUBLE_EQ(profileDecorFrameAvatarSize(200), 126);
    EXPECT_DOUBLE_EQ(profileDecorAvatarTileSize(400), 162);
    EXPECT_DOUBLE_EQ(profileDecorAvatarTileSize(std::numeric_limits<double>::quiet_NaN()), 80);
}

}  // namespace
}  // namespace quorvinel
