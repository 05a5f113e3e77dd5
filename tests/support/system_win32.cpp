// What tests/support/files.h, processes.h and registry.h do to Windows: processes, file
// handles and attributes, the registry.
#include "tests/support/files.h"
#include "tests/support/processes.h"
#include "tests/support/registry.h"

#include <atomic>
#include <cstdlib>
#include <windows.h>

namespace zxtest {

TempDir::TempDir()
{
    // Together with the process id this keeps names apart: process 1234 makes zxtest-1234-0, then
    // zxtest-1234-1. It is atomic so that threads do not draw the same number.
    static std::atomic<unsigned> counter {0};
    const std::filesystem::path base = std::filesystem::temp_directory_path();
    for (unsigned attempt = 0; attempt < 1000; ++attempt) {
        const std::filesystem::path dir =
            base / ("zxtest-" + std::to_string(::GetCurrentProcessId()) + "-" + std::to_string(counter++));
        std::error_code ec;
        // False for a folder that is already there, such as one left by an earlier process with
        // the same id; the next round then tries the next number.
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

HeldFile::HeldFile(const std::string& path, Hold how)
{
    const bool writing = how == Hold::Writing;
    // Holding for writing shares nothing, so other opens for reading or writing fail meanwhile;
    // holding for reading still lets readers in. An open that already conflicts makes this call
    // fail at once instead of waiting, and m_held stays false.
    const HANDLE h = ::CreateFileW(Fs(path).c_str(), writing ? GENERIC_READ | GENERIC_WRITE : GENERIC_READ,
                                   writing ? 0 : FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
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
    // The C runtime returns the exit code itself here, so there is no wait status to unpack as on
    // POSIX.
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

namespace {

// One argument as the C runtime of the started program splits its command line again.
std::wstring QuotedArgument(const std::wstring& arg)
{
    // An empty argument must be quoted as well, or it would vanish from the command line.
    if (!arg.empty() && arg.find_first_of(L" \t\"") == std::wstring::npos)
        return arg;
    std::wstring out = L"\"";
    // Backslashes are held back until the next character shows whether a quote follows. For a\"b
    // one is pending at the quote, so 1 * 2 + 1 = 3 are written before it: two stand for the
    // backslash, the third escapes the quote.
    size_t backslashes = 0;
    for (wchar_t c : arg) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        // Backslashes double only before a quote.
        out.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        backslashes = 0;
        out += c;
    }
    // Trailing backslashes stand before the closing quote and would escape it if not doubled.
    out.append(backslashes * 2, L'\\');
    return out + L"\"";
}

std::string WithoutCarriageReturns(std::string text)
{
    // Compacts the text in place; to never passes from, so no character is overwritten before it
    // is read.
    size_t to = 0;
    for (size_t from = 0; from < text.size(); ++from) {
        // Drops a CR just before an LF and keeps the others: CR CR LF becomes CR LF.
        if (!(text[from] == '\r' && from + 1 < text.size() && text[from + 1] == '\n'))
            text[to++] = text[from];
    }
    text.resize(to);
    return text;
}

HANDLE InheritableFile(const std::wstring& path, DWORD access, DWORD disposition)
{
    // TRUE marks the handle as inheritable; a started program could not use it as its standard
    // stream otherwise.
    SECURITY_ATTRIBUTES inherit {sizeof inherit, nullptr, TRUE};
    return ::CreateFileW(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, disposition,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
}

} // namespace

ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& args, const std::string& cwd)
{
    TempDir capture;
    ProgramRun run;
    // Resolved against the test's own current folder, so that cwd does not change which program is
    // meant.
    const std::wstring exe = std::filesystem::absolute(Fs(program)).wstring();
    std::wstring line = QuotedArgument(exe);
    for (const std::string& a : args)
        line += L" " + QuotedArgument(Fs(a).wstring());
    const HANDLE in = InheritableFile(L"NUL", GENERIC_READ, OPEN_EXISTING);
    const HANDLE out = InheritableFile(Fs(capture.file("out")).wstring(), GENERIC_WRITE, CREATE_ALWAYS);
    const HANDLE err = InheritableFile(Fs(capture.file("err")).wstring(), GENERIC_WRITE, CREATE_ALWAYS);
    STARTUPINFOW startup {};
    startup.cb = sizeof startup;
    // Tells the system to take all three standard handles from this structure, so each must be
    // filled in.
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = in;
    startup.hStdOutput = out;
    startup.hStdError = err;
    PROCESS_INFORMATION info {};
    const std::wstring folder = cwd.empty() ? std::wstring() : Fs(cwd).wstring();
    // Starts nothing unless all three files opened. The command line goes in as data() because
    // CreateProcessW may write into it, and the TRUE argument lets the program inherit the
    // handles.
    const bool started = in != INVALID_HANDLE_VALUE && out != INVALID_HANDLE_VALUE && err != INVALID_HANDLE_VALUE &&
                         ::CreateProcessW(exe.c_str(), line.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr,
                                          folder.empty() ? nullptr : folder.c_str(), &startup, &info);
    // The program has its own copies by now, so the test's are closed whether or not it started.
    for (HANDLE h : {in, out, err}) {
        if (h != INVALID_HANDLE_VALUE)
            ::CloseHandle(h);
    }
    if (started) {
        DWORD code = 0;
        // A program still running after two minutes is ended, and its status stays -1. Exit codes
        // are unsigned 32-bit values, so a large one comes back as a negative int: 0xFFFFFFFF also
        // reads as -1.
        if (::WaitForSingleObject(info.hProcess, 120000) == WAIT_OBJECT_0 && ::GetExitCodeProcess(info.hProcess, &code))
            run.status = static_cast<int>(code);
        else
            ::TerminateProcess(info.hProcess, 1);
        ::CloseHandle(info.hThread);
        ::CloseHandle(info.hProcess);
    }
    // What a program prints goes through the C runtime's text mode: its line ends are CR LF.
    run.out = WithoutCarriageReturns(ReadText(capture.file("out")));
    run.err = WithoutCarriageReturns(ReadText(capture.file("err")));
    return run;
}

const char* NullDevice()
{
    return "NUL";
}

unsigned long LivingProcessId()
{
    // The test's own process is sure to live as long as the test does.
    return ::GetCurrentProcessId();
}

unsigned long ThisProcessId()
{
    return ::GetCurrentProcessId();
}

uint64_t FileIdentity(const std::string& path)
{
    // An access of 0 asks for no reading or writing, and sharing everything avoids conflicts with
    // handles others hold. FILE_FLAG_BACKUP_SEMANTICS is what lets a folder be opened too.
    const HANDLE h = ::CreateFileW(Fs(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                   OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return 0;
    BY_HANDLE_FILE_INFORMATION info {};
    const bool ok = ::GetFileInformationByHandle(h, &info);
    ::CloseHandle(h);
    // Joins the two 32-bit halves: high 1 and low 2 give 0x100000002. The index is unique within
    // one volume; 0 means it could not be read.
    return ok ? (uint64_t {info.nFileIndexHigh} << 32 | info.nFileIndexLow) : 0;
}

bool SetWritable(const std::string& path, bool writable)
{
    const DWORD attributes = ::GetFileAttributesW(Fs(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return false;
    DWORD wanted = writable ? attributes & ~DWORD {FILE_ATTRIBUTE_READONLY} : attributes | FILE_ATTRIBUTE_READONLY;
    // A file whose sole attribute was read-only has none left, and that state is named
    // FILE_ATTRIBUTE_NORMAL.
    if (wanted == 0)
        wanted = FILE_ATTRIBUTE_NORMAL;
    return ::SetFileAttributesW(Fs(path).c_str(), wanted);
}

// Named pipes as files, privileges to drop and resource limits are not Windows's: the cases
// that need them are skipped, and these only let them compile.
bool MakePipeFile(const std::string&)
{
    return false;
}

void NudgePipe(const std::string&) {}

bool IsPipeFile(const std::string&)
{
    return false;
}

PipeReader::PipeReader(const std::string&) {}

PipeReader::~PipeReader() = default;

std::string PipeReader::Read(size_t)
{
    return {};
}

int RunUnprivileged(const std::function<int()>&)
{
    // The same value as for a child that could not run, so a case that is not skipped does not
    // take it for a result.
    return -1;
}

void OpenToOthers(const std::string&) {}

// Of the permission bits Windows has the write bits of a file alone: none of them makes the
// file read-only, any of them writable again. A folder's bits mean nothing there.
bool SetMode(const std::string& path, unsigned mode)
{
    const std::wstring wide = Fs(path).wstring();
    const DWORD attributes = ::GetFileAttributesW(wide.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY))
        return false;
    // One write bit of the three is enough: 0200 clears read-only, 0444 sets it.
    const DWORD wanted = (mode & 0222) ? (attributes & ~DWORD{FILE_ATTRIBUTE_READONLY})
                                       : (attributes | FILE_ATTRIBUTE_READONLY);
    return ::SetFileAttributesW(wide.c_str(), wanted) != 0;
}

unsigned ModeOf(const std::string&)
{
    // The value the POSIX version gives on failure; it equals no real mode.
    return ~0u;
}

// m_set keeps its false, so set() reports that no limit is in force.
FileSizeLimit::FileSizeLimit(uint64_t) {}

FileSizeLimit::~FileSizeLimit() = default;

CommitLimit::CommitLimit(uint64_t) {}

CommitLimit::~CommitLimit() = default;

OtherOpen::OtherOpen(const std::string& path, OpenAs how)
{
    // The share flags say what other opens may do while this handle lives; with none set, further
    // opens for reading or writing fail.
    const DWORD share = (how.shareRead ? FILE_SHARE_READ : 0) | (how.shareWrite ? FILE_SHARE_WRITE : 0) |
                        (how.shareDelete ? FILE_SHARE_DELETE : 0);
    const HANDLE h = ::CreateFileW(Fs(path).c_str(), how.write ? GENERIC_WRITE : GENERIC_READ, share, nullptr,
                                   OPEN_EXISTING, 0, nullptr);
    m_handle = reinterpret_cast<std::intptr_t>(h);
    m_open = h != INVALID_HANDLE_VALUE;
}

OtherOpen::~OtherOpen()
{
    if (m_open)
        ::CloseHandle(reinterpret_cast<HANDLE>(m_handle));
}

RunningProcess::RunningProcess()
{
    // A suspended process runs no code, yet it is there until it is ended.
    STARTUPINFOW startup {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info {};
    // An array rather than a literal pointer, since CreateProcessW may write into the command
    // line.
    wchar_t commandLine[] = L"cmd.exe /c exit 0";
    if (!::CreateProcessW(nullptr, commandLine, nullptr, nullptr, FALSE, CREATE_NO_WINDOW | CREATE_SUSPENDED, nullptr,
                          nullptr, &startup, &info))
        return;
    ::CloseHandle(info.hThread);
    // Kept open until the destructor: it is needed to end the process, and the system does not
    // give the id to another process while a handle is open.
    m_process = reinterpret_cast<std::intptr_t>(info.hProcess);
    m_id = info.dwProcessId;
}

RunningProcess::~RunningProcess()
{
    // An id of 0 means nothing was started. Otherwise the process is ended and waited for, as
    // TerminateProcess returns before the process is gone.
    if (m_id == 0)
        return;
    const HANDLE process = reinterpret_cast<HANDLE>(m_process);
    ::TerminateProcess(process, 0);
    ::WaitForSingleObject(process, 30000);
    ::CloseHandle(process);
}

bool SetHidden(const std::string& path)
{
    // Replaces the whole attribute set, so a read-only mark on the file is lost.
    return ::SetFileAttributesW(Fs(path).c_str(), FILE_ATTRIBUTE_HIDDEN);
}

bool IsHidden(const std::string& path)
{
    const DWORD attributes = ::GetFileAttributesW(Fs(path).c_str());
    // INVALID_FILE_ATTRIBUTES has all bits set and would pass for hidden without the first check.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_HIDDEN);
}

void SetLastSystemError(unsigned long code)
{
    ::SetLastError(code);
}

namespace {

REGSAM View(bool view32)
{
    // Names the view explicitly, so the result does not depend on whether the test program itself
    // is 32-bit or 64-bit.
    return view32 ? KEY_WOW64_32KEY : KEY_WOW64_64KEY;
}

} // namespace

TestRegistryValue::TestRegistryValue(bool view32, const std::string& key, const std::string& name,
                                     const std::string& value)
    : m_view32(view32), m_key(key)
{
    const std::wstring wideValue = Fs(value).wstring();
    HKEY h = nullptr;
    // The value is written only once the key is open. The size of a REG_SZ value is in bytes and
    // includes the closing zero: "ab" takes (2 + 1) * 2 = 6.
    m_ok = ::RegCreateKeyExW(HKEY_LOCAL_MACHINE, Fs(key).c_str(), 0, nullptr, 0, KEY_WRITE | View(view32), nullptr, &h,
                             nullptr) == ERROR_SUCCESS &&
           ::RegSetValueExW(h, Fs(name).c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(wideValue.c_str()),
                            static_cast<DWORD>((wideValue.size() + 1) * sizeof(wchar_t))) == ERROR_SUCCESS;
    // Still null when the key could not be opened; a key whose value failed to be written is
    // closed here too.
    if (h)
        ::RegCloseKey(h);
}

// Deletes the key itself with all its values, in the view it was written to, even when ok() is
// false. So a test should name a key of its own, without subkeys, as RegDeleteKeyExW refuses a key
// that has them. Parent keys created on the way stay.
TestRegistryValue::~TestRegistryValue()
{
    ::RegDeleteKeyExW(HKEY_LOCAL_MACHINE, Fs(m_key).c_str(), View(m_view32), 0);
}

// Starts a short command and waits up to 30 seconds for its end. Once the handles are closed the
// system may give the id to a new process, so use it soon. Returns 0 when the command could not
// start.
unsigned long EndedProcessId()
{
    STARTUPINFOW startup {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info {};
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
