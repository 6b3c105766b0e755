#pragma once
// publisher::Save: the stored progress record.
//
// Placeholder until the progress store arrives: only the two sound switches
// exist, both on, and load()/save() do nothing yet.
namespace publisher {

struct SaveData {
    bool soundsOn = true;
    bool musicOn = true;
};

class Save {
public:
    Save() = delete;
    static inline SaveData data;
    static void load();
    static void save();
};

}  // namespace publisher
