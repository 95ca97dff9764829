#pragma once

// Links an ad page asks to open: only web links, one at a time and at most
// one a second, so a page cannot flood the browser.

#include <QUrl>

#include <chrono>
#include <optional>

namespace quorvinel {

// A page message: the JSON text of {"channel": "AdExternalLink", "url"
// (or "href")}, or a plain address with a scheme. The allowed link it
// names; none for anything else.
std::optional<QUrl> adLinkFromPageMessage(const QString& message);

class AdLinkGuard {
public:
    static constexpr std::chrono::milliseconds kMinGap{1000};

    // True when `url` may be handed over now: nothing is being opened and
    // the last hand-over is at least a second old. Marks it opening.
    bool tryBegin(const QUrl& url);
    void end() { opening_ = false; }
    bool isOpening() const { return opening_; }

private:
    bool opening_ = false;
    std::optional<std::chrono::steady_clock::time_point> last_;
};

}  // namespace quorvinel
