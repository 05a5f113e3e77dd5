#pragma once
// UTF-8 inside the tree, UTF-16 at the Windows API: the conversions every Win32 file of the
// platform layer makes, and the error mapping they share.

#include <cstdint>
#include <string>

namespace zx::win32 {

// Both false-free: text that is not valid UTF-8 (or UTF-16) is converted with replacement
// characters, which then name no existing file.
std::wstring Widen(const std::string& utf8);
std::string Narrow(const std::wstring& wide);
std::string Narrow(const wchar_t* wide, size_t n);

// A device rather than a file: \\.\ paths (pipes, volumes, ports) and the reserved names
// (NUL, CON, COM1, ...) that name a device in every folder, whatever their extension.
bool IsDeviceName(const std::string& path);

// The tree's code for a Win32 error code (see oserror.h).
uint32_t FromWin32(unsigned long code);

} // namespace zx::win32
