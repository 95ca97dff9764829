#pragma once

// The lobby's layout rules for its views (QML singleton WatchRoomsLobbyLayout).

#include <QObject>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace quorvinel {

class WatchRoomsLobbyLayout : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;
    Q_INVOKABLE QVariantMap tileMetrics(double width, double devicePixelRatio) const;
    Q_INVOKABLE int columnCount(double width) const;
    Q_INVOKABLE double sideMargin(bool tabletDesktopOrTv, bool phone, double width) const;
    Q_INVOKABLE bool cardCompact(double width) const;
    Q_INVOKABLE bool cardTiny(double width) const;
    // The scope's label key ("Этот тайтл", "Мои", "Публичные").
    Q_INVOKABLE QString scopeLabel(int scope) const;
};

}  // namespace quorvinel
