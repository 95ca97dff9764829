#include "ads/ad_screen_state.h"

#include "core/external_url_launcher.h"
#include "core/texts/translate.h"
#include "core/ui/app_toast.h"

namespace quorvinel {

using namespace std::chrono_literals;

bool isAdLinkAllowed(const QUrl& url) {
    if (!url.isValid() || url.host().isEmpty()) return false;
    const QString scheme = url.scheme().toLower();
    return scheme == u"http" || scheme == u"https";
}

std::optional<QUrl> adLinkFrom(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) return std::nullopt;
    const QUrl url(trimmed, QUrl::StrictMode);
    if (!isAdLinkAllowed(url)) return std::nullopt;
    return url;
}

AdScreenState::AdScreenState(QObject* parent) : QObject(parent) {}

AdScreenState::~AdScreenState() { countdown_.stop(); }

void AdScreenState::setSkipDelaySeconds(int seconds) {
    if (started_ || seconds == skipDelaySeconds_) return;
    skipDelaySeconds_ = seconds;
    remainingSeconds_ = std::max(0, seconds);
    emit changed();
}

void AdScreenState::setView(QQuickItem* view) {
    if (view_ == view) return;
    view_ = view;
    emit viewChanged();
}

QString AdScreenState::countdownText() const {
    if (canClose_) return translateText(QStringLiteral("Рекламу можно закрыть"));
    return translateTextWith(QStringLiteral("Пропустить через {seconds} сек"), {{QStringLiteral("seconds"), remainingSeconds_}});
}

void AdScreenState::start() {
    if (started_ || left_) return;
    started_ = true;
    remainingSeconds_ = std::max(0, skipDelaySeconds_);
    if (remainingSeconds_ > 0) {
        QPointer<AdScreenState> self(this);
        countdown_.start(1s, [self] {
            if (!self) return;
            if (!self->isShown()) {
                self->countdown_.stop();
                return;
            }
            if (self->remainingSeconds_ > 1) {
                --self->remainingSeconds_;
                emit self->changed();
                return;
            }
            self->countdown_.stop();
            self->becomeClosable();
        });
    } else {
        becomeClosable();
    }
    onStart();
    emit changed();
}

void AdScreenState::becomeClosable() {
    if (!isShown()) return;
    remainingSeconds_ = 0;
    canClose_ = true;
    emit changed();
    emit focusCloseButton();
}

void AdScreenState::leave() {
    if (left_) return;
    left_ = true;
    countdown_.stop();
    onLeave();
}

Task<void> AdScreenState::openOutside(QString link, bool translateNotice) {
    const QString trimmed = link.trimmed();
    if (trimmed.isEmpty()) co_return;
    const QUrl url(trimmed, QUrl::StrictMode);
    if (!url.isValid()) co_return;
    QPointer<AdScreenState> self(this);
    bool opened = false;
    // Only web links leave an ad: anything else counts as a link that failed.
    if (isAdLinkAllowed(url)) {
        try {
            opened = co_await openExternalUrl(url);
        } catch (...) {
            opened = false;
        }
    }
    if (opened || !self || !self->isShown()) co_return;
    const QString notice = QStringLiteral("Не удалось открыть ссылку");
    AppToastData toast;
    toast.message = translateNotice ? translateText(notice) : notice;
    toast.duration = 4s;
    if (self->view_ && self->view_->window()) showAppToast(self->view_, std::move(toast));
}

}  // namespace quorvinel

#include "moc_ad_screen_state.cpp"
