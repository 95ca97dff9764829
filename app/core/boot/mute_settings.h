#pragma once

// The mute sets and the evening-chat registry the start-up loads live with
// the message records.
#include "core/messages/conversation_mutes.h"
