#include "Make.h"

#include <new>

namespace VYTachoData::detail {
namespace {

constexpr std::size_t kGrain = 16;
constexpr std::size_t kClasses = 32;  // blocks up to 512 bytes
constexpr std::size_t kChunk = 64 * 1024;

struct FreeBlock {
    FreeBlock* next;
};

// One per thread. A block freed on another thread joins that thread's list:
// chunks are never released, so a block stays valid wherever it goes.
struct Pool {
    FreeBlock* free[kClasses] = {};
    char* next = nullptr;
    char* end = nullptr;
};

thread_local Pool pool;

}  // namespace

void* PoolAllocate(std::size_t bytes) {
    const std::size_t index = (bytes + kGrain - 1) / kGrain - 1;
    if (bytes == 0 || index >= kClasses) return ::operator new(bytes);
    if (FreeBlock* block = pool.free[index]) {
        pool.free[index] = block->next;
        return block;
    }
    const std::size_t size = (index + 1) * kGrain;
    if (static_cast<std::size_t>(pool.end - pool.next) < size) {
        pool.next = static_cast<char*>(::operator new(kChunk));
        pool.end = pool.next + kChunk;
    }
    void* block = pool.next;
    pool.next += size;
    return block;
}

void PoolFree(void* block, std::size_t bytes) noexcept {
    const std::size_t index = (bytes + kGrain - 1) / kGrain - 1;
    if (bytes == 0 || index >= kClasses) {
        ::operator delete(block);
        return;
    }
    auto* freed = static_cast<FreeBlock*>(block);
    freed->next = pool.free[index];
    pool.free[index] = freed;
}

}  // namespace VYTachoData::detail
