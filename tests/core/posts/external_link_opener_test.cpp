#include "core/external_url_launcher.h"
#include "core/posts/external_link_opener.h"
#include "core/prefs/fake_preferences_platform.h"
#include "core/prefs/preferences_store.h"
#include "core/service_reset.h"
#include "support/run_task.h"
#include "support/qt_printers.h"

#include <gtest/gtest.h>

#include <QQuickItem>

namespace quorvinel {
namespace {

using test::runTask;

// A fake dialog (answers as scripted, or holds until released), a fake in-app
// page and desktop launcher, and the preferences in memory.
class ExternalLinkOpenerTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetServicesForTesting();
        PreferencesStore::resetInstanceForTesting([this] { return platform; });
        setExternalLinkWarningPromptForTesting([this](QQuickItem*, QString link) -> Task<ExternalLinkWarningChoice> {
            asked << link;
            if (held) return held->task();
            return Task<ExternalLinkWarningChoice>::fromValue(answer);
        });
        setInAppWebPageOpener([this](QQuickItem*, const QUrl& url) { inApp << url.toString(); });
        setExternalUrlLauncherForTesting([this](const QUrl& url) {
            desktop << url.toString();
            return true;
        });
    }
    void TearDown() override {
        setExternalLinkWarningPromptForTesting({});
        setInAppWebPageOpener({});
        setExternalUrlLauncherForTesting({});
        PreferencesStore::resetInstanceForTesting();
    }
    bool skipStored() {
        return runTask(PreferencesStore::instance())->getBool(kSkipLinkWarningKey).value_or(false);
    }

    std::shared_ptr<test::FakePreferencesPlatform> platform = std::make_shared<test::FakePreferencesPlatform>();
    ExternalLinkWarningChoice answer;
    std::optional<Completer<ExternalLinkWarningChoice>> held;
    QStringList asked, inApp, desktop;
    QQuickItem screen;
};

TEST_F(ExternalLinkOpenerTest, TheSkipIsStoredOnlyOnOpenWithTheBoxTicked) {
    const QString link = QStringLiteral("https://example.org/a?b=1");
    answer = {false, true};  // ticked, then "Отмена"
    runTask(openExternalLink(&screen, link));
    EXPECT_TRUE(inApp.isEmpty());
    EXPECT_FALSE(skipStored());

    answer = {true, false};  // "Открыть" unticked
    runTask(openExternalLink(&screen, link));
    EXPECT_EQ(inApp, QStringList({link}));
    EXPECT_FALSE(skipStored());
    EXPECT_EQ(asked.size(), 2);

    answer = {true, true};
    runTask(openExternalLink(&screen, link));
    EXPECT_TRUE(skipStored());
    EXPECT_EQ(inApp.size(), 2);

    // From now on, no dialog.
    runTask(openExternalLink(&screen, QStringLiteral("http://example.org")));
    EXPECT_EQ(asked.size(), 3);
    EXPECT_EQ(inApp.last(), "http://example.org");
    EXPECT_TRUE(desktop.isEmpty());
}

TEST_F(ExternalLinkOpenerTest, SchemesDecideWhereALinkGoes) {
    answer = {true, false};
    struct Row {
        const char* link;
        ExternalLinkRoute route;
    };
    const Row rows[] = {
        {"https://example.org", ExternalLinkRoute::InAppPage},
        {"HTTP://Example.org/x", ExternalLinkRoute::InAppPage},
        {"mailto:kira@example.org", ExternalLinkRoute::Desktop},
        {"tel:+79990001122", ExternalLinkRoute::Desktop},
        {"javascript:alert(1)", ExternalLinkRoute::Refused},
        {"file:///etc/passwd", ExternalLinkRoute::Refused},
        {"data:text/html,<b>x</b>", ExternalLinkRoute::Refused},
        {"https://", ExternalLinkRoute::Refused},
        {"mailto:", ExternalLinkRoute::Refused},
        {"ftp://example.org", ExternalLinkRoute::Refused},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.link);
        EXPECT_EQ(externalLinkRoute(row.link), row.route);
        inApp.clear();
        desktop.clear();
        asked.clear();
        runTask(openExternalLink(&screen, row.link));
        EXPECT_EQ(inApp.size(), row.route == ExternalLinkRoute::InAppPage ? 1 : 0);
        EXPECT_EQ(desktop.size(), row.route == ExternalLinkRoute::Desktop ? 1 : 0);
        EXPECT_EQ(asked.size(), row.route == ExternalLinkRoute::Refused ? 0 : 1) << "refused links ask nothing";
    }
    // Until the web page area registers, a web link goes to the desktop.
    setInAppWebPageOpener({});
    desktop.clear();
    runTask(openExternalLink(&screen, QStringLiteral("https://example.org")));
    EXPECT_EQ(desktop, QStringList({"https://example.org"}));
}

TEST_F(ExternalLinkOpenerTest, AScreenThatClosesOpensNothing) {
    held.emplace();
    auto* closing = new QQuickItem;
    Task<void> opening = openExternalLink(closing, QStringLiteral("https://example.org"));
    ASSERT_TRUE(test::spinUntil([&] { return !asked.isEmpty(); }));
    delete closing;
    held->complete({true, true});
    runTask(opening);
    EXPECT_TRUE(inApp.isEmpty());
    EXPECT_TRUE(skipStored()) << "the choice was made; only the page stays shut";

    // With the skip stored, a screen already gone opens nothing.
    QPointer<QQuickItem> gone;
    runTask(openExternalLink(gone, QStringLiteral("https://example.org")));
    EXPECT_TRUE(inApp.isEmpty());
}

}  // namespace
}  // namespace quorvinel
