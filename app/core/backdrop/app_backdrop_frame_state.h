#pragma once

// The state behind the app backdrop: which picture or clip the signed-in
// user's background stands for (a default picture of the theme otherwise),
// the cross-fade from the previous one, whether a clip may play (never while
// a player holds media full screen) and whether it is heard.

#include "core/async/clock.h"
#include "core/async/task.h"

#include <QObject>
#include <QSizeF>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <functional>
#include <optional>

namespace quorvinel {

// round(height × ratio) within 720..1800; 1920 × 1080 and ratio 1 when
// unknown, the ratio kept within 1..2.
int backdropDecodeHeight(std::optional<QSizeF> screenSize, std::optional<double> devicePixelRatio);

class AppBackdropFrameState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool dark READ dark WRITE setDark NOTIFY changed)
    Q_PROPERTY(double screenWidth READ screenWidth WRITE setScreenWidth NOTIFY changed)
    Q_PROPERTY(double screenHeight READ screenHeight WRITE setScreenHeight NOTIFY changed)
    Q_PROPERTY(double devicePixelRatio READ devicePixelRatio WRITE setDevicePixelRatio NOTIFY changed)
    Q_PROPERTY(QString picturePath READ picturePath NOTIFY changed)
    Q_PROPERTY(bool decoration READ decoration NOTIFY changed)
    Q_PROPERTY(QString previousPath READ previousPath NOTIFY changed)
    // 0 at the start of a cross-fade, 1 once the new layer shows alone.
    Q_PROPERTY(double fadeProgress READ fadeProgress NOTIFY changed)
    Q_PROPERTY(bool soundEnabled READ soundEnabled NOTIFY soundChanged)
    Q_PROPERTY(bool clipMayPlay READ clipMayPlay NOTIFY clipMayPlayChanged)
    Q_PROPERTY(int decodeHeight READ decodeHeight NOTIFY changed)
    Q_PROPERTY(bool centred READ centred NOTIFY changed)
    Q_PROPERTY(bool refreshing READ refreshing NOTIFY changed)
    // False under the boot screen until its first frame is drawn.
    Q_PROPERTY(bool started READ started NOTIFY changed)

public:
    static constexpr std::chrono::milliseconds kFadeDuration{260};
    static constexpr std::chrono::milliseconds kFadeTick{16};

    explicit AppBackdropFrameState(QObject* parent = nullptr);
    ~AppBackdropFrameState() override;

    bool dark() const { return dark_; }
    void setDark(bool dark);
    double screenWidth() const { return width_; }
    void setScreenWidth(double width);
    double screenHeight() const { return height_; }
    void setScreenHeight(double height);
    double devicePixelRatio() const { return ratio_; }
    void setDevicePixelRatio(double ratio);

    QString picturePath() const { return picture_; }
    bool decoration() const { return decoration_; }
    QString previousPath() const { return previous_; }
    double fadeProgress() const { return fade_; }
    bool soundEnabled() const;
    bool clipMayPlay() const;
    int decodeHeight() const;
    bool centred() const { return width_ > height_ && width_ >= 900; }
    bool refreshing() const { return refreshing_; }
    bool started() const { return started_; }

    // A picture from the app's own assets (drawn from the resources).
    Q_INVOKABLE bool isDefaultPicture(const QString& path) const;

    // Starts the catalogue's refresh when it is stale and none of this
    // frame runs.
    void refreshDecorCatalogIfStale();
    // Tests: what a refresh runs instead of ProfileDecorCatalog::refresh
    // (empty: the catalogue's own).
    static void setCatalogRefreshForTesting(std::function<Task<void>()> refresh);

signals:
    void changed();
    void soundChanged();
    void clipMayPlayChanged();

private:
    void update();
    void tickFade();

    bool dark_ = false;
    double width_ = 0;
    double height_ = 0;
    double ratio_ = 1;
    QString picture_;
    bool decoration_ = false;
    bool computed_ = false;
    // Once the first frame is drawn (at once outside start-up).
    bool started_ = false;
    QString previous_;
    double fade_ = 1;
    std::chrono::steady_clock::time_point fadeStart_;
    PeriodicTimer fadeTimer_;
    bool refreshing_ = false;
    QMetaObject::Connection sessionConnection_;
};

}  // namespace quorvinel
