#pragma once
// Creates the library's objects. Decoded objects are many and small (a year
// of VU data makes some eighty thousand), so they come from per-thread free
// lists of fixed-size blocks instead of the general heap, which otherwise
// takes most of the decoding time. Memory of those lists is kept for reuse,
// never returned. Sanitizer builds use the general heap, where every object
// stays visible to the checks.
#include <cstddef>
#include <memory>
#include <utility>

namespace VYTachoData {
namespace detail {

void* PoolAllocate(std::size_t bytes);
void PoolFree(void* block, std::size_t bytes) noexcept;

template <class T>
struct PoolAllocator {
    using value_type = T;
    PoolAllocator() = default;
    template <class U>
    PoolAllocator(const PoolAllocator<U>&) noexcept {}
    T* allocate(std::size_t n) { return static_cast<T*>(PoolAllocate(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { PoolFree(p, n * sizeof(T)); }
    template <class U>
    bool operator==(const PoolAllocator<U>&) const noexcept {
        return true;
    }
};

}  // namespace detail

template <class T, class... Args>
std::shared_ptr<T> Make(Args&&... args) {
#ifdef CORVANE_PLAIN_HEAP
    return std::make_shared<T>(std::forward<Args>(args)...);
#else
    return std::allocate_shared<T>(detail::PoolAllocator<T>{}, std::forward<Args>(args)...);
#endif
}

}  // namespace VYTachoData
