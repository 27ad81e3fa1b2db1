// The progress record's decoder: any bytes decode to a record or to a reason, never a crash, and
// a record that decodes encodes back to bytes that decode to the same record.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/persist/BinaryArchive.h"
#include "game/data/UserModel.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::string reason;
    const auto record = engine::DecodeRecord<UserModel>(bytes, "UserModel", reason);
    if (!record) return 0;
    std::string again;
    if (!engine::EncodeRecord(*record, "UserModel", again, reason)) std::abort();
    const auto back = engine::DecodeRecord<UserModel>(again, "UserModel", reason);
    if (!back || !(*back == *record)) std::abort();
    return 0;
}
