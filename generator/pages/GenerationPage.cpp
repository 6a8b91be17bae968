/*
 * Lays out the page from which a generation is started and keeps it in step with the session. The
 * constructor only stores references; Build makes the widgets, so their pointers are null before
 * it runs. Most buttons do no work themselves but emit a request signal, and whoever handles it
 * reports back through a Show...Result method. The session holds the state: the hand-edits box
 * writes to it, and stateChanged and logAppended lead back to the methods that read it again.
 */
#include "generator/pages/GenerationPage.h"

#include "generator/controls/ProgressList.h"
#include "generator/controls/Utf8.h"
#include "generator/pages/ResultLabel.h"
#include "generator/pages/SessionSignals.h"
#include "generator/pages/SettingFields.h"
#include "generator/pages/SettingsLayouts.h"
#include "generator/words/SessionMessages.h"
#include "presets/Presets.h"
#include "session/SkinSession.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QStandardItemModel>

namespace kelvora {
namespace {

// The parent owns the button, so no caller deletes it. Places are fixed pixels: no layout moves
// these buttons.
QPushButton* MakeButton(QWidget* parent, const QString& text, const QRect& geometry, const QString& name)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setGeometry(geometry);
    return button;
}

}  // namespace

// The session, its signals and the fields are held by reference and must outlive the page.
GenerationPage::GenerationPage(SkinSession& session, SessionSignals& sessionSignals, SettingFields& fields, QWidget* parent)
    : WindowPage(parent), session_(session), signals_(sessionSignals), fields_(fields)
{}

// Qt's Tab order starts out as the order in which widgets are made, so the order of these calls
// matters to keyboard users. The session's signals are connected last because ShowOptions and
// ShowNewLogEntry use keepHandEdits_ and progress_ without a null check.
void GenerationPage::Build()
{
    for (const FieldPlace& place : NameFieldPlaces())
        fields_.MakeField(this, place);
    AddCommands();
    // The list is made after the settings files' buttons of the right column, so creation order
    // alone would put it behind them; setTabOrder below moves it up behind the check box.
    AddProgressList();
    AddPresetChoice();
    AddDesignFromColour();
    AddDesignCode();
    // Tab goes down the left column, the list included, then down the right one.
    setTabOrder(keepHandEdits_, progress_);
    connect(&signals_, &SessionSignals::stateChanged, this, &GenerationPage::ShowOptions);
    connect(&signals_, &SessionSignals::logAppended, this, &GenerationPage::ShowNewLogEntry);
}

void GenerationPage::AddCommands()
{
    // Centred in the left column, which starts at 8 and is 473 wide like the progress list: 8 +
    // (473 - 161) / 2 = 164.
    QPushButton* start =
        MakeButton(this, QStringLiteral("&start"), QRect(8 + (473 - 161) / 2, 100, 161, 25), QStringLiteral("start"));
    connect(start, &QPushButton::clicked, this, &GenerationPage::startRequested);
    keepHandEdits_ = new QCheckBox(QStringLiteral("zachowaj ręczne zmiany"), this);
    keepHandEdits_->setObjectName(QStringLiteral("keepHandEdits"));
    // Set before toggled is connected, so that the starting state is not written back to the
    // session.
    keepHandEdits_->setChecked(session_.KeepsHandEdits() == KeepHandEdits::Yes);
    keepHandEdits_->adjustSize();
    // Needs the width adjustSize has just given. The button's centre is x = 244 and its last row y
    // = 124, so the box starts at y = 131, centred under it.
    keepHandEdits_->move(start->geometry().center().x() - keepHandEdits_->width() / 2, start->geometry().bottom() + 7);
    // ShowOptions also sets this box, and toggled then hands the session the value just read from
    // it. Setting an unchanged state sends no toggled, so the round ends there.
    connect(keepHandEdits_, &QCheckBox::toggled, this, [this](bool keep) {
        session_.SetKeepHandEdits(keep ? KeepHandEdits::Yes : KeepHandEdits::No);
    });

    // Right of the column, level with the two name fields, each with its result beside it.
    QPushButton* saveSettings =
        MakeButton(this, QStringLiteral("zapisz &ustawienia"), QRect(497, 21, 161, 25), QStringLiteral("saveSettings"));
    connect(saveSettings, &QPushButton::clicked, this, &GenerationPage::saveSettingsRequested);
    QPushButton* loadSettings =
        MakeButton(this, QStringLiteral("&wczytaj ustawienia"), QRect(497, 63, 161, 25), QStringLiteral("loadSettings"));
    connect(loadSettings, &QPushButton::clicked, this, &GenerationPage::loadSettingsRequested);
    saveSettingsResult_ = new ResultLabel(this, QStringLiteral("saveSettingsResult"), QRect(666, 21, 206, 25),
                                          QStringLiteral("Wynik zapisu ustawień"));
    loadSettingsResult_ = new ResultLabel(this, QStringLiteral("loadSettingsResult"), QRect(666, 63, 206, 25),
                                          QStringLiteral("Wynik wczytania ustawień"));
}

void GenerationPage::AddProgressList()
{
    progress_ = new ProgressList(this);
    progress_->setObjectName(QStringLiteral("progress"));
    progress_->setAccessibleName(QStringLiteral("Postęp: co zrobiły polecenia"));
    progress_->setGeometry(8, 312, 473, 156);
    // Entries logged before the page was built are replayed here; later ones come through
    // ShowNewLogEntry. One entry may give several rows.
    for (const LogEntry& entry : session_.Log()) {
        for (const ProgressRow& row : LogRows(entry))
            progress_->AppendRow(row);
    }
    progress_->scrollToBottom();
}

