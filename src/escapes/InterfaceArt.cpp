/*
 * Single point through which interface art is requested from the art library.
 */
#include "escapes/InterfaceArt.h"

#include "art/ArtLibrary.h"

namespace escapes::interfaceArt {

runtime::DisplayNode::Ref create(const std::string& className) { return art::ArtLibrary::create(className); }

}  // namespace escapes::interfaceArt
