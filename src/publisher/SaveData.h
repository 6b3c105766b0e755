#pragma once
// publisher::SaveData: the player's progress and settings, as one record.
//
// Levels 1-15 live in the 15-entry arrays (entry level - 1), levels 16-18 in
// the 3-entry "Expansion" arrays (entry level - 16). A flag entry is 1 for yes
// and 0 for no; only an entry equal to 1 counts as yes. The two Android arrays
// are kept with the record but only serve as the first availability on the
// Android store targets (see Save::load).
#include <array>

namespace publisher {

struct SaveData {
    static constexpr int BASE_LEVELS = 15;
    static constexpr int EXPANSION_LEVELS = 3;
    using BaseFlags = std::array<int, BASE_LEVELS>;
    using ExpansionFlags = std::array<int, EXPANSION_LEVELS>;

    bool musicOn = true;
    bool soundsOn = true;
    bool ratingShown = false;  // the rating prompt on level 4 has been shown
    BaseFlags levelsFinished{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    // The first level of level-select pages 1, 4 and 5.
    BaseFlags levelsAvailable{1, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 1, 0, 0};
    BaseFlags levelsAvailableAndroid{1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    ExpansionFlags levelsFinishedExpansion{0, 0, 0};
    ExpansionFlags levelsAvailableExpansion{1, 0, 0};
    ExpansionFlags levelsAvailableAndroidExpansion{0, 0, 0};

    bool operator==(const SaveData&) const = default;
};

}  // namespace publisher
