#include "messages/group_chat/group_chat_load_rules.h"

#include "core/errors.h"

#include <QRegularExpression>

namespace quorvinel {
namespace {

const char* const kFinalLoadWords[] = {"вечерний чат сейчас закрыт", "нет доступа", "доступ запрещ", "не найден",
                                       "удален", "удалён", "заблокирован", "заблокированы", "только создатель",
                                       "авторизац", "сессия"};
const char* const kTransientLoadWords[] = {
    "ошибка сервера", "сервер", "server", "server error", "internal server", "bad gateway", "gateway timeout",
    "service unavailable", "timeout", "timed out", "socketexception", "connection reset", "connection aborted",
    "broken pipe", "failed host lookup", "network", "сеть", "соединен", "соединён", "время ожидания",
    "xmlhttprequest", "clientexception", "handshakeexception"};

bool containsAnyLoadWord(const QString& q, const auto& words) {
    for (const char* word : words) {
        if (q.contains(QString::fromUtf8(word))) return true;
    }
    return false;
}

}  // namespace

QString plainErrorText(const QString& textForm) { return stripExceptionPrefix(textForm).trimmed(); }

QString plainErrorText(std::exception_ptr failure) { return plainErrorText(errorTextForm(failure)); }

bool isRecoverableLoadError(const QString& text) {
    const QString q = text.toLower().trimmed();
    if (q.isEmpty()) return true;
    if (containsAnyLoadWord(q, kFinalLoadWords)) return false;
    if (containsAnyLoadWord(q, kTransientLoadWords)) return true;
    static const QRegularExpression statusCode(QStringLiteral("\\b(500|502|503|504)\\b"));
    return statusCode.match(q).hasMatch();
}

QString normalizeEveningSessionKey(const QString& key) {
    static const QRegularExpression valid(QStringLiteral("^[A-Za-z0-9_-]{8,64}$"));
    const QString trimmed = key.trimmed();
    return valid.match(trimmed).hasMatch() ? trimmed : QString();
}

}  // namespace quorvinel
