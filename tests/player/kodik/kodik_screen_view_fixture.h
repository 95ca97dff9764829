#pragma once

#include "kodik_test_support.h"

#include "core/boot/app_lifecycle.h"
#include "core/media/landscape_lock_registry.h"
#include "core/progress/progress_test_support.h"
#include "core/settings/app_settings.h"
#include "player/kodik/screen/kodik_player_screen_state.h"
#include "support/fake_kodik_web_host.h"
#include "support/qml_test_loader.h"
#include "support/run_task.h"
#include "support/view_shot.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <memory>

using namespace std::chrono_literals;
using quorvinel::AppLifecycle;
using quorvinel::KodikPlayerScreenArguments;
using quorvinel::KodikPlayerScreenState;
using quorvinel::KodikPlaylistScrollView;
using quorvinel::KodikWatchProgress;
using quorvinel::KodikWebHost;
using quorvinel::KodikWebViewPlatform;
using quorvinel::Task;
using quorvinel::test::FakeKodikWebHost;

// The voice-over player screen on fakes, with its views offscreen over
// the state: the fixture of the controls and the keys tests.
namespace kodik_screen_view {

class ControlsPlatform final : public KodikWebViewPlatform {
public:
    std::vector<QPointer<FakeKodikWebHost>> hosts;
    std::optional<QString> webViewVersion() override { return QStringLiteral("108.0"); }
    Task<void> ensureEnvironment() override { co_return; }
    KodikWebHost* createHost() override {
        auto* host = new FakeKodikWebHost;
        hosts.emplace_back(host);
        return host;
    }
    FakeKodikWebHost* last() const { return hosts.empty() ? nullptr : hosts.back().data(); }
};

class ControlsScreen : public KodikPlayerScreenState {
public:
    using KodikPlayerScreenState::KodikPlayerScreenState;
    using KodikPlayerScreenState::currentQualityLabel;
    using KodikPlayerScreenState::onPageMessage;
    void setMarks(qint64 position, qint64 duration) {
        positionSeconds_ = position;
        durationSeconds_ = duration;
    }
    void setWindowFullScreen(bool on) { windowFullScreen_ = on; }
    void setSwitching(bool on) { switching_ = on; }

protected:
    Task<void> saveProgressNow(bool) override { co_return; }
    void startTimePolling() override {}
    Task<QList<KodikWatchProgress>> loadTitleProgressEntries(qint64) override { co_return QList<KodikWatchProgress>(); }
    Task<bool> mayPlayInBackground() override { co_return false; }
};

// Records the rows the screen brings into view.
class RecordingScrollView final : public KodikPlaylistScrollView {
public:
    QStringList shown;
    bool ensureRowVisible(const QString& key, double, std::chrono::milliseconds) override {
        shown << key;
        return true;
    }
    bool attached() const override { return true; }
    double maxScrollExtent() const override { return 1000; }
    double viewportExtent() const override { return 400; }
    double offset() const override { return 0; }
    void jumpTo(double) override {}
    void animateTo(double, std::chrono::milliseconds, std::function<void()> done) override { done(); }
};

// Twelve single episodes in one season.
inline quorvinel::KodikTranslation controlsTwelveEpisodes() {
    quorvinel::KodikTranslation translation;
    translation.id = QStringLiteral("610");
    translation.title = QStringLiteral("Студия");
    translation.baseLink = QStringLiteral("https://kodik-player.invalid/serial/77/hash/720p");
    quorvinel::KodikSeason season;
    season.number = 1;
    for (qint64 n = 1; n <= 12; ++n) season.episodes << quorvinel::test::entry(n);
    translation.seasons = {season};
    return translation;
}

inline KodikPlayerScreenArguments controlsArgumentsAt(qint64 episode, QString playerUrl = {}) {
    KodikPlayerScreenArguments arguments;
    arguments.playerUrl = playerUrl.isEmpty() ? "https://kodik-player.invalid/serial/77/hash/720p?uid=abc" : playerUrl;
    arguments.animeId = 50;
    arguments.translation = controlsTwelveEpisodes();
    arguments.translationId = 610;
    arguments.episode = episode;
    arguments.season = 1;
    return arguments;
}

class KodikPlayerControlsTest : public quorvinel::test::ProgressStoreTest {
protected:
    void SetUp() override {
        ProgressStoreTest::SetUp();
        quorvinel::test::useTestKodikSettings();
        qputenv("QUORVINEL_KODIK_WRAPPER_LABEL", "kodik-wrapper");
        AppLifecycle::instance().resetForTesting();
        quorvinel::LandscapeLockRegistry::instance().resetForTesting();
    }
    void TearDown() override {
        view.reset();
        window.reset();
        screen.reset();
        clock.advance(5s);
        QCoreApplication::processEvents();
        quorvinel::AppSettings::instance().setUiMode(quorvinel::ui::AppUiMode::Auto);
        ProgressStoreTest::TearDown();
    }

    // The screen with its page loaded.
    ControlsScreen& ready(KodikPlayerScreenArguments arguments = controlsArgumentsAt(5), bool tv = false) {
        screen = std::make_unique<ControlsScreen>(std::move(arguments));
        screen->setPlatform(&platform);
        screen->mount(tv);
        clock.advance(0ms);
        if (FakeKodikWebHost* host = platform.last()) host->reportLoading(KodikWebHost::LoadState::Completed);
        clock.advance(0ms);
        return *screen;
    }

    // One of the screen's views over the state, in a window of `size`.
    QQuickItem* show(const char* file, QSize size, QVariantMap properties = {}) {
        quorvinel::test::useSoftwareRendering();
        loader.engine().addImportPath(QStringLiteral("qrc:/"));
        window = std::make_unique<QQuickWindow>();
        window->resize(size);
        window->show();
        window->requestActivate();
        properties.insert("screenState", QVariant::fromValue(static_cast<KodikPlayerScreenState*>(screen.get())));
        QQmlComponent component(&loader.engine(),
                                QUrl(QStringLiteral("qrc:/Quorvinel/Player/Kodik/") + QString::fromUtf8(file)));
        view.reset(qobject_cast<QQuickItem*>(component.createWithInitialProperties(properties)));
        EXPECT_TRUE(view) << component.errorString().toStdString();
        if (!view) return nullptr;
        view->setParentItem(window->contentItem());
        if (view->width() <= 0) view->setWidth(size.width());
        if (view->height() <= 0) view->setHeight(size.height());
        QCoreApplication::processEvents();
        return view.get();
    }
    QQuickItem* item(const QString& name) const { return quorvinel::test::findItem(view.get(), name); }
    QString focusedName() const {
        QQuickItem* focused = window ? window->activeFocusItem() : nullptr;
        return focused ? focused->objectName() : QString();
    }
    void expectNoWarnings() {
        EXPECT_TRUE(loader.warnings().isEmpty()) << loader.warnings().join("\n").toStdString();
    }

    ControlsPlatform platform;
    std::unique_ptr<ControlsScreen> screen;
    quorvinel::test::QmlTestLoader loader;
    std::unique_ptr<QQuickWindow> window;
    std::unique_ptr<QQuickItem> view;
};

}  // namespace kodik_screen_view

using kodik_screen_view::ControlsScreen;
using kodik_screen_view::KodikPlayerControlsTest;
using kodik_screen_view::RecordingScrollView;
using kodik_screen_view::controlsArgumentsAt;
using kodik_screen_view::controlsTwelveEpisodes;
