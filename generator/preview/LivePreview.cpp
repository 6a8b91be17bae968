/*
 * Runs the preview page: layout buttons and the colour vision choice on top, the rendered skin or
 * a notice in a stack under them, PHP's messages below, and the colour check with a proposal's bar
 * at the right. Render keeps the documents and hands them to runner_, whose rendered signal brings
 * an outcome to Show. Show keeps it in shown_, so another way of seeing colour, or a browser made
 * later, can show it without a new run. The browser is made in showEvent, when the page is first
 * looked at. previewShown follows once the browser has loaded the page or a notice takes its
 * place.
 */
#include "generator/preview/LivePreview.h"

#include "generation/DocumentKind.h"
#include "generation/GenerationRun.h"
#include "generator/words/CheckWords.h"
#include "settings/SkinSettings.h"
#include "generator/controls/Utf8.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QStackedWidget>

#include <algorithm>

namespace kelvora {
namespace {

// The view at the start size. SetGrowth's other figures fit round it: the view ends at y 362 and
// the messages' label starts at 366, it ends at x 618 and the check column starts at 626.
constexpr QRect kViewGeometry {8, 32, 610, 330};

// A missing colour leaves its square transparent and the other keeps its place, so the text colour
// stays at the left. The outline adds a pixel to the 15, so the squares cover 0 to 15 and 18 to
// 33, which fills the width of 34.
QIcon Swatches(const std::optional<QColor>& text, const std::optional<QColor>& background)
{
    QPixmap pixmap(34, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(Qt::gray);
    const auto swatch = [&](int x, const std::optional<QColor>& colour) {
        if (!colour)
            return;
        painter.setBrush(*colour);
        painter.drawRect(x, 0, 15, 15);
    };
    swatch(0, text);
    swatch(18, background);
    return QIcon(pixmap);
}

// The old colour, an arrow and the new one.
QIcon ChangeSwatches(const std::optional<QColor>& before, const std::optional<QColor>& after)
{
    // The outlined squares are 16 wide and start at 0 and 34, with the arrow from 19 to 30 between
    // them. The size of 50 by 16 is the icon size that BuildLists gives the check list.
    QPixmap pixmap(50, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(Qt::gray);
    if (before) {
        painter.setBrush(*before);
        painter.drawRect(0, 0, 15, 15);
    }
    if (after) {
        painter.setBrush(*after);
        painter.drawRect(34, 0, 15, 15);
    }
    painter.setPen(Qt::darkGray);
    painter.drawLine(19, 8, 30, 8);
    painter.drawLine(26, 4, 30, 8);
    painter.drawLine(26, 12, 30, 8);
    return QIcon(pixmap);
}

QString VisionCaption(ColourVision vision)
{
    switch (vision) {
    case ColourVision::Normal:
        return QStringLiteral("pełne");
    case ColourVision::Protanopia:
        return QStringLiteral("protanopia (bez czerwieni)");
    case ColourVision::Deuteranopia:
        return QStringLiteral("deuteranopia (bez zieleni)");
    case ColourVision::Tritanopia:
        return QStringLiteral("tritanopia (bez błękitu)");
    case ColourVision::Achromatopsia:
        return QStringLiteral("achromatopsja (bez barw)");
    }
    return {};
}

// The column's bottom is where the message list ends at the start size, 381 + 88 = 469, so both
// lists end level. The heights of the proposal's parts are taken out of the check list, not added
// under it.
constexpr int kListTop = 60;
constexpr int kListBottom = 469;
constexpr int kProposalBarHeight = 78;
constexpr int kProposalChoiceHeight = 26;

}  // namespace

// The Build methods make the controls that setTabOrder and SetGrowth use through their pointers,
// so they must run first.
LivePreview::LivePreview(BrowserMaker makeBrowser, QWidget* parent)
    : QWidget(parent), makeBrowser_(std::move(makeBrowser))
{
    setObjectName(QStringLiteral("previewPage"));
    BuildLayoutButtons();
    stack_ = new QStackedWidget(this);
    stack_->setObjectName(QStringLiteral("previewStack"));
    stack_->setFrameShape(QFrame::StyledPanel);
    notice_ = new QLabel(stack_);
    notice_->setObjectName(QStringLiteral("previewNotice"));
    notice_->setWordWrap(true);
    notice_->setAlignment(Qt::AlignCenter);
    notice_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    notice_->setMargin(24);
    notice_->setAccessibleName(QStringLiteral("Podgląd skórki"));
    stack_->addWidget(notice_);
    BuildLists();
    BuildVisionChoice();
    BuildProposalBar();
    // Tab reads the top row, layouts and colour vision, before the lists under it.
    setTabOrder(layoutButtons_.back(), visionChoice_);
    SetGrowth({});
    connect(&runner_, &PreviewRunner::rendered, this, &LivePreview::Show);
}

// Negative growth counts as none, so nothing gets smaller than at the start. Growth of 100 by 50
// makes the view 710 by 380, puts the messages at y 431 and moves the check column to x 726.
void LivePreview::SetGrowth(QSize growth)
{
    const int dx = std::max(0, growth.width());
    const int dy = std::max(0, growth.height());
    // The view takes all the room the window gains; PHP's messages stay under it, the check
    // at its right.
    stack_->setGeometry(kViewGeometry.adjusted(0, 0, dx, dy));
    messagesLabel_->setGeometry(8, 366 + dy, 610 + dx, 13);
    messages_->setGeometry(8, 381 + dy, 610 + dx, 88);
    checkLabel_->setGeometry(626 + dx, 10, 252, 13);
    // LayOutCheckColumn reads growth_, so it has to be stored before the call.
    growth_ = QSize(dx, dy);
    LayOutCheckColumn();
}

// Has to run again when a proposal starts or ends. At the start size the list is 409 high; a
// proposal without the choice cuts it to 331 and puts the bar at y 395, 74 high, with a gap of 4
// between them. With the choice the list is 305 high and the bar stands at y 369, 100 high.
void LivePreview::LayOutCheckColumn()
{
    const int x = 626 + growth_.width();
    const int bottom = kListBottom + growth_.height();
    repair_->setGeometry(x, 30, 252, 24);
    // isHidden tells whether the choice itself was hidden, so the height is right even while the
    // page is not on screen.
    const int fullHeight =
        kProposalBarHeight + (proposalChoice_ && !proposalChoice_->isHidden() ? kProposalChoiceHeight : 0);
    const int barHeight = InProposal() ? fullHeight : 0;
    check_->setGeometry(x, kListTop, 252, bottom - kListTop - barHeight);
    proposalBar_->setGeometry(x, bottom - fullHeight + 4, 252, fullHeight - 4);
}

// The members are destroyed before QWidget deletes its children, so browser_ goes while stack_
// still exists.
LivePreview::~LivePreview() = default;

QRect LivePreview::ViewRect() const
{
    return stack_->geometry();
}

// The index serves as the place in PageLayouts(), the place in layoutButtons_ and the
// PreviewLayout value, so the enumerators must keep the order of PageLayouts(), which may hold no
// more layouts than the array has room for.
void LivePreview::BuildLayoutButtons()
{
    // A button group is exclusive by default: checking one button releases the others.
    auto* group = new QButtonGroup(this);
    for (std::size_t i = 0; i < PageLayouts().size(); ++i) {
        const QString name = Utf8(KindOf(PageLayouts()[i]).fileName);
        auto* button = new QPushButton(name, this);
        button->setObjectName(QStringLiteral("previewLayout_") + name);
        button->setCheckable(true);
        button->setFlat(true);
        button->setGeometry(8 + static_cast<int>(i) * 98, 6, 94, 22);
        group->addButton(button);
        layoutButtons_[i] = button;
        // clicked does not follow from setChecked, so ChooseLayout can check a button without
        // being called again.
        connect(button, &QPushButton::clicked, this, [this, i] { ChooseLayout(static_cast<PreviewLayout>(i)); });
    }
    layoutButtons_[0]->setChecked(true);
}

void LivePreview::BuildLists()
{
    messagesLabel_ = new QLabel(QStringLiteral("Komunikaty PHP:"), this);
    messages_ = new QListWidget(this);
    messages_->setObjectName(QStringLiteral("phpMessages"));
    messages_->setAccessibleName(QStringLiteral("Komunikaty PHP"));
    messagesLabel_->setBuddy(messages_);
    messages_->setWordWrap(true);
    connect(messages_, &QListWidget::itemClicked, this, &LivePreview::MessageClicked);

    checkLabel_ = new QLabel(QStringLiteral("Czytelność i wartości kolorów:"), this);
    repair_ = new QPushButton(QStringLiteral("Popraw kontrast"), this);
    repair_->setObjectName(QStringLiteral("repairContrast"));
    repair_->setToolTip(QStringLiteral("Pokaż, które kolory trzeba zmienić, by każdy tekst był czytelny, "
                                       "zmieniając jak najmniej"));
    // Stays disabled until SetRepairAvailable reports something to mend.
    repair_->setEnabled(false);
    connect(repair_, &QPushButton::clicked, this, &LivePreview::repairRequested);
    check_ = new QListWidget(this);
    check_->setObjectName(QStringLiteral("colourCheck"));
    check_->setAccessibleName(QStringLiteral("Czytelność i wartości kolorów"));
    checkLabel_->setBuddy(check_);
    check_->setWordWrap(true);
    check_->setIconSize(QSize(50, 16));
    check_->setTextElideMode(Qt::ElideNone);
    check_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    connect(check_, &QListWidget::itemClicked, this, &LivePreview::CheckClicked);
}

void LivePreview::BuildVisionChoice()
{
    auto* label = new QLabel(QStringLiteral("Widzenie barw:"), this);
    label->setGeometry(318, 10, 90, 13);
    visionChoice_ = new QComboBox(this);
    visionChoice_->setObjectName(QStringLiteral("colourVision"));
    visionChoice_->setAccessibleName(QStringLiteral("Widzenie barw"));
    label->setBuddy(visionChoice_);
    visionChoice_->setToolTip(QStringLiteral("Strona tak, jak widzą ją osoby z zaburzeniami widzenia barw"));
    visionChoice_->setGeometry(408, 6, 210, 22);
    for (ColourVision vision : kColourVisions)
        visionChoice_->addItem(VisionCaption(vision));
    // activated reports the user's choice, not setCurrentIndex, so ChooseVision can set the box
    // without being called back.
    connect(visionChoice_, &QComboBox::activated, this,
            [this](int index) { ChooseVision(kColourVisions[static_cast<std::size_t>(index)]); });
}

void LivePreview::BuildProposalBar()
{
    proposalBar_ = new QWidget(this);
    proposalBar_->setObjectName(QStringLiteral("proposalBar"));
    auto* layout = new QVBoxLayout(proposalBar_);
    layout->setContentsMargins(0, 0, 0, 0);
    proposalCaption_ = new QLabel(proposalBar_);
    proposalCaption_->setObjectName(QStringLiteral("proposalCaption"));
    proposalCaption_->setWordWrap(true);
    layout->addWidget(proposalCaption_);
    auto* buttons = new QHBoxLayout;
    auto* take = new QPushButton(QStringLiteral("Przyjmij"), proposalBar_);
    take->setObjectName(QStringLiteral("takeProposal"));
    take->setToolTip(QStringLiteral("Zmień ustawienia jednym krokiem, który cofniesz (Ctrl+Z)"));
    auto* drop = new QPushButton(QStringLiteral("Odrzuć"), proposalBar_);
    drop->setObjectName(QStringLiteral("dropProposal"));
    buttons->addWidget(take);
    buttons->addWidget(drop);
    layout->addLayout(buttons);
    connect(take, &QPushButton::clicked, this, &LivePreview::proposalTaken);
    connect(drop, &QPushButton::clicked, this, &LivePreview::proposalDropped);
    // Being hidden means that there is no proposal: InProposal reads this state, and no separate
    // flag is kept.
    proposalBar_->hide();
}

// The bar becomes the parent of the widget and so its owner. Place 1 in the layout is under the
// caption and above the two buttons; the widget stays hidden until ShowProposal asks for it.
void LivePreview::SetProposalChoice(QWidget* choice)
{
    proposalChoice_ = choice;
    choice->setParent(proposalBar_);
    static_cast<QVBoxLayout*>(proposalBar_->layout())->insertWidget(1, choice);
    choice->hide();
}

// The bar must be shown before LayOutCheckColumn runs, since that asks InProposal whether to take
// room from the list. The rows of the proposal come separately, through ShowCheck.
void LivePreview::ShowProposal(const QString& caption, bool withChoice)
{
    proposalCaption_->setText(caption);
    if (proposalChoice_)
        proposalChoice_->setVisible(withChoice);
    proposalBar_->show();
    repair_->setEnabled(false);
    checkLabel_->setText(QStringLiteral("Propozycja (jeszcze nie przyjęta):"));
    LayOutCheckColumn();
}

// The rows and the repair button stay as the proposal left them. The caller fills the list with
// ShowCheck and calls SetRepairAvailable after this, because during a proposal that call keeps the
// button disabled.
void LivePreview::EndProposal()
{
    proposalBar_->hide();
    checkLabel_->setText(QStringLiteral("Czytelność i wartości kolorów:"));
    LayOutCheckColumn();
}

// isVisible would not do here: it is false whenever the page is off screen, and a proposal would
// then seem to have ended.
bool LivePreview::InProposal() const
{
    return !proposalBar_->isHidden();
}

void LivePreview::SetRepairAvailable(bool available)
{
    repair_->setEnabled(available && !InProposal());
}

// The box is set even when nothing changes, so calls from code keep it in step. The enumerator's
// value is used as the row, so kColourVisions must list the ways of seeing in the order of the
// enum.
void LivePreview::ChooseVision(ColourVision vision)
{
    visionChoice_->setCurrentIndex(static_cast<int>(vision));
    if (vision == vision_)
        return;
    vision_ = vision;
    // The same page seen otherwise: no new run of PHP.
    if (shown_)
        Show(*shown_);
}

bool LivePreview::Enabled() const
{
    return static_cast<bool>(makeBrowser_);
}

PreviewLayout LivePreview::Layout() const
{
    return layout_;
}

// Before the first Render there is nothing to run: the layout is just kept, and that Render uses
// it.
void LivePreview::ChooseLayout(PreviewLayout layout)
{
    layoutButtons_[static_cast<std::size_t>(layout)]->setChecked(true);
    if (layout == layout_)
        return;
    layout_ = layout;
    if (haveDocuments_)
        Render(documents_);
}

// Without a browser maker the documents are not even kept, so haveDocuments_ stays false.
// ChooseLayout passes documents_ itself, so the assignment can be from the same object.
void LivePreview::Render(const SkinDocumentSet& documents)
{
    if (!Enabled())
        return;
    documents_ = documents;
    haveDocuments_ = true;
    runner_.Render(documents_, layout_);
}

void LivePreview::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The browser engine starts only when a preview is first looked at.
    if (Enabled() && !browser_ && !noBrowser_) {
        MakeBrowser();
        if (shown_)
            Show(*shown_);
    }
    // Comes after the browser is made, so a Render started by firstShown finds it in place. The
    // signal goes out at most once, and not at all when documents came before the page was first
    // shown.
    if (!everShown_) {
        everShown_ = true;
        if (!haveDocuments_)
            emit firstShown();
    }
}

// Tried once: with no folder, or a maker that returns null, noBrowser_ stops showEvent from trying
// again and makes Show put up a notice instead of the page.
void LivePreview::MakeBrowser()
{
    // Without its folder the browser would have nothing to keep the pages to.
    const QString folder = runner_.Folder();
    if (!folder.isEmpty())
        browser_ = makeBrowser_(stack_, folder);
    if (!browser_) {
        noBrowser_ = true;
        return;
    }
    stack_->addWidget(browser_->Widget());
    // The view comes under the top row, before PHP's messages.
    setTabOrder(visionChoice_, browser_->Widget());
    // A load counts only while Show waits for one, so other loads send no previewShown. The flag
    // is cleared before the signal, because a receiver may ask for the next page at once.
    connect(browser_.get(), &PreviewBrowser::loaded, this, [this] {
        if (waitingForBrowser_) {
            waitingForBrowser_ = false;
            emit previewShown();
        }
    });
}

void LivePreview::ShowNotice(const QString& notice)
{
    notice_->setText(notice);
    // The view is named for a screen reader, which says what the notice tells after its name.
    notice_->setAccessibleDescription(notice);
    stack_->setCurrentWidget(notice_);
}

void LivePreview::Show(const PreviewOutcome& outcome)
{
    // ChooseVision and showEvent pass *shown_, so outcome can be the very object assigned to here.
    shown_ = outcome;
    ShowMessages(outcome);
    if (!outcome.notice.isEmpty()) {
        ShowNotice(outcome.notice);
        emit previewShown();
        return;
    }
    if (noBrowser_) {
        ShowNotice(
            QStringLiteral("Podglądu nie można pokazać: brak przeglądarki programu (wtyczki kelvora-webview)."));
        emit previewShown();
        return;
    }
    // The page has not been on screen yet. The outcome waits in shown_, and showEvent calls Show
    // again once it has made the browser.
    if (!browser_)
        return;
    stack_->setCurrentWidget(browser_->Widget());
    // Set before ShowPage, so that a load ending within that call is not missed.
    waitingForBrowser_ = true;
    const std::string html = WithColourVision(outcome.html.toStdString(), vision_);
    browser_->ShowPage(QString::fromStdString(html), outcome.skinFolder);
}

bool LivePreview::ComesWithEverySkin(const PreviewMessage& message) const
{
    // A line as the templates filled with the defaults have it: neither edited by hand nor
    // holding a value the person set, so every skin's preview gives the same message there.
    static const SkinDocumentSet defaults = [] {
        SkinDocumentSet made;
        ProgressLog log;
        RunGeneration(SkinSettings(), made, log);
        return made;
    }();
    // A message that names no document or line cannot be compared, so it counts as the person's
    // own and stays in sight.
    if (!message.document || message.line < 1 || !haveDocuments_)
        return false;
    const DocumentLines& shown = documents_[*message.document].lines;
    const DocumentLines& every = defaults[*message.document].lines;
    const auto index = static_cast<std::size_t>(message.line - 1);
    return index < shown.size() && index < every.size() && shown[index] == every[index];
}

void LivePreview::ShowMessages(const PreviewOutcome& outcome)
{
    messages_->clear();
    // clear deletes the items, so the old pointer would dangle, and MessageClicked compares
    // clicked rows with it.
    everySkinRow_ = nullptr;
    std::vector<const PreviewMessage*> everySkin;
    // The messages of the person's lines and values first; those every skin gives, after them
    // under one row that opens them.
    const auto addRow = [this](const PreviewMessage& message) {
        auto* row = new QListWidgetItem(message.text, messages_);
        // The document and line are what a click sends on; a row without them does nothing when
        // clicked.
        if (message.document) {
            row->setData(Qt::UserRole, static_cast<int>(*message.document));
            row->setData(Qt::UserRole + 1, message.line);
        }
        return row;
    };
    for (const PreviewMessage& message : outcome.messages) {
        if (ComesWithEverySkin(message))
            everySkin.push_back(&message);
        else
            addRow(message);
    }
    if (everySkin.empty())
        return;
    // This row must come after the person's messages and before the shared ones, since
    // ShowEverySkinRows takes whatever stands below it as its group.
    everySkinRow_ = new QListWidgetItem(messages_);
    everySkinRow_->setForeground(palette().color(QPalette::Disabled, QPalette::Text));
    everySkinRow_->setToolTip(QStringLiteral("Te komunikaty dają linie samego szablonu, których nie zmieniłeś; "
                                             "kliknij, by je pokazać lub ukryć"));
    for (const PreviewMessage* message : everySkin) {
        QListWidgetItem* row = addRow(*message);
        row->setForeground(palette().color(QPalette::Disabled, QPalette::Text));
        row->setToolTip(QStringLiteral("Komunikat samego szablonu, nie twoich zmian"));
    }
    ShowEverySkinRows(false);
}

// Needs everySkinRow_ to be set. With two messages of the person's, this row is at 2, so the group
// starts at 3; with six rows in the list the group counts 6 - 3 = 3. The state is kept in the
// row's own data, where MessageClicked reads it to turn it round.
void LivePreview::ShowEverySkinRows(bool shown)
{
    const int first = messages_->row(everySkinRow_) + 1;
    for (int row = first; row < messages_->count(); ++row)
        messages_->item(row)->setHidden(!shown);
    const int count = messages_->count() - first;
    everySkinRow_->setText(QStringLiteral("%1 %2 z linii samego szablonu, takie same w każdej skórce")
                               .arg(shown ? QStringLiteral("▾") : QStringLiteral("▸"),
                                    Counted(static_cast<std::size_t>(count), QStringLiteral("komunikat"),
                                            QStringLiteral("komunikaty"), QStringLiteral("komunikatów"))));
    everySkinRow_->setData(Qt::UserRole + 2, shown);
}

void LivePreview::MessageClicked(QListWidgetItem* item)
{
    if (item == everySkinRow_) {
        ShowEverySkinRows(!item->data(Qt::UserRole + 2).toBool());
        return;
    }
    const QVariant document = item->data(Qt::UserRole);
    if (document.isValid())
        emit messageChosen(static_cast<DocumentId>(document.toInt()), item->data(Qt::UserRole + 1).toInt());
}

void LivePreview::ShowCheck(const std::vector<CheckRow>& rows)
{
    check_->clear();
    if (rows.empty()) {
        auto* item = new QListWidgetItem(QStringLiteral("Każdy tekst jest czytelny na swoim tle, a każda wartość "
                                                        "jest kolorem."),
                                         check_);
        // Without flags the sentence cannot be selected, and it carries no setting for
        // CheckClicked to send.
        item->setFlags(Qt::NoItemFlags);
        return;
    }
    for (const CheckRow& row : rows) {
        auto* item = new QListWidgetItem(row.change ? ChangeSwatches(row.text, row.background)
                                                    : Swatches(row.text, row.background),
                                         row.description, check_);
        item->setData(Qt::UserRole, static_cast<int>(row.setting));
    }
}

void LivePreview::CheckClicked(QListWidgetItem* item)
{
    if (!item->data(Qt::UserRole).isValid())
        return;
    emit settingChosen(static_cast<SettingId>(item->data(Qt::UserRole).toInt()));
}

}  // namespace kelvora
