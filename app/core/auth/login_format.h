#pragma once

// Local checks of the account forms: the login (nick) rules, the e-mail
// form, and the text shown after the server sent a one-time code.

#include "core/json.h"

#include <QString>

#include <optional>

namespace quorvinel {

struct LoginFormatCheck {
    bool valid = false;
    // The Russian source text of the first rule that failed; empty when valid.
    QString reason;
};

// Works on the login without surrounding blanks; lengths in UTF-16 units.
LoginFormatCheck checkLoginFormat(const QString& login);
// The translated reason, or none when the login is valid.
std::optional<QString> loginFormatError(const QString& login);
// The translated error of an e-mail (surrounding blanks ignored), or none.
std::optional<QString> emailFormatError(const QString& email);
// The info text after a code was sent: the masked mailbox when the reply
// names one, and the code's life in minutes (15 when the reply gives none).
QString codeSentMessage(const Json& reply);

}  // namespace quorvinel
