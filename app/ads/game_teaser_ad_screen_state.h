#pragma once

// The game teaser ad: up to three flip cards with a character on the front
// and a play button on the back, closable after the skip countdown.

#include "ads/ad_cards_screen_state.h"

#include <QVariantList>

namespace quorvinel {

// The wide layout: a content area at least 920 wide and wider than high.
bool gameTeaserWideLayout(double width, double height);
// The card's front text: its dialog text, else the default of the layout
// (the wide one by position modulo 3).
QString gameTeaserFrontText(const RemoteAdItem& item, int index, bool wide);

class GameTeaserAdScreenState : public quorvinel::AdCardsScreenState {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString eyebrow READ eyebrow NOTIFY inputsChanged)
    Q_PROPERTY(QString headerDescription READ headerDescription NOTIFY inputsChanged)
    Q_PROPERTY(int itemCount READ itemCount NOTIFY inputsChanged)
    // cardsFor(true) and cardsFor(false).
    Q_PROPERTY(QVariantList wideCards READ wideCards NOTIFY inputsChanged)
    Q_PROPERTY(QVariantList singleCards READ singleCards NOTIFY inputsChanged)

public:
    explicit GameTeaserAdScreenState(QObject* parent = nullptr);

    int itemCount() const { return int(itemRecords().size()); }

    QString eyebrow() const;
    QString headerDescription() const;

    Q_INVOKABLE bool isWideLayout(double width, double height) const { return gameTeaserWideLayout(width, height); }
    // One map per card of the layout (the first item, or the first three):
    // badge, imageUrl, frontText, frontTitle, backBadge, backTitle,
    // backDescription, buttonText, link, buttonEnabled.
    Q_INVOKABLE QVariantList cardsFor(bool wide) const;
    QVariantList wideCards() const { return cardsFor(true); }
    QVariantList singleCards() const { return cardsFor(false); }
    Q_INVOKABLE void openActionLink(int index);
    Task<void> _openActionLink(int index);

protected:
    void onStart() override;
};

}  // namespace quorvinel
