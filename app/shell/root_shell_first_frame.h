#pragma once

// The root shell's step after its first frame, for QML.

#include <QObject>
#include <QtQml/qqml.h>

namespace quorvinel {

class RootShellFirstFrame : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit RootShellFirstFrame(QObject* parent = nullptr) : QObject(parent) {}
    // Called by the shell once its first frame is out, while it is still there.
    Q_INVOKABLE void shown();
};

}  // namespace quorvinel
