// The views and rules the conversations share: link addresses and the link
// menu, day headers, the gallery's pages and zoom, and the reaction views.

#include "../core/ui/quick_test_window.h"
#include "core/external_url_launcher.h"
#include "core/ui/app_toast.h"
#include "messages/shared/chat_image_gallery.h"
#include "messages/shared/chat_links.h"
#include "messages/shared/day_boundary.h"
#include "support/mouse_clicks.h"
#include "support/run_task.h"
#include "support/view_shot.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QEasingCurve>
#include <QImage>
#include <QMouseEvent>
#include <QHostAddress>
#include <QQmlComponent>
#include <QTcpServer>
#include <QTest>

#include <cmath>

using namespace quorvinel;

namespace {

QString toastText() {
    QQuickItem* card = currentAppToastCard();
    QObject* message = card ? card->findChild<QObject*>(QStringLiteral("appToastMessage")) : nullptr;
    return message ? message->property("text").toString() : QString();
}

TEST(ChatLinkUri, ReadsAddressesWithOrWithoutAScheme) {
    struct Case {
        const char* text;
        const char* expected;  // "" for none
    } cases[] = {
        {"https://example.invalid/a?b=1", "https://example.invalid/a?b=1"},
        {"  www.example.invalid ", "https://www.example.invalid"},
        {"example.invalid/path", "https://example.invalid/path"},
        {"HTTP://EXAMPLE.invalid", "http://example.invalid"},
        {"   ", ""},
        {"%zz bad", ""},
    };
    for (const Case& c : cases) {
        const std::optional<QUrl> url = chatLinkUri(QString::fromUtf8(c.text));
        EXPECT_EQ(url ? url->toString() : QString(), QString::fromUtf8(c.expected)) << c.text;
    }
}

class ChatLinkMenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(ui.show());
        setChatLinkMenuPromptForTesting([this](QQuickItem*, QString title, QString address, bool share)
                                            -> Task<std::optional<ChatUrlAction>> {
            asked << QStringList{title, address, share ? QStringLiteral("share") : QString()};
            co_return answer;
        });
        setExternalUrlLauncherForTesting([this](const QUrl& url) {
            launched << url.toString();
            return true;
        });
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    }
    void TearDown() override {
        setChatLinkMenuPromptForTesting({});
        setExternalUrlLauncherForTesting({});
        hideAppToast();
    }
    void menu(const char* text, std::optional<QString> title = std::nullopt, bool share = true) {
        test::runTask(showChatLinkMenu(QPointer<QQuickItem>(ui.root.get()), QString::fromUtf8(text), title, share));
    }

    test::UiTestWindow ui{QSize(480, 640)};
    std::optional<ChatUrlAction> answer;
    QList<QStringList> asked;
    QStringList launched;
};

TEST_F(ChatLinkMenuTest, EachChoiceDoesItsThing) {
    answer = ChatUrlAction::Copy;
    menu("www.example.invalid/x", QStringLiteral("  Файл.pdf "), false);
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0], (QStringList{QString::fromUtf8("Файл.pdf"), QStringLiteral("https://www.example.invalid/x"), QString()}));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), u"https://www.example.invalid/x");
    EXPECT_EQ(toastText(), QString::fromUtf8("Скопировано"));

    // No share service here: the address is copied and the toast says so.
    answer = ChatUrlAction::Share;
    menu("https://example.invalid/share");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), u"https://example.invalid/share");
    EXPECT_EQ(toastText(), QString::fromUtf8("Ссылка скопирована, меню отправки недоступно"));

    answer = ChatUrlAction::OpenInBrowser;
    menu("example.invalid/page");
    EXPECT_EQ(launched, QStringList{QStringLiteral("https://example.invalid/page")});

    // Dismissed: nothing happens.
    answer.reset();
    QGuiApplication::clipboard()->setText(QStringLiteral("kept"));
    menu("https://example.invalid/none");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), u"kept");
}

