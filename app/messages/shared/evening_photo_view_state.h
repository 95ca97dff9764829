#pragma once

// One temporary evening photo on screen: loaded through the process's
// evening media cache, shown from memory through an image provider that
// never touches disk, swapped for a "deleted" placeholder when it expires
// and a "failed" one (with retry) when it cannot be loaded; loaded again
// when another user signs in.

#include "core/async/one_shot_timer.h"
#include "core/async/task.h"
#include "core/messages/evening_media.h"

#include <QObject>
#include <QQmlParserStatus>
#include <QQuickImageProvider>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace quorvinel {

// An attachment from what a view holds: a PmAttachment, or a bubble's map
// of its fields (kind, url, mime, size, storage, mediaId, chatId,
// sessionKey, expiresAt).
PmAttachment attachmentFromVariant(const QVariant& value);

// What a placeholder of `width` × `height` shows: the label from 132 × 72,
// the retry (failed only) from 190 × 116; the icon 30 with the label, else 22.
struct EveningPlaceholderLayout {
    bool label = false;
    bool retry = false;
    int iconSize = 22;
    bool operator==(const EveningPlaceholderLayout&) const = default;
};
EveningPlaceholderLayout eveningPlaceholderLayout(double width, double height, bool failed);

// "image://eveningphoto/<id>" pictures from bytes held in memory only;
// JPEG, PNG and WebP through Qt's image readers.
class EveningPhotoImageProvider : public QQuickImageProvider {
public:
    EveningPhotoImageProvider();
    QImage requestImage(const QString& id, QSize* size, const QSize& requestedSize) override;

    static constexpr const char* kName = "eveningphoto";
    // Holds the bytes under a new id; forget() drops them.
    static QString hold(const QByteArray& bytes);
    static void forget(const QString& id);
    static bool holds(const QString& id);
};

// What the views ask before they choose: the route and the placeholder.
class EveningMediaRules : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(EveningMedia)
    QML_SINGLETON

public:
    using QObject::QObject;
    // Whether a view's attachment is a temporary evening photo.
    Q_INVOKABLE static bool isEveningMedia(const QVariant& attachment);
    // {label, retry, iconSize} of eveningPlaceholderLayout.
    Q_INVOKABLE static QVariantMap placeholderLayout(double width, double height, bool failed);
};

class EveningPhotoViewState : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(QVariant attachment READ attachment WRITE setAttachment NOTIFY attachmentChanged)
    // "loading", "photo", "deleted" or "failed".
    Q_PROPERTY(QString status READ status NOTIFY changed)
    Q_PROPERTY(QUrl imageSource READ imageSource NOTIFY changed)
    Q_PROPERTY(QString placeholderText READ placeholderText NOTIFY changed)

public:
    explicit EveningPhotoViewState(QObject* parent = nullptr);
    ~EveningPhotoViewState() override;

    QVariant attachment() const { return attachmentValue_; }
    void setAttachment(const QVariant& value);
    QString status() const;
    QUrl imageSource() const;
    QString placeholderText() const;
    Q_INVOKABLE void retry() { loadStep(); }
    // Called by the view when the decoded picture failed.
    Q_INVOKABLE void markUndecodable();

    void classBegin() override {}
    void componentComplete() override;
    void loadStep();
    bool expired() const { return expired_; }

signals:
    void attachmentChanged();
    void changed();

private:
    void dropPhoto();
    void armExpiry(std::optional<qint64> atMs);
    void expire();
    void onAccountChange();

    QVariant attachmentValue_;
    PmAttachment attachment_;
    bool complete_ = false;
    bool expired_ = false;
    bool pending_ = false;
    bool failed_ = false;
    bool deleted_ = false;
    bool hasLoad_ = false;
    quint64 loadSerial_ = 0;
    qint64 loadUserId_ = 0;
    QString heldId_;
    OneShotTimer expiryTimer_;
    qint64 expiryAtMs_ = 0;
    QMetaObject::Connection revisionConnection_;
};

}  // namespace quorvinel
