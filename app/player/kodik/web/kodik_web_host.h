#pragma once

// The web view that shows the voice-over player page, as the screens that
// host the page see it: scripts run with a time limit, HTML and URLs load,
// scripts are added to every new document, and the page's messages and
// loading states come back as signals.
//
// Script results arrive as the JSON text of the script's value (a string
// value comes back quoted), the form the page bridge unwraps. Page functions
// therefore return JSON text, never objects: a web engine's own conversion
// of an object drops its null members and sorts its keys.
//
// A call whose time runs out gives none, and its late result is dropped. A
// call still waiting when the page is replaced (a new load or navigation),
// when the page's renderer dies, or when the host goes, gives none as well,
// so a caller without a time limit never waits for a page that is gone.
//
// UI thread only.

#include "core/async/clock.h"
#include "core/async/task.h"
#include "core/errors.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariant>

#include <chrono>
#include <map>
#include <optional>

namespace quorvinel {

// A script that threw in the page, or could not run.
class KodikScriptException : public AppException {
public:
    explicit KodikScriptException(QString message)
        : AppException(QStringLiteral("KodikScriptException: ") + message), message_(std::move(message)) {}
    const QString& message() const { return message_; }

private:
    QString message_;
};

class KodikWebHost : public QObject {
    Q_OBJECT

public:
    enum class LoadState { Started, Completed, Failed };
    Q_ENUM(LoadState)

    explicit KodikWebHost(QObject* parent = nullptr);
    ~KodikWebHost() override;

    // Runs `script` in the top document. Gives the JSON text of its value,
    // or none when `timeout` (none: no limit) passes first or the page goes;
    // fails with KodikScriptException when the script throws.
    Task<std::optional<QVariant>> runScript(const QString& script,
                                            std::optional<std::chrono::milliseconds> timeout);

    // Each completes once the new page has loaded or failed to.
    Task<void> loadHtml(const QString& html, const QUrl& baseUrl);
    Task<void> navigate(const QUrl& url);
    // Runs `script` in the top document of every page created from now on.
    virtual Task<void> addDocumentScript(const QString& script) = 0;
    // Runs `script` at the creation of every document, in any frame, whose
    // host is one of `domains` or below one (any scheme of http and https,
    // any port).
    virtual Task<void> addFrameScript(const QString& script, const QStringList& domains) = 0;

    // Shows the view inside `surface` (a Qt Quick item), filling it; null
    // takes it out of sight. Hosts without a view ignore it.
    virtual void attachSurface(QObject* surface) { (void)surface; }
    // Moves the view's geometry by a pixel and back, so the page lays out
    // again without a reload.
    virtual void nudgeGeometry() {}
    // True once for each real input event on the view (a press or a key)
    // of the last 4 s; the caller may then open one outside link for it.
    virtual bool takeUserActivation() { return false; }

    int pendingScripts() const { return int(pending_.size()); }

    // The JSON text of a value as a web engine hands it over: an invalid
    // value is "null", a text is quoted, lists and maps are encoded.
    static QString scriptResultText(const QVariant& value);

signals:
    // A message the page posted (JSON text of {key, value}).
    void message(const QString& text);
    // A navigation of the top document; `errorName` names a failure.
    void loading(quorvinel::KodikWebHost::LoadState state, const QString& errorName);
    // A navigation or a new window the view refused, towards `url`: the
    // outside-link policy decides whether it opens outside the app.
    void outsideUrl(const QUrl& url);

protected:
    using ScriptId = quint64;

    // Starts `script`; the result comes back through finishScript or
    // failScript with the same id, now or later.
    virtual void evaluateScript(ScriptId id, const QString& script) = 0;
    virtual Task<void> startLoadHtml(const QString& html, const QUrl& baseUrl) = 0;
    virtual Task<void> startNavigate(const QUrl& url) = 0;

    // The page's own value of a script; ignored for a call already given up.
    void finishScript(ScriptId id, const QVariant& value);
    void failScript(ScriptId id, const QString& message);
    // Every waiting call gives none (the page went or its renderer died).
    void abandonPendingScripts();

private:
    struct Pending {
        Completer<std::optional<QVariant>> completer;
        Clock* clock = nullptr;
        quint64 timer = 0;
    };
    std::optional<Pending> take(ScriptId id);

    std::map<ScriptId, Pending> pending_;
    ScriptId lastId_ = 0;
};

}  // namespace quorvinel
