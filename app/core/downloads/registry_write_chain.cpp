#include "core/downloads/registry_write_chain.h"


namespace quorvinel {
namespace {

Task<void>& chainTail() {
    static Task<void> tail = Task<void>::ready();
    return tail;
}

}  // namespace

namespace detail {
Task<void> exchangeRegistryChainTail(Task<void> next) { return std::exchange(chainTail(), std::move(next)); }
}  // namespace detail

Task<void> whenRegistryWritesIdle() {
    return serializeRegistryWrite<void>([]() -> Task<void> { co_return; });
}

}  // namespace quorvinel
