#pragma once

#include <chrono>

namespace quorvinel {

// Time since the operating system started this process, loading of its
// shared libraries included (which no clock started in main() can see).
// Linux counts the start in scheduler ticks (10 ms), Windows in 100 ns.
std::chrono::microseconds timeSinceProcessStart();

}  // namespace quorvinel
