/*
 * Keeps the banner page's document and body in two globals that adjustment runs overwrite.
 */
#include "generator/banner/BannerReference.h"

#include <utility>

namespace kelvora {

BannerReference BannerDocument;
BannerReference BannerBody;

BannerReference::BannerReference(int handle, QString description)
    : handle_(handle), description_(std::move(description))
{}

void BannerReference::Release()
{
    handle_ = 0;
    // Equality compares this text too, so a released reference equals a default-constructed one.
    description_.clear();
}

void ReleaseBannerReferences()
{
    BannerBody.Release();
    BannerDocument.Release();
}

}  // namespace kelvora
