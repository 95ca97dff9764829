#pragma once

// Whether views may animate: off when the desktop asks for no animations
// (the "enable-animations" setting, read through the settings portal), or
// when QUORVINEL_ANIMATIONS is "0" (tests and screenshots; "1" forces them
// on). Qt 6.4 has no API of its own for this.

#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

class QQmlEngine;
class QJSEngine;

namespace quorvinel {

class MotionPolicy : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool animationsEnabled READ animationsEnabled NOTIFY changed)

public:
    static MotionPolicy& instance();
    static MotionPolicy* create(QQmlEngine*, QJSEngine*);

    bool animationsEnabled() const;
    // The environment's answer: none when it does not say.
    static std::optional<bool> environmentOverride();
    // The portal's reply value (a variant, possibly nested) as a flag.
    static std::optional<bool> readPortalFlag(const QVariant& value);

    void setDesktopAnimationsForTesting(std::optional<bool> enabled);

signals:
    void changed();

private slots:
    void onSettingChanged(const QString& nameSpace, const QString& key, const QVariant& value);

private:
    MotionPolicy();
    void readDesktopSetting();

    std::optional<bool> desktop_;
};

}  // namespace quorvinel
