#include "generator/controls/QtColourDialog.h"

#include "settings/ColourText.h"

#include <QColorDialog>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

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
void PlaceOver(QWidget& dialog, QWidget* owner)
{
    dialog.adjustSize();
    dialog.winId();  // makes the window handle
    if (owner && dialog.windowHandle())
        dialog.windowHandle()->setTransientParent(owner->window()->windowHandle());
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
    QColorDialog& dialog = Dialog();
    const std::vector<QColor> customBefore = SaveCustomColours();
    dialog.setCurrentColor(lastColour_);
    PlaceOver(dialog, owner);
    if (dialog.exec() != QDialog::Accepted) {
        RestoreCustomColours(customBefore);
        return std::nullopt;
    }
    lastColour_ = dialog.selectedColor().toRgb();
    return ValueOf(lastColour_);
}

std::optional<std::uint32_t> QtColourDialog::ExecuteFollowing(QWidget* owner,
                                                              const std::function<void(std::uint32_t)>& tried)
{
    QColorDialog& dialog = Dialog();
    // The colour it opens on is no choice yet: only what changes while it is open is told.
    const QMetaObject::Connection following =
        QObject::connect(&dialog, &QColorDialog::currentColorChanged, [&dialog, &tried](const QColor& colour) {
            if (dialog.isVisible())
                tried(ValueOf(colour));
        });
    std::optional<std::uint32_t> accepted = Execute(owner);
    QObject::disconnect(following);
    return accepted;
}

}  // namespace kelvora
