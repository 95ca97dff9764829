#pragma once

#include "core/async/task.h"
#include "core/errors.h"

#include <QHash>
#include <QString>
#include <QVariant>

#include <functional>

namespace quorvinel {

// The failure of a channel call: a code and a message, as the handler gave
// them; text form "<code>: <message>". A method the handler does not know
// gives the code "not_implemented".
class MethodChannelError : public AppException {
public:
    MethodChannelError(QString code, QString message)
        : AppException(code + QStringLiteral(": ") + message), code_(std::move(code)), message_(std::move(message)) {}
    const QString& code() const { return code_; }
    const QString& message() const { return message_; }

    static inline const QString kNotImplemented = QStringLiteral("not_implemented");
    static inline const QString kNoHandler = QStringLiteral("no_handler");

private:
    QString code_;
    QString message_;
};

// Thrown by a handler for a method it does not offer.
MethodChannelError methodNotImplemented(const QString& channel, const QString& method);

// A named channel between the app (caller) and the runner (handler). The
// runner registers one handler per channel at start-up; the app only calls.
class MethodChannel {
public:
    using Handler = std::function<Task<QVariant>(const QString& method, const QVariant& arguments)>;

    explicit MethodChannel(QString name) : name_(std::move(name)) {}
    const QString& name() const { return name_; }

    // The handler's reply; MethodChannelError on failure, "no_handler" when
    // nothing serves the channel.
    Task<QVariant> invokeMethod(const QString& method, const QVariant& arguments = {}) const;

    static void setHandler(const QString& channel, Handler handler);
    static void removeHandler(const QString& channel);
    static bool hasHandler(const QString& channel);

private:
    QString name_;
};

}  // namespace quorvinel
