/*
 * Lists the skins of a server's theme folder and shows them in a window of icons, from which one
 * can be opened. ListServerSkins sorts, cuts and reads back the skins, and the gallery keeps that
 * result unchanged, so one index stands for the same skin in skins, readBacks and the list's rows.
 * Pictures come one at a time through signals: NextPicture starts a render for the skin at next_,
 * and TakePicture puts the result on that row, steps next_ on and calls NextPicture again.
 */
#include "generator/window/ServerGallery.h"

#include "files/PrivateFolder.h"
#include "generation/DocumentKind.h"
#include "generator/controls/Utf8.h"
#include "generator/preview/PreviewRunner.h"
#include "generator/words/LiveSkinWords.h"
#include "reading/ChangedLines.h"
#include "saving/Iso88592.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QTextDocument>
#include <QVBoxLayout>

#include <algorithm>

namespace kelvora {
namespace {

// In bytes, 1048576; a file of exactly this size still loads.
constexpr qint64 kLargestResource = 1 << 20;
constexpr int kPageWidth = 800;

// A page's resources come from its skin folder alone, as regular files of modest size: a
// link, a device or a pipe named by a skin never reaches the window.
class SkinFolderDocument : public QTextDocument {
public:
    // canonicalPath resolves links and is empty for a folder that does not exist; loadResource
    // then refuses every name.
    explicit SkinFolderDocument(const QString& folder) : folder_(QDir(folder).canonicalPath()) {}

    QVariant loadResource(int type, const QUrl& name) override
    {
        // An absolute name replaces the folder here and "../" climbs out of it, so the path is
        // only a candidate until the checks below.
        const QString path = QDir(folder_).absoluteFilePath(name.isLocalFile() ? name.toLocalFile() : name.path());
        const QFileInfo info(QDir::cleanPath(path));
        // isSymLink sees a link only in the last part of the path; the canonical path also
        // resolves linked folders on the way. The added slash matters: without it, a folder
        // /tmp/skin would also admit /tmp/skin2/a.png.
        if (folder_.isEmpty() || info.isSymLink() || !info.isFile() || info.size() > kLargestResource
            || !info.canonicalFilePath().startsWith(folder_ + QLatin1Char('/')))
            return {};
        QFile file(info.canonicalFilePath());
        if (!file.open(QIODevice::ReadOnly))
            return {};
        const QByteArray bytes = file.readAll();
        // A style sheet is handed on as decoded text, since PagePicture calls toString on it,
        // which would read raw bytes as UTF-8 and garble ISO 8859-2 letters.
        if (type == QTextDocument::StyleSheetResource)
            return Utf8(DecodeIso88592(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size()))));
        return bytes;
    }

private:
    QString folder_;
};

// Files whose path is no known document are skipped, and a document the skin lacks stays as the
// set made it, so callers ask Pictured first.
SkinDocumentSet DocumentsOf(const ListedSkin& skin)
{
    SkinDocumentSet documents;
    for (const SkinFile& file : skin.documents) {
        const std::optional<DocumentId> id = FindDocument(file.path);
        if (!id)
            continue;
        documents[*id].lines = DocumentLines(DocumentTextLines(file.bytes));
    }
    return documents;
}

bool Pictured(const ListedSkin& skin)
{
    return !skin.foreignLink && skin.documents.size() == kDocumentCount;
}

}  // namespace

ServerSkins ListServerSkins(const PublishTarget& themeFolder, const PublishOptions& options,
                            PublishQuestions& questions)
{
    ServerSkins listed {themeFolder, ProgramPublishing().List(themeFolder, DocumentFilePaths(), options, questions), {}, 0};
    // Counted before the cut, so the summary can tell the whole number: with 30 skins in the
    // folder, listed is 30 and skins keeps 24.
    listed.listed = listed.skins.size();
    // Sorting comes before the cut, so the skins kept are the first by name and not the first the
    // server happened to give.
    std::sort(listed.skins.begin(), listed.skins.end(),
              [](const ListedSkin& a, const ListedSkin& b) { return a.name < b.name; });
    if (listed.skins.size() > static_cast<std::size_t>(ServerGallery::kMostSkins))
        listed.skins.resize(ServerGallery::kMostSkins);
    const PrivateFolder scratch("kelvora-skin");
    // Filled in the order of skins, after sorting and cutting, because AddSkins pairs the two by
    // index.
    for (const ListedSkin& skin : listed.skins)
        listed.readBacks.push_back(ReadBackListed(skin, scratch.Path()));
    return listed;
}

