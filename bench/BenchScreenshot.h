#pragma once

class QWidget;

// With KELVRA_SCREENSHOT_DIR set, saves what a page shows as <name>.png there, to compare the
// look across changes; does nothing otherwise.
class BenchScreenshot
{
public:
    static void save(QWidget *page, const char *name);
};
