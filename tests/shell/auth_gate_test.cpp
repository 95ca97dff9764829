#include "core/service_reset.h"
#include "core/settings/app_settings.h"
#include "shell/authgate/auth_gate_content.h"
#include "shell/authgate/auth_gate_layout.h"
#include "shell/authgate/auth_gate_panel_state.h"
#include "support/qml_test_loader.h"
#include "support/run_task.h"
#include "support/view_shot.h"
#include "support/mouse_clicks.h"

#include <gtest/gtest.h>

#include <functional>

#include <QGuiApplication>
#include <QMouseEvent>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>

namespace quorvinel {
namespace {

using test::findItem;
using test::spinUntil;
using K = AuthGateKind;
using F = AppFormFactor;

TEST(AuthGateLayoutTest, RulesByKindFormFactorAndScreen) {
    struct Case {
        const char* name;
        K kind;
        F formFactor;
        QSizeF screen;
        bool compactProfile, wide, twoColumns, buttonsInHero, separateRow, alignTop;
        double contentWidth;
        double panelWidth = 0;  // 0: the whole screen
    };
    const Case cases[] = {
        {"profile, upright phone", K::Profile, F::Phone, {390, 844}, true, false, false, true, false, true, 354},
        {"profile, wide upright phone", K::Profile, F::Phone, {540, 900}, true, false, true, true, false, true, 504},
        {"profile, phone sideways", K::Profile, F::Phone, {844, 390}, false, true, true, true, false, false, 808},
        {"profile, square phone", K::Profile, F::Phone, {500, 500}, true, false, false, true, false, true, 464},
        {"feed, upright phone", K::Feed, F::Phone, {390, 844}, false, false, false, false, true, false, 354},
        {"list, upright phone at 720", K::MyList, F::Phone, {720, 1280}, false, true, true, true, false, false, 684},
        {"feed, upright tablet", K::Feed, F::Tablet, {700, 1000}, false, true, true, true, false, false, 664},
        {"list, small desktop", K::MyList, F::Desktop, {600, 800}, false, true, true, true, false, false, 564},
        {"feed, large desktop", K::Feed, F::Desktop, {1600, 900}, false, true, true, true, false, false, 980},
        {"profile, desktop", K::Profile, F::Desktop, {390, 844}, false, true, true, true, false, false, 354},
        // Beside a side menu the panel is narrower than the screen.
        {"list, desktop beside a menu", K::MyList, F::Desktop, {1000, 800}, false, true, true, true, false, false, 664, 700},
        {"feed, wide desktop beside a menu", K::Feed, F::Desktop, {1600, 900}, false, true, true, true, false, false, 980, 1300},
    };
    for (const Case& c : cases) {
        AuthGateLayoutInput in;
        in.kind = c.kind;
        in.formFactor = c.formFactor;
        in.screen = c.screen;
        in.availableWidth = (c.panelWidth > 0 ? c.panelWidth : c.screen.width()) - 36;
        NavBarMediaData media;
        media.size = c.screen;
        in.navBar = FloatingNavBarMetrics::resolve(media, c.formFactor == F::Phone);
        const AuthGateLayout l = authGateLayout(in);
        EXPECT_EQ(l.compactProfile, c.compactProfile) << c.name;
        EXPECT_EQ(l.wide, c.wide) << c.name;
        EXPECT_EQ(l.twoColumns, c.twoColumns) << c.name;
        EXPECT_EQ(l.buttonsInHero, c.buttonsInHero) << c.name;
        EXPECT_EQ(l.separateActionRow, c.separateRow) << c.name;
        EXPECT_EQ(l.alignTop, c.alignTop) << c.name;
        EXPECT_EQ(l.actionRowIndex, 6) << c.name;
        EXPECT_DOUBLE_EQ(l.contentWidth, c.contentWidth) << c.name;
    }
}

TEST(AuthGateLayoutTest, BottomClearance) {
    struct Case {
        const char* name;
        bool phone;
        double inset;
        double paddingBottom;
        double bottom;
    };
    const Case cases[] = {
        {"phone bar, no inset: 100 + 54", true, 0, 118, 154},
        {"phone bar, home indicator: 130 + 54", true, 34, 118, 184},
        {"no bar: the padding wins", false, 0, 118, 118},
        {"no bar, small padding: inset + 28", false, 10, 12, 38},
    };
    for (const Case& c : cases) {
        AuthGateLayoutInput in;
        in.screen = {400, 800};
        in.formFactor = c.phone ? F::Phone : F::Desktop;
        in.padding = QMarginsF(18, 18, 18, c.paddingBottom);
        NavBarMediaData media;
        media.size = in.screen;
        media.bottomPadding = c.inset;
        in.navBar = FloatingNavBarMetrics::resolve(media, c.phone);
        const AuthGateLayout l = authGateLayout(in);
        EXPECT_DOUBLE_EQ(l.outer.bottom(), c.bottom) << c.name;
        EXPECT_EQ(l.outer.left(), 18) << c.name;
        EXPECT_EQ(l.outer.top(), 18) << c.name;
    }
}

TEST(AuthGateContentTest, TextsAndIconsPerKind) {
    struct Case {
        K kind;
        const char16_t* icon;
        const char16_t* title;
        const char16_t* registration;
        const char16_t* firstFeatureIcon;
        const char16_t* lastFeatureTitle;
    };
    const Case cases[] = {
        {K::Feed, u"dynamic_feed", u"Социальная лента", u"Зарегистрироваться", u"edit", u"Реакции и друзья"},
        {K::MyList, u"favorite", u"Личная коллекция", u"Создать аккаунт", u"playlist_add_check", u"Избранное под рукой"},
        {K::Profile, u"person_2", u"Твой центр Quorvinel", u"Зарегистрироваться", u"auto_awesome", u"Статистика списков"},
    };
    for (const Case& c : cases) {
        const AuthGateContent content = authGateContent(c.kind);
        EXPECT_EQ(content.icon, QString::fromUtf16(c.icon));
        EXPECT_EQ(content.title, QString::fromUtf16(c.title));
        EXPECT_EQ(content.signInLabel, QStringLiteral("Войти"));
        EXPECT_EQ(content.registrationLabel, QString::fromUtf16(c.registration));
        EXPECT_EQ(content.features.front().icon, QString::fromUtf16(c.firstFeatureIcon));
        EXPECT_EQ(content.features.back().title, QString::fromUtf16(c.lastFeatureTitle));
    }
}

using quorvinel::test::click;

class AuthGatePanelTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { test::useSoftwareRendering(); }
    void SetUp() override {
        resetServicesForTesting();
        loader.engine().addImportPath(QStringLiteral("qrc:/"));
    }
    void TearDown() override {
        panel.reset();
        resetServicesForTesting();
    }

