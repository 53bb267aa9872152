#pragma once

#include "ImageBackedWidget.h"

// The body of a notice row: for the handle kinds the task's title on one line over its work
// items' notes in two lines (always reserved), for the notice kinds the detail text in up to
// three lines; text that does not fit ends with an ellipsis. Drawn as plain text into one image
// when the texts or the size change; a redraw of the grid only blits that image.
class NoticeRowBody : public ImageBackedWidget
{
    Q_OBJECT
public:
    static constexpr int notesHeight = 36;

    explicit NoticeRowBody(QWidget *parent = nullptr);

    void setHandleTexts(const QString &title, const QString &notes);
    void setDetailText(const QString &detail);
    bool showsHandleTexts() const { return m_handle; }
    QString title() const { return m_title; }
    QString notes() const { return m_notes; }
    QString detail() const { return m_detail; }

protected:
    void paintContent(QPainter &painter) const override;

private:
    bool m_handle = true;
    QString m_title;
    QString m_notes;
    QString m_detail;
};
