#pragma once

class QDateTime;

// The first instant in Shanghai of the given day, the day held to 1 … the month's length.
// Invalid only for a year or month that no calendar date has.
QDateTime clampedShanghaiDate(int year, int month, int day);
