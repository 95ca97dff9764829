#include "core/composer/composer_context_menu.h"

#include "core/composer/composer_field_edits.h"
#include "core/composer/format_menu_state.h"

#include <QGuiApplication>
#include <QInputMethod>
#include <QKeyEvent>
#include <QLoggingCategory>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickWindow>

namespace quorvinel {
namespace {

Q_LOGGING_CATEGORY(lcComposerMenu, "quorvinel.composer.menu")

using Kind = ComposerMenuItemKind;

QUrl& routeUrlOverride() {
    static QUrl url;
    return url;
}

const QUrl standardMenuUrl(QStringLiteral("qrc:/Quorvinel/Core/Composer/ComposerStandardMenu.qml"));

std::function<void()> fieldAction(QQuickItem* field, const char* method) {
    return [field = QPointer<QQuickItem>(field), method] {
        if (field) QMetaObject::invokeMethod(field, method);
    };
}

QRectF positionRect(QQuickItem* field, int position) {
    QRectF rect;
    QMetaObject::invokeMethod(field, "positionToRectangle", Q_RETURN_ARG(QRectF, rect), Q_ARG(int, position));
    return rect;
}

// Connects a QML-declared signal of `sender` (by its signature) to `fn`.
class SignalRelay : public QObject {
    Q_OBJECT
public:
    SignalRelay(QObject* sender, const char* signature, std::function<void()> fn)
        : QObject(sender), fn_(std::move(fn)) {
        const int index = sender->metaObject()->indexOfSignal(signature);
        if (index < 0) return;
        connect(sender, sender->metaObject()->method(index), this,
                metaObject()->method(metaObject()->indexOfSlot("fire()")));
    }

public slots:
    void fire() {
        if (fn_) fn_();
    }

private:
    std::function<void()> fn_;
};

}  // namespace

std::vector<ComposerMenuItem> composerFieldMenuItems(QQuickItem* field) {
    std::vector<ComposerMenuItem> items;
    if (!field) return items;
    const ComposerTextState state = composerTextStateOf(field);
    const bool readOnly = field->property("readOnly").toBool();
    const bool selected = state.selectionStart >= 0 && state.selectionStart != state.selectionEnd;
    auto add = [&](Kind kind, const char* method) {
        items.push_back({kind, platformMenuItemLabel(kind), fieldAction(field, method)});
    };
    if (selected && !readOnly) add(Kind::Cut, "cut");
    if (selected) add(Kind::Copy, "copy");
    if (!readOnly && field->property("canPaste").toBool()) add(Kind::Paste, "paste");
    const qsizetype length = state.text.size();
    const bool allSelected = std::min(state.selectionStart, state.selectionEnd) == 0 &&
                             std::max(state.selectionStart, state.selectionEnd) == length;
    if (length > 0 && !allSelected) add(Kind::SelectAll, "selectAll");
    return items;
}

QString platformMenuItemLabel(ComposerMenuItemKind kind) {
    // The format menu relabels cut; a standard menu keeps its own word.
    if (kind == Kind::Cut) return QStringLiteral("Вырезать");
    return composerMenuItemLabel({kind, std::nullopt, {}}, QString());
}

SelectionMenuAnchors selectionMenuAnchors(QQuickItem* field, QPointF pointer) {
    if (!field) return {pointer, std::nullopt};
    const ComposerTextState state = composerTextStateOf(field);
    if (state.selectionStart < 0 || state.selectionStart == state.selectionEnd)
        return {field->mapToScene(pointer), std::nullopt};
    const auto [start, end] = MessageFormatting(state).normalizedSelection();
    const QRectF startRect = positionRect(field, int(start));
    const QRectF endRect = positionRect(field, int(end));
    return {field->mapToScene(startRect.topLeft()), field->mapToScene(endRect.bottomLeft())};
}

void reopenSoftKeyboard(QQuickItem* focusNode) {
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [node = QPointer<QQuickItem>(focusNode)] {
            if (!node || !node->window() || !node->isVisible() || !node->isEnabled()) return;
            node->forceActiveFocus(Qt::OtherFocusReason);
            if (QInputMethod* input = QGuiApplication::inputMethod()) input->show();
        },
        Qt::QueuedConnection);
}

void closeMessageFormatContextMenu(QQuickItem* field, const std::function<void()>& close, QQuickItem* focusNode,
                                   bool reopenKeyboard) {
    (void)field;
    if (close) close();
    if (reopenKeyboard) reopenSoftKeyboard(focusNode);
}

QQuickItem* placePopupOnOverlay(QObject* popup, QQuickItem* item) {
    if (!popup || !item) return nullptr;
    // Parenting a popup to an item of a window makes the window's overlay.
    popup->setProperty("parent", QVariant::fromValue(item));
    QQuickWindow* window = item->window();
    QQuickItem* root = window ? window->contentItem() : nullptr;
    if (!root) return nullptr;
    for (QQuickItem* child : root->childItems()) {
        if (!child->inherits("QQuickOverlay")) continue;
        popup->setProperty("parent", QVariant::fromValue(child));
        // The popup goes with the window.
        popup->setParent(child);
        return child;
    }
    return nullptr;
}

