#pragma once

// A view state whose properties share a few change signals, one per part of
// the view, tells each part only when one of its values changed: told of
// every build, every binding on the state would read it again.

#include <QHash>
#include <QList>
#include <QMetaMethod>
#include <QVariant>

class QObject;
struct QMetaObject;

namespace quorvinel {

// Reads each property `meta` (the state's class) adds whose notify signal is
// in `parts`, compares it with the value last told (kept in `shown`), and
// emits each signal of `parts` once when any of its properties changed.
void publishShownValues(QObject& state, const QMetaObject& meta, const QList<QMetaMethod>& parts,
                        QHash<int, QVariant>& shown);

}  // namespace quorvinel
