#include "core/app_language.h"
#include "core/service_reset.h"
#include "core/settings/app_settings.h"
#include "core/settings/app_theme_controller.h"
#include "shell/signin/sign_in_screen_state.h"
#include "core/ui/app_text_scale.h"
#include "support/qml_test_loader.h"
#include "support/run_task.h"
#include "support/stepped_incubation.h"
#include "support/temp_app_data.h"
#include "support/test_http_server.h"
#include "support/view_shot.h"
#include "support/mouse_clicks.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>

#include <functional>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>

namespace quorvinel {
namespace {

using test::findItem;
using test::spinUntil;
using M = AppUiMode;

void keyClick(QQuickWindow& window, int key, Qt::KeyboardModifiers modifiers = {}, const QString& text = {}) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QGuiApplication::sendEvent(&window, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QGuiApplication::sendEvent(&window, &release);
}

void keyClicks(QQuickWindow& window, const QString& text) {
    for (const QChar c : text) keyClick(window, c.isDigit() ? Qt::Key_0 + c.digitValue() : Qt::Key_A, {}, QString(c));
}

using quorvinel::test::click;

// Answers every call at once: the code requests with a masked mailbox.
SignInCalls immediateCalls() {
    SignInCalls c;
    c.externalAuth = [](QString, QString) -> Task<UserAccount> { throw MessageException("Неверный логин или пароль"); };
    c.requestRegisterCode = [](QString, QString) -> Task<Json> {
        co_return Json{{"masked_email", "n***@mail.invalid"}, {"expires_minutes", 15}};
    };
    c.registerWithCode = [](QString, QString, QString, QString) -> Task<void> { co_return; };
    c.checkLoginAvailability = [](QString) -> Task<Json> { co_return Json{{"available", true}, {"message", "Ник свободен"}}; };
    c.requestPasswordResetCode = [](QString) -> Task<Json> { co_return Json{{"masked_email", "d***@stand-in.invalid"}}; };
    c.resetPasswordWithCode = [](QString, QString, QString) -> Task<Json> { co_return Json::object(); };
    c.saveSession = [](UserAccount) -> Task<bool> { co_return true; };
    c.clipboardText = [] { return QStringLiteral("123456"); };
    return c;
}

class SignInScreenViewTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { test::useSoftwareRendering(); }
    void SetUp() override {
        resetServicesForTesting();
        SignInScreenState::setCallsForTesting(immediateCalls());
        followAppLanguage(loader.engine());
        loader.engine().addImportPath(QStringLiteral("qrc:/"));
    }
    void TearDown() override {
        sheet = nullptr;
        host.reset();
        SignInScreenState::setCallsForTesting(std::nullopt);
        resetServicesForTesting();
    }

    // Opens the sheet in a window of `size` with the interface mode `mode`.
    void open(M mode, QSize size, bool registration = false, const char* beneath = "") {
        AppSettings::instance().setUiMode(mode);
        window.resize(size);
        QQmlComponent component(&loader.engine());
        component.setData("import QtQuick\nimport Quorvinel.Shell.SignIn\n"
                          "Rectangle { id: hostItem; anchors.fill: parent; color: '#7a8799'\n" +
                              QByteArray(beneath) +
                              "\n  function openSheet(registration) { return SignInSheet.open(hostItem, registration, null) } }",
                          QUrl(QStringLiteral("qrc:/test/Host.qml")));
        host.reset(qobject_cast<QQuickItem*>(component.create()));
        ASSERT_TRUE(host) << component.errorString().toStdString();
        host->setParentItem(window.contentItem());
        window.show();
        ASSERT_TRUE(spinUntil([&] { return window.contentItem()->width() == size.width(); }));
        QVariant result;
        QMetaObject::invokeMethod(host.get(), "openSheet", Q_RETURN_ARG(QVariant, result), Q_ARG(QVariant, registration));
        sheet = result.value<QObject*>();
        ASSERT_TRUE(sheet) << loader.warnings().join(QLatin1Char(10)).toStdString();
        ASSERT_TRUE(spinUntil([&] { return sheet->property("opened").toBool(); }));
        state = sheet->findChild<SignInScreenState*>("signInScreenState");
        ASSERT_TRUE(state);
    }
    QQuickItem* item(const char* name) { return findItem(window.contentItem(), QString::fromLatin1(name)); }
    void shot(const char* name) {
        test::spinFor(std::chrono::milliseconds(250));  // the sheet's slide-in
        test::saveViewShot(window, QString::fromLatin1(name));
    }