// Reads only the newest entry, so it has to run once for each entry appended, after the entry is
// in the log. Two entries under one signal would show just the second.
void GenerationPage::ShowNewLogEntry()
{
    for (const ProgressRow& row : LogRows(session_.Log().back()))
        progress_->AppendRow(row);
    progress_->scrollToBottom();
}

void GenerationPage::AddPresetChoice()
{
    auto* label = new QLabel(QStringLiteral("Zacznij od:"), this);
    // In the right column, under the settings files' buttons.
    label->setGeometry(497, 100, 161, 13);
    presets_ = new QComboBox(this);
    presets_->setObjectName(QStringLiteral("presets"));
    label->setBuddy(presets_);
    presets_->setAccessibleName(QStringLiteral("Zacznij od"));
    presets_->setGeometry(497, 115, 161, 22);
    // A design's row in the list is its position in Presets(). presetChosen sends that row and
    // ShowDesign selects by it, so nothing may be put before the designs or sorted among them.
    for (const Preset& preset : Presets())
        presets_->addItem(Utf8(preset.label));
    // Settings that are no design's are shown as such, and are not chosen from the list.
    presets_->addItem(QStringLiteral("własne"));
    // Disabling the row keeps a person from choosing it, while setCurrentIndex in ShowDesign can
    // still select it.
    if (auto* model = qobject_cast<QStandardItemModel*>(presets_->model()))
        model->item(presets_->count() - 1)->setEnabled(false);
    ShowDesign();
    // activated comes only from a person's choice, not from setCurrentIndex, so ShowDesign can be
    // called inside the handler without starting it again.
    connect(presets_, &QComboBox::activated, this, [this](int index) {
        emit presetChosen(index);
        // A choice not taken shows the design as it stands again.
        ShowDesign();
    });
}

void GenerationPage::AddDesignFromColour()
{
    // Under "Zacznij od:": another way to start, from one colour; its mode and level are
    // chosen beside the proposal, on "Podgląd".
    auto* label = new QLabel(QStringLiteral("albo projekt z koloru marki:"), this);
    label->setGeometry(497, 146, 161, 13);
    auto* pick = new QPushButton(QStringLiteral("wybierz kolor…"), this);
    pick->setObjectName(QStringLiteral("designFromColour"));
    pick->setToolTip(QStringLiteral("Cały projekt z jednego koloru, czytelny na wybranym poziomie; "
                                    "zobaczysz go w podglądzie, zanim go przyjmiesz"));
    pick->setGeometry(497, 161, 161, 24);
    label->setBuddy(pick);
    // The button's own text does not say what the colour is for, so the spoken name adds it.
    pick->setAccessibleName(QStringLiteral("Projekt z koloru marki: wybierz kolor"));
    pick->setAccessibleDescription(pick->toolTip());
    connect(pick, &QPushButton::clicked, this, &GenerationPage::designFromColourRequested);
}

void GenerationPage::AddDesignCode()
{
    // Under the design from a colour: the design as a short code to share, and one taken in.
    auto* label = new QLabel(QStringLiteral("albo kod wyglądu:"), this);
    label->setGeometry(497, 194, 161, 13);
    QPushButton* copy = MakeButton(this, QStringLiteral("kopiuj kod wyglądu"), QRect(497, 209, 161, 24),
                                   QStringLiteral("copyDesignCode"));
    copy->setToolTip(QStringLiteral("Kopiuje do schowka krótki kod wszystkich ustawień oprócz nazw skórki i "
                                    "strony; wklejony tutaj albo podany kelvora-skin --design-code odtwarza wygląd"));
    connect(copy, &QPushButton::clicked, this, &GenerationPage::copyDesignCodeRequested);
    QPushButton* paste = MakeButton(this, QStringLiteral("wklej kod wyglądu"), QRect(497, 239, 161, 24),
                                    QStringLiteral("pasteDesignCode"));
    paste->setToolTip(QStringLiteral("Bierze wszystkie ustawienia oprócz nazw z kodu wyglądu, który jest w schowku"));
    connect(paste, &QPushButton::clicked, this, &GenerationPage::pasteDesignCodeRequested);
    // One label serves both buttons and spans them: from the top of the first, 209, to the bottom
    // of the second, 239 + 24 = 263, which is 54 high.
    designCodeResult_ = new ResultLabel(this, QStringLiteral("designCodeResult"), QRect(666, 209, 206, 54),
                                        QStringLiteral("Wynik kopiowania i wklejania kodu wyglądu"));
}

void GenerationPage::ShowOptions()
{
    ShowDesign();
    keepHandEdits_->setChecked(session_.KeepsHandEdits() == KeepHandEdits::Yes);
}

// Selects the row by the session alone and changes nothing in it. It may be called before Build,
// when there is no list yet.
void GenerationPage::ShowDesign()
{
    if (!presets_)
        return;
    // The row for settings that match no design is the last one: with five designs in rows 0 to 4
    // it is row 5.
    const int own = presets_->count() - 1;
    presets_->setCurrentIndex(session_.SettingsAreChosenDesign() ? static_cast<int>(session_.ChosenDesign()) : own);
}

// A result told before the page is built is dropped, not kept for later; the same goes for the two
// methods below.
void GenerationPage::ShowSaveSettingsResult(const QString& result)
{
    if (saveSettingsResult_)
        saveSettingsResult_->ShowResult(result);
}

// Copying and pasting share this label, so it shows whichever was told last.
void GenerationPage::ShowDesignCodeResult(const QString& result)
{
    if (designCodeResult_)
        designCodeResult_->ShowResult(result);
}

void GenerationPage::ShowLoadSettingsResult(const QString& result)
{
    if (loadSettingsResult_)
        loadSettingsResult_->ShowResult(result);
}

}  // namespace kelvora
