#pragma once

// The native teaser ad before an episode: a headline panel and a few promo
// cards revealed one after another, closable after the skip countdown.

#include "ads/ad_screen_state.h"
#include "core/ads/remote_ad_config.h"

#include <QColor>
#include <QVariantList>

#include <utility>

namespace quorvinel {

// The card's accent pair and button icon, from its kind, badge and action.
std::pair<QColor, QColor> nativePromoAccent(const RemoteAdItem& item);
QString nativePromoButtonIcon(const RemoteAdItem& item);
// The cards stand in a row when the body is wider than high and at least 720 wide.
bool nativePromoCardsInRow(double bodyWidth, double bodyHeight);

class NativePromoScreenState : public quorvinel::AdScreenState {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY inputsChanged)
    Q_PROPERTY(QString description READ description WRITE setDescription NOTIFY inputsChanged)
    Q_PROPERTY(QString badgeText READ badgeText WRITE setBadgeText NOTIFY inputsChanged)
    Q_PROPERTY(QString footerText READ footerText WRITE setFooterText NOTIFY inputsChanged)
    Q_PROPERTY(QVariantList items READ items WRITE setItems NOTIFY inputsChanged)
    // Headline texts, translated, with their defaults.
    Q_PROPERTY(QString headlineBadge READ headlineBadge NOTIFY inputsChanged)
    Q_PROPERTY(QString headlineTitle READ headlineTitle NOTIFY inputsChanged)
    Q_PROPERTY(QString headlineDescription READ headlineDescription NOTIFY inputsChanged)
    Q_PROPERTY(QString footer READ footer NOTIFY inputsChanged)
    // One map per card: badge, imageUrl, description, buttonText, link,
    // buttonEnabled, accentStart, accentEnd, icon.
    Q_PROPERTY(QVariantList cards READ cards NOTIFY inputsChanged)
    Q_PROPERTY(int revealedCount READ revealedCount NOTIFY revealedCountChanged)

public:
    explicit NativePromoScreenState(QObject* parent = nullptr);

    QString title() const { return title_; }
    void setTitle(const QString& value);
    QString description() const { return description_; }
    void setDescription(const QString& value);
    QString badgeText() const { return badgeText_; }
    void setBadgeText(const QString& value);
    QString footerText() const { return footerText_; }
    void setFooterText(const QString& value);
    QVariantList items() const { return itemMaps_; }
    void setItems(const QVariantList& items);
    const QList<RemoteAdItem>& itemRecords() const { return items_; }

    QString headlineBadge() const;
    QString headlineTitle() const;
    QString headlineDescription() const;
    QString footer() const;
    QVariantList cards() const;
    int revealedCount() const { return revealedCount_; }
    bool isRevealing() const { return reveal_.isActive(); }

    Q_INVOKABLE bool cardsInRow(double bodyWidth, double bodyHeight) const {
        return nativePromoCardsInRow(bodyWidth, bodyHeight);
    }
    // The card button: opens the card's link outside; the page stays.
    Q_INVOKABLE void openTeaserLink(int index);
    Task<void> _openTeaserLink(int index);

signals:
    void inputsChanged();
    void revealedCountChanged();

protected:
    void onStart() override;
    void onLeave() override;

private:
    void _startTeaserReveal();

    QString title_;
    QString description_;
    QString badgeText_;
    QString footerText_;
    QVariantList itemMaps_;
    QList<RemoteAdItem> items_;
    int revealedCount_ = 0;
    PeriodicTimer reveal_;
};

}  // namespace quorvinel
