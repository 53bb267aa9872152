#pragma once

class QString;

// A text that looks like a server record id: trimmed, begins with "rec", longer than seven
// characters, and every character a Unicode letter, mark or digit.
bool isServerRecordId(const QString &text);