    test::QmlTestLoader loader;
    QQuickWindow window;
    std::unique_ptr<QQuickItem> host;
    QObject* sheet = nullptr;
    SignInScreenState* state = nullptr;
};

TEST_F(SignInScreenViewTest, LoginKeysFollowTheFormFactor) {
    struct Case {
        M mode;
        QSize size;
        bool inline_;
        const char* shot;
    };
    const Case cases[] = {
        {M::Mobile, {400, 820}, true, "signin-login-phone"},
        {M::Mobile, {820, 400}, false, nullptr},
        {M::Tablet, {1000, 800}, false, nullptr},
        {M::Desktop, {1280, 800}, false, "signin-login-desktop"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size.width());
        open(c.mode, c.size);
        for (const char* key : {"auth-login-submit", "auth-login-later", "auth-login-register"}) {
            QQuickItem* found = item(key);
            ASSERT_TRUE(found) << key;
            EXPECT_TRUE(found->isVisible()) << key;
        }
        EXPECT_EQ(item("auth-login-inline-actions") != nullptr, c.inline_);
        if (c.shot) shot(c.shot);
        // "Позже" pops the sheet without signing in; so does Escape.
        if (c.inline_)
            click(window, item("auth-login-later"));
        else
            keyClick(window, Qt::Key_Escape);
        EXPECT_TRUE(spinUntil([&] { return !item("auth-login-later"); }));
        host.reset();
    }
    EXPECT_TRUE(loader.warnings().isEmpty()) << loader.warnings().join('\n').toStdString();
}

// Each mode shows its character picture from the app's assets (here the
// server's copy) and its icon where the picture cannot be had.
// At a larger text scale a button sized by the sheet grows to its label
// instead of letting the label run past its edge.
TEST_F(SignInScreenViewTest, TheForgotButtonGrowsToItsLabelAtALargerTextScale) {
    open(M::Desktop, {1280, 800});
    QQuickItem* forgot = item("auth-login-forgot");
    ASSERT_TRUE(forgot);
    QQuickItem* label = nullptr;
    std::function<void(QQuickItem*)> find = [&](QQuickItem* at) {
        if (at->inherits("QQuickText") && at->property("text").toString() == u"Забыли пароль?") label = at;
        for (QQuickItem* child : at->childItems()) find(child);
    };
    find(forgot);
    ASSERT_TRUE(label);
    for (const double scale : {1.0, 1.5, 2.0}) {
        WindowTextScaler::of(&window)->setScale(scale);
        (void)window.grabWindow();  // lays the sheet out anew
        const QRectF button = forgot->mapRectToScene(QRectF(0, 0, forgot->width(), forgot->height()));
        const QRectF text = label->mapRectToScene(QRectF(0, 0, label->implicitWidth(), label->height()));
        EXPECT_GE(text.left(), button.left() - 0.5) << scale;
        EXPECT_LE(text.right(), button.right() + 0.5) << scale;
        if (scale == 1.0) EXPECT_DOUBLE_EQ(forgot->width(), 160);
    }
    EXPECT_TRUE(loader.warnings().isEmpty()) << loader.warnings().join('\n').toStdString();
}

TEST_F(SignInScreenViewTest, TheModePictureElseItsIcon) {
    test::TempAppData appData;
    test::TestHttpServer server;
    ASSERT_TRUE(server.listen());
    struct MirrorOverride {
        explicit MirrorOverride(const QString& base) { qputenv("QUORVINEL_API_MIRRORS", base.toUtf8()); }
        ~MirrorOverride() { qunsetenv("QUORVINEL_API_MIRRORS"); }
    } mirror(server.baseUrl());
    QImage art(40, 60, QImage::Format_ARGB32);
    art.fill(Qt::darkCyan);
    QByteArray webp;
    QBuffer buffer(&webp);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(art.save(&buffer, "WEBP"));
    server.route("/app_assets/notice_characters/vhod.webp", {200, webp, "image/webp"});

    open(M::Desktop, {1280, 800});
    const auto shown = [&](const char* name) {
        QQuickItem* found = item(name);
        return found && found->isVisible();
    };
    ASSERT_TRUE(spinUntil([&] { return item("signInPicture") && item("signInPicture")->property("ready").toBool(); }));
    EXPECT_FALSE(shown("signInPictureFallback"));
    EXPECT_EQ(server.requestCount("/app_assets/notice_characters/vhod.webp"), 1);

    // The registration picture is missing: its icon stands in.
    click(window, item("auth-login-register"));
    ASSERT_TRUE(spinUntil([&] { return shown("signInPictureFallback"); }));
    EXPECT_EQ(item("signInPicture")->property("source").toString(), "assets/notice_characters/reg.webp");
    EXPECT_EQ(server.requestCount("/app_assets/notice_characters/reg.webp"), 1);
    // Only the icon: the failed picture draws no broken-image mark of its own.
    EXPECT_EQ(item("appImageError"), nullptr);
    EXPECT_TRUE(loader.warnings().isEmpty()) << loader.warnings().join('\n').toStdString();
}

// Each mode's picture box stands centred over the card, its top 34 px
// above the card's top edge, moved by the mode's shift.
TEST_F(SignInScreenViewTest, ThePictureBoxSitsAboveTheCardByMode) {
    open(M::Desktop, {1280, 800});
    const struct {
        SignInScreenState::AuthMode mode;
        qreal height, dx, dy;
    } cases[] = {
        {SignInScreenState::AuthMode::Login, 190, 0, -10},
        {SignInScreenState::AuthMode::Register, 170, 0, -103},
        {SignInScreenState::AuthMode::Reset, 180, 80, -128},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.mode));
        state->switchMode(c.mode);
        QQuickItem* box = item("signInPictureBox");
        QQuickItem* card = item("signInCard");
        ASSERT_TRUE(box && card);
        ASSERT_TRUE(spinUntil([&] { return box->height() == c.height; }));
        const QRectF boxRect = box->mapRectToScene(QRectF(0, 0, box->width(), box->height()));
        const QRectF cardRect = card->mapRectToScene(QRectF(0, 0, card->width(), card->height()));
        EXPECT_DOUBLE_EQ(boxRect.bottom(), cardRect.top() + 34 + c.dy);
        EXPECT_DOUBLE_EQ(boxRect.center().x(), cardRect.center().x() + c.dx);
        EXPECT_GT(box->z(), card->z());
    }
    EXPECT_TRUE(loader.warnings().isEmpty()) << loader.warnings().join('\n').toStdString();
}

