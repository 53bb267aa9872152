#pragma once

#include "PhoneCaptchaDelegate.h"

#include <QByteArray>
#include <QWidget>

class PhoneCaptchaBrowser;
class QSocketNotifier;

// The captcha program's one window: the browser for one attempt, placed where the client asks
// (over the body of its captcha sheet) and speaking the captcha lines on standard input and
// output. It ends the program after the outcome, on "close", at the end of input, and when the
// person closes it.
class PhoneCaptchaWindow : public QWidget
{
    Q_OBJECT

public:
    PhoneCaptchaWindow(const QUrl &serviceBaseURL, int inputFd, int outputFd);

    PhoneCaptchaBrowser *browser() const { return m_browser; }
    // Keeps the window above the client's window, where the platform allows it (X11).
    void setTransientFor(quintptr clientWindowId);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void readInput();
    void handleLine(const QByteArray &line);
    void send(const QByteArray &line);
    void finish(const QByteArray &line);

    PhoneCaptchaBrowser *m_browser;
    QSocketNotifier *m_input;
    int m_inputFd;
    int m_outputFd;
    QByteArray m_buffer;
    bool m_finished = false;
};