TEST_F(ChatLinkMenuTest, UnreadableAndUnsafeAddressesOpenNothing) {
    menu("%zz bad");
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_EQ(toastText(), QString::fromUtf8("Не удалось обработать ссылку"));

    // A scheme other than http and https never reaches the launcher.
    answer = ChatUrlAction::OpenInBrowser;
    menu("javascript:alert(1)");
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(launched.isEmpty());
    EXPECT_EQ(toastText(), QString::fromUtf8("Не удалось открыть ссылку"));

    // A blank text copies nothing and says nothing.
    hideAppToast();
    copyTextWithToast(QPointer<QQuickItem>(ui.root.get()), QStringLiteral("  \n "));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), u"before");
    EXPECT_EQ(currentAppToastCard(), nullptr);
}

TEST(DayBoundary, OldestItemAndDayChangesStartADay) {
    const QList<QDateTime> dates{QDateTime(QDate(2024, 3, 6), QTime(0, 5)), QDateTime(QDate(2024, 3, 5), QTime(23, 59)),
                                 QDateTime(QDate(2024, 3, 5), QTime(8, 0))};
    const auto same = [](const QDateTime& d) { return d; };
    struct Case {
        int index;
        bool reversed;
        bool expected;
    } cases[] = {{0, false, true},  {1, false, false}, {2, false, true}, {0, true, true},
                 {1, true, true},   {2, true, false},  {-1, false, false}, {3, true, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(isDayBoundary(dates, c.index, same, c.reversed), c.expected) << c.index << " " << c.reversed;
    }
    EXPECT_TRUE(isSameCalendarDay(dates[1], dates[2]));
}

PmAttachment attachment(PmAttachmentKind kind, const char* url, const char* name = "") {
    PmAttachment a;
    a.kind = kind;
    a.url = QString::fromUtf8(url);
    a.name = QString::fromUtf8(name);
    return a;
}

TEST(ChatImageGallery, PagesStartIndexAndZoom) {
    ChatImageGalleryState gallery;
    gallery.setStartIndex(5);
    gallery.setAttachments({attachment(PmAttachmentKind::Pdf, "https://e.invalid/f.pdf"),
                            attachment(PmAttachmentKind::Image, "https://e.invalid/a.png", "a.png"),
                            attachment(PmAttachmentKind::Image, "https://e.invalid/b.png")});
    ASSERT_EQ(gallery.count(), 2);
    EXPECT_EQ(gallery.currentIndex(), 1);  // clamped to the last image
    EXPECT_EQ(gallery.title(), QString::fromUtf8("Фото"));
    EXPECT_EQ(gallery.positionText(), u"2 / 2");
    gallery.setStartIndex(-3);
    EXPECT_EQ(gallery.currentIndex(), 0);
    EXPECT_EQ(gallery.title(), u"a.png");

    gallery.doubleTap(0);
    EXPECT_DOUBLE_EQ(gallery.transformOf(0)[0], 2.2);
    EXPECT_DOUBLE_EQ(gallery.transformOf(0)[10], 1.0);
    gallery.doubleTap(0);
    EXPECT_DOUBLE_EQ(gallery.transformOf(0)[0], 1.0);

    // Leaving a zoomed page unzooms it; the current thumbnail does nothing.
    gallery.doubleTap(0);
    EXPECT_FALSE(gallery.selectThumbnail(0));
    EXPECT_FALSE(gallery.selectThumbnail(7));
    EXPECT_DOUBLE_EQ(gallery.transformOf(0)[0], 2.2);
    EXPECT_TRUE(gallery.selectThumbnail(1));
    EXPECT_DOUBLE_EQ(gallery.transformOf(0)[0], 1.0);
    gallery.doubleTap(0);
    gallery.pageChanged(1);
    EXPECT_EQ(gallery.currentIndex(), 1);
    EXPECT_DOUBLE_EQ(gallery.transformOf(0)[0], 1.0);

    ChatImageGalleryState single;
    single.setAttachments({attachment(PmAttachmentKind::Image, "https://e.invalid/a.png"),
                           attachment(PmAttachmentKind::Pdf, "https://e.invalid/f.pdf")});
    EXPECT_EQ(single.count(), 1);
    EXPECT_EQ(single.positionText(), QString());
}

// A pinch, the wheel or a pan leave their scale and shift in the page's
// matrix; anything but the identity goes back to it on a double tap or when
// the page is left.
TEST(ChatImageGallery, PinchAndPanStayInThePageMatrix) {
    ChatImageGalleryState gallery;
    gallery.setAttachments({attachment(PmAttachmentKind::Image, "https://e.invalid/a.png"),
                            attachment(PmAttachmentKind::Image, "https://e.invalid/b.png")});
    struct Case {
        double scale, x, y;
        double wantScale, wantX, wantY;
    } cases[] = {
        {3, -40, -25, 3, -40, -25},  // a pinch and a pan
        {1.5, 0, 0, 1.5, 0, 0},
        {1, -40, 0, 1, 0, 0},  // unzoomed: no shift either
        {0.5, 10, 10, 1, 0, 0},
        {NAN, 0, 0, 1, 0, 0},
        {2, INFINITY, 0, 1, 0, 0},
    };
    for (const Case& c : cases) {
        gallery.setZoom(0, c.scale, c.x, c.y);
        const QList<double> zoom = gallery.zoomAt(0);
        EXPECT_DOUBLE_EQ(zoom[0], c.wantScale) << c.scale;
        EXPECT_DOUBLE_EQ(zoom[1], c.wantX) << c.scale;
        EXPECT_DOUBLE_EQ(zoom[2], c.wantY) << c.scale;
        EXPECT_DOUBLE_EQ(gallery.transformOf(0)[5], c.wantScale) << "uniform";
    }
    // Panned at the double-tap scale is no identity: a double tap unzooms it.
    gallery.setZoom(0, 2.2, -30, 0);
    gallery.doubleTap(0);
    EXPECT_DOUBLE_EQ(gallery.zoomAt(0)[0], 1);
    EXPECT_DOUBLE_EQ(gallery.zoomAt(0)[1], 0);
    // Leaving a pinched page unzooms it.
    gallery.setZoom(0, 4, -100, -100);
    gallery.pageChanged(1);
    EXPECT_DOUBLE_EQ(gallery.zoomAt(0)[0], 1);
    EXPECT_DOUBLE_EQ(gallery.zoomAt(0)[2], 0);
}

class MessageWidgetsViewTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { test::useSoftwareRendering(); }
    QQuickItem* load(const char* file, const QVariantMap& properties) {
        QQmlComponent component(&ui.loader.engine(),
                                QUrl(QStringLiteral("qrc:/Quorvinel/Messages/Shared/") + QString::fromLatin1(file)));
        auto* item = qobject_cast<QQuickItem*>(component.createWithInitialProperties(properties));
        if (!item) ADD_FAILURE() << component.errorString().toStdString();
        else {
            item->setParentItem(ui.root.get());
            items.emplace_back(item);
        }
        return item;
    }
    QQuickItem* find(const char* name) { return test::findItem(ui.window.contentItem(), QString::fromLatin1(name)); }

    test::UiTestWindow ui{QSize(480, 640)};
    std::vector<std::unique_ptr<QQuickItem>> items;
};

