#pragma once
// A money amount in Russian words: the rubles in words, the kopecks in two figures, as the
// amount-in-words line of the invoice, the VAT invoice and the waybill states it.
#include "platform/money.h"

#include <QString>

#include <optional>

namespace vendaro {

// The amounts the words can state: 0 up to, not including, one thousand billion rubles.
bool PropisFits(Money amount);

// "Одна тысяча двести тридцать четыре рубля 56 копеек". The amount is first rounded to whole
// kopecks (halves to even), so the words match the figure printed beside them; below one
// ruble it reads "Ноль рублей 05 копеек". A text longer than 70 characters gets one line feed
// after the first blank at position 70 or later. No amount, or one that does not fit, gives
// the empty text.
QString SumPropis(std::optional<Money> amount);

} // namespace vendaro
