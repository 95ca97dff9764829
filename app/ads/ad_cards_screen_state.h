#pragma once

// The base of the ad pages made of cards from the ad's items (the native
// teaser and the game teaser): the texts and items set by the page, the
// reveal of one card after another while the page is shown, and a card's
// link opened outside.

#include "ads/ad_screen_state.h"
#include "core/ads/remote_ad_config.h"

#include <QVariantList>

#include <chrono>

namespace quorvinel {

// The trimmed text translated, else the translated fallback.
QString adTextOr(const QString& text, const char* fallback);

class AdCardsScreenState : public quorvinel::AdScreenState {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The base of the ad pages made of cards")
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY inputsChanged)
    Q_PROPERTY(QString description READ description WRITE setDescription NOTIFY inputsChanged)
    Q_PROPERTY(QString badgeText READ badgeText WRITE setBadgeText NOTIFY inputsChanged)
    Q_PROPERTY(QString footerText READ footerText WRITE setFooterText NOTIFY inputsChanged)
    Q_PROPERTY(QVariantList items READ items WRITE setItems NOTIFY inputsChanged)
    Q_PROPERTY(QString footer READ footer NOTIFY inputsChanged)
    Q_PROPERTY(int revealedCount READ revealedCount NOTIFY revealedCountChanged)

public:
    explicit AdCardsScreenState(QObject* parent = nullptr);

    QString title() const { return title_; }
    void setTitle(const QString& value);
    QString description() const { return description_; }
    void setDescription(const QString& value);
    QString badgeText() const { return badgeText_; }
    void setBadgeText(const QString& value);
    QString footerText() const { return footerText_; }
    void setFooterText(const QString& value);
    QVariantList items() const { return itemMaps_; }
    // Ignored once the page has started: its cards stay as shown.
    void setItems(const QVariantList& items);
    const QList<RemoteAdItem>& itemRecords() const { return items_; }

    QString footer() const;
    int revealedCount() const { return revealedCount_; }
    bool isRevealing() const { return reveal_.isActive(); }

signals:
    void inputsChanged();
    void revealedCountChanged();

protected:
    // Shows the first card now and one more every `step` up to `target`;
    // the timer stops when the page is left, and at the last card either on
    // its own tick (`stopAtLast`) or on the one after.
    void startReveal(std::chrono::milliseconds step, int target, bool stopAtLast);
    void onLeave() override;
    // The link of item `index` opened outside; nothing for an index out of range.
    Task<void> openItemLink(int index, bool translateNotice);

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