// The card stands out from the page under a shadow, in both themes: just
// above its top edge the page is darker than farther up, where it is flat.
TEST_F(SignInScreenViewTest, TheCardCastsAShadow) {
    for (const bool dark : {true, false}) {
        SCOPED_TRACE(dark);
        AppThemeController::instance().setDark(dark);
        open(M::Desktop, {1280, 800});
        QQuickItem* card = item("signInCard");
        ASSERT_TRUE(card);
        const QPointF edge = card->mapToScene(QPointF(80, 0));
        ASSERT_GT(edge.y(), 80);
        ASSERT_TRUE(spinUntil([&] { return test::softShadowsReady(window.contentItem()); }));
        const QImage frame = window.grabWindow();
        const QColor nearEdge = frame.pixelColor(QPointF(edge.x(), edge.y() - 2).toPoint());
        const QColor farAbove = frame.pixelColor(QPointF(edge.x(), edge.y() - 70).toPoint());
        EXPECT_GE(farAbove.value() - nearEdge.value(), 3) << nearEdge.name().toStdString() << ' '
                                                          << farAbove.name().toStdString();
        keyClick(window, Qt::Key_Escape);
        ASSERT_TRUE(spinUntil([&] { return !item("signInCard"); }));
        host.reset();
    }
    EXPECT_TRUE(loader.warnings().isEmpty()) << loader.warnings().join('\n').toStdString();
}

