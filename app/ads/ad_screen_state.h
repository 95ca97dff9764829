#pragma once

// What the three ad pages share: the skip countdown that keeps the page open
// for the variant's delay, the close rules, and the hand-over of an ad's link
// to the system's browser.

#include "core/async/clock.h"
#include "core/async/task.h"

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QString>
#include <QUrl>
#include <QtQml/qqml.h>

#include <chrono>
#include <optional>

namespace quorvinel {

// An ad link may leave the app only as http or https with a host.
bool isAdLinkAllowed(const QUrl& url);
// The trimmed text as an allowed link; none otherwise.
std::optional<QUrl> adLinkFrom(const QString& text);

class AdScreenState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The base of the ad pages' states")
    Q_PROPERTY(int skipDelaySeconds READ skipDelaySeconds WRITE setSkipDelaySeconds NOTIFY changed)
    Q_PROPERTY(int remainingSeconds READ remainingSeconds NOTIFY changed)
    Q_PROPERTY(bool canClose READ canClose NOTIFY changed)
    Q_PROPERTY(QString countdownText READ countdownText NOTIFY changed)
    // The page; the failure notice goes over its window.
    Q_PROPERTY(QQuickItem* view READ view WRITE setView NOTIFY viewChanged)

public:
    explicit AdScreenState(QObject* parent = nullptr);
    ~AdScreenState() override;

    int skipDelaySeconds() const { return skipDelaySeconds_; }
    void setSkipDelaySeconds(int seconds);
    int remainingSeconds() const { return remainingSeconds_; }
    bool canClose() const { return canClose_; }
    // "Пропустить через {seconds} сек" while it cannot be closed, then "Рекламу можно закрыть".
    QString countdownText() const;
    QQuickItem* view() const { return view_; }
    void setView(QQuickItem* view);

    // Once, when the page first shows: the countdown and the page's own start.
    Q_INVOKABLE void start();
    bool isStarted() const { return started_; }
    // Whether Close, Escape and the remote's Back may close the page (then
    // with true); the page pops itself when this answers true.
    Q_INVOKABLE bool requestClose() const { return canClose_; }
    // The system's back navigation: allowed only once closable.
    Q_INVOKABLE bool systemBackAllowed() const { return canClose_; }
    // The page is leaving: every timer stops, late results are dropped.
    Q_INVOKABLE void leave();
    bool isShown() const { return started_ && !left_; }

signals:
    void changed();
    void viewChanged();
    // After the frame that made the page closable: focus the close button.
    void focusCloseButton();

protected:
    virtual void onStart() {}
    virtual void onLeave() {}
    // Opens the link outside the app; on failure, and while the page still
    // shows, the 4 s notice "Не удалось открыть ссылку" (translated when
    // `translateNotice`). Never closes the page.
    Task<void> openOutside(QString link, bool translateNotice);

private:
    void becomeClosable();

    int skipDelaySeconds_ = 8;
    int remainingSeconds_ = 8;
    bool canClose_ = false;
    bool started_ = false;
    bool left_ = false;
    PeriodicTimer countdown_;
    QPointer<QQuickItem> view_;
};

}  // namespace quorvinel
