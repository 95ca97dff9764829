// The analytics wrapper on a recording backend.

#include "core/boot/app_analytics.h"
#include "core/errors.h"
#include "core/service_reset.h"
#include "support/run_task.h"

#include <gtest/gtest.h>

namespace quorvinel {
namespace {

using test::runTask;

class RecordingAnalyticsBackend : public AnalyticsBackend {
public:
    QString name() const override { return QStringLiteral("recording"); }
    Task<void> initialize() override {
        ++initializations;
        if (gate) co_await gate->task();
        if (failInit) throw StateException(QStringLiteral("no analytics"));
    }
    Task<void> logEvent(QString name, QVariantMap parameters) override {
        if (name.startsWith(u"firebase_")) throw StateException(QStringLiteral("reserved name"));
        events.append(name + u' ' + QString::number(parameters.size()));
        co_return;
    }
    Task<void> logScreenView(QString screenClass, QString screenName) override {
        events.append(QStringLiteral("screen_view ") + screenClass + u'/' + screenName);
        co_return;
    }

    std::optional<Completer<void>> gate;
    bool failInit = false;
    int initializations = 0;
    QStringList events;
};

class AppAnalyticsTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetServicesForTesting();
        AppAnalytics::setBackendForTesting(backend);
    }
    void TearDown() override { resetServicesForTesting(); }

    std::shared_ptr<RecordingAnalyticsBackend> backend = std::make_shared<RecordingAnalyticsBackend>();
};

TEST_F(AppAnalyticsTest, TwoEventsBeforeTheFirstInitialisationShareIt) {
    backend->gate.emplace();
    Task<void> first = AppAnalytics::logEvent(QStringLiteral("app_bootstrap_complete"));
    Task<void> second = AppAnalytics::logEvent(QStringLiteral("schedule_refresh"),
                                                QVariantMap{{"force", 1}, {"reason", "open"}});
    EXPECT_EQ(backend->initializations, 1);
    EXPECT_TRUE(backend->events.isEmpty());
    const Completer<void> open = *backend->gate;
    backend->gate.reset();
    open.complete();
    runTask(first);
    runTask(second);
    EXPECT_EQ(backend->events, (QStringList{"app_bootstrap_complete 0", "schedule_refresh 2"}));
    EXPECT_TRUE(AppAnalytics::isInitialized());
    runTask(AppAnalytics::logScreenView(QStringLiteral("schedule_screen"), QStringLiteral("schedule_screen")));
    EXPECT_EQ(backend->events.last(), "screen_view schedule_screen/schedule_screen");
    EXPECT_EQ(backend->initializations, 1);
}

TEST_F(AppAnalyticsTest, AFailedInitialisationLogsNothingAndIsTriedAgain) {
    backend->failInit = true;
    runTask(AppAnalytics::logEvent(QStringLiteral("network_state_changed")));
    runTask(AppAnalytics::logScreenView(QStringLiteral("schedule_screen"), QStringLiteral("schedule_screen")));
    EXPECT_TRUE(backend->events.isEmpty());
    EXPECT_FALSE(AppAnalytics::isInitialized());
    EXPECT_EQ(backend->initializations, 2) << "every call tries again";
    backend->failInit = false;
    runTask(AppAnalytics::logEvent(QStringLiteral("network_state_changed"), QVariantMap{{"online", 1}}));
    EXPECT_EQ(backend->events, QStringList{"network_state_changed 1"});
}

TEST_F(AppAnalyticsTest, ARejectedEventIsDroppedSilently) {
    runTask(AppAnalytics::logEvent(QStringLiteral("firebase_campaign")));
    runTask(AppAnalytics::logEvent(QStringLiteral("schedule_refresh")));
    EXPECT_EQ(backend->events, QStringList{"schedule_refresh 0"});
}

TEST_F(AppAnalyticsTest, ThisPlatformsBackendIsDisabledAndThePushEntryOnlyInitialises) {
    AppAnalytics::resetForTesting();
    runTask(PushFcm::firebaseBackgroundHandler({{"data", "x"}}));
    EXPECT_TRUE(AppAnalytics::isInitialized());
    EXPECT_EQ(DisabledAnalyticsBackend().name(), "disabled");
    runTask(AppAnalytics::logEvent(QStringLiteral("app_bootstrap_complete")));  // goes nowhere, never fails
}

}  // namespace
}  // namespace quorvinel
