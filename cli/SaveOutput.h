#pragma once

#include "saving/SkinFolderWriter.h"

#include <string>

namespace kelvora {

// The tool's English for a picture a save could not copy:
// "kv_img/logo.gif: cannot write <path>: No space left on device" and the like.
std::string DescribePictureFailure(const PictureFailure& failure);

}  // namespace kelvora
