#pragma once
// The two choices every part of the toolkit speaks about an image: the byte order of the target
// and the width of the units the editor shows. Settings files keep them as the numbers 0/1 and
// 0/1/2; those numbers appear only where a settings file is read or written.

#include <cstdint>
#include <optional>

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

}  // namespace zx
