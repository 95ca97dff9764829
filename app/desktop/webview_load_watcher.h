#pragma once

#include <QObject>

#include <functional>

namespace quorvinel {

// Relays a QML property's change signal to a C++ callback.
class LoadWatcher : public QObject {
    Q_OBJECT
public:
    explicit LoadWatcher(std::function<void()> callback) : callback_(std::move(callback)) {}
public slots:
    void onChanged() {
        if (callback_) callback_();
    }

private:
    std::function<void()> callback_;
};

}  // namespace quorvinel
