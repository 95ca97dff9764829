#pragma once

// The compiled dictionaries, generated from app_texts.tsv at build time.

#include "core/texts/text_entry.h"

#include <array>
#include <span>

namespace quorvinel::text_data {

// The five text dictionaries in lookup order, each in declaration order.
extern const std::array<std::span<const TextEntry>, 5> textDictionaries;
// The dictionary of interface keys, in declaration order.
extern const std::span<const TextEntry> keyedTexts;

}  // namespace quorvinel::text_data
