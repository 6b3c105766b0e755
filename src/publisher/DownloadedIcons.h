#pragma once
// publisher::DownloadedIcons: what a synchronisation has downloaded so far:
// the new catalogue, the pictures of its games in catalogue order (written to
// the staging directory as they arrive, never held together in memory), and
// the bytes received, against the synchronisation's limit.
#include <cstdint>
#include <vector>

#include "publisher/Catalogue.h"
#include "publisher/IconDirectory.h"
#include "publisher/IconStaging.h"

namespace publisher {

struct DownloadedIcons {
    Catalogue iconsXML;
    IconStaging staging;
    std::vector<IconDirectory> iconDirectories;
    std::uintmax_t downloadedBytes = 0;
};

}  // namespace publisher
