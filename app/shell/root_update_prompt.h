#pragma once

// The root screen's part of offering an update: its prompt (made on first
// use and owned by the root's state) and the check the root's start sequence
// and resume handler run through their hook.

namespace quorvinel {

class LegacyRootScreenState;
class UpdatePromptFlow;

UpdatePromptFlow& rootUpdatePrompt(LegacyRootScreenState& root);
// Takes the check already under way, or starts one, and offers what it
// finds over the root; not awaited, never fails.
void checkRootForUpdate(LegacyRootScreenState& root);

}  // namespace quorvinel
