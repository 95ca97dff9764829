// A page of twenty inline previews on the app's libmpv players, drawn by
// their video views under a display of the test's own.
#include "core/boot/app_lifecycle.h"
#include "core/media_view/preview_player.h"
#include "core/media_view/preview_start_slots.h"
#include "core/media_view/preview_video_surfaces.h"
#include "core/service_reset.h"
#include "player/mpv/mpv_module_loader.h"
#include "player/platform/mpv_platform_video_player.h"
#include "player/previews/mpv_preview_player.h"
#include "support/hls_fixture.h"
#include "support/run_task.h"
#include "support/temp_app_data.h"
#include "support/view_shot.h"

#include <gtest/gtest.h>

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <memory>

using namespace std::chrono_literals;

namespace quorvinel::player {
namespace {

using test::HlsFixture;
using test::spinFor;
using test::spinUntil;

constexpr int kCells = 20;
constexpr QSize kWindow(1000, 280);
// Four columns of 240 x 135 cells 8 apart, no margin: the window shows the
// first two rows, and every clip on screen plays.
constexpr int kOnScreen = 8;

QByteArray gridPage(const QString& clip) {
    return QByteArray(R"(
import QtQuick
import Quorvinel.Core.MediaView
Flickable {
    id: page
    objectName: "page"
    anchors.fill: parent
    contentWidth: width
    contentHeight: grid.height + 4000
    Rectangle {
        width: page.width
        height: page.contentHeight
        color: "#10161c"
    }
    Grid {
        id: grid
        columns: 4
        spacing: 8
        Repeater {
            model: )") + QByteArray::number(kCells) + R"(
            InlineVideoPreview {
                objectName: "preview" + index
                width: 240; height: 135
                fillMode: Image.PreserveAspectCrop
                muted: true; volume: 0; autoplay: true; looping: true
                visibilityMargin: 0
                source: ")" + clip.toUtf8() + R"("
                // The cell of a preview still waiting for a player.
                Rectangle {
                    z: -1
                    anchors.fill: parent
                    color: "#2a3642"
                }
            }
        }
    }
})";
}

class PreviewsGridTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetServicesForTesting();
        backend = mpv::MpvModuleLoader::instance().load();
        ASSERT_NE(backend, nullptr) << mpv::MpvModuleLoader::instance().error().toStdString();
        (void)HlsFixture::instance();
        // The app's players with their render contexts, silent.
        installPreviewPlayerFactory([this](const PreviewPlayerRequest& request) {
            return MpvPreviewPlayer::create(request, *backend, true, QList<std::pair<QString, QString>>{{"ao", "null"}});
        });
        PreviewVideoSurfaces::instance().setSurfaceSource(QUrl(QString::fromLatin1(MpvPreviewPlayer::kSurfaceSource)));