// A press and a release on the sheet's "Позже", with the event loop running
// between them as under a window system: the sheet closes, and neither half
// of the click reaches the page beneath (there a playlist suggestion or a
// card would open).
TEST_F(SignInScreenViewTest, LaterActsOnTheSheetOnly) {
    const char* beneath = R"(
  property int pressesBeneath: 0
  property int clicksBeneath: 0
  property int tapsBeneath: 0
  MouseArea { anchors.fill: parent; onPressed: hostItem.pressesBeneath++; onClicked: hostItem.clicksBeneath++ }
  Item { anchors.fill: parent; TapHandler { onTapped: hostItem.tapsBeneath++; onPressedChanged: if (pressed) hostItem.pressesBeneath++ } })";
    for (const auto& [mode, size] : {std::pair{M::Mobile, QSize(400, 820)}, std::pair{M::Desktop, QSize(1280, 800)}}) {
        SCOPED_TRACE(size.width());
        open(mode, size, false, beneath);
        QQuickItem* later = item("auth-login-later");
        ASSERT_TRUE(later);
        // Pressed once the sheet has slid in and stands still.
        QPointF was;
        ASSERT_TRUE(spinUntil([&] {
            const QPointF now = later->mapToScene(QPointF());
            const bool still = now == was;
            was = now;
            if (!still) test::spinFor(std::chrono::milliseconds(50));
            return still;
        }));
        const QPointF at = later->mapToScene(QPointF(later->width() / 2, later->height() / 2));
        QMouseEvent press(QEvent::MouseButtonPress, at, at, window.mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, {});
        QGuiApplication::sendEvent(&window, &press);
        test::spinFor(std::chrono::milliseconds(60));
        QMouseEvent release(QEvent::MouseButtonRelease, at, at, window.mapToGlobal(at), Qt::LeftButton, {}, {});
        QGuiApplication::sendEvent(&window, &release);
        EXPECT_TRUE(spinUntil([&] { return !item("auth-login-later"); }));
        test::spinFor(std::chrono::milliseconds(60));
        EXPECT_EQ(host->property("pressesBeneath").toInt(), 0);
        EXPECT_EQ(host->property("clicksBeneath").toInt(), 0);
        EXPECT_EQ(host->property("tapsBeneath").toInt(), 0);
        // The page itself takes clicks once the sheet is gone.
        test::clickAt(window, at);
        EXPECT_TRUE(spinUntil([&] { return host->property("tapsBeneath").toInt() == 1; }));
        host.reset();
    }
    EXPECT_TRUE(loader.warnings().isEmpty()) << loader.warnings().join('\n').toStdString();
}

// Off TV the login identifier's action is "next": Enter moves on to the
// password. A click that switches the mode takes the focus out of the form it
// hides: keys typed then reach no hidden field, and Enter there runs no login.
TEST_F(SignInScreenViewTest, LoginKeyboardAndModeSwitchFocus) {
    int signIns = 0;
    SignInCalls calls = immediateCalls();
    calls.externalAuth = [&signIns](QString, QString) -> Task<UserAccount> {
        ++signIns;
        throw MessageException("Неверный логин или пароль");
    };
    SignInScreenState::setCallsForTesting(calls);
    open(M::Desktop, {1280, 900});
    const auto focused = [&] { return window.activeFocusItem() ? window.activeFocusItem()->objectName() : QString(); };
    QQuickItem* identifier = item("auth-login-field");
    ASSERT_TRUE(identifier);
    identifier->forceActiveFocus();
    keyClicks(window, "demo");
    keyClick(window, Qt::Key_Return);
    EXPECT_EQ(focused(), "auth-login-password");
    EXPECT_EQ(signIns, 0);

    struct Case {
        const char* from;    // the field typed in
        const char* switcher;  // the control clicked
        SignInScreenState::AuthMode mode;
    };
    const Case cases[] = {
        {"auth-login-password", "auth-login-register", SignInScreenState::AuthMode::Register},
        {"auth-login-field", "auth-login-forgot", SignInScreenState::AuthMode::Reset},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.switcher);
        state->switchMode(SignInScreenState::AuthMode::Login);
        QQuickItem* field = item(c.from);
        ASSERT_TRUE(field);
        field->forceActiveFocus();
        keyClicks(window, "a");
        const QString typed = field->property("text").toString();
        click(window, item(c.switcher));
        ASSERT_TRUE(spinUntil([&] { return state->mode() == c.mode; }));
        EXPECT_FALSE(field->hasActiveFocus());
        keyClicks(window, "zz");
        keyClick(window, Qt::Key_Return);
        EXPECT_EQ(field->property("text").toString(), typed);
        EXPECT_EQ(signIns, 0);
        EXPECT_EQ(state->mode(), c.mode);
        // Escape still closes the sheet from there.
        EXPECT_TRUE(sheet->property("opened").toBool());
    }
    keyClick(window, Qt::Key_Escape);
    EXPECT_TRUE(spinUntil([&] { return !item("auth-login-submit"); }));
    EXPECT_TRUE(loader.warnings().isEmpty()) << loader.warnings().join('\n').toStdString();
}

