/*
 * Words one failed picture copy: the picture, whether reading or writing failed, the path and the
 * system's error text.
 */
#include "cli/SaveOutput.h"

#include <cstring>

namespace kelvora {

std::string DescribePictureFailure(const PictureFailure& failure)
{
    return std::string(failure.asset.folder) + "/" + std::string(failure.asset.fileName)
        + (failure.reading ? ": cannot read " : ": cannot write ") + failure.path.string() + ": "
        + std::strerror(failure.error);
}

}  // namespace kelvora
