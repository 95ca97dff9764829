#include "core/texts/translate.h"

#include "core/texts/text_data.h"
#include "core/texts/translate_testing.h"

#include <QHash>

#include <mutex>

namespace quorvinel {

namespace {

// Past this many entries the memo is cleared whole before the next insert.
constexpr qsizetype kMemoLimit = 4096;

using EntryIndex = QHash<QStringView, const TextEntry*>;

// One index over the five dictionaries: the first dictionary holding a key
// wins, as a lookup in dictionary order would.
const EntryIndex& textIndex() {
    static const EntryIndex index = [] {
        EntryIndex built;
        for (const auto& dictionary : text_data::textDictionaries) {
            for (const TextEntry& entry : dictionary) {
                if (!built.contains(entry.key)) built.insert(entry.key, &entry);
            }
        }
        return built;
    }();
    return index;
}

const EntryIndex& keyedIndex() {
    static const EntryIndex index = [] {
        EntryIndex built;
        for (const TextEntry& entry : text_data::keyedTexts) {
            if (!built.contains(entry.key)) built.insert(entry.key, &entry);
        }
        return built;
    }();
    return index;
}

// The entry texts live in static storage, so the result can share them.
QString staticText(QStringView text) {
    return QString::fromRawData(text.data(), text.size());
}

std::function<QString()>& languageSource() {
    static std::function<QString()> source;
    return source;
}

// Qt's own classes translate their error texts on whatever thread they run
// (an image decoded in the pool, a reply read on a worker), and a shared
// QRegularExpression compiles itself on first use: the template list, its
// patterns and the memo are reached under one lock.
struct TemplateState {
    std::mutex mutex;
    std::optional<std::vector<TextTemplate>> templates;
    QHash<QString, QString> memo;
};

TemplateState& templateState() {
    static TemplateState state;
    return state;
}

// With the state's lock held.
std::optional<QString> matchLocked(TemplateState& state, const QString& text, QStringView language) {
    if (!state.templates) state.templates = buildTextTemplates();
    for (const TextTemplate& textTemplate : *state.templates) {
        if (auto result = textTemplate.apply(text, language); result && !result->isEmpty()) return result;
    }
    return std::nullopt;
}

QString valueText(const QVariant& value) {
    return value.isNull() ? QString() : value.toString();
}

template <typename Pairs>
QString fillPlaceholders(QString text, const Pairs& values) {
    for (const auto& [name, value] : values) text.replace(u'{' + name + u'}', valueText(value));
    return text;
}

}  // namespace

void setAppLanguageSource(std::function<QString()> source) {
    languageSource() = std::move(source);
}

QString appLanguage() {
    const auto& source = languageSource();
    return source ? source() : QStringLiteral("ru");
}

QString translateText(const QString& text) {
    const QString language = appLanguage();
    const auto& index = textIndex();
    if (const auto it = index.constFind(QStringView(text)); it != index.cend()) {
        const TextEntry& entry = **it;
        QStringView translated = entry.textFor(language);
        if (translated.isNull()) translated = entry.ru;
        return translated.isNull() ? text : staticText(translated);
    }

    QString memoKey = language + QChar(0x1F) + text;
    auto& state = templateState();
    const std::lock_guard lock(state.mutex);
    if (const auto it = state.memo.constFind(memoKey); it != state.memo.cend()) return *it;

    QString result = matchLocked(state, text, language).value_or(text);
    if (state.memo.size() > kMemoLimit) state.memo.clear();
    state.memo.insert(std::move(memoKey), result);
    return result;
}

QString translateTextWith(const QString& text, const TextValues& values) {
    return fillPlaceholders(translateText(text), values);
}

QString translateTextWith(const QString& text, std::initializer_list<std::pair<QString, QVariant>> values) {
    return fillPlaceholders(translateText(text), values);
}

QString translateTextWith(const QString& text, const QVariantMap& values) {
    QString result = translateText(text);
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        result.replace(u'{' + it.key() + u'}', valueText(it.value()));
    return result;
}

QString translateKeyedText(const QString& key) {
    const auto& index = keyedIndex();
    const auto it = index.constFind(QStringView(key));
    if (it == index.cend()) return key;
    const TextEntry& entry = **it;
    QStringView translated = entry.textFor(appLanguage());
    if (translated.isNull()) translated = entry.ru;
    return translated.isNull() ? key : staticText(translated);
}

std::optional<QString> matchTextTemplate(const QString& text, QStringView language) {
    auto& state = templateState();
    const std::lock_guard lock(state.mutex);
    return matchLocked(state, text, language);
}

std::vector<TextTemplate> buildTextTemplates() {
    std::vector<TextTemplate> templates;
    for (const auto& dictionary : text_data::textDictionaries) {
        for (const TextEntry& entry : dictionary) {
            if (auto textTemplate = TextTemplate::fromEntry(entry)) templates.push_back(std::move(*textTemplate));
        }
    }
    return templates;
}

std::span<const TextEntry> textDictionary(int index) {
    if (index < 0 || index >= int(text_data::textDictionaries.size())) return {};
    return text_data::textDictionaries[size_t(index)];
}

std::span<const TextEntry> keyedTextDictionary() {
    return text_data::keyedTexts;
}

namespace translate_testing {

void setTextTemplates(std::vector<TextTemplate> templates) {
    auto& state = templateState();
    const std::lock_guard lock(state.mutex);
    state.templates = std::move(templates);
}

void resetTextTemplates() {
    auto& state = templateState();
    const std::lock_guard lock(state.mutex);
    state.templates.reset();
}

void clearTextMemo() {
    auto& state = templateState();
    const std::lock_guard lock(state.mutex);
    state.memo.clear();
}

qsizetype textMemoSize() {
    auto& state = templateState();
    const std::lock_guard lock(state.mutex);
    return state.memo.size();
}

}  // namespace translate_testing

}  // namespace quorvinel
