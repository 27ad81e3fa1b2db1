// The preference loader: any text loads or is refused with a short reason (a message never quotes
// a whole value), never a crash, and what loads saves to a text that loads to the same values.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/persist/PreferenceStore.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    engine::PreferenceStore store;
    std::string reason;
    if (!store.Load(text, reason)) {
        if (reason.empty() || reason.size() > 1000) std::abort();
        return 0;
    }
    engine::PreferenceStore again;
    if (!again.Load(store.ToJson(), reason) || again.ToJson() != store.ToJson()) std::abort();
    return 0;
}
