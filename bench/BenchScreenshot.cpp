/*
 * Renders the widget to a pixmap; the directory must already exist, as a failed save passes
 * silently.
 */
#include "BenchScreenshot.h"

#include <QPixmap>
#include <QWidget>

void BenchScreenshot::save(QWidget *page, const char *name)
{
    const QString directory = qEnvironmentVariable("KELVRA_SCREENSHOT_DIR");
    if (!directory.isEmpty())
        page->grab().save(directory + QLatin1Char('/') + QLatin1String(name)
                          + QStringLiteral(".png"));
}
