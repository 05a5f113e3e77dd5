#pragma once
// The two choices every part of the toolkit speaks about an image: the byte order of the target
// and the width of the units the editor shows. Settings files keep them as the numbers 0/1 and
// 0/1/2; those numbers appear only where a settings file is read or written.

#include <bit>
#include <cstdint>
#include <optional>
#include <type_traits>
#if defined(_MSC_VER) && !defined(__clang__)
#include <cstdlib>
#endif

namespace zx {

enum class Endian { Big, Little };

enum class UnitWidth { Byte, Word, Long };

// Bytes in one unit: 1, 2 or 4.
constexpr uint32_t UnitBytes(UnitWidth width) {
    return width == UnitWidth::Byte ? 1u : width == UnitWidth::Word ? 2u : 4u;
}

// Settings-file numbers; anything else is not a byte order or width.
constexpr int32_t EndianToSetting(Endian endian) { return endian == Endian::Little ? 1 : 0; }
constexpr std::optional<Endian> EndianFromSetting(int64_t n) {
    if (n == 0) return Endian::Big;
    if (n == 1) return Endian::Little;
    return std::nullopt;
}
constexpr int32_t UnitWidthToSetting(UnitWidth width) { return static_cast<int32_t>(width); }
constexpr std::optional<UnitWidth> UnitWidthFromSetting(int64_t n) {
    if (n >= 0 && n <= 2) return static_cast<UnitWidth>(n);
    return std::nullopt;
}

// The bytes of v in the other order, for reading the target's words on a host of the other
// byte order. GCC's and clang's built-ins and MSVC's intrinsics are one instruction; MSVC's are
// not constexpr, so a constant there, and any other compiler, gets the shifts.
constexpr uint32_t ByteSwap(uint32_t v)
{
#if defined(__cpp_lib_byteswap)
    return std::byteswap(v);
#elif defined(__GNUC__) || defined(__clang__)
    return __builtin_bswap32(v);
#else
#if defined(_MSC_VER)
    if (!std::is_constant_evaluated())
        return _byteswap_ulong(v);
#endif
    return (v >> 24) | ((v >> 8) & 0xFF00u) | ((v << 8) & 0xFF0000u) | (v << 24);
#endif
}

constexpr uint64_t ByteSwap(uint64_t v)
{
#if defined(__cpp_lib_byteswap)
    return std::byteswap(v);
#elif defined(__GNUC__) || defined(__clang__)
    return __builtin_bswap64(v);
#else
#if defined(_MSC_VER)
    if (!std::is_constant_evaluated())
        return _byteswap_uint64(v);
#endif
    return uint64_t{ByteSwap(static_cast<uint32_t>(v))} << 32 | ByteSwap(static_cast<uint32_t>(v >> 32));
#endif
}

}  // namespace zx
