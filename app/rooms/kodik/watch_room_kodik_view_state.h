#pragma once

// The state of a voice room's Kodik view: the room's page in one web view
// kept for the view's life, the command line into the page with its
// sequence numbers and attempts, the ready handshake, the interaction flags
// and the page's messages. What the room does with each message is the
// room screen's business: the view keeps no room state of its own.

#include "core/async/task.h"
#include "core/json.h"
#include "player/kodik/web/kodik_web_host.h"
#include "rooms/kodik/watch_room_page_message.h"
#include "rooms/watch_room_kodik_command_chain.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <array>
#include <chrono>
#include <optional>

namespace quorvinel {

class KodikWebViewPlatform;
class WatchRoomKodikController;

class WatchRoomKodikViewState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString playerLink READ playerLink WRITE setPlayerLink NOTIFY configChanged)
    Q_PROPERTY(quorvinel::WatchRoomKodikController* controller READ controller WRITE setController NOTIFY configChanged)
    Q_PROPERTY(bool playing READ playing WRITE setPlaying NOTIFY configChanged)
    Q_PROPERTY(bool canControl READ canControl WRITE setCanControl NOTIFY configChanged)
    Q_PROPERTY(bool fillScreen READ fillScreen WRITE setFillScreen NOTIFY configChanged)
    Q_PROPERTY(bool adClickThrough READ adClickThrough WRITE setAdClickThrough NOTIFY configChanged)
    Q_PROPERTY(double volume READ volume WRITE setVolume NOTIFY configChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(bool ready READ ready NOTIFY changed)
    Q_PROPERTY(bool hasError READ hasError NOTIFY changed)
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)

public:
    using Clock = std::chrono::steady_clock;

    // How long a gesture the view saw lets the page open an outside link.
    static constexpr std::chrono::milliseconds kGestureWindow{3000};
    static constexpr std::chrono::milliseconds kReadyFallback{700};
    static constexpr std::chrono::milliseconds kScriptTimeout{2500};
    static constexpr std::chrono::milliseconds kAttemptStep{90};
    static constexpr std::array<std::chrono::milliseconds, 4> kLaterFlushes{
        std::chrono::milliseconds(650), std::chrono::milliseconds(1500), std::chrono::milliseconds(3000),
        std::chrono::milliseconds(5200)};
    static constexpr double kVolumeStep = 0.001;
    static const QString kRuntimeMissing;
    static const QString kRefusedLink;

    explicit WatchRoomKodikViewState(QObject* parent = nullptr);
    ~WatchRoomKodikViewState() override;

    // Where web views come from; without one, the surface's QML engine's.
    void setPlatform(KodikWebViewPlatform* platform) { platform_ = platform; }
    // The Qt Quick item the web view fills.
    Q_INVOKABLE void setSurface(QObject* surface);
    // Attaches to the controller and loads the page; once.
    Q_INVOKABLE void start();
    // Detaches and lets the web view go.
    Q_INVOKABLE void dispose();
    // The zoom that lets a 16:9 picture fill the box.
    Q_INVOKABLE double zoomScale(double width, double height) const;

    QString playerLink() const { return playerLink_; }
    void setPlayerLink(const QString& link);
    WatchRoomKodikController* controller() const { return controller_; }
    void setController(WatchRoomKodikController* controller);
    bool playing() const { return playing_; }
    void setPlaying(bool on);
    bool canControl() const { return canControl_; }
    void setCanControl(bool on);
    bool fillScreen() const { return fillScreen_; }
    void setFillScreen(bool on);
    bool adClickThrough() const { return adClickThrough_; }
    void setAdClickThrough(bool on);
    double volume() const { return volume_; }
    void setVolume(double volume);

    bool loading() const { return loading_; }
    bool ready() const { return ready_; }
    bool hasError() const { return error_.has_value(); }
    QString errorText() const;
    const std::optional<QString>& error() const { return error_; }

    // One command into the page: queued while the page is not ready, else
    // numbered (seek, play and pause) and scheduled on the command line.
    // Completes when its delivery has finished, or at once when queued.
    Task<void> sendPlayerCommand(QString method, std::optional<double> seconds = std::nullopt,
                                 std::optional<double> speed = std::nullopt,
                                 std::optional<double> volume = std::nullopt);
    void pushInteractionFlags();
    // A new page for the current link, with new sequence numbers and an empty queue.
    void loadPage();
    // A text the page posted.
    void handlePageMessage(const QString& text);

    // For tests and the screen.
    KodikWebHost* webHost() const { return host_; }
    qint64 seekSequence() const { return seekSequence_; }
    qint64 playSequence() const { return playSequence_; }
    const QList<Json>& queuedCommands() const { return queued_; }
    quint64 pageGeneration() const { return pageGeneration_; }

    // The page scripts the host runs, with the argument's JSON text in the middle.
    static QString commandScript(const Json& command);
    static QString interactionScript(bool adClickThrough, bool canControl);
    static Json commandMap(const QString& method, std::optional<double> seconds, std::optional<double> speed,
                           std::optional<double> volume);

signals:
    void changed();
    void configChanged();
    // Every message of the shown page, in order.
    void pageMessage(const quorvinel::WatchRoomPageMessage& message);

private:
    bool mounted() const { return started_ && !disposed_; }
    Task<void> startWebView(QString html, QString playerUrl);
    Task<void> deliverCommand(Json command, std::optional<qint64> sequence, int attempts, quint64 page);
    bool superseded(const QString& method, std::optional<qint64> sequence) const;
    void readyHandshake(quint64 page);
    void sendVolume(double volume);
    void flushQueue(quint64 page);
    void forward(const WatchRoomPageMessage& message);
    void onLoading(int state, const QString& errorName);
    void fail(const QString& text);
    // The page answers commands and its messages count: ready and no error shown.
    bool pageLive() const { return ready_ && !error_; }
    void openExternalLink(const QString& text);
    bool takeRealGesture();
    KodikWebHost* ensureHost();

    KodikWebViewPlatform* platform_ = nullptr;
    QPointer<QObject> surface_;
    QPointer<KodikWebHost> host_;
    QPointer<WatchRoomKodikController> controller_;

    QString playerLink_;
    bool playing_ = false;
    bool canControl_ = false;
    bool fillScreen_ = false;
    bool adClickThrough_ = false;
    double volume_ = 1.0;

    bool started_ = false;
    bool disposed_ = false;
    bool loading_ = true;
    bool ready_ = false;
    // Ready by the fallback timer before the page said it had loaded: what the
    // handshake sent may have reached no script yet.
    bool readyBeforeLoad_ = false;
    std::optional<QString> error_;
    qint64 seekSequence_ = 0;
    qint64 playSequence_ = 0;
    quint64 pageGeneration_ = 0;
    QList<Json> queued_;
    WatchRoomKodikCommandChain chain_;
    bool openingExternalUrl_ = false;
    std::optional<Clock::time_point> lastUserGestureAt_;
};

}  // namespace quorvinel
