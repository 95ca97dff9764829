#pragma once

// The staggered entrance of a panel's pieces: each piece comes in over its
// own slice of one shared animation, with a fade and a short slide up.

#include <QObject>
#include <QtQml/qqml.h>

namespace quorvinel {

struct EntranceSlice {
    double begin = 0;
    double end = 1;
    bool operator==(const EntranceSlice&) const = default;
};

// Begins at index × 0.1 (0–0.68), ends 0.38 later (0.22–1.0).
EntranceSlice staggeredEntranceSlice(int index);

// Ease-out cubic, the curve (0.215, 0.61) (0.355, 1.0), at t in 0..1.
double easeOutCubic(double t);

// The eased progress of the piece `index` at the shared value `animation`.
double staggeredEntranceProgress(double animation, int index);

// For QML: StaggeredEntranceMath.progress(animation, index).
class StaggeredEntranceMath : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;
    Q_INVOKABLE double progress(double animation, int index) const { return staggeredEntranceProgress(animation, index); }
};

}  // namespace quorvinel
