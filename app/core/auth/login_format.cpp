#include "core/auth/login_format.h"

#include "core/texts/translate.h"
#include "core/values/ecma_regex.h"
#include "core/values/json_value_readers.h"

#include <QRegularExpression>

namespace quorvinel {

LoginFormatCheck checkLoginFormat(const QString& login) {
    static const QRegularExpression allowed = ecmaRegex(u"^[A-Za-zА-Яа-яЁёІіЇїЄєҐґ0-9_-]+$");
    static const QRegularExpression latin = ecmaRegex(u"[A-Za-z]");
    static const QRegularExpression cyrillic = ecmaRegex(u"[А-Яа-яЁёІіЇїЄєҐґ]");
    const QString value = trimmedText(login);
    const auto fail = [](const char* reason) { return LoginFormatCheck{false, QString::fromUtf8(reason)}; };
    if (value.isEmpty()) return fail("Введи логин");
    if (value.size() < 3) return fail("Минимум 3 символа");
    if (value.size() > 25) return fail("Логин не должен быть длиннее 25 символов");
    if (!allowed.match(value).hasMatch()) return fail("Разрешены только буквы, цифры, -, _");
    if (latin.match(value).hasMatch() && cyrillic.match(value).hasMatch())
        return fail("Используй либо латиницу, либо кириллицу");
    if (value.count(QLatin1Char('-')) + value.count(QLatin1Char('_')) > 2)
        return fail("Символов - и _ может быть не больше двух");
    return {true, {}};
}

std::optional<QString> loginFormatError(const QString& login) {
    const LoginFormatCheck check = checkLoginFormat(login);
    if (check.valid) return std::nullopt;
    return translateText(check.reason);
}

std::optional<QString> emailFormatError(const QString& email) {
    static const QRegularExpression form = ecmaRegex(u"^[^\\s@]+@[^\\s@]+\\.[^\\s@]+$");
    const QString value = trimmedText(email);
    if (value.isEmpty()) return translateText(QStringLiteral("Введи e-mail"));
    if (!form.match(value).hasMatch()) return translateText(QStringLiteral("Некорректный e-mail"));
    return std::nullopt;
}

QString codeSentMessage(const Json& reply) {
    const QString masked = readJsonString(jsonValueAt(reply, "masked_email"));
    const Json& expiry = firstNonNullValue(reply, {"expires_minutes", "expires_in"});
    const QString minutesText = expiry.is_null() ? QStringLiteral("15") : jsonTextForm(expiry);
    const qint64 minutes = parseIntegerText(minutesText).value_or(15);
    if (!masked.isEmpty())
        return translateTextWith(QStringLiteral("Код отправлен на {email}. Он действует {minutes} мин. Можно изменить "
                                                "логин или e-mail и запросить новый код."),
                                 {{QStringLiteral("email"), masked}, {QStringLiteral("minutes"), minutes}});
    return translateTextWith(QStringLiteral("Код отправлен на привязанную почту. Он действует {minutes} мин. Можно "
                                            "изменить логин или e-mail и запросить новый код."),
                             {{QStringLiteral("minutes"), minutes}});
}

}  // namespace quorvinel
