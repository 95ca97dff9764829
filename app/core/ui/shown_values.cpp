#include "core/ui/shown_values.h"

#include <QMetaObject>
#include <QMetaProperty>
#include <QObject>

namespace quorvinel {

void publishShownValues(QObject& state, const QMetaObject& meta, const QList<QMetaMethod>& parts,
                        QHash<int, QVariant>& shown) {
    QList<QMetaMethod> due;
    for (int i = meta.propertyOffset(); i < meta.propertyCount(); ++i) {
        const QMetaProperty property = meta.property(i);
        const QMetaMethod signal = property.notifySignal();
        if (!parts.contains(signal)) continue;
        QVariant value = property.read(&state);
        const auto known = shown.constFind(i);
        if (known != shown.cend() && *known == value) continue;
        shown.insert(i, std::move(value));
        if (!due.contains(signal)) due << signal;
    }
    for (const QMetaMethod& signal : due) signal.invoke(&state, Qt::DirectConnection);
}

}  // namespace quorvinel
