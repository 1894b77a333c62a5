#pragma once
#include <QList>
#include <QString>
#include <QStringList>

#include "platform/Shell.h"

// A Shell for tests: records every call and opens or starts nothing. It is current from
// construction to destruction, then the previous shell returns.
class RecordingShell : public Shell
{
public:
    enum class Call { Open, StartProgram, Relaunch };
    struct Record
    {
        Call call;
        QString target;  // what was opened, the program, or the relaunch command
        QStringList arguments;
    };

    RecordingShell();
    ~RecordingShell() override;
    RecordingShell(const RecordingShell &) = delete;
    RecordingShell &operator=(const RecordingShell &) = delete;

    // What every call returns from now on (true at first).
    void setResult(bool result) { m_result = result; }

    const QList<Record> &calls() const { return m_calls; }
    // The targets of the open() calls, in order.
    QStringList opened() const;
    void clear() { m_calls.clear(); }

    bool open(const QString &target) override;
    bool startProgram(const QString &program, const QStringList &arguments = QStringList()) override;
    bool relaunch() override;

private:
    QList<Record> m_calls;
    bool m_result = true;
    Shell *m_previous = nullptr;
};
