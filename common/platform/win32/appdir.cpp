#include "common/platform/appdir.h"

#include "common/platform/cmdline.h"
#include "common/platform/win32/widepath.h"

#include <windows.h>

namespace zx {

std::string ProgramDirectory()
{
    // The path may be longer than MAX_PATH; the call says so by filling the buffer to the brim.
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = ::GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (n == 0)
            return {};
        if (n < buffer.size()) {
            buffer.resize(n);
            return DirectoryOf(win32::Narrow(buffer));
        }
        if (buffer.size() >= 32768)
            return {};
        buffer.resize(buffer.size() * 2);
    }
}

std::vector<std::string> ProgramArguments(int, char**)
{
    // Cut here by the C runtime's own rules rather than by CommandLineToArgvW: that call lives
    // in shell32, whose loading (user32 and gdi32 behind it) made a third of zntx.exe's start
    // under Wine.
    return SplitCommandLine(win32::Narrow(::GetCommandLineW()));
}

std::string DirectoryOf(const std::string& path)
{
    const size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

} // namespace zx
