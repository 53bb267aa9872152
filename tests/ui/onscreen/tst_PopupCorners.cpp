#include "KelvraAnchoredPopover.h"
#include "KelvraStyle.h"
#include "KitMetrics.h"
#include "WindowCompositing.h"

#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QtTest>

#include <xcb/xcb.h>

#include <cstdlib>

namespace {

// A compositing manager as the desktop sees one: a window of ours owns the screen's
// _NET_WM_CM_S selection until it is destroyed.
class StandInCompositor
{
public:
    StandInCompositor()
        : m_connection(qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection())
    {
        const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
        m_window = xcb_generate_id(m_connection);
        xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, m_window, screen->root, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
        const QByteArray name = "_NET_WM_CM_S0";
        xcb_intern_atom_reply_t *atom = xcb_intern_atom_reply(
            m_connection, xcb_intern_atom(m_connection, 0, quint16(name.size()), name.constData()),
            nullptr);
        xcb_set_selection_owner(m_connection, m_window, atom->atom, XCB_CURRENT_TIME);
        std::free(atom);
        xcb_flush(m_connection);
    }
    ~StandInCompositor()
    {
        xcb_destroy_window(m_connection, m_window);
        xcb_flush(m_connection);
    }

private:
    xcb_connection_t *m_connection;
    xcb_window_t m_window;
};

// Whether a popup's clip leaves out its corners and keeps its middle.
bool clippedToRoundedPanel(const QWidget &popup)
{
    const QRegion mask = popup.mask();
    const QRect r = popup.rect();
    return !mask.isEmpty() && !mask.contains(r.topLeft()) && !mask.contains(r.topRight())
        && !mask.contains(r.bottomLeft()) && !mask.contains(r.bottomRight())
        && mask.contains(r.center()) && mask.contains(QPoint(r.center().x(), 1))
        && mask.contains(QPoint(1, r.center().y()));
}

// Whether every pixel the popup's clip keeps is painted opaque: where nothing composites, a
// clear or half-clear pixel shows black (the faint rim of the panel came out as a dark line).
bool opaqueWithinItsClip(QWidget &popup)
{
    const QImage image = popup.grab().toImage().convertToFormat(QImage::Format_ARGB32);
    const qreal ratio = image.devicePixelRatio();
    for (const QRect &part : popup.mask()) {
        for (int y = part.top(); y <= part.bottom(); ++y) {
            for (int x = part.left(); x <= part.right(); ++x) {
                if (qAlpha(image.pixel(int(x * ratio), int(y * ratio))) != 255)
                    return false;
            }
        }
    }
    return true;
}

} // namespace

// Xvfb runs no compositing manager, so the clear corners of a rounded popup would show black:
// menus and popovers clip themselves to their panel there, and not under a compositor, where
// their antialiased edge lies over what is behind them.
class tst_PopupCorners : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
        KelvraStyle::install();
    }

    void menusAndPopoversClipThemselvesOnlyWithoutACompositor()
    {
        QVERIFY(!WindowCompositing::active());
        QMenu menu;
        menu.addAction(QStringLiteral("复制"));
        menu.addAction(QStringLiteral("粘贴"));
        menu.popup(QPoint(200, 200));
        QVERIFY(QTest::qWaitForWindowExposed(&menu));
        QVERIFY(clippedToRoundedPanel(menu));
        QVERIFY(opaqueWithinItsClip(menu));

        auto *content = new QLabel(QStringLiteral("一个很长的说明文字"));
        content->setFixedSize(240, 120);
        KelvraAnchoredPopover popover(content);
        popover.popup(QRect(400, 400, 20, 20));
        QVERIFY(QTest::qWaitForWindowExposed(&popover));
        QVERIFY(clippedToRoundedPanel(popover));
        QVERIFY(opaqueWithinItsClip(popover));
        popover.hide();
        menu.hide();

        {
            const StandInCompositor compositor;
            QTRY_VERIFY(WindowCompositing::active());
            menu.popup(QPoint(200, 200));
            QVERIFY(QTest::qWaitForWindowExposed(&menu));
            QVERIFY(menu.mask().isEmpty());
            popover.popup(QRect(400, 400, 20, 20));
            QVERIFY(QTest::qWaitForWindowExposed(&popover));
            QVERIFY(popover.mask().isEmpty());
            popover.hide();
            menu.hide();
        }

        // The compositor gone, the next showing clips again.
        QTRY_VERIFY(!WindowCompositing::active());
        menu.popup(QPoint(200, 200));
        QVERIFY(QTest::qWaitForWindowExposed(&menu));
        QVERIFY(clippedToRoundedPanel(menu));
    }
};

QTEST_MAIN(tst_PopupCorners)
#include "tst_PopupCorners.moc"
