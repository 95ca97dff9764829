// The photo view of a message attachment: evening chat temporary photos go
// to their own view (one shared fetch, the deleted and failed placeholders
// by the space they get, expiry on a fake clock, a reload for another
// user), every other image to the app's image view.

#include "../core/messages/conversation_test_support.h"
#include "core/errors.h"
#include "core/messages/evening_media.h"
#include "messages/shared/evening_photo_view_state.h"
#include "support/fake_clock.h"
#include "support/qml_test_loader.h"
#include "support/test_http_server.h"
#include "support/view_shot.h"

#include <QBuffer>
#include <QImage>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>

#include <deque>

using namespace quorvinel;
using namespace std::chrono_literals;
using test::runTask;

namespace {

const QString kViewSession = QStringLiteral("abcdefabcdefabcdefabcdef");

QString viewMediaId(int n) { return QStringLiteral("%1").arg(n, 32, 16, QLatin1Char('0')); }

QVariantMap eveningPhotoMap(int n, qint64 expiresAt, const QString& scheme = QStringLiteral("quorvinel-evening-media://")) {
    return {{"kind", "image"},
            {"url", scheme + kViewSession + u'/' + viewMediaId(n)},
            {"mime", "image/png"},
            {"size", 10},
            {"storage", "redis_evening"},
            {"mediaId", viewMediaId(n)},
            {"chatId", 41},
            {"sessionKey", kViewSession},
            {"expiresAt", double(expiresAt)}};
}

QByteArray redPng() {
    QImage image(24, 16, QImage::Format_RGB32);
    image.fill(QColor(220, 40, 90));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

TEST(EveningPhotoViewTest, EveningPhotoViewPlaceholderBySpace) {
    struct Case {
        double w, h;
        bool failed;
        EveningPlaceholderLayout layout;
    } cases[] = {
        {131, 200, true, {false, false, 22}}, {132, 72, false, {true, false, 30}}, {132, 72, true, {true, false, 30}},
        {190, 116, true, {true, true, 30}},   {190, 116, false, {true, false, 30}}, {189, 300, true, {true, false, 30}},
        {std::nan(""), 500, true, {false, false, 22}},
    };
    for (const Case& c : cases) EXPECT_EQ(eveningPlaceholderLayout(c.w, c.h, c.failed), c.layout) << c.w << 'x' << c.h;
}

class EveningPhotoViewStateTest : public test::SignedInStoreTest {
protected:
    void SetUp() override {
        SignedInStoreTest::SetUp();
        EveningMediaCache::setFetchForTesting([this](qint64 user, qint64, QString media, QString) -> Task<EveningPhoto> {
            fetches.push_back({media, user});
            if (failure) throw MessageException(*failure);
            co_return EveningPhoto{media, qint64(bytes.size()), photoExpiryMs, bytes};
        });
    }
    void TearDown() override {
        EveningMediaCache::setFetchForTesting({});
        SignedInStoreTest::TearDown();
    }
    std::unique_ptr<EveningPhotoViewState> view(const QVariantMap& attachment) {
        auto v = std::make_unique<EveningPhotoViewState>();
        v->setAttachment(attachment);
        v->componentComplete();
        return v;
    }
    qint64 inSeconds(qint64 s) const { return start + s; }

    test::FakeClock clock{QDateTime::fromSecsSinceEpoch(1'700'000'000)};
    const qint64 start = 1'700'000'000;
    QByteArray bytes = redPng();
    qint64 photoExpiryMs = (1'700'000'000LL + 900) * 1000;
    std::optional<QString> failure;
    std::vector<std::pair<QString, qint64>> fetches;
};

TEST_F(EveningPhotoViewStateTest, EveningPhotoViewSharesOneFetchAndExpiresAtThePhotosTime) {
    bytes = QByteArray(10, 'x');
    auto a = view(eveningPhotoMap(1, inSeconds(600)));
    auto b = view(eveningPhotoMap(1, inSeconds(600)));
    ASSERT_TRUE(test::spinUntil([&] { return a->status() == u"photo" && b->status() == u"photo"; }));
    EXPECT_EQ(fetches.size(), 1u);
    EXPECT_TRUE(a->imageSource().toString().startsWith(u"image://eveningphoto/"));
    // The cache lets go at the attachment's time; the view keeps the photo
    // until the photo's own, later time.
    clock.advance(601s);
    EXPECT_EQ(a->status(), u"photo");
    clock.advance(300s);
    EXPECT_EQ(a->status(), u"deleted");
    EXPECT_EQ(a->placeholderText(), u"Временное фото удалено");
    EXPECT_TRUE(a->imageSource().isEmpty());
}

TEST_F(EveningPhotoViewStateTest, EveningPhotoViewDeletedFailedAndAccountChange) {
    auto past = view(eveningPhotoMap(2, inSeconds(-5)));
    EXPECT_EQ(past->status(), u"deleted");
    auto upper = view(eveningPhotoMap(3, inSeconds(600), QStringLiteral("QUORVINEL-EVENING-MEDIA://")));
    ASSERT_TRUE(test::spinUntil([&] { return upper->status() != u"loading"; }));
    EXPECT_EQ(upper->status(), u"failed");
    EXPECT_TRUE(fetches.empty());

    failure = QStringLiteral("Evening session mismatch");
    // Through the server's check the gone text becomes the deleted error.
    EveningMediaCache::setFetchForTesting([this](qint64, qint64, QString, QString) -> Task<EveningPhoto> {
        fetches.push_back({QString(), 0});
        if (isEveningMediaGoneError(*failure)) throw EveningPhotoDeletedError();
        throw MessageException(*failure);
    });
    auto gone = view(eveningPhotoMap(4, inSeconds(600)));
    ASSERT_TRUE(test::spinUntil([&] { return gone->status() != u"loading"; }));
    EXPECT_EQ(gone->status(), u"deleted");

    failure = QStringLiteral("Нет связи");
    auto broken = view(eveningPhotoMap(5, inSeconds(600)));
    ASSERT_TRUE(test::spinUntil([&] { return broken->status() != u"loading"; }));
    EXPECT_EQ(broken->status(), u"failed");
    EXPECT_EQ(broken->placeholderText(), u"Не удалось загрузить фото");
    // A retry fetches again: failures are not kept.
    const size_t before = fetches.size();
    broken->retry();
    ASSERT_TRUE(test::spinUntil([&] { return broken->status() != u"loading"; }));
    EXPECT_EQ(fetches.size(), before + 1);

    // Another user signs in: the view loads again for them.
    failure.reset();
    EveningMediaCache::setFetchForTesting([this](qint64 user, qint64, QString media, QString) -> Task<EveningPhoto> {
        fetches.push_back({media, user});
        co_return EveningPhoto{media, qint64(bytes.size()), photoExpiryMs, bytes};
    });
    auto mine = view(eveningPhotoMap(6, inSeconds(600)));
    ASSERT_TRUE(test::spinUntil([&] { return mine->status() == u"photo"; }));
    signIn(2);
    ASSERT_TRUE(test::spinUntil([&] { return !fetches.empty() && fetches.back().second == 2 && mine->status() == u"photo"; }));
}

TEST_F(EveningPhotoViewStateTest, EveningPhotoViewRoutesEveningMediaOnly) {
    test::QmlTestLoader loader;
    QQuickWindow window;
    window.resize(420, 300);
    window.show();
    QQmlComponent component(&loader.engine());
    component.setData(R"(
        import QtQuick
        import Quorvinel.Messages.Shared
        Item {
            width: 420; height: 300
            property var evening: null
            property var plain: null
            LocalImageFileView { objectName: "eveningTile"; x: 0; width: 200; height: 140; attachment: parent.evening }
            LocalImageFileView { objectName: "plainTile"; x: 210; width: 200; height: 140; attachment: parent.plain }
            LocalImageFileView { objectName: "smallTile"; y: 150; width: 100; height: 60; attachment: parent.evening }
        })",
                      QUrl(QStringLiteral("qrc:/evening_photo_view_test.qml")));
    ASSERT_TRUE(component.isReady()) << component.errorString().toStdString();
    // Any other photo from its address, through the app's network picture.
    test::TestHttpServer server;
    ASSERT_TRUE(server.listen());
    server.route("/plain.png", test::TestHttpReply{200, redPng(), "image/png"});
    const QUrl plainUrl(server.baseUrl() + QStringLiteral("/plain.png"));
    std::unique_ptr<QObject> root(component.createWithInitialProperties(
        {{"evening", eveningPhotoMap(7, inSeconds(600))},
         {"plain", QVariantMap{{"kind", "image"}, {"url", plainUrl.toString()}}}}));
    ASSERT_TRUE(root);
    auto* item = qobject_cast<QQuickItem*>(root.get());
    item->setParentItem(window.contentItem());
    QQuickItem* eveningTile = test::findItem(item, QStringLiteral("eveningTile"));
    QQuickItem* plainTile = test::findItem(item, QStringLiteral("plainTile"));
    ASSERT_TRUE(eveningTile && plainTile);
    ASSERT_TRUE(test::spinUntil([&] {
        QQuickItem* v = test::findItem(eveningTile, QStringLiteral("eveningPhotoView"));
        return v && v->property("status").toString() == u"photo";
    }));
    QQuickItem* picture = test::findItem(eveningTile, QStringLiteral("eveningPhotoImage"));
    ASSERT_TRUE(picture);
    ASSERT_TRUE(test::spinUntil([&] { return picture->property("status").toInt() == 1; }));  // Image.Ready
    EXPECT_FALSE(test::findItem(plainTile, QStringLiteral("eveningPhotoView")));
    EXPECT_EQ(plainTile->property("source").toUrl(), plainUrl);
    EXPECT_TRUE(test::spinUntil([&] { return plainTile->property("ready").toBool(); }));
    EXPECT_TRUE(eveningTile->property("source").toUrl().isEmpty());
    test::saveViewShot(window, QStringLiteral("evening-photo-view"));
    EXPECT_TRUE(loader.warnings().isEmpty()) << loader.warnings().join(u'\n').toStdString();
}

// Every item under `root` named `name` that is shown.
QList<QQuickItem*> shownItemsNamed(QQuickItem* root, const QString& name) {
    QList<QQuickItem*> found;
    if (!root) return found;
    if (root->objectName() == name && root->isVisible()) found << root;
    for (QQuickItem* child : root->childItems()) found += shownItemsNamed(child, name);
    return found;
}

// Photo tiles in a shown window: `tiles` is the body of an Item that holds
// LocalImageFileViews, made with `properties`.
struct TileScene {
    test::QmlTestLoader loader;
    QQuickWindow window;
    std::unique_ptr<QObject> root;
    QQuickItem* item = nullptr;

    TileScene(QSize size, const char* tiles, const QVariantMap& properties) {
        window.resize(size);
        window.show();
        QQmlComponent component(&loader.engine());
        component.setData(QByteArray("import QtQuick\nimport Quorvinel.Messages.Shared\nItem {\n") + tiles + "\n}",
                          QUrl(QStringLiteral("qrc:/evening_photo_tiles_test.qml")));
        if (!component.isReady()) ADD_FAILURE() << component.errorString().toStdString();
        root.reset(component.createWithInitialProperties(properties));
        item = qobject_cast<QQuickItem*>(root.get());
        if (item) item->setParentItem(window.contentItem());
    }
    QQuickItem* tile(const char* name) const { return test::findItem(item, QString::fromLatin1(name)); }
    QString warnings() const { return loader.warnings().join(u'\n'); }
};

// A temporary photo's tile draws only its own states: the picture view it
// rests on has no address for it and must not add its broken-image mark under
// the spinner or the placeholders.
TEST_F(EveningPhotoViewStateTest, EveningPhotoTileShowsNoStrayPictureFailure) {
    Completer<EveningPhoto> answer;
    EveningMediaCache::setFetchForTesting([&](qint64, qint64, QString, QString) { return answer.task(); });
    // The broken one names no media: it fails without a request.
    QVariantMap broken = eveningPhotoMap(9, inSeconds(600));
    broken[QStringLiteral("url")] = QStringLiteral("quorvinel-evening-media://not-a-photo");
    broken[QStringLiteral("mediaId")] = QString();
    TileScene scene({640, 200}, R"(
            width: 640; height: 200
            property var pending: null
            property var expired: null
            property var broken: null
            LocalImageFileView { objectName: "pendingTile"; x: 0; width: 200; height: 140; attachment: parent.pending }
            LocalImageFileView { objectName: "expiredTile"; x: 210; width: 200; height: 140; attachment: parent.expired }
            LocalImageFileView { objectName: "brokenTile"; x: 420; width: 200; height: 140; attachment: parent.broken })",
                    {{"pending", eveningPhotoMap(8, inSeconds(600))}, {"expired", eveningPhotoMap(10, inSeconds(-5))}, {"broken", broken}});
    ASSERT_TRUE(scene.item);
    struct Case {
        const char* tile;
        const char* status;
        const char* ownMark;  // what the photo view itself shows
    } cases[] = {{"pendingTile", "loading", "eveningPhotoProgress"},
                 {"expiredTile", "deleted", "eveningPhotoPlaceholder"},
                 {"brokenTile", "failed", "eveningPhotoPlaceholder"}};
    for (const Case& c : cases) {
        QQuickItem* tile = scene.tile(c.tile);
        ASSERT_TRUE(tile) << c.tile;
        ASSERT_TRUE(test::spinUntil([&] {
            QQuickItem* v = test::findItem(tile, QStringLiteral("eveningPhotoView"));
            return v && v->property("status").toString() == QLatin1String(c.status);
        })) << c.tile;
        EXPECT_EQ(shownItemsNamed(tile, QString::fromLatin1(c.ownMark)).size(), 1) << c.tile;
        EXPECT_TRUE(shownItemsNamed(tile, QStringLiteral("appImageError")).isEmpty()) << c.tile;
    }
    test::saveViewShot(scene.window, QStringLiteral("evening-photo-tiles"));
    answer.complete(EveningPhoto{viewMediaId(8), qint64(bytes.size()), photoExpiryMs, bytes});
    EXPECT_TRUE(scene.warnings().isEmpty()) << scene.warnings().toStdString();
}

// A caller's placeholder stands for a temporary photo while it loads, in
// place of the spinner, and goes once the photo is there.
TEST_F(EveningPhotoViewStateTest, EveningPhotoTileShowsTheCallersPlaceholderWhileLoading) {
    Completer<EveningPhoto> answer;
    EveningMediaCache::setFetchForTesting([&](qint64, qint64, QString, QString) { return answer.task(); });
    TileScene scene({220, 160}, R"(
            width: 220; height: 160
            property var pending: null
            LocalImageFileView {
                objectName: "pendingTile"; width: 200; height: 140; attachment: parent.pending
                placeholder: Rectangle { objectName: "callerPlaceholder"; color: "grey" }
            })",
                    {{"pending", eveningPhotoMap(11, inSeconds(600))}});
    QQuickItem* tile = scene.tile("pendingTile");
    ASSERT_TRUE(tile);
    ASSERT_TRUE(test::spinUntil([&] { return shownItemsNamed(tile, QStringLiteral("callerPlaceholder")).size() == 1; }));
    EXPECT_TRUE(shownItemsNamed(tile, QStringLiteral("eveningPhotoProgress")).isEmpty());
    answer.complete(EveningPhoto{viewMediaId(11), qint64(bytes.size()), photoExpiryMs, bytes});
    ASSERT_TRUE(test::spinUntil([&] {
        QQuickItem* v = test::findItem(tile, QStringLiteral("eveningPhotoView"));
        return v && v->property("status").toString() == u"photo";
    }));
    EXPECT_TRUE(shownItemsNamed(tile, QStringLiteral("callerPlaceholder")).isEmpty());
    EXPECT_TRUE(scene.warnings().isEmpty()) << scene.warnings().toStdString();
}

// The full-screen viewer leaves a temporary photo's states to its own view:
// no large broken-image mark over the shown photo or its deleted placeholder.
TEST_F(EveningPhotoViewStateTest, EveningPhotoInTheGalleryGetsNoBrokenMark) {
    struct Case {
        qint64 expiresIn;
        const char* status;
    } cases[] = {{600, "photo"}, {-5, "deleted"}};
    int media = 20;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        TileScene scene({480, 640}, R"(
                width: 480; height: 640
                property var photo: null
                ChatImageGalleryPage { width: 480; height: 640; attachments: [parent.photo] })",
                        {{"photo", QVariant::fromValue(attachmentFromVariant(eveningPhotoMap(++media, inSeconds(c.expiresIn))))}});
        ASSERT_TRUE(scene.item);
        QQuickItem* page = scene.tile("chatGalleryPicture0");
        ASSERT_TRUE(page);
        ASSERT_TRUE(test::spinUntil([&] {
            QQuickItem* v = test::findItem(page, QStringLiteral("eveningPhotoView"));
            return v && v->property("status").toString() == QLatin1String(c.status);
        }));
        if (QLatin1String(c.status) == u"photo") {
            QQuickItem* picture = test::findItem(page, QStringLiteral("eveningPhotoImage"));
            ASSERT_TRUE(picture);
            ASSERT_TRUE(test::spinUntil([&] { return picture->property("status").toInt() == 1; }));  // Image.Ready
        }
        EXPECT_TRUE(shownItemsNamed(scene.item, QStringLiteral("chatGalleryBroken")).isEmpty());
        test::saveViewShot(scene.window, QStringLiteral("evening-photo-gallery-") + QLatin1String(c.status));
        EXPECT_TRUE(scene.warnings().isEmpty()) << scene.warnings().toStdString();
    }
}

}  // namespace
