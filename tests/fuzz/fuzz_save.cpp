// libFuzzer target: arbitrary bytes as a stored progress record. Reading must
// never crash or throw; what it accepts must be a usable record, and writing it
// back and reading that again must give the same record.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "publisher/SaveRecord.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(bytes), size);
    publisher::SaveData data;
    const publisher::SaveData before = data;
    auto result = publisher::SaveRecord::read(text, data);
    if (!result.isRecord) {
        if (result.error.empty() || !(data == before)) std::abort();  // rejected: a reason, nothing changed
        return 0;
    }
    if (!result.error.empty()) std::abort();
    publisher::SaveData again;
    auto back = publisher::SaveRecord::read(publisher::SaveRecord::write(data), again);
    if (!back.isRecord || !back.badFields.empty() || !back.hasExpansion || !(again == data)) std::abort();
    return 0;
}
