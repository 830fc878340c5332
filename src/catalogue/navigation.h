#pragma once
// Navigation of the price grid: the category box jumps to a category and lists its brands,
// the brand box jumps to a brand within it; a click on a name shows the whole name in a small
// tip for three seconds.
#include <QString>
#include <QStringList>

#include <cstdint>

namespace vendaro {

class FlexGrid;

// The walks over rows 1 to priceRows of a price grid, for a test without a window.
// Category: its first row by name (exact) becomes the top row; the brand headings below it up
// to the next category heading are returned, and the current cell ends in column 1 of the last
// row looked at. A name not found leaves the grid where it is and gives no brands.
QStringList WalkPriceCategory(FlexGrid& grid, int32_t priceRows, const QString& category);
// Brand: the first row named as the brand after a row named as the category becomes the top
// row; the current cell stays.
void WalkPriceMarka(FlexGrid& grid, int32_t priceRows, const QString& category,
                    const QString& brand);

// Main.Combo1_Click and Main.Combo2_Click.
void SelectPriceCategory();
void SelectPriceMarka();

// A left click on a name at (x, y), twips inside the grid: the tip with the current row's
// name, beside the mouse, for three seconds from now.
void ShowPriceTip(float x, float y);

} // namespace vendaro
