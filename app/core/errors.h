#pragma once

#include <QString>

#include <exception>
#include <string>

namespace quorvinel {

// Base of every failure the app raises. `textForm()` is the text a failure
// shows when turned into text (logs, user texts built from it); `what()` is the
// same in UTF-8.
class AppException : public std::exception {
public:
    explicit AppException(QString textForm)
        : textForm_(std::move(textForm)), utf8_(textForm_.toStdString()) {}
    const char* what() const noexcept override { return utf8_.c_str(); }
    const QString& textForm() const { return textForm_; }

private:
    QString textForm_;
    std::string utf8_;
};

// A plain failure with one message; text form "Exception: <message>".
class MessageException : public AppException {
public:
    explicit MessageException(QString message)
        : AppException(QStringLiteral("Exception: ") + message), message_(std::move(message)) {}
    const QString& message() const { return message_; }

protected:
    // A failure of this kind whose text form is its own.
    MessageException(QString message, QString textForm)
        : AppException(std::move(textForm)), message_(std::move(message)) {}

private:
    QString message_;
};

// A reply that says it failed and nothing more, {"status":"error"}: the
// request layer's own text is the message; a method with its own text for a
// failure the server does not explain shows that instead (ApiClient's
// requests that leave such a reply to their caller).
class BareFailureReply {
public:
    explicit BareFailureReply(QString replyText) : replyText_(std::move(replyText)) {}
    virtual ~BareFailureReply() = default;
    // The reply as JSON text.
    const QString& replyText() const { return replyText_; }

private:
    QString replyText_;
};

class BareFailureReplyException : public MessageException, public BareFailureReply {
public:
    BareFailureReplyException(QString message, QString replyText)
        : MessageException(std::move(message)), BareFailureReply(std::move(replyText)) {}
};

// A reply with an HTTP status other than 200: the server's text (the same
// form as a MessageException, which callers already show) and the status,
// so a caller can tell a refused request (400) from a broken one by the
// status rather than by the words.
class HttpStatusException : public MessageException {
public:
    HttpStatusException(QString message, int statusCode) : MessageException(std::move(message)), statusCode_(statusCode) {}
    int statusCode() const { return statusCode_; }

private:
    int statusCode_;
};

// A request that failed on its way (no connection, the connection lost, no
// answer in time) after every mirror was tried: the user's sentence as its
// message, the transport's own text kept, so a send can tell that it may
// still have arrived.
class TransportFailureException : public MessageException {
public:
    TransportFailureException(QString message, QString cause)
        : MessageException(std::move(message)), cause_(std::move(cause)) {}
    const QString& cause() const { return cause_; }

private:
    QString cause_;
};

// An expired wait; text form "TimeoutException: <message>".
class TimeoutException : public AppException {
public:
    explicit TimeoutException(QString message)
        : AppException(QStringLiteral("TimeoutException: ") + message), message_(std::move(message)) {}
    const QString& message() const { return message_; }

private:
    QString message_;
};

// Whether `error` is a TimeoutException.
bool isTimeoutError(std::exception_ptr error);

// Whether `error` is an `E` (a class derived from it included); false for none.
template <class E>
bool failureIs(std::exception_ptr error) {
    if (!error) return false;
    try {
        std::rethrow_exception(error);
    } catch (const E&) {
        return true;
    } catch (...) {
        return false;
    }
}

// An unparsable text; text form "FormatException: <message>".
class FormatException : public AppException {
public:
    explicit FormatException(QString message)
        : AppException(QStringLiteral("FormatException: ") + message), message_(std::move(message)) {}
    const QString& message() const { return message_; }

private:
    QString message_;
};

// An operation in the wrong state; text form "Bad state: <message>".
class StateException : public AppException {
public:
    explicit StateException(QString message)
        : AppException(QStringLiteral("Bad state: ") + message), message_(std::move(message)) {}
    const QString& message() const { return message_; }

private:
    QString message_;
};

// A broken precondition; text form "Invalid argument(s): <message>".
class PreconditionError : public AppException {
public:
    explicit PreconditionError(QString message)
        : AppException(QStringLiteral("Invalid argument(s): ") + message), message_(std::move(message)) {}
    const QString& message() const { return message_; }

private:
    QString message_;
};

// Text form of any failure: an AppException's own form, a std::exception's
// what(), or the empty text for none.
QString errorTextForm(std::exception_ptr error);

// A failure's text for a banner or a list: its text form with the first
// "Exception: " removed.
QString stripExceptionPrefix(const QString& textForm);
QString stripExceptionPrefix(std::exception_ptr error);

}  // namespace quorvinel
