#pragma once
// An allocator for the large arrays an engine fills once per run (every
// mandate of the book, every flow): from a few megabytes on, the memory is
// asked for in large pages where the system offers them. Fresh memory is
// mapped page by page as it is first written, and on a virtual machine
// each 4 KB page costs microseconds: a whole-book run filling a hundred
// megabytes spent more on that than on its work. Smaller arrays come from
// the ordinary heap.
#include <cstddef>
#include <cstdlib>
#include <new>

#ifdef __linux__
#include <sys/mman.h>
#endif

namespace vestra {

template <typename T>
class AllocatoreGrande
{
public:
    using value_type = T;
    AllocatoreGrande() noexcept = default;
    template <typename U>
    AllocatoreGrande(const AllocatoreGrande<U>&) noexcept {}

    T* allocate(std::size_t n)
    {
#ifdef __linux__
        if (grande(n)) {
            void* p = std::aligned_alloc(kPagina, arrotondato(n));
            if (!p)
                throw std::bad_alloc();
            madvise(p, arrotondato(n), MADV_HUGEPAGE);   // a hint: without large pages it works all the same
            return static_cast<T*>(p);
        }
#endif
        return static_cast<T*>(::operator new(n * sizeof(T), std::align_val_t(alignof(T))));
    }
    void deallocate(T* p, std::size_t n) noexcept
    {
#ifdef __linux__
        if (grande(n)) {
            std::free(p);
            return;
        }
#endif
        ::operator delete(p, std::align_val_t(alignof(T)));
    }
    template <typename U>
    bool operator==(const AllocatoreGrande<U>&) const noexcept { return true; }

private:
    static constexpr std::size_t kPagina = std::size_t(2) << 20;
    static bool grande(std::size_t n) { return n * sizeof(T) >= 2 * kPagina; }
    static std::size_t arrotondato(std::size_t n) { return (n * sizeof(T) + kPagina - 1) / kPagina * kPagina; }
};

} // namespace vestra
