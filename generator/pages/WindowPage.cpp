#include "generator/pages/WindowPage.h"

namespace kelvora {

void WindowPage::Ensure()
{
    if (built_)
        return;
    built_ = true;
    Build();
    // Controls made inside a page already on screen stay hidden until shown.
    if (isVisible()) {
        for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (!child->testAttribute(Qt::WA_WState_ExplicitShowHide))
                child->show();
    }
    emit built();
}

}  // namespace kelvora
