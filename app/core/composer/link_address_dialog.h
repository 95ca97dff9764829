#pragma once

// The formatting actions as view steps: the link action asks for the
// address in a modal dialog over the field's window first.

#include "core/async/task.h"
#include "core/composer/message_formatting.h"

#include <QObject>
#include <QQuickItem>
#include <QUrl>
#include <QtQml/qqml.h>

#include <optional>

namespace quorvinel {

// What the link dialog asks and answers: it starts with `prefill` and ends
// with finish(). A dialog that goes without finishing answers nothing.
class LinkAddressRequest : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by askLinkAddress")
    Q_PROPERTY(QString prefill READ prefill CONSTANT)

public:
    explicit LinkAddressRequest(QString prefill, QObject* parent = nullptr);
    ~LinkAddressRequest() override;

    const QString& prefill() const { return prefill_; }
    Task<std::optional<QString>> result() const { return completer_.task(); }
    // Confirmed: the text, trimmed; else nothing. The dialog that holds the
    // request (its parent) is deleted after this.
    Q_INVOKABLE void finish(bool confirmed, const QString& text);

private:
    QString prefill_;
    Completer<std::optional<QString>> completer_;
};

// The confirmed address, or nothing when the dialog was cancelled, dismissed
// or could not be shown.
Task<std::optional<QString>> askLinkAddress(QQuickItem* field);

// One action on the field; the link only with an address that is not blank.
Task<void> applyMessageFormatAction(QQuickItem* field, MessageFormatAction action);

QUrl linkAddressDialogUrl();

}  // namespace quorvinel