    void open(AppUiMode mode, QSize size, const char* kind) {
        AppSettings::instance().setUiMode(mode);
        window.resize(size);
        QQmlComponent component(&loader.engine());
        component.setData(QByteArray("import QtQuick\nimport Quorvinel.Shell.AuthGate\n"
                                     "Rectangle { id: host; anchors.fill: parent; color: '#f4f8fd'; property int signedIn: 0\n"
                                     "  AuthGatePanel { objectName: 'panel'; anchors.fill: parent; kind: '") +
                              kind + "'; signedInAction: function() { host.signedIn += 1 } } }",
                          QUrl(QStringLiteral("qrc:/test/Host.qml")));
        panel.reset(qobject_cast<QQuickItem*>(component.create()));
        ASSERT_TRUE(panel) << component.errorString().toStdString();
        panel->setParentItem(window.contentItem());
        window.show();
        ASSERT_TRUE(spinUntil([&] { return window.contentItem()->width() == size.width(); }));
        gate = findItem(panel.get(), QStringLiteral("panel"));
        ASSERT_TRUE(gate);
        ASSERT_TRUE(spinUntil([&] { return gate->property("entrance").toDouble() == 1.0; }));
    }
    QQuickItem* item(const char* name) { return findItem(panel.get(), QString::fromLatin1(name)); }
    AuthGatePanelState* state() { return gate->property("gateState").value<AuthGatePanelState*>(); }