TEST_F(SignInScreenViewTest, ErrorBannerAndEscapeWhileBusy) {
    open(M::Desktop, {1280, 800});
    QQuickItem* submit = item("auth-login-submit");
    click(window, submit);
    ASSERT_TRUE(spinUntil([&] { return item("signInErrorBanner")->isVisible(); }));
    EXPECT_EQ(state->error(), "Введи логин или e-mail и пароль");
    shot("signin-error");
    keyClick(window, Qt::Key_Escape);
    EXPECT_TRUE(spinUntil([&] { return !item("auth-login-submit"); }));
    EXPECT_TRUE(loader.warnings().isEmpty()) << loader.warnings().join('\n').toStdString();
}

// While a sign-in is awaited "Войти" shows a thin ring in place of its
// label, and while a nick is being checked its status line leads with a
// smaller one; neither exists at rest.
TEST_F(SignInScreenViewTest, StepsInFlightShowThinProgressRings) {
    Completer<UserAccount> reply;
    SignInCalls calls = immediateCalls();
    calls.externalAuth = [reply](QString, QString) -> Task<UserAccount> { co_return co_await reply.task(); };
    SignInScreenState::setCallsForTesting(calls);
    open(M::Desktop, {1280, 800});
    EXPECT_EQ(item("signInProgressRing"), nullptr);
    state->loginField()->setText("demo");
    state->passwordField()->setText("pw");
    click(window, item("auth-login-submit"));
    ASSERT_TRUE(spinUntil([&] { return item("signInProgressRing") != nullptr; }));
    const struct {
        const char* name;
        qreal side;
    } rings[] = {{"signInProgressRing", 22}, {"auth-register-nick-ring", 14}};
    const auto expectRing = [&](const auto& ring) {
        QQuickItem* found = item(ring.name);
        ASSERT_TRUE(found) << ring.name;
        EXPECT_EQ(found->size(), QSizeF(ring.side, ring.side)) << ring.name;
        EXPECT_EQ(found->property("strokeWidth").toReal(), 2) << ring.name;
    };
    expectRing(rings[0]);
    shot("signin-busy");
    reply.completeError(MessageException("Неверный логин или пароль"));
    ASSERT_TRUE(spinUntil([&] { return !state->busy(); }));
    EXPECT_EQ(item("signInProgressRing"), nullptr);

    // The nick check starts as the login is typed; its ring stands before
    // any event runs, so the pending check cannot have answered yet.
    state->switchMode(SignInScreenState::AuthMode::Register);
    EXPECT_EQ(item("auth-register-nick-ring"), nullptr);
    state->regLoginField()->setText("newnick");
    ASSERT_TRUE(state->nickChecking());
    expectRing(rings[1]);
    EXPECT_TRUE(loader.warnings().isEmpty()) << loader.warnings().join('\n').toStdString();
}

TEST_F(SignInScreenViewTest, RegisterAndResetCodeSteps) {
    open(M::Desktop, {1280, 900}, true);
    ASSERT_EQ(state->mode(), SignInScreenState::AuthMode::Register);
    state->regLoginField()->setText("newnick");
    state->regEmailField()->setText("new@mail.invalid");
    state->regPasswordField()->setText("secret1");
    state->regRepeatField()->setText("secret1");
    state->submitRegistrationAction();
    ASSERT_TRUE(spinUntil([&] { return state->regCodeSent() && !state->busy(); }));
    QQuickItem* code = item("auth-register-code");
    ASSERT_TRUE(code && code->isVisible());
    state->pasteCodeAction();
    ASSERT_TRUE(spinUntil([&] { return code->property("text").toString() == "123456"; }));
    shot("signin-register-code");

    state->switchMode(SignInScreenState::AuthMode::Reset);
    state->resetIdField()->setText("demo");
    state->requestResetCodeAction();
    ASSERT_TRUE(spinUntil([&] { return state->resetCodeSent() && !state->busy(); }));
    QQuickItem* resetCode = item("auth-reset-code");
    ASSERT_TRUE(resetCode && resetCode->isVisible());
    // Typing stops at six digits; a code set from the state is taken whole.
    resetCode->forceActiveFocus();
    keyClicks(window, "12a345678");
    EXPECT_EQ(resetCode->property("text").toString(), "123456");
    state->resetCodeField()->setText("12345678");
    EXPECT_EQ(resetCode->property("text").toString(), "12345678");
    state->resetCodeField()->setText("4321");
    shot("signin-reset-code");
    EXPECT_TRUE(loader.warnings().isEmpty()) << loader.warnings().join('\n').toStdString();
}

