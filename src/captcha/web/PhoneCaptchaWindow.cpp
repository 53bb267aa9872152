/*
 * Runs one captcha attempt as a program that talks with its client over two file descriptors.
 * Input is gathered in a buffer, cut into lines and parsed: a place message sets the geometry and
 * shows the window, a close message quits. The browser's outcome, Escape and closing the window go
 * through `finish`, which writes one line and quits. Both directions share `m_finished`, so at
 * most one outcome is sent.
 */
#include "PhoneCaptchaWindow.h"

#include "PhoneCaptchaBrowser.h"
#include "PhoneCaptchaProtocol.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QSocketNotifier>
#include <QVBoxLayout>
#include <QWindow>

#include <cerrno>
#include <unistd.h>

PhoneCaptchaWindow::PhoneCaptchaWindow(const QUrl &serviceBaseURL, int inputFd, int outputFd)
    : m_browser(new PhoneCaptchaBrowser(serviceBaseURL, this))
    , m_input(new QSocketNotifier(inputFd, QSocketNotifier::Read, this))
    , m_inputFd(inputFd)
    , m_outputFd(outputFd)
{
    setObjectName(QStringLiteral("phoneCaptchaWindow"));
    // A Wayland client cannot place its windows: there the window keeps its frame so that it can
    // be moved; elsewhere it sits, frameless, over the client's sheet.
    if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_browser);

    connect(m_browser, &PhoneCaptchaBrowser::tokenReceived, this,
            [this](const QString &token) { finish(PhoneCaptchaProtocol::token(token)); });
    connect(m_browser, &PhoneCaptchaBrowser::failed, this,
            [this](PhoneCaptchaDelegate::Failure failure) {
                // Every failure other than LoadFailed reaches the client as expired.
                finish(failure == PhoneCaptchaDelegate::Failure::LoadFailed
                           ? PhoneCaptchaProtocol::loadFailed()
                           : PhoneCaptchaProtocol::expired());
            });
    connect(m_input, &QSocketNotifier::activated, this, &PhoneCaptchaWindow::readInput);
}

void PhoneCaptchaWindow::setTransientFor(quintptr clientWindowId)
{
    if (clientWindowId == 0 || !QGuiApplication::platformName().startsWith(QLatin1String("xcb")))
        return;
    if (QWindow *client = QWindow::fromWinId(WId(clientWindowId))) {
        // Forces the native window into being; until then `windowHandle()` is null for a widget
        // that was not shown yet.
        winId();
        windowHandle()->setTransientParent(client);
    }
}

void PhoneCaptchaWindow::readInput()
{
    char chunk[4096];
    const ssize_t got = ::read(m_inputFd, chunk, sizeof chunk);
    if (got < 0 && (errno == EINTR || errno == EAGAIN))
        return;
    // At end of input the descriptor stays readable, so the notifier is turned off or it would
    // fire again and again.
    if (got <= 0) {
        // The client went away or closed our input.
        m_input->setEnabled(false);
        m_finished = true;
        QCoreApplication::quit();
        return;
    }
    m_buffer.append(chunk, got);
    qsizetype end;
    // One read may bring several lines or part of one: "ab\ncd" handles "ab" and keeps "cd" for
    // the next read.
    while ((end = m_buffer.indexOf('\n')) >= 0) {
        const QByteArray line = m_buffer.left(end);
        m_buffer.remove(0, end + 1);
        handleLine(line);
    }
    // Only an unfinished line is left here; the limit keeps input without a newline from growing
    // the buffer without end.
    if (m_buffer.size() > PhoneCaptchaProtocol::maximumLineLength)
        m_buffer.clear();
}

void PhoneCaptchaWindow::handleLine(const QByteArray &line)
{
    const auto message = PhoneCaptchaProtocol::parse(line);
    if (!message)
        return;
    if (message->kind == PhoneCaptchaProtocol::Kind::Close) {
        // Quitting can close the window and so call `closeEvent`; with the flag set, that sends no
        // closed line.
        m_finished = true;
        QCoreApplication::quit();
        return;
    }
    if (message->kind == PhoneCaptchaProtocol::Kind::Place && !m_finished) {
        setGeometry(message->rect);
        if (!isVisible())
            show();
    }
}

void PhoneCaptchaWindow::send(const QByteArray &line)
{
    qsizetype written = 0;
    while (written < line.size()) {
        // A write may take only part of the line, so the loop goes on from the first unwritten
        // byte.
        const ssize_t n = ::write(m_outputFd, line.constData() + written, line.size() - written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        written += n;
    }
}

void PhoneCaptchaWindow::finish(const QByteArray &line)
{
    if (m_finished)
        return;
    m_finished = true;
    send(line);
    hide();
    QCoreApplication::quit();
}

void PhoneCaptchaWindow::keyPressEvent(QKeyEvent *event)
{
    // Escape closes the captcha as it closes the client's sheets.
    if (event->key() == Qt::Key_Escape) {
        finish(PhoneCaptchaProtocol::closed());
        return;
    }
    QWidget::keyPressEvent(event);
}

void PhoneCaptchaWindow::closeEvent(QCloseEvent *event)
{
    finish(PhoneCaptchaProtocol::closed());
    event->accept();
}
