// Which variant and which cards an ad break shows: the rotations in the
// preferences store (across a restart too), the card counts per layout, and
// the ad break's own steps up to the page it opens.

#include "core/ads/remote_ad_rotation.h"
#include "core/ads/remote_ad_service.h"
#include "core/prefs/fake_preferences_platform.h"
#include "core/prefs/preferences_store.h"
#include "core/service_reset.h"
#include "core/session/in_memory_secure_store.h"
#include "core/session/user_session.h"
#include "core/ui/form_factor_context.h"
#include "core/users/user_account.h"
#include "support/fresh_services.h"
#include "support/run_task.h"
#include "support/temp_app_data.h"

#include <gtest/gtest.h>

#include <QObject>

namespace quorvinel {
namespace {

using test::runTask;

RemoteAdConfig configOf(const char* json) {
    return RemoteAdConfig::fromJson(Json::parse(json), std::nullopt);
}

const char kThree[] = R"({"enabled":true,"ads":[{"id":"a","url":"https://a.test"},{"id":"b","url":"https://b.test"},
                         {"id":"c","url":"https://c.test"}]})";

class AdRotationTest : public ::testing::Test {
protected:
    void SetUp() override {
        keyring = std::make_shared<InMemorySecureStore>();
        test::resetServicesWithKeyring(keyring);
    }
    void TearDown() override { resetServicesForTesting(); }
    std::shared_ptr<PreferencesStore> store() { return runTask(PreferencesStore::instance()); }
    QString pick(const RemoteAdConfig& config, const QString& placement = "desktop") {
        const auto variant = runTask(pickRemoteAdVariant(config, placement, store(), false));
        return variant ? variant->id : QString();
    }

    test::TempAppData appData;
    std::shared_ptr<InMemorySecureStore> keyring;
};

TEST_F(AdRotationTest, SequentialRotationGoesRoundAndSurvivesARestart) {
    const RemoteAdConfig config = configOf(kThree);
    EXPECT_EQ(pick(config), "a");
    EXPECT_EQ(pick(config), "b");
    runTask(PreferencesStore::flushInstance());
    // A new process: the store is read again from its file.
    PreferencesStore::resetInstanceForTesting();
    EXPECT_EQ(pick(config), "c");
    EXPECT_EQ(pick(config), "a") << "wraps";
    EXPECT_EQ(store()->getString("remote_ad_rotation_last_v4_desktop"), "a");
    EXPECT_EQ(store()->getInt("remote_ad_rotation_cursor_v4_desktop"), 1);
    EXPECT_EQ(pick(config, "tv"), "a") << "each placement rotates on its own";

    // A negative or overlarge cursor is taken modulo the count.
    runTask(store()->setInt("remote_ad_rotation_cursor_v4_desktop", -4));
    EXPECT_EQ(pick(config), "c");
    EXPECT_EQ(store()->getInt("remote_ad_rotation_cursor_v4_desktop"), 0);
}

