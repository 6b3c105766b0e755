#include "publisher/Save.h"

namespace publisher {

// Placeholder until the progress store arrives: nothing is read or written yet.
void Save::load() {}
void Save::save() {}

}  // namespace publisher
