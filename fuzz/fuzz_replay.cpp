// Replay files: any bytes parse or are refused with a message naming the file and line, never a
// crash; a replay that parses writes back to text that parses to the same. The input is tried as
// it is and with its checksum made right, so the fuzzer gets past the check to every other line.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/Replay.h"

namespace {

void Try(const std::string& text) {
    app::Replay replay;
    std::string error;
    if (!app::ParseReplay(text, "fuzz.sixer-replay", replay, error)) {
        if (error.rfind("fuzz.sixer-replay:", 0) != 0) std::abort();
        return;
    }
    const std::string again = app::WriteReplay(replay);
    app::Replay reread;
    if (!app::ParseReplay(again, "again", reread, error)) std::abort();
    if (app::WriteReplay(reread) != again) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    Try(text);
    // The same with its last line, when it is a checksum, made right.
    const size_t check = text.rfind("check ");
    if (check != std::string::npos && (check == 0 || text[check - 1] == '\n')) {
        char line[32];
        std::snprintf(line, sizeof line, "check %016llx\n",
                      static_cast<unsigned long long>(app::Fnv1a64(std::string_view(text).substr(0, check))));
        Try(text.substr(0, check) + line);
    }
    return 0;
}
