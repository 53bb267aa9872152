/*
 * Lays out two symbol buttons and a count label and reports clicks and picks by signals, without
 * deciding anything about the selection. The owner feeds in the count, the all-selected mark, the
 * targets and the open state through the setters. A new popover is made for each opening and
 * released on closing, so a non-null m_popover is itself the open state. The count and the targets
 * can arrive in either order, since both setters work out again whether the move button is
 * enabled.
 */
#include "StaffMoveBar.h"

#include "KelvraAnchoredPopover.h"
#include "KelvraChoiceMenu.h"
#include "KelvraFonts.h"
#include "KitLocale.h"
#include "KitText.h"
#include "LanguageFollower.h"
#include "Palette.h"
#include "Symbols.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

namespace {

// A plain button of a symbol and a text; the whole rectangle takes clicks.
class SymbolTextButton : public QAbstractButton
{
public:
    SymbolTextButton(QString symbol, double symbolSize, QColor symbolColor, QWidget *parent)
        : QAbstractButton(parent)
        , m_symbol(std::move(symbol))
        , m_symbolSize(symbolSize)
        , m_symbolColor(std::move(symbolColor))
    {
        setCursor(Qt::PointingHandCursor);
        setFont(KelvraFonts::system(13, QFont::Medium));
    }
    // Repaints but does not ask for a new layout, because the symbol's size stays the same.
    void setSymbol(const QString &symbol, const QColor &color)
    {
        m_symbol = symbol;
        m_symbolColor = color;
        update();
    }
    // Read while painting. Setting it does not trigger a repaint, so it is set right after
    // construction.
    bool symbolFirst = true;
    QSize sizeHint() const override
    {
        // Symbol, gap of 6, text and 2 spare pixels: a 15 pixel symbol with a text 26 wide gives
        // 15 + 6 + 26 + 2 = 49. paintEvent() uses the same numbers, so change both together.
        return {int(m_symbolSize) + 6 + fontMetrics().horizontalAdvance(text()) + 2, 28};
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The button is drawn entirely by hand, so the disabled look has to be made here as well.
        // The opacity multiplies with that of the symbol's own colour.
        painter.setOpacity(isEnabled() ? 1.0 : 0.35);
        const int textWidth = fontMetrics().horizontalAdvance(text());
        // With the symbol first, a 15 pixel symbol puts the text at x = 21. With the symbol last,
        // the text starts at 0 and the symbol 6 pixels after it.
        const QRectF symbolRect(symbolFirst ? 0 : textWidth + 6, (height() - m_symbolSize) / 2,
                                m_symbolSize, m_symbolSize);
        Symbols::paint(painter, m_symbol, symbolRect, m_symbolColor);
        painter.setPen(Palette::inkColor());
        painter.drawText(QRect(symbolFirst ? int(m_symbolSize) + 6 : 0, 0, textWidth + 2, height()),
                         Qt::AlignLeft | Qt::AlignVCenter, text());
    }

private:
    QString m_symbol;
    double m_symbolSize;
    QColor m_symbolColor;
};

} // namespace

