// Small sets over enumerations, kept as a 16-bit mask like the platform's own sets.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <type_traits>

namespace tarvo::platform {

// E's values must lie in 0..15.
template <class E> class TSet {
    static_assert(std::is_enum_v<E>);

public:
    using TBits = uint16_t;

    constexpr TSet() = default;
    constexpr TSet(std::initializer_list<E> items) {
        for (E e : items)
            Include(e);
    }
    // Takes the mask as it is, including bits that no enumerator of E stands for.
    static constexpr TSet FromBits(TBits bits) {
        TSet s;
        s.FBits = bits;
        return s;
    }

    constexpr TBits Bits() const { return FBits; }
    constexpr bool Empty() const { return FBits == 0; }
    constexpr bool Contains(E e) const { return (FBits & Mask(e)) != 0; }
    constexpr TSet& Include(E e) {
        FBits |= Mask(e);
        return *this;
    }
    constexpr TSet& Exclude(E e) {
        // ~ works on int and sets the upper bits too; the cast brings it back to 16. Without value
        // 1, 0x000A becomes 0x000A & 0xFFFD = 0x0008.
        FBits &= static_cast<TBits>(~Mask(e));
        return *this;
    }

    // Union, intersection and difference: {1, 3} is 0x000A and {3, 4} is 0x0018, so + gives
    // 0x001A, * gives 0x0008 and - gives 0x0002.
    friend constexpr TSet operator+(TSet a, TSet b) { return FromBits(a.FBits | b.FBits); }
    friend constexpr TSet operator*(TSet a, TSet b) { return FromBits(a.FBits & b.FBits); }
    friend constexpr TSet operator-(TSet a, TSet b) {
        return FromBits(a.FBits & static_cast<TBits>(~b.FBits));
    }
    friend constexpr bool operator==(TSet, TSet) = default;

private:
    // Value 3 gives 0x0008. The & 15 keeps the bit within the 16 of TBits.
    static constexpr TBits Mask(E e) { return static_cast<TBits>(1u << (static_cast<unsigned>(e) & 15u)); }

    TBits FBits = 0;
};

} // namespace tarvo::platform
