#pragma once

// Fills the watch tab's voice-over panel hooks with the voice-over catalog;
// a start routine runs it before the first frame.

namespace quorvinel {

void registerVoiceOverCatalogPanel();

}  // namespace quorvinel
