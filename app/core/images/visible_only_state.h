#pragma once

// The state behind VisibleOnlyBuilder: `active` while the view is on screen
// within its margin, its tickers are enabled and the app is resumed (or
// always with buildWhenHidden); the view builds its contents only then.

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QQuickItem>
#include <QtQml/qqml.h>



namespace quorvinel {

class ViewPlaybackGate;

class VisibleOnlyState : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(QQuickItem* target READ target WRITE setTarget NOTIFY targetChanged)
    Q_PROPERTY(double visibilityMargin READ visibilityMargin WRITE setVisibilityMargin NOTIFY visibilityMarginChanged)
    Q_PROPERTY(bool buildWhenHidden READ buildWhenHidden WRITE setBuildWhenHidden NOTIFY buildWhenHiddenChanged)
    Q_PROPERTY(bool active READ active NOTIFY activeChanged)

public:
    explicit VisibleOnlyState(QObject* parent = nullptr);
    ~VisibleOnlyState() override;

    void classBegin() override {}
    void componentComplete() override;

    QQuickItem* target() const { return target_; }
    void setTarget(QQuickItem* target);
    double visibilityMargin() const { return margin_; }
    void setVisibilityMargin(double margin);
    bool buildWhenHidden() const { return buildWhenHidden_; }
    void setBuildWhenHidden(bool value);
    bool active() const { return active_; }

signals:
    void targetChanged();
    void visibilityMarginChanged();
    void buildWhenHiddenChanged();
    void activeChanged();

private:
    void startIfReady();
    void update();

    QPointer<QQuickItem> target_;
    ViewPlaybackGate* gate_ = nullptr;
    bool complete_ = false;
    double margin_ = 0;
    bool buildWhenHidden_ = false;
    bool active_ = false;
};

}  // namespace quorvinel
