#pragma once
// Goods income from the price list: the rows marked "Заказ" in the price grid, with their
// quantities, booked into the warehouse file under their price-list category; then the
// warehouse reloaded, the marks cleared and the day posted.
#include <QString>

#include <cstdint>

namespace vendaro {

class Main;

struct IncomeCounts {
    // Quantities of goods that had no stock before, and of goods that had some.
    int32_t fresh = 0, added = 0;
    bool changed = false;
};

// One marked row as the income books it.
struct IncomeRow {
    QString category, name;
    int16_t quantity = 1;
    int32_t price = 0, priceNp = 0;
    int gridRow = 0;  // where it stands in the price grid
};
// The quantity of a marked row: its leading number to the nearest whole (halves to even);
// 0 gives 1, a negative quantity stays negative.
int16_t IncomeQuantity(const QString& text);
// A price of the price grid (money text) as a whole number.
int32_t IncomePrice(const QString& moneyText);

class VdbEngine;
// Books one row into the open warehouse file; `end` is the file's row count and grows with
// every row inserted.
void BookIncomeRow(VdbEngine& file, int32_t& end, const IncomeRow& row, IncomeCounts& counts);

// The summary message: "Приход товара:", the two counters and their sum.
QString IncomeSummary(const IncomeCounts& counts);

// The income under its caller's busy lock and wait window. Gives the message the operator
// was shown when it could not be booked or posted, else the empty text.
QString AddSklad();

// "Добавить" of the warehouse tab.
void BuildIncome(Main& m);

} // namespace vendaro
