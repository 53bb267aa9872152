#pragma once

#include <QAbstractButton>
#include <QColor>

// A button without chrome whose label is one line of text; the whole rectangle takes clicks.
// Drawn at opacity 0.35 while disabled.
class PlainTextButton : public QAbstractButton
{
    Q_OBJECT
public:
    explicit PlainTextButton(const QString &text = QString(), QWidget *parent = nullptr);

    QColor textColor() const { return m_color; }
    void setTextColor(const QColor &color);
    void setTextFont(const QFont &font);
    void setTextAlignment(Qt::Alignment alignment);
    void setLabelText(const QString &text);
    // A symbol standing `spacing` points before the text, in the text's colour and about its
    // height; the two are aligned together. An empty name removes it.
    void setLeadingSymbol(const QString &symbolName, int spacing = 4);
    QString leadingSymbol() const { return m_symbol; }
    // Read as selected by assistive technology; clicks never change it.
    void setMarked(bool marked);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void nextCheckState() override;

private:
    int symbolSide() const;
    int symbolRoom() const;

    QColor m_color;
    QString m_symbol;
    int m_symbolSpacing = 4;
    Qt::Alignment m_alignment = Qt::AlignCenter;
};
