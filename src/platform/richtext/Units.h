#pragma once

// Lengths in the rich-text layer are twips (1/1440 inch) at the interface and
// layout units inside QTextDocument. QTextDocument's layout treats format
// lengths as pixels at Qt's default logical DPI and scales them to the paint
// device it lays out for, so conversions go through that same DPI.

namespace bv::richtext {

// Qt's default logical DPI (the one QTextDocumentLayout scales from).
int layoutDpi();

double twipsToLayout(double twips);
int layoutToTwips(double units);

// Custom block properties: rules drawn above and below a paragraph, width in
// twips (0 = none). QTextDocument has no paragraph borders of its own; the
// page painter draws them.
inline constexpr int kRuleAboveProperty = 0x100000 + 1;
inline constexpr int kRuleBelowProperty = 0x100000 + 2;

} // namespace bv::richtext