TEST_F(MessageWidgetsViewTest, ReactionPickerAndChips) {
    ASSERT_TRUE(ui.show());
    // The own reaction given as an emoji still selects its entry.
    QQuickItem* picker = load("ReactionPicker.qml", {{"current", QString::fromUtf8("👍")}});
    ASSERT_TRUE(picker);
    ASSERT_TRUE(test::spinUntil([&] { return find("reactionPicker_hug") != nullptr; }));
    EXPECT_DOUBLE_EQ(find("reactionPicker_like")->property("border").value<QObject*>()->property("width").toDouble(), 1.7);
    EXPECT_DOUBLE_EQ(find("reactionPicker_heart")->property("border").value<QObject*>()->property("width").toDouble(), 1);

    const QVariantList reactions{
        QVariantMap{{"key", "fire"}, {"emoji", QString::fromUtf8("🔥")}, {"count", 12}, {"mine", false}},
        QVariantMap{{"key", "ok"}, {"emoji", QString::fromUtf8("👌")}, {"count", 1}, {"mine", true}}};
    QQuickItem* chips = load("ReactionChips.qml", {{"reactions", reactions}, {"width", 300}});
    ASSERT_TRUE(chips);
    ASSERT_TRUE(test::spinUntil([&] { return find("reactionChip_ok") != nullptr; }));
    EXPECT_GT(find("reactionChip_fire")->width(), find("reactionChip_ok")->width());  // the count shows only above 1
    EXPECT_GT(chips->height(), 0);
    chips->setProperty("reactions", QVariantList());
    EXPECT_FALSE(chips->isVisible());
    EXPECT_DOUBLE_EQ(chips->height(), 0);
    EXPECT_EQ(ui.loader.warnings().join('\n'), QString());
}

