#include "core/composer/composer_context_menu.h"
#include "core/composer/format_menu_state.h"
#include "core/composer/message_format_panel_state.h"
#include "core/service_reset.h"
#include "core/ui/view_insets.h"
#include "support/view_shot.h"

#include "../ui/quick_test_window.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>

namespace quorvinel {
namespace {

using namespace std::chrono_literals;

const QByteArray kComposer = R"(
import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Composer
import Quorvinel.Core.Ui
Rectangle {
    anchors.fill: parent
    color: "#f4f8fd"
    // The screens' back key: Escape that no control took.
    EscapeFallback {
        objectName: "back"
        property int backs: 0
        onTriggered: backs++
    }
    Rectangle {
        objectName: "composer"
        x: 280; y: 690; width: 560; height: 60
        radius: 16
        color: "#ffffff"
        border.color: "#d6e2f0"
        TextArea {
            id: area
            objectName: "area"
            x: 20; y: 10; width: 500; height: 40
            persistentSelection: true
            font.pixelSize: 15
            text: "see www.example.org now"
            ComposerContextMenu { field: area }
        }
    }
})";

void mouse(QQuickWindow& window, QEvent::Type type, QPointF at, Qt::MouseButton button) {
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonPress ? button : Qt::NoButton;
    QMouseEvent event(type, at, at, window.mapToGlobal(at), button, buttons, {});
    QGuiApplication::sendEvent(&window, &event);
}

void click(QQuickWindow& window, QPointF at, Qt::MouseButton button = Qt::LeftButton) {
    mouse(window, QEvent::MouseButtonPress, at, button);
    mouse(window, QEvent::MouseButtonRelease, at, button);
}

QPointF centreOf(const QQuickItem* item) { return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)); }

// Before the first window of the program, whichever suite makes it: the
// shot's grab needs the software renderer.
class SoftwareRendering : public ::testing::Environment {
public:
    void SetUp() override { test::useSoftwareRendering(); }
};
[[maybe_unused]] ::testing::Environment* const softwareRendering =
    ::testing::AddGlobalTestEnvironment(new SoftwareRendering);

class FormatMenuViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetServicesForTesting();
        QGuiApplication::clipboard()->setText(QStringLiteral("pasted"));
        ui = std::make_unique<test::UiTestWindow>(QSize(1280, 820), kComposer);
        ASSERT_TRUE(ui->root);
        ASSERT_TRUE(ui->show());
        area = ui->root->findChild<QQuickItem*>(QStringLiteral("area"));
        ASSERT_TRUE(area);
        area->forceActiveFocus();
    }
    void TearDown() override {
        MessageFormatContextMenuHost::setRouteUrlForTesting(QUrl());
        if (ui) EXPECT_TRUE(ui->loader.warnings().isEmpty()) << ui->loader.warnings().join('\n').toStdString();
        ui.reset();
        resetServicesForTesting();
    }

    QQuickItem* scene() const { return ui->window.contentItem(); }
    QQuickItem* find(const char* name) const { return test::findItem(scene(), QString::fromLatin1(name)); }
    QQuickItem* panel() const { return find("message-format-context-menu-panel"); }
    std::string text() const { return area->property("text").toString().toStdString(); }
    void select(int start, int end) { QMetaObject::invokeMethod(area, "select", Q_ARG(int, start), Q_ARG(int, end)); }

    // A right click on the field; waits for the panel and its layout.
    // `drawFrame` off for a shot: the software renderer's later grab of the
    // same window holds only what changed since.
    QQuickItem* openByRightClick(bool drawFrame = true) {
        click(ui->window, area->mapToScene(QPointF(60, 20)), Qt::RightButton);
        // Until the fade-in has ended: frames were drawn, so rows are laid out.
        if (!test::spinUntil([this] {
                QQuickItem* open = panel();
                QQuickItem* popup = open;
                while (popup && !popup->inherits("QQuickPopupItem")) popup = popup->parentItem();
                return open && open->isVisible() && open->height() > 0 && popup && popup->opacity() == 1.0;
            }))
            return nullptr;
        // A frame drawn now lays out the rows even where the test window
        // draws none by itself.
        if (drawFrame) ui->window.grabWindow();
        return panel();
    }
    // Swipes the pager to the action's page; the button once it is in view.
    QQuickItem* showButton(MessageFormatPanelState* state, int action) {
        if (!state) return nullptr;
        state->setCurrentPage(action / state->perPage());
        QQuickItem* pager = find("messageFormatPanelPager");
        QQuickItem* button = find(QStringLiteral("messageFormatButton:%1").arg(action).toLatin1().constData());
        if (!pager || !button) return nullptr;
        const bool shown = test::spinUntil([&] {
            const QRectF view = pager->mapRectToScene(QRectF(0, 0, pager->width(), pager->height()));
            return view.contains(button->mapRectToScene(QRectF(0, 0, button->width(), button->height())));
        });
        return shown ? button : nullptr;
    }
    // Scrolls the items strip to the row's item; the item once it is in view.
    QQuickItem* showItem(int index) {
        QQuickItem* strip = find("messageFormatContextMenuItems");
        if (!strip) return nullptr;
        QQuickItem* item = find(QStringLiteral("messageFormatContextMenuItem:%1").arg(index).toLatin1().constData());
        if (!item) return nullptr;
        QMetaObject::invokeMethod(strip, "reveal", Q_ARG(QVariant, QVariant::fromValue(item)));
        const bool shown = test::spinUntil([&] {
            const QRectF view = strip->mapRectToScene(QRectF(0, 0, strip->width(), strip->height()));
            return view.contains(item->mapRectToScene(QRectF(0, 0, item->width(), item->height())));
        });
        return shown ? item : nullptr;
    }
    bool waitUntilClosed() {
        return test::spinUntil([this] { return !panel() && !FormatMenuState::instance().isSoftKeyboardSuppressed(); });
    }

    std::unique_ptr<test::UiTestWindow> ui;
    QQuickItem* area = nullptr;
};

