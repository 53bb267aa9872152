/*
 * Turns the argument list into a request and the text to print for it. parse() judges errors
 * first, then help, then the version; a command line with none of these keeps the default Run
 * request and an empty output. asksForInformation() scans the raw strings without a parser and
 * shares only the two name lists with parse(), so a spelling added there reaches both.
 */
#include "KelvraCommandLine.h"

#include "Localizer.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>

namespace {

QString text(const char *key)
{
    return Localizer::text(QString::fromUtf8(key));
}

const QStringList helpNames {QStringLiteral("h"), QStringLiteral("help")};
const QStringList versionNames {QStringLiteral("v"), QStringLiteral("version")};

} // namespace

KelvraCommandLine KelvraCommandLine::parse(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        text(QT_TRANSLATE_NOOP("Kelvra", "Kelvra：短视频制作协作客户端")));
    const QCommandLineOption help(helpNames, text(QT_TRANSLATE_NOOP("Kelvra", "显示帮助后退出")));
    const QCommandLineOption version(versionNames,
                                     text(QT_TRANSLATE_NOOP("Kelvra", "显示版本后退出")));
    const QCommandLineOption serviceURL(
        QStringLiteral("service-url"),
        text(QT_TRANSLATE_NOOP("Kelvra",
                               "服务地址：https 地址，或本机服务的 http 地址；优先于环境变量 "
                               "KELVRA_SERVICE_URL 与构建设置")),
        QStringLiteral("url"));
    parser.addOption(help);
    parser.addOption(version);
    parser.addOption(serviceURL);

    KelvraCommandLine commandLine;
    // The error and the usage share one output text. helpText() lists the options added so far, so
    // this may run only after the addOption() calls.
    const auto invalid = [&](const QString &error) {
        commandLine.m_request = Request::Invalid;
        commandLine.m_output = error + QLatin1String("\n\n") + parser.helpText();
        return commandLine;
    };
    // QCommandLineParser::parse() reports failure by its result, whereas process() would print and
    // exit by itself; the caller keeps control of both.
    if (!parser.parse(arguments)) {
        const QStringList unknown = parser.unknownOptionNames();
        if (!unknown.isEmpty())
            return invalid(text(QT_TRANSLATE_NOOP("Kelvra", "未知选项：%1"))
                               .arg(unknown.join(QStringLiteral(", "))));
        return invalid(
            text(QT_TRANSLATE_NOOP("Kelvra", "命令行参数无效：%1")).arg(parser.errorText()));
    }
    // No positional arguments are taken: a trailing "a b" ends up as "a b" in the message.
    if (!parser.positionalArguments().isEmpty())
        return invalid(text(QT_TRANSLATE_NOOP("Kelvra", "多余的参数：%1"))
                           .arg(parser.positionalArguments().join(QLatin1Char(' '))));
    // Help wins when both options are given.
    if (parser.isSet(help)) {
        commandLine.m_request = Request::Help;
        commandLine.m_output = parser.helpText();
    } else if (parser.isSet(version)) {
        commandLine.m_request = Request::Version;
        commandLine.m_output = QCoreApplication::applicationName() + QLatin1Char(' ')
            + QCoreApplication::applicationVersion() + QLatin1Char('\n');
    }
    return commandLine;
}

bool KelvraCommandLine::asksForInformation(const QStringList &arguments)
{
    // Index 0 is the program itself.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        // After "--" the rest is positional, so "-- --help" asks for nothing here and parse()
        // turns it down as a surplus argument.
        if (argument == QLatin1String("--"))
            return false;
        for (const QStringList *names : {&helpNames, &versionNames}) {
            for (const QString &name : *names) {
                const QString dashes
                    = name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--");
                if (argument == dashes + name)
                    return true;
            }
        }
    }
    return false;
}
