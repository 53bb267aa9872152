/*
 * Builds the whole text once, in the constructor, as a column of labels: the metadata first, then
 * one block per section in the order given. It keeps no pointers for later updates, so a new text
 * needs a new widget.
 */
#include "MacLegalDocumentBody.h"

#include "Palette.h"
#include "PlainLabel.h"

#include <QVBoxLayout>

MacLegalDocumentBody::MacLegalDocumentBody(const QString &metadata,
                                           const IOSLegalSections &sections, QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(20);
    auto *small = new PlainLabel(metadata, 12, QFont::Normal, Palette::mutedInkColor(), this);
    small->setWordWrap(true);
    small->setObjectName(QStringLiteral("legalMetadata"));
    layout->addWidget(small);
    for (const IOSLegalSection &section : sections) {
        // The inner layout holds a heading 8 px from its paragraph, while the outer one leaves 20
        // px between sections.
        auto *block = new QVBoxLayout;
        block->setSpacing(8);
        auto *heading
            = new PlainLabel(section.heading, 14, QFont::DemiBold, Palette::inkColor(), this);
        heading->setWordWrap(true);
        heading->setObjectName(QStringLiteral("legalHeading"));
        auto *body = new PlainLabel(section.body, 14, QFont::Normal, Palette::inkColor(), this);
        body->setWordWrap(true);
        body->setTextInteractionFlags(Qt::TextSelectableByMouse);
        body->setObjectName(QStringLiteral("legalBody"));
        block->addWidget(heading);
        block->addWidget(body);
        layout->addLayout(block);
    }
    // Takes the spare height, so a short text stays at the top.
    layout->addStretch(1);
}