TEST_F(FormatMenuViewTest, RightClickOpensOnePanelOverTheSelection) {
    select(4, 19);
    FormatMenuState& menus = FormatMenuState::instance();
    EXPECT_FALSE(menus.isSoftKeyboardSuppressed());
    QQuickItem* open = openByRightClick(false);
    ASSERT_TRUE(open);
    EXPECT_TRUE(menus.formatMenuOpen());
    EXPECT_TRUE(menus.isSoftKeyboardSuppressed());
    EXPECT_EQ(menus.openFormatMenuCount(), 1);

    // A desktop window: 16 left of the field (at 300), above the selection.
    const QPointF topLeft = open->mapToScene(QPointF(0, 0));
    EXPECT_DOUBLE_EQ(topLeft.x(), 284);
    EXPECT_DOUBLE_EQ(open->width(), 384);
    EXPECT_LE(topLeft.y() + open->height(), area->mapToScene(QPointF(0, 0)).y());
    EXPECT_TRUE(find("messageFormatContextMenuItemsRow"));

    // While it is open, any further request shows nothing.
    EXPECT_FALSE(menus.buildComposerContextMenu(area, QPointF(10, 10), true));
    QCoreApplication::processEvents();
    EXPECT_EQ(menus.openFormatMenuCount(), 1);

    test::saveViewShot(ui->window, QStringLiteral("format-menu-desktop"));

    // The field kept its focus and its selection.
    EXPECT_TRUE(area->hasActiveFocus());
    EXPECT_EQ(area->property("selectedText").toString(), QStringLiteral("www.example.org"));

    // A tap outside closes it; then a new request opens one again.
    click(ui->window, {60, 60});
    ASSERT_TRUE(waitUntilClosed());
    EXPECT_FALSE(menus.formatMenuOpen());
    EXPECT_EQ(text(), "see www.example.org now");
    ASSERT_TRUE(openByRightClick());
}

TEST_F(FormatMenuViewTest, PressAndHoldOpensIt) {
    const QPointF at = area->mapToScene(QPointF(60, 20));
    mouse(ui->window, QEvent::MouseButtonPress, at, Qt::LeftButton);
    EXPECT_TRUE(test::spinUntil([this] { return panel() != nullptr; }));
    mouse(ui->window, QEvent::MouseButtonRelease, at, Qt::LeftButton);
    // The release under the open menu is no tap on it.
    QCoreApplication::processEvents();
    EXPECT_TRUE(panel() && panel()->isVisible());
    click(ui->window, {60, 60});
    EXPECT_TRUE(waitUntilClosed());
}

