#include "social/support_board/support_board_screen_state.h"

#include "core/async/task.h"
#include "core/errors.h"
#include "core/external_url_launcher.h"
#include "core/ui/app_toast.h"
#include "social/support_board/support_board_store.h"

#include <exception>

namespace quorvinel {

QUrl supportBoardLinkAddress(const QString& link) {
    const QString text = link.trimmed();
    if (text.isEmpty()) return {};
    const QUrl direct(text, QUrl::StrictMode);
    if (direct.isValid() && !direct.scheme().isEmpty()) return direct;
    const QUrl withScheme(QStringLiteral("https://") + text, QUrl::StrictMode);
    return withScheme.isValid() ? withScheme : QUrl();
}

SupportBoardScreenState::SupportBoardScreenState(QObject* parent) : QObject(parent) {}

void SupportBoardScreenState::componentComplete() { launch([this] { return load(false); }); }

void SupportBoardScreenState::setPackagedOnly(bool packagedOnly) {
    if (packagedOnly_ == packagedOnly) return;
    packagedOnly_ = packagedOnly;
    emit packagedOnlyChanged();
}

void SupportBoardScreenState::setView(QQuickItem* view) {
    if (view_ == view) return;
    view_ = view;
    emit viewChanged();
}

QString SupportBoardScreenState::title() const { return board_ ? board_->title : SupportBoard::defaultTitle(); }

QString SupportBoardScreenState::subtitle() const {
    return board_ ? board_->subtitle : SupportBoard::defaultSubtitle();
}

Task<void> SupportBoardScreenState::load(bool force) {
    QPointer<SupportBoardScreenState> self(this);
    if (force) {
        refreshing_ = true;
        emit changed();
    } else if (!board_) {
        loading_ = true;
        emit changed();
    }
    std::optional<SupportBoard> loaded;
    std::exception_ptr failure;
    try {
        if (packagedOnly_) loaded = co_await SupportBoardStore::loadPackagedOrBuiltIn();
        else loaded = co_await SupportBoardStore::load(force);
    } catch (...) {
        failure = std::current_exception();
    }
    // Every load writes its own result; the last to end wins.
    if (!self) co_return;
    if (loaded) {
        board_ = std::move(*loaded);
        boardMap_ = supportBoardMapForView(*board_);
        error_.reset();
    } else {
        error_ = errorTextForm(failure);
    }
    loading_ = false;
    refreshing_ = false;
    emit changed();
}

Task<void> SupportBoardScreenState::refreshBoard() {
    if (!packagedOnly_) SupportBoardStore::clearCache();
    co_await load(true);
}

Task<void> SupportBoardScreenState::openLinkTask(QString link) {
    QPointer<SupportBoardScreenState> self(this);
    if (link.trimmed().isEmpty()) co_return;
    const QUrl address = supportBoardLinkAddress(link);
    if (!address.isEmpty() && co_await openExternalUrl(address)) co_return;
    if (!self) co_return;
    showTextToast(view_, QStringLiteral("Не удалось открыть ссылку"));
}

void SupportBoardScreenState::selectTab(int tab) {
    if (tab == tab_) return;
    tab_ = tab;
    emit tabChanged();
}

void SupportBoardScreenState::toggleFaq(const QString& key) {
    if (expandedFaqKey_ && *expandedFaqKey_ == key) {
        expandedFaqKey_.reset();
    } else {
        expandedFaqKey_ = key;
    }
    emit expandedFaqKeyChanged();
}

void SupportBoardScreenState::refresh() { launch([this] { return refreshBoard(); }); }

void SupportBoardScreenState::openLink(const QString& link) {
    launch([this, link] { return openLinkTask(link); });
}

}  // namespace quorvinel

#include "moc_support_board_screen_state.cpp"
