#include "messages/hub/search/search_delegates.h"

#include "core/async/async.h"
#include "core/async/clock.h"
#include "core/decorations/profile_decor_catalog.h"
#include "core/errors.h"
#include "core/messages/chat_records.h"
#include "core/messages/message_plain_text.h"
#include "core/messages/pm_search_requests.h"
#include "core/posts/friend_stories.h"
#include "core/texts/translate.h"
#include "core/values/json_value_readers.h"

#include <QPointer>
#include <QRegularExpression>

namespace quorvinel {
namespace {

constexpr int kSnippetLength = 110;

std::optional<GroupChatMessageSearchDelegate::Search>& groupChatSearchSeam() {
    static std::optional<GroupChatMessageSearchDelegate::Search> seam;
    return seam;
}

std::optional<PmMessageSearchDelegate::Search>& pmSearchSeam() {
    static std::optional<PmMessageSearchDelegate::Search> seam;
    return seam;
}

std::optional<UserSearchDelegate::Services>& userServicesSeam() {
    static std::optional<UserSearchDelegate::Services> seam;
    return seam;
}

QString failureText(std::exception_ptr failure) {
    QString text;
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& e) {
        text = QString::fromUtf8(e.what());
    } catch (...) {
        text = QStringLiteral("Не удалось найти");
    }
    const int at = text.indexOf(QLatin1String("Exception: "));
    if (at >= 0) text.remove(at, 11);
    return translateText(text);
}

QString hitText(const Json& hit, std::string_view key) {
    const Json& value = jsonValueAt(hit, key);
    if (value.is_null()) return {};
    return readJsonString(value);
}

}  // namespace

QString searchHitSnippet(const QString& text) {
    static const QRegularExpression spaces(QStringLiteral("\\s+"));
    QString snippet = messagePreviewText(text, translateText(QStringLiteral("Сообщение")),
                                         translateText(QStringLiteral("Переслано")));
    snippet = snippet.replace(spaces, QStringLiteral(" ")).trimmed();
    if (snippet.size() <= kSnippetLength) return snippet;
    return snippet.left(kSnippetLength) + QStringLiteral("…");
}

qint64 searchHitId(const Json& hit) {
    const Json& value = jsonValueAt(hit, "id");
    if (value.is_null()) return 0;
    bool ok = false;
    const qint64 id = readJsonString(value).trimmed().toLongLong(&ok);
    return ok ? id : 0;
}

SearchDelegate::SearchDelegate(QString fieldLabel, QObject* parent) : QObject(parent), fieldLabel_(std::move(fieldLabel)) {}

void SearchDelegate::setView(QString state, QString notice, QVariantList rows) {
    viewState_ = std::move(state);
    notice_ = std::move(notice);
    rows_ = std::move(rows);
    emit resultsChanged();
}

void SearchDelegate::setRows(QVariantList rows) {
    rows_ = std::move(rows);
    emit resultsChanged();
}

void SearchDelegate::setQuery(const QString& text) {
    if (text == query_) return;
    query_ = text;
    emit queryChanged();
    if (query_.trimmed().size() < kMinChars) {
        ++generation_;  // an answer still on its way is no longer wanted
        setView(QStringLiteral("hint"), hintText());
        return;
    }
    // Every change searches at once; the request functions share an
    // identical request still in flight, so retyping asks once.
    startSearch();
}

void SearchDelegate::submit() {
    if (query_.trimmed().size() < kMinChars) return;
    startSearch();
}

void SearchDelegate::startSearch() {
    const quint64 generation = ++generation_;
    ++searchesStarted_;
    const QPointer<SearchDelegate> self(this);
    const QString q = query_.trimmed();
    if (viewState_ != u"loading") setView(QStringLiteral("loading"), QString());
    launch([self, q, generation]() -> Task<void> {
        if (self) co_await self->runSearch(q, generation);
    });
}

Task<void> SearchDelegate::runSearch(QString q, quint64 generation) {
    const QPointer<SearchDelegate> self(this);
    std::exception_ptr failure;
    QVariantList found;
    try {
        found = co_await search(q);
    } catch (...) {
        failure = std::current_exception();
    }
    // Only the newest query's answer is shown.
    if (!self || generation != self->generation_) co_return;
    if (failure) self->setView(QStringLiteral("error"), failureText(failure));
    else if (found.isEmpty()) self->setView(QStringLiteral("empty"), self->emptyText(q));
    else self->setView(QStringLiteral("list"), QString(), std::move(found));
}

QString MessageSearchDelegate::hintText() const { return translateText(QStringLiteral("Введите минимум 2 символа")); }

QString MessageSearchDelegate::emptyText(const QString& q) const {
    return translateTextWith(QStringLiteral("Ничего не найдено по “{query}”"), {{QStringLiteral("query"), q}});
}

Task<QVariantList> MessageSearchDelegate::search(QString q) {
    const QList<Json> found = co_await hits(std::move(q));
    QVariantList rows;
    for (const Json& hit : found) {
        const QString name = hitText(hit, "user_name");
        rows << QVariantMap{
            {QStringLiteral("id"), double(searchHitId(hit))},
            {QStringLiteral("title"), name.isEmpty() ? translateText(QStringLiteral("Сообщение")) : name},
            {QStringLiteral("subtitle"), searchHitSnippet(hitText(hit, "text"))},
        };
    }
    co_return rows;
}