        engine.addImportPath(QStringLiteral("qrc:/"));
        const QString clip = QUrl::fromLocalFile(HlsFixture::instance().path(HlsFixture::mp4())).toString();
        QQmlComponent component(&engine);
        component.setData(gridPage(clip), QUrl(QStringLiteral("qrc:/test/Grid.qml")));
        page.reset(qobject_cast<QQuickItem*>(component.create()));
        ASSERT_TRUE(page) << component.errorString().toStdString();
        page->setParentItem(window.contentItem());
        window.resize(kWindow);
        // The handle count between spins, too.
        QObject::connect(&sampler, &QTimer::timeout, [this] { sample(); });
        sampler.start(5);
    }
    void TearDown() override {
        sampler.stop();
        page.reset();
        if (backend) {
            EXPECT_TRUE(spinUntil([this] { return backend->liveHandles() == 0; }, 20s)) << backend->liveHandles();
        }
        EXPECT_LE(peak, kOnScreen);
        installPreviewPlayerFactory({});
        PreviewVideoSurfaces::instance().setSurfaceSource({});
        resetServicesForTesting();
    }
    int sample() {
        const int now = backend ? backend->liveHandles() : 0;
        peak = std::max(peak, now);
        return now;
    }
    // A Repeater's items are child items only, not child objects.
    static void collect(QQuickItem* item, QList<QQuickItem*>& out) {
        for (QQuickItem* child : item->childItems()) {
            if (child->objectName().startsWith(QLatin1String("preview"))) out << child;
            else collect(child, out);
        }
    }
    QList<QQuickItem*> previews() const {
        QList<QQuickItem*> out;
        collect(page.get(), out);
        EXPECT_EQ(out.size(), kCells);
        return out;
    }
    std::string states() const {
        std::string out;
        for (QQuickItem* p : previews()) {
            QObject* st = p->property("previewState").value<QObject*>();
            out += " [" + std::to_string(st->property("controller").value<QObject*>() != nullptr) +
                   (st->property("initialized").toBool() ? "i" : "") +
                   st->property("errorString").toString().toStdString() + "]";
        }
        return out;
    }
    int playing() const {
        int n = 0;
        for (QQuickItem* p : previews()) n += p && p->property("playing").toBool() ? 1 : 0;
        return n;
    }
    // The cell's picture in a grab of the window.
    static QImage cellOf(const QImage& shot, QQuickItem* cell) {
        const QPointF at = cell->mapToScene(QPointF(0, 0));
        return shot.copy(QRect(at.toPoint(), cell->size().toSize()));
    }
    static bool hasPicture(const QImage& cell) {
        // Not the empty black of a view without frames.
        int lit = 0;
        for (int y = 0; y < cell.height(); y += 9) {
            for (int x = 0; x < cell.width(); x += 9) lit += qGray(cell.pixel(x, y)) > 40 ? 1 : 0;
        }
        return lit > 20;
    }

    test::TempAppData appData;
    mpv::MpvBackend* backend = nullptr;
    QQmlEngine engine;
    QQuickWindow window;
    std::unique_ptr<QQuickItem> page;
    QTimer sampler;
    int peak = 0;
};

TEST_F(PreviewsGridTest, TheClipsOnScreenPlayMovingFramesAndScrollingOrBackgroundingFreesTheHandles) {
    window.show();
    ASSERT_TRUE(spinUntil([&] { return playing() == kOnScreen; }, 60s)) << playing() << " playing, " << sample() << " handles" << states();
    EXPECT_EQ(sample(), kOnScreen);
    QList<QQuickItem*> shown;
    for (QQuickItem* p : previews()) {
        if (p->property("playing").toBool()) shown << p;
    }
    ASSERT_EQ(shown.size(), kOnScreen);
    QQuickItem* first = shown.front();

    QImage a;
    ASSERT_TRUE(spinUntil([&] {
        a = window.grabWindow();
        return std::all_of(shown.begin(), shown.end(), [&](QQuickItem* p) { return hasPicture(cellOf(a, p)); });
    }, 20s)) << "the playing previews show no picture";
    const QString shot = test::saveViewShot(window, QStringLiteral("previews-grid"));
    QImage b;
    EXPECT_TRUE(spinUntil([&] {
        spinFor(200ms);
        b = window.grabWindow();
        return hasPicture(cellOf(b, first)) && cellOf(b, first) != cellOf(a, first);
    }, 20s)) << "the frames stand still";
    if (!shot.isEmpty()) test::saveViewShot(window, QStringLiteral("previews-grid-later"));
    EXPECT_EQ(playing(), kOnScreen);

    // Scrolled far away: every player goes.
    page->setProperty("contentY", 3000);
    EXPECT_TRUE(spinUntil([&] { return sample() == 0; }, 20s)) << sample();
    EXPECT_EQ(PreviewStartSlots::instance().outstanding(), 0);

    // Back: they play again; then minimised, the app pauses and they go again.
    page->setProperty("contentY", 0);
    ASSERT_TRUE(spinUntil([&] { return playing() == kOnScreen; }, 60s)) << playing();
    AppLifecycle::instance().setState(AppLifecycleState::Paused);
    EXPECT_TRUE(spinUntil([&] { return sample() == 0; }, 20s)) << sample();
    EXPECT_EQ(playing(), 0);
}

}  // namespace
}  // namespace quorvinel::player