bool buildComposerContextMenu(QQuickItem* field, QPointF pointer, bool formattingOffered) {
    if (!field) return false;
    std::vector<ComposerMenuItem> items = composerFieldMenuItems(field);
    if (formattingOffered) {
        auto* host = new MessageFormatContextMenuHost(field, std::move(items), selectionMenuAnchors(field, pointer));
        if (host->open()) return true;
        delete host;
        return false;
    }
    QQmlEngine* engine = qmlEngine(field);
    if (!engine || items.empty()) return false;
    QQmlComponent component(engine, standardMenuUrl);
    if (!component.isReady()) {
        qCWarning(lcComposerMenu) << "standard menu failed:" << component.errorString();
        return false;
    }
    auto* model = new ComposerMenuItemsModel(field, std::move(items));
    QObject* menu = component.createWithInitialProperties({{QStringLiteral("menuModel"), QVariant::fromValue(model)}},
                                                          qmlContext(field));
    if (!menu) {
        qCWarning(lcComposerMenu) << "standard menu failed:" << component.errorString();
        delete model;
        return false;
    }
    model->setParent(menu);
    QQuickItem* overlay = placePopupOnOverlay(menu, field);
    const QPointF at = overlay ? field->mapToItem(overlay, pointer) : field->mapToScene(pointer);
    menu->setProperty("x", at.x());
    menu->setProperty("y", at.y());
    new SignalRelay(menu, "closed()", [menu] { menu->deleteLater(); });
    QMetaObject::invokeMethod(menu, "open");
    return true;
}

ComposerMenuItemsModel::ComposerMenuItemsModel(QQuickItem* field, std::vector<ComposerMenuItem> items,
                                               QObject* parent)
    : QObject(parent), field_(field), items_(std::move(items)) {}

QVariantList ComposerMenuItemsModel::itemsForView() const {
    QVariantList list;
    for (const ComposerMenuItem& item : items_)
        list.append(QVariantMap{{QStringLiteral("kind"), static_cast<int>(item.kind)},
                                {QStringLiteral("label"), item.label.value_or(QString())}});
    return list;
}

void ComposerMenuItemsModel::runOwnAction(int index) {
    if (index < 0 || index >= int(items_.size())) return;
    // Copied first: the action may close the menu that owns this model.
    const std::function<void()> action = items_[size_t(index)].action;
    if (action) action();
}

MessageFormatContextMenuRouteState::MessageFormatContextMenuRouteState(QQuickItem* field,
                                                                       const std::vector<ComposerMenuItem>& fieldItems,
                                                                       SelectionMenuAnchors anchors, QObject* parent)
    : ComposerMenuItemsModel(field, {}, parent), anchors_(anchors) {
    const std::vector<ComposerMenuItem> ordered = orderComposerMenuItems(fieldItems);
    if (!ordered.empty()) items_ = addDeleteMenuItem(ordered);
    FormatMenuState::instance().addOpenMenu();
    if (field) {
        field->installEventFilter(this);
        connect(field, &QObject::destroyed, this, &MessageFormatContextMenuRouteState::fieldGone);
        connect(field, &QQuickItem::visibleChanged, this, &MessageFormatContextMenuRouteState::fieldGone);
        connect(field, &QQuickItem::windowChanged, this, &MessageFormatContextMenuRouteState::fieldGone);
    }
}

MessageFormatContextMenuRouteState::~MessageFormatContextMenuRouteState() {
    if (field_) field_->removeEventFilter(this);
    FormatMenuState::instance().removeOpenMenu();
}

void MessageFormatContextMenuRouteState::fieldGone() {
    if (field_ && field_->isVisible() && field_->window()) return;
    // Queued: closed from inside the field's visibility change, the popup
    // closed without reporting it and the menu's state stayed.
    QMetaObject::invokeMethod(this, [this] { close(false); }, Qt::QueuedConnection);
}

bool MessageFormatContextMenuRouteState::eventFilter(QObject* watched, QEvent* event) {
    if (watched != field_ || (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride))
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_Escape || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
    // Taken at the override too, so no window shortcut sees it first.
    key->accept();
    if (event->type() == QEvent::KeyPress) back();
    return true;
}

QVariantList MessageFormatContextMenuRouteState::itemsForView() const {
    QVariantList list;
    for (const ComposerMenuItem& item : items_)
        list.append(QVariantMap{{QStringLiteral("kind"), static_cast<int>(item.kind)},
                                {QStringLiteral("label"), composerMenuItemLabel(item, item.label.value_or(QString()))}});
    return list;
}

