#pragma once

// The state of a WebM clip view: when the clip plays and may start by itself,
// its CSS position, the page's readiness and errors, and the web view
// controller it holds, made and disposed through the process-wide queue.
// Every step after an await checks that the view is not disposed, still in a
// window and of the same load generation.

#include "core/async/task.h"
#include "core/webm/webm_page_backend.h"

#include <QMetaObject>
#include <QObject>
#include <QString>

#include <chrono>
#include <memory>

class QQuickItem;

namespace quorvinel {

class PostFrameBatcher;
class ViewPlaybackGate;

// Whether `value`, taken as a URI, has a path (else the value itself) ending
// in ".webm" in any letter case; values shorter than five characters are not.
bool isWebmSource(const QString& value);

struct WebmViewSettings {
    QString source;
    WebmFit fit = WebmFit::Cover;
    double alignmentX = 0;  // -1 (left) .. 1 (right)
    double alignmentY = 0;  // -1 (top) .. 1 (bottom)
    bool muted = true;
    double volume = 1;
    bool autoplay = true;
    bool looping = true;
    bool playRegardlessOfVisibility = false;
    double visibilityMargin = 120;
};

class WindowsWebmVideoViewState : public QObject {
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds kReadyAfterNavigation{900};
    static constexpr std::chrono::milliseconds kReadyFallback{6000};

    // `batcher`: null for the app's own.
    WindowsWebmVideoViewState(QQuickItem* item, std::shared_ptr<WebmPageBackend> backend, WebmViewSettings settings,
                              QObject* parent = nullptr, PostFrameBatcher* batcher = nullptr);
    ~WindowsWebmVideoViewState() override;

    // Registers the visibility re-check and the lifecycle, then plays when it should.
    void start();
    // The view's arguments changed.
    void setSettings(const WebmViewSettings& settings);
    // The view leaves: its controller goes through the disposal steps.
    void dispose();

    const WebmViewSettings& settings() const { return settings_; }
    const QString& error() const { return error_; }
    bool ready() const { return ready_; }
    bool hasController() const { return bool(controller_); }
    std::shared_ptr<WebmPageController> controller() const { return controller_; }
    quint64 generation() const { return generation_; }
    bool isDisposed() const { return disposed_; }
    bool visible() const;
    bool tickersEnabled() const;
    bool appInForeground() const;

    bool shouldPlay() const;
    // A page is being made for a clip that should play: its ring shows. A
    // clip that should not play loads nothing, so there is nothing to wait for.
    bool waiting() const;
    bool effectiveAutoplay() const;
    // The muted value the page gets: true when muted, else exactly when the
    // clip does not start by itself.
    bool pageMuted() const;
    // "X% Y%" with two decimals, (a + 1) × 50 clamped to 0..100; NaN is the centre.
    static QString objectPosition(double x, double y);
    WebmPageRequest pageRequest() const;

    void handlePageMessage(const QString& text, quint64 generation);
    void onLoadError(const QString& message, quint64 generation);
    Task<void> disposeController(std::shared_ptr<WebmPageController> controller);

signals:
    // Rebuild: error, ready or controller changed.
    void changed();

private:
    bool isMounted() const;
    // The frame batcher's re-check: keeps onScreen_ and starts or stops the page.
    void checkOnScreen();
    bool isCurrent(quint64 generation) const;
    void syncPlayback();
    void dropPage();
    void ensureLoaded();
    Task<void> runLoad();
    Task<void> load();
    void pushState();
    void setReady();
    void subscribe(const std::shared_ptr<WebmPageController>& controller, quint64 generation);
    void unsubscribe();

    QQuickItem* item_;
    std::shared_ptr<WebmPageBackend> backend_;
    WebmViewSettings settings_;
    ViewPlaybackGate* gate_;
    std::shared_ptr<WebmPageController> controller_;
    QMetaObject::Connection subscriptions_[3];
    QString error_;
    bool ready_ = false;
    bool disposed_ = false;
    bool started_ = false;
    bool loading_ = false;
    bool reloadPending_ = false;
    bool shouldPlayShown_ = false;
    // The last on-screen answer of a run while the view was in a window.
    bool onScreen_ = false;
    QString loadingSource_;
    quint64 loadingGeneration_ = 0;
    quint64 generation_ = 0;
};

}  // namespace quorvinel
