#pragma once

#include <QByteArray>
#include <QPointer>
#include <QUrl>
#include <QWidget>

class QProcess;

// The captcha web view as the phone form sees it: the body of the captcha sheet, over which the
// captcha program (kelvra-captcha, beside the client's executable) shows the captcha page in a
// window of its own, so that the client never loads the web engine. One program per attempt;
// reports one outcome: `tokenReceived` or `failed` with a message key; `closeRequested` when the
// person closed the program's window.
class PhoneCaptchaWeb : public QWidget
{
    Q_OBJECT

public:
    explicit PhoneCaptchaWeb(const QUrl &serviceBaseURL, QWidget *parent = nullptr);
    ~PhoneCaptchaWeb() override;

    // The program beside the running executable; tests point elsewhere.
    static QString program();
    static void setProgram(const QString &path);

    QProcess *process() const { return m_process; }

signals:
    void tokenReceived(const QString &token);
    void failed(const QString &message);
    void closeRequested();

protected:
    void showEvent(QShowEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void start();
    void readOutput();
    void onFinished();
    void fail();
    void place();

    QUrl m_serviceBaseURL;
    QPointer<QProcess> m_process;
    QPointer<QWidget> m_watchedWindow;
    QByteArray m_buffer;
    QRect m_placed;
    bool m_done = false;
};
