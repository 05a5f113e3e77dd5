#pragma once
// Small helpers for tests: a temporary folder removed on destruction, whole-file reads
// and writes, and running a peer tool such as objcopy.

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace zxtest {

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return m_path; }   // no trailing slash
    std::string file(const std::string& name) const { return m_path + "/" + name; }

private:
    std::string m_path;
};

std::string ReadText(const std::string& path);
std::vector<uint8_t> ReadBytes(const std::string& path);
void WriteText(const std::string& path, const std::string& text);
void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes);
bool FileExists(const std::string& path);

// Runs a shell command line; returns its exit status (-1 when it could not run).
int RunCommand(const std::string& commandLine);
bool HaveTool(const std::string& name);
std::string Quote(const std::string& s);

// n bytes counting up from first (wrapping past 0xFF): data that shows where each byte landed.
std::vector<uint8_t> Counting(size_t n, uint8_t first = 0);

// The peers of names not on PATH, joined by "/"; empty when every one is there.
std::string MissingTools(std::initializer_list<const char*> names);
// Whether the tests run under CI (CI=true), where the test command has installed every peer.
bool UnderCi();

} // namespace zxtest

// Ends a test whose peer tools are missing: a skip on a developer's machine, a failure under
// CI, so that a comparison with a peer can never pass there by not running.
#define ZX_REQUIRE_PEERS(...)                                                              \
    do {                                                                                   \
        const std::string zxMissing = zxtest::MissingTools({__VA_ARGS__});                 \
        if (!zxMissing.empty()) {                                                          \
            if (zxtest::UnderCi())                                                         \
                FAIL() << zxMissing << " not installed; the test command installs it";     \
            GTEST_SKIP() << zxMissing << " not installed";                                 \
        }                                                                                  \
    } while (0)

namespace zxtest {

} // namespace zxtest
