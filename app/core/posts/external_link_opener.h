#pragma once

// Links found in users' texts (posts, comments, messages, chats) open in the
// app's own web page after a warning the user may switch off for good
// ("skip_link_warning_v1"). Only http and https open there; mailto and tel
// go to the desktop after the same warning; any other scheme (javascript,
// file, data, …) is refused, so a link can never run script or read files
// inside the app's persistent web profile.

#include "core/async/task.h"

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QString>
#include <QUrl>
#include <QtQml/qqml.h>

#include <functional>

namespace quorvinel {

inline constexpr const char* kSkipLinkWarningKey = "skip_link_warning_v1";

enum class ExternalLinkRoute { InAppPage, Desktop, Refused };
// Where a link goes, by its scheme (any letter case).
ExternalLinkRoute externalLinkRoute(const QString& link);

// How the warning dialog closed: "Открыть" or not, and the box's tick.
struct ExternalLinkWarningChoice {
    bool open = false;
    bool dontShowAgain = false;
};

// What the warning dialog asks and answers; a dialog that goes without
// finishing (closed by a tap outside) opens nothing.
class ExternalLinkWarningRequest : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the link opener")
    Q_PROPERTY(QString link READ link CONSTANT)

public:
    explicit ExternalLinkWarningRequest(QString link, QObject* parent = nullptr);
    ~ExternalLinkWarningRequest() override;

    const QString& link() const { return link_; }
    Task<ExternalLinkWarningChoice> result() const { return completer_.task(); }
    Q_INVOKABLE void finish(bool open, bool dontShowAgain);

private:
    QString link_;
    Completer<ExternalLinkWarningChoice> completer_;
};

// Shows ExternalLinkWarningDialog over `screen`'s window; a dialog that
// cannot be shown answers "do not open".
Task<ExternalLinkWarningChoice> showExternalLinkWarning(QQuickItem* screen, QString link);
QUrl externalLinkWarningDialogUrl();

// The web page screen that shows a link inside the app, registered by the
// area that owns it. Until one is, a web link goes to the desktop's browser.
using InAppWebPageOpener = std::function<void(QQuickItem* screen, const QUrl& url)>;
void setInAppWebPageOpener(InAppWebPageOpener opener);
// Opens `url` in that page; false when none is registered.
bool openInAppWebPage(QQuickItem* screen, const QUrl& url);

// Test seams: the dialog and the desktop launcher (none: the real ones).
using ExternalLinkWarningPrompt = std::function<Task<ExternalLinkWarningChoice>(QQuickItem* screen, QString link)>;
void setExternalLinkWarningPromptForTesting(ExternalLinkWarningPrompt prompt);

// The one way to open a link from a user's text. Opens nothing when `screen`
// goes before the preference is read or the dialog answers.
Task<void> openExternalLink(QPointer<QQuickItem> screen, QString link);

// For QML: ExternalLinks.open(item, link).
class ExternalLinks : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static ExternalLinks* create(QQmlEngine*, QJSEngine*);
    Q_INVOKABLE void open(QQuickItem* screen, const QString& link);

private:
    ExternalLinks() = default;
};

}  // namespace quorvinel
