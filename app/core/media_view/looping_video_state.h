#pragma once

// A looping, muted clip of the app's own resources behind a screen (the
// loader's intro): one player per asset, loaded once however often it is
// asked for while it loads or plays; a failure leaves no player and forgets
// the asset, so the next request tries again.

#include "core/async/task.h"
#include "core/media_view/preview_player.h"

#include <QObject>
#include <QSizeF>
#include <QString>
#include <QtQml/qqml.h>

namespace quorvinel {

class LoopingVideoState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject* controller READ controller NOTIFY changed)
    Q_PROPERTY(QString currentAsset READ currentAsset NOTIFY changed)
    Q_PROPERTY(bool initialised READ initialised NOTIFY changed)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(QSizeF videoSize READ videoSize NOTIFY changed)

public:
    explicit LoopingVideoState(QObject* parent = nullptr);
    ~LoopingVideoState() override;

    // (Re)loads `asset` (a resource path "assets/…", ":/…" or "qrc:/…");
    // nothing when that asset is loaded or loading already.
    Q_INVOKABLE void loadSource(const QString& asset);
    Task<void> load(QString asset);

    QObject* controller() const { return controller_.get(); }
    PreviewPlayer* player() const { return controller_.get(); }
    QString currentAsset() const { return currentAsset_; }
    bool initialised() const { return initialised_; }
    bool loading() const { return loading_; }
    QSizeF videoSize() const { return controller_ ? controller_->videoSize() : QSizeF(); }

    // The resource of an asset path.
    static QString resourceOf(const QString& asset);

signals:
    void changed();
    void ready(const QString& asset);
    void failed(const QString& asset);

private:
    PreviewPlayerPtr controller_;
    QString currentAsset_;
    bool initialised_ = false;
    bool loading_ = false;
    quint64 loads_ = 0;
};

}  // namespace quorvinel