// Off TV every control of the recovery form is a Tab stop in reading order
// and acts on Enter: the back arrow, the eye and paste buttons, the buttons.
// The sheet made a slice at a time, where the engine's controller hands out
// no slices of its own (a window between slow frames): it opens only once
// whole, at the same place and with the same focus as one made in one go,
// and the keys typed then reach it.
TEST_F(SignInScreenViewTest, TheSheetMadeASliceAtATimeOpensWholeLikeOneMadeAtOnce) {
    test::SteppedIncubation incubation;
    loader.engine().setIncubationController(&incubation);
    AppSettings::instance().setUiMode(M::Desktop);
    window.resize(1280, 800);
    QQmlComponent component(&loader.engine());
    component.setData("import QtQuick\nimport Quorvinel.Shell.SignIn\n"
                      "Rectangle { id: hostItem; anchors.fill: parent\n"
                      "  property var made: null\n  property int madeCount: 0\n"
                      "  function openAtOnce(registration) { return SignInSheet.open(hostItem, registration, null) }\n"
                      "  function openWhenMade(registration) {\n"
                      "    SignInSheet.pump.slice = 1\n"
                      "    SignInSheet.openWhenMade(hostItem, registration, null, function(s) { hostItem.made = s; hostItem.madeCount++ })\n"
                      "  } }",
                      QUrl(QStringLiteral("qrc:/test/MadeHost.qml")));
    host.reset(qobject_cast<QQuickItem*>(component.create()));
    ASSERT_TRUE(host) << component.errorString().toStdString();
    host->setParentItem(window.contentItem());
    window.show();
    ASSERT_TRUE(spinUntil([&] { return window.contentItem()->width() == 1280; }));
    const auto focused = [&] { return window.activeFocusItem() ? window.activeFocusItem()->objectName() : QString(); };
    // Whether the keys go to `sheet`: the focus lies in its popup item.
    const auto focusIn = [&](QObject* sheet) {
        auto* content = sheet->property("contentItem").value<QQuickItem*>();
        const QQuickItem* popupItem = content ? content->parentItem() : nullptr;
        const QQuickItem* at = window.activeFocusItem();
        while (at && at != popupItem) at = at->parentItem();
        return popupItem && at == popupItem;
    };

    for (const bool registration : {false, true}) {
        SCOPED_TRACE(registration);
        QVariant atOnce;
        QMetaObject::invokeMethod(host.get(), "openAtOnce", Q_RETURN_ARG(QVariant, atOnce), Q_ARG(QVariant, registration));
        auto* expected = atOnce.value<QObject*>();
        ASSERT_TRUE(expected);
        ASSERT_TRUE(spinUntil([&] { return expected->property("opened").toBool(); }));
        const QString expectedFocus = focused();
        const int expectedMode = expected->property("mode").toInt();
        const qreal expectedX = expected->property("x").toReal();
        EXPECT_TRUE(focusIn(expected));
        delete expected;

        QMetaObject::invokeMethod(host.get(), "openWhenMade", Q_ARG(QVariant, registration));
        int turnsUnmade = 0;
        for (int turn = 0; turn < 200000 && host->property("madeCount").toInt() == 0; ++turn) {
            QCoreApplication::processEvents();
            if (host->property("madeCount").toInt() > 0) break;
            ++turnsUnmade;
            for (QObject* sheet : host->findChildren<QObject*>(QStringLiteral("signInSheet")))
                ASSERT_FALSE(sheet->property("visible").toBool()) << "the sheet showed before it was whole";
        }
        ASSERT_EQ(host->property("madeCount").toInt(), 1);
        EXPECT_GT(turnsUnmade, 0) << "it was made in one go";
        auto* sheet = host->property("made").value<QObject*>();
        ASSERT_TRUE(sheet);
        EXPECT_TRUE(sheet->property("visible").toBool());
        ASSERT_TRUE(spinUntil([&] { return sheet->property("opened").toBool(); }));
        EXPECT_EQ(sheet->property("mode").toInt(), expectedMode);
        EXPECT_EQ(sheet->property("x").toReal(), expectedX);
        EXPECT_TRUE(focusIn(sheet)) << "the keys go elsewhere than to the sheet";
        EXPECT_EQ(focused(), expectedFocus);
        // The first key pressed reaches it: Escape closes it.
        keyClick(window, Qt::Key_Escape);
        EXPECT_TRUE(spinUntil([&] { return !sheet->property("visible").toBool(); }));
        delete sheet;
        host->setProperty("madeCount", 0);
    }
    EXPECT_TRUE(spinUntil([&] { return incubation.incubatingObjectCount() == 0; }));
    EXPECT_TRUE(loader.warnings().isEmpty()) << loader.warnings().join('\n').toStdString();
}