// The menu's press and hold must leave a plain click to the field: a click
// focuses it, so the keys that follow reach it.
TEST_F(FormatMenuViewTest, AClickFocusesTheFieldAndItsKeysReachIt) {
    ui->root->forceActiveFocus();
    ASSERT_FALSE(area->hasActiveFocus());
    click(ui->window, area->mapToScene(QPointF(60, 20)));
    ASSERT_TRUE(test::spinUntil([this] { return area->hasActiveFocus(); }));
    QKeyEvent press(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
    QGuiApplication::sendEvent(&ui->window, &press);
    EXPECT_NE(text().find('x'), std::string::npos) << text();
    EXPECT_EQ(panel(), nullptr) << "a click opens no menu";
}

TEST_F(FormatMenuViewTest, BoldWrapsAndClosesAndADoubleTapRunsOnce) {
    select(0, 3);
    ASSERT_TRUE(openByRightClick());
    QQuickItem* bold = find("messageFormatButton:0");
    ASSERT_TRUE(bold);
    const QPointF at = centreOf(bold);
    click(ui->window, at);
    click(ui->window, at);

    ASSERT_TRUE(waitUntilClosed());
    EXPECT_EQ(text(), "[b]see[/b] www.example.org now");
    EXPECT_EQ(area->property("cursorPosition").toInt(), 10);
    EXPECT_FALSE(FormatMenuState::instance().formatMenuOpen());
}

TEST_F(FormatMenuViewTest, LinkDialogAsksOnceAndInsertsTheLink) {
    select(4, 19);
    ASSERT_TRUE(openByRightClick());
    QQuickItem* panelItem = find("messageFormatPanel");
    ASSERT_TRUE(panelItem);
    QPointer<MessageFormatPanelState> state = panelItem->property("formatState").value<MessageFormatPanelState*>();
    ASSERT_TRUE(state);
    QQuickItem* link = showButton(state, 7);
    ASSERT_TRUE(link);
    click(ui->window, centreOf(link));
    // The menu closed first; a second tap while the dialog is up is ignored.
    EXPECT_FALSE(panel() && panel()->isVisible());
    if (state) {
        EXPECT_TRUE(state->busy());
        state->tap(area, static_cast<int>(MessageFormatAction::Bold));
    }
    ASSERT_TRUE(test::spinUntil([this] { return find("linkAddressField") != nullptr; }));
    QQuickItem* field = find("linkAddressField");
    // The selection looks like an address: the field starts with it.
    EXPECT_EQ(field->property("text").toString(), QStringLiteral("www.example.org"));
    EXPECT_EQ(text(), "see www.example.org now");
    field->setProperty("text", QStringLiteral(" example.org/a "));
    ASSERT_TRUE(test::spinUntil([field] { return field->hasActiveFocus(); }));
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QGuiApplication::sendEvent(&ui->window, &press);
    ASSERT_TRUE(test::spinUntil([this] { return find("linkAddressField") == nullptr; }));
    EXPECT_EQ(text(), "see [url=https://example.org/a]www.example.org[/url] now");

    // Cancelled: nothing changes.
    select(0, 3);
    ASSERT_TRUE(openByRightClick());
    QQuickItem* again = showButton(find("messageFormatPanel")->property("formatState").value<MessageFormatPanelState*>(), 7);
    ASSERT_TRUE(again);
    click(ui->window, centreOf(again));
    ASSERT_TRUE(test::spinUntil([this] { return find("linkAddressCancel") != nullptr; }));
    EXPECT_EQ(find("linkAddressField")->property("text").toString(), QString()) << "one word without a dot";
    QQuickItem* cancel = find("linkAddressCancel");
    click(ui->window, centreOf(cancel));
    ASSERT_TRUE(test::spinUntil([this] { return find("linkAddressField") == nullptr; }));
    EXPECT_EQ(text(), "see [url=https://example.org/a]www.example.org[/url] now");
}

TEST_F(FormatMenuViewTest, ItemsRowAndBackButton) {
    select(4, 8);
    ASSERT_TRUE(openByRightClick());
    auto* route = find("messageFormatContextMenuItemsRow")->property("routeState").value<MessageFormatContextMenuRouteState*>();
    ASSERT_TRUE(route);
    QStringList labels;
    for (const QVariant& entry : route->itemsForView()) labels << entry.toMap().value(QStringLiteral("label")).toString();
    EXPECT_EQ(labels.join(u'|').toStdString(), "Выбрать все|Очистить|Копировать|Удалить|Вставить");

    // Delete removes the selection and closes the menu; the keyboard stays away.
    QQuickItem* remove = showItem(3);
    ASSERT_TRUE(remove);
    EXPECT_EQ(test::findItem(remove, QStringLiteral("messageFormatContextMenuItemLabel"))->property("text").toString().toStdString(),
              "Удалить");
    click(ui->window, centreOf(remove));
    ASSERT_TRUE(waitUntilClosed());
    EXPECT_EQ(text(), "see example.org now");

    // The back button closes it and gives the field the focus back.
    ASSERT_TRUE(openByRightClick());
    area->setFocus(false);
    ASSERT_FALSE(area->hasActiveFocus());
    click(ui->window, centreOf(find("messageFormatContextMenuBack")));
    ASSERT_TRUE(waitUntilClosed());
    EXPECT_TRUE(test::spinUntil([this] { return area->hasActiveFocus(); }));
    EXPECT_EQ(text(), "see example.org now");
}

// Escape closes the menu and stays with it: the screen behind does not go
// back. A menu whose field leaves the view closes with it.
TEST_F(FormatMenuViewTest, EscapeAndAFieldThatGoesCloseTheMenuOnly) {
    QQuickItem* back = find("back");
    ASSERT_TRUE(back);
    auto escape = [this] {
        for (const QEvent::Type type : {QEvent::ShortcutOverride, QEvent::KeyPress, QEvent::KeyRelease}) {
            QKeyEvent event(type, Qt::Key_Escape, Qt::NoModifier);
            QGuiApplication::sendEvent(&ui->window, &event);
        }
    };
    select(4, 8);
    ASSERT_TRUE(openByRightClick());
    escape();
    ASSERT_TRUE(waitUntilClosed());
    EXPECT_EQ(back->property("backs").toInt(), 0) << "the Escape went on to the screen";
    EXPECT_TRUE(test::spinUntil([this] { return area->hasActiveFocus(); }));
    escape();
    EXPECT_EQ(back->property("backs").toInt(), 1) << "without a menu Escape is the back key";

    ASSERT_TRUE(openByRightClick());
    area->setVisible(false);
    EXPECT_TRUE(waitUntilClosed());
    EXPECT_FALSE(FormatMenuState::instance().formatMenuOpen());
    area->setVisible(true);
}

// The pager keeps its page when it is laid out again at another width,
// each page still as wide as the pager.
TEST_F(FormatMenuViewTest, ThePagerKeepsItsPageAcrossAWidthChange) {
    ASSERT_TRUE(openByRightClick());
    auto* state = find("messageFormatPanel")->property("formatState").value<MessageFormatPanelState*>();
    ASSERT_TRUE(state);
    ASSERT_GT(state->pages(), 1);
    const int last = state->pages() - 1;
    ASSERT_TRUE(showButton(state, last * state->perPage()));
    ASSERT_EQ(state->currentPage(), last);
    QQuickItem* pager = find("messageFormatPanelPager");
    ASSERT_TRUE(pager);
    // Laid out again at another width (as a window resize does).
    pager->setWidth(pager->width() - 40);
    EXPECT_EQ(state->currentPage(), last);
    EXPECT_TRUE(test::spinUntil([&] {
        return qAbs(pager->property("contentX").toReal() - last * pager->width()) < 0.5;
    })) << pager->property("contentX").toReal() << " for page " << last << " of width " << pager->width();
}

TEST_F(FormatMenuViewTest, WithoutFormattingTheStandardMenu) {
    select(0, 3);
    ASSERT_TRUE(FormatMenuState::instance().buildComposerContextMenu(area, QPointF(60, 20), false));
    EXPECT_FALSE(FormatMenuState::instance().formatMenuOpen());
    QStringList labels;
    ASSERT_TRUE(test::spinUntil([&] {
        labels.clear();
        QList<QQuickItem*> pending{scene()};
        while (!pending.isEmpty()) {
            QQuickItem* item = pending.takeFirst();
            if (item->inherits("QQuickMenuItem") && item->isVisible()) labels << item->property("text").toString();
            pending << item->childItems();
        }
        return labels.size() == 4;
    }));
    labels.sort();
    QStringList expected{QStringLiteral("Вырезать"), QStringLiteral("Копировать"), QStringLiteral("Вставить"),
                         QStringLiteral("Выбрать все")};
    expected.sort();
    EXPECT_EQ(labels, expected);
    EXPECT_FALSE(panel());
}

TEST_F(FormatMenuViewTest, AMenuThatFailsToOpenFreesTheNextRequest) {
    MessageFormatContextMenuHost::setRouteUrlForTesting(QUrl(QStringLiteral("qrc:/missing/Menu.qml")));
    FormatMenuState& menus = FormatMenuState::instance();
    ASSERT_TRUE(menus.buildComposerContextMenu(area, QPointF(10, 10), true));
    EXPECT_TRUE(menus.formatMenuOpen());
    ASSERT_TRUE(test::spinUntil([&] { return !menus.formatMenuOpen(); }));
    EXPECT_EQ(menus.openFormatMenuCount(), 0);
    MessageFormatContextMenuHost::setRouteUrlForTesting(QUrl());
    ASSERT_TRUE(openByRightClick());
}

TEST_F(FormatMenuViewTest, OneMenuAtATimeAndAHostAsksOnce) {
    FormatMenuState& menus = FormatMenuState::instance();
    // Two composers asking in the same frame: the first one's menu opens.
    auto* first = new MessageFormatContextMenuHost(area, composerFieldMenuItems(area), {QPointF(10, 10), std::nullopt});
    MessageFormatContextMenuHost second(area, composerFieldMenuItems(area), {QPointF(20, 10), std::nullopt});
    QPointer<MessageFormatContextMenuHost> firstAlive(first);
    ASSERT_TRUE(first->open());
    EXPECT_FALSE(second.open());
    EXPECT_FALSE(first->open()) << "a host asks once in its life";
    ASSERT_TRUE(test::spinUntil([&] { return panel() != nullptr; }));
    EXPECT_EQ(menus.openFormatMenuCount(), 1);
    ui->window.grabWindow();
    click(ui->window, centreOf(find("messageFormatContextMenuBack")));
    ASSERT_TRUE(waitUntilClosed());
    ASSERT_TRUE(test::spinUntil([&] { return !firstAlive && !menus.formatMenuOpen(); }));
    // Closed: a new host in any composer opens again.
    ASSERT_TRUE(openByRightClick());
}

TEST_F(FormatMenuViewTest, AHostGoneBeforeItsFrameLeavesTheFlagClear) {
    FormatMenuState& menus = FormatMenuState::instance();
    auto* host = new MessageFormatContextMenuHost(area, composerFieldMenuItems(area), {QPointF(10, 10), std::nullopt});
    ASSERT_TRUE(host->open());
    EXPECT_TRUE(menus.formatMenuOpen());
    delete host;  // before the posted show ran
    EXPECT_FALSE(menus.formatMenuOpen());
    QCoreApplication::processEvents();
    EXPECT_FALSE(panel());
    ASSERT_TRUE(openByRightClick());
}

TEST_F(FormatMenuViewTest, AnOpenKeyboardKeepsThePanelOffTheComposer) {
    ViewInsets::instance().setSourceForTesting([](const QQuickWindow*) { return 300.0; });
    select(0, 3);
    QQuickItem* open = openByRightClick();
    const double bottom = open ? open->mapToScene(QPointF(0, open->height())).y() : -1;
    ViewInsets::instance().setSourceForTesting({});
    ASSERT_TRUE(open);
    // 820 high less the keyboard's 300 and 72 is 448, and 18 above that.
    EXPECT_DOUBLE_EQ(bottom, 430);
}

TEST_F(FormatMenuViewTest, PressTableClosesAndReopensTheKeyboardAfterPasteOnly) {
    using K = ComposerMenuItemKind;
    struct Case {
        K kind;
        bool closes;
        bool refocuses;
        const char* text;
    };
    const Case cases[] = {
        {K::Cut, true, false, "see www.example.org now"},  // "Очистить": no tags to clear
        {K::Paste, true, true, "see pasted now"},
        {K::Delete, true, false, "see  now"},
        {K::Copy, true, false, "see www.example.org now"},
        {K::SelectAll, false, false, "see www.example.org now"},
    };
    for (const Case& c : cases) {
        area->setProperty("text", QStringLiteral("see www.example.org now"));
        select(4, 19);
        int actions = 0;
        const ComposerMenuItem own{c.kind, std::nullopt, [&] {
                                       ++actions;
                                       if (c.kind == K::Paste) QMetaObject::invokeMethod(area, "paste");
                                   }};
        MessageFormatContextMenuRouteState state(area, {own}, {});
        int closes = 0;
        QObject::connect(&state, &MessageFormatContextMenuRouteState::closeRequested, [&] { ++closes; });
        const QVariantList row = state.itemsForView();
        int index = 0;
        while (index < row.size() && row.at(index).toMap().value(QStringLiteral("kind")).toInt() != int(c.kind)) ++index;
        ASSERT_LT(index, row.size()) << int(c.kind);
        area->setFocus(false);
        ASSERT_FALSE(area->hasActiveFocus());
        state.pressItem(index);
        QCoreApplication::processEvents();
        EXPECT_EQ(closes, c.closes ? 1 : 0) << int(c.kind);
        EXPECT_EQ(area->hasActiveFocus(), c.refocuses) << int(c.kind);
        EXPECT_EQ(text(), c.text) << int(c.kind);
        // Copy puts the selection on the clipboard itself; its own action is not needed.
        const int expectedActions = (c.kind == K::Paste || c.kind == K::SelectAll) ? 1 : 0;
        EXPECT_EQ(actions, expectedActions) << int(c.kind);
    }
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), "www.example.org");
}

