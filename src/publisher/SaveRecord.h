#pragma once
// publisher::SaveRecord: the progress record as stored text.
//
// The stored form is one JSON object whose key "data" holds the record, each
// field of SaveData under its own name:
//   {"data": {"musicOn": true, "soundsOn": true, "ratingShown": false,
//             "levelsFinished": [0, ...15], "levelsAvailable": [...15],
//             "levelsAvailableAndroid": [...15], "levelsFinishedExpansion": [0,0,0],
//             "levelsAvailableExpansion": [1,0,0],
//             "levelsAvailableAndroidExpansion": [0,0,0]}}
//
// Reading is forgiving field by field and strict about the whole: text that is
// not a JSON object with an object under "data" is not a record at all; inside
// "data", a field of the wrong kind (a truth value that is not true/false, an
// array of the wrong length or with an entry that is not an integer) is
// treated as missing, and fields the record does not have are ignored.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "publisher/SaveData.h"

namespace publisher {

class SaveRecord {
public:
    SaveRecord() = delete;

    // Larger text is not a record (a record is well under 1 KiB).
    static constexpr std::size_t MAX_BYTES = 64 * 1024;

    struct ReadResult {
        bool isRecord = false;
        std::string error;                   // why the text is not a record
        bool hasExpansion = false;           // a usable levelsAvailableExpansion was stored
        std::vector<std::string> badFields;  // present but of the wrong kind: defaults kept
    };

    // The whole record, every field, under "data".
    static std::string write(const SaveData& data);
    // Replaces each field of `into` that the text holds in the right kind.
    // Never throws on any input. When the text is not a record, `into` is
    // left as it was.
    static ReadResult read(std::string_view text, SaveData& into);
};

}  // namespace publisher