// The hover reply chip is raised: a blurred shadow reaches below its edge.
TEST_F(MessageWidgetsViewTest, ReplyChipStandsOnAShadow) {
    ASSERT_TRUE(ui.show());
    QQuickItem* chip = load("ReplyChip.qml", {{"x", 40}, {"y", 40}});
    ASSERT_TRUE(chip);
    QQuickItem* shadow = find("replyChipShadow");
    ASSERT_TRUE(shadow);
    QQuickItem* picture = shadow->findChild<QQuickItem*>(QStringLiteral("softShadowImage"));
    ASSERT_TRUE(picture);
    ASSERT_TRUE(test::spinUntil([&] { return picture->property("status").toInt() == 1; }));  // BorderImage.Ready
    EXPECT_DOUBLE_EQ(picture->opacity(), shadow->property("shadowOpacity").toDouble());
    // Below the chip: darker with the shadow than without it, the same beyond its blur.
    const QImage shot = ui.window.grabWindow();
    shadow->setVisible(false);
    ASSERT_TRUE(test::spinUntil([&] { return ui.window.grabWindow() != shot; }));
    const QImage bare = ui.window.grabWindow();
    const QPointF below = chip->mapToScene(QPointF(chip->width() / 2, chip->height()));
    const double reach = std::ceil(3 * (8 * 0.57735 + 0.5)) + 2 + 3;  // 3σ, the offset, a margin
    const auto luma = [&](const QImage& image, double down) {
        return qGray(image.pixel(QPoint(int(below.x()), int(below.y() + down))));
    };
    EXPECT_LT(luma(shot, 2), luma(bare, 2)) << "the shadow reaches below the chip";
    EXPECT_EQ(luma(shot, reach), luma(bare, reach));
    EXPECT_EQ(ui.loader.warnings().join('\n'), QString());
}

TEST_F(MessageWidgetsViewTest, IconLabelPillSizesToItsLabel) {
    ASSERT_TRUE(ui.show());
    QQuickItem* shortPill = load("IconLabelPill.qml", {{"icon", "tv"}, {"label", QString::fromUtf8("Kodik")}});
    QQuickItem* longPill =
        load("IconLabelPill.qml", {{"icon", "tv"}, {"label", QString::fromUtf8("Внутренний плеер")}, {"y", 40}});
    ASSERT_TRUE(shortPill && longPill);
    EXPECT_GT(longPill->width(), shortPill->width());
    // 8 across and 5 down around the 14 px icon.
    EXPECT_GE(shortPill->height(), 24);
    test::saveViewShot(ui.window, QStringLiteral("icon_label_pill"));
    EXPECT_EQ(ui.loader.warnings().join('\n'), QString());
}