TEST(ComposerMenuItemsTest, FieldItemsFollowTheFieldState) {
    test::UiTestWindow ui({480, 200}, R"(
import QtQuick
import QtQuick.Controls
Item {
    anchors.fill: parent
    TextArea { objectName: "area"; width: 400; text: "abc" }
})");
    ASSERT_TRUE(ui.root);
    ASSERT_TRUE(ui.show());
    QQuickItem* area = ui.root->findChild<QQuickItem*>("area");
    ASSERT_TRUE(area);
    auto kinds = [area] {
        QString out;
        for (const ComposerMenuItem& item : composerFieldMenuItems(area)) out += QString::number(int(item.kind));
        return out;
    };
    using K = ComposerMenuItemKind;
    auto code = [](std::initializer_list<K> list) {
        QString out;
        for (K k : list) out += QString::number(int(k));
        return out;
    };
    QGuiApplication::clipboard()->clear();
    EXPECT_EQ(kinds(), code({K::SelectAll})) << "a caret: select all only";
    QMetaObject::invokeMethod(area, "select", Q_ARG(int, 0), Q_ARG(int, 3));
    EXPECT_EQ(kinds(), code({K::Cut, K::Copy})) << "all selected";
    QGuiApplication::clipboard()->setText(QStringLiteral("x"));
    QMetaObject::invokeMethod(area, "select", Q_ARG(int, 1), Q_ARG(int, 2));
    EXPECT_EQ(kinds(), code({K::Cut, K::Copy, K::Paste, K::SelectAll}));
    area->setProperty("readOnly", true);
    QMetaObject::invokeMethod(area, "select", Q_ARG(int, 1), Q_ARG(int, 2));
    EXPECT_EQ(kinds(), code({K::Copy, K::SelectAll})) << "read-only";
    EXPECT_TRUE(ui.loader.warnings().isEmpty()) << ui.loader.warnings().join('\n').toStdString();
}

}  // namespace
}  // namespace quorvinel
