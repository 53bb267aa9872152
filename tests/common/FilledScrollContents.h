#pragma once

#include <QScrollArea>
#include <QStringList>
#include <QTest>
#include <QWidget>

// The widgets that a scroll area under `root` holds and fills with a flat background although
// the area's viewport is left clear: the area meant to show what lies behind it, and the fill
// (which QScrollArea::setWidget turns on) covers it with the palette's window colour. Each is
// named by its area's object name, or where the area has none by its nearest named holder ("in
// …"), and by the content's class.
inline QStringList filledScrollContents(const QWidget *root)
{
    QStringList filled;
    const QList<QScrollArea *> areas = root->findChildren<QScrollArea *>();
    for (const QScrollArea *area : areas) {
        const QWidget *content = area->widget();
        if (!content || area->viewport()->autoFillBackground() || !content->autoFillBackground())
            continue;
        QString name = area->objectName();
        for (const QWidget *holder = area->parentWidget(); name.isEmpty() && holder;
             holder = holder->parentWidget())
            name = holder->objectName().isEmpty()
                ? QString()
                : QStringLiteral("in %1").arg(holder->objectName());
        filled << QStringLiteral("%1 (%2)").arg(name,
                                                QLatin1String(content->metaObject()->className()));
    }
    return filled;
}

// Fails the test, naming the widget and each filled area, when a scroll area under `root` covers
// what lies behind it.
#define VERIFY_SCROLL_AREAS_CLEAR(root)                                                            \
    do {                                                                                           \
        const QWidget *const scrollRoot = (root);                                                  \
        const QStringList filledAreas = filledScrollContents(scrollRoot);                          \
        QVERIFY2(filledAreas.isEmpty(),                                                            \
                 qPrintable(scrollRoot->objectName() + QStringLiteral(": ")                        \
                            + filledAreas.join(QStringLiteral(", "))));                            \
    } while (false)
