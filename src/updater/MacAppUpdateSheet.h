#pragma once

#include <QPointer>
#include <QWidget>

class MacAppUpdater;
class MacFormActionButton;
class MacFormSheet;
class ProgressSpinner;
class QLabel;
class QProgressBar;
class QScrollArea;

// The update sheet: the updater's state in a title, a column of texts and one row of buttons
// (close or later, check again or update and restart, cancel). Keeps no state of its own.
class MacAppUpdateSheet : public QWidget
{
    Q_OBJECT

public:
    explicit MacAppUpdateSheet(MacAppUpdater &updater, QWidget *parent = nullptr);

    MacFormSheet *form() const { return m_form; }

    // "取消更新" and "重新检查".
    void cancelUpdate();
    void recheck();

protected:
    void changeEvent(QEvent *event) override;

private:
    void render();

    QPointer<MacAppUpdater> m_updater;
    MacFormSheet *m_form;
    QLabel *m_currentVersion;
    QWidget *m_checkingRow;
    QWidget *m_releaseBlock;
    QLabel *m_releaseTitle;
    QScrollArea *m_notesScroll;
    QLabel *m_notes;
    QLabel *m_minimumSystem;
    QWidget *m_progressRow;
    QProgressBar *m_bar;
    ProgressSpinner *m_spinner;
    QLabel *m_status;
    QLabel *m_saveHint;
    QLabel *m_message;
    MacFormActionButton *m_cancel;
    MacFormActionButton *m_close;
    MacFormActionButton *m_primary;
};
