#pragma once

#include "generator/WindowServices.h"

#include <QColor>

#include <memory>

class QColorDialog;

namespace kelvora {

// The one colour dialog of the whole run: it opens on the colour accepted last and keeps
// custom colours only from accepted dialogs.
class QtColourDialog : public ColourDialogService {
public:
    QtColourDialog();
    ~QtColourDialog() override;

    std::optional<std::uint32_t> Execute(QWidget* owner) override;
    std::optional<std::uint32_t> ExecuteFollowing(QWidget* owner,
                                                  const std::function<void(std::uint32_t)>& tried) override;

    // The colour the next Execute opens on.
    QColor LastColour() const { return lastColour_; }

private:
    QColorDialog& Dialog();

    std::unique_ptr<QColorDialog> dialog_;
    QColor lastColour_ = Qt::black;
};

}  // namespace kelvora
