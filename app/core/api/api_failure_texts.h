#pragma once

// A failed server call reaches the user as one short sentence for the action
// that failed (translated), never as a stack, an exception name or a raw
// server dump. The rules read the failure's text form: "Exception: " before a
// MessageException's message, "TimeoutException: ..." for an expired wait,
// the transport's texts for network failures (see http_exchange.h).

#include <QString>

#include <exception>
#include <optional>

namespace quorvinel {

// The text form of a failure: an AppException's own form, else what().
QString failureTextForm(const std::exception& failure);

// The text form on one line, without a leading "Exception: ",
// "ClientException: " or "PlatformException(code, " and a trailing
// ", null, null)"; runs of white space become one blank. None gives "".
QString cleanErrorText(const QString& failureTextForm);
QString cleanErrorText(std::exception_ptr failure);

// The user sentence for `action` (a Russian phrase such as
// "связаться с сервером"), in the app language.
QString apiErrorMessage(const QString& failureTextForm, const QString& action);
QString apiErrorMessage(std::exception_ptr failure, const QString& action);
QString apiErrorMessage(const std::exception& failure, const QString& action);

// Whether a lower-case text names a failed connection.
bool isConnectionErrorText(const QString& lowerText);

// Whether a failure is a connection problem: its cleaned text names a failed
// connection, or it mentions a socket, a connection, a host lookup, DNS, the
// network, TLS, a certificate or a handshake (in the app's languages too).
bool isConnectivityError(std::exception_ptr failure);

// Whether a lower-case text names an expired wait.
bool isTimeoutErrorText(const QString& lowerText);
// Whether a lower-case text says the server's reply could not be read
// (not JSON, empty, HTML, an unexpected format).
bool isBadReplyErrorText(const QString& lowerText);

// Whether a cleaned server text may be shown as it is: short, and no
// exception names, stacks, addresses or JSON talk.
bool isShowableServerText(const QString& clean);
// isShowableServerText, and no link either ("://"): a player failure may
// carry a signed media address.
bool isShowableErrorText(const QString& clean);

// "anime_extended_fields_unsupported", "migration_required",
// "profile_favorites_unavailable" when the failure says the server lacks
// the feature; none otherwise (and for no failure).
std::optional<QString> apiMissingFeatureCode(const QString& failureTextForm);
std::optional<QString> apiMissingFeatureCode(std::exception_ptr failure);

}  // namespace quorvinel
