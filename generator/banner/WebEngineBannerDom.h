#pragma once

#include "generator/banner/BannerDom.h"

#include <QPointer>

class QWebEnginePage;

namespace kelvora {

// The banner page's document, body and style reached through scripts that Qt WebEngine runs
// in the page. The scripts run in a world of their own, apart from the page's scripts, and
// keep the objects handed out as references there under their handles.
class WebEngineBannerDom : public BannerDom {
public:
    explicit WebEngineBannerDom(QWebEnginePage* page);

    void SetBodyStyleByName(const QString& property, const QString& value, Callback done) override;
    void QueryHtmlDocument(Callback done) override;
    void QueryBody(const BannerReference& document, Callback done) override;
    void SetBorderStyle(const BannerReference& element, const QString& value, Callback done) override;

private:
    // Runs body, a script that ends by returning an answer object, with the helpers every
    // script shares; see the .cpp for the answer's form.
    void Run(const QString& body, Callback done);

    QPointer<QWebEnginePage> page_;
};

}  // namespace kelvora
