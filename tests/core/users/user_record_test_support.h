#pragma once

#include "core/json.h"

#include <QDateTime>
#include <QMetaProperty>
#include <QString>
#include <QVariant>

#include <ostream>
#include "support/qt_printers.h"

inline void PrintTo(const QVariant& value, std::ostream* out) {
    *out << value.typeName() << " " << value.toString().toStdString();
}

namespace quorvinel::test {

inline Json J(const char* text) { return parseJson(QString::fromUtf8(text)); }

// A record field as QML reads it: through the gadget's property of that name.
template <class Gadget>
QVariant gadgetProperty(const Gadget& gadget, const char* name) {
    const QMetaObject& meta = Gadget::staticMetaObject;
    const int index = meta.indexOfProperty(name);
    if (index < 0) return QStringLiteral("<no property %1>").arg(QString::fromLatin1(name));
    return meta.property(index).readOnGadget(&gadget);
}

// Unix seconds as a local date-time.
inline QDateTime unixSeconds(qint64 seconds) { return QDateTime::fromSecsSinceEpoch(seconds).toLocalTime(); }

}  // namespace quorvinel::test
