#include "AvatarFileDialog.h"

#include "KitText.h"

#include <QFileDialog>

QString pickAvatarFile(QWidget *parent)
{
    QFileDialog dialog(parent, kitText(QT_TRANSLATE_NOOP("Kelvra", "选择头像")));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilter(kitText(QT_TRANSLATE_NOOP("Kelvra", "图片"))
                         + QStringLiteral(" (*.png *.jpg *.jpeg *.gif *.bmp *.webp *.heic)"));
    dialog.setLabelText(QFileDialog::Accept, kitText(QT_TRANSLATE_NOOP("Kelvra", "选择")));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().first();
}
