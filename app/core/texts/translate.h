#pragma once

#include "core/texts/text_entry.h"
#include "core/texts/text_template.h"

#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <functional>
#include <initializer_list>
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace quorvinel {

// Placeholder values in the caller's order; replacements happen in this order.
using TextValues = std::vector<std::pair<QString, QVariant>>;

// The text in the app language: an exact dictionary entry, else a placeholder
// template, else the text itself. Never fails.
QString translateText(const QString& text);

// translateText, then every "{name}" replaced by its value's text form (a null
// value removes it). Placeholders without a value stay.
QString translateTextWith(const QString& text, const TextValues& values);
QString translateTextWith(const QString& text, std::initializer_list<std::pair<QString, QVariant>> values);
// For QML: a map's order is its key order.
QString translateTextWith(const QString& text, const QVariantMap& values);

// The keyed dictionary's text for the app language, else its "ru" text, else
// the key. No templates, no memo.
QString translateKeyedText(const QString& key);

// The first template of the template list that gives a text.
std::optional<QString> matchTextTemplate(const QString& text, QStringView language);

// All templates of the five dictionaries, in lookup order, built afresh.
// matchTextTemplate builds its list with this once and keeps it.
std::vector<TextTemplate> buildTextTemplates();

// Where the app language comes from; read on every call. An empty function
// restores the default, which answers "ru".
void setAppLanguageSource(std::function<QString()> source);
QString appLanguage();

// The built-in dictionaries: index 0 to 4 in lookup order.
std::span<const TextEntry> textDictionary(int index);
std::span<const TextEntry> keyedTextDictionary();

}  // namespace quorvinel
