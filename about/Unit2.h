#pragma once

#include <QWidget>

namespace kelvora {

// The About window: the program's icon, title and version, its author and addresses, and a
// word of thanks to its makers. One instance lives for the whole run; its close box only
// hides it.
class TForm2 : public QWidget {
    Q_OBJECT

public:
    explicit TForm2(QWidget* parent = nullptr);

    // Shows the window, or brings it to the front when it is already open; does not wait
    // for it to be closed.
    void ShowAbout();

protected:
    // Escape closes the window, as it closes a dialog.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void SetUpFrame();
    void AddIconAndTitle();
    void AddRows();
    void AddCredits();
};

// The texts the About window shows of the program's makers.
namespace about {
inline constexpr char kAuthor[] = "Zespół Kelvora Skin Generator";
inline constexpr char kMail[] = "skin-generator@kelvora.example";
inline constexpr char kMakers[] = "zespołowi Kelvora";
}  // namespace about

}  // namespace kelvora
