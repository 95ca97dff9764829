#pragma once

// The cancel token lives with the download queue that makes it.
#include "core/downloads/download_cancel_token.h"
