#include "PhoneCaptchaWeb.h"

#include "DetachedWork.h"
#include "PhoneCaptchaLog.h"
#include "PhoneCaptchaProtocol.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QProcess>
#include <QTimer>

namespace {

QString g_program;

// How long a closed captcha program may take to end by itself before it is killed.
constexpr int closeGraceMilliseconds = 3000;

} // namespace

PhoneCaptchaWeb::PhoneCaptchaWeb(const QUrl &serviceBaseURL, QWidget *parent)
    : QWidget(parent)
    , m_serviceBaseURL(serviceBaseURL)
{
    // The program starts once the view is in its window, so that it knows which window to keep to.
    setObjectName(QStringLiteral("phoneCaptchaWeb"));
}

PhoneCaptchaWeb::~PhoneCaptchaWeb()
{
    if (!m_process)
        return;
    // The program ends by itself on "close"; it is killed only if it does not. It outlives this
    // view, so nothing here waits for it.
    QProcess *process = m_process;
    process->disconnect(this);
    process->setParent(nullptr);
    DetachedWork::countUntilDestroyed(process);
    if (process->state() == QProcess::NotRunning) {
        process->deleteLater();
        return;
    }
    QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
    process->write(PhoneCaptchaProtocol::close());
    process->closeWriteChannel();
    QTimer::singleShot(closeGraceMilliseconds, process, [process] { process->kill(); });
}

QString PhoneCaptchaWeb::program()
{
    if (!g_program.isEmpty())
        return g_program;
    return QCoreApplication::applicationDirPath() + QStringLiteral("/kelvra-captcha");
}

void PhoneCaptchaWeb::setProgram(const QString &path)
{
    g_program = path;
}

void PhoneCaptchaWeb::start()
{
    m_process = new QProcess(this);
    // Its log entries join ours; what its web engine prints it drops unless asked for.
    m_process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    connect(m_process, &QProcess::readyReadStandardOutput, this, &PhoneCaptchaWeb::readOutput);
    connect(m_process, &QProcess::finished, this, &PhoneCaptchaWeb::onFinished);
    connect(m_process, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            onFinished();
    });
    QStringList arguments {QStringLiteral("--service-url"), m_serviceBaseURL.toString()};
    if (lcCaptchaWeb().isDebugEnabled())
        arguments << QStringLiteral("--verbose");
    if (QWidget *top = window();
        top && top->internalWinId() && QGuiApplication::platformName() == QLatin1String("xcb"))
        arguments << QStringLiteral("--transient-for") << QString::number(top->internalWinId());
    m_process->start(program(), arguments);
}

void PhoneCaptchaWeb::readOutput()
{
    if (!m_process)
        return;
    m_buffer += m_process->readAllStandardOutput();
    qsizetype end;
    while (!m_done && (end = m_buffer.indexOf('\n')) >= 0) {
        const QByteArray line = m_buffer.left(end);
        m_buffer.remove(0, end + 1);
        const auto message = PhoneCaptchaProtocol::parse(line);
        if (!message)
            continue;
        switch (message->kind) {
        case PhoneCaptchaProtocol::Kind::Token:
            m_done = true;
            emit tokenReceived(message->token);
            return;
        case PhoneCaptchaProtocol::Kind::LoadFailed:
            fail();
            return;
        case PhoneCaptchaProtocol::Kind::Expired:
            m_done = true;
            emit failed(QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "人机验证已失效，请重新验证")));
            return;
        case PhoneCaptchaProtocol::Kind::Closed:
            m_done = true;
            emit closeRequested();
            return;
        default:
            break;
        }
    }
    // A program that writes without ever ending a line is not the captcha program.
    if (m_buffer.size() > PhoneCaptchaProtocol::maximumLineLength)
        m_buffer.clear();
}

void PhoneCaptchaWeb::onFinished()
{
    readOutput();
    // Missing, crashed or ended without an outcome: the program, not the network, failed.
    if (m_done)
        return;
    m_done = true;
    emit failed(QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "人机验证程序无法运行，请重新安装后再试")));
}

void PhoneCaptchaWeb::fail()
{
    if (m_done)
        return;
    m_done = true;
    emit failed(QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "验证加载失败，请检查网络")));
}

void PhoneCaptchaWeb::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!m_process && !m_done)
        start();
    if (QWidget *top = window(); top != m_watchedWindow) {
        if (m_watchedWindow)
            m_watchedWindow->removeEventFilter(this);
        m_watchedWindow = top;
        top->installEventFilter(this);
    }
    place();
}

void PhoneCaptchaWeb::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    place();
}

void PhoneCaptchaWeb::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    place();
}

bool PhoneCaptchaWeb::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_watchedWindow
        && (event->type() == QEvent::Move || event->type() == QEvent::Resize))
        place();
    return QWidget::eventFilter(watched, event);
}

// The program's window covers this view on the screen.
void PhoneCaptchaWeb::place()
{
    if (!m_process || m_done || !isVisible() || width() <= 0 || height() <= 0)
        return;
    const QRect global(mapToGlobal(QPoint(0, 0)), size());
    if (global == m_placed)
        return;
    m_placed = global;
    m_process->write(PhoneCaptchaProtocol::place(global));
}
