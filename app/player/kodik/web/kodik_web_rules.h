#pragma once

// The rules of the voice-over player's web view host that need no web
// engine: the wrapper page's host name, the zoom factor, load error names,
// which URLs lead outside the player and which navigations the view allows.

#include <QString>
#include <QUrl>

namespace quorvinel {

// The wrapper page's host: the wrapper label, a dot and the last two labels
// of the player's host. Only a host of the player service counts; any
// other (an IP address, a foreign site, none) gives the default domain.
QString kodikWrapperHostName(const QString& playerUrl);

// The factor that lets a 16:9 picture fill a box of `width` × `height`; 1
// for an unusable size, never below 1.
double kodikZoomScale(double width, double height);

// "HostNameNotResolved" for the engine's net error -105, else "Unknown".
QString kodikWebErrorStatusName(int netErrorCode);

// Whether a URL the page reports leads outside the player.
bool kodikIsExternalNavigation(const QUrl& uri, const QString& playerUrl);
bool kodikStaysInPlayer(const QUrl& uri, const QString& playerUrl);

// How a navigation of the view came about.
enum class KodikNavigationKind { Typed, Reload, Link, Form, Redirect, BackForward, Other };

// The host's latest load of the top document: the URL it navigated to, or
// for an HTML load its base URL (the engine shows that page as a data: URL).
struct KodikOwnLoad {
    QUrl url;
    bool html = false;
};

// Whether the view may follow a navigation. The top document goes only
// where the host loads it: its own loads come as typed navigations to the
// address it asked (a data: URL for HTML), its reloads as reloads of it;
// whatever a page or a nested frame asks of the top document (location, a
// link or a form aimed at _top, with or without a gesture) is refused. A
// frame may follow links and forms only to the player service's hosts
// (ports ignored) and to about:blank; redirects and other frame navigations
// are the frame's own business.
bool kodikNavigationAllowed(const QUrl& url, KodikNavigationKind kind, bool mainFrame, const KodikOwnLoad& own);

// Whether a finished load of the top document shows the host's own page.
bool kodikIsOwnPage(const QUrl& url, const KodikOwnLoad& own);

}  // namespace quorvinel