QVariant MessageSearchDelegate::resultAt(int row) const {
    if (row < 0 || row >= rows().size()) return {};
    const double id = rows().at(row).toMap().value(QStringLiteral("id")).toDouble();
    return id >= 1 ? QVariant(id) : QVariant();
}

GroupChatMessageSearchDelegate::GroupChatMessageSearchDelegate(QString fieldLabel, qint64 userId, qint64 chatId,
                                                               QObject* parent)
    : MessageSearchDelegate(std::move(fieldLabel), parent),
      userId_(userId),
      chatId_(chatId),
      search_(groupChatSearchSeam().value_or(Search(&MessageSearchApi::searchGroupChatMessages))) {}

void GroupChatMessageSearchDelegate::setSearchForTesting(Search search) {
    groupChatSearchSeam() = search ? std::optional<Search>(std::move(search)) : std::nullopt;
}

Task<QList<Json>> GroupChatMessageSearchDelegate::hits(QString q) { return search_(chatId_, std::move(q), userId_); }

PmMessageSearchDelegate::PmMessageSearchDelegate(QString fieldLabel, qint64 userId, qint64 peerId, QObject* parent)
    : MessageSearchDelegate(std::move(fieldLabel), parent),
      userId_(userId),
      peerId_(peerId),
      search_(pmSearchSeam().value_or(Search(&MessageSearchApi::searchPmMessages))) {}

void PmMessageSearchDelegate::setSearchForTesting(Search search) {
    pmSearchSeam() = search ? std::optional<Search>(std::move(search)) : std::nullopt;
}

Task<QList<Json>> PmMessageSearchDelegate::hits(QString q) { return search_(peerId_, std::move(q), userId_); }

PinnedPmPeer pinnedPeerOf(const UserProfile& user) {
    PinnedPmPeer peer;
    peer.peerId = user.id;
    peer.name = user.name;
    peer.avatarUrl = siteUrlWithAvatarCacheBust(user.avatarUrl);
    peer.groupId = user.groupId;
    peer.pinnedAt = clock::nowMs() / 1000;
    return peer;
}

UserSearchDelegate::UserSearchDelegate(QString fieldLabel, std::optional<UserSearchPinning> pinning, QObject* parent)
    : SearchDelegate(std::move(fieldLabel), parent), pinning_(std::move(pinning)) {
    services_ = userServicesSeam().value_or(
        Services{&MessageSearchApi::searchUsersByLogin, [] { return ProfileDecorCatalog::refresh(false); }});
}

void UserSearchDelegate::setServicesForTesting(std::optional<Services> services) { userServicesSeam() = std::move(services); }

QString UserSearchDelegate::hintText() const {
    return translateText(QStringLiteral("Введите логин (минимум 2 символа)"));
}

QString UserSearchDelegate::emptyText(const QString& q) const {
    return translateTextWith(QStringLiteral("Пользователь “{query}” не найден"), {{QStringLiteral("query"), q}});
}

Task<QVariantList> UserSearchDelegate::search(QString q) {
    // Frames and decorations resolve only once the catalogue is known.
    Task<void> catalog = services_.refreshDecorCatalog ? services_.refreshDecorCatalog() : Task<void>::ready();
    Task<QList<UserProfile>> users = services_.searchUsersByLogin(q);
    std::exception_ptr failure;
    try {
        co_await catalog;
    } catch (...) {
        failure = std::current_exception();
    }
    QList<UserProfile> found;
    try {
        found = co_await users;
    } catch (...) {
        if (!failure) failure = std::current_exception();
    }
    if (failure) std::rethrow_exception(failure);
    const QDateTime now = clock::localNow();
    QVariantList rows;
    for (const UserProfile& user : found) {
        QVariantMap row = friendAvatarFields(user, now);
        row.insert(QStringLiteral("title"), user.name);
        row.insert(QStringLiteral("subtitle"), translateText(user.groupTitle));
        row.insert(QStringLiteral("pinned"), pinning_ && pinning_->isPinned && pinning_->isPinned(user.id));
        row.insert(QStringLiteral("profile"), QVariant::fromValue(user));
        rows << row;
    }
    co_return rows;
}

QVariant UserSearchDelegate::resultAt(int row) const {
    if (row < 0 || row >= rows().size()) return {};
    return rows().at(row).toMap().value(QStringLiteral("profile"));
}

void UserSearchDelegate::pinAt(int row) {
    const QPointer<UserSearchDelegate> self(this);
    launch([self, row]() -> Task<void> {
        if (self) co_await self->pin(row);
    });
}

Task<void> UserSearchDelegate::pin(int row) {
    if (!pinning_ || !pinning_->toggle || row < 0 || row >= rows().size()) co_return;
    const QPointer<UserSearchDelegate> self(this);
    const UserProfile user = rows().at(row).toMap().value(QStringLiteral("profile")).value<UserProfile>();
    const bool pinned = co_await pinning_->toggle(pinnedPeerOf(user));
    if (!self) co_return;
    // The rows may have changed while the pin was saved.
    QVariantList next = self->rows();
    for (QVariant& entry : next) {
        QVariantMap map = entry.toMap();
        if (map.value(QStringLiteral("profile")).value<UserProfile>().id != user.id) continue;
        map.insert(QStringLiteral("pinned"), pinned);
        entry = map;
    }
    self->setRows(std::move(next));
}

}  // namespace quorvinel

#include "moc_search_delegates.cpp"
