#pragma once

#include "generator/banner/BannerDom.h"

#include <functional>
#include <memory>

namespace kelvora {

class ErrorReporter;

// Adjusts the banner browser's top document after every completed load, so that whatever
// page it shows has neither scroll bars nor a border, and keeps BannerDocument and
// BannerBody up to date.
class BannerAdjustment {
public:
    BannerAdjustment(BannerDom& dom, ErrorReporter& errors);

    // Runs the five steps on the top document. A run still waiting for the page's answers
    // is abandoned: the page it worked on has been replaced.
    void WebBrowser1DocumentComplete();

    // Called when a run has come to its end without a failure: all five steps done, or
    // stopped quietly where there is no HTML document or no body.
    void OnAdjusted(std::function<void()> callback);

private:
    // Stands for one run. Only currentRun_ owns it, so a later run or the end of this
    // object lets it expire, and the answers still on their way to it are dropped.
    using RunToken = std::shared_ptr<int>;
    using Step = std::function<void(const RunToken& run, const BannerReference& answer)>;

    void HideScrollBar(const RunToken& run, const QString& property, Step next);
    void StoreDocument(const RunToken& run);
    void StoreBody(const RunToken& run);
    void RemoveBorder(const RunToken& run);
    void Finish();

    // The callback for one operation of run: it goes on with next while run is current,
    // and shows a failure in the error box instead, which ends the run.
    BannerDom::Callback Continue(const RunToken& run, Step next);

    BannerDom& dom_;
    ErrorReporter& errors_;
    RunToken currentRun_;
    std::function<void()> adjusted_;
};

}  // namespace kelvora
