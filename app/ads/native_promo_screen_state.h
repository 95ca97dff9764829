#pragma once

// The native teaser ad before an episode: a headline panel and a few promo
// cards revealed one after another, closable after the skip countdown.

#include "ads/ad_cards_screen_state.h"

#include <QColor>
#include <QVariantList>

#include <utility>

namespace quorvinel {

// The card's accent pair and button icon, from its kind, badge and action.
std::pair<QColor, QColor> nativePromoAccent(const RemoteAdItem& item);
QString nativePromoButtonIcon(const RemoteAdItem& item);
// The ink of the texts and icons drawn on the accent: white where it reads
// (3:1 or more), else the dark slate of the ad pages' ground (amber and green
// take white at barely 2:1).
QColor nativePromoAccentInk(const QColor& accent);
// The cards stand in a row when the body is wider than high and at least 720 wide.
bool nativePromoCardsInRow(double bodyWidth, double bodyHeight);

class NativePromoScreenState : public quorvinel::AdCardsScreenState {
    Q_OBJECT
    QML_ELEMENT
    // Headline texts, translated, with their defaults.
    Q_PROPERTY(QString headlineBadge READ headlineBadge NOTIFY inputsChanged)
    Q_PROPERTY(QString headlineTitle READ headlineTitle NOTIFY inputsChanged)
    Q_PROPERTY(QString headlineDescription READ headlineDescription NOTIFY inputsChanged)
    // One map per card: badge, imageUrl, description, buttonText, link,
    // buttonEnabled, accentStart, accentEnd, accentInk, icon.
    Q_PROPERTY(QVariantList cards READ cards NOTIFY inputsChanged)

public:
    explicit NativePromoScreenState(QObject* parent = nullptr);

    QString headlineBadge() const;
    QString headlineTitle() const;
    QString headlineDescription() const;
    QVariantList cards() const;

    Q_INVOKABLE bool cardsInRow(double bodyWidth, double bodyHeight) const {
        return nativePromoCardsInRow(bodyWidth, bodyHeight);
    }
    // The card button: opens the card's link outside; the page stays.
    Q_INVOKABLE void openTeaserLink(int index);
    Task<void> _openTeaserLink(int index);

protected:
    void onStart() override;

private:
    void _startTeaserReveal();
};

}  // namespace quorvinel
