#pragma once

#include <QWidget>

class QHBoxLayout;

// The rounded surface of the form's inputs: 12 points around the content, a faint ink fill and
// a hairline of ink.
class FilmStudyInputSurface : public QWidget
{
    Q_OBJECT
public:
    FilmStudyInputSurface(int minimumHeight, Qt::Alignment alignment, QWidget *parent = nullptr);
    QHBoxLayout *contentLayout() const { return m_layout; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QHBoxLayout *m_layout;
};
