#include "core/composer/message_format_panel_state.h"

#include "core/composer/link_address_dialog.h"

#include <QPointer>

namespace quorvinel {

const std::array<MessageFormatActionItem, 12>& messageFormatActionItems() {
    using A = MessageFormatAction;
    static const std::array<MessageFormatActionItem, 12> items{{
        {A::Bold, QStringLiteral("format_bold"), QStringLiteral("Жирный")},
        {A::Italic, QStringLiteral("format_italic"), QStringLiteral("Курсив")},
        {A::Underline, QStringLiteral("format_underlined"), QStringLiteral("Подчёркнутый")},
        {A::Strike, QStringLiteral("format_strikethrough"), QStringLiteral("Зачёркнутый")},
        {A::Quote, QStringLiteral("format_quote"), QStringLiteral("Цитата")},
        {A::Monospace, QStringLiteral("code"), QStringLiteral("Моноширинный")},
        {A::Spoiler, QStringLiteral("visibility_off"), QStringLiteral("Скрытый")},
        {A::Link, QStringLiteral("add_link"), QStringLiteral("Добавить ссылку")},
        {A::BulletList, QStringLiteral("format_list_bulleted"), QStringLiteral("Маркированный список")},
        {A::NumberedList, QStringLiteral("format_list_numbered"), QStringLiteral("Нумерованный список")},
        {A::IndentIncrease, QStringLiteral("format_indent_increase"), QStringLiteral("Отступ вправо")},
        {A::IndentDecrease, QStringLiteral("format_indent_decrease"), QStringLiteral("Отступ влево")},
    }};
    return items;
}

MessageFormatPanelState::MessageFormatPanelState(QObject* parent) : QObject(parent) {
    connect(this, &MessageFormatPanelState::inputChanged, this, &MessageFormatPanelState::relayout);
    relayout();
}

void MessageFormatPanelState::setCurrentPage(int page) {
    requestedPage_ = page;
    relayout();
}

QVariantList MessageFormatPanelState::items() const {
    QVariantList list;
    for (const MessageFormatActionItem& item : messageFormatActionItems())
        list.append(QVariantMap{{QStringLiteral("action"), static_cast<int>(item.action)},
                                {QStringLiteral("icon"), item.icon},
                                {QStringLiteral("label"), item.label}});
    return list;
}

QVariantList MessageFormatPanelState::pageItems(int page) const {
    const QVariantList all = items();
    if (page < 0) return {};
    return all.mid(qsizetype(page) * layout_.perPage, layout_.perPage);
}

bool MessageFormatPanelState::beginAction() {
    if (busy_) return false;
    busy_ = true;
    emit busyChanged();
    return true;
}

void MessageFormatPanelState::endAction() {
    if (!busy_) return;
    busy_ = false;
    emit busyChanged();
}

namespace {

Task<void> runTappedAction(QPointer<MessageFormatPanelState> state, QPointer<QQuickItem> field,
                           MessageFormatAction action) {
    // Cleared also when the action fails; the failure goes on to the zone.
    struct ClearBusy {
        QPointer<MessageFormatPanelState> state;
        ~ClearBusy() {
            if (state) state->endAction();
        }
    } clear{state};
    co_await applyMessageFormatAction(field, action);
}

}  // namespace

void MessageFormatPanelState::tap(QQuickItem* field, int action, const QJSValue& close) {
    if (action < 0 || action > static_cast<int>(MessageFormatAction::IndentDecrease)) return;
    if (!beginAction()) return;
    // The field's own selection toolbar and other selection menus do not
    // exist on this platform; the menu around the panel closes first.
    if (close.isCallable()) close.call();
    launch([state = QPointer<MessageFormatPanelState>(this), field = QPointer<QQuickItem>(field), action] {
        return runTappedAction(state, field, static_cast<MessageFormatAction>(action));
    });
}

void MessageFormatPanelState::relayout() {
    const double limit = std::isfinite(maxHeight_) && maxHeight_ >= 0 ? maxHeight_ : INFINITY;
    const MessageFormatPanelLayout next = messageFormatPanelLayout(
        QSizeF(screenWidth_, screenHeight_), limit, requestedPage_, static_cast<int>(messageFormatActionItems().size()));
    // A page clamped after the count shrank stays clamped.
    requestedPage_ = next.currentPage;
    if (next == layout_) return;
    layout_ = next;
    emit layoutChanged();
}

}  // namespace quorvinel

#include "moc_message_format_panel_state.cpp"
