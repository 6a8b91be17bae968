#pragma once

#include "generator/WindowServices.h"

#include <QColor>

#include <memory>

class QColorDialog;

namespace kelvora {

// The one colour dialog of the whole run: it opens on the colour accepted last and keeps
// custom colours only from accepted dialogs.
// Where a box of size goes on screen so that it covers none of keepClear: right of it, else
// left of it, else under it, else over it; where none has room, over the screen's middle.
QPoint PlaceClearOf(QSize size, const QRect& keepClear, const QRect& screen);

class QtColourDialog : public ColourDialogService {
public:
    QtColourDialog();
    ~QtColourDialog() override;

    std::optional<std::uint32_t> Execute(QWidget* owner) override;
    std::optional<std::uint32_t> ExecuteFollowing(QWidget* owner, const std::function<void(std::uint32_t)>& tried,
                                                  const QRect& keepClear = {}) override;

private:
    QColorDialog& Dialog();
    std::optional<std::uint32_t> Run(QWidget* owner, const QRect& keepClear);

    std::unique_ptr<QColorDialog> dialog_;
    QColor lastColour_ = Qt::black;
};

}  // namespace kelvora
