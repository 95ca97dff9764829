#include "core/bbcode/bbcode_text_state.h"

#include "core/async/async.h"
#include "core/async/clock.h"
#include "core/bbcode/bbcode_elide.h"
#include "core/bbcode/bbcode_span_builder.h"
#include "core/messages/message_plain_text.h"

#include <QQuickWindow>

namespace quorvinel {

BbcodeTextState::BbcodeTextState(QObject* parent) : QObject(parent), plainText_(htmlToPlainText(text_, true)) {
    rebuild();
}

void BbcodeTextState::setText(const QString& text) {
    if (text == text_) return;
    text_ = text;
    plainText_ = htmlToPlainText(text_, true);
    // Opened spoilers are numbers by position: they stay open in the new text.
    emit textChanged();
    rebuild();
}

void BbcodeTextState::setBaseColor(const QColor& color) {
    if (color == theme_.onSurface) return;
    theme_.onSurface = color;
    emit themeChanged();
    rebuild();
}

void BbcodeTextState::setPrimaryColor(const QColor& color) {
    if (color == theme_.primary) return;
    theme_.primary = color;
    emit themeChanged();
    rebuild();
}

void BbcodeTextState::setSurfaceColor(const QColor& color) {
    if (color == theme_.surface) return;
    theme_.surface = color;
    emit themeChanged();
    rebuild();
}

void BbcodeTextState::setSurfaceContainerColor(const QColor& color) {
    std::optional<QColor> value = color.isValid() ? std::optional<QColor>(color) : std::nullopt;
    if (value == theme_.surfaceContainerHighest) return;
    theme_.surfaceContainerHighest = value;
    emit themeChanged();
    rebuild();
}

void BbcodeTextState::setLongPressEnabled(bool enabled) {
    if (enabled == longPressEnabled_) return;
    longPressEnabled_ = enabled;
    emit longPressEnabledChanged();
}

void BbcodeTextState::setMaxLines(int lines) {
    if (lines == maxLines_) return;
    maxLines_ = lines;
    emit layoutChanged();
    rebuild();
}

void BbcodeTextState::setEllipsis(bool on) {
    if (on == ellipsis_) return;
    ellipsis_ = on;
    emit layoutChanged();
    rebuild();
}

void BbcodeTextState::setFont(const QFont& font) {
    if (font == font_) return;
    font_ = font;
    emit layoutChanged();
    if (cutsToLines()) rebuild();
}

void BbcodeTextState::setAvailableWidth(qreal width) {
    if (qFuzzyCompare(width + 1, availableWidth_ + 1)) return;
    availableWidth_ = width;
    emit layoutChanged();
    if (cutsToLines()) rebuild();
}

void BbcodeTextState::toggleSpoiler(int number) {
    if (!revealed_.remove(number)) revealed_.insert(number);
    rebuild();
}

bool BbcodeTextState::press(const QString& token, double x, double y) {
    const std::optional<BbcodeTapTarget> target = tapTargetOf(shown(), token);
    if (!target) return false;
    pressing_.reset();
    tapOnRelease_ = nullptr;
    QPointer<BbcodeTextState> self(this);
    if (target->action == BbcodeRun::Action::Spoiler) {
        const int n = target->spoiler;
        tapOnRelease_ = [self, n] {
            if (self) self->toggleSpoiler(n);
        };
        return true;
    }
    const QString address = target->address;
    auto tap = [self, address] {
        if (self) emit self->linkTapped(address);
    };
    if (!longPressEnabled_) {
        tapOnRelease_ = tap;
        return true;
    }
    pressing_ = std::make_unique<LinkPressRecognizer>();
    pressing_->setOnTap(tap);
    pressing_->setOnLongPress([self, address] {
        if (self) emit self->linkLongPressed(address);
    });
    pressing_->pointerDown({x, y});
    return true;
}

void BbcodeTextState::move(double x, double y) {
    if (pressing_) pressing_->pointerMoved({x, y});
}

void BbcodeTextState::release() {
    if (pressing_) {
        const std::unique_ptr<LinkPressRecognizer> done = std::move(pressing_);
        done->pointerUp();
    }
    if (tapOnRelease_) {
        const std::function<void()> tap = std::exchange(tapOnRelease_, nullptr);
        tap();
    }
}

void BbcodeTextState::cancel() {
    if (pressing_) pressing_->pointerCancelled();
    pressing_.reset();
    tapOnRelease_ = nullptr;
}

void BbcodeTextState::classBegin() { settingUp_ = true; }

void BbcodeTextState::componentComplete() {
    settingUp_ = false;
    rebuild();
}

void BbcodeTextState::setView(QQuickItem* view) {
    if (view == view_) return;
    view_ = view;
    watchFrames();
    if (view_) connect(view_, &QQuickItem::windowChanged, this, &BbcodeTextState::watchFrames, Qt::UniqueConnection);
    emit viewChanged();
}

void BbcodeTextState::watchFrames() {
    disconnect(frameConnection_);
    QQuickWindow* window = view_ ? view_->window() : nullptr;
    // frameSwapped may come from the render thread: queued to this one.
    if (window)
        frameConnection_ = connect(window, &QQuickWindow::frameSwapped, this, &BbcodeTextState::frameDrawn,
                                   Qt::QueuedConnection);
}

void BbcodeTextState::frameDrawn() {
    retireQueued_ = false;
    retiring_.clear();
}

// The targets of the build on screen stay until the next frame is drawn; a
// build replaced before any frame showed it goes at once.
void BbcodeTextState::disposeRecognizers() {
    if (retiring_.empty() && !rich_.targets.empty()) retiring_.push_back(std::move(rich_));
    rich_ = {};
    if (retiring_.empty()) return;
    QQuickWindow* window = view_ ? view_->window() : nullptr;
    if (window) {
        window->update();
        return;
    }
    // Not on screen: nothing will draw, retire on the next turn.
    if (retireQueued_) return;
    retireQueued_ = true;
    QPointer<BbcodeTextState> self(this);
    async::post([self] {
        if (self && self->retireQueued_) self->frameDrawn();
    });
}

void BbcodeTextState::rebuild() {
    if (settingUp_) return;
    disposeRecognizers();
    BbcodeStyle base;
    base.color = theme_.onSurface;
    BbcodeSpanBuilder builder(theme_, std::nullopt, revealed_);
    runs_ = builder.buildSpans(plainText_, base);
    spoilerCount_ = builder.spoilerCount();
    if (cutsToLines()) {
        BbcodeElided elided = elidedRichText(runs_, theme_, base, font_, availableWidth_, maxLines_);
        rich_ = std::move(elided.rich);
        elided_ = elided.cut;
    } else {
        rich_ = bbcodeRunsToRichText(runs_, theme_);
        elided_ = false;
    }
    emit richTextChanged();
}

}  // namespace quorvinel

#include "moc_bbcode_text_state.cpp"