    test::QmlTestLoader loader;
    QQuickWindow window;
    std::unique_ptr<QQuickItem> panel;
    QQuickItem* gate = nullptr;
};

TEST_F(AuthGatePanelTest, ProfileOnAnUprightPhoneIsCompact) {
    open(AppUiMode::Mobile, {390, 844}, "profile");
    AuthGatePanelState* s = state();
    ASSERT_TRUE(s);
    EXPECT_TRUE(s->compactProfile());
    QQuickItem* content = item("auth-gate-content");
    QQuickItem* hero = item("auth-gate-hero-panel");
    QQuickItem* grid = item("auth-gate-feature-grid");
    ASSERT_TRUE(content && hero && grid);
    EXPECT_DOUBLE_EQ(content->mapToScene(QPointF(0, 0)).y(), 18) << "at the top";
    // The buttons are inside the hero panel only.
    int signInButtons = 0;
    for (QQuickItem* button : panel->findChildren<QQuickItem*>(QStringLiteral("authGateSignInButton")))
        if (button->isVisible()) {
            ++signInButtons;
            EXPECT_TRUE(hero->isAncestorOf(button));
        }
    EXPECT_EQ(signInButtons, 1);
    test::spinFor(std::chrono::milliseconds(50));
    test::saveViewShot(window, QStringLiteral("authgate-profile-phone"));
    EXPECT_TRUE(loader.warnings().isEmpty()) << loader.warnings().join('\n').toStdString();
}

TEST_F(AuthGatePanelTest, FeedOnTheDesktopIsWideAndEntersOnce) {
    open(AppUiMode::Desktop, {1600, 900}, "feed");
    AuthGatePanelState* s = state();
    ASSERT_TRUE(s);
    EXPECT_TRUE(s->wide());
    QQuickItem* content = item("auth-gate-content");
    ASSERT_TRUE(content);
    EXPECT_DOUBLE_EQ(content->width(), 980);
    test::saveViewShot(window, QStringLiteral("authgate-feed-desktop"));

    // A resize lays out again but does not replay the entrance.
    window.resize(900, 700);
    ASSERT_TRUE(spinUntil([&] { return content->width() == 864; }));
    EXPECT_FALSE(gate->property("entranceRunning").toBool());
    EXPECT_EQ(gate->property("entrance").toDouble(), 1.0);
    // The pull-to-refresh reloads nothing.
    QMetaObject::invokeMethod(gate, "onPullRefresh");
    EXPECT_TRUE(s->wide());
    EXPECT_TRUE(loader.warnings().isEmpty()) << loader.warnings().join('\n').toStdString();
}

TEST_F(AuthGatePanelTest, ButtonsOpenTheSheetAndOnlyASignInCallsBack) {
    open(AppUiMode::Mobile, {390, 844}, "myList");
    QQuickItem* row = nullptr;
    for (QQuickItem* button : panel->findChildren<QQuickItem*>(QStringLiteral("authGateRegisterButton")))
        if (button->isVisible()) row = button;
    ASSERT_TRUE(row);
    EXPECT_FALSE(item("auth-gate-hero-panel")->isAncestorOf(row)) << "a separate row after the features";

    auto openedSheet = [&]() -> QObject* {
        QObject* found = nullptr;
        for (QObject* o : panel->findChildren<QObject*>())
            if (o->property("startInRegistration").isValid() && o->property("signedInCallback").isValid() &&
                o->property("opened").toBool())
                found = o;
        return found;
    };
    click(window, row);
    QObject* sheet = nullptr;
    ASSERT_TRUE(spinUntil([&] { return (sheet = openedSheet()) != nullptr; }));
    EXPECT_TRUE(sheet->property("startInRegistration").toBool());
    QPointer<QObject> closing(sheet);
    QMetaObject::invokeMethod(sheet, "close");
    ASSERT_TRUE(spinUntil([&] { return closing.isNull() || !closing->property("visible").toBool(); }));
    EXPECT_EQ(panel->property("signedIn").toInt(), 0) << "a dismissal calls nothing";

    QQuickItem* signIn = nullptr;
    for (QQuickItem* button : panel->findChildren<QQuickItem*>(QStringLiteral("authGateSignInButton")))
        if (button->isVisible()) signIn = button;
    ASSERT_TRUE(signIn);
    click(window, signIn);
    ASSERT_TRUE(spinUntil([&] { return (sheet = openedSheet()) != nullptr; }));
    EXPECT_FALSE(sheet->property("startInRegistration").toBool());
    QJSValue callback = sheet->property("signedInCallback").value<QJSValue>();
    ASSERT_TRUE(callback.isCallable());
    callback.call();
    EXPECT_EQ(panel->property("signedIn").toInt(), 1);
}

// Each button of the row shows the keyboard's mark while Tab holds it, and
// none at rest.
TEST_F(AuthGatePanelTest, TheButtonsShowTheKeyboardFocus) {
    open(AppUiMode::Desktop, {1280, 800}, "feed");
    const auto visibleNamed = [&](const char* name) -> QQuickItem* {
        for (QQuickItem* found : panel->findChildren<QQuickItem*>(QString::fromLatin1(name)))
            if (found->isVisible() || found->parentItem()->isVisible()) return found;
        return nullptr;
    };
    struct Case {
        const char* button;
        const char* ring;
    };
    for (const Case c : {Case{"authGateSignInButton", "authGateSignInFocusRing"},
                         Case{"authGateRegisterButton", "authGateRegisterFocusRing"}}) {
        SCOPED_TRACE(c.button);
        QQuickItem* button = visibleNamed(c.button);
        ASSERT_TRUE(button);
        QQuickItem* ring = findItem(button, QString::fromLatin1(c.ring));
        ASSERT_TRUE(ring);
        EXPECT_FALSE(ring->isVisible());
        button->forceActiveFocus(Qt::TabFocusReason);
        EXPECT_TRUE(ring->isVisible());
    }
    EXPECT_TRUE(loader.warnings().isEmpty()) << loader.warnings().join('\n').toStdString();
}

// Two to a row, a tile's height follows its width: where the text needs more
// lines than the tile holds it ends in an ellipsis inside the tile.
TEST_F(AuthGatePanelTest, AFeatureTextEndsInsideItsTile) {
    for (const QSize size : {QSize(900, 700), QSize(1600, 900)}) {
        SCOPED_TRACE(size.width());
        open(AppUiMode::Desktop, size, "myList");
        ASSERT_TRUE(state()->twoColumns());
        // Repeater rows are items of the scene, not children of the panel object.
        QList<QQuickItem*> texts;
        std::function<void(QQuickItem*)> collect = [&](QQuickItem* at) {
            if (at->objectName() == u"authGateFeatureText" && at->isVisible()) texts << at;
            for (QQuickItem* child : at->childItems()) collect(child);
        };
        collect(panel.get());
        int tiles = 0;
        for (QQuickItem* text : texts) {
            ++tiles;
            QQuickItem* tile = text->parentItem()->parentItem();
            const double bottom = text->mapToItem(tile, QPointF(0, text->height())).y();
            EXPECT_LE(bottom, tile->height() - 10) << text->property("text").toString().toStdString();
            EXPECT_GT(text->height(), 0);
        }
        EXPECT_EQ(tiles, 4);
        if (size.width() == 900) test::saveViewShot(window, QStringLiteral("authgate-list-narrow-desktop"));
        panel.reset();
    }
    EXPECT_TRUE(loader.warnings().isEmpty()) << loader.warnings().join('\n').toStdString();
}

}  // namespace
}  // namespace quorvinel
