#pragma once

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

private:
    void rebuildSections();
    void showMenu(const FilmStudyRecord &record, const QPoint &globalPos);

    QPointer<FilmStudyPageModel> m_model;
    QScrollArea *m_scroll;
    QWidget *m_content;
    QVBoxLayout *m_sections;
    EmptyValueMark *m_empty;
    QWidget *m_undoBar;
    PlainTextButton *m_undo;
    QList<FilmStudySectionView *> m_views;
    quint64 m_shownRevision = ~quint64(0);
    QString m_shownSelection;
};
