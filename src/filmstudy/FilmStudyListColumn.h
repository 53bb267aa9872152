#pragma once

#include "FilmStudyRules.h"

#include <QHash>
#include <QPointer>
#include <QWidget>

class EmptyValueMark;
class FilmStudyPageModel;
class FilmStudySectionView;
class PlainTextButton;
class QAction;
class QScrollArea;
class QVBoxLayout;
struct FilmStudyRecord;

// The list pane: one card of rows per date section, built only as rows come into view, the
// empty mark, and the undo bar of the last deletion.
class FilmStudyListColumn : public QWidget
{
    Q_OBJECT
public:
    explicit FilmStudyListColumn(FilmStudyPageModel *model, QWidget *parent = nullptr);

    void render();
    QScrollArea *scrollArea() const { return m_scroll; }
    // The section cards now shown, by title.
    QStringList sectionTitles() const;
    // The row's menu: "还原未保存修改" and "删除" where they apply.
    QList<QAction *> menuActions(const FilmStudyRecord &record, QObject *parent);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    static constexpr int sectionSpacing = 8;

    void rebuildSections();
    // Builds or reuses the views of the sections near the scroll area's view.
    void placeSections();
    void showMenu(const FilmStudyRecord &record, const QPoint &globalPos);

    QPointer<FilmStudyPageModel> m_model;
    QScrollArea *m_scroll;
    QWidget *m_content;
    QWidget *m_stack;
    EmptyValueMark *m_empty;
    QWidget *m_undoBar;
    PlainTextButton *m_undo;
    QList<FilmStudySectionView *> m_views;
    QList<FilmStudyRules::Section> m_shown;
    QList<int> m_offsets;
    quint64 m_shownRevision = ~quint64(0);
    QString m_shownSelection;
};
