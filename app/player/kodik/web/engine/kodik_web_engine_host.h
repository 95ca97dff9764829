#pragma once

// The voice-over player's web view on the web engine: a WebEngineView made
// for one page preparation, in the app's one persistent profile.
//
// - The page's messages come through a web channel this host makes: a shim
//   in the top document (after qwebchannel.js) holds back
//   window.QuorvinelKodik.postMessage until the channel is up and signs each
//   text with a token of the page it was loaded into. A wrong token, a text
//   over 256 KB or a message of a page no longer shown is dropped.
// - The top document shows only what the host loads; other navigations of
//   it, links and forms of frames towards hosts outside the player service,
//   and new windows are refused and offered to the outside-link policy. Should
//   the top document still finish a load of a page the host never asked, that
//   is a failed load.
// - Real input events on the view (presses, keys) are noted here, never the
//   page's own word for a gesture.
//
// UI thread only.

#include "player/kodik/web/kodik_web_host.h"
#include "player/kodik/web/kodik_web_rules.h"

#include <QPointer>
#include <QStringList>

#include <chrono>
#include <optional>

class QQmlEngine;
class QQmlWebChannel;
class QQuickItem;
class QQuickWebEngineProfile;

namespace quorvinel {

class KodikWebEngineHost;

// What the page's shim calls through the channel.
class KodikWebChannelReceiver : public QObject {
    Q_OBJECT
public:
    explicit KodikWebChannelReceiver(KodikWebEngineHost* host);
    Q_INVOKABLE void post(const QString& token, const QString& text);

private:
    KodikWebEngineHost* host_;
};

class KodikWebEngineHost final : public KodikWebHost {
    Q_OBJECT

public:
    static constexpr int kMaxMessageLength = 256 * 1024;
    static constexpr std::chrono::seconds kActivationWindow{4};

    KodikWebEngineHost(QQmlEngine* engine, QQuickWebEngineProfile* profile, QObject* parent = nullptr);
    ~KodikWebEngineHost() override;

    QQuickItem* view() const { return view_; }
    qint64 renderProcessPid() const;
    const QString& pageToken() const { return token_; }
    int droppedMessages() const { return dropped_; }

    Task<void> addDocumentScript(const QString& script) override;
    Task<void> addFrameScript(const QString& script, const QStringList& domains) override;
    void attachSurface(QObject* surface) override;
    void nudgeGeometry() override;
    bool takeUserActivation() override;

    // Called by the view.
    Q_INVOKABLE bool allowNavigation(const QUrl& url, int navigationType, bool mainFrame);
    Q_INVOKABLE void refuseNewWindow(const QUrl& url);
    Q_INVOKABLE void viewLoadingChanged(int status, const QUrl& url, int errorCode);
    Q_INVOKABLE void viewRenderProcessTerminated(int status, int exitCode);
    Q_INVOKABLE void scriptFinished(double id, const QVariant& result);

    // A message of the page's shim.
    void receive(const QString& token, const QString& text);

    // The shim and the frame script as the view gets them (for tests).
    static QString shimScript(const QString& token);
    static QString frameScriptSource(const QString& script, const QStringList& domains);

protected:
    void evaluateScript(ScriptId id, const QString& script) override;
    Task<void> startLoadHtml(const QString& html, const QUrl& baseUrl) override;
    Task<void> startNavigate(const QUrl& url) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void installScripts();
    void followSurfaceSize();
    void watchWindow();
    Task<void> nextLoad();
    void finishLoad();

    QQuickItem* view_ = nullptr;
    QQmlWebChannel* channel_ = nullptr;
    KodikWebChannelReceiver* receiver_ = nullptr;
    QPointer<QQuickItem> surface_;
    QPointer<QObject> watchedWindow_;
    QList<QMetaObject::Connection> surfaceConnections_;
    QString token_;
    QStringList documentScripts_;
    QStringList frameScripts_;
    // The host's own loads of the top document: the latest and the one before.
    KodikOwnLoad ownLoad_;
    KodikOwnLoad previousOwnLoad_;
    std::optional<Completer<void>> loadDone_;
    int loadRequests_ = 0;
    int loadsFinished_ = 0;
    int dropped_ = 0;
    quint64 inputSerial_ = 0;
    quint64 consumedSerial_ = 0;
    std::optional<std::chrono::steady_clock::time_point> lastInputAt_;
};

}  // namespace quorvinel
