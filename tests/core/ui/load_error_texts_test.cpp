// The load-error panel's texts, the toast card's friendly text and geometry,
// and the toast card's line limit on screen.

#include "core/api/api_failure_texts.h"
#include "core/errors.h"
#include "core/texts/translate.h"
#include "core/ui/app_toast.h"
#include "core/ui/load_error_texts.h"
#include "quick_test_window.h"

#include <gtest/gtest.h>

namespace quorvinel {
namespace {

const QString kFriendlyPanel = QStringLiteral(
    "Сервер временно отклонил авторизацию приложения. Обычно это проходит после проверки сети, времени устройства "
    "или смены маршрута подключения.");

class LoadErrorTextsTest : public ::testing::Test {
protected:
    void SetUp() override { setAppLanguageSource([] { return QStringLiteral("ru"); }); }
    void TearDown() override { setAppLanguageSource({}); }
};

TEST_F(LoadErrorTextsTest, FriendlyTextReplacesOnlyTheSignatureRejection) {
    struct Case {
        std::optional<QString> details;
        std::optional<QString> expected;
    };
    const Case cases[] = {
        {std::nullopt, std::nullopt},
        {QStringLiteral("   "), QString()},
        {QStringLiteral("  Ошибка сети  "), QStringLiteral("Ошибка сети")},
        {QStringLiteral("Too many invalid app auth attempts"), kFriendlyPanel},
        {QStringLiteral("INVALID APP AUTH"), kFriendlyPanel},
        {QStringLiteral("app_auth: attempt 3 refused"), kFriendlyPanel},
        {QStringLiteral("app_auth refused"), QStringLiteral("app_auth refused")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.details.value_or(QStringLiteral("<none>")).toStdString());
        EXPECT_EQ(friendlyLoadErrorText(c.details), c.expected);
    }
}

TEST_F(LoadErrorTextsTest, ConnectionProblemIsASubstringTestOfTitleAndDetails) {
    struct Case {
        const char* title;
        std::optional<QString> details;
        bool expected;
    };
    const Case cases[] = {
        {"", std::nullopt, false},  // read as given, not the default title
        {"Не удалось загрузить Главную", std::nullopt, true},
        {"Нет данных", QStringLiteral("Ответ сервера пуст"), true},
        {"Нет данных", QStringLiteral("Помилка"), true},
        {"Нет данных", QStringLiteral("Request TIMEOUT"), true},
        {"Нет данных", QStringLiteral("rapid"), true},  // "api" inside a word
        {"Нет данных", QStringLiteral("app_auth"), true},
        {"Пусто", QStringLiteral("Ничего не найдено"), false},
        {"Ошибка", std::nullopt, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        EXPECT_EQ(looksLikeConnectionProblem(QString::fromUtf8(c.title), c.details), c.expected);
    }
    // The friendly text names the server, so it brings the tips.
    EXPECT_TRUE(looksLikeConnectionProblem(QString(), friendlyLoadErrorText(QStringLiteral("invalid app auth"))));
}

TEST_F(LoadErrorTextsTest, ToastTextAndGeometry) {
    EXPECT_EQ(appToastDisplayText(QStringLiteral("Скопировано")), QStringLiteral("Скопировано"));
    EXPECT_EQ(appToastDisplayText(QStringLiteral("  ")), QStringLiteral("  "));
    EXPECT_TRUE(appToastDisplayText(QStringLiteral("Too many invalid app auth attempts")).contains(u"VPN"));

    struct Case {
        double window;
        double margin;
        double width;
    };
    const Case cases[] = {{600, 12, 576}, {1280, 24, 560}, {719, 12, 695}, {720, 24, 560}, {0, 12, 396}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        const AppToastCardGeometry geometry = appToastCardGeometry(c.window);
        EXPECT_EQ(geometry.sideMargin, c.margin);
        EXPECT_EQ(geometry.width(c.window > 0 ? c.window : 420), c.width);
    }
    EXPECT_EQ(appToastCardGeometry(800, 24).topMargin, 8);
    EXPECT_EQ(appToastCardGeometry(800, 0).topMargin, 14);
}

TEST_F(LoadErrorTextsTest, ConnectivityErrorsByTheirText) {
    struct Case {
        std::exception_ptr error;
        bool expected;
    };
    const Case cases[] = {
        {std::make_exception_ptr(MessageException(QStringLiteral("SocketException: refused"))), true},
        {std::make_exception_ptr(MessageException(QStringLiteral("Failed host lookup: 'x'"))), true},
        {std::make_exception_ptr(MessageException(QStringLiteral("HandshakeException"))), true},
        {std::make_exception_ptr(MessageException(QStringLiteral("Connection closed"))), true},
        {std::make_exception_ptr(MessageException(QStringLiteral("Похоже, сейчас нет соединения с сервером."))), true},
        // Named by the connection-failure texts alone.
        {std::make_exception_ptr(MessageException(QStringLiteral("OS Error: No route to host, errno = 113"))), true},
        {std::make_exception_ptr(MessageException(QStringLiteral("SSLV3_ALERT_BAD_RECORD_MAC"))), true},
        {std::make_exception_ptr(MessageException(QStringLiteral("No address associated with hostname"))), true},
        {std::make_exception_ptr(MessageException(QStringLiteral("Exception: errno = 101"))), true},
        {std::make_exception_ptr(MessageException(QStringLiteral("Ошибка API"))), false},
        {std::make_exception_ptr(TimeoutException(QStringLiteral("request"))), false},
        {nullptr, false},
    };
    for (const Case& c : cases) EXPECT_EQ(isConnectivityError(c.error), c.expected) << errorTextForm(c.error).toStdString();
}

TEST_F(LoadErrorTextsTest, ToastCardSitsAtTheTopWithItsWidthAndCutsLongTextsAfterEightLines) {
    struct Case {
        int window;
        double width;
        double x;
    };
    for (const Case c : {Case{600, 576, 12}, Case{1280, 560, 360}}) {
        SCOPED_TRACE(c.window);
        test::UiTestWindow ui{QSize(c.window, 700)};
        ASSERT_TRUE(ui.show());
        AppToastData data;
        QStringList lines;
        for (int i = 1; i <= 12; ++i) lines << QStringLiteral("Строка %1").arg(i);
        data.message = lines.join(QLatin1Char('\n'));
        showAppToast(ui.root.get(), data);
        QQuickItem* card = currentAppToastCard();
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(card->width(), c.width);
        EXPECT_EQ(card->x(), c.x);
        QObject* message = card->findChild<QObject*>(QStringLiteral("appToastMessage"));
        ASSERT_NE(message, nullptr);
        EXPECT_EQ(message->property("lineCount").toInt(), 8);
        EXPECT_TRUE(message->property("truncated").toBool());
        // Slid in and faded in.
        ASSERT_TRUE(test::spinUntil([&] { return card->opacity() == 1.0; }));
        EXPECT_EQ(card->y(), 14);

        QPointer<QQuickItem> leaving = card;
        hideAppToast();
        EXPECT_EQ(currentAppToastCard(), nullptr);
        EXPECT_TRUE(!leaving || (!leaving->isVisible() && !leaving->parentItem())) << "the card goes at once";
        EXPECT_TRUE(ui.loader.warnings().isEmpty()) << ui.loader.warnings().join('\n').toStdString();
    }
}

// A toast shown while a modal sheet is open stands over the sheet's dim:
// drawn after the popups' layer, the card is not shaded with the page.
TEST_F(LoadErrorTextsTest, AToastStandsAboveAModalSheetsDim) {
    test::UiTestWindow ui{QSize(600, 700), R"(
import QtQuick
import QtQuick.Controls
Item {
    anchors.fill: parent
    Popup { objectName: "sheet"; modal: true; width: 300; height: 200; y: 480 }
})"};
    ASSERT_TRUE(ui.show());
    QObject* sheet = ui.root->findChild<QObject*>(QStringLiteral("sheet"));
    ASSERT_NE(sheet, nullptr);
    QMetaObject::invokeMethod(sheet, "open");
    ASSERT_TRUE(test::spinUntil([&] { return sheet->property("opened").toBool(); }));
    AppToastData data;
    data.message = QStringLiteral("Готово");
    showAppToast(ui.root.get(), data);
    QQuickItem* card = currentAppToastCard();
    ASSERT_NE(card, nullptr);
    QQuickItem* layer = nullptr;
    for (QQuickItem* child : ui.window.contentItem()->childItems()) {
        if (child->inherits("QQuickOverlay")) layer = child;
    }
    ASSERT_NE(layer, nullptr);
    ASSERT_EQ(card->parentItem(), layer->parentItem());
    EXPECT_GT(card->z(), layer->z()) << "the dim is drawn over the toast";
    hideAppToast();
    EXPECT_TRUE(ui.loader.warnings().isEmpty()) << ui.loader.warnings().join('\n').toStdString();
}

}  // namespace
}  // namespace quorvinel
