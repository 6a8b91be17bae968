/*
 * Passes the session's observer callbacks on as Qt signals; it registers itself on construction
 * and withdraws on destruction, so the session must outlive it.
 */
#include "generator/pages/SessionSignals.h"

namespace kelvora {

SessionSignals::SessionSignals(SkinSession& session, QObject* parent) : QObject(parent), session_(session)
{
    session_.SetObserver(this);
}

SessionSignals::~SessionSignals()
{
    session_.SetObserver(nullptr);
}

void SessionSignals::SettingsChanged(const std::vector<SettingId>& ids)
{
    for (const SettingId id : ids)
        emit settingChanged(id);
}

void SessionSignals::DocumentChanged(DocumentId id)
{
    emit documentChanged(id);
}

void SessionSignals::LogAppended(const LogEntry&)
{
    // The entry itself is not passed on; a listener reads the log instead.
    emit logAppended();
}

void SessionSignals::ProposalChanged()
{
    emit proposalChanged();
}

void SessionSignals::StateChanged()
{
    emit stateChanged();
}

}  // namespace kelvora
