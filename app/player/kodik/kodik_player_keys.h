#pragma once

// Hotkey values as the page and the key handler write them, so that one
// press seen by both is recognised as one. (Back keys: core/ui/remote_keys.h.)

#include "core/json.h"

#include <QString>

#include <optional>

namespace quorvinel {

// None: ""; a number, or a text that reads as one: three decimals
// ("-10.000", "0.050"); any other text: trimmed.
QString hotkeyValueText(const Json& value);
QString hotkeyValueText(std::optional<double> value);

// A number as is; a text trimmed and read as a decimal number; otherwise 0.
double hotkeyNumber(const Json& value);

}  // namespace quorvinel
