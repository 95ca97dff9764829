#pragma once

// Whether the profile tab shows the auth gate or the own profile.

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace quorvinel {

class ProfileTabState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool signedIn READ signedIn NOTIFY signedInChanged)
    // "profile_logged_in" or "profile_guest".
    Q_PROPERTY(QString pageKey READ pageKey NOTIFY signedInChanged)

public:
    explicit ProfileTabState(QObject* parent = nullptr);
    bool signedIn() const { return signedIn_; }
    QString pageKey() const;

signals:
    void signedInChanged();

private:
    bool signedIn_ = false;
};

}  // namespace quorvinel
