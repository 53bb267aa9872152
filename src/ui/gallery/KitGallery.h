#pragma once

#include <QWidget>

class QVBoxLayout;

// A scrollable window that shows every kit component with sample data, one section each.
class KitGallery : public QWidget
{
    Q_OBJECT
public:
    explicit KitGallery(QWidget *parent = nullptr);

    // Adds a titled section and returns its body.
    QWidget *addSection(const QString &title);
    // The height at which every section shows without scrolling.
    int fullHeight() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *m_page;
    QVBoxLayout *m_sections;
    QWidget *m_wash;
};
