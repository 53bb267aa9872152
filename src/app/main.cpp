#include "ServiceBaseURL.h"

#include <QApplication>
#include <QMainWindow>
#include <QMessageBox>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("kelvra"));
    QApplication::setApplicationName(QStringLiteral("Kelvra"));
    QApplication::setApplicationDisplayName(QStringLiteral("Kelvra"));

    const auto baseURL = ServiceBaseURL::fromApplication();
    if (!baseURL) {
        QMessageBox::critical(nullptr, QStringLiteral("Kelvra"),
                              QStringLiteral("服务地址无效：只接受 https 地址或本机地址"));
        return 2;
    }

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Kelvra"));
    window.resize(860, 680);
    window.show();
    return app.exec();
}
