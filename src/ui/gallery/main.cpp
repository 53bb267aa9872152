/*
 * Fills a gallery window from three section classes and shows it, or saves it as a PNG. The style
 * is installed and the command line parsed before the gallery is built. With the screenshot
 * option, a timer grabs the window once the event loop runs, then ends the program.
 */
#include "Clock.h"
#include "KelvraStyle.h"
#include "KitGallery.h"
#include "KitGalleryFieldSections.h"
#include "KitGalleryPromptSections.h"
#include "KitGallerySecondSections.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QPixmap>
#include <QTimer>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("kelvra"));
    KelvraStyle::install();
    QCommandLineParser parser;
    parser.addHelpOption();
    QCommandLineOption screenshot(QStringLiteral("screenshot"),
                                  QStringLiteral("Render every section to a PNG file and exit."),
                                  QStringLiteral("file"));
    parser.addOption(screenshot);
    // Ends the program here for --help or an unknown option, before any window is built.
    parser.process(app);

    KitGallery gallery;
    KitGallerySecondSections::addTo(gallery, Clock::system());
    KitGalleryFieldSections::addTo(gallery);
    KitGalleryPromptSections::addTo(gallery);
    gallery.resize(1280, 1500);
    gallery.show();
    if (parser.isSet(screenshot)) {
        // The picture shows every section at once.
        gallery.resize(gallery.width(), gallery.fullHeight());
        const QString path = parser.value(screenshot);
        // `path` is copied because its block ends before the timer fires; `gallery` outlives
        // exec().
        QTimer::singleShot(300, &app, [&gallery, path] {
            const bool saved = gallery.grab().save(path);
            QApplication::exit(saved ? 0 : 1);
        });
    }
    return app.exec();
}
