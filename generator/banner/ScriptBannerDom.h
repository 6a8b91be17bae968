#pragma once

#include "generator/banner/BannerDom.h"

namespace kelvora {

class WebView;

// The banner page's document, body and style reached through scripts that the browser runs
// in the page. The scripts run in a world of their own, apart from the page's scripts, and
// keep the objects handed out as references there under their handles.
class ScriptBannerDom : public BannerDom {
public:
    // view outlives this object.
    explicit ScriptBannerDom(WebView& view);

    void SetBodyStyleByName(const QString& property, const QString& value, Callback done) override;
    void QueryHtmlDocument(Callback done) override;
    void QueryBody(const BannerReference& document, Callback done) override;
    void SetBorderStyle(const BannerReference& element, const QString& value, Callback done) override;

private:
    // Runs body, a script that ends by returning an answer object, with the helpers every
    // script shares; see the .cpp for the answer's form.
    void Run(const QString& body, Callback done);

    WebView& view_;
};

}  // namespace kelvora