TEST_F(SignInScreenViewTest, KeyboardReachesEveryResetControl) {
    int codeRequests = 0;
    SignInCalls calls = immediateCalls();
    calls.requestPasswordResetCode = [&codeRequests](QString) -> Task<Json> {
        ++codeRequests;
        co_return Json{{"masked_email", "d***@stand-in.invalid"}};
    };
    SignInScreenState::setCallsForTesting(calls);
    open(M::Desktop, {1280, 900});
    state->switchMode(SignInScreenState::AuthMode::Reset);
    QQuickItem* identifier = item("auth-reset-identifier");
    ASSERT_TRUE(identifier);
    const auto focused = [&] { return window.activeFocusItem() ? window.activeFocusItem()->objectName() : QString(); };
    // The identifier's action is "next": Enter moves on to "Получить код", which Enter then runs.
    identifier->forceActiveFocus();
    keyClicks(window, "demo");
    keyClick(window, Qt::Key_Return);
    EXPECT_EQ(focused(), "auth-reset-request");
    EXPECT_EQ(codeRequests, 0);
    keyClick(window, Qt::Key_Return);
    ASSERT_TRUE(spinUntil([&] { return state->resetCodeSent() && !state->busy(); }));
    EXPECT_EQ(codeRequests, 1);
    // At the code step Enter walks identifier, code and new password to the repeat field.
    identifier->forceActiveFocus();
    QStringList walked;
    for (int i = 0; i < 3; ++i) {
        keyClick(window, Qt::Key_Return);
        walked << focused();
    }
    EXPECT_EQ(walked, QStringList({"auth-reset-code", "auth-reset-password", "auth-reset-repeat"}));
    identifier->forceActiveFocus();
    QStringList order;
    for (int i = 0; i < 9; ++i) {
        keyClick(window, Qt::Key_Tab);
        order << focused();
    }
    EXPECT_EQ(order, QStringList({"auth-reset-code", "auth-reset-code-trailing", "auth-reset-password",
                                  "auth-reset-password-eye", "auth-reset-repeat", "auth-reset-repeat-eye",
                                  "auth-reset-save", "auth-reset-resend", "auth-reset-change-email"}));
    // Enter on the eye shows the repeat; on "Изменить почту" the form goes back to step 1.
    keyClick(window, Qt::Key_Tab, Qt::ShiftModifier);
    keyClick(window, Qt::Key_Tab, Qt::ShiftModifier);
    keyClick(window, Qt::Key_Tab, Qt::ShiftModifier);
    ASSERT_EQ(focused(), "auth-reset-repeat-eye");
    keyClick(window, Qt::Key_Return);
    EXPECT_FALSE(state->property("obscureResetRepeat").toBool());
    state->resetCodeField()->setText("1234");
    item("auth-reset-change-email")->forceActiveFocus();
    keyClick(window, Qt::Key_Return);
    EXPECT_FALSE(state->resetCodeSent());
    EXPECT_EQ(state->resetCodeField()->text(), "");
    // The back arrow stands before the identifier and returns to login.
    identifier->forceActiveFocus();
    keyClick(window, Qt::Key_Tab, Qt::ShiftModifier);
    ASSERT_EQ(focused(), "authResetBack-arrow");
    keyClick(window, Qt::Key_Return);
    EXPECT_EQ(state->mode(), SignInScreenState::AuthMode::Login);
    EXPECT_TRUE(loader.warnings().isEmpty()) << loader.warnings().join('\n').toStdString();
}

