#pragma once
// The price tab: the price grid Flex1 with its category and brand boxes and the name tip;
// also the category boxes of the price-print and configurator tabs, which the price load
// fills, and the toolbar's "Обнов.".

namespace vendaro {

class Main;

void BuildPriceTab(Main& main);

} // namespace vendaro
