#pragma once

#include "session/SkinSession.h"

#include <QDataStream>
#include <QObject>

namespace kelvora {

// Qt's own stream operators for enumerations cannot take one whose type is std::size_t, and
// the signals' arguments must be streamable.
inline QDataStream& operator<<(QDataStream& stream, SettingId id)
{
    return stream << quint64(id);
}
inline QDataStream& operator>>(QDataStream& stream, SettingId& id)
{
    quint64 value = 0;
    stream >> value;
    id = SettingId(value);
    return stream;
}
inline QDataStream& operator<<(QDataStream& stream, DocumentId id)
{
    return stream << quint64(id);
}
inline QDataStream& operator>>(QDataStream& stream, DocumentId& id)
{
    quint64 value = 0;
    stream >> value;
    id = DocumentId(value);
    return stream;
}

// Tells the window's views, as Qt signals, what changed in the skin session.
class SessionSignals : public QObject, public SkinSession::Observer {
    Q_OBJECT

public:
    SessionSignals(SkinSession& session, QObject* parent);
    ~SessionSignals() override;

signals:
    void settingChanged(kelvora::SettingId id);
    void documentChanged(kelvora::DocumentId id);
    // The history, the saved mark, the design, the folder or an option.
    void stateChanged();
    // An entry at the end of the session's log.
    void logAppended();
    void proposalChanged();

private:
    void SettingsChanged(const std::vector<SettingId>& ids) override;
    void DocumentChanged(DocumentId id) override;
    void StateChanged() override;
    void LogAppended(const LogEntry& entry) override;
    void ProposalChanged() override;

    SkinSession& session_;
};

}  // namespace kelvora