QImage PagePicture(const QString& html, const QString& skinFolder, QSize size)
{
    SkinFolderDocument page(skinFolder);
    // The closing slash makes relative names resolve inside the folder; without it the folder's
    // own name would be dropped from the address.
    page.setBaseUrl(QUrl::fromLocalFile(QDir(skinFolder).absolutePath() + QLatin1Char('/')));
    const QVariant css = page.loadResource(QTextDocument::StyleSheetResource, QUrl(QStringLiteral("style.css")));
    // Must come before setHtml: a default style sheet does not affect content already set. A
    // missing style.css gives an empty sheet.
    page.setDefaultStyleSheet(css.toString());
    page.setHtml(html);
    page.setTextWidth(kPageWidth);
    // The page is drawn at full width and shrunk afterwards: 160 by 120 gives 800 * 120 / 160 =
    // 600, so an 800 by 600 page scaled to a fifth. Multiplying first keeps the integer division
    // from giving 0; the width must not be 0.
    const QSize whole(kPageWidth, kPageWidth * size.height() / size.width());
    QImage picture(whole, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    // What lies below the rectangle is cut off, so a long page shows only its top.
    page.drawContents(&painter, QRectF(QPointF(0, 0), QSizeF(whole)));
    painter.end();
    return picture.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

// Qt::Window gives the gallery a window of its own although it has a parent. BuildControls goes
// first, since AddSkins fills the list and sets the buttons it makes.
ServerGallery::ServerGallery(QWidget* parent, ServerSkins skins) : QWidget(parent, Qt::Window), shown_(std::move(skins))
{
    BuildControls();
    AddSkins();
}

void ServerGallery::BuildControls()
{
    setObjectName(QStringLiteral("serverGallery"));
    setWindowTitle(QStringLiteral("Skórki na serwerze"));
    resize(760, 560);
    auto* layout = new QVBoxLayout(this);
    summary_ = new QLabel(GallerySummary(shown_.themeFolder, shown_.skins.size(), shown_.listed), this);
    summary_->setObjectName(QStringLiteral("gallerySummary"));
    summary_->setWordWrap(true);
    layout->addWidget(summary_);
    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("serverSkinList"));
    list_->setAccessibleName(QStringLiteral("skórki na serwerze; podwójne kliknięcie otwiera skórkę"));
    list_->setViewMode(QListView::IconMode);
    list_->setIconSize(kPictureSize);
    list_->setGridSize(QSize(kPictureSize.width() + 40, kPictureSize.height() + 64));
    list_->setResizeMode(QListView::Adjust);
    list_->setMovement(QListView::Static);
    list_->setWordWrap(true);
    connect(list_, &QListWidget::itemDoubleClicked, this, &ServerGallery::OpenChosen);
    layout->addWidget(list_, 1);
    status_ = new QLabel(GalleryPicturesHint(), this);
    status_->setObjectName(QStringLiteral("galleryStatus"));
    layout->addWidget(status_);
    auto* row = new QHBoxLayout;
    showPictures_ = new QPushButton(QStringLiteral("&pokaż obrazki"), this);
    showPictures_->setObjectName(QStringLiteral("showPictures"));
    showPictures_->setAccessibleName(QStringLiteral("pokaż obrazki stron głównych skórek"));
    connect(showPictures_, &QPushButton::clicked, this, &ServerGallery::ShowPictures);
    open_ = new QPushButton(QStringLiteral("&otwórz"), this);
    open_->setObjectName(QStringLiteral("openServerSkin"));
    open_->setAccessibleName(QStringLiteral("otwórz wybraną skórkę z serwera"));
    connect(open_, &QPushButton::clicked, this, &ServerGallery::OpenChosen);
    auto* close = new QPushButton(QStringLiteral("&zamknij"), this);
    close->setObjectName(QStringLiteral("closeGallery"));
    close->setAccessibleName(QStringLiteral("zamknij skórki na serwerze"));
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    row->addWidget(showPictures_);
    row->addStretch(1);
    row->addWidget(open_);
    row->addWidget(close);
    layout->addLayout(row);
}

void ServerGallery::AddSkins()
{
    // A blank of full picture size holds the place, so the captions do not move when a picture
    // arrives.
    QPixmap blank(kPictureSize);
    blank.fill(palette().color(QPalette::Window));
    for (std::size_t i = 0; i < shown_.skins.size(); ++i) {
        const ListedSkin& skin = shown_.skins[i];
        const QString description = GalleryItemDescription(skin, shown_.readBacks[i]);
        // Given list_ as parent, the item is appended to it, which makes row i the skin i.
        auto* item = new QListWidgetItem(QIcon(blank), GalleryItemText(skin), list_);
        item->setToolTip(description);
        item->setData(Qt::AccessibleTextRole, Utf8(skin.name));
        item->setData(Qt::AccessibleDescriptionRole, description);
    }
    if (!shown_.skins.empty())
        list_->setCurrentRow(0);
    showPictures_->setEnabled(std::any_of(shown_.skins.begin(), shown_.skins.end(), Pictured));
    open_->setEnabled(!shown_.skins.empty());
}

void ServerGallery::ShowPictures()
{
    // runner_ is never reset, so the pictures are made once per gallery, however often this is
    // called.
    if (runner_)
        return;
    showPictures_->setEnabled(false);
    runner_ = new PreviewRunner(this);
    connect(runner_, &PreviewRunner::rendered, this, &ServerGallery::TakePicture);
    next_ = 0;
    NextPicture();
}

void ServerGallery::NextPicture()
{
    while (next_ < shown_.skins.size() && !Pictured(shown_.skins[next_]))
        ++next_;
    if (next_ >= shown_.skins.size()) {
        // The reason for a failure shows only when no page could be made, and it is the last one
        // given; otherwise the count of pictures shows.
        status_->setText(pictured_ == 0 && !notice_.isEmpty() ? notice_ : GalleryPicturesMade(pictured_));
        emit picturesMade();
        return;
    }
    // The position counts skipped skins too: if the first cannot be pictured, progress starts at
    // 2.
    status_->setText(GalleryPictureProgress(shown_.skins[next_].name, next_ + 1, shown_.skins.size()));
    runner_->Render(DocumentsOf(shown_.skins[next_]), PreviewLayout::Index);
}

void ServerGallery::TakePicture(const PreviewOutcome& outcome)
{
    if (next_ >= shown_.skins.size())
        return;
    if (!outcome.html.isEmpty()) {
        list_->item(static_cast<int>(next_))
            ->setIcon(QIcon(QPixmap::fromImage(PagePicture(outcome.html, outcome.skinFolder, kPictureSize))));
        ++pictured_;
    } else {
        notice_ = outcome.notice;
    }
    // Moves on after a failure as well, so one page that cannot be made does not hold up the rest.
    ++next_;
    NextPicture();
}

void ServerGallery::OpenChosen()
{
    const int row = list_->currentRow();
    if (row < 0 || static_cast<std::size_t>(row) >= shown_.skins.size())
        return;
    // The theme folder's address is copied and only the name replaced, so the skin keeps the rest
    // of the address it was listed with.
    PublishTarget skin = shown_.themeFolder;
    skin.name = shown_.skins[static_cast<std::size_t>(row)].name;
    emit openRequested(skin);
}

}  // namespace kelvora
