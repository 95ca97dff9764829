#pragma once

// The web page behind an animated WebM view: one web view controller per
// view, made and initialised by a backend. The drawing view supplies the
// real backend (an embedded browser page with one video element); tests
// supply a fake.

#include "core/async/task.h"

#include <QColor>
#include <QObject>
#include <QString>
#include <QUrl>
#include <functional>

#include <memory>
#include <optional>

class QQuickItem;

namespace quorvinel {

// How a clip fills its view.
enum class WebmFit { Fill, Contain, Cover, FitWidth, FitHeight, None, ScaleDown };

// What the page plays and how: muted and autoplay as the view's rules
// decide them, never the raw settings.
struct WebmPageRequest {
    QString source;  // trimmed
    WebmFit fit = WebmFit::Cover;
    QString objectPosition;  // CSS, "50.00% 50.00%"
    bool muted = true;
    double volume = 1;  // 0..1
    bool autoplay = false;
    bool looping = true;
    // What the controller loads: the page file beside a clip on disk, else
    // the page text itself (pageBase: the address it is loaded as).
    QUrl pageFile;
    QString pageText;
    QUrl pageBase;
    bool operator==(const WebmPageRequest&) const = default;
};

// One web view controller. Its signals are the page's messages, the web
// view's load errors and the end of a navigation.
class WebmPageController : public QObject {
    Q_OBJECT
public:
    ~WebmPageController() override = default;

    virtual Task<void> initialize() = 0;
    // Fails when the colour cannot be set.
    virtual Task<void> setBackgroundColor(QColor color) = 0;
    virtual Task<void> loadPage(WebmPageRequest request) = 0;
    virtual Task<void> runScript(QString script) = 0;
    // Releases the web view; the controller is not used afterwards.
    virtual void dispose() = 0;

signals:
    void pageMessage(const QString& text);
    // The name of the web view's error status.
    void loadError(const QString& status);
    void navigationCompleted();
};

class WebmPageBackend {
public:
    virtual ~WebmPageBackend() = default;
    // The browser runtime's version; none when it is not installed.
    virtual std::optional<QString> runtimeVersion() = 0;
    // Makes the shared browser environment when it does not exist yet.
    virtual Task<void> ensureEnvironment() = 0;
    // A controller not yet initialised.
    virtual std::shared_ptr<WebmPageController> createController() = 0;
};

// The web engine's backend for the view whose page lives in `surface`. The
// desktop area installs it at start-up; until then, and in tests that
// install none, there is none and views show their error.
using WebmPageBackendFactory = std::function<std::shared_ptr<WebmPageBackend>(QQuickItem* surface)>;
// Replaces the factory; empty removes it.
void installWebmPageBackendFactory(WebmPageBackendFactory factory);
// The installed factory's backend, or null.
std::shared_ptr<WebmPageBackend> makeWebmPageBackend(QQuickItem* surface);

}  // namespace quorvinel
