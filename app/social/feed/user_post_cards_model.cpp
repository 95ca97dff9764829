#include "social/feed/user_post_cards_model.h"

namespace quorvinel {

UserPostCardsModel::UserPostCardsModel(CardBuilder build, QObject* parent)
    : QAbstractListModel(parent), build_(std::move(build)) {}

int UserPostCardsModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(posts_.size()); }

QVariant UserPostCardsModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() < 0 || index.row() >= posts_.size()) return {};
    if (role == CardRole) return cards_.at(index.row());
    if (role == PostIdRole) return double(posts_.at(index.row()).id);
    return {};
}

QHash<int, QByteArray> UserPostCardsModel::roleNames() const {
    return {{CardRole, "card"}, {PostIdRole, "postId"}};
}

void UserPostCardsModel::setPosts(const QList<UserPost>& posts) {
    const qsizetype old = posts_.size();
    bool prefix = posts.size() >= old;
    for (qsizetype i = 0; prefix && i < old; ++i) prefix = posts.at(i).id == posts_.at(i).id;
    if (!prefix) {
        beginResetModel();
        posts_ = posts;
        cards_.clear();
        for (const UserPost& post : posts_) cards_ << build_(post);
        endResetModel();
        emit countChanged();
        return;
    }
    for (qsizetype i = 0; i < old; ++i) {
        if (posts.at(i) == posts_.at(i)) continue;
        posts_[i] = posts.at(i);
        cards_[i] = build_(posts_.at(i));
        emit dataChanged(index(int(i)), index(int(i)));
    }
    if (posts.size() > old) {
        beginInsertRows({}, int(old), int(posts.size() - 1));
        for (qsizetype i = old; i < posts.size(); ++i) {
            posts_ << posts.at(i);
            cards_ << build_(posts.at(i));
        }
        endInsertRows();
        emit countChanged();
    }
}

void UserPostCardsModel::refreshCards() {
    for (qsizetype i = 0; i < posts_.size(); ++i) {
        const QVariantMap card = build_(posts_.at(i));
        if (card == cards_.at(i)) continue;
        cards_[i] = card;
        emit dataChanged(index(int(i)), index(int(i)));
    }
}

}  // namespace quorvinel

#include "moc_user_post_cards_model.cpp"