TEST_F(AdRotationTest, RandomRotationNeverRepeatsAndOneVariantTouchesNothing) {
    remoteAdRandom().seed(7);
    RemoteAdConfig two = configOf(R"({"enabled":true,"rotation":"RANDOM","ads":[{"id":"x","url":"https://x.test"},
                                     {"id":"y","url":"https://y.test"}]})");
    ASSERT_TRUE(two.randomRotation);
    QString last = pick(two);
    for (int i = 0; i < 30; ++i) {
        const QString next = pick(two);
        EXPECT_NE(next, last);
        last = next;
    }
    const RemoteAdConfig one = configOf(R"({"enabled":true,"ads":[{"id":"only","url":"https://x.test"},{"id":"off","enabled":false,"url":"https://y.test"}]})");
    runTask(store()->remove("remote_ad_rotation_last_v4_tv"));
    EXPECT_EQ(pick(one, "tv"), "only");
    EXPECT_FALSE(store()->getString("remote_ad_rotation_last_v4_tv")) << "a lone variant is not remembered";
    EXPECT_EQ(pick(configOf(R"({"enabled":false,"ads":[{"url":"https://x.test"}]})")), QString());
}

TEST_F(AdRotationTest, ItemsArePickedAfterTheirCursorUnlessAllFit) {
    const RemoteAdVariant variant = RemoteAdVariant::fromJson(
        Json::parse(R"({"id":"v","type":"teaser","items":[{"title":"1"},{"title":"2"},{"title":"3"},{"title":"4"},{"title":"5"}]})"),
        8, std::nullopt, 0);
    const auto titles = [&](int count) {
        QStringList out;
        for (const RemoteAdItem& item : runTask(pickRemoteAdItems(variant, count, "mobile", store(), false))) out << item.title;
        return out.join(',');
    };
    EXPECT_EQ(titles(2), "1,2");
    EXPECT_EQ(titles(2), "3,4");
    EXPECT_EQ(titles(2), "5,1");
    EXPECT_EQ(store()->getInt("remote_ad_item_cursor_v4_mobile_v"), 1);
    EXPECT_EQ(titles(9), "1,2,3,4,5") << "all of them, in order";
    EXPECT_EQ(titles(0), "2") << "at least one";
    EXPECT_EQ(store()->getInt("remote_ad_item_cursor_v4_mobile_v"), 2);

    RemoteAdVariant random = variant;
    random.randomItemRotation = true;
    const auto picked = runTask(pickRemoteAdItems(random, 3, "mobile", store(), false));
    EXPECT_EQ(picked.size(), 3);
    EXPECT_EQ(store()->getInt("remote_ad_item_cursor_v4_mobile_v"), 2) << "random picks keep the cursor";
}

TEST(AdItemCountTest, CardsPerLayoutAndType) {
    const auto variantOf = [](RemoteAdVariantType type, int portrait, int landscape, int wide) {
        RemoteAdVariant v;
        v.type = type;
        v.portraitMaxItems = portrait;
        v.landscapeMaxItems = landscape;
        v.wideMaxItems = wide;
        return v;
    };
    const FormFactorContext desktop(QSizeF(800, 900), 1, TargetPlatform::Linux, AppUiMode::Desktop);
    const FormFactorContext tabletWide(QSizeF(1200, 800), 1, TargetPlatform::Linux, AppUiMode::Tablet);
    const FormFactorContext tabletMedium(QSizeF(1000, 700), 1, TargetPlatform::Linux, AppUiMode::Tablet);
    const FormFactorContext phoneLandscape(QSizeF(1200, 600), 1, TargetPlatform::Linux, AppUiMode::Mobile);
    const FormFactorContext phonePortrait(QSizeF(400, 800), 1, TargetPlatform::Linux, AppUiMode::Mobile);
    using T = RemoteAdVariantType;
    struct Case { const FormFactorContext* context; T type; int portrait, landscape, wide; int expected; const char* name; };
    const Case cases[] = {
        {&desktop, T::NativeTeaser, 1, 2, 1, 4, "native wide: 4 whatever the wide maximum"},
        {&tabletWide, T::NativeTeaser, 1, 2, 6, 4, "not phone and 1100 wide is wide"},
        {&tabletMedium, T::NativeTeaser, 1, 1, 3, 2, "native medium: at least 2"},
        {&phoneLandscape, T::NativeTeaser, 1, 6, 3, 4, "a phone is never wide; medium at most 4"},
        {&phonePortrait, T::NativeTeaser, 1, 2, 3, 3, "native narrow: 3 when the maximum is below 2"},
        {&phonePortrait, T::NativeTeaser, 5, 2, 3, 3, "native narrow: at most 3"},
        {&phonePortrait, T::NativeTeaser, 2, 2, 3, 2, "native narrow: the maximum from 2"},
        {&desktop, T::GameTeaser, 1, 2, 6, 4, "game wide: at most 4"},
        {&tabletMedium, T::GameTeaser, 1, 3, 6, 3, "game medium: landscape"},
        {&phonePortrait, T::GameTeaser, 6, 6, 6, 1, "game narrow: 1"},
        {&desktop, T::Webview, 1, 2, 5, 5, "web wide"},
        {&tabletMedium, T::TvNative, 1, 2, 5, 2, "tv native medium"},
        {&phonePortrait, T::Webview, 4, 2, 5, 4, "web narrow"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RemoteAdService::_itemCountFor(*c.context, variantOf(c.type, c.portrait, c.landscape, c.wide)), c.expected)
            << c.name;
    }
}

// The ad break with a page factory standing in for the pages.
class AdBreakTest : public AdRotationTest {
protected:
    void SetUp() override {
        AdRotationTest::SetUp();
        RemoteAdService::setPageFactory([this](QObject*, AdPageRequest request) -> Task<std::optional<bool>> {
            pages << request;
            if (closeOwnerOnShow) owner.reset();
            return Task<std::optional<bool>>::fromValue(pageResult);
        });
    }
    void TearDown() override {
        RemoteAdService::setPageFactory({});
        AdRotationTest::TearDown();
    }
    void serve(const char* json, RemoteAdPlacement placement = RemoteAdPlacement::Desktop) {
        // As the service reads it: untyped TV variants are TV native.
        const auto defaultType = placement == RemoteAdPlacement::Tv ? std::optional(RemoteAdVariantType::TvNative) : std::nullopt;
        RemoteAdService::instance().setCachedConfigForTesting(placement, RemoteAdConfig::fromJson(Json::parse(json), defaultType));
    }
    AdBreakContext context(AppUiMode mode = AppUiMode::Desktop, QSizeF size = QSizeF(1280, 720)) {
        AdBreakContext c = AdBreakContext::of(owner.get());
        c.formFactor = [mode, size] { return FormFactorContext(size, 1, TargetPlatform::Linux, mode); };
        c.mounted = [this] { return mounted; };
        return c;
    }
    bool run(AdBreakContext c) {
        int calls = 0;
        const bool shown = runTask(RemoteAdService::instance().showAdBreak(c, [&calls]() -> Task<void> {
            ++calls;
            co_return;
        }));
        beforeShowCalls = calls;
        return shown;
    }

    std::unique_ptr<QObject> owner = std::make_unique<QObject>();
    bool mounted = true;
    bool closeOwnerOnShow = false;
    std::optional<bool> pageResult = true;
    QList<AdPageRequest> pages;
    int beforeShowCalls = 0;
};

TEST_F(AdBreakTest, WhoSeesAds) {
    EXPECT_TRUE(RemoteAdService::adsApplyToUser()) << "a guest";
    UserAccount account;
    account.id = 5;
    account.name = "admin";
    account.userHash = "h";
    account.groupId = 1;
    ASSERT_TRUE(runTask(UserSession::instance().save(account)));
    EXPECT_FALSE(RemoteAdService::adsApplyToUser()) << "group 1";
    EXPECT_FALSE(run(context()));
    EXPECT_EQ(beforeShowCalls, 0);
    EXPECT_TRUE(pages.isEmpty());
    account.groupId = 4;
    ASSERT_TRUE(runTask(UserSession::instance().save(account)));
    EXPECT_TRUE(RemoteAdService::adsApplyToUser());
    account.groupId.reset();
    ASSERT_TRUE(runTask(UserSession::instance().save(account)));
    EXPECT_TRUE(RemoteAdService::adsApplyToUser()) << "a missing group counts as 0";
}


TEST_F(AdBreakTest, APageForEachVariantTypeAndBeforeShowRightBeforeIt) {
    struct Case { const char* json; AppUiMode mode; RemoteAdPlacement placement; std::optional<AdPageKind> page; const char* name; };
    const Case cases[] = {
        {R"({"enabled":true,"ads":[{"type":"teaser","items":[{"title":"a"},{"title":"b"}]}]})", AppUiMode::Desktop,
         RemoteAdPlacement::Desktop, AdPageKind::NativePromo, "native teaser"},
        {R"({"enabled":true,"ads":[{"type":"game","items":[{"title":"a"}]}]})", AppUiMode::Mobile,
         RemoteAdPlacement::Mobile, AdPageKind::GameTeaser, "game teaser on a phone"},
        {R"({"enabled":true,"ads":[{"type":"teaser","url":"https://x.test","items":[{"title":"a","guestOnly":false}]}]})",
         AppUiMode::Desktop, RemoteAdPlacement::Desktop, AdPageKind::NativePromo, "items win over the url"},
        {R"({"enabled":true,"ads":[{"type":"web","html":"<p>x</p>","items":[{"title":"a"}]}]})",
         AppUiMode::Desktop, RemoteAdPlacement::Desktop, AdPageKind::WebInterstitial, "a web page"},
        {R"({"enabled":true,"ads":[{"type":"game","html":"<p>x</p>","items":[{"title":"a","requiresAuth":true}]}]})",
         AppUiMode::Desktop, RemoteAdPlacement::Desktop, std::nullopt, "a game without a visible card is not shown"},
        {R"({"enabled":true,"ads":[{"items":[{"title":"a"}]}]})", AppUiMode::Tv, RemoteAdPlacement::Tv, std::nullopt,
         "tv native without url and html shows nothing"},
        {R"({"enabled":true,"ads":[]})", AppUiMode::Desktop, RemoteAdPlacement::Desktop, std::nullopt, "no variant"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pages.clear();
        serve(c.json, c.placement);
        const bool shown = run(context(c.mode));
        EXPECT_EQ(shown, c.page.has_value());
        EXPECT_EQ(beforeShowCalls, c.page ? 1 : 0);
        ASSERT_EQ(pages.size(), c.page ? 1 : 0);
        if (c.page) {
            EXPECT_EQ(pages[0].kind, *c.page);
            EXPECT_EQ(pages[0].tv, c.mode == AppUiMode::Tv);
        }
    }
}

TEST_F(AdBreakTest, ThePagesResultAndAContextThatGoes) {
    serve(R"({"enabled":true,"ads":[{"id":"a","url":"https://a.test"},{"id":"b","url":"https://b.test"}]})");
    pageResult = std::nullopt;
    EXPECT_FALSE(run(context())) << "closed without a value";
    EXPECT_EQ(pages.size(), 1);

    // Gone by the time the variant is picked: nothing opens, the rotation moved on.
    const QString before = store()->getString("remote_ad_rotation_last_v4_desktop").value_or("");
    AdBreakContext c = context();
    int asked = 0;
    c.mounted = [&asked] { return ++asked < 2; };
    EXPECT_FALSE(run(c));
    EXPECT_EQ(pages.size(), 1);
    EXPECT_EQ(beforeShowCalls, 0);
    EXPECT_NE(store()->getString("remote_ad_rotation_last_v4_desktop").value_or(""), before);

    owner.reset();
    EXPECT_FALSE(run(AdBreakContext::of(nullptr))) << "no context";
    EXPECT_EQ(pages.size(), 1);
}

TEST_F(AdBreakTest, PreferenceFailuresReachTheCaller) {
    auto platform = std::make_shared<test::FakePreferencesPlatform>();
    auto failing = runTask(PreferencesStore::create(platform));
    RemoteAdService::instance().setPreferencesSourceForTesting(
        [failing] { return Task<std::shared_ptr<PreferencesStore>>::fromValue(failing); });
    serve(R"({"enabled":true,"ads":[{"id":"a","url":"https://a.test"},{"id":"b","url":"https://b.test"}]})");
    platform->replies = {test::FakePreferencesPlatform::Reply::fail, test::FakePreferencesPlatform::Reply::fail};
    Task<bool> adBreak = RemoteAdService::instance().showAdBreak(context());
    ASSERT_TRUE(test::spinUntil([&] { return adBreak.isReady(); }));
    EXPECT_TRUE(adBreak.hasError());
    EXPECT_TRUE(pages.isEmpty());
    try {
        adBreak.result();
    } catch (...) {
    }
}

}  // namespace
}  // namespace quorvinel
