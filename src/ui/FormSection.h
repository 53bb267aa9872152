#pragma once

#include <QWidget>

class QLabel;
class TaskSurfaceCard;

// An optional caption (a localizable key; empty for none, not trimmed) over one white card
// holding the section's rows.
class FormSection : public QWidget
{
    Q_OBJECT
public:
    explicit FormSection(const QString &title, QWidget *content = nullptr,
                         QWidget *parent = nullptr);

    TaskSurfaceCard *card() const { return m_card; }
    // Null for an empty title.
    QLabel *caption() const { return m_caption; }

private:
    TaskSurfaceCard *m_card;
    QLabel *m_caption = nullptr;
};
