/*
 * Turns the progress record into JSON text and back, as an object whose "data" key holds the
 * fields. Reading first checks size, syntax and that outer shape; a failure there gives an error
 * text and leaves the caller's record untouched. After that each field is judged alone, so one bad
 * field costs only itself.
 */
#include "publisher/SaveRecord.h"

#include <climits>
#include <nlohmann/json.hpp>

namespace publisher {

namespace {

using nlohmann::json;

// Returns false both for an absent field and for one of the wrong kind, but only the latter is
// listed in badFields. A number such as 1 is not accepted as true.
bool readBool(const json& record, const char* name, bool& field, SaveRecord::ReadResult& result) {
    auto it = record.find(name);
    if (it == record.end()) return false;
    if (!it->is_boolean()) {
        result.badFields.emplace_back(name);
        return false;
    }
    field = it->get<bool>();
    return true;
}

// All or nothing: entries are gathered in a local array, so [1, "x", 0] or a list of the wrong
// length leaves the field as it was. Entries may be any int, not just 0 and 1.
template <std::size_t N>
bool readFlags(const json& record, const char* name, std::array<int, N>& field, SaveRecord::ReadResult& result) {
    auto it = record.find(name);
    if (it == record.end()) return false;
    std::array<int, N> values{};
    bool ok = it->is_array() && it->size() == N;
    for (std::size_t i = 0; ok && i < N; ++i) {
        const json& v = (*it)[i];
        // Tested first because is_number_integer() is also true for unsigned values. The parser
        // stores non-negative integers as unsigned, so 2147483648 is refused here, while negative
        // ones reach the signed branch. 1.0 is a float and fails.
        if (v.is_number_unsigned()) {
            auto u = v.get<std::uint64_t>();
            ok = u <= static_cast<std::uint64_t>(INT_MAX);
            values[i] = ok ? static_cast<int>(u) : 0;
        } else if (v.is_number_integer()) {
            auto s = v.get<std::int64_t>();
            ok = s >= INT_MIN && s <= INT_MAX;
            values[i] = ok ? static_cast<int>(s) : 0;
        } else {
            ok = false;
        }
    }
    if (!ok) {
        result.badFields.emplace_back(name);
        return false;
    }
    field = values;
    return true;
}

}  // namespace

std::string SaveRecord::write(const SaveData& d) {
    // Written in the record's own field order, for whoever reads the file.
    nlohmann::ordered_json record = nlohmann::ordered_json::object();
    record["musicOn"] = d.musicOn;
    record["soundsOn"] = d.soundsOn;
    record["ratingShown"] = d.ratingShown;
    record["levelsFinished"] = d.levelsFinished;
    record["levelsAvailable"] = d.levelsAvailable;
    record["levelsAvailableAndroid"] = d.levelsAvailableAndroid;
    record["levelsFinishedExpansion"] = d.levelsFinishedExpansion;
    record["levelsAvailableExpansion"] = d.levelsAvailableExpansion;
    record["levelsAvailableAndroidExpansion"] = d.levelsAvailableAndroidExpansion;
    nlohmann::ordered_json entry = nlohmann::ordered_json::object();
    entry["data"] = std::move(record);
    return entry.dump(2) + "\n";
}

SaveRecord::ReadResult SaveRecord::read(std::string_view text, SaveData& into) {
    ReadResult result;
    // Checked before parsing, so the parser's work is bounded.
    if (text.size() > MAX_BYTES) {
        result.error = "larger than " + std::to_string(MAX_BYTES) + " bytes";
        return result;
    }
    // No exceptions and no callback: malformed text comes back as "discarded".
    json entry = json::parse(text.begin(), text.end(), nullptr, false);
    if (entry.is_discarded()) {
        result.error = "not valid JSON";
        return result;
    }
    if (!entry.is_object()) {
        result.error = "not a JSON object";
        return result;
    }
    auto data = entry.find("data");
    if (data == entry.end()) {
        result.error = "no \"data\" key";
        return result;
    }
    if (!data->is_object()) {
        result.error = "\"data\" is not an object";
        return result;
    }
    // Set before the fields are looked at: {"data": {}} is a record too, and the caller's values
    // then stand for every field.
    result.isRecord = true;

    // Each field is replaced only once it has checked out whole.
    const json& r = *data;
    readBool(r, "musicOn", into.musicOn, result);
    readBool(r, "soundsOn", into.soundsOn, result);
    readBool(r, "ratingShown", into.ratingShown, result);
    readFlags(r, "levelsFinished", into.levelsFinished, result);
    readFlags(r, "levelsAvailable", into.levelsAvailable, result);
    readFlags(r, "levelsAvailableAndroid", into.levelsAvailableAndroid, result);
    readFlags(r, "levelsFinishedExpansion", into.levelsFinishedExpansion, result);
    // The one result that is kept, since Save::load() needs it to choose the expansion flags on
    // Android. It is false for an absent field as well as a malformed one.
    result.hasExpansion = readFlags(r, "levelsAvailableExpansion", into.levelsAvailableExpansion, result);
    readFlags(r, "levelsAvailableAndroidExpansion", into.levelsAvailableAndroidExpansion, result);
    return result;
}

}  // namespace publisher
