#pragma once

// Test seams of the translation state. Not for application code.

#include "core/texts/text_template.h"

#include <vector>

namespace quorvinel::translate_testing {

// Replaces the template list that matchTextTemplate uses.
void setTextTemplates(std::vector<TextTemplate> templates);
// Drops the template list; the next miss builds it from the dictionaries.
void resetTextTemplates();
void clearTextMemo();
qsizetype textMemoSize();

}  // namespace quorvinel::translate_testing