StaffMoveBar::StaffMoveBar(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("staffMoveBar"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    auto *selectAll = new SymbolTextButton(QStringLiteral("circle"), 15,
                                           Palette::withOpacity(Palette::inkColor(), 0.35), this);
    m_selectAll = selectAll;
    m_selectAll->setObjectName(QStringLiteral("staffSelectAll"));
    connect(m_selectAll, &QAbstractButton::clicked, this, &StaffMoveBar::selectAllClicked);
    m_count = new QLabel(this);
    m_count->setObjectName(QStringLiteral("staffSelectedCount"));
    m_count->setFont(KelvraFonts::system(13, QFont::Medium));
    QPalette countPalette = m_count->palette();
    countPalette.setColor(QPalette::WindowText, Palette::withOpacity(Palette::inkColor(), 0.46));
    m_count->setPalette(countPalette);
    auto *move = new SymbolTextButton(QStringLiteral("chevron.up.chevron.down"), 10,
                                      Palette::withOpacity(Palette::inkColor(), 0.28), this);
    move->symbolFirst = false;
    m_move = move;
    m_move->setObjectName(QStringLiteral("staffMoveTo"));
    connect(m_move, &QAbstractButton::clicked, this, &StaffMoveBar::moveClicked);
    layout->addWidget(m_selectAll);
    layout->addWidget(m_count);
    layout->addStretch(1);
    layout->addWidget(m_move);
    // Registered after the three children exist, because applyTexts() writes to all of them.
    LanguageFollower::follow(this, [this] { applyTexts(); });
}

// Shared by language changes and setCount(), so the count is always formatted from the stored
// m_countValue: 3 gives "已选 3 人".
void StaffMoveBar::applyTexts()
{
    m_selectAll->setText(kitText(QT_TRANSLATE_NOOP("Kelvra", "全选")));
    m_selectAll->setToolTip(m_selectAll->text());
    m_selectAll->setAccessibleName(m_selectAll->text());
    m_move->setText(kitText(QT_TRANSLATE_NOOP("Kelvra", "移动至")));
    m_move->setAccessibleName(m_move->text());
    m_count->setText(KitLocale::formatted(kitText(QT_TRANSLATE_NOOP("Kelvra", "已选 %lld 人")),
                                          {QString::number(m_countValue)}));
    // sizeHint() depends on the text, so the layout has to ask for it again.
    m_selectAll->updateGeometry();
    m_move->updateGeometry();
}

void StaffMoveBar::setCount(qsizetype count)
{
    m_countValue = count;
    applyTexts();
    m_move->setEnabled(count > 0 && !m_options.isEmpty());
}

void StaffMoveBar::setAllSelected(bool allSelected)
{
    m_allSelected = allSelected;
    // The class is local to this file, so the member is declared by its base type. The cast holds
    // because the constructor always makes a SymbolTextButton here.
    static_cast<SymbolTextButton *>(m_selectAll)
        ->setSymbol(allSelected ? QStringLiteral("checkmark.circle.fill")
                                : QStringLiteral("circle"),
                    Palette::withOpacity(Palette::inkColor(), allSelected ? 1.0 : 0.35));
}

void StaffMoveBar::setOptions(const QStringList &options, const QStringList &keys)
{
    m_options = options;
    m_keys = keys;
    m_move->setEnabled(m_countValue > 0 && !m_options.isEmpty());
    // A menu that is already open takes the new targets at once; a closed one gets them from the
    // stored lists at its next opening.
    if (KelvraChoiceMenu *open = menu())
        open->setOptions(options, keys);
}

KelvraChoiceMenu *StaffMoveBar::menu() const
{
    // The cast relies on setPicking() being the one place that fills the popover, always with a
    // KelvraChoiceMenu.
    return m_popover ? static_cast<KelvraChoiceMenu *>(m_popover->content()) : nullptr;
}

void StaffMoveBar::setPicking(bool picking)
{
    // Asking for the state already in force does nothing, so the owner may call this on every
    // refresh.
    if (picking == (m_popover != nullptr))
        return;
    if (!picking) {
        // The member is cleared before hide(), so that the `closed` handler below sees null and
        // does not report a closing the owner asked for. Deletion is deferred because this call
        // may come from inside a signal of the menu or the popover, such as a pick.
        KelvraAnchoredPopover *popover = m_popover;
        m_popover = nullptr;
        popover->hide();
        popover->deleteLater();
        return;
    }
    auto *choices = new KelvraChoiceMenu;
    choices->setOptions(m_options, m_keys);
    choices->setObjectName(QStringLiteral("staffMoveMenu"));
    connect(choices, &KelvraChoiceMenu::pickedKey, this, &StaffMoveBar::picked);
    m_popover = new KelvraAnchoredPopover(choices, this);
    // A non-null m_popover means the popover closed by itself. The pointer stays set until the
    // owner answers pickingClosed with setPicking(false), which releases the popover.
    connect(m_popover, &KelvraAnchoredPopover::closed, this, [this] {
        if (m_popover)
            emit pickingClosed();
    });
    m_popover->popup(m_move, KelvraAnchoredPopover::ArrowEdge::Top);
}
