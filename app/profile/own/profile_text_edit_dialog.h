#pragma once

// The small dialog in which the own profile edits a short text field.

#include "core/async/task.h"
#include "profile/own/profile_screen_actions.h"

#include <QObject>
#include <QQuickItem>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace quorvinel {

// What the dialog shows and answers; it ends with finish(). A dialog that
// goes without finishing answers nothing.
class ProfileTextEditRequest : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by askProfileText")
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString hint READ hint CONSTANT)
    Q_PROPERTY(QString initialText READ initialText CONSTANT)
    Q_PROPERTY(int maximumLength READ maximumLength CONSTANT)
    Q_PROPERTY(int maximumLines READ maximumLines CONSTANT)

public:
    explicit ProfileTextEditRequest(ProfileTextEditRequestData data, QObject* parent = nullptr);
    ~ProfileTextEditRequest() override;

    QString title() const { return data_.title; }
    QString hint() const { return data_.hint; }
    QString initialText() const { return data_.initialText; }
    // 0 or less: no limit.
    int maximumLength() const { return data_.maxLength; }
    int maximumLines() const { return std::max(1, data_.maxLines); }

    Task<std::optional<QString>> result() const { return completer_.task(); }
    // Saved: the text, trimmed (an empty one included); else nothing.
    Q_INVOKABLE void finish(bool saved, const QString& text);

private:
    ProfileTextEditRequestData data_;
    Completer<std::optional<QString>> completer_;
};

// Opens the dialog over `view`'s window; nothing when it is cancelled,
// dismissed or cannot be shown.
Task<std::optional<QString>> askProfileText(QQuickItem* view, ProfileTextEditRequestData data);

QUrl profileTextEditDialogUrl();

}  // namespace quorvinel
