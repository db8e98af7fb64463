// libFuzzer target for the stored settings' reader: any bytes as the settings file on disk.
//
// Beyond "no crash, no sanitizer report" it checks what a start of the game relies on:
// - a file is read as its readable keys with at most one log line (for the lines it could not read);
// - whatever was read survives the next save: the store written back and read again holds the same
//   values plus the one just set (the reader and the writer agree on every file the reader accepts);
// - lines that could not be read are replaced by good ones at that save.
//
// Build and run (clang, see the README):
//   CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DDRESSMAKER_FUZZ=ON -DDRESSMAKER_BENCH=OFF
//   cmake --build build/fuzz --target settings_fuzz
//   build/fuzz/fuzz/settings_fuzz -max_total_time=60 build/fuzz/corpus fuzz/corpus/settings
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "platform/device/log.hpp"
#include "platform/device/settings.hpp"

namespace {

namespace fs = std::filesystem;

// A folder of this process's own, in memory where the system has one (every input is written there).
const fs::path& folder() {
    static const fs::path dir = [] {
        std::error_code ec;
        fs::path base = fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
        fs::path d = base / ("dm-settings-fuzz-" + std::to_string(::getpid()));
        fs::create_directories(d);
        return d;
    }();
    return dir;
}

void check(bool ok) {
    if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fs::path file = folder() / "settings.txt";
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    platform::Log::capture(true);
    platform::Log::take();

    platform::Settings s(file);
    const std::vector<std::string> lines = platform::Log::take();
    const std::map<std::string, int> read = s.all();
    check(lines.size() <= 1);
    for (const auto& [key, value] : read) {
        check(!key.empty());
        check(key.find('=') == std::string::npos && key.find('\n') == std::string::npos);
        check(s.GetInt(key) == value && s.HasKey(key));
    }

    s.SetInt("fuzz round trip", 7);
    std::map<std::string, int> expected = read;
    expected["fuzz round trip"] = 7;
    platform::Settings again(file);
    check(platform::Log::take().empty());
    check(again.all() == expected);
    return 0;
}