// Off TV Enter in each register field but the last moves on to the next
// field, past the field's own eye and paste buttons; before the code step
// the code field is skipped. Enter in the repeat field submits.
TEST_F(SignInScreenViewTest, EnterWalksTheRegisterFieldsInOrder) {
    int codeRequests = 0;
    SignInCalls calls = immediateCalls();
    calls.requestRegisterCode = [&codeRequests](QString, QString) -> Task<Json> {
        ++codeRequests;
        co_return Json{{"masked_email", "n***@mail.invalid"}};
    };
    SignInScreenState::setCallsForTesting(calls);
    open(M::Desktop, {1280, 900}, true);
    ASSERT_EQ(state->mode(), SignInScreenState::AuthMode::Register);
    const auto focused = [&] { return window.activeFocusItem() ? window.activeFocusItem()->objectName() : QString(); };
    const auto walk = [&](int steps) {
        QStringList walked;
        for (int i = 0; i < steps; ++i) {
            keyClick(window, Qt::Key_Return);
            walked << focused();
        }
        return walked;
    };
    QQuickItem* login = item("auth-register-login");
    ASSERT_TRUE(login);
    login->forceActiveFocus();
    EXPECT_EQ(walk(3), QStringList({"auth-register-email", "auth-register-password", "auth-register-repeat"}));
    EXPECT_EQ(codeRequests, 0);

    state->regLoginField()->setText("newnick");
    state->regEmailField()->setText("new@mail.invalid");
    state->regPasswordField()->setText("secret1");
    state->regRepeatField()->setText("secret1");
    item("auth-register-repeat")->forceActiveFocus();
    keyClick(window, Qt::Key_Return);
    ASSERT_TRUE(spinUntil([&] { return state->regCodeSent() && !state->busy(); }));
    EXPECT_EQ(codeRequests, 1);

    login->forceActiveFocus();
    EXPECT_EQ(walk(4), QStringList({"auth-register-email", "auth-register-code", "auth-register-password",
                                    "auth-register-repeat"}));
    EXPECT_TRUE(loader.warnings().isEmpty()) << loader.warnings().join('\n').toStdString();
}

TEST_F(SignInScreenViewTest, TvFocusOrderRunsThroughTheLabels) {
    open(M::Tv, {1920, 1080});
    EXPECT_FALSE(item("auth-login-submit"));
    ASSERT_TRUE(spinUntil([&] {
        return window.activeFocusItem() && window.activeFocusItem()->objectName() == "authLoginField";
    }));
    QQuickItem* field = window.activeFocusItem();
    field->setProperty("text", "  demo ");
    keyClick(window, Qt::Key_Return);
    EXPECT_EQ(state->loginField()->text(), "demo");
    ASSERT_TRUE(window.activeFocusItem());
    EXPECT_EQ(window.activeFocusItem()->objectName(), "authLoginPassword");
    QStringList order;
    for (int i = 0; i < 4; ++i) {
        keyClick(window, Qt::Key_Tab);
        order << (window.activeFocusItem() ? window.activeFocusItem()->objectName() : QString());
    }
    EXPECT_EQ(order, QStringList({"authLoginForgot", "authLoginSubmit", "authLoginRegister", "authLoginLater"}));
    // Activating the register frame switches mode; its first field takes the focus.
    keyClick(window, Qt::Key_Tab, Qt::ShiftModifier);
    keyClick(window, Qt::Key_Return);
    EXPECT_EQ(state->mode(), SignInScreenState::AuthMode::Register);
    EXPECT_TRUE(spinUntil([&] {
        return window.activeFocusItem() && window.activeFocusItem()->objectName() == "authRegisterLogin";
    }));
    EXPECT_TRUE(loader.warnings().isEmpty()) << loader.warnings().join('\n').toStdString();
}

}  // namespace
}  // namespace quorvinel
