#pragma once

// What assistive technology reads of a segmented control: a group with the control's name and
// the chosen text as its value, holding one radio button per segment, named by its text and
// checked while it is the chosen one; pressing a segment chooses it.
namespace MacSegmentedControlAccessible {

// Installs the interfaces' factory once; the control calls it from its constructor.
void install();

} // namespace MacSegmentedControlAccessible
