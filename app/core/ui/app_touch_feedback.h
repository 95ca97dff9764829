#pragma once

// Whether the app's controls draw their touch feedback (the hover, press and
// highlight tints) in a part of a view. A view that holds its motion turns
// it off for everything inside it (`AppTouchFeedback.enabled: false`); the
// nearest item above a control that sets it decides, and the controls read
// `AppTouchFeedback.shown`. A popup's items are not inside the item that
// declares the popup, so a popup's content sets it itself.

#include <QObject>
#include <QPointer>
#include <QQmlEngine>

class QQuickItem;

namespace quorvinel {

class AppTouchFeedback : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("AppTouchFeedback is an attached property")
    QML_ATTACHED(quorvinel::AppTouchFeedback)
    // Set: decides for the item and everything inside it.
    Q_PROPERTY(bool enabled READ enabled WRITE setEnabled NOTIFY enabledChanged)
    Q_PROPERTY(bool shown READ shown NOTIFY shownChanged)

public:
    explicit AppTouchFeedback(QObject* owner = nullptr);
    ~AppTouchFeedback() override;
    static AppTouchFeedback* qmlAttachedProperties(QObject* owner);

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool shown() const { return shown_; }

    // The answer for an item: the nearest setting at or above it; shown
    // where nothing above sets it.
    static bool shownFor(const QQuickItem* item);

signals:
    void enabledChanged();
    void shownChanged();

private:
    void update();

    QPointer<QQuickItem> item_;
    bool enabled_ = true;
    bool set_ = false;
    bool shown_ = true;
};

}  // namespace quorvinel
