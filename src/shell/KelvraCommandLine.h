#pragma once

#include <QString>
#include <QStringList>

// The program's options: --service-url, --help and --version. Reading them starts nothing.
class KelvraCommandLine
{
public:
    enum class Request { Run, Help, Version, Invalid };

    // `arguments` start with the program, as QCoreApplication::arguments() gives them. Help and
    // the version texts use the application's name and version, so set those first.
    static KelvraCommandLine parse(const QStringList &arguments);
    // Whether the arguments ask for help or the version, before an application exists (the
    // answer needs no display).
    static bool asksForInformation(const QStringList &arguments);

    Request request() const { return m_request; }
    // The text to print: help or the version on standard output; for an invalid command line
    // the error, then the usage, on standard error.
    QString output() const { return m_output; }
    // 0 for help and the version, 2 for an invalid command line.
    int exitCode() const { return m_request == Request::Invalid ? 2 : 0; }

private:
    Request m_request = Request::Run;
    QString m_output;
};
