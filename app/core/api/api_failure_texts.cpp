#include "core/api/api_failure_texts.h"

#include "core/errors.h"
#include "core/texts/translate.h"
#include "core/values/ecma_regex.h"

#include <QRegularExpression>

#include <initializer_list>

namespace quorvinel {
namespace {

bool containsAny(const QString& text, std::initializer_list<const char16_t*> words) {
    for (const char16_t* word : words) {
        if (text.contains(QStringView(word))) return true;
    }
    return false;
}

QString genericText(const QString& translatedAction) {
    return translateTextWith(QStringLiteral("Не удалось {action}. Попробуйте ещё раз чуть позже."),
                             {{QStringLiteral("action"), translatedAction}});
}

struct FailureClass {
    bool (*test)(const QString& lower);
    const char16_t* text;
};

// In order: the first class whose test holds gives the sentence.
const FailureClass kClasses[] = {
    {[](const QString& t) {
         return containsAny(t, {u"too many invalid app auth attempts", u"invalid app auth"}) ||
                (t.contains(u"app_auth") && t.contains(u"attempt"));
     },
     u"Сервер временно отклонил авторизацию приложения. Проверьте интернет, время на устройстве или попробуйте VPN."},
    {[](const QString& t) { return isConnectionErrorText(t); },
     u"Похоже, сейчас нет соединения с сервером. Проверьте интернет или попробуйте позже."},
    {[](const QString& t) { return isTimeoutErrorText(t); },
     u"Сервер отвечает слишком долго. Попробуйте ещё раз через немного."},
    {[](const QString& t) {
         return containsAny(t, {u"cancelled", u"canceled", u"request was cancelled", u"request canceled",
                                u"загрузка отменена", u"скачивание отменено", u"отмена загрузки", u"операция отменена",
                                u"дію скасовано", u"скасовано"});
     },
     u"Действие отменено."},
    {[](const QString& t) { return containsAny(t, {u"401", u"unauthorized", u"hash not valid"}); },
     u"Нужно заново войти в аккаунт, чтобы продолжить."},
    {[](const QString& t) { return containsAny(t, {u"403", u"forbidden"}); },
     u"Доступ к этому разделу сейчас ограничен."},
    {[](const QString& t) { return containsAny(t, {u"404", u"not found"}); }, u"Нужная информация не найдена."},
    {[](const QString& t) {
         return containsAny(t, {u"500", u"502", u"503", u"504", u"bad gateway", u"service unavailable"});
     },
     u"На сервере временная ошибка. Попробуйте ещё раз немного позже."},
    {[](const QString& t) { return isBadReplyErrorText(t); },
     u"Сервер вернул некорректный ответ. Попробуйте повторить позже."},
    {[](const QString& t) { return containsAny(t, {u"limit_reached", u"limit reached", u"слишком много"}); },
     u"Достигнут лимит для этого действия. Попробуйте позже."},
    {[](const QString& t) { return t.contains(u"ничего не найдено"); }, u"Ой-ой, похоже мы ничего не нашли."},
};

}  // namespace

QString failureTextForm(const std::exception& failure) {
    if (const auto* app = dynamic_cast<const AppException*>(&failure)) return app->textForm();
    return QString::fromUtf8(failure.what());
}

QString cleanErrorText(const QString& failureTextForm) {
    static const QRegularExpression exceptionPrefix = ecmaRegex(uR"(^Exception:\s*)");
    static const QRegularExpression clientPrefix = ecmaRegex(uR"(^ClientException:\s*)");
    static const QRegularExpression platformPrefix = ecmaRegex(uR"(^PlatformException\([^,]+,\s*)");
    static const QRegularExpression platformSuffix = ecmaRegex(uR"(,\s*null,\s*null\)$)");
    static const QRegularExpression spaces = ecmaRegex(uR"(\s+)");
    QString text = trimmedText(failureTextForm);
    for (const QRegularExpression* once : {&exceptionPrefix, &clientPrefix, &platformPrefix, &platformSuffix}) {
        const QRegularExpressionMatch m = once->match(text);
        if (m.hasMatch()) text.remove(m.capturedStart(), m.capturedLength());
    }
    text.replace(spaces, QStringLiteral(" "));
    return trimmedText(text);
}

QString cleanErrorText(std::exception_ptr failure) { return cleanErrorText(errorTextForm(failure)); }

QString apiErrorMessage(const QString& failureTextForm, const QString& action) {
    const QString clean = cleanErrorText(failureTextForm);
    const QString translatedAction = translateText(action);
    if (clean.isEmpty()) return genericText(translatedAction);
    const QString lower = clean.toLower();
    for (const FailureClass& c : kClasses) {
        if (c.test(lower)) return translateText(QString::fromUtf16(c.text));
    }
    if (isShowableServerText(clean)) return translateText(clean);
    return genericText(translatedAction);
}

QString apiErrorMessage(std::exception_ptr failure, const QString& action) {
    return apiErrorMessage(errorTextForm(failure), action);
}

QString apiErrorMessage(const std::exception& failure, const QString& action) {
    return apiErrorMessage(failureTextForm(failure), action);
}

bool isConnectionErrorText(const QString& t) {
    return containsAny(t, {u"socketexception", u"connection failed", u"failed host lookup", u"network is unreachable",
                           u"connection refused", u"connection reset", u"software caused connection abort",
                           u"errno = 101", u"errno = 111", u"errno = 113", u"os error", u"handshakeexception",
                           u"certificate", u"ssl", u"dns", u"no address associated with hostname", u"host lookup",
                           u"connection closed before full header was received", u"uri=https://", u"uri=http://",
                           u"clientexception with socketexception"});
}

bool isConnectivityError(std::exception_ptr failure) {
    if (!failure) return false;
    const QString text = cleanErrorText(failure).toLower();
    if (isConnectionErrorText(text)) return true;
    // The mirror failover hands on a connection failure as the user sentence
    // in the app language, so its Russian and Ukrainian word counts too.
    static const char16_t* const kMarks[] = {u"socket", u"connection", u"host lookup", u"dns", u"network",
                                             u"tls",    u"certificate", u"handshake", u"соединени", u"з'єднан"};
    for (const char16_t* mark : kMarks) {
        if (text.contains(QStringView(mark))) return true;
    }
    return false;
}

bool isTimeoutErrorText(const QString& t) { return containsAny(t, {u"timed out", u"timeout"}); }

bool isBadReplyErrorText(const QString& t) {
    return containsAny(t, {u"не json", u"json parse error", u"unexpected character", u"unexpected format",
                           u"format exception", u"formatexception", u"empty response", u"пустой ответ сервера",
                           u"server returned html", u"неожиданный формат ответа", u"сервер вернул не json"});
}

bool isShowableErrorText(const QString& clean) {
    return isShowableServerText(clean) && !clean.contains(QLatin1String("://"));
}

bool isShowableServerText(const QString& clean) {
    if (clean.size() > 180) return false;
    return !containsAny(clean.toLower(),
                        {u"socketexception", u"clientexception", u"stack", u"uri=", u"errno", u"http ", u"json",
                         u"formatexception", u"handshakeexception", u"os error", u"androidx.media3",
                         u"exoplaybackexception", u"platformexception"});
}

std::optional<QString> apiMissingFeatureCode(const QString& failureTextForm) {
    const QString t = failureTextForm.toLower();
    if (containsAny(t, {u"news_read", u"dle_post_extras", u"unknown column", u"no such column", u"field list",
                        u"sqlstate[42", u"42s22"})) {
        return QStringLiteral("anime_extended_fields_unsupported");
    }
    if (t.contains(u"migration_required")) return QStringLiteral("migration_required");
    if (t.contains(u"profile_favorites_unavailable")) return QStringLiteral("profile_favorites_unavailable");
    return std::nullopt;
}

std::optional<QString> apiMissingFeatureCode(std::exception_ptr failure) {
    if (!failure) return std::nullopt;
    return apiMissingFeatureCode(errorTextForm(failure));
}

}  // namespace quorvinel
