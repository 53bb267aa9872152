#pragma once

#include "FilmStudyRecord.h"

#include <QWidget>

class KelvraAvatar;

// One film study in the list: theme and explanation on one line each, the creator at the
// trailing edge, the selection tint and a hairline below unless it is its section's last row.
// Rows are reused: bind() shows another record.
class FilmStudyRow : public QWidget
{
    Q_OBJECT
public:
    static constexpr int rowHeight = 88;

    explicit FilmStudyRow(QWidget *parent = nullptr);

    void bind(const FilmStudyRecord &record, bool selected, bool last);
    const FilmStudyRecord &record() const { return m_record; }
    bool isSelected() const { return m_selected; }
    bool showsHairline() const { return !m_last; }
    // The explanation as the row shows it: line feeds turned into spaces.
    static QString oneLine(const QString &text);

signals:
    void clicked(const FilmStudyRecord &record);
    void menuRequested(const FilmStudyRecord &record, const QPoint &globalPos);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void placeAvatar();

    FilmStudyRecord m_record;
    bool m_selected = false;
    bool m_last = true;
    KelvraAvatar *m_avatar;
};
