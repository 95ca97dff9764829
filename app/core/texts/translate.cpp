#include "core/texts/translate.h"

#include "core/texts/text_data.h"
#include "core/texts/translate_testing.h"

#include <QHash>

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

std::optional<std::vector<TextTemplate>>& templateSlot() {
    static std::optional<std::vector<TextTemplate>> templates;
    return templates;
}

const std::vector<TextTemplate>& textTemplates() {
    auto& slot = templateSlot();
    if (!slot) slot = buildTextTemplates();
    return *slot;
}

QHash<QString, QString>& memo() {
    static QHash<QString, QString> memo;
    return memo;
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
    auto& cache = memo();
    if (const auto it = cache.constFind(memoKey); it != cache.cend()) return *it;

    QString result = matchTextTemplate(text, language).value_or(text);
    if (cache.size() > kMemoLimit) cache.clear();
    cache.insert(std::move(memoKey), result);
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
    for (const TextTemplate& textTemplate : textTemplates()) {
        if (auto result = textTemplate.apply(text, language); result && !result->isEmpty()) return result;
    }
    return std::nullopt;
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
    templateSlot() = std::move(templates);
}

void resetTextTemplates() {
    templateSlot().reset();
}

void clearTextMemo() {
    memo().clear();
}

qsizetype textMemoSize() {
    return memo().size();
}

}  // namespace translate_testing

}  // namespace quorvinel
