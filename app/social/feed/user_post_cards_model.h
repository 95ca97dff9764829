#pragma once

// The feed's posts as the card list reads them: one row per post with its
// card map. Appending and changing rows keep the list's scroll position;
// any other change resets the rows.

#include "core/posts/user_post.h"

#include <QAbstractListModel>
#include <QList>
#include <QVariantMap>

#include <functional>

namespace quorvinel {

class UserPostCardsModel : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role { CardRole = Qt::UserRole + 1, PostIdRole };
    using CardBuilder = std::function<QVariantMap(const UserPost&)>;

    explicit UserPostCardsModel(CardBuilder build, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
    int count() const { return int(posts_.size()); }

    void setPosts(const QList<UserPost>& posts);
    // Builds every card again (the signed-in user or a busy flag changed).
    void refreshCards();

signals:
    void countChanged();

private:
    CardBuilder build_;
    QList<UserPost> posts_;
    QList<QVariantMap> cards_;
};

}  // namespace quorvinel
