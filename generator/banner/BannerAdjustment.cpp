#include "generator/banner/BannerAdjustment.h"

#include "generator/WindowServices.h"

#include <utility>

namespace kelvora {

BannerAdjustment::BannerAdjustment(BannerDom& dom, ErrorReporter& errors) : dom_(dom), errors_(errors) {}

void BannerAdjustment::WebBrowser1DocumentComplete()
{
    // The event's frame and address are of no interest: the top document is adjusted.
    currentRun_ = std::make_shared<int>(0);
    HideScrollBar(currentRun_, QStringLiteral("overflowY"), [this](const RunToken& run, const BannerReference&) {
        HideScrollBar(run, QStringLiteral("overflowX"),
                      [this](const RunToken& run, const BannerReference&) { StoreDocument(run); });
    });
}

void BannerAdjustment::HideScrollBar(const RunToken& run, const QString& property, Step next)
{
    dom_.SetBodyStyleByName(property, QStringLiteral("hidden"), Continue(run, std::move(next)));
}

void BannerAdjustment::StoreDocument(const RunToken& run)
{
    dom_.QueryHtmlDocument(Continue(run, [this](const RunToken& run, const BannerReference& document) {
        BannerDocument = document;
        if (BannerDocument.IsEmpty())
            return Finish();
        StoreBody(run);
    }));
}

void BannerAdjustment::StoreBody(const RunToken& run)
{
    dom_.QueryBody(BannerDocument, Continue(run, [this](const RunToken& run, const BannerReference& body) {
                       BannerBody = body;
                       if (BannerBody.IsEmpty())
                           return Finish();
                       RemoveBorder(run);
                   }));
}

void BannerAdjustment::RemoveBorder(const RunToken& run)
{
    dom_.SetBorderStyle(BannerBody, QStringLiteral("none"),
                        Continue(run, [this](const RunToken&, const BannerReference&) { Finish(); }));
}

void BannerAdjustment::OnAdjusted(std::function<void()> callback)
{
    adjusted_ = std::move(callback);
}

void BannerAdjustment::Finish()
{
    currentRun_.reset();
    if (adjusted_)
        adjusted_();
}

BannerDom::Callback BannerAdjustment::Continue(const RunToken& run, Step next)
{
    std::weak_ptr<int> weakRun = run;
    return [this, weakRun, next = std::move(next)](const BannerDomAnswer& answer) {
        // An expired token means this object may be gone too, so it is checked before
        // anything of this object is touched.
        const RunToken run = weakRun.lock();
        if (!run || run != currentRun_)
            return;
        if (answer.failure) {
            currentRun_.reset();
            // The page's own words for the fault come from its browser, inside the window's.
            errors_.ShowError(QStringLiteral("Nie udało się dopasować strony banera: ") + *answer.failure);
            return;
        }
        next(run, answer.reference);
    };
}

}  // namespace kelvora
