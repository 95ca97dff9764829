#include "core/downloads/episode_download_queue.h"
#include "core/service_reset.h"
#include "core/settings/app_settings.h"
#include "shell/downloads/downloads_indicator_state.h"
#include "support/fake_clock.h"
#include "support/mouse_clicks.h"
#include "support/qml_test_loader.h"
#include "support/run_task.h"
#include "support/view_shot.h"

#include <gtest/gtest.h>

#include <QMap>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>

namespace quorvinel {
namespace {

using test::findItem;
using test::spinUntil;

AnimeDetails numbered(qint64 id, const QString& name, int count) {
    AnimeDetails::Fields f;
    f.id = id;
    f.title = name;
    for (int i = 1; i <= count; ++i) f.episodes.append(AnimeEpisodeLink{QStringLiteral("%1 серия").arg(i), "https://v"});
    return AnimeDetails(std::move(f));
}

TEST(DownloadsIndicatorTexts, BadgeAndPercent) {
    const struct {
        int count;
        const char* text;
    } badges[] = {{0, "0"}, {1, "1"}, {9, "9"}, {10, "9+"}, {42, "9+"}};
    for (const auto& b : badges) EXPECT_EQ(downloads::downloadsBadgeText(b.count), b.text) << b.count;
    const struct {
        double progress;
        const char* text;
    } percents[] = {{0, "0%"}, {0.005, "1%"}, {0.333, "33%"}, {1.0, "100%"}, {7, "100%"}, {std::nan(""), "0%"}};
    for (const auto& p : percents) EXPECT_EQ(downloads::downloadsPercentText(p.progress), p.text) << p.progress;
}

class DownloadsIndicatorViewTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { test::useSoftwareRendering(); }
    void SetUp() override {
        resetServicesForTesting();
        AppSettings::instance().setUiMode(ui::AppUiMode::Desktop);
        EpisodeDownloadQueue::resetForTesting();
        EpisodeDownloadQueue::instance().setJobRunnerForTesting(
            [this](AnimeDetails title, DownloadCancelTokenPtr, int index, EpisodeDownloadQueue::ProgressCallback progress,
                   QString) {
                const QString key = downloadQueueKey(title.id(), index);
                jobs.insert(key, Completer<DownloadedEpisodeEntry>());
                progressOf.insert(key, progress);
                return jobs[key].task();
            });
        loader.engine().addImportPath(QStringLiteral("qrc:/"));
        window.resize(900, 640);
        window.setColor(QColor("#0E1621"));
        window.show();
        QQmlComponent component(&loader.engine(),
                                QUrl(QStringLiteral("qrc:/Quorvinel/Shell/Downloads/DownloadsIndicator.qml")));
        indicator.reset(qobject_cast<QQuickItem*>(component.create()));
        ASSERT_TRUE(indicator) << component.errorString().toStdString();
        indicator->setParentItem(window.contentItem());
        indicator->setX(820);
        indicator->setY(8);
    }
    void TearDown() override {
        indicator.reset();
        EpisodeDownloadQueue::resetForTesting();
        EXPECT_TRUE(loader.warnings().isEmpty()) << loader.warnings().join('\n').toStdString();
    }
    QQuickItem* item(const char* name) { return findItem(window.contentItem(), QString::fromLatin1(name)); }
    void finish(const QString& key) {
        DownloadedEpisodeEntry entry;
        jobs[key].complete(entry);
    }

    test::FakeClock clock;
    test::QmlTestLoader loader;
    QQuickWindow window;
    std::unique_ptr<QQuickItem> indicator;
    QMap<QString, Completer<DownloadedEpisodeEntry>> jobs;
    QMap<QString, EpisodeDownloadQueue::ProgressCallback> progressOf;
};

TEST_F(DownloadsIndicatorViewTest, ShowsWhileActiveCountsWaitingJobsAndHidesOnTv) {
    EXPECT_FALSE(indicator->isVisible());
    EXPECT_EQ(indicator->width(), 0);
    EXPECT_EQ(item("downloads-indicator-button"), nullptr);

    EpisodeDownloadQueue& queue = EpisodeDownloadQueue::instance();
    const AnimeDetails title = numbered(1001, QStringLiteral("Title"), 10);
    for (int i = 0; i < 9; ++i) queue.enqueue(title, i, {});
    ASSERT_TRUE(item("downloads-indicator-button"));
    EXPECT_TRUE(indicator->isVisible());
    EXPECT_EQ(item("downloads-badge-text")->property("text").toString(), "9");
    queue.enqueue(title, 9, {});  // the tenth waits for a slot and still counts
    EXPECT_EQ(item("downloads-badge-text")->property("text").toString(), "9+");

    AppSettings::instance().setUiMode(ui::AppUiMode::Tv);
    EXPECT_FALSE(indicator->isVisible());
    AppSettings::instance().setUiMode(ui::AppUiMode::Desktop);
    EXPECT_TRUE(indicator->isVisible());
}

TEST_F(DownloadsIndicatorViewTest, TheOverlayListsTitlesAndClosesOnceTheQueueEmpties) {
    EpisodeDownloadQueue& queue = EpisodeDownloadQueue::instance();
    const AnimeDetails first = numbered(1001, QStringLiteral("Магическая битва"), 6);
    const AnimeDetails second = numbered(1002, QStringLiteral("Клинок, рассекающий демонов"), 3);
    for (int i = 0; i < 3; ++i) queue.enqueue(first, i, {});
    queue.enqueue(second, 1, {});
    progressOf["1001_0"](0.5);
    progressOf["1002_1"](0.25);

    ASSERT_TRUE(item("downloads-indicator-button"));
    test::click(window, item("downloads-indicator-button"));
    ASSERT_TRUE(spinUntil([&] { return item("downloads-overlay-card") && item("download-title-group-1002"); }));
    QQuickItem* card = item("downloads-overlay-card");
    EXPECT_LE(card->width(), 420);
    EXPECT_EQ(item("downloads-overlay-percent")->property("text").toString(),
              downloads::downloadsPercentText(queue.overallProgress()));
    EXPECT_TRUE(item("downloads-overlay-summary")->property("text").toString().endsWith(" \u2022 +1"));
    EXPECT_TRUE(item("download-title-group-1001"));
    test::spinFor(std::chrono::milliseconds(250));
    test::saveViewShot(window, QStringLiteral("downloads-overlay"));

    for (const QString& key : {"1001_0", "1001_1", "1001_2", "1002_1"}) finish(key);
    ASSERT_TRUE(spinUntil([&] { return item("downloads-overlay-card") == nullptr; })) << "closes itself";
    EXPECT_FALSE(indicator->isVisible());
}

TEST_F(DownloadsIndicatorViewTest, AHostsDelegateGetsTheIndicatorInPlaceOfTheButton) {
    QQmlComponent host(&loader.engine());
    host.setData("import QtQuick\nItem { objectName: 'host-look'; property var host; implicitWidth: 64; implicitHeight: 30 }",
                 QUrl(QStringLiteral("qrc:/test/HostLook.qml")));
    indicator->setProperty("hostDelegate", QVariant::fromValue(&host));
    EpisodeDownloadQueue::instance().enqueue(numbered(1001, QStringLiteral("Title"), 1), 0, {});
    ASSERT_TRUE(spinUntil([&] { return item("host-look") != nullptr; }));
    EXPECT_EQ(item("host-look")->property("host").value<QObject*>(), indicator.get());
    EXPECT_EQ(indicator->width(), 64);
    EXPECT_EQ(item("downloads-indicator-button"), nullptr);
}

}  // namespace
}  // namespace quorvinel
