// Loading a generated catalogue of 10,000 flash devices (and 10x that) through Modsmith's
// start-up. The loaders read each file once, so the time per MB should stay flat as the
// catalogue grows: compare the s/MB counters of the two sizes.

#include "modsmith/core/e10aprogctl.h"
#include "modsmith/core/modsmithstartup.h"
#include "modsmith/core/routinecodec.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Devices at scale 1. The other lists follow from it: 100 links, 1,000 boards and 100 on-chip
// entries at scale 1, ten times as many at scale 10.
constexpr int kDevices = 10000;

// Owns a temporary application directory: the constructor fills it with list files and routine
// files and the destructor deletes it, so the object has to outlive each load made from AppDir().
class GeneratedCatalogue {
public:
    explicit GeneratedCatalogue(int scale)
    {
        // mkdtemp overwrites the six X's in place, so the template has to be a writable string; on
        // success it holds the real path.
        std::string pattern = (fs::temp_directory_path() / "zxbench-XXXXXX").string();
        m_dir = ::mkdtemp(pattern.data()) ? pattern : "";
        fs::create_directories(m_dir + "/FLASH");
        int devices = kDevices * scale;
        std::string text;
        for (int i = 0; i < devices / 100; ++i)
            text += "Title=Link " + std::to_string(i) + "\nblock=16\nSize=10000\nSizeB=8000\nPattern=1\nMag=1\nCode=C\n---\n";
        Write("ZNTX.LST", text);
        text.clear();
        for (int i = 0; i < devices / 10; ++i)
            text += "Title=Board " + std::to_string(i) +
                    "\nNameB8=x\nType=1\nAddrType=0\nAddress=0\nEnd=7FFFF\nSize=80000\nCmdRet=0\nBusSwap=0\n"
                    "ProgType=1\nAccess=8,16\nKeyCode=0\nOnChip=0\nRoutine=0C001000\nOffset=40\n---\n";
        Write("ZNTXP.LST", text);
        text.clear();
        // Types cycle through 1 to 3 and serials stay within 0 to 96, the range the maker list
        // below writes. Device 100 gets type 2 and serial 3.
        for (int i = 0; i < devices; ++i)
            text += Device("Flash device " + std::to_string(i), i % 3 + 1, i % 97);
        Write("ZNTXF.LST", text);
        text.clear();
        for (int i = 0; i < devices / 100; ++i)
            text += Device("On-chip " + std::to_string(i), 2, 0);
        Write("ZNTXFI.LST", text);
        text.clear();
        // The maker list stays at 97 entries whatever the scale.
        for (int i = 0; i < 97; ++i)
            text += "Name=Maker number " + std::to_string(i) + "\nMakerCode=" + std::to_string(i) +
                    "\nSerial=" + std::to_string(i) + "\n---\n";
        Write("ZNTXM.LST", text);
        text.clear();
        std::vector<uint8_t> image(0x310, 0x5A);
        // One image is encoded once per slot, with the slot number passed along. These files
        // bypass Write(), so m_bytes leaves them out.
        for (int k = 0; k < zx::kRoutineSlots; ++k) {
            std::vector<uint8_t> file = zx::EncodeRoutine(image.data(), 0x310, static_cast<uint32_t>(k));
            std::ofstream(m_dir + "/FLASH/r" + std::to_string(k) + ".rtn", std::ios::binary)
                .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
            text += std::string(zx::kRoutineKeys[k]) + "r" + std::to_string(k) + ".rtn\n";
        }
        Write("ZXE10A.LST", text);
    }
    ~GeneratedCatalogue()
    {
        // The error_code overload reports a failed removal instead of throwing, and an exception
        // leaving a destructor would end the process.
        std::error_code ec;
        fs::remove_all(m_dir, ec);
    }

    std::string AppDir() const { return m_dir + "/"; }
    double Megabytes() const { return static_cast<double>(m_bytes) / (1024.0 * 1024.0); }

private:
    // The geometry has to add up: 16 + 8*2 + 32 + 64*15 is 1024, the Size, and 1 + 2 + 1 + 15 is
    // 19, the Blocks.
    static std::string Device(const std::string& title, int type, int serial)
    {
        return "Title=" + title + "\nType=" + std::to_string(type) +
               "\nMakerCode=01\nDeviceCode=A4\nSize=1024\nAccess=8,16\nAddrSpace=100000\n"
               "SectorBlock=16|8*2|32|64*15\nLock=0\nClear=0\nSerial=" +
               std::to_string(serial) + "\nMakerAddr=555\nDeviceAddr=AAA\nBlocks=19\n---\n";
    }
    void Write(const char* name, const std::string& text)
    {
        std::ofstream(m_dir + "/" + name, std::ios::binary).write(text.data(), static_cast<std::streamsize>(text.size()));
        m_bytes += text.size();
    }

    std::string m_dir;
    size_t m_bytes = 0;
};

void BM_LoadCatalogue(benchmark::State& state)
{
    // Built before the loop, so generating the files is not timed.
    GeneratedCatalogue catalogue(static_cast<int>(state.range(0)));
    zx::ModsmithSettings settings;
    zx::LoadError error;
    for (auto _ : state) {
        // SkipWithError only marks the run as failed, hence the break.
        if (!zx::StartModsmith(catalogue.AppDir(), settings, error)) {
            state.SkipWithError(error.Text().c_str());
            break;
        }
    }
    state.counters["devices"] = static_cast<double>(kDevices * state.range(0));
    state.counters["MB"] = catalogue.Megabytes();
    // Seconds per MB of list files: flat from 1x to 10x when loading is linear.
    state.counters["s_per_MB"] =
        benchmark::Counter(catalogue.Megabytes(), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(catalogue.Megabytes() * 1048576.0));
}

BENCHMARK(BM_LoadCatalogue)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
