// The tests' helpers that use the system directly, for the Windows build.
#include "tests/support/test_support.h"

#include <atomic>
#include <cstdlib>
#include <windows.h>

namespace zxtest {

TempDir::TempDir()
{
    // Shared by all TempDirs of the process, so each attempt gets a new number, from any thread.
    static std::atomic<unsigned> counter {0};
    const std::filesystem::path base = std::filesystem::temp_directory_path();
    for (unsigned attempt = 0; attempt < 1000; ++attempt) {
        const std::filesystem::path dir =
            base / ("zxtest-" + std::to_string(::GetCurrentProcessId()) + "-" + std::to_string(counter++));
        std::error_code ec;
        // True only when the folder was newly made. A name already taken, perhaps left by an
        // earlier process with the same id, moves on to the next number; after 1000 failures
        // m_path stays empty.
        if (std::filesystem::create_directory(dir, ec)) {
            m_path = Utf8(dir);
            for (char& c : m_path) {
                if (c == '\\')
                    c = '/';
            }
            return;
        }
    }
}

HeldFile::HeldFile(const std::string& path)
{
    // Share mode 0 makes other opens of the file fail while this handle lives, and this open fails
    // if someone else already has the file open for reading or writing.
    const HANDLE h = ::CreateFileW(Fs(path).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    m_handle = reinterpret_cast<std::intptr_t>(h);
    m_held = h != INVALID_HANDLE_VALUE;
}

HeldFile::~HeldFile()
{
    if (m_held)
        ::CloseHandle(reinterpret_cast<HANDLE>(m_handle));
}

int RunCommand(const std::string& commandLine)
{
    return std::system(commandLine.c_str());
}

bool HaveTool(const std::string&)
{
    // The peers are Linux programs, never on a Windows PATH here.
    return false;
}

std::string Quote(const std::string& s)
{
    return "\"" + s + "\"";
}

unsigned long EndedProcessId()
{
    STARTUPINFOW startup {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info {};
    // An array rather than a literal, because CreateProcessW may write into the command line it is
    // given.
    wchar_t commandLine[] = L"cmd.exe /c exit 0";
    if (!::CreateProcessW(nullptr, commandLine, nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr, &startup,
                          &info))
        return 0;
    ::WaitForSingleObject(info.hProcess, 30000);
    const DWORD pid = info.dwProcessId;
    ::CloseHandle(info.hThread);
    ::CloseHandle(info.hProcess);
    return pid;
}

} // namespace zxtest
