#pragma once

// Taps that no control takes remove the focus from an editable text field,
// so that an on-screen keyboard closes; any other focus stays.

#include <QObject>
#include <QtQml/qqml.h>

class QObject;
class QQuickItem;

namespace quorvinel {

// The focus is, lies inside or contains an editable text field (a focus
// without a place in the view tree counts too).
bool isTextFieldFocus(const QObject* focus);

// Step 2 of a tap outside: removes the application's primary focus when it
// is a text field's; true when it did.
bool unfocusTextField();

// For QML: TapOutsideUnfocusAction.unfocus().
class TapOutsideUnfocusAction : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;
    Q_INVOKABLE bool unfocus() const { return unfocusTextField(); }
};

}  // namespace quorvinel
