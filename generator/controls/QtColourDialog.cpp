#include "generator/controls/QtColourDialog.h"

#include "settings/ColourText.h"

#include <QColorDialog>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

#include <algorithm>
#include <vector>

namespace kelvora {

namespace {

// Qt keeps the custom colours for all colour dialogs of the program; these take a copy
// and put it back.
std::vector<QColor> SaveCustomColours()
{
    std::vector<QColor> colours;
    for (int i = 0; i < QColorDialog::customCount(); ++i)
        colours.push_back(QColorDialog::customColor(i));
    return colours;
}

void RestoreCustomColours(const std::vector<QColor>& colours)
{
    for (int i = 0; i < static_cast<int>(colours.size()); ++i)
        QColorDialog::setCustomColor(i, colours[static_cast<std::size_t>(i)]);
}

// The dialog has no parent widget, so it is tied to the owner's window here: centred over
// it and kept in front of it by the window manager.
void PlaceOver(QWidget& dialog, QWidget* owner, const QRect& keepClear)
{
    dialog.adjustSize();
    dialog.winId();  // makes the window handle
    if (owner && dialog.windowHandle())
        dialog.windowHandle()->setTransientParent(owner->window()->windowHandle());
    if (!keepClear.isEmpty()) {
        const QScreen* screen = QGuiApplication::screenAt(keepClear.center());
        if (!screen)
            screen = QGuiApplication::primaryScreen();
        dialog.move(PlaceClearOf(dialog.frameGeometry().size(), keepClear, screen->availableGeometry()));
        return;
    }
    const QRect area = owner ? owner->window()->frameGeometry() : QGuiApplication::primaryScreen()->availableGeometry();
    QRect box = dialog.frameGeometry();
    box.moveCenter(area.center());
    dialog.move(box.topLeft());
}

std::uint32_t ValueOf(const QColor& colour)
{
    const QColor rgb = colour.toRgb();
    return ColourValue(static_cast<std::uint8_t>(rgb.red()), static_cast<std::uint8_t>(rgb.green()),
                       static_cast<std::uint8_t>(rgb.blue()));
}

}  // namespace

QPoint PlaceClearOf(QSize size, const QRect& keepClear, const QRect& screen)
{
    const int middleY = std::clamp(keepClear.center().y() - size.height() / 2, screen.top(),
                                   std::max(screen.top(), screen.bottom() + 1 - size.height()));
    const int middleX = std::clamp(keepClear.center().x() - size.width() / 2, screen.left(),
                                   std::max(screen.left(), screen.right() + 1 - size.width()));
    const QPoint candidates[] = {
        {keepClear.right() + 1, middleY},
        {keepClear.left() - size.width(), middleY},
        {middleX, keepClear.bottom() + 1},
        {middleX, keepClear.top() - size.height()},
    };
    for (const QPoint& at : candidates) {
        const QRect box(at, size);
        if (screen.contains(box) && !box.intersects(keepClear))
            return at;
    }
    QRect box(QPoint(), size);
    box.moveCenter(screen.center());
    return box.topLeft();
}

QtColourDialog::QtColourDialog() = default;

QtColourDialog::~QtColourDialog() = default;

QColorDialog& QtColourDialog::Dialog()
{
    // One dialog for the whole run, without a parent so no window can take it down with it;
    // it is made on first use because a colour dialog is slow to build.
    if (!dialog_) {
        dialog_ = std::make_unique<QColorDialog>();
        dialog_->setOptions(QColorDialog::DontUseNativeDialog);
        dialog_->setWindowModality(Qt::ApplicationModal);
    }
    return *dialog_;
}

std::optional<std::uint32_t> QtColourDialog::Execute(QWidget* owner)
{
    return Run(owner, {});
}

std::optional<std::uint32_t> QtColourDialog::Run(QWidget* owner, const QRect& keepClear)
{
    QColorDialog& dialog = Dialog();
    const std::vector<QColor> customBefore = SaveCustomColours();
    dialog.setCurrentColor(lastColour_);
    PlaceOver(dialog, owner, keepClear);
    if (dialog.exec() != QDialog::Accepted) {
        RestoreCustomColours(customBefore);
        return std::nullopt;
    }
    lastColour_ = dialog.selectedColor().toRgb();
    return ValueOf(lastColour_);
}

std::optional<std::uint32_t> QtColourDialog::ExecuteFollowing(QWidget* owner,
                                                              const std::function<void(std::uint32_t)>& tried,
                                                              const QRect& keepClear)
{
    QColorDialog& dialog = Dialog();
    // The colour it opens on is no choice yet: only what changes while it is open is told.
    const QMetaObject::Connection following =
        QObject::connect(&dialog, &QColorDialog::currentColorChanged, [&dialog, &tried](const QColor& colour) {
            if (dialog.isVisible())
                tried(ValueOf(colour));
        });
    std::optional<std::uint32_t> accepted = Run(owner, keepClear);
    QObject::disconnect(following);
    return accepted;
}

}  // namespace kelvora
