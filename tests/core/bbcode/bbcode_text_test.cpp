#include "core/bbcode/bbcode_text_state.h"
#include "core/service_reset.h"
#include "support/fake_clock.h"
#include "support/test_http_server.h"
#include "support/view_shot.h"

#include "../ui/quick_test_window.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMouseEvent>

namespace quorvinel {
namespace {

using namespace std::chrono_literals;

void mouse(QQuickWindow& window, QEvent::Type type, QPointF at) {
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
    QMouseEvent event(type, at, at, window.mapToGlobal(at), Qt::LeftButton, buttons, {});
    QGuiApplication::sendEvent(&window, &event);
}

// A move with the left button held.
void drag(QQuickWindow& window, QPointF at) {
    QMouseEvent event(QEvent::MouseMove, at, at, window.mapToGlobal(at), Qt::NoButton, Qt::LeftButton, {});
    QGuiApplication::sendEvent(&window, &event);
}

void click(QQuickWindow& window, QPointF at) {
    mouse(window, QEvent::MouseButtonPress, at);
    mouse(window, QEvent::MouseButtonRelease, at);
}

QByteArray pngBytes() {
    QImage image(4, 4, QImage::Format_ARGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

class BbcodeTextTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { test::useSoftwareRendering(); }
    void SetUp() override { resetServicesForTesting(); }
    void TearDown() override { resetServicesForTesting(); }
};

TEST_F(BbcodeTextTest, MarkupInTheTextLoadsNothing) {
    test::TestHttpServer server;
    ASSERT_TRUE(server.listen());
    test::TestHttpReply png;
    png.body = pngBytes();
    png.contentType = "image/png";
    for (const char* path : {"/a.png", "/b.png", "/c.png", "/control.png"}) server.route(path, png);
    const QString base = server.baseUrl();
    // Entities decode once into a tag; a bare "<img" has no end for the tag
    // stripper; a quote in a link argument tries to leave its attribute.
    const QString text = QStringLiteral("&amp;lt;img src=\"%1/a.png\"&amp;gt; [url=x\"><img src=\"%1/c.png\">]c[/url] <img src=\"%1/b.png\"")
                             .arg(base);
    test::UiTestWindow ui({480, 200}, R"(
import QtQuick
import Quorvinel.Core.Bbcode
Item {
    anchors.fill: parent
    BbcodeText { objectName: "view"; width: 460 }
})");
    ASSERT_TRUE(ui.root);
    QQuickItem* view = ui.root->findChild<QQuickItem*>("view");
    ASSERT_TRUE(view);
    view->setProperty("text", text);
    ASSERT_TRUE(ui.show());
    auto* state = view->property("textState").value<BbcodeTextState*>();
    ASSERT_TRUE(state);
    // The bare tag survives the tag stripper and is shown as text.
    EXPECT_TRUE(bbcodeRunsText(state->runs()).contains(QStringLiteral("<img src=\"%1/b.png\"").arg(base)));
    EXPECT_FALSE(state->richText().contains(QStringLiteral("<img")));

    // The same engine does fetch an image from real markup.
    QQmlComponent control(&ui.loader.engine());
    control.setData(QStringLiteral("import QtQuick\nText { textFormat: Text.RichText; text: '<img src=\"%1/control.png\">' }")
                        .arg(base)
                        .toUtf8(),
                    QUrl(QStringLiteral("qrc:/test/Control.qml")));
    std::unique_ptr<QQuickItem> controlItem(qobject_cast<QQuickItem*>(control.create()));
    ASSERT_TRUE(controlItem);
    controlItem->setParentItem(ui.root.get());
    ASSERT_TRUE(test::spinUntil([&] { return server.requestCount("/control.png") > 0; }));
    for (const test::TestHttpRequest& request : server.requests())
        EXPECT_EQ(request.path, QByteArray("/control.png"));
}

TEST_F(BbcodeTextTest, HiddenSpoilerIsMaskedAndBoldIsWider) {
    test::UiTestWindow ui({480, 200}, R"(
import QtQuick
import Quorvinel.Core.Bbcode
Rectangle {
    anchors.fill: parent
    color: "white"
    BbcodeText { objectName: "spoiler"; x: 10; y: 10; color: "black"; font.pixelSize: 28; text: "[spoiler]xxxxxxxx[/spoiler]" }
    BbcodeText { objectName: "regular"; x: 10; y: 70; color: "black"; font.pixelSize: 22; text: "Wide words here" }
    BbcodeText { objectName: "bold"; x: 10; y: 120; color: "black"; font.pixelSize: 22; text: "[b]Wide words here[/b]" }
})");
    ASSERT_TRUE(ui.root);
    ASSERT_TRUE(ui.show());
    QQuickItem* spoiler = ui.root->findChild<QQuickItem*>("spoiler");
    QQuickItem* regular = ui.root->findChild<QQuickItem*>("regular");
    QQuickItem* bold = ui.root->findChild<QQuickItem*>("bold");
    ASSERT_TRUE(spoiler && regular && bold);
    QImage image;
    ASSERT_TRUE(test::spinUntil([&] {
        image = ui.window.grabWindow();
        return !image.isNull();
    }));
    // Black at 0.36 on white, the block glyph over a background of the same colour.
    const int expected = qRound(255 * (1 - 0.36) * (1 - 0.36));
    for (double fx : {0.2, 0.5, 0.8}) {
        const QPoint at = spoiler->mapToScene(QPointF(spoiler->width() * fx, spoiler->height() / 2)).toPoint();
        const QColor c = image.pixelColor(at);
        EXPECT_NEAR(c.red(), expected, 20) << fx;
        EXPECT_EQ(c.green(), c.red()) << fx;
    }
    auto inkRight = [&](QQuickItem* item) {
        const QRect box = item->mapRectToScene(QRectF(0, 0, item->width() + 40, item->height())).toRect();
        int right = -1;
        for (int y = box.top(); y <= box.bottom(); ++y)
            for (int x = box.left(); x <= box.right() && x < image.width(); ++x)
                if (qGray(image.pixel(x, y)) < 128) right = std::max(right, x);
        return right;
    };
    // Bold draws heavier strokes in any font (in the app's Roboto its words
    // end only a pixel or two further right than the regular ones).
    auto ink = [&](QQuickItem* item) {
        const QRect box = item->mapRectToScene(QRectF(0, 0, item->width(), item->height())).toRect() & image.rect();
        int dark = 0;
        for (int y = box.top(); y <= box.bottom(); ++y)
            for (int x = box.left(); x <= box.right(); ++x) dark += qGray(image.pixel(x, y)) < 128;
        return dark;
    };
    EXPECT_GE(inkRight(bold), inkRight(regular));
    EXPECT_GT(ink(bold), ink(regular) * 5 / 4) << ink(bold) << " dark pixels against " << ink(regular);
    EXPECT_GT(bold->implicitWidth(), regular->implicitWidth());
    EXPECT_TRUE(ui.loader.warnings().isEmpty()) << ui.loader.warnings().join('\n').toStdString();
}

TEST_F(BbcodeTextTest, TapsToggleSpoilersAndLinksTellTapFromLongPress) {
    test::FakeClock clock;
    test::UiTestWindow ui({480, 300}, R"(
import QtQuick
import Quorvinel.Core.Bbcode
Item {
    anchors.fill: parent
    property var taps: []
    property var longPresses: []
    BbcodeText {
        objectName: "spoiler"; width: 400; font.pixelSize: 24
        text: "[spoiler]secret[/spoiler]"
    }
    BbcodeText {
        objectName: "link"; y: 60; width: 400; font.pixelSize: 24
        text: "[url=example.org]LINKLINK[/url] tail"
        linkTapAction: function(address) { parent.taps = parent.taps.concat([address]) }
        linkLongPressAction: function(address) { parent.longPresses = parent.longPresses.concat([address]) }
    }
    BbcodeText {
        objectName: "tapOnly"; y: 120; width: 400; font.pixelSize: 24; selectable: true
        text: "www.tap.org"
        linkTapAction: function(address) { parent.taps = parent.taps.concat([address]) }
    }
})");
    ASSERT_TRUE(ui.root);
    ASSERT_TRUE(ui.show());
    QQuickItem* spoiler = ui.root->findChild<QQuickItem*>("spoiler");
    QQuickItem* link = ui.root->findChild<QQuickItem*>("link");
    QQuickItem* tapOnly = ui.root->findChild<QQuickItem*>("tapOnly");
    ASSERT_TRUE(spoiler && link && tapOnly);
    auto* spoilerState = spoiler->property("textState").value<BbcodeTextState*>();
    const QPointF spoilerAt = spoiler->mapToScene(QPointF(10, spoiler->height() / 2));
    click(ui.window, spoilerAt);
    EXPECT_TRUE(spoilerState->revealedSpoilers().contains(0));
    EXPECT_TRUE(spoilerState->richText().contains(QStringLiteral("secret")));
    click(ui.window, spoilerAt);
    EXPECT_FALSE(spoilerState->richText().contains(QStringLiteral("secret")));

    const QPointF linkAt = link->mapToScene(QPointF(10, link->height() / 2));
    auto list = [&](const char* name) { return ui.root->property(name).toStringList(); };
    // Held for 450 ms: only the long press, once.
    mouse(ui.window, QEvent::MouseButtonPress, linkAt);
    clock.advance(449ms);
    EXPECT_TRUE(list("longPresses").isEmpty());
    clock.advance(1ms);
    clock.advance(500ms);
    mouse(ui.window, QEvent::MouseButtonRelease, linkAt);
    EXPECT_EQ(list("longPresses"), QStringList{QStringLiteral("https://example.org")});
    EXPECT_TRUE(list("taps").isEmpty());
    // A quick tap: only the tap.
    mouse(ui.window, QEvent::MouseButtonPress, linkAt);
    clock.advance(100ms);
    mouse(ui.window, QEvent::MouseButtonRelease, linkAt);
    clock.advance(1000ms);
    EXPECT_EQ(list("taps"), QStringList{QStringLiteral("https://example.org")});
    EXPECT_EQ(list("longPresses").size(), 1);
    // A press that moves beyond the slop gives the link up: neither handler
    // runs, however long it is then held; a small jitter is still a tap.
    const struct {
        double moveBy;
        int taps;
    } moves[] = {{60, 1}, {2, 2}};
    for (const auto& m : moves) {
        SCOPED_TRACE(m.moveBy);
        mouse(ui.window, QEvent::MouseButtonPress, linkAt);
        drag(ui.window, linkAt + QPointF(m.moveBy, 0));
        clock.advance(100ms);
        mouse(ui.window, QEvent::MouseButtonRelease, linkAt + QPointF(m.moveBy, 0));
        EXPECT_EQ(list("taps").size(), m.taps);
        mouse(ui.window, QEvent::MouseButtonPress, linkAt);
        drag(ui.window, linkAt + QPointF(0, m.moveBy));
        clock.advance(600ms);
        mouse(ui.window, QEvent::MouseButtonRelease, linkAt);
        EXPECT_EQ(list("longPresses").size(), m.moveBy > 10 ? 1 : 2);
    }

    // Without a long-press handler a link taps however long it is held; the
    // selectable form takes links the same way.
    const QPointF tapAt = tapOnly->mapToScene(QPointF(10, tapOnly->height() / 2));
    mouse(ui.window, QEvent::MouseButtonPress, tapAt);
    clock.advance(2000ms);
    mouse(ui.window, QEvent::MouseButtonRelease, tapAt);
    EXPECT_EQ(list("taps").size(), 3);
    EXPECT_EQ(list("taps").last(), QStringLiteral("https://www.tap.org"));
    EXPECT_TRUE(ui.loader.warnings().isEmpty()) << ui.loader.warnings().join('\n').toStdString();
}

TEST_F(BbcodeTextTest, RevealedSpoilersFollowTheirPositionWhenTheTextChanges) {
    BbcodeTextState state;
    state.setText(QStringLiteral("[spoiler]a[/spoiler] [spoiler]b[/spoiler]"));
    state.toggleSpoiler(1);
    EXPECT_TRUE(state.richText().contains(u'b'));
    // The second spoiler of the new text is the open one; the first stays hidden.
    state.setText(QStringLiteral("edited [spoiler]alpha[/spoiler] [spoiler]beta[/spoiler]"));
    EXPECT_TRUE(state.richText().contains(QStringLiteral("beta")));
    EXPECT_FALSE(state.richText().contains(QStringLiteral("alpha")));
    EXPECT_EQ(state.spoilerCount(), 2);
    // The edge line breaks go before parsing; HTML breaks become lines.
    state.setText(QStringLiteral("\n\nx<br>y\n"));
    EXPECT_EQ(bbcodeRunsText(state.runs()), QStringLiteral("x\ny"));
}

// The selectable form offers the usual selection menu on a right click:
// copy while something is selected, select all while not all is; the plain
// form has none.
TEST_F(BbcodeTextTest, ARightClickOnTheSelectableFormOpensItsSelectionMenu) {
    test::UiTestWindow ui({480, 300}, R"(
import QtQuick
import Quorvinel.Core.Bbcode
Column {
    width: 460
    BbcodeText { objectName: "selectable"; width: 460; height: 100; font.pixelSize: 20; selectable: true; text: "[b]Hello[/b] world" }
    BbcodeText { objectName: "plain"; width: 460; height: 100; font.pixelSize: 20; text: "[b]Hello[/b] world" }
})");
    ASSERT_TRUE(ui.root);
    ASSERT_TRUE(ui.show());
    auto* selectable = ui.root->findChild<QQuickItem*>("selectable");
    auto* plain = ui.root->findChild<QQuickItem*>("plain");
    ASSERT_TRUE(selectable && plain);
    auto* edit = selectable->property("view").value<QQuickItem*>();
    ASSERT_TRUE(edit);
    const auto rightClick = [&](QQuickItem* on) {
        const QPointF at = on->mapToScene(QPointF(20, 12));
        for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent event(type, at, at, ui.window.mapToGlobal(at), Qt::RightButton,
                              type == QEvent::MouseButtonPress ? Qt::RightButton : Qt::NoButton, {});
            QGuiApplication::sendEvent(&ui.window, &event);
        }
    };
    const auto menuOf = [](QQuickItem* view) { return view->property("selectionMenu").value<QObject*>(); };
    const auto entryAt = [](QObject* menu, int i) {
        QQuickItem* entry = nullptr;
        QMetaObject::invokeMethod(menu, "itemAt", Q_RETURN_ARG(QQuickItem*, entry), Q_ARG(int, i));
        return entry;
    };
    // The menu's entries by label, "(off)" after one that cannot act now.
    const auto entries = [&](QObject* menu) {
        QStringList shown;
        for (int i = 0; i < menu->property("count").toInt(); ++i) {
            if (QQuickItem* entry = entryAt(menu, i))
                shown << entry->property("text").toString() + (entry->property("enabled").toBool() ? "" : " (off)");
        }
        return shown;
    };
    const auto trigger = [&](QObject* menu, const QString& label) {
        for (int i = 0; i < menu->property("count").toInt(); ++i) {
            QQuickItem* entry = entryAt(menu, i);
            if (entry && entry->property("text").toString() == label && entry->property("enabled").toBool())
                return QMetaObject::invokeMethod(entry, "triggered");
        }
        return false;
    };

    rightClick(plain);
    EXPECT_FALSE(menuOf(plain) && menuOf(plain)->property("opened").toBool()) << "the plain form has no menu";

    rightClick(selectable);
    QObject* menu = menuOf(selectable);
    ASSERT_TRUE(menu);
    ASSERT_TRUE(test::spinUntil([&] { return menu->property("opened").toBool(); }));
    EXPECT_EQ(entries(menu), QStringList({QStringLiteral("Копировать (off)"), QStringLiteral("Выбрать все")}))
        << "nothing to copy yet";
    ASSERT_TRUE(trigger(menu, QStringLiteral("Выбрать все")));
    EXPECT_EQ(edit->property("selectedText").toString(), QStringLiteral("Hello world"));
    ASSERT_TRUE(test::spinUntil([&] { return !menu->property("opened").toBool(); }));

    rightClick(selectable);
    ASSERT_TRUE(test::spinUntil([&] { return menu->property("opened").toBool(); }));
    EXPECT_EQ(entries(menu), QStringList({QStringLiteral("Копировать"), QStringLiteral("Выбрать все (off)")}))
        << "all is selected already";
    EXPECT_EQ(edit->property("selectedText").toString(), QStringLiteral("Hello world")) << "the click lost the selection";
    QGuiApplication::clipboard()->clear();
    ASSERT_TRUE(trigger(menu, QStringLiteral("Копировать")));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("Hello world"));
    EXPECT_TRUE(ui.loader.warnings().isEmpty()) << ui.loader.warnings().join('\n').toStdString();
}

// Rich text ignores a Text's elide: the view cuts a long text itself so that
// it ends in an ellipsis within its lines; the selectable form only clips.
TEST_F(BbcodeTextTest, ALongLimitedTextEndsInAnEllipsisOnItsLastLine) {
    test::UiTestWindow ui({480, 600}, R"(
import QtQuick
import Quorvinel.Core.Bbcode
Column {
    width: 400
    spacing: 10
    property string longText: "Lorem ipsum dolor sit amet, [b]consectetur[/b] adipiscing elit, sed do eiusmod tempor incididunt ut labore et dolore magna aliqua. Ut enim ad minim veniam, quis nostrud exercitation ullamco laboris nisi ut aliquip ex ea commodo consequat."
    BbcodeText { objectName: "line"; width: 300; font.pixelSize: 20; text: "one" }
    BbcodeText { objectName: "elided"; width: 300; font.pixelSize: 20; maxLines: 2; elide: Text.ElideRight; text: parent.longText }
    BbcodeText { objectName: "clipped"; width: 300; font.pixelSize: 20; maxLines: 2; text: parent.longText }
    BbcodeText { objectName: "selectable"; width: 300; font.pixelSize: 20; maxLines: 2; elide: Text.ElideRight; selectable: true; text: parent.longText }
    BbcodeText { objectName: "short"; width: 300; font.pixelSize: 20; maxLines: 2; elide: Text.ElideRight; text: "short words" }
    BbcodeText { objectName: "narrowed"; width: 200; font.pixelSize: 20; maxLines: 3; elide: Text.ElideRight; text: parent.longText }
})");
    ASSERT_TRUE(ui.root);
    ASSERT_TRUE(ui.show());
    const qreal line = ui.root->findChild<QQuickItem*>("line")->height();
    ASSERT_GT(line, 0);
    struct Row {
        const char* name;
        int lines;
        bool ellipsis;
    };
    const Row rows[] = {
        {"elided", 2, true}, {"clipped", 2, false}, {"selectable", 2, false}, {"short", 1, false}, {"narrowed", 3, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto* item = ui.root->findChild<QQuickItem*>(row.name);
        ASSERT_TRUE(item);
        auto* state = item->property("textState").value<BbcodeTextState*>();
        ASSERT_TRUE(state);
        auto* view = item->property("view").value<QQuickItem*>();
        ASSERT_TRUE(view);
        const QString shown = view->property("text").toString();
        EXPECT_EQ(shown.contains(QStringLiteral("\u2026")), row.ellipsis) << shown.toStdString();
        EXPECT_EQ(state->elided(), row.ellipsis);
        // Its own layout takes the lines and no more: the ellipsis is on the last.
        EXPECT_GT(view->property("implicitHeight").toReal(), (row.lines - 0.5) * line);
        EXPECT_LT(item->height(), (row.lines + 0.5) * line);
        if (row.ellipsis) {
            EXPECT_LT(view->property("implicitHeight").toReal(), (row.lines + 0.5) * line);
            EXPECT_TRUE(shown.contains(QStringLiteral("Lorem"))) << "the text keeps its start";
            EXPECT_FALSE(shown.contains(QStringLiteral("consequat"))) << "and loses its end";
        }
    }
    test::saveViewShot(ui.window, QStringLiteral("bbcode-ellipsis"));
    EXPECT_TRUE(ui.loader.warnings().isEmpty()) << ui.loader.warnings().join('\n').toStdString();
}

TEST_F(BbcodeTextTest, MaxLinesLimitBothForms) {
    test::UiTestWindow ui({480, 400}, R"(
import QtQuick
import Quorvinel.Core.Bbcode
Item {
    anchors.fill: parent
    BbcodeText { objectName: "all"; width: 400; font.pixelSize: 20; text: "one\ntwo\nthree" }
    BbcodeText { objectName: "plain"; y: 120; width: 400; font.pixelSize: 20; maxLines: 1; text: "one\ntwo\nthree" }
    BbcodeText { objectName: "selectable"; y: 200; width: 400; font.pixelSize: 20; maxLines: 1; selectable: true; text: "one\ntwo\nthree" }
})");
    ASSERT_TRUE(ui.root);
    ASSERT_TRUE(ui.show());
    QQuickItem* all = ui.root->findChild<QQuickItem*>("all");
    QQuickItem* plain = ui.root->findChild<QQuickItem*>("plain");
    QQuickItem* selectable = ui.root->findChild<QQuickItem*>("selectable");
    ASSERT_TRUE(all && plain && selectable);
    EXPECT_GT(all->implicitHeight(), 2.5 * plain->implicitHeight());
    EXPECT_LT(selectable->implicitHeight(), 1.5 * plain->implicitHeight());
    EXPECT_GT(selectable->implicitHeight(), 0.5 * plain->implicitHeight());
    EXPECT_TRUE(ui.loader.warnings().isEmpty()) << ui.loader.warnings().join('\n').toStdString();
}

TEST_F(BbcodeTextTest, SampleShot) {
    test::UiTestWindow ui({520, 260}, R"(
import QtQuick
import Quorvinel.Core.Bbcode
Rectangle {
    anchors.fill: parent
    color: "#f4f8fd"
    BbcodeText {
        x: 16; y: 16; width: 488
        font.pixelSize: 16
        color: "#1a1c1e"
        text: "[b]Bold[/b], [i]italic[/i], [u]under[/u] and [s]struck[/s].\n[quote]A quoted line\nand another[/quote]\nCode: [code]let x = 1[/code]\nLink: [url=example.org]example.org[/url], detected https://example.org/page!\nSpoiler: [spoiler]hidden words[/spoiler] &lt;img src=x&gt;"
    }
})");
    ASSERT_TRUE(ui.root);
    ASSERT_TRUE(ui.show());
    test::saveViewShot(ui.window, QStringLiteral("bbcode-sample"));
    EXPECT_TRUE(ui.loader.warnings().isEmpty()) << ui.loader.warnings().join('\n').toStdString();
}

}  // namespace
}  // namespace quorvinel
