#pragma once

// The start of the TV interface's root: a TV keeps fewer decoded pictures,
// so the shared image cache is capped while the TV root lives and its
// earlier limits are put back when it goes.

#include "core/theme/interface_scale.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace quorvinel {

class AppImageCache;

// Lowers each limit that is above the TV's (120 pictures, 96 MiB) on its
// own; the limits seen first are kept in `remembered` (only the first time).
void capImageCacheForTv(AppImageCache& cache, std::optional<ImageCacheLimits>& remembered);

class TvRootShellState : public QObject {
    Q_OBJECT
    QML_ELEMENT

public:
    static constexpr int kTvImageCount = 120;
    static constexpr qint64 kTvImageBytes = 100'663'296;

    explicit TvRootShellState(QObject* parent = nullptr);
    ~TvRootShellState() override;

    Q_INVOKABLE void start();
    void dispose();

private:
    std::optional<ImageCacheLimits> remembered_;
    bool started_ = false;
};

}  // namespace quorvinel
