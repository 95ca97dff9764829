#pragma once

// The three search pages' delegates: what the field holds, what the results
// view shows for it and what a tap hands back. Every change of the field
// (and the keyboard's search action) searches at once, and only the answer
// to the newest search is shown.

#include "core/async/task.h"
#include "core/json.h"
#include "core/messages/dialog_pins.h"
#include "core/users/user_profile.h"

#include <QObject>
#include <QVariant>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

namespace quorvinel {

// The snippet of a hit's text: the one-line preview, white space runs as
// one blank, at most 110 characters and then "…".
QString searchHitSnippet(const QString& text);
// The hit's "id" as text parsed as an integer; 0 when absent or not one.
qint64 searchHitId(const Json& hit);

class SearchDelegate : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the page's caller")
    Q_PROPERTY(QString fieldLabel READ fieldLabel CONSTANT)
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY queryChanged)
    // "hint", "loading", "error", "empty" or "list".
    Q_PROPERTY(QString viewState READ viewState NOTIFY resultsChanged)
    // The hint, the failure or the nothing-found text.
    Q_PROPERTY(QString notice READ notice NOTIFY resultsChanged)
    Q_PROPERTY(QVariantList rows READ rows NOTIFY resultsChanged)
    Q_PROPERTY(bool userRows READ userRows CONSTANT)
    Q_PROPERTY(bool canPin READ canPin CONSTANT)

public:
    static constexpr int kMinChars = 2;

    explicit SearchDelegate(QString fieldLabel, QObject* parent = nullptr);

    QString fieldLabel() const { return fieldLabel_; }
    QString query() const { return query_; }
    void setQuery(const QString& text);
    QString viewState() const { return viewState_; }
    // An empty or short field shows the hint from the page's first frame on.
    QString notice() const { return viewState_ == u"hint" ? hintText() : notice_; }
    QVariantList rows() const { return rows_; }
    virtual bool userRows() const { return false; }
    virtual bool canPin() const { return false; }

    // The keyboard's search action: the same search again.
    Q_INVOKABLE void submit();
    // What a tap on the row closes the page with (null: nothing).
    Q_INVOKABLE virtual QVariant resultAt(int row) const = 0;
    Q_INVOKABLE virtual void pinAt(int row) { Q_UNUSED(row); }
    // The searches started; for tests and the page's own checks.
    int searchesStarted() const { return searchesStarted_; }

signals:
    void queryChanged();
    void resultsChanged();

protected:
    virtual QString hintText() const = 0;
    virtual QString emptyText(const QString& q) const = 0;
    // The rows for q (already trimmed, 2 characters or more).
    virtual Task<QVariantList> search(QString q) = 0;
    void setRows(QVariantList rows);

private:
    void setView(QString state, QString notice, QVariantList rows = {});
    void startSearch();
    Task<void> runSearch(QString q, quint64 generation);

    QString fieldLabel_;
    QString query_;
    QString viewState_ = QStringLiteral("hint");
    QString notice_;
    QVariantList rows_;
    quint64 generation_ = 0;  // every search started
    int searchesStarted_ = 0;
};

class MessageSearchDelegate : public SearchDelegate {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the page's caller")
public:
    using SearchDelegate::SearchDelegate;
    QVariant resultAt(int row) const override;

protected:
    QString hintText() const override;
    QString emptyText(const QString& q) const override;
    Task<QVariantList> search(QString q) override;
    virtual Task<QList<Json>> hits(QString q) = 0;
};

class GroupChatMessageSearchDelegate : public MessageSearchDelegate {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the page's caller")
public:
    using Search = std::function<Task<QList<Json>>(qint64 chatId, QString query, qint64 userId)>;
    GroupChatMessageSearchDelegate(QString fieldLabel, qint64 userId, qint64 chatId, QObject* parent = nullptr);
    // Test seam: the search of every delegate made after it (none: the server's).
    static void setSearchForTesting(Search search);

protected:
    Task<QList<Json>> hits(QString q) override;

private:
    qint64 userId_;
    qint64 chatId_;
    Search search_;
};

class PmMessageSearchDelegate : public MessageSearchDelegate {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the page's caller")
public:
    using Search = std::function<Task<QList<Json>>(qint64 peerId, QString query, qint64 userId)>;
    PmMessageSearchDelegate(QString fieldLabel, qint64 userId, qint64 peerId, QObject* parent = nullptr);
    static void setSearchForTesting(Search search);

protected:
    Task<QList<Json>> hits(QString q) override;

private:
    qint64 userId_;
    qint64 peerId_;
    Search search_;
};

// Pins or unpins a found user from the page; the pinned state after it.
struct UserSearchPinning {
    std::function<Task<bool>(PinnedPmPeer)> toggle;
    std::function<bool(qint64 userId)> isPinned;
};

class UserSearchDelegate : public SearchDelegate {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the page's caller")
public:
    struct Services {
        std::function<Task<QList<UserProfile>>(QString query)> searchUsersByLogin;
        std::function<Task<void>()> refreshDecorCatalog;
    };
    UserSearchDelegate(QString fieldLabel, std::optional<UserSearchPinning> pinning, QObject* parent = nullptr);
    static void setServicesForTesting(std::optional<Services> services);

    bool userRows() const override { return true; }
    bool canPin() const override { return pinning_.has_value(); }
    QVariant resultAt(int row) const override;
    void pinAt(int row) override;
    Task<void> pin(int row);

protected:
    QString hintText() const override;
    QString emptyText(const QString& q) const override;
    Task<QVariantList> search(QString q) override;

private:
    std::optional<UserSearchPinning> pinning_;
    Services services_;
};

// The found user as a pinned dialog: the id, the name, the cache-busted
// avatar, the group and the current time in seconds.
PinnedPmPeer pinnedPeerOf(const UserProfile& user);

}  // namespace quorvinel
