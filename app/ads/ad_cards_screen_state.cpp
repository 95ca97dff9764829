#include "ads/ad_cards_screen_state.h"

#include "ads/ad_page_arguments.h"
#include "core/texts/translate.h"

namespace quorvinel {

QString adTextOr(const QString& text, const char* fallback) {
    const QString trimmed = text.trimmed();
    return translateText(trimmed.isEmpty() ? QString::fromUtf8(fallback) : trimmed);
}

AdCardsScreenState::AdCardsScreenState(QObject* parent) : AdScreenState(parent) {}

void AdCardsScreenState::setTitle(const QString& value) {
    if (title_ == value) return;
    title_ = value;
    emit inputsChanged();
}

void AdCardsScreenState::setDescription(const QString& value) {
    if (description_ == value) return;
    description_ = value;
    emit inputsChanged();
}

void AdCardsScreenState::setBadgeText(const QString& value) {
    if (badgeText_ == value) return;
    badgeText_ = value;
    emit inputsChanged();
}

void AdCardsScreenState::setFooterText(const QString& value) {
    if (footerText_ == value) return;
    footerText_ = value;
    emit inputsChanged();
}

void AdCardsScreenState::setItems(const QVariantList& items) {
    if (isStarted()) return;
    itemMaps_ = items;
    items_ = adItemsFromList(items);
    emit inputsChanged();
}

QString AdCardsScreenState::footer() const { return translateText(footerText_.trimmed()); }

void AdCardsScreenState::startReveal(std::chrono::milliseconds step, int target, bool stopAtLast) {
    revealedCount_ = items_.isEmpty() ? 0 : 1;
    emit revealedCountChanged();
    if (target < 2) return;
    QPointer<AdCardsScreenState> self(this);
    reveal_.start(step, [self, target, stopAtLast] {
        if (!self) return;
        if (!self->isShown() || self->revealedCount_ >= target) {
            self->reveal_.stop();
            return;
        }
        ++self->revealedCount_;
        emit self->revealedCountChanged();
        if (stopAtLast && self->revealedCount_ >= target) self->reveal_.stop();
    });
}

void AdCardsScreenState::onLeave() { reveal_.stop(); }

Task<void> AdCardsScreenState::openItemLink(int index, bool translateNotice) {
    if (index < 0 || index >= items_.size()) return Task<void>::ready();
    return openOutside(items_.at(index).link, translateNotice);
}

}  // namespace quorvinel

#include "moc_ad_cards_screen_state.cpp"
