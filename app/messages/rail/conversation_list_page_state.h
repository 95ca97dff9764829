#pragma once

// The state of the conversations rail beside an open conversation: its rows
// (the store's dialogs or group chats, or the owner's rows merged with the
// dialogs), how many are shown, the remembered layout per key, the 18 s
// refresh and the taps. The view reports its scroll position; the state
// never opens a screen itself.

#include "core/async/clock.h"
#include "core/async/task.h"
#include "core/messages/chat_records.h"
#include "messages/rail/conversation_list_layout.h"

#include <QObject>
#include <QQmlParserStatus>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

namespace quorvinel {

class ConversationListPageState : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT

    // The owner's configuration.
    Q_PROPERTY(QString mode READ modeText WRITE setModeText NOTIFY configurationChanged)
    Q_PROPERTY(double selectedPeerId READ qmlSelectedPeerId WRITE setQmlSelectedPeerId NOTIFY configurationChanged)
    Q_PROPERTY(double selectedChatId READ qmlSelectedChatId WRITE setQmlSelectedChatId NOTIFY configurationChanged)
    // Null: the store's dialogs; a list, even an empty one: the owner's rows.
    Q_PROPERTY(QVariant staticRows READ qmlStaticRows WRITE setQmlStaticRows NOTIFY configurationChanged)
    Q_PROPERTY(bool staticHasMore READ staticHasMore WRITE setStaticHasMore NOTIFY configurationChanged)
    Q_PROPERTY(bool staticLoadingMore READ staticLoadingMore WRITE setStaticLoadingMore NOTIFY configurationChanged)
    Q_PROPERTY(bool staticLoading READ staticLoading WRITE setStaticLoading NOTIFY configurationChanged)
    Q_PROPERTY(double railWidth READ railWidth WRITE setRailWidth NOTIFY configurationChanged)
    Q_PROPERTY(QString layoutKey READ layoutKey WRITE setLayoutKey NOTIFY configurationChanged)
    // False while another route covers the rail: reloads and the scroll
    // trigger wait.
    Q_PROPERTY(bool routeCurrent READ routeCurrent WRITE setRouteCurrent NOTIFY configurationChanged)

    Q_PROPERTY(bool expanded READ expanded NOTIFY configurationChanged)
    Q_PROPERTY(QString currentLayoutKey READ currentLayoutKey NOTIFY configurationChanged)
    Q_PROPERTY(QVariantList rows READ rows NOTIFY rowsChanged)
    Q_PROPERTY(bool showsPlaceholders READ showsPlaceholders NOTIFY rowsChanged)
    Q_PROPERTY(bool footerBusy READ footerBusy NOTIFY rowsChanged)
    Q_PROPERTY(bool footerMore READ footerMore NOTIFY rowsChanged)
    Q_PROPERTY(double initialOffset READ initialOffset CONSTANT)

public:
    explicit ConversationListPageState(QObject* parent = nullptr);
    ~ConversationListPageState() override;

    MessageQuickSwitchMode mode() const { return mode_; }
    void setMode(MessageQuickSwitchMode mode);
    std::optional<qint64> selectedPeerId() const { return selectedPeerId_; }
    void setSelectedPeerId(std::optional<qint64> id);
    std::optional<qint64> selectedChatId() const { return selectedChatId_; }
    void setSelectedChatId(std::optional<qint64> id);
    // None: the store's dialogs. An empty list is the owner's too: its rows
    // still loading, or none at all, never the dialogs in their place.
    void setStaticRows(std::optional<QList<PmDialogListItem>> rows);
    bool hasStaticRows() const { return mode_ == MessageQuickSwitchMode::Pm && staticRows_.has_value(); }
    bool staticHasMore() const { return staticHasMore_; }
    void setStaticHasMore(bool more);
    bool staticLoadingMore() const { return staticLoadingMore_; }
    void setStaticLoadingMore(bool loading);
    bool staticLoading() const { return staticLoading_; }
    void setStaticLoading(bool loading);
    double railWidth() const { return width_; }
    void setRailWidth(double width);
    const QString& layoutKey() const { return layoutKey_; }
    void setLayoutKey(const QString& key);
    bool routeCurrent() const { return routeCurrent_; }
    void setRouteCurrent(bool current);
    // The owner's further rows (none: loadMoreStaticRequested).
    void setLoadMoreStatic(std::function<Task<void>()> load) { loadMoreStatic_ = std::move(load); }

