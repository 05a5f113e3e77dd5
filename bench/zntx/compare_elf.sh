#!/usr/bin/env bash
# The ELF read against the binary read of the same bytes, whole process against whole process:
#   image: zntx image --in big.elf --bin out.bin   against   zntx image --in image.bin --bin out.bin
#   find:  zntx find big.elf --hex ...             against   zntx find image.bin --hex ...
# big.elf is an ELF32 executable whose eight load segments hold image.bin's bytes in order,
# loaded one after another from address 0 (each running at another address, as .data does):
# the same image both ways, the ELF's segments read by the ELF reader, the binary by the binary
# load. The find pattern is the image's last 16 bytes: a find reads the whole image and prints
# one address (a find without a match would end with status 1). The binary read is the peer: peer/ours is binary time / ELF time, the target 1 / 1.5 = 0.67 or more.
#   bench/zntx/compare_elf.sh [BUILD_DIR] [SIZE_MIB] [RUNS]    (see bench/compare.sh)
set -euo pipefail
source "$(dirname "$0")/../compare.sh"
zntx=${1:-build}/program/zntx
[ -x "$zntx" ] || { echo "build $zntx first (cmake --build ${1:-build} --target zntx)" >&2; exit 1; }
zx_bench_args "$@"
size=$(printf '%X' "$bytes")

python3 - "$work/head.bin" "$bytes" <<'EOF'
import struct, sys
count, total, first = 8, int(sys.argv[2]), 0x1000   # segments, bytes, file offset of the first
size = total // count
ident = b'\x7fELF' + bytes([1, 2, 1]) + bytes(9)     # ELFCLASS32, big-endian, version 1
header = ident + struct.pack('>HHIIIIIHHHHHH', 2, 42, 1, 0, 52, 0, 0, 52, 32, count, 40, 0, 0)
phdrs = b''.join(struct.pack('>IIIIIIII', 1, first + i * size, 0x0C000000 + i * size, i * size,
                             size if i < count - 1 else total - i * size,
                             size if i < count - 1 else total - i * size, 7, 4)
                 for i in range(count))
open(sys.argv[1], 'wb').write(header + phdrs + bytes(first - len(header) - len(phdrs)))
EOF
cat "$work/head.bin" "$work/image.bin" > "$work/big.elf"

zx_compare "image (ELF / binary to binary)" "$work/out.bin" \
  -- "$zntx" image --size "$size" --in "$work/big.elf" --bin "$work/out.bin" \
  -- "$zntx" image --size "$size" --in "$work/image.bin" --bin "$work/out.bin"
pattern=$(od -An -tx1 -j $((bytes - 16)) -N16 "$work/image.bin" | tr -s ' \n' ' ')
zx_compare "find (the last 16 bytes)" "$work/none" \
  -- "$zntx" find "$work/big.elf" --size "$size" --hex "$pattern" \
  -- "$zntx" find "$work/image.bin" --size "$size" --hex "$pattern"
"$zntx" image --size "$size" --in "$work/big.elf" --bin "$work/out.bin"
cmp -s "$work/image.bin" "$work/out.bin" || { echo "the ELF read gave other bytes than the binary's" >&2; exit 1; }
echo "target: peer/ours >= 0.67 (the ELF read within 1.5 times the binary read)"
