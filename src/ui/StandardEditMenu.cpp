/*
 * Gives the entries of a Qt edit menu the client's own texts. Each action's title is compared with
 * what Qt's translation yields for a known source text, and a match is replaced by the looked-up
 * key.
 */
#include "StandardEditMenu.h"

#include "KitText.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>

#include <array>

namespace {

// The context and source together find Qt's translation; the key is what kitText() looks up for
// the new title.
struct Entry
{
    const char *context;
    const char *source;
    const char *key;
};

// The entries as Qt's text widgets name them; compared after Qt's own translation, so they
// are found whichever Qt translation is loaded.
constexpr std::array entries {
    Entry {"QLineEdit", "&Undo", QT_TRANSLATE_NOOP("Kelvra", "撤销")},
    Entry {"QLineEdit", "&Redo", QT_TRANSLATE_NOOP("Kelvra", "重做")},
    Entry {"QLineEdit", "Cu&t", QT_TRANSLATE_NOOP("Kelvra", "剪切")},
    Entry {"QLineEdit", "&Copy", QT_TRANSLATE_NOOP("Kelvra", "复制")},
    Entry {"QLineEdit", "&Paste", QT_TRANSLATE_NOOP("Kelvra", "粘贴")},
    Entry {"QLineEdit", "Delete", QT_TRANSLATE_NOOP("Kelvra", "删除")},
    Entry {"QLineEdit", "Select All", QT_TRANSLATE_NOOP("Kelvra", "全选")},
    Entry {"QWidgetTextControl", "&Undo", QT_TRANSLATE_NOOP("Kelvra", "撤销")},
    Entry {"QWidgetTextControl", "&Redo", QT_TRANSLATE_NOOP("Kelvra", "重做")},
    Entry {"QWidgetTextControl", "Cu&t", QT_TRANSLATE_NOOP("Kelvra", "剪切")},
    Entry {"QWidgetTextControl", "&Copy", QT_TRANSLATE_NOOP("Kelvra", "复制")},
    Entry {"QWidgetTextControl", "Copy &Link Location",
           QT_TRANSLATE_NOOP("Kelvra", "复制链接地址")},
    Entry {"QWidgetTextControl", "&Paste", QT_TRANSLATE_NOOP("Kelvra", "粘贴")},
    Entry {"QWidgetTextControl", "Delete", QT_TRANSLATE_NOOP("Kelvra", "删除")},
    Entry {"QWidgetTextControl", "Select All", QT_TRANSLATE_NOOP("Kelvra", "全选")},
};

} // namespace

void StandardEditMenu::localize(QMenu *menu)
{
    // A null menu is accepted and ignored.
    if (!menu)
        return;
    for (QAction *action : menu->actions()) {
        const QString text = action->text();
        // Qt puts the shortcut after a tab in the action's text: "&Undo\tCtrl+Z" has the title
        // "&Undo", and the part from the tab on is put back after the new title.
        const qsizetype tab = text.indexOf(QLatin1Char('\t'));
        const QString title = tab < 0 ? text : text.left(tab);
        for (const Entry &entry : entries) {
            // Without a loaded Qt translation, translate() returns the source text itself, so the
            // English titles match as well. The ampersand is part of the comparison.
            if (title != QCoreApplication::translate(entry.context, entry.source))
                continue;
            // The shortcut after the tab is kept as Qt wrote it.
            action->setText(kitText(entry.key) + (tab < 0 ? QString() : text.mid(tab)));
            action->setIcon(QIcon());
            // Both contexts give equal sources the same key, so the first match is enough.
            break;
        }
    }
}
