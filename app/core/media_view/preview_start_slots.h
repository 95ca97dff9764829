#pragma once

// The start slots the still previews share: at most four of them hold a
// player at once, and the counter that staggers their starts so a screen
// of them does not open its players in one frame.

#include <QObject>
#include <QSet>

#include <chrono>
#include <optional>

namespace quorvinel {

class PreviewStartSlots : public QObject {
    Q_OBJECT
public:
    static constexpr int kLimit = 4;
    using Token = quint64;

    static PreviewStartSlots& instance();

    // (n mod 9) × 45 + 90 ms: 90, 135, … 450, then 90 again.
    static std::chrono::milliseconds staggerDelay(quint64 n);
    // The delay of the next start; the counter only grows.
    std::chrono::milliseconds nextStaggerDelay() { return staggerDelay(counter_++); }

    // A new token while fewer than kLimit are out, else none.
    std::optional<Token> acquire();
    // Returns a token to the pool; false when it was not out. A returned
    // token asks every view to re-check after the next frame.
    bool release(Token token);
    bool isOut(Token token) const { return tokens_.contains(token); }
    int outstanding() const { return int(tokens_.size()); }

    static void resetForTesting();

signals:
    void slotReleased();

private:
    QSet<Token> tokens_;
    Token nextToken_ = 0;
    quint64 counter_ = 0;
};

}  // namespace quorvinel
