/*
 * Stands in for the current Shell, noting each request and returning the preset result.
 */
#include "support/RecordingShell.h"

#include "platform/Paths.h"

RecordingShell::RecordingShell()
    : m_previous(Shell::install(this))
{
}

RecordingShell::~RecordingShell()
{
    // Nested recorders have to end in reverse order, or an ended one would be installed again.
    Shell::install(m_previous);
}

QStringList RecordingShell::opened() const
{
    QStringList targets;
    for (const Record &record : m_calls)
        if (record.call == Call::Open)
            targets.append(record.target);
    return targets;
}

bool RecordingShell::open(const QString &target)
{
    m_calls.append(Record{Call::Open, target, {}});
    return m_result;
}

bool RecordingShell::startProgram(const QString &program, const QStringList &arguments)
{
    m_calls.append(Record{Call::StartProgram, program, arguments});
    return m_result;
}

bool RecordingShell::relaunch()
{
    // There is no argument to note, so the launch command is recorded as the target.
    m_calls.append(Record{Call::Relaunch, Paths::launchCommand(), {}});
    return m_result;
}
