#pragma once

#include "generation/SkinDocument.h"
#include "settings/SettingTable.h"
#include "settings/SkinSettings.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <variant>

namespace kelvora {

// Where the settings of a session came from.
enum class SessionOrigin { Defaults, Preset, SettingsFile, SkinFolder };

// The person's actions, as the history names its steps.
enum class SessionAction {
    SetSetting,
    SetSettings,
    ChoosePreset,
    LoadSettingsFile,
    OpenSkin,
    Run,
    EditDocument,
    DesignFromColour,  // every colour from a design made from one colour
    RepairContrast,  // the colours a contrast repair changed
    DesignCode,  // every setting but the names from a design code
};

// Whether a step joins the typing step before it.
enum class StepKind {
    Own,  // a step of its own: a colour picked, a box ticked
    Typing,  // one more key typed into a field or a document
};

// What a typing step typed into: a setting's field or a document's editor.
using StepKey = std::variant<SettingId, DocumentId>;

// Documents are shared between the states of the history; a step copies only what it changes.
using SharedDocument = std::shared_ptr<const SkinDocument>;
using SharedDocuments = std::array<SharedDocument, 5>;

// The settings a run or an opened skin made the documents from, and those settings' templates
// filled: the base against which the person's hand edits show, filled when first needed.
class MadeFrom {
public:
    explicit MadeFrom(SkinSettings settings, std::optional<SharedDocuments> filled = std::nullopt);

    const SkinSettings& Settings() const { return settings_; }
    // The filled templates; made on the first call, sharing those of documents that are the same.
    const SharedDocuments& Filled(const SharedDocuments& documents) const;
    // Only once made.
    const SharedDocuments& Filled() const { return *filled_; }
    bool IsFilled() const { return filled_.has_value(); }

private:
    SkinSettings settings_;
    mutable std::optional<SharedDocuments> filled_;
};

// One state of the work, as the history keeps it.
struct SessionState {
    SkinSettings settings;
    SharedDocuments documents;
    std::shared_ptr<const MadeFrom> madeFrom;  // none before the first run or opened skin
    SessionOrigin origin = SessionOrigin::Defaults;
    std::string originName;
    std::size_t design = 0;  // the design chosen last, the defaults at start
};

// The five empty documents of a session that has made none.
SharedDocuments EmptyDocuments();
SharedDocuments Share(SkinDocumentSet documents);

// The states the person went through, to undo and redo: the current one, those before it and
// those undone after it. It holds at most kMaxSteps steps and about kMaxBytes of documents
// and settings, dropping the oldest first; the newest step is always kept.
class SessionHistory {
public:
    static constexpr std::size_t kMaxSteps = 1000;
    static constexpr std::size_t kMaxBytes = 64 * 1024 * 1024;

    explicit SessionHistory(SessionState start);

    const SessionState& Current() const { return states_[current_].state; }
    bool CanUndo() const { return current_ > 0; }
    bool CanRedo() const { return current_ + 1 < states_.size(); }
    std::optional<SessionAction> UndoAction() const;
    std::optional<SessionAction> RedoAction() const;
    // Steps that can be undone.
    std::size_t UndoSteps() const { return current_; }

    // Adds state as a new step after the current one, dropping the undone steps; a typing step
    // into the same place as the open one replaces that step's state instead, and takes the
    // step away when it brings back the state before it.
    void Push(SessionState state, SessionAction action, std::optional<StepKey> typing);
    void CloseStep() { openTyping_.reset(); }
    const SessionState& Undo();
    const SessionState& Redo();

    // The memory the history's states hold, each shared document counted once.
    std::size_t Bytes() const;

private:
    struct Step {
        Step(SessionState state, SessionAction action);

        SessionState state;
        SessionAction action;  // the action that led to this state; unused for the first
        std::size_t bytes;  // of the step and its settings, the documents aside
    };
    void Trim();

    struct DocumentSize {
        std::weak_ptr<const SkinDocument> document;
        std::size_t bytes = 0;
    };

    std::deque<Step> states_;
    std::size_t current_ = 0;
    std::optional<StepKey> openTyping_;
    mutable std::unordered_map<const void*, DocumentSize> documentSizes_;
};

}  // namespace kelvora
