#pragma once

// The generated page that plays one WebM clip: one video element, its
// configuration as JSON inside the page's script, the state hook the view
// calls, and the events it posts back. A clip stored on disk gets its page
// as a file beside it, named from a hash of the clip and its settings.

#include "core/webm/webm_page_backend.h"

#include <QString>
#include <QUrl>

#include <optional>

namespace quorvinel {

struct PreviewMediaSource;
struct WebmViewSettings;

// The name of the event the page dispatches on its document for the host;
// the event's detail is the JSON text of {"type", "details"}.
extern const char kWebmPageEventName[];

// CSS object-fit: fit width and fit height both contain.
QString webmFitCss(WebmFit fit);
// "fill", "contain", "cover", "fitWidth", "fitHeight", "none", "scaleDown".
QString webmFitName(WebmFit fit);

// A finite volume clamped to 0..1; anything else 0.5.
double webmPageVolume(double volume);

// {"src", "muted", "volume", "autoplay", "looping"} as JSON that is safe
// inside a script element: "<", ">", "&", U+2028 and U+2029 are escaped.
QString webmPageConfigJson(const WebmPageRequest& request, const QString& clipAddress);

// The whole HTML document for `request`, playing `clipAddress`.
QString webmPageHtml(const WebmPageRequest& request, const QString& clipAddress);

// "source|fit|x,y|muted|volume|autoplay|looping" of the view's own settings.
QString webmPageFileKey(const WebmViewSettings& settings);
// The first 16 lower-case hex characters of the key's SHA-1.
QString webmPageFileName(const QString& key);

// The page file's address for a clip on disk (non-empty, existing, not
// empty), written beside it unless a file of the same byte length is
// already there; none for anything else or on any failure.
std::optional<QUrl> writeWebmPageFile(const PreviewMediaSource& source, const WebmViewSettings& settings,
                                      const WebmPageRequest& request);

}  // namespace quorvinel
