#pragma once
// publisher::DownloadedIcons: what a synchronisation has downloaded so far:
// the new catalogue and the pictures of its games, in catalogue order.
#include <vector>

#include "publisher/Catalogue.h"
#include "publisher/IconDirectory.h"

namespace publisher {

struct DownloadedIcons {
    Catalogue iconsXML;
    std::vector<IconDirectory> iconDirectories;
};

}  // namespace publisher
