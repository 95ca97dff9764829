#pragma once

// How the root's tab bodies and the account route place their screen by
// form factor: centred with a maximum width on the desktop (and for the
// messages hub on TV too), full width elsewhere; the profile tab shows the
// TV account view on TV.

#include "core/enums/app_enums.h"

#include <QObject>
#include <QString>
#include <QtQml/qqml.h>

namespace quorvinel {

enum class RootTabBody { Messages, Profile, AccountRoute, Schedule };

struct RootTabBodyFrame {
    // 0: not wrapped.
    double maxWidth = 0;
    // The account route's box option.
    bool secondOption = false;
    bool tvAccountView = false;
    bool operator==(const RootTabBodyFrame&) const = default;
};

RootTabBodyFrame rootTabBodyFrame(RootTabBody body, AppFormFactor formFactor);

// For QML: RootTabBodies.maxWidth("messages", FormFactor.isTv, FormFactor.isDesktop).
class RootTabBodies : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;
    // "messages", "profile", "account", "schedule"; 0 for any other.
    Q_INVOKABLE double maxWidth(const QString& body, bool tv, bool desktop) const;
};

}  // namespace quorvinel
