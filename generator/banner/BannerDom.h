#pragma once

#include "generator/banner/BannerReference.h"

#include <QString>

#include <functional>
#include <optional>

namespace kelvora {

// The answer of one operation on the banner page: the failure's text when it failed,
// otherwise the reference it yields (empty where it yields none).
struct BannerDomAnswer {
    std::optional<QString> failure;
    BannerReference reference;
};

// The banner browser's top document, its body and their style as the banner adjustment
// works on them; the real one lives in the browser, tests put a scripted one in its place.
// Each operation answers through its callback on the window thread, at once or later; an
// operation that never answers means the page went away before it could.
class BannerDom {
public:
    using Callback = std::function<void(const BannerDomAnswer&)>;

    virtual ~BannerDom() = default;

    // Walks from the browser to its document, the document's body and the body's style,
    // looking each up by name, and sets the style's property to value. Fails where a link
    // of the path is missing, for instance a document without a body.
    virtual void SetBodyStyleByName(const QString& property, const QString& value, Callback done) = 0;

    // The browser's current document as an HTML document; an empty reference when there is
    // no document or it is no HTML document.
    virtual void QueryHtmlDocument(Callback done) = 0;

    // The body element of document; an empty reference when it has none.
    virtual void QueryBody(const BannerReference& document, Callback done) = 0;

    // Sets the border style of element's own style.
    virtual void SetBorderStyle(const BannerReference& element, const QString& value, Callback done) = 0;
};

}  // namespace kelvora
