#pragma once

#include <QString>

namespace kelvora {

// What the banner adjustment holds of a document or element of the banner page: either
// empty, or the handle under which the page keeps the object, with a short description.
class BannerReference {
public:
    BannerReference() = default;
    BannerReference(int handle, QString description);

    bool IsEmpty() const { return handle_ == 0; }
    int Handle() const { return handle_; }
    QString Description() const { return description_; }

    // Lets go of the object held; the reference is empty afterwards.
    void Release();

    friend bool operator==(const BannerReference&, const BannerReference&) = default;

private:
    int handle_ = 0;
    QString description_;
};

// The HTML document the banner browser completed last; empty until the first one.
extern BannerReference BannerDocument;
// The body element of BannerDocument; empty until the first document with a body.
extern BannerReference BannerBody;

// Releases the two banner references at the end of the program: the body first, then the
// document it belongs to.
void ReleaseBannerReferences();

}  // namespace kelvora
