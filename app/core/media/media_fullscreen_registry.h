#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QSet>

namespace quorvinel {

// The tokens of players that want the desktop window in media full screen.
// The window service and the root view follow `changed`.
class MediaFullscreenRegistry : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool active READ isActive NOTIFY changed)
public:
    static MediaFullscreenRegistry& instance();
    // QML gets the process object, owned by C++.
    static MediaFullscreenRegistry* create(QQmlEngine*, QJSEngine*);

    int acquire();
    void release(int token);
    bool isActive() const { return !tokens_.isEmpty(); }

signals:
    void changed();

private:
    MediaFullscreenRegistry() = default;
    QSet<int> tokens_;
    int nextToken_ = 1;
};

}  // namespace quorvinel