void MessageFormatContextMenuRouteState::close(bool reopenKeyboard) {
    QPointer<MessageFormatContextMenuRouteState> self(this);
    closeMessageFormatContextMenu(
        field_, [self] { if (self) emit self->closeRequested(); }, field_, reopenKeyboard);
}

void MessageFormatContextMenuRouteState::pressItem(int index) {
    if (index < 0 || index >= int(items_.size())) return;
    const ComposerMenuItem item = items_[size_t(index)];
    QQuickItem* field = field_;
    switch (item.kind) {
    case Kind::Cut:
        if (field)
            if (const std::optional<ComposerEdit> edit = clearMessageFormatting(composerTextStateOf(field)))
                applyComposerEdit(field, *edit);
        close(false);
        return;
    case Kind::Copy:
        if (!copySelectionToClipboard(composerTextStateOf(field)) && item.action) item.action();
        close(false);
        return;
    case Kind::Delete:
        if (field)
            if (const std::optional<ComposerEdit> edit = deleteSelection(composerTextStateOf(field)))
                applyComposerEdit(field, *edit);
        close(false);
        return;
    case Kind::Paste:
        if (item.action) item.action();
        close(true);
        return;
    case Kind::SelectAll:
    case Kind::LookUp:
    case Kind::SearchWeb:
    case Kind::ScanText:
    case Kind::Share:
    case Kind::Custom:
        // The menu stays open.
        if (item.action) item.action();
        return;
    }
}

void MessageFormatContextMenuRouteState::back() { close(true); }

MessageFormatContextMenuHost::MessageFormatContextMenuHost(QQuickItem* field, std::vector<ComposerMenuItem> items,
                                                           SelectionMenuAnchors anchors)
    : field_(field), items_(std::move(items)), anchors_(anchors) {}

MessageFormatContextMenuHost::~MessageFormatContextMenuHost() {
    if (!shown_ || finished_) return;
    finished_ = true;
    if (route_) route_->deleteLater();
    FormatMenuState::instance().setFormatMenuOpen(false);
}

QUrl MessageFormatContextMenuHost::routeUrl() {
    const QUrl& url = routeUrlOverride();
    return url.isEmpty() ? QUrl(QStringLiteral("qrc:/Quorvinel/Core/Composer/MessageFormatContextMenu.qml")) : url;
}

void MessageFormatContextMenuHost::setRouteUrlForTesting(const QUrl& url) { routeUrlOverride() = url; }

bool MessageFormatContextMenuHost::open() {
    FormatMenuState& menus = FormatMenuState::instance();
    if (shown_ || menus.formatMenuOpen()) return false;
    shown_ = true;
    menus.setFormatMenuOpen(true);
    // After the current event, so the request that opened it completes first.
    QMetaObject::invokeMethod(this, &MessageFormatContextMenuHost::push, Qt::QueuedConnection);
    return true;
}

void MessageFormatContextMenuHost::push() {
    // Whatever goes wrong while showing, the process-wide flag is cleared.
    try {
        pushMenu();
    } catch (const std::exception& e) {
        qCWarning(lcComposerMenu) << "format menu failed:" << e.what();
        finish();
    } catch (...) {
        finish();
    }
}

void MessageFormatContextMenuHost::pushMenu() {
    QQuickItem* field = field_;
    QQmlEngine* engine = field ? qmlEngine(field) : nullptr;
    if (!engine || !field->window()) {
        finish();
        return;
    }
    QQmlComponent component(engine, routeUrl());
    if (!component.isReady()) {
        // Swallowed: the next request may open a menu.
        qCWarning(lcComposerMenu) << "format menu failed:" << component.errorString();
        finish();
        return;
    }
    auto* state = new MessageFormatContextMenuRouteState(field, items_, anchors_);
    QObject* route = component.createWithInitialProperties(
        {{QStringLiteral("routeState"), QVariant::fromValue(state)}}, qmlContext(field));
    if (!route) {
        // Swallowed: the next request may open a menu.
        qCWarning(lcComposerMenu) << "format menu failed:" << component.errorString();
        delete state;
        finish();
        return;
    }
    state->setParent(route);
    route_ = route;
    placePopupOnOverlay(route, field);
    connect(state, &MessageFormatContextMenuRouteState::closed, this, [this] {
        if (route_) route_->deleteLater();
        finish();
    });
    connect(route, &QObject::destroyed, this, &MessageFormatContextMenuHost::finish);
    QMetaObject::invokeMethod(route, "open");
}

void MessageFormatContextMenuHost::finish() {
    if (finished_) return;
    finished_ = true;
    FormatMenuState::instance().setFormatMenuOpen(false);
    deleteLater();
}

}  // namespace quorvinel

#include "composer_context_menu.moc"

#include "moc_composer_context_menu.cpp"
