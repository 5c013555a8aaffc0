// The program's global operator new replaced by one that fails from the
// allocation that TASVENKO_FAILING_ALLOCATION numbers on (counted from 0): the
// program built with this file runs as if memory ran out at that moment and
// never came back. Without the setting, every allocation succeeds.

#include <cstdlib>
#include <new>

namespace {

long firstFailing() {
    static const long first = [] {
        const char* setting = std::getenv("TASVENKO_FAILING_ALLOCATION");
        return setting ? std::atol(setting) : -1;
    }();
    return first;
}

long allocations = 0;

void* allocate(std::size_t size) noexcept {
    const long number = allocations++;
    if (firstFailing() >= 0 && number >= firstFailing()) return nullptr;
    return std::malloc(size == 0 ? 1 : size);
}

void* allocateOrThrow(std::size_t size) {
    if (void* memory = allocate(size)) return memory;
    throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t size) {
    return allocateOrThrow(size);
}
void* operator new[](std::size_t size) {
    return allocateOrThrow(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return allocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return allocate(size);
}
void operator delete(void* memory) noexcept {
    std::free(memory);
}
void operator delete[](void* memory) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, std::size_t) noexcept {
    std::free(memory);
}
void operator delete(void* memory, const std::nothrow_t&) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, const std::nothrow_t&) noexcept {
    std::free(memory);
}
