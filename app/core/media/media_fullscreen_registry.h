#pragma once

#include <QObject>
#include <QSet>

namespace quorvinel {

// The tokens of players that want the desktop window in media full screen.
// The window service and the root view follow `changed`.
class MediaFullscreenRegistry : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool active READ isActive NOTIFY changed)
public:
    static MediaFullscreenRegistry& instance();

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
