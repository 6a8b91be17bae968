/*
 * Keeps the undo and redo states of a session, with an index to the current one, and bounds them
 * by number and by memory. States share their documents through pointers, so a step costs only
 * what it changed, and Bytes counts each shared object once. Push adds a state, or folds continued
 * typing into the last one, and then trims the oldest; Undo and Redo only move the index and end
 * the typing. MadeFrom generates its documents when they are first asked for.
 */
#include "session/SessionHistory.h"

#include "generation/GenerationRun.h"

#include <unordered_set>

namespace kelvora {
namespace {

// What a string holds beyond its own object: nothing while it is short enough to sit inside.
std::size_t HeapBytes(const std::string& text)
{
    static const std::size_t inside = std::string().capacity();
    // The extra byte is the terminating null: a capacity of 30 on the heap counts as 31.
    return text.capacity() > inside ? text.capacity() + 1 : 0;
}

std::size_t BytesOf(const SkinDocument& document)
{
    return sizeof(SkinDocument) + HeapBytes(document.name) + document.lines.HeapBytes();
}

// What settings hold beyond their own object: the texts too long to sit inside their strings.
std::size_t HeapBytesOf(const SkinSettings& settings)
{
    std::size_t bytes = 0;
    for (const SettingInfo& info : SettingTable()) {
        if (info.type == SettingType::Colour || info.type == SettingType::Text)
            bytes += HeapBytes(settings.Text(info.id));
    }
    return bytes;
}

// Whether two states hold the same settings and documents.
bool SameWork(const SessionState& one, const SessionState& other)
{
    if (one.settings != other.settings)
        return false;
    for (std::size_t i = 0; i < one.documents.size(); ++i) {
        // Equal pointers settle it without comparing text, which is the quick case for states that
        // share documents.
        if (one.documents[i] != other.documents[i] && *one.documents[i] != *other.documents[i])
            return false;
    }
    return true;
}

}  // namespace

MadeFrom::MadeFrom(SkinSettings settings, std::optional<SharedDocuments> filled)
    : settings_(std::move(settings)), filled_(std::move(filled))
{}

const SharedDocuments& MadeFrom::Filled(const SharedDocuments& documents) const
{
    // Generation runs once; later calls return the kept result, whatever documents they pass.
    if (!filled_) {
        SkinDocumentSet made;
        ProgressLog log;
        RunGeneration(settings_, made, log);
        SharedDocuments filled;
        for (std::size_t i = 0; i < filled.size(); ++i) {
            // An unchanged document reuses the caller's object, so the history holds and counts it
            // only once.
            filled[i] = *documents[i] == made.documents[i]
                ? documents[i]
                : std::make_shared<const SkinDocument>(std::move(made.documents[i]));
        }
        filled_ = std::move(filled);
    }
    return *filled_;
}

SharedDocuments EmptyDocuments()
{
    // Built on the first call; each caller gets pointers to the same documents.
    static const SharedDocuments empty = Share(SkinDocumentSet());
    return empty;
}

SharedDocuments Share(SkinDocumentSet documents)
{
    SharedDocuments shared;
    for (std::size_t i = 0; i < shared.size(); ++i)
        shared[i] = std::make_shared<const SkinDocument>(std::move(documents.documents[i]));
    return shared;
}

SessionHistory::Step::Step(SessionState state_, SessionAction action_)
    : state(std::move(state_)),
      action(action_),
      bytes(sizeof(Step) + HeapBytesOf(state.settings) + HeapBytes(state.originName))
{}

SessionHistory::SessionHistory(SessionState start)
{
    states_.push_back({std::move(start), SessionAction::SetSettings});
}

std::optional<SessionAction> SessionHistory::UndoAction() const
{
    if (!CanUndo())
        return std::nullopt;
    // Each step stores the action that led to it, so undo names the current step's action and redo
    // the next one's.
    return states_[current_].action;
}

std::optional<SessionAction> SessionHistory::RedoAction() const
{
    if (!CanRedo())
        return std::nullopt;
    return states_[current_ + 1].action;
}

void SessionHistory::Push(SessionState state, SessionAction action, std::optional<StepKey> typing)
{
    // Typing joins the last step only if it has the same key and action, no undo, redo or other
    // push came between, and there is an earlier state to compare with.
    const bool joins = typing && openTyping_ == typing && CanUndo() && !CanRedo() && states_[current_].action == action;
    if (joins && SameWork(state, states_[current_ - 1].state)) {
        // Typing that ends where it began is no step, as a command made obsolete.
        states_.pop_back();
        --current_;
        openTyping_.reset();
    } else if (joins) {
        // Replaces the step in place, so one undo takes back the whole run of typing.
        states_[current_] = Step(std::move(state), action);
    } else {
        // A new change discards what could be redone: with five states and current_ at 2, states 3
        // and 4 go and the new one becomes 3.
        states_.erase(states_.begin() + static_cast<std::ptrdiff_t>(current_) + 1, states_.end());
        states_.push_back({std::move(state), action});
        ++current_;
        // A push without a key stores none, which closes any open typing.
        openTyping_ = typing;
    }
    Trim();
}

const SessionState& SessionHistory::Undo()
{
    // Typing after an undo starts a new step, even with the same key.
    openTyping_.reset();
    if (CanUndo())
        --current_;
    return Current();
}

const SessionState& SessionHistory::Redo()
{
    openTyping_.reset();
    if (CanRedo())
        ++current_;
    return Current();
}

void SessionHistory::Trim()
{
    // Each removal from the front shifts the indexes, so current_ drops along with it. The state
    // at kMaxSteps steps back becomes the oldest.
    while (current_ > kMaxSteps) {
        states_.pop_front();
        --current_;
    }
    // Stops at current_ 1, so the latest change can still be undone even when it alone exceeds
    // kMaxBytes. Bytes is taken anew each round, since dropping a state frees only the documents
    // no other state shares.
    while (current_ > 1 && Bytes() > kMaxBytes) {
        states_.pop_front();
        --current_;
    }
}

std::size_t SessionHistory::Bytes() const
{
    std::unordered_set<const void*> counted;
    std::size_t bytes = 0;
    const auto countDocuments = [&](const SharedDocuments& documents) {
        for (const SharedDocument& document : documents) {
            if (!counted.insert(document.get()).second)
                continue;
            // A document is measured once: an address seen before holds the same document
            // while the one measured there lives.
            DocumentSize& size = documentSizes_[document.get()];
            // An expired entry means that the measured document is gone and a new one may have its
            // address, so the size is taken again.
            if (size.document.expired() || size.document.lock() != document)
                size = {document, BytesOf(*document)};
            bytes += size.bytes;
        }
    };
    for (const Step& step : states_) {
        const SessionState& state = step.state;
        bytes += step.bytes;
        countDocuments(state.documents);
        if (state.madeFrom && counted.insert(state.madeFrom.get()).second) {
            bytes += sizeof(MadeFrom) + HeapBytesOf(state.madeFrom->Settings());
            // Asking an unfilled one for its documents would run the generation just to measure
            // it.
            if (state.madeFrom->IsFilled())
                countDocuments(state.madeFrom->Filled());
        }
    }
    std::erase_if(documentSizes_, [&](const auto& entry) { return !counted.contains(entry.first); });
    std::erase_if(documentSizes_, [&](const auto& entry) { return !counted.contains(entry.first); });
    return bytes;
}

}  // namespace kelvora