    // Test seam: the decoration catalogue refresh of every rail started
    // after it (none: the catalogue's, unforced).
    static void setDecorRefreshForTesting(std::function<Task<void>()> refresh);

    // Start-up: the remembered layout, the decorations, the first reload
    // after the frame and the 18 s timer. Done when the view is complete.
    void start();
    bool started() const { return started_; }

    bool expanded() const { return isExpandedRail(width_); }
    QString currentLayoutKey() const;
    // The list as the rail shows it (merged in pm mode with static rows).
    PmDialogListState pmListState() const;
    const GroupChatListState& groupListState() const;
    int totalRows() const;
    int visibleCount() const;
    int storedVisibleCount() const { return mode_ == MessageQuickSwitchMode::Group ? visibleGroupCount_ : visiblePmCount_; }
    bool pmLoadingMore() const { return pmLoadingMore_; }
    bool groupLoadingMore() const { return groupLoadingMore_; }

    QVariantList rows() const;
    bool showsPlaceholders() const;
    bool footerBusy() const;
    bool footerMore() const;
    double initialOffset() const { return initialOffset_; }

    // Refreshes the list through the store when started and current.
    void reload(bool force);
    Task<void> showMore();
    Q_INVOKABLE void showMoreFromView();
    // A tap on a shown row: the layout saved, then the owner's callback.
    Q_INVOKABLE void tapRow(int index);
    // The view's scroll listener: the position, the max extent, and whether
    // the list is laid out.
    Q_INVOKABLE void onScrolled(double offset, double maxExtent);
    Q_INVOKABLE void setListAttached(bool attached);
    // Writes the counts and the offset into the entry of `key` (empty: the
    // current one).
    Q_INVOKABLE void saveLayout(const QString& key = QString());
    // Where a restore jumps (the saved offset within the extent), or -1.
    Q_INVOKABLE double restoreOffset(double currentOffset, double maxExtent);

    void classBegin() override {}
    void componentComplete() override { start(); }

signals:
    void configurationChanged();
    void rowsChanged();
    void pmSelected(const QVariant& row);
    void groupSelected(const QVariant& row);
    void loadMoreStaticRequested();
    // The view jumps back to the remembered offset after the frame.
    void scrollRestoreRequested();

private:
    QString modeText() const { return mode_ == MessageQuickSwitchMode::Group ? QStringLiteral("group") : QStringLiteral("pm"); }
    void setModeText(const QString& mode);
    double qmlSelectedPeerId() const { return double(selectedPeerId_.value_or(0)); }
    void setQmlSelectedPeerId(double id);
    double qmlSelectedChatId() const { return double(selectedChatId_.value_or(0)); }
    void setQmlSelectedChatId(double id);
    QVariant qmlStaticRows() const;
    void setQmlStaticRows(const QVariant& rows);
    // Saves under the previous key; a new key takes its counts and restores.
    void reconfigure();
    void scheduleScrollRestore();
    std::optional<int> selectedIndex() const;
    void setStoredVisibleCount(int count);

    MessageQuickSwitchMode mode_ = MessageQuickSwitchMode::Pm;
    std::optional<qint64> selectedPeerId_;
    std::optional<qint64> selectedChatId_;
    std::optional<QList<PmDialogListItem>> staticRows_;
    bool staticHasMore_ = false;
    bool staticLoadingMore_ = false;
    bool staticLoading_ = false;
    double width_ = 76;
    QString layoutKey_;
    bool routeCurrent_ = true;
    std::function<Task<void>()> loadMoreStatic_;

    bool started_ = false;
    QString configuredKey_;
    bool configuredStatic_ = false;
    MessageQuickSwitchMode configuredMode_ = MessageQuickSwitchMode::Pm;
    int visiblePmCount_ = kRailFirstRows;
    int visibleGroupCount_ = kRailFirstRows;
    bool pmLoadingMore_ = false;
    bool groupLoadingMore_ = false;
    bool scrollRestoreScheduled_ = false;
    bool listAttached_ = false;
    bool showMorePending_ = false;
    double offset_ = 0;
    double maxExtent_ = 0;
    double initialOffset_ = 0;
    PeriodicTimer refreshTimer_;
};

}  // namespace quorvinel
