#pragma once

// The game teaser ad: up to three flip cards with a character on the front
// and a play button on the back, closable after the skip countdown.

#include "ads/ad_screen_state.h"
#include "core/ads/remote_ad_config.h"

#include <QVariantList>

namespace quorvinel {

// The wide layout: a content area at least 920 wide and wider than high.
bool gameTeaserWideLayout(double width, double height);
// The card's front text: its dialog text, else the default of the layout
// (the wide one by position modulo 3).
QString gameTeaserFrontText(const RemoteAdItem& item, int index, bool wide);

class GameTeaserAdScreenState : public quorvinel::AdScreenState {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY inputsChanged)
    Q_PROPERTY(QString description READ description WRITE setDescription NOTIFY inputsChanged)
    Q_PROPERTY(QString badgeText READ badgeText WRITE setBadgeText NOTIFY inputsChanged)
    Q_PROPERTY(QString footerText READ footerText WRITE setFooterText NOTIFY inputsChanged)
    Q_PROPERTY(QVariantList items READ items WRITE setItems NOTIFY inputsChanged)
    Q_PROPERTY(QString eyebrow READ eyebrow NOTIFY inputsChanged)
    Q_PROPERTY(QString headerDescription READ headerDescription NOTIFY inputsChanged)
    Q_PROPERTY(QString footer READ footer NOTIFY inputsChanged)
    Q_PROPERTY(int itemCount READ itemCount NOTIFY inputsChanged)
    Q_PROPERTY(int revealedCount READ revealedCount NOTIFY revealedCountChanged)
    // cardsFor(true) and cardsFor(false).
    Q_PROPERTY(QVariantList wideCards READ wideCards NOTIFY inputsChanged)
    Q_PROPERTY(QVariantList singleCards READ singleCards NOTIFY inputsChanged)

public:
    explicit GameTeaserAdScreenState(QObject* parent = nullptr);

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
    int itemCount() const { return int(items_.size()); }

    QString eyebrow() const;
    QString headerDescription() const;
    QString footer() const;
    int revealedCount() const { return revealedCount_; }
    bool isRevealing() const { return reveal_.isActive(); }

    Q_INVOKABLE bool isWideLayout(double width, double height) const { return gameTeaserWideLayout(width, height); }
    // One map per card of the layout (the first item, or the first three):
    // badge, imageUrl, frontText, frontTitle, backBadge, backTitle,
    // backDescription, buttonText, link, buttonEnabled.
    Q_INVOKABLE QVariantList cardsFor(bool wide) const;
    QVariantList wideCards() const { return cardsFor(true); }
    QVariantList singleCards() const { return cardsFor(false); }
    Q_INVOKABLE void openActionLink(int index);
    Task<void> _openActionLink(int index);

signals:
    void inputsChanged();
    void revealedCountChanged();

protected:
    void onStart() override;
    void onLeave() override;

private:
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
