#pragma once

#include "publishing/PublishingService.h"
#include "session/ServerSkinFolder.h"

#include <QImage>
#include <QWidget>

#include <vector>

class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace kelvora {

class PreviewRunner;
struct PreviewOutcome;

// The skins of a theme folder, as the gallery shows them.
struct ServerSkins {
    PublishTarget themeFolder;  // a skin's address in it, the name unused
    std::vector<ListedSkin> skins;  // by name, the first kMostSkins
    std::vector<ReadBack> readBacks;  // of each skin
    std::size_t listed = 0;  // how many the folder holds
};

// Lists them and reads their documents back, off the window's thread. Throws PublishError,
// PublishingUnavailable and std::system_error.
ServerSkins ListServerSkins(const PublishTarget& themeFolder, const PublishOptions& options,
                            PublishQuestions& questions);

// The skins of a server's theme folder, each with its name, time and size; once the person
// asks, a small picture of each one's index page, rendered by the locked-down PHP preview one
// skin at a time. A double click opens a skin.
class ServerGallery : public QWidget {
    Q_OBJECT

public:
    // The most skins shown, and so the most pictures made.
    static constexpr int kMostSkins = 24;
    static constexpr QSize kPictureSize {160, 120};

    ServerGallery(QWidget* parent, ServerSkins skins);

    void ShowPictures();
    void OpenChosen();

signals:
    void openRequested(const kelvora::PublishTarget& skin);
    // Every skin that could have a picture has had its turn.
    void picturesMade();

private:
    void BuildControls();
    void AddSkins();
    void NextPicture();
    void TakePicture(const PreviewOutcome& outcome);

    ServerSkins shown_;
    PreviewRunner* runner_ = nullptr;
    std::size_t next_ = 0;  // the skin whose picture comes next
    std::size_t pictured_ = 0;
    QString notice_;  // why a page could not be made (no PHP, PHP killed)

    QLabel* summary_ = nullptr;
    QListWidget* list_ = nullptr;
    QPushButton* showPictures_ = nullptr;
    QPushButton* open_ = nullptr;
    QLabel* status_ = nullptr;
};

// A rendered page drawn small, its style sheet and pictures taken only from the regular
// files of skinFolder.
QImage PagePicture(const QString& html, const QString& skinFolder, QSize size);

}  // namespace kelvora
