#include "core/api/api_failure_texts.h"
#include "core/api/http_exchange.h"
#include "core/errors.h"
#include "core/texts/translate.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace quorvinel {
namespace {

const QString kAppAuth = QStringLiteral(
    "Сервер временно отклонил авторизацию приложения. Проверьте интернет, время на устройстве или попробуйте VPN.");
const QString kNoConnection =
    QStringLiteral("Похоже, сейчас нет соединения с сервером. Проверьте интернет или попробуйте позже.");
const QString kTooSlow = QStringLiteral("Сервер отвечает слишком долго. Попробуйте ещё раз через немного.");
const QString kCancelled = QStringLiteral("Действие отменено.");
const QString kSignIn = QStringLiteral("Нужно заново войти в аккаунт, чтобы продолжить.");
const QString kForbidden = QStringLiteral("Доступ к этому разделу сейчас ограничен.");
const QString kNotFound = QStringLiteral("Нужная информация не найдена.");
const QString kServerFailure = QStringLiteral("На сервере временная ошибка. Попробуйте ещё раз немного позже.");
const QString kBadReply = QStringLiteral("Сервер вернул некорректный ответ. Попробуйте повторить позже.");
const QString kLimit = QStringLiteral("Достигнут лимит для этого действия. Попробуйте позже.");
const QString kNothingFound = QStringLiteral("Ой-ой, похоже мы ничего не нашли.");
const QString kAction = QStringLiteral("связаться с сервером");
const QString kGeneric = QStringLiteral("Не удалось связаться с сервером. Попробуйте ещё раз чуть позже.");

class ApiFailureTextsTest : public ::testing::Test {
protected:
    void SetUp() override {
        setAppLanguageSource([this] { return language; });
    }
    void TearDown() override { setAppLanguageSource({}); }
    QString language = QStringLiteral("ru");
};

QString textFormOf(const std::exception& e) { return failureTextForm(e); }

TEST_F(ApiFailureTextsTest, EveryFailureClassInOrder) {
    const struct {
        QString failure;
        QString expected;
    } cases[] = {
        {QStringLiteral("Exception: Too many invalid app auth attempts"), kAppAuth},
        {QStringLiteral("Exception: app_auth rejected, attempt 4"), kAppAuth},
        {QStringLiteral("Exception: invalid app auth, connection refused"), kAppAuth},
        {QStringLiteral("ClientException with SocketException: Failed host lookup: 'x'"), kNoConnection},
        // The connection class is tested before the server-failure class.
        {QStringLiteral("SocketException: Connection refused, status 503"), kNoConnection},
        {QStringLiteral("HandshakeException: Handshake error in client"), kNoConnection},
        {QStringLiteral("ClientException: bad things, uri=https://host/x"), kNoConnection},
        {textFormOf(TimeoutException(QStringLiteral("Overall API request deadline exceeded"))), kTooSlow},
        {QStringLiteral("Request timed out"), kTooSlow},
        {QStringLiteral("Exception: Request was cancelled"), kCancelled},
        {QStringLiteral("Exception: Загрузка отменена"), kCancelled},
        {QStringLiteral("Exception: Дію скасовано"), kCancelled},
        {QStringLiteral("Exception: 401 Unauthorized"), kSignIn},
        {QStringLiteral("Exception: user hash not valid"), kSignIn},
        {QStringLiteral("Exception: 403"), kForbidden},
        {QStringLiteral("Exception: Forbidden"), kForbidden},
        {QStringLiteral("Exception: 404"), kNotFound},
        {QStringLiteral("Exception: Route not found"), kNotFound},
        {QStringLiteral("Exception: HTTP 503"), kServerFailure},
        {QStringLiteral("Exception: Bad Gateway"), kServerFailure},
        {textFormOf(FormatException(QStringLiteral("Unexpected character (at line 1)"))), kBadReply},
        {textFormOf(MessageException(QStringLiteral("Неожиданный формат ответа: [1,2]"))), kBadReply},
        {QStringLiteral("Exception: Пустой ответ сервера"), kBadReply},
        {QStringLiteral("Exception: LIMIT_REACHED"), kLimit},
        {QStringLiteral("Exception: Слишком много запросов"), kLimit},
        {QStringLiteral("Exception: Ничего не найдено"), kNothingFound},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(apiErrorMessage(c.failure, kAction), c.expected) << c.failure.toStdString();
    }
}

TEST_F(ApiFailureTextsTest, ShowsShortServerTextsAndFallsBackToTheGenericText) {
    EXPECT_EQ(apiErrorMessage(MessageException(QStringLiteral("Пользователь заблокирован")), kAction),
              "Пользователь заблокирован");
    EXPECT_EQ(apiErrorMessage(QStringLiteral("Exception: ") + QString(180, u'ж'), kAction), QString(180, u'ж'));
    EXPECT_EQ(apiErrorMessage(QStringLiteral("Exception: ") + QString(181, u'ж'), kAction), kGeneric);
    EXPECT_EQ(apiErrorMessage(QStringLiteral("Exception: bad json here"), kAction), kGeneric);
    EXPECT_EQ(apiErrorMessage(QStringLiteral("Exception: see stack trace"), kAction), kGeneric);
    EXPECT_EQ(apiErrorMessage(QString(), QStringLiteral("загрузить общий рейтинг")),
              "Не удалось загрузить общий рейтинг. Попробуйте ещё раз чуть позже.");
    EXPECT_EQ(apiErrorMessage(std::exception_ptr(), kAction), kGeneric);
    EXPECT_EQ(apiErrorMessage(std::make_exception_ptr(std::runtime_error("boom")), kAction), "boom");
    // A text already made by the failover keeps its meaning when a screen
    // applies its own action.
    EXPECT_EQ(apiErrorMessage(MessageException(kNoConnection), QStringLiteral("загрузить общий рейтинг")), kNoConnection);
}

TEST_F(ApiFailureTextsTest, TranslatesTheSentenceAndTheAction) {
    language = QStringLiteral("en");
    EXPECT_EQ(apiErrorMessage(TimeoutException(QStringLiteral("x")), kAction),
              "The server is taking too long to respond. Please try again in a moment.");
    EXPECT_EQ(apiErrorMessage(QString(), kAction), "Couldn't contact the server. Please try again a bit later.");
}

TEST_F(ApiFailureTextsTest, EverySentenceHasItsTranslations) {
    for (const QString& text : {kAppAuth, kNoConnection, kTooSlow, kCancelled, kSignIn, kForbidden, kNotFound,
                                kServerFailure, kBadReply, kLimit, kNothingFound, kAction}) {
        for (const char* code : {"en", "uk"}) {
            language = QString::fromLatin1(code);
            EXPECT_NE(translateText(text), text) << code << ": " << text.toStdString();
        }
    }
}

TEST_F(ApiFailureTextsTest, CleansTextForms) {
    EXPECT_EQ(cleanErrorText(QStringLiteral("  Exception:   ClientException:  line one\n\t line\u00a0two  ")),
              "line one line two");
    EXPECT_EQ(cleanErrorText(QStringLiteral("PlatformException(channel-error, Unable to connect, null, null)")),
              "Unable to connect");
    EXPECT_EQ(cleanErrorText(QStringLiteral("PlatformException(code, message, details, null)")), "message, details, null)");
    EXPECT_EQ(cleanErrorText(QStringLiteral("exception: lower")), "exception: lower") << "case-sensitive";
    EXPECT_EQ(cleanErrorText(QStringLiteral("x, null, null)\n")), "x") << "trimmed before the trailing form is removed";
    EXPECT_EQ(cleanErrorText(std::exception_ptr()), "");
    EXPECT_EQ(cleanErrorText(std::make_exception_ptr(MessageException(QStringLiteral("m")))), "m");
}

TEST_F(ApiFailureTextsTest, ShowableServerTexts) {
    EXPECT_TRUE(isShowableServerText(QStringLiteral("Неверный пароль")));
    EXPECT_TRUE(isShowableServerText(QString(180, u'a')));
    EXPECT_FALSE(isShowableServerText(QString(181, u'a')));
    for (const char* bad : {"SocketException", "ClientException", "stack", "uri=", "errno", "HTTP 1.1", "JSON",
                            "FormatException", "HandshakeException", "OS Error", "androidx.media3",
                            "ExoPlaybackException", "PlatformException"}) {
        EXPECT_FALSE(isShowableServerText(QStringLiteral("x ") + QString::fromLatin1(bad))) << bad;
    }
}

TEST_F(ApiFailureTextsTest, TimeoutAndBadReplyWordLists) {
    struct Case {
        const char* lower;
        bool timeout;
        bool badReply;
    };
    const Case cases[] = {
        {"timeoutexception: request", true, false},
        {"operation timed out", true, false},
        {"сервер вернул не json", false, true},
        {"formatexception: unexpected character (at 1)", false, true},
        {"server returned html", false, true},
        {"пустой ответ сервера", false, true},
        {"connection refused", false, false},
        {"time out", false, false},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf8(c.lower);
        EXPECT_EQ(isTimeoutErrorText(text), c.timeout) << c.lower;
        EXPECT_EQ(isBadReplyErrorText(text), c.badReply) << c.lower;
    }
}

TEST_F(ApiFailureTextsTest, ShowableErrorTextsRefuseLinks) {
    EXPECT_TRUE(isShowableErrorText(QStringLiteral("Плеер слишком долго загружает видео.")));
    EXPECT_FALSE(isShowableErrorText(QString(181, u'a')));
    EXPECT_FALSE(isShowableErrorText(QStringLiteral("x SocketException")));
    // A signed media address passes the server-text test but must not be shown.
    const QString signedLink = QStringLiteral("Failed https://cdn.example/v.m3u8?token=abc");
    EXPECT_TRUE(isShowableServerText(signedLink));
    EXPECT_FALSE(isShowableErrorText(signedLink));
    EXPECT_FALSE(isShowableErrorText(QStringLiteral("rtmp://h/live")));
}

TEST_F(ApiFailureTextsTest, MissingFeatureCodes) {
    EXPECT_EQ(apiMissingFeatureCode(std::exception_ptr()), std::nullopt);
    const struct {
        const char* text;
        std::optional<QString> code;
    } cases[] = {
        {"Exception: Unknown column 'news_read' in 'field list'", QStringLiteral("anime_extended_fields_unsupported")},
        {"SQLSTATE[42S22]: Column not found", QStringLiteral("anime_extended_fields_unsupported")},
        {"no such column: dle_post_extras.x", QStringLiteral("anime_extended_fields_unsupported")},
        {"Exception: MIGRATION_REQUIRED", QStringLiteral("migration_required")},
        {"Exception: profile_favorites_unavailable", QStringLiteral("profile_favorites_unavailable")},
        {"Exception: other", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(apiMissingFeatureCode(QString::fromUtf8(c.text)), c.code) << c.text;
        EXPECT_EQ(apiMissingFeatureCode(std::make_exception_ptr(AppException(QString::fromUtf8(c.text)))), c.code);
    }
}

// Qt's transfer failures reach the user as the sentence of their class.
TEST_F(ApiFailureTextsTest, NetworkFailuresMapOntoTheirClasses) {
    using E = QNetworkReply;
    const QUrl url(QStringLiteral("https://user:secret@api.example.invalid/engine/apiController.php?token=t#f"));
    const struct {
        E::NetworkError error;
        bool answered;
        QString expected;
    } cases[] = {
        {E::HostNotFoundError, false, kNoConnection},
        {E::ConnectionRefusedError, false, kNoConnection},
        {E::RemoteHostClosedError, false, kNoConnection},
        {E::RemoteHostClosedError, true, kNoConnection},
        {E::SslHandshakeFailedError, false, kNoConnection},
        {E::TemporaryNetworkFailureError, false, kNoConnection},
        {E::NetworkSessionFailedError, false, kNoConnection},
        {E::UnknownNetworkError, false, kNoConnection},
        {E::ProxyConnectionRefusedError, false, kNoConnection},
        {E::ProxyNotFoundError, false, kNoConnection},
        {E::ProtocolFailure, true, kNoConnection},
        {E::TimeoutError, false, kTooSlow},
        {E::ProxyTimeoutError, false, kTooSlow},
    };
    for (const auto& c : cases) {
        const std::exception_ptr failure = networkFailure(c.error, url, QStringLiteral("detail"), c.answered);
        const QString text = errorTextForm(failure);
        EXPECT_EQ(apiErrorMessage(failure, kAction), c.expected) << text.toStdString();
        EXPECT_FALSE(text.contains(u"secret") || text.contains(u"token")) << text.toStdString();
        EXPECT_FALSE(text.contains(u"Operation canceled")) << text.toStdString();
    }
    EXPECT_TRUE(errorTextForm(networkFailure(E::HostNotFoundError, url, {}, false))
                    .contains(u"Failed host lookup: 'api.example.invalid'"));
    EXPECT_THROW(std::rethrow_exception(networkFailure(E::TimeoutError, url, {}, false)), TimeoutException);
    EXPECT_THROW(std::rethrow_exception(networkFailure(E::ConnectionRefusedError, url, {}, false)), HttpClientException);
}

}  // namespace
}  // namespace quorvinel