// Two taps at one point, stamped so that a double tap is told from the
// taps before it.
void doubleTapAt(QQuickWindow& window, QPointF at) {
    for (int tap = 0; tap < 2; ++tap) {
        for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
            QMouseEvent event(type, at, at, window.mapToGlobal(at), Qt::LeftButton, held, {});
            event.setTimestamp(test::nextEventStamp(20));
            QGuiApplication::sendEvent(&window, &event);
        }
    }
    test::nextEventStamp(5000);
}

void dragAt(QQuickWindow& window, QPointF from, QPointF to) {
    const auto send = [&](QEvent::Type type, QPointF at, Qt::MouseButtons held) {
        QMouseEvent event(type, at, at, window.mapToGlobal(at), Qt::LeftButton, held, {});
        event.setTimestamp(test::nextEventStamp(16));
        QGuiApplication::sendEvent(&window, &event);
    };
    send(QEvent::MouseButtonPress, from, Qt::LeftButton);
    for (int i = 1; i <= 8; ++i) send(QEvent::MouseMove, from + (to - from) * (i / 8.0), Qt::LeftButton);
    send(QEvent::MouseButtonRelease, to, Qt::NoButton);
    test::nextEventStamp(5000);
}

// A double tap zooms a page 2.2 times about its top left corner; a drag
// pans the zoomed picture and the page's matrix keeps the shift, so the
// next double tap unzooms it. The thumbnails' pictures are rounded inside
// their border, and a thumbnail slides its page in on the ease-out cubic.
TEST_F(MessageWidgetsViewTest, GalleryPagesZoomPanAndSlide) {
    ASSERT_TRUE(ui.show());
    const QVariantList attachments{QVariant::fromValue(attachment(PmAttachmentKind::Image, "", "first.png")),
                                   QVariant::fromValue(attachment(PmAttachmentKind::Image, ""))};
    QQuickItem* page = load("ChatImageGalleryPage.qml", {{"attachments", attachments}});
    ASSERT_TRUE(page);
    page->setSize(QSizeF(480, 640));
    auto* gallery = page->property("galleryState").value<ChatImageGalleryState*>();
    ASSERT_TRUE(gallery);
    QQuickItem* picture = nullptr;
    ASSERT_TRUE(test::spinUntil([&] { return (picture = find("chatGalleryPicture0")) && picture->width() == 480; }));

    ASSERT_TRUE(test::nextFrame(ui.window));
    doubleTapAt(ui.window, QPointF(240, 320));
    ASSERT_TRUE(test::spinUntil([&] { return picture->scale() == ChatImageGalleryState::kDoubleTapScale; }));
    EXPECT_EQ(picture->mapToItem(page, QPointF(0, 0)), QPointF(0, 0)) << "about the top left corner";
    EXPECT_FALSE(find("chatGalleryPager")->property("interactive").toBool()) << "a zoomed page pans, not swipes";

    dragAt(ui.window, QPointF(240, 320), QPointF(140, 260));
    ASSERT_TRUE(test::spinUntil([&] { return picture->x() < 0; })) << "the drag pans the picture";
    EXPECT_LT(picture->y(), 0);
    EXPECT_DOUBLE_EQ(gallery->zoomAt(0)[1], picture->x()) << "the shift is the page's";
    EXPECT_DOUBLE_EQ(gallery->zoomAt(0)[0], 2.2);
    // The picture still covers the page, however far it is dragged.
    dragAt(ui.window, QPointF(100, 100), QPointF(470, 630));
    EXPECT_DOUBLE_EQ(picture->x(), 0);
    EXPECT_DOUBLE_EQ(picture->y(), 0);
    dragAt(ui.window, QPointF(400, 600), QPointF(300, 560));
    ASSERT_LT(picture->x(), 0);
    doubleTapAt(ui.window, QPointF(240, 320));
    ASSERT_TRUE(test::spinUntil([&] { return picture->scale() == 1; }));
    EXPECT_DOUBLE_EQ(picture->x(), 0);
    EXPECT_TRUE(find("chatGalleryPager")->property("interactive").toBool());
    // Unzoomed, a drag swipes to the next page and back.
    const auto swipe = [&](int fromX, int toX) {
        QTest::mousePress(&ui.window, Qt::LeftButton, {}, QPoint(fromX, 320));
        for (int i = 1; i <= 12; ++i) QTest::mouseMove(&ui.window, QPoint(fromX + (toX - fromX) * i / 12, 320), 16);
        QTest::mouseRelease(&ui.window, Qt::LeftButton, {}, QPoint(toX, 320), 16);
    };
    swipe(420, 60);
    ASSERT_TRUE(test::spinUntil([&] { return gallery->currentIndex() == 1; }));
    swipe(60, 420);
    ASSERT_TRUE(test::spinUntil([&] { return gallery->currentIndex() == 0; }));
    ASSERT_TRUE(test::spinUntil([&] { return !find("chatGalleryPager")->property("moving").toBool(); }));

    QQuickItem* clip = find("chatGalleryThumbClip1");
    ASSERT_TRUE(clip);
    EXPECT_DOUBLE_EQ(clip->property("radius").toDouble(), 8) << "inside the 10 border, 2 in";
    EXPECT_TRUE(test::findItem(clip, QStringLiteral("LocalImageFileView")));

    gallery->setZoom(0, 3, -10, -10);
    ASSERT_TRUE(test::click(ui.window, find("chatGalleryThumb1")));
    EXPECT_DOUBLE_EQ(picture->scale(), 1) << "the page left is unzoomed at the tap";
    auto* slide = page->findChild<QObject*>(QStringLiteral("chatGallerySlide"));
    ASSERT_TRUE(slide);
    EXPECT_TRUE(slide->property("running").toBool());
    EXPECT_EQ(slide->property("duration").toInt(), 240);
    const QEasingCurve curve = slide->property("easing").value<QEasingCurve>();
    EXPECT_EQ(curve.type(), QEasingCurve::BezierSpline);
    const QList<QPointF> points = curve.toCubicSpline();
    ASSERT_EQ(points.size(), 3);
    EXPECT_NEAR(points[0].x(), 0.215, 1e-9);
    EXPECT_NEAR(points[0].y(), 0.61, 1e-9);
    EXPECT_NEAR(points[1].x(), 0.355, 1e-9);
    EXPECT_NEAR(points[1].y(), 1.0, 1e-9);
    ASSERT_TRUE(test::spinUntil([&] { return !slide->property("running").toBool(); }));
    EXPECT_EQ(gallery->currentIndex(), 1);
    EXPECT_EQ(find("chatGalleryPosition")->property("text").toString(), u"2 / 2");
    EXPECT_EQ(ui.loader.warnings().join('\n'), QString());
}

