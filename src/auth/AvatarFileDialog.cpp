#include "AvatarFileDialog.h"

#include "KitText.h"

#include <QFileDialog>
#include <QImageReader>
#include <QMimeDatabase>

QStringList avatarFilePatterns()
{
    // The suffixes of every picture type this program can read, in lower and upper case: the
    // desktop's file dialogs match patterns by letter case, and cameras write "IMG_0001.JPG".
    const QMimeDatabase mimeTypes;
    QStringList patterns;
    for (const QByteArray &name : QImageReader::supportedMimeTypes()) {
        const QMimeType type = mimeTypes.mimeTypeForName(QString::fromLatin1(name));
        if (!type.isValid())
            continue;
        for (const QString &suffix : type.suffixes()) {
            for (const QString &pattern : {QStringLiteral("*.") + suffix.toLower(),
                                           QStringLiteral("*.") + suffix.toUpper()}) {
                if (!patterns.contains(pattern))
                    patterns << pattern;
            }
        }
    }
    return patterns;
}

QString pickAvatarFile(QWidget *parent)
{
    QFileDialog dialog(parent, kitText(QT_TRANSLATE_NOOP("Kelvra", "选择头像")));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilter(kitText(QT_TRANSLATE_NOOP("Kelvra", "图片")) + QStringLiteral(" (")
                         + avatarFilePatterns().join(QLatin1Char(' ')) + QLatin1Char(')'));
    dialog.setLabelText(QFileDialog::Accept, kitText(QT_TRANSLATE_NOOP("Kelvra", "选择")));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().first();
}
