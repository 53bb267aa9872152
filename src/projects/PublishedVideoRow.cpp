/*
 * Lays out one video as a fixed-height row and refills it on demand. The constructor builds the
 * widgets without content; setVideo then stores the record and derives texts, colours and
 * accessible names from it. A click on the gift button goes out as a signal and changes nothing in
 * the row, so the new mark appears when the owner calls setVideo again.
 */
#include "PublishedVideoRow.h"

#include "KelvraFonts.h"
#include "KitMetrics.h"
#include "KitText.h"
#include "MacPublishedVideoThumbnail.h"
#include "Palette.h"
#include "PlainTextLabel.h"
#include "ProjectDetailFigures.h"
#include "TextMeasures.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QString capsuleStyle(const QColor &text, const QColor &fill)
{
    // HexArgb keeps the alpha of the translucent colours; the plain six-digit form would draw them
    // opaque.
    return QStringLiteral("color: %1; background: %2; border: none; border-radius: 12px;"
                          " padding: 6px 8px;")
        .arg(text.name(QColor::HexArgb), fill.name(QColor::HexArgb));
}

} // namespace

// The clock is kept as a reference and read whenever the meta line is built, so it must outlive
// the row.
PublishedVideoRow::PublishedVideoRow(const Clock &clock, QWidget *parent)
    : QWidget(parent)
    , m_clock(clock)
{
    setFixedHeight(rowHeight);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(KitMetrics::tileSpacing);
    m_cover = new MacPublishedVideoThumbnail(this);
    layout->addWidget(m_cover);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(4);
    m_caption = plainTextLabel(QString(), 14, QFont::DemiBold, Palette::inkColor(), this);
    m_caption->setObjectName(QStringLiteral("publishedVideoCaption"));
    // An explicit minimum replaces the label's own, which grows with its text, so a long caption
    // cannot force the row wider than its column.
    m_caption->setMinimumWidth(1);
    m_meta = plainTextLabel(QString(), 11, QFont::Medium,
                            Palette::withOpacity(Palette::inkColor(), 0.46), this);
    m_meta->setObjectName(QStringLiteral("publishedVideoMeta"));
    m_meta->setMinimumWidth(1);
    // Equal stretches above and below keep the two lines centred in the row's height.
    texts->addStretch(1);
    texts->addWidget(m_caption);
    texts->addWidget(m_meta);
    texts->addStretch(1);
    // The texts take the spare width, which pushes the gift button and status chip to the far
    // edge.
    layout->addLayout(texts, 1);
    layout->addSpacing(KitMetrics::controlSpacing);

    m_gift = new QPushButton(this);
    m_gift->setObjectName(QStringLiteral("publishedVideoGift"));
    m_gift->setFlat(true);
    m_gift->setCursor(Qt::PointingHandCursor);
    m_gift->setFont(KelvraFonts::system(11, QFont::Bold));
    m_gift->setStyleSheet(capsuleStyle(Palette::withOpacity(Palette::inkColor(), 0.52),
                                       Palette::withOpacity(Palette::inkColor(), 0.06)));
    // Reads m_video at the time of the click, so a refilled row answers for its current video. A
    // counted video, gift false, asks for true.
    connect(m_gift, &QPushButton::clicked, this, [this] { emit giftRequested(!m_video.gift); });
    layout->addWidget(m_gift, 0, Qt::AlignVCenter);

    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("publishedVideoStatus"));
    m_status->setTextFormat(Qt::PlainText);
    m_status->setFont(KelvraFonts::system(11, QFont::Bold));
    layout->addWidget(m_status, 0, Qt::AlignVCenter);
}

void PublishedVideoRow::setVideo(const PublishedVideo &video, bool canMarkGift)
{
    // Stored before anything else, because metaLine and statusWord below read m_video rather than
    // the argument.
    m_video = video;
    setObjectName(QStringLiteral("publishedVideo-") + video.id);
    m_cover->setCover(video.coverURL.value_or(QString()), video.caption);
    const QString caption
        = video.caption.isEmpty() ? kitText(QT_TRANSLATE_NOOP("Kelvra", "无")) : video.caption;
    m_caption->setText(caption);
    m_meta->setText(metaLine());
    m_gift->setVisible(canMarkGift);
    // The visible text names the present state, while the accessible name says what a click would
    // do.
    m_gift->setText(video.gift ? kitText(QT_TRANSLATE_NOOP("Kelvra", "赠送"))
                               : kitText(QT_TRANSLATE_NOOP("Kelvra", "计入")));
    m_gift->setAccessibleName(video.gift ? kitText(QT_TRANSLATE_NOOP("Kelvra", "取消赠送"))
                                         : kitText(QT_TRANSLATE_NOOP("Kelvra", "标记赠送")));
    // Tests the raw status value, not the word shown in the chip, so the colour does not depend on
    // how statusWord phrases it. Any other status gets the green chip.
    const bool deleted = video.status == QStringLiteral("删除");
    m_status->setText(statusWord());
    m_status->setStyleSheet(deleted
                                ? capsuleStyle(Palette::withOpacity(Palette::inkColor(), 0.52),
                                               Palette::withOpacity(Palette::inkColor(), 0.06))
                                : capsuleStyle(Palette::statusGreen(),
                                               Palette::withOpacity(Palette::statusGreen(), 0.12)));
    setAccessibleName(ProjectDetailFigures::videoAccessibleLabel(video));
}

QString PublishedVideoRow::metaLine() const
{
    return ProjectDetailFigures::videoMetaLine(m_video, m_clock);
}

QString PublishedVideoRow::statusWord() const
{
    return ProjectDetailFigures::videoStatusWord(m_video);
}