TEST_F(MessageWidgetsViewTest, GalleryPageShowsPositionAndThumbnails) {
    ASSERT_TRUE(ui.show());
    const QVariantList attachments{QVariant::fromValue(attachment(PmAttachmentKind::Image, "", "first.png")),
                                   QVariant::fromValue(attachment(PmAttachmentKind::Image, "")),
                                   QVariant::fromValue(attachment(PmAttachmentKind::Pdf, "https://e.invalid/f.pdf"))};
    QQuickItem* page = load("ChatImageGalleryPage.qml", {{"attachments", attachments}, {"startIndex", 1}});
    ASSERT_TRUE(page);
    page->setSize(QSizeF(480, 640));
    ASSERT_TRUE(test::spinUntil([&] { return find("chatGalleryThumb1") != nullptr; }));
    EXPECT_EQ(find("chatGalleryPosition")->property("text").toString(), u"2 / 2");
    EXPECT_EQ(find("chatGalleryTitle")->property("text").toString(), QString::fromUtf8("Фото"));
    EXPECT_TRUE(find("chatGalleryThumbnails")->isVisible());
    EXPECT_FALSE(find("chatGalleryEmpty")->isVisible());
    // Only the current page's thumbnail stands on a shadow.
    ASSERT_TRUE(find("chatGalleryThumbShadow1") && find("chatGalleryThumbShadow0"));
    EXPECT_TRUE(test::spinUntil([&] { return find("chatGalleryThumbShadow1")->opacity() == 1.0; }));
    EXPECT_DOUBLE_EQ(find("chatGalleryThumbShadow0")->opacity(), 0.0);
    // The picture without an address fails with the large white mark.
    QQuickItem* broken = nullptr;
    ASSERT_TRUE(test::spinUntil([&] { return (broken = find("chatGalleryBroken")) && broken->isVisible(); }));
    EXPECT_EQ(broken->property("size").toInt(), 44);
    test::saveViewShot(ui.window, QStringLiteral("chat_image_gallery"));

    // A picture still coming shows one spinner on its page and one on its
    // thumbnail, not the image view's ring beside each.
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    const QString slow = QStringLiteral("http://127.0.0.1:%1/slow.png").arg(silent.serverPort());
    const auto spinners = [&](QQuickItem* under) {
        int count = 0;
        QList<QQuickItem*> todo{under};
        while (!todo.isEmpty()) {
            QQuickItem* at = todo.takeFirst();
            if (!at->isVisible()) continue;
            if ((at->inherits("QQuickBusyIndicator") && at->property("running").toBool()) ||
                at->objectName() == QLatin1String("appImageLoading"))
                ++count;
            todo << at->childItems();
        }
        return count;
    };
    // One picture: its page alone, no thumbnails.
    QQuickItem* loading = load("ChatImageGalleryPage.qml",
                               {{"attachments", QVariantList{QVariant::fromValue(attachment(PmAttachmentKind::Image, qPrintable(slow)))}}});
    ASSERT_TRUE(loading);
    loading->setSize(QSizeF(480, 640));
    ASSERT_TRUE(test::spinUntil([&] { return spinners(loading) > 0; }));
    test::spinFor(std::chrono::milliseconds(200));
    EXPECT_EQ(spinners(loading), 1) << "the page's own";
    test::saveViewShot(ui.window, QStringLiteral("chat_image_gallery_loading"));
    loading->setVisible(false);
    // Two: each thumbnail shows one as well.
    QQuickItem* two = load("ChatImageGalleryPage.qml",
                           {{"attachments", QVariantList{QVariant::fromValue(attachment(PmAttachmentKind::Image, qPrintable(slow))),
                                                         QVariant::fromValue(attachment(PmAttachmentKind::Image, qPrintable(slow + "?2")))}}});
    ASSERT_TRUE(two);
    two->setSize(QSizeF(480, 640));
    QQuickItem* thumb = nullptr;
    ASSERT_TRUE(test::spinUntil([&] { return (thumb = test::findItem(two, QStringLiteral("chatGalleryThumb0"))) && spinners(thumb) > 0; }));
    test::spinFor(std::chrono::milliseconds(200));
    EXPECT_EQ(spinners(thumb), 1) << "the thumbnail's own";
    two->setVisible(false);

    QQuickItem* pill = load("DayHeaderPill.qml", {{"label", QString::fromUtf8("Вчера")}});
    ASSERT_TRUE(pill);
    EXPECT_GT(pill->implicitHeight(), 16);
    QQuickItem* empty = load("ChatImageGalleryPage.qml", {{"attachments", QVariantList()}});
    ASSERT_TRUE(empty);
    EXPECT_EQ(ui.loader.warnings().join('\n'), QString());
}

}  // namespace
