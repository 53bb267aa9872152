#pragma once

#include "IOSLegalSection.h"

#include <QWidget>

class QVBoxLayout;

// The text of a legal document: its small print, then each section's heading and paragraph,
// all as plain text.
class MacLegalDocumentBody : public QWidget
{
    Q_OBJECT

public:
    MacLegalDocumentBody(const QString &metadata, const IOSLegalSections &sections,
                         QWidget *parent = nullptr);
};
