#include "social/support_board/support_board.h"

#include "core/values/json_value_readers.h"

#include <initializer_list>
#include <string_view>

namespace quorvinel {
namespace {

using Keys = std::initializer_list<std::string_view>;

// The first key present with a non-null value wins, even with an empty or
// unusable value.
QString boardTextOf(const Json& map, Keys keys, const QString& fallback = {}) {
    return supportBoardText(firstNonNullValue(map, keys), fallback);
}

const Json& boardSourceOf(const Json& root, Keys rootKeys, const Json& tabs, Keys tabKeys) {
    const Json& own = firstNonNullValue(root, rootKeys);
    if (!own.is_null()) return own;
    return firstNonNullValue(tabs, tabKeys);
}

QList<SupportBoardCard> boardCardsOf(const Json& source) {
    QList<SupportBoardCard> cards;
    for (const Json& element : supportBoardList(source)) {
        SupportBoardCard card = SupportBoardCard::fromJson(element);
        if (!card.title.isEmpty() || !card.text.isEmpty()) cards << std::move(card);
    }
    return cards;
}

}  // namespace

QString SupportBoard::defaultTitle() { return QStringLiteral("Доска объявлений"); }

QString SupportBoard::defaultSubtitle() {
    return QStringLiteral("Новости, ответы и важная информация от команды проекта.");
}

Json supportBoardMap(const Json& value) { return value.is_object() ? value : Json::object(); }

Json supportBoardList(const Json& value) {
    if (value.is_array()) return value;
    if (value.is_object()) {
        const auto items = value.find("items");
        if (items != value.end() && items->is_array()) return *items;
        Json values = Json::array();
        for (const auto& entry : value.items()) values.push_back(entry.value());
        return values;
    }
    return Json::array();
}

QString supportBoardText(const Json& value, const QString& fallback) {
    const QString text = value.is_null() ? QString() : jsonTextForm(value).trimmed();
    return text.isEmpty() ? fallback : text;
}

QStringList supportBoardTextList(const Json& value) {
    QStringList texts;
    for (const Json& element : supportBoardList(value)) {
        const QString text = supportBoardText(element);
        if (!text.isEmpty()) texts << text;
    }
    return texts;
}

SupportBoardCard SupportBoardCard::fromJson(const Json& value) {
    const Json m = supportBoardMap(value);
    SupportBoardCard card;
    card.id = boardTextOf(m, {"id", "key", "slug"});
    card.title = boardTextOf(m, {"title", "name", "headline"});
    card.text = boardTextOf(m, {"text", "body", "description", "desc", "content"});
    card.image = boardTextOf(m, {"image", "picture", "photo", "cover"});
    card.linkUrl = boardTextOf(m, {"linkUrl", "url", "link", "href"});
    card.linkLabel = boardTextOf(m, {"linkLabel", "buttonLabel", "buttonText", "linkText", "ctaText"});
    card.badge = boardTextOf(m, {"badge", "tag", "label"});
    card.style = boardTextOf(m, {"style", "variant", "type"});
    card.layout = boardTextOf(m, {"layout", "imageLayout", "align"});
    card.accentColor = boardTextOf(m, {"accentColor", "accent", "color"});
    card.footer = boardTextOf(m, {"footer", "note", "caption"});
    return card;
}

SupportBoardFaqItem SupportBoardFaqItem::fromJson(const Json& value) {
    const Json m = supportBoardMap(value);
    SupportBoardFaqItem item;
    const QString first = boardTextOf(m, {"image", "photo", "picture", "preview"});
    if (!first.isEmpty()) item.images << first;
    for (const QString& entry : supportBoardTextList(firstNonNullValue(m, {"images", "photos", "gallery"}))) {
        if (item.images.size() >= kSupportBoardMaxFaqImages) break;
        if (entry.isEmpty() || item.images.contains(entry)) continue;
        item.images << entry;
    }
    item.id = boardTextOf(m, {"id", "key", "slug"});
    item.question = boardTextOf(m, {"question", "title", "q"});
    item.answer = boardTextOf(m, {"answer", "text", "body", "a"});
    item.linkUrl = boardTextOf(m, {"linkUrl", "url", "link", "href"});
    item.linkLabel = boardTextOf(m, {"linkLabel", "buttonLabel", "buttonText", "linkText", "ctaText"});
    return item;
}

SupportBoard SupportBoard::fromJson(const Json& value) {
    const Json root = supportBoardMap(value);
    const Json tabs = supportBoardMap(jsonValueAt(root, "tabs"));
    SupportBoard board;
    board.title = boardTextOf(root, {"title", "name", "header"}, defaultTitle());
    board.subtitle = boardTextOf(root, {"subtitle", "description", "subheader"}, defaultSubtitle());
    board.announcements =
        boardCardsOf(boardSourceOf(root, {"announcements", "announcement", "news"}, tabs, {"announcements"}));
    for (const Json& element : supportBoardList(boardSourceOf(root, {"faq", "faqs"}, tabs, {"faq", "faqs"}))) {
        SupportBoardFaqItem item = SupportBoardFaqItem::fromJson(element);
        if (!item.question.isEmpty() || !item.answer.isEmpty()) board.faqs << std::move(item);
    }
    board.information = boardCardsOf(boardSourceOf(root, {"info", "information"}, tabs, {"info", "information"}));
    return board;
}

SupportBoard SupportBoard::builtIn() {
    SupportBoard board;
    SupportBoardCard connection;
    connection.id = QStringLiteral("connection-help");
    connection.title = QStringLiteral("Если приложение не подключается к серверу");
    connection.text = QStringLiteral("1. Проверьте подключение к интернету.") + u'\n' +
                      QStringLiteral("2. Проверьте время на устройстве по часовому поясу.") + u'\n' +
                      QStringLiteral("3. Попробуйте подключить VPN.");
    connection.badge = QStringLiteral("Инструкция");
    connection.style = QStringLiteral("feature");
    connection.accentColor = QStringLiteral("#42A5F5");
    SupportBoardCard welcome;
    welcome.title = QStringLiteral("Добро пожаловать в инфо-центр");
    welcome.text = QStringLiteral("Этот блок можно полностью наполнять через JSON: менять тексты, ссылки, карточки и FAQ.");
    welcome.image = QStringLiteral("assets/logo/logo.png");
    welcome.badge = QStringLiteral("JSON");
    welcome.style = QStringLiteral("feature");
    board.announcements = {connection, welcome};

    SupportBoardFaqItem update;
    update.question = QStringLiteral("Как обновить содержимое?");
    update.answer = QStringLiteral(
        "Отредактируй support_board.json и обнови раздел поддержки. Приложение подхватит новые данные.");
    update.images = {QStringLiteral("assets/support_board/faq/filter_step_1.png")};
    board.faqs = {update};

    SupportBoardCard links;
    links.title = QStringLiteral("Поддерживаются внешние ссылки");
    links.text = QStringLiteral("Карточка может открывать обычный браузер по нажатию на кнопку.");
    links.image = QStringLiteral("assets/logo/logo.png");
    links.style = QStringLiteral("compact");
    board.information = {links};
    return board;
}

QString supportBoardFaqKey(const SupportBoardFaqItem& item, int position) {
    const QString id = item.id.trimmed();
    return id.isEmpty() ? QStringLiteral("faq_") + QString::number(position) : id;
}

QVariantMap supportBoardCardMap(const SupportBoardCard& card) {
    return {{QStringLiteral("id"), card.id},
            {QStringLiteral("title"), card.title},
            {QStringLiteral("text"), card.text},
            {QStringLiteral("image"), card.image},
            {QStringLiteral("linkUrl"), card.linkUrl},
            {QStringLiteral("linkLabel"), card.linkLabel},
            {QStringLiteral("badge"), card.badge},
            {QStringLiteral("style"), card.style},
            {QStringLiteral("layout"), card.layout},
            {QStringLiteral("accentColor"), card.accentColor},
            {QStringLiteral("footer"), card.footer}};
}

QVariantMap supportBoardFaqMap(const SupportBoardFaqItem& item, int position) {
    return {{QStringLiteral("key"), supportBoardFaqKey(item, position)},
            {QStringLiteral("id"), item.id},
            {QStringLiteral("question"), item.question},
            {QStringLiteral("answer"), item.answer},
            {QStringLiteral("images"), item.images},
            {QStringLiteral("linkUrl"), item.linkUrl},
            {QStringLiteral("linkLabel"), item.linkLabel}};
}

QVariantMap supportBoardMapForView(const SupportBoard& board) {
    QVariantList announcements;
    for (const SupportBoardCard& card : board.announcements) announcements << supportBoardCardMap(card);
    QVariantList faqs;
    for (int i = 0; i < board.faqs.size(); ++i) faqs << supportBoardFaqMap(board.faqs.at(i), i);
    QVariantList information;
    for (const SupportBoardCard& card : board.information) information << supportBoardCardMap(card);
    return {{QStringLiteral("title"), board.title},
            {QStringLiteral("subtitle"), board.subtitle},
            {QStringLiteral("announcements"), announcements},
            {QStringLiteral("faqs"), faqs},
            {QStringLiteral("information"), information}};
}

}  // namespace quorvinel
